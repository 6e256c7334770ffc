// Table mode reading a header's columns by name: field files as they come
// out of a spreadsheet, inputs in any order, the columns no input takes
// carried through, per-row mole fractions and lab analyses, --columns, every conflict and
// missing column refused, and the hostile headers that were once read as
// the wrong units. Each figure is checked against a three-column run of the
// same case with the matching options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;
const std::string field_files = VELDRAN_FIELD_FILES;

ProgramRun run_veldran(const std::vector<std::string>& arguments, const std::string& input)
{
    std::vector<std::string> command = command_for(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_command(command, input, false, 120);
}

std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

struct TempFile {
    std::string path;
    TempFile(const std::string& name, const std::string& content) : path(temp_path(name))
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

// The figures of a three-column run of one case: its row after the three
// fields, the line end kept.
std::string figures_of(const std::vector<std::string>& options, const std::string& row, bool decimal_comma = false)
{
    std::vector<std::string> arguments = {"--table"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = run_veldran(arguments, row + "\n");
    EXPECT_EQ(run.exit_status, 0) << row;
    EXPECT_EQ(run.errors, "") << row;
    const std::string prefix = row + (decimal_comma ? ";" : ",");
    const std::size_t at = run.output.find("\r\n" + prefix);
    EXPECT_NE(at, std::string::npos) << run.output;
    return at == std::string::npos ? "" : run.output.substr(at + 2 + prefix.size());
}

// The header line of a run, the line end kept.
std::string header_of(const std::string& output)
{
    return output.substr(0, output.find("\r\n") + 2);
}

const std::string figure_names = "reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,note\r\n";

// The three field files as they came: read as they are, each row's figures
// those of the same case given as three fields and options.
TEST(TableColumns, FieldFilesAreReadAsTheyCome)
{
    const ProgramRun us = run_veldran({"--table", field_files + "/field_us.csv"}, "");
    EXPECT_EQ(us.exit_status, 0);
    EXPECT_EQ(us.errors, "");
    EXPECT_EQ(us.output,
              "Well,Date,temperature_f,pressure_psig,gravity,h2s_percent,co2_percent,reduced_pressure,"
              "reduced_temperature,z_factor,supercompressibility,p_over_z_psia,note\r\n"
              "KH-101A,2026-11-02,162.1,1464,0.763,0,6.6," +
                  figures_of({"--pressure-unit", "psig", "--co2", "0.066"}, "162.1,1464,0.763") +
                  "KH-102,2026-11-02,158.4,1392,0.741,0.4,5.1," +
                  figures_of({"--pressure-unit", "psig", "--h2s", "0.004", "--co2", "0.051"}, "158.4,1392,0.741"));

    const ProgramRun si = run_veldran({"--table", field_files + "/field_si.csv"}, "");
    EXPECT_EQ(si.exit_status, 0);
    EXPECT_EQ(si.errors, "");
    const std::vector<std::string> si_units = {"--temperature-unit", "C", "--pressure-unit", "barg"};
    EXPECT_EQ(si.output,
              "Well,temperature_c,pressure_barg,gravity,reduced_pressure,reduced_temperature,z_factor,"
              "supercompressibility,p_over_z_bara,note\r\n"
              "KH-101A,72.3,100.9,0.763," +
                  figures_of(si_units, "72.3,100.9,0.763") + "KH-102,70.2,96,0.741," +
                  figures_of(si_units, "70.2,96,0.741"));

    const ProgramRun european = run_veldran({"--table", "--decimal-comma", field_files + "/field_european.csv"}, "");
    EXPECT_EQ(european.exit_status, 0);
    EXPECT_EQ(european.errors, "");
    const std::vector<std::string> comma = {"--decimal-comma", "--temperature-unit", "C", "--pressure-unit", "barg"};
    std::vector<std::string> first = comma;
    first.insert(first.end(), {"--co2", "0,066"});
    std::vector<std::string> second = comma;
    second.insert(second.end(), {"--h2s", "0,004", "--co2", "0,051"});
    EXPECT_EQ(european.output,
              "Well;Datum;temperature_c;pressure_barg;gravity;h2s_percent;co2_percent;reduced_pressure;"
              "reduced_temperature;z_factor;supercompressibility;p_over_z_bara;note\r\n"
              "KH-101A;02.11.2026;72,3;100,9;0,763;0;6,6;" +
                  figures_of(first, "72,3;100,9;0,763", true) + "KH-102;02.11.2026;70,2;96;0,741;0,4;5,1;" +
                  figures_of(second, "70,2;96;0,741", true));
}

// The inputs' names in every order of the five, and their figures those of
// the case in the usual order.
TEST(TableColumns, HeaderNamesInAnyOrder)
{
    const std::string names[] = {"T_C", "P_barg", "SG", "h2s", "CO2 (mol%)"};
    const std::string values[] = {"72.3", "100.9", "0.763", "0.02", "6.6"};
    const std::string expected = figures_of(
        {"--temperature-unit", "C", "--pressure-unit", "barg", "--h2s", "0.02", "--co2", "0.066"}, "72.3,100.9,0.763");
    const std::string output_names[] = {"temperature_c", "pressure_barg", "gravity", "h2s", "co2_percent"};
    int order[] = {0, 1, 2, 3, 4};
    int tried = 0;
    do {
        std::string header;
        std::string row;
        std::string written;
        for (const int i : order) {
            header += (header.empty() ? "" : ",") + names[i];
            row += (row.empty() ? "" : ",") + values[i];
            written += output_names[i] + ",";
        }
        const ProgramRun run = run_veldran({"--table"}, header + "\n" + row + "\n");
        EXPECT_EQ(run.exit_status, 0) << header;
        EXPECT_EQ(run.errors, "") << header;
        EXPECT_EQ(run.output, written +
                                  "reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
                                  "p_over_z_bara,note\r\n" +
                                  row + "," + expected)
            << header;
        ++tried;
    } while (std::next_permutation(std::begin(order), std::end(order)));
    EXPECT_EQ(tried, 120);
}

// Columns no input takes are carried through in their place, as written:
// quotes, separators inside them, empty fields, a short row's missing ones
// written empty.
TEST(TableColumns, OtherColumnsAreCarriedThroughAsWritten)
{
    const std::string plain = figures_of({}, "100,1000,0.65");
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string output;
    } cases[] = {
        {{},
         "Well,\"Note, long\",T,P,SG,Empty\n\"KH,1\",\"said \"\"hi\"\"\",100,1000,0.65,\n",
         "Well,\"Note, long\",temperature_f,pressure_psia,gravity,Empty," + figure_names +
             "\"KH,1\",\"said \"\"hi\"\"\",100,1000,0.65,," + plain},
        // A quote inside a field that did not open with one is no quoting:
        // the field is quoted on the way out so that it stays one field.
        {{},
         "Pipe,T,P,SG\n5\" line,100,1000,0.65\n",
         "Pipe,temperature_f,pressure_psia,gravity," + figure_names + "\"5\"\" line\",100,1000,0.65," + plain},
        // Blanks inside a field of a comma file are its own.
        {{},
         "Well name,T,P,SG\nKH 101 A , 100,1000,0.65\n",
         "Well name,temperature_f,pressure_psia,gravity," + figure_names + "KH 101 A ,100,1000,0.65," + plain},
        // Empty fields, and a row short of its last carried field.
        {{},
         "T,,P,SG,x,y\n100,,1000,0.65,,\n100,,1000,0.65\n",
         "temperature_f,,pressure_psia,gravity,x,y," + figure_names + "100,,1000,0.65,,," + plain +
             "100,,1000,0.65,,," + plain},
        // A file split by blanks.
        {{},
         "Well T P SG\nKH-1 100 1000 0.65\n",
         "Well,temperature_f,pressure_psia,gravity," + figure_names + "KH-1,100,1000,0.65," + plain},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--table"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_veldran(arguments, c.input);
        EXPECT_EQ(run.exit_status, 0) << c.input;
        EXPECT_EQ(run.errors, "") << c.input;
        EXPECT_EQ(run.output, c.output) << c.input;
    }
}

// A mole fraction's column in percent, in each way it is marked, and as a
// fraction; each the same figures as the option with the fraction.
TEST(TableColumns, PercentAndFractionColumns)
{
    const std::string expected = figures_of({"--h2s", "0.066"}, "100,1000,0.65");
    for (const std::string name : {"H2S %", "h2s%", "H2S (mol%)", "H2S (mol %)", "h2s_pct", "H2S_percent", "H2S [%]",
                                   "Hydrogen sulfide %", "H2S mol%"}) {
        const ProgramRun run = run_veldran({"--table"}, "T,P,SG," + name + "\n100,1000,0.65,6.6\n");
        EXPECT_EQ(run.exit_status, 0) << name;
        EXPECT_EQ(run.errors, "") << name;
        EXPECT_EQ(run.output.substr(run.output.find("\r\n") + 2), "100,1000,0.65,6.6," + expected) << name;
        EXPECT_NE(header_of(run.output).find("h2s_percent"), std::string::npos) << name;
    }
    for (const std::string name : {"h2s", "H2S", "h2s (fraction)", "H2S mol fraction"}) {
        const ProgramRun run = run_veldran({"--table"}, "T,P,SG," + name + "\n100,1000,0.65,0.066\n");
        EXPECT_EQ(run.exit_status, 0) << name;
        EXPECT_EQ(run.output.substr(run.output.find("\r\n") + 2), "100,1000,0.65,0.066," + expected) << name;
    }
    // Nitrogen is one more entry of the description: its column is read the
    // same way, with the rule that has a term for it.
    const ProgramRun nitrogen =
        run_veldran({"--table", "--pseudo-critical", "piper"}, "T,P,SG,N2_pct,co2\n100,1000,0.7,5,0.15\n");
    EXPECT_EQ(nitrogen.exit_status, 0);
    EXPECT_EQ(nitrogen.errors, "");
    EXPECT_EQ(nitrogen.output.substr(nitrogen.output.find("\r\n") + 2),
              "100,1000,0.7,5,0.15," +
                  figures_of({"--pseudo-critical", "piper", "--n2", "0.05", "--co2", "0.15"}, "100,1000,0.7"));
    // Per row: each row's own fractions; one out of range, or a pair above
    // 1, is named and the others stand.
    const ProgramRun rows = run_veldran({"--table"},
                                        "T,P,SG,H2S,CO2\n100,1000,0.65,0.1,0.2\n100,1000,0.65,5,0\n"
                                        "100,1000,0.65,0.6,0.5\n100,1000,0.65,0,0\n");
    EXPECT_EQ(rows.exit_status, 1);
    EXPECT_EQ(rows.errors,
              "veldran: -:3: h2s is not a mole fraction from 0 to 1 (5 % is 0.05): \"5\"\n"
              "veldran: -:4: the mole fractions add up to more than 1\n");
    EXPECT_EQ(rows.output, "temperature_f,pressure_psia,gravity,h2s,co2," + figure_names + "100,1000,0.65,0.1,0.2," +
                               figures_of({"--h2s", "0.1", "--co2", "0.2"}, "100,1000,0.65") + "100,1000,0.65,0,0," +
                               figures_of({}, "100,1000,0.65"));
}

// --columns for a header veldran cannot read, by name or by position, and
// for a file with no header at all.
TEST(TableColumns, ColumnsByNameAndByPosition)
{
    const std::string plain = figures_of({}, "100,1000,0.65");
    const std::string in_c = figures_of({"--temperature-unit", "C"}, "100,1000,0.65");
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string output;
    } cases[] = {
        {{"--columns", "temperature=BHT,pressure=bhp,gravity=Grav"},
         "Well,BHT,BHP,Grav\nA,100,1000,0.65\n",
         "Well,temperature_f,pressure_psia,gravity," + figure_names + "A,100,1000,0.65," + plain},
        {{"--columns", "2,3,4"},
         "Well,BHT,BHP,Grav\nA,100,1000,0.65\n",
         "Well,temperature_f,pressure_psia,gravity," + figure_names + "A,100,1000,0.65," + plain},
        {{"--columns", "gravity=4,temperature=2,pressure=3"},
         "Well,BHT,BHP,Grav\nA,100,1000,0.65\n",
         "Well,temperature_f,pressure_psia,gravity," + figure_names + "A,100,1000,0.65," + plain},
        // The column chosen by name keeps the unit its name gives.
        {{"--columns", "temperature=Tbh (C)"},
         "Well,Tbh (C),P,SG\nA,100,1000,0.65\n",
         "Well,temperature_c,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,"
         "supercompressibility,p_over_z,note\r\nA,100,1000,0.65," +
             in_c},
        // No header: positions, the other fields carried as column_N.
        {{"--columns", "2,3,4"},
         "A,100,1000,0.65,x\n",
         "column_1,temperature_f,pressure_psia,gravity,column_5," + figure_names + "A,100,1000,0.65,x," + plain},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--table"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_veldran(arguments, c.input);
        EXPECT_EQ(run.exit_status, 0) << c.input << c.options[1];
        EXPECT_EQ(run.errors, "") << c.input << c.options[1];
        EXPECT_EQ(run.output, c.output) << c.input << c.options[1];
    }
}

// What cannot be read is refused with status 2 before any row, and the
// message says what would serve.
TEST(TableColumns, ConflictsAndMissingColumnsAreRefused)
{
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string errors;
    } cases[] = {
        {{"--h2s", "0.1"},
         "T,P,SG,H2S %\n100,1000,0.65,5\n",
         "veldran: -:1: column 4, \"H2S %\", gives h2s row by row, and --h2s gives it for every case; give one of "
         "the two\n"},
        {{},
         "T,Temperature,P,SG\n100,100,1000,0.65\n",
         "veldran: -:1: columns 1 and 2, \"T\" and \"Temperature\", both give temperature; name the one to read with "
         "--columns (as --columns temperature=2)\n"},
        {{},
         "BHT (\xc2\xb0"
         "C),Tsurf (\xc2\xb0"
         "C),P,SG\n100,20,1000,0.65\n",
         "veldran: -:1: columns 1 and 2, \"BHT (\xc2\xb0"
         "C)\" and \"Tsurf (\xc2\xb0"
         "C)\", both show a temperature unit; name the one to read with --columns (as --columns temperature=2)\n"},
        {{"--columns", "temperature=2,pressure=2"},
         "a,b,c\n1,2,3\n",
         "veldran: -:1: --columns gives both temperature and pressure from column 2\n"},
        {{"--columns", "temperature=BHT"},
         "T,P,SG\n1,2,3\n",
         "veldran: -:1: --columns names the column \"BHT\", which the header does not have; its fields are \"T\", "
         "\"P\", \"SG\"; name the columns with --columns (as --columns temperature=1,pressure=2,gravity=3)\n"},
        {{"--columns", "9,2,3"},
         "a,b,c\n1,2,3\n",
         "veldran: -:1: --columns gives temperature from column 9, but the header has 3 fields\n"},
        {{},
         "Well,T,SG,Date\nA,100,0.65,x\n",
         "veldran: -:1: the header gives no pressure column; its fields are \"Well\", \"T\", \"SG\", \"Date\"; name "
         "the columns with --columns (as --columns temperature=1,pressure=2,gravity=3)\n"},
        {{},
         "H2S (ppm),T,P,SG\n5,100,1000,0.65\n",
         "veldran: -:1: column 1, \"H2S (ppm)\", names h2s in a unit veldran does not read; name it h2s for a mole "
         "fraction, or mark it % for percent\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--table"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_veldran(arguments, c.input);
        EXPECT_EQ(run.exit_status, 2) << c.input;
        EXPECT_EQ(run.errors, c.errors) << c.input;
        EXPECT_EQ(run.output, "") << c.input;
    }
}

// The headers a hostile probe found read with status 0 in the wrong units:
// each is now read right, or refused.
TEST(TableColumns, HostileHeadersAreReadRightOrRefused)
{
    const std::string c_bara = figures_of({"--temperature-unit", "C", "--pressure-unit", "bara"}, "60,100,0.65");
    for (const std::string header : {"Tmp (\xc2\xb0"
                                     "C),Pressure (bar),SG",
                                     "BHT (\xc2\xb0"
                                     "C),BHP (bar),SG",
                                     "\"Temperature, \xc2\xb0"
                                     "C\",P (bar),SG",
                                     "T\xc2\xb0"
                                     "C,Pbar,SG"}) {
        const ProgramRun run = run_veldran({"--table"}, header + "\n60,100,0.65\n");
        EXPECT_EQ(run.exit_status, 0) << header;
        EXPECT_EQ(run.errors, "") << header;
        EXPECT_EQ(run.output,
                  "temperature_c,pressure_bara,gravity,reduced_pressure,reduced_temperature,z_factor,"
                  "supercompressibility,p_over_z_bara,note\r\n60,100,0.65," +
                      c_bara)
            << header;
    }
    const struct {
        std::vector<std::string> options;
        std::string input;
    } refused[] = {
        {{},
         "T (\xc2\xb0"
         "F),P (psia),M (g/mol)\n100,1000,18.8\n"},
        {{}, "T,P,Density (kg/m3)\n100,1000,0.8\n"},
        {{}, "a,b,M (g/mol)\n100,1000,18.8\n"},
        {{"--decimal-comma"},
         "T (\xc2\xb0"
         "C),P (bar),SG\n60;100;0,65\n"},
        {{}, "Temp (F),Pressure (psi),SG\n100,1000,0.65\n"},
        {{}, "temperature_f,temperature_f,gravity\n100,1000,0.65\n"},
        {{}, "gravity,x,y\n0.65,100,1000\n"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> arguments = {"--table"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_veldran(arguments, c.input);
        EXPECT_EQ(run.exit_status, 2) << c.input;
        EXPECT_NE(run.errors, "") << c.input;
        EXPECT_EQ(run.output, "") << c.input;
    }
    // Any number of byte-order marks before the header.
    const ProgramRun marks = run_veldran(
        {"--table"}, "\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbftemperature_c,pressure_bara,gravity\n60,100,0.65\n");
    EXPECT_EQ(marks.exit_status, 0);
    EXPECT_EQ(marks.output.substr(marks.output.find("\r\n") + 2), "60,100,0.65," + c_bara);
}

// A header of any length is read whole: units named past its first 64 KiB
// count, and one past the longest read is refused, never cut.
TEST(TableColumns, LongHeadersAreReadWholeOrRefused)
{
    const std::string filler(70000, 'x');
    const std::string c_bara = figures_of({"--temperature-unit", "C", "--pressure-unit", "bara"}, "60,100,0.65");
    for (const std::string jobs : {"1", "3"}) {
        const ProgramRun run =
            run_veldran({"--table", "--jobs", jobs}, "Well," + filler + ",T (C),P (bara),SG\nA,,60,100,0.65\n");
        EXPECT_EQ(run.exit_status, 0) << jobs;
        EXPECT_EQ(run.errors, "") << jobs;
        EXPECT_EQ(run.output.substr(run.output.find("\r\n") + 2), "A,,60,100,0.65," + c_bara) << jobs;
        EXPECT_NE(run.output.find(filler + ",temperature_c,pressure_bara,gravity,"), std::string::npos) << jobs;

        const ProgramRun too_long =
            run_veldran({"--table", "--jobs", jobs}, "T,P,SG," + std::string(1100000, 'y') + "\n100,1000,0.65,z\n");
        EXPECT_EQ(too_long.exit_status, 2) << jobs;
        EXPECT_EQ(too_long.errors, "veldran: -:1: the header is longer than 1048576 bytes\n") << jobs;
        EXPECT_EQ(too_long.output, "") << jobs;
    }
}

// Each source is read on its own: one with no header is in the options'
// units, and sources whose units differ are refused in either order.
TEST(TableColumns, EachSourceIsReadOnItsOwn)
{
    const TempFile headless("veldran-columns-headless.csv", "100,1000,0.65\n");
    const TempFile celsius("veldran-columns-celsius.csv", "temperature_c,pressure_psia,gravity\n37.8,1000,0.65\n");
    const ProgramRun first_headless = run_veldran({"--table", headless.path, celsius.path}, "");
    EXPECT_EQ(first_headless.exit_status, 2);
    EXPECT_EQ(first_headless.errors, "veldran: " + celsius.path +
                                         ":1: the header names temperature_c, but the table is already in "
                                         "temperature_f\n");
    const ProgramRun first_celsius = run_veldran({"--table", celsius.path, headless.path}, "");
    EXPECT_EQ(first_celsius.exit_status, 2);
    EXPECT_EQ(first_celsius.errors, "veldran: " + headless.path +
                                        ":1: its rows are in temperature_f, but the table is already in "
                                        "temperature_c\n");
    // Two sources with the same units and columns make one table.
    const TempFile again("veldran-columns-again.csv", "T_C,P,SG\n37.8,1000,0.65\n");
    const ProgramRun same = run_veldran({"--table", celsius.path, again.path}, "");
    EXPECT_EQ(same.exit_status, 0);
    EXPECT_EQ(same.errors, "");
    // Columns that differ cannot be one table.
    const TempFile wells("veldran-columns-wells.csv", "Well,T_C,P,SG\nA,37.8,1000,0.65\n");
    const ProgramRun differ = run_veldran({"--table", celsius.path, wells.path}, "");
    EXPECT_EQ(differ.exit_status, 2);
    EXPECT_EQ(differ.errors, "veldran: " + wells.path + ":1: its columns are not those of the table already written\n");
}

// The decimal-comma hint is given once for each source, not for each line.
TEST(TableColumns, TheDecimalCommaHintIsGivenOncePerSource)
{
    const ProgramRun run = run_veldran({"--table"}, "37,8;1000;0,65\n37,8;1000;0,65\n37,8;1000;0,65\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:1: 5 fields, not 3; the fourth is \"0\"; if its commas are decimal marks, give "
              "--decimal-comma\n"
              "veldran: -:2: 5 fields, not 3; the fourth is \"0\"\n"
              "veldran: -:3: 5 fields, not 3; the fourth is \"0\"\n");
}

// The same bytes, messages and status at any number of threads, with
// carried columns and per-row fractions, over many blocks.
TEST(TableColumns, TheSameBytesAtEveryNumberOfJobs)
{
    std::string input =
        "Well,\"Note, long\",T (\xc2\xb0"
        "C),SG,P (barg),H2S %,CO2,Empty\n";
    for (int i = 0; i < 12000; ++i) {
        input += "\"KH-" + std::to_string(i) + "\",\"a, \"\"b\"\"\"," + std::to_string(20 + i % 90) + "." +
                 std::to_string(i % 10) + ",0." + std::to_string(55 + i % 40) + "," + std::to_string(5 + i % 300) +
                 "," + std::to_string(i % 7) + ".5,0.0" + std::to_string(i % 10) + ",\n";
        if (i % 1000 == 999) {
            input += "bad,row,x,0.6,1,0,0,\n";
        }
    }
    const TempFile file("veldran-columns-jobs.csv", input);
    const ProgramRun one = run_veldran({"--table", "--jobs", "1", file.path}, "");
    EXPECT_EQ(one.exit_status, 1);
    EXPECT_NE(one.errors.find(":1002: temperature is not a number: \"x\""), std::string::npos) << one.errors;
    EXPECT_GT(one.output.size(), std::size_t{1} << 20);
    for (const std::string jobs : {"2", "7", "64"}) {
        const ProgramRun run = run_veldran({"--table", "--jobs", jobs, file.path}, "");
        EXPECT_EQ(run.exit_status, one.exit_status) << jobs;
        EXPECT_EQ(run.errors, one.errors) << jobs;
        EXPECT_TRUE(run.output == one.output) << jobs;
    }
    // And every row's figures those of the case with its fractions as options.
    const std::size_t row_start = one.output.find("\r\n") + 2;
    EXPECT_EQ(one.output.substr(row_start, one.output.find("\r\n", row_start) + 2 - row_start),
              "\"KH-0\",\"a, \"\"b\"\"\",20.0,0.55,5,0.5,0.00,," +
                  figures_of({"--temperature-unit", "C", "--pressure-unit", "barg", "--h2s", "0.005"}, "20.0,5,0.55"));
}

// The row after its first `prefix` fields: a run's figures, the line end kept.
std::string after_fields(const std::string& row, std::size_t prefix)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < prefix; ++i) {
        at = row.find(',', at) + 1;
    }
    return row.substr(at);
}

// The output's rows, each with its line end.
std::vector<std::string> rows_of(const std::string& output)
{
    std::vector<std::string> rows;
    for (std::size_t at = output.find("\r\n") + 2; at < output.size();) {
        const std::size_t end = output.find("\r\n", at) + 2;
        rows.push_back(output.substr(at, end - at));
        at = end;
    }
    return rows;
}

// A lab analysis on every row: each row's gas its own, settled by the one
// rule (normalised within 1 % with the note, refused beyond it or for a
// negative fraction, the other rows still computed), its gravity M/M_air
// where no column gives one, its H2S, CO2 and N2 columns joining it; each
// row's figures those of the same case with --composition of its analysis.
TEST(TableColumns, ComponentColumnsGiveEachRowItsAnalysis)
{
    const std::string header =
        "Well,T (\xc2\xb0"
        "F),P (psia),Methane,C2H6 %,C3,iC4,nC4 %,N2 (mol%),CO2 %,Remark\n";
    const struct {
        std::string row;       // after the header
        std::string analysis;  // the same gas as --composition gives it, or empty where the row is refused
    } rows[] = {
        {"KH-1,100,1000,0.90,5,0.02,0.005,0.5,1,2,lab A",
         "CH4=0.90,C2=0.05,C3=0.02,iC4=0.005,nC4=0.005,N2=0.01,CO2=0.02"},
        {"KH-2,160,2500,0.8905,6,0.02,0,0,1,2,normalised", "CH4=0.8905,C2=0.06,C3=0.02,iC4=0,nC4=0,N2=0.01,CO2=0.02"},
        {"KH-3,100,1000,0.80,5,0.02,0,0,1,2,short", ""},
        {"KH-4,100,1000,0.95,-1,0.02,0,0,1,3,negative", ""},
        {"KH-5,60,400,0.70,20,0.05,0.01,1,0.5,2.5,rich",
         "CH4=0.70,C2=0.2,C3=0.05,iC4=0.01,nC4=0.01,N2=0.005,CO2=0.025"},
    };
    std::string input = header;
    for (const auto& r : rows) {
        input += r.row + "\n";
    }
    const std::vector<std::string> methods = {"--reference", "aga8", "--reference", "gerg", "--properties"};
    std::vector<std::string> arguments = {"--table"};
    arguments.insert(arguments.end(), methods.begin(), methods.end());
    const ProgramRun run = run_veldran(arguments, input);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:4: a gas analysis that adds up to more than 1 % from the whole is refused, not normalised: "
              "its fractions add up to 0.9\n"
              "veldran: -:5: ethane is not a mole fraction from 0 to 1 (5 % is 0.05) (its column is in percent): "
              "\"-1\"\n");
    const std::vector<std::string> written = rows_of(run.output);
    std::size_t next = 0;
    for (const auto& r : rows) {
        if (r.analysis.empty()) {
            continue;
        }
        ASSERT_LT(next, written.size());
        const std::string& row = written[next++];
        EXPECT_EQ(row.substr(0, r.row.size() + 1), r.row + ",");
        std::vector<std::string> alone = {"--table", "--composition", r.analysis};
        alone.insert(alone.end(), methods.begin(), methods.end());
        const std::string case_row = r.row.substr(0, r.row.find(',', r.row.find(',', r.row.find(',') + 1) + 1));
        const ProgramRun same = run_veldran(alone,
                                            "Well,T (\xc2\xb0"
                                            "F),P (psia)\n" +
                                                case_row + "\n");
        EXPECT_EQ(same.exit_status, 0) << r.analysis;
        EXPECT_EQ(same.errors, "") << r.analysis;
        const std::vector<std::string> expected = rows_of(same.output);
        ASSERT_EQ(expected.size(), 1u) << same.output;
        EXPECT_EQ(after_fields(row, 11), after_fields(expected[0], 3)) << r.row;
    }
    EXPECT_EQ(next, written.size());
    EXPECT_NE(written[1].find("analysis normalised from its sum of 100.0500 %"), std::string::npos) << written[1];
    // Its gravity is the analysis's own, so no note compares it with itself.
    for (const std::string& row : written) {
        EXPECT_EQ(row.find("gravity as given"), std::string::npos) << row;
    }
    // A gravity column beside the analysis is the gravity used, and the note says how far it is from M/M_air.
    const ProgramRun given = run_veldran({"--table"},
                                         "T (\xc2\xb0"
                                         "F),P (psia),SG,CH4,C2\n100,1000,0.7,0.95,0.05\n");
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_NE(given.output.find("gravity as given and not the analysis's M/M_air 0.578139"), std::string::npos)
        << given.output;
}

// Where component columns are inputs: a header naming at least two
// components other than H2S, CO2 and N2. A lone "C1" or "Water" column is
// carried through as before; a component given twice, or beside
// --composition, an option's or a column's fraction of the same component,
// is refused with status 2 naming both.
TEST(TableColumns, ComponentColumnsAreReadOnlyAsAnAnalysis)
{
    const std::string plain = figures_of({}, "100,1000,0.7");
    for (const std::string input : {"Well,T,P,SG,Water\nC1,100,1000,0.7,dry\n", "C1,T,P,SG\nwell 7,100,1000,0.7\n"}) {
        const ProgramRun run = run_veldran({"--table"}, input);
        EXPECT_EQ(run.exit_status, 0) << input;
        EXPECT_EQ(run.errors, "") << input;
        EXPECT_EQ(after_fields(rows_of(run.output).at(0), 4), (input[0] == 'W' ? "dry," : "") + plain) << input;
    }
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string errors;
    } cases[] = {
        {{},
         "T,P,CH4,Methane %,C2\n100,1000,0.5,50,0\n",
         "veldran: -:1: columns 3 and 4, \"CH4\" and \"Methane %\", both give methane; give it in one column\n"},
        {{"--composition", "C1=1"},
         "T,P,CH4,C2\n100,1000,0.95,0.05\n",
         "veldran: -:1: column 3, \"CH4\", and the header's other components give a gas analysis row by row, and "
         "--composition gives one for every case; give one of the two\n"},
        {{"--co2", "0.01"},
         "T,P,CH4,C2\n100,1000,0.95,0.05\n",
         "veldran: -:1: column 3, \"CH4\", and the header's other components give a gas analysis row by row, with "
         "its own co2, and --co2 gives it for every case; give one of the two\n"},
        {{"--columns", "co2=5"},
         "T,P,CH4,C2,CO2,Carbon dioxide %\n100,1000,0.9,0.05,0.05,5\n",
         "veldran: -:1: columns 5 and 6, \"CO2\" and \"Carbon dioxide %\", both give carbon_dioxide; give it in one "
         "column\n"},
        {{},
         "C1,C2,C3\n100,1000,0.7\n",
         "veldran: -:1: the header gives no temperature column; its fields are \"C1\", \"C2\", \"C3\"; name the "
         "columns with --columns (as --columns temperature=1,pressure=2,gravity=3)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--table"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_veldran(arguments, c.input);
        EXPECT_EQ(run.exit_status, 2) << c.input;
        EXPECT_EQ(run.errors, c.errors) << c.input;
        EXPECT_EQ(run.output, "") << c.input;
    }
    // The three-field header of names alone still runs by position with --columns.
    const ProgramRun by_position = run_veldran({"--table", "--columns", "1,2,3"}, "C1,C2,C3\n100,1000,0.7\n");
    EXPECT_EQ(by_position.exit_status, 0);
    EXPECT_EQ(after_fields(rows_of(by_position.output).at(0), 3), plain);
}

// Rows whose analyses change on every row, some refused, written alike at every number of jobs.
TEST(TableColumns, AnalysisRowsAreTheSameBytesAtEveryNumberOfJobs)
{
    std::string input =
        "Well,T (\xc2\xb0"
        "F),P (psia),CH4 %,C2 %,C3 %,N2 %,CO2 %\n";
    for (int i = 0; i < 6000; ++i) {
        const int ethane = i % 97;
        const int methane = 9000 - ethane - (i % 13 == 0 ? 400 : 0) - (i % 17 == 0 ? 50 : 0);
        char fractions[64];
        std::snprintf(fractions, sizeof fractions, "%d.%02d,%s", methane / 100, methane % 100,
                      i % 29 == 0 ? "-1" : ("3." + std::to_string(10 + ethane % 90).substr(0, 2)).c_str());
        input += "W" + std::to_string(i) + "," + std::to_string(40 + i % 200) + "," + std::to_string(200 + i % 3000) +
                 "," + fractions + ",2,1,4\n";
    }
    const TempFile file("veldran-analysis-jobs.csv", input);
    const ProgramRun one = run_veldran({"--table", "--reference", "aga8", "--jobs", "1", file.path}, "");
    EXPECT_EQ(one.exit_status, 1);
    EXPECT_NE(one.errors.find("refused, not normalised"), std::string::npos);
    EXPECT_NE(one.errors.find("ethane is not a mole fraction"), std::string::npos);
    EXPECT_NE(one.output.find("analysis normalised from its sum"), std::string::npos);
    for (const std::string jobs : {"2", "7", "64"}) {
        const ProgramRun run = run_veldran({"--table", "--reference", "aga8", "--jobs", jobs, file.path}, "");
        EXPECT_EQ(run.exit_status, one.exit_status) << jobs;
        EXPECT_EQ(run.errors, one.errors) << jobs;
        EXPECT_TRUE(run.output == one.output) << jobs;
    }
}

}  // namespace
