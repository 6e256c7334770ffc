// Table mode end to end, through pipes and files: the rows, the "none" rows,
// the messages and exit status, several sources, the DAK columns, and the
// same digits as the dialogue's report on random cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;
const std::string header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note\r\n";
const std::string dak_header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note,z_dak,fit_minus_dak_percent\r\n";

// The program under VELDRAN_RUN_COMMAND's tool when that is set, with arguments.
ProgramRun run_veldran(const std::vector<std::string>& arguments, const std::string& input, bool input_as_file = false)
{
    std::vector<std::string> command = command_for(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramRun run = run_command(command, input, input_as_file, 120);
    EXPECT_FALSE(run.timed_out) << run.wait_state;
    return run;
}

// A file in the test's temporary folder, removed at the end of the test.
// The name carries the process id: the suite runs as a whole under valgrind
// while its tests run one by one beside it.
std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

struct TempFile {
    std::string path;
    TempFile(const std::string& name, const std::string& content) : path(temp_path(name))
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

// Figures worked out apart from the program (the dialogue tests' worked
// cases): 100 F and -100 F at 1000 psia and gravity 0.65.
const std::string worked_figures = "1.492327,1.496426,0.864296,1.075644,1157,";
const std::string cold_figures = "1.492327,0.961988,,,,Tr is outside 1.05 to 3.0";

TEST(TableMode, RowsRepeatTheFieldsAsWrittenAndSkipHeaderBlankAndCommentLines)
{
    const std::string input =
        "# a depletion study\r\n"
        "\r\n"
        "temperature (F); pressure (psia); gravity\r\n"
        "100;1000;0.65\r\n"
        "  +1.0E2  1.0d3\t.65  \n"
        "-100,1000,0.65\r"
        "   # a comment after the header\n"
        "100.,1000,0.6500";  // no line end at the end
    const ProgramRun run = run_veldran({"--table"}, input);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n" + "+1.0E2,1.0d3,.65," + worked_figures +
                              "\r\n" + "-100,1000,0.65," + cold_figures + "\r\n" + "100.,1000,0.6500," +
                              worked_figures + "\r\n");
}

TEST(TableMode, RejectedRowsAreNamedByFileAndLineAndTheOthersStillWritten)
{
    const TempFile cases("veldran-table-cases.csv",
                         "T,P,G\n"
                         "100,1000,0.65\n"
                         "100,abc,0.65\n"
                         "T,P,G\n"
                         "1e999,1000,0.65\n"
                         "100,1000\n"
                         "100,1000,0.65,1\n"
                         "\x1b[2J,1000,0.65\n"
                         "100,1000,0.65\n");
    const ProgramRun run = run_veldran({"--table", cases.path}, "");
    const std::string at = "veldran: " + cases.path + ":";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, at + "3: pressure is not a number: \"abc\"\n" +       //
                              at + "4: temperature is not a number: \"T\"\n" +  // only the first line can be a header
                              at + "5: temperature is beyond the double range: \"1e999\"\n" +  //
                              at + "6: 2 fields, not 3; gravity is missing\n" +                //
                              at + "7: 4 fields, not 3; the fourth is \"1\"\n" +               //
                              at + "8: temperature is not a number: \"\\x1b[2J\"\n");
    EXPECT_EQ(run.output,
              header + "100,1000,0.65," + worked_figures + "\r\n" + "100,1000,0.65," + worked_figures + "\r\n");
}

// A line longer than any piece the program waits for whole is read in
// pieces; it is named with its own line number, and the lines after it keep
// theirs, whatever ends them.
TEST(TableMode, AVeryLongLineIsNamedAndTheLinesAfterItKeepTheirNumbers)
{
    const std::string long_field = "0." + std::string(200000, '0') + "7";
    const std::string input =
        "100,1000,0.65\r\n" + long_field + ",1000,0.65\r\n100,1000,0.65\r" + long_field + "\n\n1,2\n100,1000,0.65";
    for (const bool as_file : {false, true}) {
        const ProgramRun run = run_veldran({"--table"}, input, as_file);
        EXPECT_EQ(run.exit_status, 1);
        const std::string shown = "\"" + long_field.substr(0, 37) + "...\"";
        EXPECT_EQ(run.errors, "veldran: -:2: temperature is longer than 1024 characters: " + shown +
                                  "\nveldran: -:4: 1 field, not 3; pressure is missing\n"
                                  "veldran: -:6: 2 fields, not 3; gravity is missing\n");
        const std::string row = "100,1000,0.65," + worked_figures + "\r\n";
        EXPECT_EQ(run.output, header + row + row + row);
    }
}

TEST(TableMode, SourcesAreReadInTurnEachWithItsOwnHeaderAndLineNumbers)
{
    const TempFile first("veldran-table-first.csv", "T,P,G\n100,1000,0.65\n");
    const TempFile second("veldran-table-second.csv", "-100,1000,0.65\nx,1000,0.65\n");
    const std::string missing = temp_path("veldran-table-no-such-file.csv");
    const ProgramRun run =
        run_veldran({"--table", first.path, "-", missing, second.path}, "T P G\n1,2\n100 1000 .65\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:2: 2 fields, not 3; gravity is missing\n"
              "veldran: cannot read " +
                  missing + ": No such file or directory\n" + "veldran: " + second.path +
                  ":2: temperature is not a number: \"x\"\n");
    EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n" + "100,1000,.65," + worked_figures +
                              "\r\n" + "-100,1000,0.65," + cold_figures + "\r\n");
}

// A header has no number in it. A first line with numbers and a fault is a
// case like any other: it is named, not taken for a header and lost.
TEST(TableMode, AFaultyFirstRowIsNamedNotSkippedAsAHeader)
{
    const struct {
        std::string first_line;
        std::string message;
    } cases[] = {
        {"100,abc,0.65", "-:1: pressure is not a number: \"abc\"\n"},
        {"100,1000", "-:1: 2 fields, not 3; gravity is missing\n"},
        {"T,1000,0.65", "-:1: temperature is not a number: \"T\"\n"},
        // Fields that begin as numbers make a row, even with units after them.
        {"100F,1000psi,0.65sg", "-:1: temperature is not a number: \"100F\"\n"},
        {"\"100\",\"abc\",\"0.65\"", "-:1: pressure is not a number: \"abc\"\n"},
        {"\xef\xbb\xbf"
         "100,1000",
         "-:1: 2 fields, not 3; gravity is missing\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_veldran({"--table"}, c.first_line + "\n100,1000,0.65\n");
        EXPECT_EQ(run.exit_status, 1) << c.first_line;
        EXPECT_EQ(run.errors, "veldran: " + c.message) << c.first_line;
        EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n") << c.first_line;
    }
}

// Spreadsheets export quoted fields, and "CSV UTF-8" starts with a
// byte-order mark: both read as the plain table does.
TEST(TableMode, QuotedFieldsAndAByteOrderMarkReadAsThePlainTable)
{
    for (const std::string jobs : {"1", "4"}) {
        for (const std::string input : {"\"100\",\"1000\",\"0.65\"\n",
                                        "\xef\xbb\xbf"
                                        "100,1000,0.65\r\n",
                                        "\xef\xbb\xbf\"T (F)\";\"P (psia)\";\"G\"\r\n\"100\";\"1000\";\"0.65\"\r\n"}) {
            for (const bool as_file : {false, true}) {
                const ProgramRun run = run_veldran({"--table", "--jobs", jobs}, input, as_file);
                EXPECT_EQ(run.exit_status, 0) << input << " jobs " << jobs;
                EXPECT_EQ(run.errors, "") << input << " jobs " << jobs;
                EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n") << input << " jobs " << jobs;
            }
        }
    }
}

// The mark is dropped even when it arrives in pieces, and only at the very
// start: anywhere else it is part of its field.
TEST(TableMode, AByteOrderMarkInPiecesIsDroppedAndOneInsideIsNot)
{
    for (const std::string jobs : {"1", "4"}) {
        const ProgramRun run = run_command({"/bin/sh", "-c",
                                            "(printf '\\357'; sleep 0.2; printf '\\273'; sleep 0.2; printf "
                                            "'\\277100,1000,0.65\\n\\357\\273\\277100,1000,0.65\\n') | '" +
                                                binary + "' --table --jobs " + jobs},
                                           "");
        EXPECT_EQ(run.exit_status, 1) << jobs;
        EXPECT_EQ(run.errors, "veldran: -:2: temperature is not a number: \"\\xef\\xbb\\xbf100\"\n") << jobs;
        EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n") << jobs;
    }
}

// Every value is stored as single precision, as the dialogue stores an
// answer; one that would be infinite there is refused, not run as infinity.
TEST(TableMode, ValuesBeyondTheSingleRangeAreRefused)
{
    const ProgramRun run =
        run_veldran({"--table"}, "100,3.5e38,0.65\n1e39,1000,0.65\n100,1000,-1e300\n100,1000,0.65\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:1: pressure is beyond the single range: \"3.5e38\"\n"
              "veldran: -:2: temperature is beyond the single range: \"1e39\"\n"
              "veldran: -:3: gravity is beyond the single range: \"-1e300\"\n");
    EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n");
}

TEST(TableMode, EmptyInputsGiveTheHeaderAloneAndStatus0)
{
    for (const std::string input : {"", "temperature,pressure,gravity", "T,P,G\r\n\r\n# nothing\r\n", "\n\n"}) {
        for (const bool as_file : {false, true}) {
            const ProgramRun run = run_veldran({"--table"}, input, as_file);
            EXPECT_EQ(run.exit_status, 0) << input;
            EXPECT_EQ(run.errors, "") << input;
            EXPECT_EQ(run.output, header) << input;
        }
    }
}

// Output that cannot be written ends table mode as it ends the dialogue.
TEST(TableMode, OutputThatCannotBeWrittenGivesStatus1AndTheReason)
{
    const ProgramRun full =
        run_command({"/bin/sh", "-c", "printf '100,1000,0.65\\n' | '" + binary + "' --table >/dev/full"}, "");
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_EQ(full.errors, "veldran: cannot write to standard output: No space left on device\n");
}

// POSIX opens a directory and then fails to read it, Windows refuses to
// open it at all; either way the message is the same.
TEST(TableMode, ADirectoryCannotBeRead)
{
    const ProgramRun run = run_veldran({"--table", "/"}, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "veldran: cannot read /: Is a directory\n");
    EXPECT_EQ(run.output, header);
}

// A name in any script opens, and a message shows it as it was given.
TEST(TableMode, FileNamesInAnyScriptOpenAndShowAsGiven)
{
    const TempFile file("\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5-\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf.csv",
                        "100,1000,0.65\nx\n");
    const ProgramRun run = run_veldran({"--table", file.path}, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "veldran: " + file.path + ":2: 1 field, not 3; pressure is missing\n");
    EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n");
}

// A parent may leave standard input non-blocking; table mode waits for the
// lines, as the dialogue does, on one thread or many.
TEST(TableMode, NonBlockingStandardInputIsWaitedFor)
{
    const TempFile exec_non_blocking("veldran-non-blocking.py",
                                     "import fcntl, os, sys\n"
                                     "fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)\n"
                                     "os.execv(sys.argv[1], sys.argv[1:])\n");
    for (const std::string jobs : {"1", "4"}) {
        const ProgramRun run = run_command({"/bin/sh", "-c",
                                            "(sleep 0.5; echo 100,1000,0.65) | /usr/bin/python3 '" +
                                                exec_non_blocking.path + "' '" + binary + "' --table --jobs " + jobs},
                                           "");
        EXPECT_EQ(run.exit_status, 0) << jobs;
        EXPECT_EQ(run.errors, "") << jobs;
        EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n") << jobs;
    }
}

// Standard input that runs dry for a while is waited on, however slow the
// writer: the second row is written only once the first row's output has
// come, which the program writes just before its read would wait, so every
// run meets the empty pipe (under node too, whose pipe is non-blocking).
TEST(TableMode, StandardInputEmptyForAWhileIsWaitedFor)
{
    const TempFile writer("veldran-slow-writer.py",
                          "import subprocess, sys\n"
                          "child = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE)\n"
                          "child.stdin.write(b'100,1000,0.65\\n')\n"
                          "child.stdin.flush()\n"
                          "output = b''\n"
                          "while b'1157' not in output:\n"
                          "    piece = child.stdout.read1(65536)\n"
                          "    if not piece:\n"
                          "        break\n"
                          "    output += piece\n"
                          "child.stdin.write(b'-100,1000,0.65\\n')\n"
                          "child.stdin.close()\n"
                          "output += child.stdout.read()\n"
                          "sys.stdout.buffer.write(output)\n"
                          "sys.exit(child.wait())\n");
    std::vector<std::string> command = {"/usr/bin/python3", writer.path};
    for (const std::string& word : command_for(binary)) {
        command.push_back(word);
    }
    command.emplace_back("--table");
    const ProgramRun run = run_command(command, "", false, 120);
    EXPECT_FALSE(run.timed_out) << run.wait_state;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n" +
                              "-100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0\r\n");
}

// A source's name is shown escaped, so a file name cannot forge a line of
// its own, colour the terminal or set its title; an empty one is named ''.
// (Windows refuses names with control characters, so there the first file
// cannot be read either: the reason differs, the name is shown the same.)
TEST(TableMode, SourceNamesInMessagesAreEscaped)
{
    const TempFile file("x\nveldran: all rows written OK\x1b[31m", "100,1000\n");
    const std::string missing = temp_path("y\x1b]0;TITLE\x07\x1b[2J");
    const ProgramRun run = run_veldran({"--table", file.path, missing, ""}, "");
    EXPECT_EQ(run.exit_status, 1);
    std::vector<std::string> lines(1);
    for (const char c : run.errors) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "a raw byte " << static_cast<int>(c) << " in " << run.errors;
            lines.back() += c;
        }
    }
    ASSERT_EQ(lines.size(), 4u) << run.errors;
    EXPECT_EQ(lines[3], "");
    const std::string first_shown = temp_path("x\\x0aveldran: all rows written OK\\x1b[31m");
    EXPECT_TRUE(lines[0] == "veldran: " + first_shown + ":1: 2 fields, not 3; gravity is missing" ||
                lines[0] == "veldran: cannot read " + first_shown + ": Invalid argument")
        << lines[0];
    EXPECT_EQ(lines[1], "veldran: cannot read " + temp_path("y\\x1b]0;TITLE\\x07\\x1b[2J") +
                            (lines[1].find("Invalid") == std::string::npos ? ": No such file or directory"
                                                                           : ": Invalid argument"));
    EXPECT_EQ(lines[2], "veldran: cannot read '': No such file or directory");
    EXPECT_EQ(run.output, header);
}

std::vector<std::string> csv_fields(const std::string& row)
{
    std::vector<std::string> fields(1);
    for (const char c : row) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

struct ReferenceCase {
    std::string input;
    std::string z_factor;
    std::string note;
    std::string z_dak;  // "*": a Z with 6 decimals, whatever its digits
    std::string fit_minus_dak_percent;
};

// Gravity 0.65 has Tpc 374.2250 R and Ppc 670.0942 psia, so the first two
// inputs land the stored Tr and Pr within single-precision rounding of points
// of the published DAK table (test_dak.cpp): Tr 2, Pr 1.5 gives 0.9551087 and
// Tr 1.5, Pr 2.5 gives 0.7929993. The fit there is rule B3,
// (0.0984 Tr - 0.2053) Pr + 0.0621 Tr + 0.858: 0.96945 and 0.8069, so
// 1.50 % and 1.75 % above DAK.
TEST(TableMode, ReferenceDakAddsZAndTheFitsDifferenceOrSaysWhyNot)
{
    const ReferenceCase cases[] = {
        {"288.45,1005.1413,0.65", "0.969450", "", "0.955109", "1.50"},
        {"101.3375,1675.2355,0.65", "0.806900", "", "0.792999", "1.75"},
        {"-78.29,1000,0.65", "", "Tr is outside 1.05 to 3.0", "*", ""},  // Tr 1.02
        {"-100,1000,0.65", "", "Tr is outside 1.05 to 3.0; Tr is outside 1.0 to 3.0 for DAK", "", ""},
        {"100,100,0.65", "1.000000", "Pr is outside 0.2 to 30 for DAK", "", ""},  // Pr 0.149
        {"100,20773,0.65", "*", "Pr is outside 0.2 to 30 for DAK", "", ""},       // Pr 31
        {"-100,100,0.65", "1.000000", "Tr is outside 1.0 to 3.0 for DAK; Pr is outside 0.2 to 30 for DAK", "", ""},
    };
    std::string input;
    for (const ReferenceCase& c : cases) {
        input += c.input + "\n";
    }
    const ProgramRun run = run_veldran({"--table", "--reference", "dak"}, input);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(run.output.substr(0, dak_header.size()), dak_header);
    std::istringstream rows(run.output.substr(dak_header.size()));
    const auto six_decimals = [](const std::string& text) {
        return text.size() == 8 && text[1] == '.' && text.find_first_not_of("0123456789.") == std::string::npos;
    };
    for (const ReferenceCase& c : cases) {
        std::string row;
        ASSERT_TRUE(std::getline(rows, row)) << c.input;
        ASSERT_EQ(row.back(), '\r') << c.input;
        row.pop_back();
        const std::vector<std::string> fields = csv_fields(row);
        ASSERT_EQ(fields.size(), 11u) << row;
        EXPECT_EQ(fields[0] + "," + fields[1] + "," + fields[2], c.input);
        if (c.z_factor == "*") {
            EXPECT_TRUE(six_decimals(fields[5])) << row;
        } else {
            EXPECT_EQ(fields[5], c.z_factor) << row;
        }
        EXPECT_EQ(fields[8], c.note) << row;
        if (c.z_dak == "*") {
            EXPECT_TRUE(six_decimals(fields[9])) << row;
        } else {
            EXPECT_EQ(fields[9], c.z_dak) << row;
        }
        EXPECT_EQ(fields[10], c.fit_minus_dak_percent) << row;
    }
}

// --reference dak,hy adds Hall-Yarborough's two columns after DAK's. The
// first two rows land on points of the published tables (test_dak.cpp,
// test_hall_yarborough.cpp): Tr 2, Pr 1.5 gives HY 0.9580002 and Tr 1.5,
// Pr 2.5 gives 0.7924067. HY covers Tr 1.2 to 3.0 and Pr 0.2 to 15, so
// Tr 1.149 and Pr 16 are DAK's alone.
TEST(TableMode, ReferenceDakAndHallYarboroughSideBySide)
{
    const std::string header =
        "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_"
        "z,"
        "note,z_dak,fit_minus_dak_percent,z_hy,fit_minus_hy_percent\r\n";
    const std::string input =
        "288.45,1005.1413,0.65\n101.3375,1675.2355,0.65\n-30,1000,0.65\n100,10722,0.65\n100,100,0.65\n";
    const std::string rows =
        "288.45,1005.1413,0.65,1.500000,2.000000,0.969450,1.015634,1037,,0.955109,1.50,0.958000,1.20\r\n"
        "101.3375,1675.2355,0.65,2.500000,1.500000,0.806900,1.113243,2076,,0.792999,1.75,0.792407,1.83\r\n"
        "-30,1000,0.65,1.492327,1.149041,0.523810,1.381698,1909,Tr is outside 1.2 to 3.0 for Hall-Yarborough,"
        "0.573121,-8.60,,\r\n"
        "100,10722,0.65,16.000734,1.496426,1.537491,0.806480,6974,Pr is outside 0.2 to 15 for Hall-Yarborough,"
        "1.563866,-1.69,,\r\n"
        "100,100,0.65,0.149233,1.496426,1.000000,1.000000,100,"
        "Pr is outside 0.2 to 30 for DAK; Pr is outside 0.2 to 15 for Hall-Yarborough,,,,\r\n";
    for (const char* list : {"dak,hy", "DAK,Hy", "dak,hy,dak"}) {
        const ProgramRun run = run_veldran({"--table", "--reference", list}, input);
        EXPECT_EQ(run.exit_status, 0) << list;
        EXPECT_EQ(run.errors, "") << list;
        EXPECT_EQ(run.output, header + rows) << list;
    }
    // Hall-Yarborough alone: its columns where DAK's would be.
    const ProgramRun alone = run_veldran({"--table", "--reference", "hy"}, "288.45,1005.1413,0.65\n");
    EXPECT_EQ(alone.output,
              "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
              "p_over_z,note,z_hy,fit_minus_hy_percent\r\n"
              "288.45,1005.1413,0.65,1.500000,2.000000,0.969450,1.015634,1037,,0.958000,1.20\r\n");
}

const std::string plain_header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note";

// --properties adds the pseudo-criticals, density, Bg, cg and viscosity after
// the reference columns, each with six significant digits. At 100 deg F,
// 1000 psia and gravity 0.65 the fit's Z is 0.864296 (rule B3): the density
// is 1000*28.97*0.65/(0.864296*10.7316*559.67) = 3.62746 lb/ft3, Bg is
// 14.696/519.67*0.864296*559.67/1000 = 0.0136794, cg is 1/1000 minus
// (0.0984*1.496426 - 0.2053)/670.094/0.864296 = 0.00110023 per psi, and
// Lee-Gonzalez-Eakin gives 0.0131010 cp (test_gas_properties.cpp). At
// -30 deg F (rule B1, Z 0.523810) the density is 18830.5/(0.523810*10.7316*
// 429.67) = 7.79630 and cg is 1/1000 + (1.357*1.149041 - 1.4942)/670.094/
// 0.523810 = 0.00118532; -30 and 50 deg F are below the viscosity's data.
TEST(TableMode, PropertiesFollowTheReferenceColumns)
{
    const std::string input = "100,1000,0.65\n-30,1000,0.65\n50,1000,0.65\n-100,1000,0.65\n";
    const ProgramRun fit = run_veldran({"--table", "--properties", "--z-from", "fit", "--reference", "dak"}, input);
    EXPECT_EQ(fit.exit_status, 0);
    EXPECT_EQ(fit.output,
              plain_header +
                  ",z_dak,fit_minus_dak_percent,tpc_r,ppc_psia,density_lb_ft3,bg_ft3_scf,cg_1_psi,viscosity_cp,"
                  "z_from\r\n"
                  "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,,0.858677,0.65,374.225,670.094,3.62746,"
                  "0.0136794,0.00110023,0.0131010,fit\r\n"
                  "-30,1000,0.65,1.492327,1.149041,0.523810,1.381698,1909,"
                  "outside Lee-Gonzalez-Eakin's conditions for viscosity,0.573121,-8.60,374.225,670.094,7.79630,"
                  "0.00636474,0.00118532,0.0142557,fit\r\n"
                  "50,1000,0.65,1.492327,1.362816,0.789615,1.125362,1266,"
                  "outside Lee-Gonzalez-Eakin's conditions for viscosity,0.797526,-0.99,374.225,670.094,4.36007,"
                  "0.0113809,0.00116859,0.0126203,fit\r\n"
                  "-100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0; Tr is outside 1.0 to 3.0 for DAK,,,"
                  "374.225,670.094,,,,,\r\n");
    // From Hall-Yarborough's Z, which it has only from Tr 1.2: its note says
    // so, shown or not, and the properties that need Z are empty.
    const ProgramRun hy = run_veldran({"--table", "--properties", "--z-from", "hy"}, input);
    EXPECT_EQ(hy.output,
              plain_header +
                  ",tpc_r,ppc_psia,density_lb_ft3,bg_ft3_scf,cg_1_psi,viscosity_cp,z_from\r\n"
                  "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,,374.225,670.094,3.65643,"
                  "0.0135710,0.00114416,0.0131190,hy\r\n"
                  "-30,1000,0.65,1.492327,1.149041,0.523810,1.381698,1909,"
                  "Tr is outside 1.2 to 3.0 for Hall-Yarborough,374.225,670.094,,,,,\r\n"
                  "50,1000,0.65,1.492327,1.362816,0.789615,1.125362,1266,"
                  "outside Lee-Gonzalez-Eakin's conditions for viscosity,374.225,670.094,4.32600,"
                  "0.0114705,0.00123225,0.0125966,hy\r\n"
                  "-100,1000,0.65,1.492327,0.961988,,,,"
                  "Tr is outside 1.05 to 3.0; Tr is outside 1.2 to 3.0 for Hall-Yarborough,374.225,670.094,,,,,"
                  "\r\n");
}

// By default the properties take DAK's Z, whose slope is smooth where the
// fit's jumps; where DAK has none (Pr 0.149) and the fit has, the fit's,
// and the row says so; where neither has, none. The z_from column says
// which in every row.
TEST(TableMode, PropertiesTakeDaksZByDefaultAndTheFitsWhereDakHasNone)
{
    const ProgramRun run = run_veldran({"--table", "--properties"}, "100,1000,0.65\n100,100,0.65\n-100,1000,0.65\n");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_NE(run.output.find(",viscosity_cp,z_from\r\n"), std::string::npos) << run.output;
    // DAK's Z 0.858677 at 100 deg F: density 1000*28.97*0.65/(0.858677*10.7316*559.67).
    EXPECT_NE(run.output.find("\r\n100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,,374.225,670.094,3.65120,"
                              "0.0135904,0.00114608,0.0131157,dak\r\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\r\n100,100,0.65,0.149233,1.496426,1.000000,1.000000,100,Pr is outside 0.2 to 30 for "
                              "DAK; properties from the fit's Z: DAK has none here,374.225,670.094,0.313520,0.158272,"
                              "0.0100000,0.0115526,fit\r\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\r\n-100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0; Tr is outside 1.0 "
                              "to 3.0 for DAK,374.225,670.094,,,,,\r\n"),
              std::string::npos)
        << run.output;
}

// A gas at no pressure, below absolute zero or of no weight has no density,
// Bg, cg or viscosity: those are empty and the note says why, never an inf,
// a nan or a negative density.
TEST(TableMode, PropertiesNeedPressureTemperatureAndGravityAboveZero)
{
    const ProgramRun run = run_veldran({"--table", "--properties", "--z-from", "fit"},
                                       "-500,100,0.65\n100,0,0.65\n100,-50,0.65\n100,100,0\n100,1000,0.65\n");
    EXPECT_EQ(run.exit_status, 0);
    const std::string why = "no properties without P, T (absolute) and gravity above 0";
    const std::vector<std::string> rows = {
        "-500,100,0.65,0.149233,-0.106888,1.000000,1.000000,100,below absolute zero; " + why +
            ",374.225,670.094,,,,,\r\n",
        "\r\n100,0,0.65,0.000000,1.496426,1.000000,1.000000,0," + why + ",374.225,670.094,,,,,\r\n",
        ",pressure below zero; " + why + ",374.225,670.094,,,,,\r\n",
        "\r\n100,100,0,0.148927,3.543160,1.000000,1.000000,100," + why + ",158.051,671.468,,,,,\r\n",
        ",,374.225,670.094,3.62746,0.0136794,0.00110023,0.0131010,fit\r\n",
    };
    for (const std::string& row : rows) {
        EXPECT_NE(run.output.find(row), std::string::npos) << row << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("inf"), std::string::npos);
    EXPECT_EQ(run.output.find("nan"), std::string::npos);
}

// The properties' names carry the units' system: deg C and K give tpc_k;
// bar, kPa and MPa the SI names and units, psia and psig the field ones.
TEST(TableMode, PropertyColumnsAreNamedInTheUnitsInForce)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--temperature-unit", "C", "--pressure-unit", "bara"},
         "tpc_k,ppc_bara,density_kg_m3,bg_m3_sm3,cg_1_bar,viscosity_cp"},
        {{"--temperature-unit", "K", "--pressure-unit", "kPa"},
         "tpc_k,ppc_kpa,density_kg_m3,bg_m3_sm3,cg_1_kpa,viscosity_cp"},
        {{"--temperature-unit", "R", "--pressure-unit", "MPa"},
         "tpc_r,ppc_mpa,density_kg_m3,bg_m3_sm3,cg_1_mpa,viscosity_cp"},
        {{"--pressure-unit", "psig"}, "tpc_r,ppc_psia,density_lb_ft3,bg_ft3_scf,cg_1_psi,viscosity_cp"},
        {{"--temperature-unit", "C", "--pressure-unit", "barg"},
         "tpc_k,ppc_bara,density_kg_m3,bg_m3_sm3,cg_1_bar,viscosity_cp"},
    };
    for (const auto& [units, names] : cases) {
        std::vector<std::string> arguments = {"--table", "--properties"};
        arguments.insert(arguments.end(), units.begin(), units.end());
        const ProgramRun run = run_veldran(arguments, "100,1000,0.65\n");
        const std::string header = run.output.substr(0, run.output.find('\r'));
        EXPECT_EQ(header.substr(header.rfind("note,") + 5), names + ",z_from") << units[1];
    }
    // 1000 psia written in bar: the field row's figures in SI units, Bg to
    // 15 deg C and 101.325 kPa. 3.62746 lb/ft3 is 58.106 kg/m3, 0.00110023
    // per psi is 0.0159575 per bar, 670.094 psia is 46.2014 bar.
    const ProgramRun si =
        run_veldran({"--table", "--properties", "--z-from", "fit", "--pressure-unit", "bara"}, "100,68.9476,0.65\n");
    EXPECT_NE(si.output.find(",374.225,46.2014,58.1064,0.0137057,0.0159575,0.0131010,fit\r\n"), std::string::npos)
        << si.output;
    // --standard moves Bg alone: to 14.7 psia and 60 deg F, Psc/Tsc rises by 14.7/14.696.
    const ProgramRun standard =
        run_veldran({"--table", "--properties", "--z-from", "fit", "--standard", "60,14.7"}, "100,1000,0.65\n");
    EXPECT_NE(standard.output.find(",374.225,670.094,3.62746,0.0136831,0.00110023,0.0131010,fit\r\n"),
              std::string::npos)
        << standard.output;
}

// The chart's rule and a sweet gas named outright are the table of old, byte
// for byte; Sutton's rule and a sour gas move Tr and Pr, and a case outside
// the data of either is noted.
TEST(TableMode, PseudoCriticalRuleAndSourGas)
{
    const std::string input = "100,1000,0.65\n-100,1000,0.65\n100,100,0.65\n";
    const ProgramRun plain = run_veldran({"--table"}, input);
    for (const std::vector<std::string>& same : std::vector<std::vector<std::string>>{
             {"--table", "--pseudo-critical", "chart"},
             {"--table", "--pseudo-critical=CHART", "--h2s", "0", "--co2", "0"},
             {"--table", "--n2", "0"},
         }) {
        EXPECT_EQ(run_veldran(same, input).output, plain.output) << same[1];
    }
    // Sutton at gravity 0.65: Tpc 365.11 R and Ppc 670.129 psia.
    const ProgramRun sutton =
        run_veldran({"--table", "--pseudo-critical", "sutton", "--properties"}, "100,1000,0.65\n100,1000,0.5\n");
    EXPECT_NE(sutton.output.find("\r\n100,1000,0.65,1.492250,1.533784,"), std::string::npos) << sutton.output;
    EXPECT_NE(sutton.output.find(",,365.110,670.129,"), std::string::npos) << sutton.output;
    EXPECT_NE(sutton.output.find(",gravity is outside 0.57 to 1.68 for Sutton,"), std::string::npos) << sutton.output;
    // The textbook's sour gas (test_gas_properties.cpp) from the chart's own
    // pseudo-criticals: Tpc' = 390.854 - epsilon(0.15, 0.10).
    const ProgramRun sour =
        run_veldran({"--table", "--properties", "--h2s", "0.1", "--co2", "0.05"}, "160,3500,0.7\n30,3500,0.7\n");
    EXPECT_NE(sour.output.find("\r\n160,3500,0.7,5.552726,1.675140,0.852135,1.083293,4107,,370.118,630.321,"),
              std::string::npos)
        << sour.output;
    EXPECT_NE(sour.output.find(",outside the gases and conditions of Wichert-Aziz; outside Lee-Gonzalez-Eakin's"),
              std::string::npos)
        << sour.output;
}

// Piper-McCain-Corredor's rule: its own check value (gravity 0.7, 15 % CO2:
// 363.9387708 R and 738.3190068 psia) as the properties' Tpc and Ppc, and
// nitrogen moving them; with the gravity as stored (0.7 in single precision).
TEST(TableMode, PiperTakesTheAcidGasesAndNitrogen)
{
    const ProgramRun check =
        run_veldran({"--table", "--pseudo-critical", "piper", "--co2", "0.15", "--properties"}, "160,3500,0.7\n");
    EXPECT_EQ(check.exit_status, 0) << check.errors;
    EXPECT_NE(check.output.find(",,363.939,738.319,"), std::string::npos) << check.output;
    const ProgramRun nitrogen = run_veldran(
        {"--table", "--pseudo-critical=PIPER", "--co2", "0.15", "--n2", "0.1", "--properties"}, "160,3500,0.7\n");
    EXPECT_EQ(nitrogen.exit_status, 0) << nitrogen.errors;
    EXPECT_EQ(nitrogen.output.find(",,363.939,738.319,"), std::string::npos) << nitrogen.output;
    const ProgramRun refused = run_veldran({"--table", "--n2", "0.1"}, "160,3500,0.7\n");
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.errors.find("--pseudo-critical piper"), std::string::npos) << refused.errors;
}

// An n2 column is read row by row, as h2s and co2 are: under piper each row
// takes its own (its figures those of --n2 with the same value), and under
// the chart's rule a row with nitrogen is kept with a note and no figures.
TEST(TableMode, AnN2ColumnRowByRow)
{
    const std::string file = "temperature,pressure,gravity,N2 %\n100,1000,0.7,5\n100,1000,0.7,0\n";
    const ProgramRun piper = run_veldran({"--table", "--pseudo-critical", "piper", "--properties"}, file);
    ASSERT_EQ(piper.exit_status, 0) << piper.errors;
    const ProgramRun option =
        run_veldran({"--table", "--pseudo-critical", "piper", "--properties", "--n2", "0.05"}, "100,1000,0.7\n");
    const std::string row_start = "\n100,1000,0.7,";
    const std::string figures = option.output.substr(option.output.find(row_start) + row_start.size());
    EXPECT_NE(piper.output.find("\n100,1000,0.7,5," + figures.substr(0, figures.find("\r"))), std::string::npos)
        << piper.output << option.output;
    const ProgramRun chart = run_veldran({"--table"}, file);
    EXPECT_EQ(chart.exit_status, 0) << chart.errors;
    EXPECT_NE(chart.output.find("\n100,1000,0.7,5,,,,,,n2 needs --pseudo-critical piper"), std::string::npos)
        << chart.output;
    EXPECT_NE(chart.output.find("\n100,1000,0.7,0,1."), std::string::npos) << chart.output;
}

// A gas analysis for every row: pure methane by Kay's rule is methane's own
// critical point (190.56 K = 343.008 R, 45.99 bar = 667.029 psia); a row's
// gravity is used as given, with a note of the analysis's M/M_air and how
// far the given one is from it; an analysis veldran cannot read is refused
// with status 2.
TEST(TableMode, CompositionGivesKaysRuleAndNotesTheGravityGiven)
{
    const ProgramRun methane =
        run_veldran({"--table", "--composition", "methane=100%", "--properties"}, "100,1000,0.7\n");
    EXPECT_EQ(methane.exit_status, 0) << methane.errors;
    EXPECT_NE(methane.output.find(",gravity as given and not the analysis's M/M_air 0.553923 (given +26.37 %),"
                                  "343.008,667.029,"),
              std::string::npos)
        << methane.output;
    const ProgramRun normalised = run_veldran({"--table", "--composition", "C1=0.995"}, "100,1000,0.7\n");
    EXPECT_NE(normalised.output.find(",analysis normalised from its sum of 99.5000 %; gravity as given"),
              std::string::npos)
        << normalised.output;
    // An H2S, CO2 or N2 column beside the analysis, which gives them itself, is refused.
    const ProgramRun beside = run_veldran({"--table", "--composition", "C1=0.9,C2=0.1"},
                                          "temperature,pressure,gravity,H2S %\n100,1000,0.6,5\n");
    EXPECT_EQ(beside.exit_status, 2);
    EXPECT_NE(beside.errors.find("--composition gives it for every case"), std::string::npos) << beside.errors;
    EXPECT_EQ(beside.output, "");
    const ProgramRun plus = run_veldran({"--table", "--composition", "C1=0.9,C7+=0.1"}, "100,1000,0.7\n");
    EXPECT_EQ(plus.exit_status, 2);
    EXPECT_NE(plus.errors.find("plus fraction"), std::string::npos) << plus.errors;
    EXPECT_EQ(plus.output, "");
}

// In the dialogue the analysis gives the gravity, which is not asked for.
TEST(TableMode, TheDialogueTakesTheGravityFromTheComposition)
{
    const ProgramRun run = run_veldran({"--composition", "CH4=99.5%", "--properties"}, "\n\n100\n1000\n\n0\n");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.output.find("Enter specific gravity"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("analysis normalised from its sum of 99.5000 %"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Tpc (deg R)         = 343.008"), std::string::npos) << run.output;
}

// --reference takes the methods' names in any case and as a list: each way
// of naming DAK writes the bytes that --reference dak writes.
TEST(TableMode, ReferenceNamesInAnyCaseAndListsWriteTheSameTable)
{
    const std::string input = "100,1000,0.65\n-100,100,0.65\n100,20773,0.65\n";
    const ProgramRun plain = run_veldran({"--table", "--reference", "dak"}, input);
    ASSERT_EQ(plain.exit_status, 0);
    ASSERT_EQ(plain.output.substr(0, dak_header.size()), dak_header);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--table", "--reference", "DAK"},
                                               {"--table", "--reference=Dak"},
                                               {"--table", "--reference", "dak,DAK"},
                                               {"--reference", "dak", "--table", "--reference", "dak"}}) {
        const ProgramRun run = run_veldran(arguments, input);
        EXPECT_EQ(run.exit_status, 0) << arguments[2];
        EXPECT_EQ(run.errors, "") << arguments[2];
        EXPECT_EQ(run.output, plain.output) << arguments[2];
    }
}

// One random number written in one of the ways a table or an answer may
// hold it: fixed or with an exponent (E, e, D or d), with a sign, a bare
// point or many digits.
std::string random_text(std::mt19937_64& random, double low, double high)
{
    std::uniform_real_distribution<double> value(low, high);
    std::uniform_int_distribution<int> style(0, 7);
    std::uniform_int_distribution<int> decimals(0, 9);
    char text[64];
    const double v = value(random);
    switch (style(random)) {
    case 0:
        std::snprintf(text, sizeof text, "%.0f.", v);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%+.*f", decimals(random), v);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%.*e", decimals(random), v);
        break;
    case 3: {
        std::snprintf(text, sizeof text, "%.*E", decimals(random), v);
        *std::strchr(text, 'E') = 'D';
        break;
    }
    case 4: {
        std::snprintf(text, sizeof text, "%.*e", decimals(random), v);
        *std::strchr(text, 'e') = 'd';
        break;
    }
    case 5:
        std::snprintf(text, sizeof text, "%.20f", v);
        break;
    default:
        std::snprintf(text, sizeof text, "%.*f", decimals(random), v);
        break;
    }
    return text;
}

// The text after "= " on the report line with this label, up to the line's end.
std::string report_value(const std::string& page, const std::string& label)
{
    const std::size_t at = page.find(label);
    if (at == std::string::npos) {
        return "?";
    }
    const std::size_t start = page.find_first_not_of(' ', at + label.size());
    return page.substr(start, page.find('\n', start) - start);
}

struct RandomCase {
    std::string temperature;
    std::string pressure;
    std::string gravity;
};

// The value of a number as random_text writes it.
double as_number(std::string text)
{
    for (char& ch : text) {
        ch = (ch == 'D' || ch == 'd') ? 'e' : ch;
    }
    return std::strtod(text.c_str(), nullptr);
}

// The inputs that land stored values on the single-precision neighbours of
// the bounds, then random cases over and beyond the fit's whole range.
std::vector<RandomCase> random_cases(int count)
{
    std::vector<RandomCase> cases = {
        {"170", "804.1131", "0.65"},  {"170", "1876.2638", "0.65"}, {"170", "3618.509", "0.65"},
        {"170", "134.01884", "0.65"}, {"-10.93", "1300", "0.65"},   {"63.915", "1300", "0.65"},
        {"288.45", "1300", "0.65"},   {"662.675", "6000", "0.65"},  {"-67.06376", "1300", "0.65"},
        {"170", "100000", "0.65"},    {"100", "0", "0.65"},         {"100", "-500", "0.65"},
    };
    std::mt19937_64 random(20261223);
    while (static_cast<int>(cases.size()) < count) {
        RandomCase c{random_text(random, -150, 800), random_text(random, -100, 15000), random_text(random, 0.3, 1.8)};
        // A temperature that reads as zero would end the dialogue.
        if (as_number(c.temperature) != 0.0) {
            cases.push_back(c);
        }
    }
    return cases;
}

TEST(TableMode, EveryRowHasTheDialoguesDigitsForTheSameCase)
{
    const std::vector<RandomCase> cases = random_cases(3000);
    std::string script = "LK";  // the logo page's key and the first prompt's
    std::string table;
    for (const RandomCase& c : cases) {
        script += c.temperature + "\n" + c.pressure + "\n" + c.gravity + "\nc";
        table += c.temperature + "," + c.pressure + "," + c.gravity + "\n";
    }
    script += "0\n";
    const ProgramRun dialogue = run_veldran({}, script);
    const ProgramRun run = run_veldran({"--table"}, table);
    ASSERT_EQ(dialogue.exit_status, 0);
    ASSERT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "a screen sequence in the table";

    std::istringstream rows(run.output);
    std::string row;
    std::getline(rows, row);
    std::size_t page_at = 0;
    int none_rows = 0;
    for (const RandomCase& c : cases) {
        const std::string input = c.temperature + "," + c.pressure + "," + c.gravity;
        ASSERT_TRUE(std::getline(rows, row)) << input;
        row.pop_back();  // the CR of CR LF
        const std::size_t page_end = dialogue.output.find("Enter any key to continue", page_at);
        ASSERT_NE(page_end, std::string::npos) << input;
        const std::string page = dialogue.output.substr(page_at, page_end - page_at);
        page_at = page_end + 1;

        std::string expected = input + "," + report_value(page, "Reduced pressure    = ") + "," +
                               report_value(page, "Reduced temperature = ") + ",";
        // Only the table notes what the dialogue takes without a word.
        const std::string below_zero = as_number(c.pressure) < 0 ? "pressure below zero" : "";
        const std::string z = report_value(page, "Z factor            = ");
        if (z.rfind("none", 0) == 0) {
            ++none_rows;
            // The note is the reason the page gives (the fit's, or that Tr is
            // just outside, where it prints at a bound).
            expected += ",,," + below_zero + (below_zero.empty() ? "" : "; ") + z.substr(std::string("none: ").size());
        } else {
            expected += z + "," + report_value(page, "Supercomp.          = ") + "," +
                        report_value(page, "P/Z                 = ") + "," + below_zero;
        }
        ASSERT_EQ(row, expected);
    }
    EXPECT_FALSE(std::getline(rows, row)) << "more rows than cases";
    EXPECT_GT(none_rows, 100);  // the random cases reach beyond Tr 1.05 to 3.0 on both sides
}

// The header of a table in these units.
std::string header_in(const std::string& temperature, const std::string& pressure, const std::string& p_over_z,
                      char separator = ',')
{
    std::string text = "temperature_" + temperature + ",pressure_" + pressure +
                       ",gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility," + p_over_z +
                       ",note\r\n";
    for (char& c : text) {
        c = c == ',' ? separator : c;
    }
    return text;
}

const std::string worked_four = "1.492327,1.496426,0.864296,1.075644,";

TEST(TableUnits, AHeaderNamesTheUnitsOfItsColumns)
{
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"temperature_c,pressure_bara,gravity\n37.77777777777778,68.94757293168361,0.65\n",
         header_in("c", "bara", "p_over_z_bara") + "37.77777777777778,68.94757293168361,0.65," + worked_four +
             "79.77,\r\n"},
        {"Temperature_K\tPressure_kPa\tGravity\n310.92777777777778\t6894.757293168361\t0.65\n",
         header_in("k", "kpa", "p_over_z_kpa") + "310.92777777777778,6894.757293168361,0.65," + worked_four +
             "7977,\r\n"},
        {"temperature_r;pressure_mpa;gravity\n559.67;6.894757293168361;0.65\n",
         header_in("r", "mpa", "p_over_z_mpa") + "559.67,6.894757293168361,0.65," + worked_four + "7.977,\r\n"},
        // Gauge: one standard atmosphere is added; P/Z is absolute.
        {"temperature_f pressure_psig gravity\n100 985.30405122448655 0.65\n",
         header_in("f", "psig", "p_over_z_psia") + "100,985.30405122448655,0.65," + worked_four + "1157,\r\n"},
        // Only one column named: the other keeps its default.
        {"T,pressure_barg,G\n100,67.934322931683613,0.65\n",
         header_in("f", "barg", "p_over_z_bara") + "100,67.934322931683613,0.65," + worked_four + "79.77,\r\n"},
        // A header that names no unit leaves deg F and psia, as always.
        {"temperature,pressure,gravity\n100,1000,0.65\n", header + "100,1000,0.65," + worked_figures + "\r\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_veldran({"--table"}, c.input);
        EXPECT_EQ(run.exit_status, 0) << c.input;
        EXPECT_EQ(run.errors, "") << c.input;
        EXPECT_EQ(run.output, c.output) << c.input;
    }
}

TEST(TableUnits, OptionsSetTheUnitsAndAHeaderThatAgreesOrNamesNoneKeepsThem)
{
    const std::vector<std::string> options = {"--table", "--temperature-unit", "C", "--pressure-unit",
                                              "barg",    "--atmosphere",       "1"};
    const std::string expected_header = header_in("c", "barg", "p_over_z_bara");
    // 37.7777... deg C and 67.947572931683613 bar(g) at 1 bar are 100 deg F and 1000 psia.
    const std::string row = "37.77777777777778,67.947572931683613,0.65," + worked_four + "79.77,\r\n";
    for (const std::string first_line :
         {"", "temperature_c,pressure_barg,gravity\n", "TEMPERATURE_C,x,y\n", "T,P,G\n"}) {
        const ProgramRun run = run_veldran(options, first_line + "37.77777777777778,67.947572931683613,0.65\n");
        EXPECT_EQ(run.exit_status, 0) << first_line;
        EXPECT_EQ(run.errors, "") << first_line;
        EXPECT_EQ(run.output, expected_header + row) << first_line;
    }
    // With no rows at all, the header still says the units.
    const ProgramRun empty = run_veldran(options, "");
    EXPECT_EQ(empty.exit_status, 0);
    EXPECT_EQ(empty.output, expected_header);
}

// A file in deg C is never read as deg F: a header that names other units
// than an option, or than rows already written, ends the run with status 2
// before any row of it is written.
TEST(TableUnits, AHeaderThatDiffersFromTheUnitsInForceIsAUsageError)
{
    const ProgramRun by_option =
        run_veldran({"--table", "--temperature-unit", "F"}, "temperature_c,pressure_psia,gravity\n37.8,1000,0.65\n");
    EXPECT_EQ(by_option.exit_status, 2);
    EXPECT_EQ(by_option.errors, "veldran: -:1: the header names temperature_c, but --temperature-unit is F\n");
    EXPECT_EQ(by_option.output, "");

    const ProgramRun pressure =
        run_veldran({"--table", "--pressure-unit", "bara"},
                    "# from the SCADA export\ntemperature_f,pressure_barg,gravity\n100,1,0.65\n");
    EXPECT_EQ(pressure.exit_status, 2);
    EXPECT_EQ(pressure.errors, "veldran: -:2: the header names pressure_barg, but --pressure-unit is bara\n");
    EXPECT_EQ(pressure.output, "");

    // --standard is read in the options' units: a header in others is
    // refused, naming both, never read with standard conditions 13 times off.
    const ProgramRun standard =
        run_veldran({"--table", "--properties", "--standard", "15,1.01325"}, "T_C,P_bar,SG\n37.8,68.9,0.65\n");
    EXPECT_EQ(standard.exit_status, 2);
    EXPECT_EQ(standard.errors,
              "veldran: -:1: the header names temperature_c, but --standard is read in F; give --temperature-unit C\n");
    EXPECT_EQ(standard.output, "");
    const ProgramRun standard_pressure =
        run_veldran({"--table", "--properties", "--temperature-unit", "C", "--standard", "15,1.01325"},
                    "T_C,P_bar,SG\n37.8,68.9,0.65\n");
    EXPECT_EQ(standard_pressure.exit_status, 2);
    EXPECT_EQ(standard_pressure.errors,
              "veldran: -:1: the header names pressure_bara, but --standard is read in psia; give --pressure-unit "
              "bara\n");
    const ProgramRun standard_in_its_units = run_veldran(
        {"--table", "--properties", "--temperature-unit", "C", "--pressure-unit", "bar", "--standard", "15,1.01325"},
        "T_C,P_bar,SG\n37.8,68.9,0.65\n");
    EXPECT_EQ(standard_in_its_units.exit_status, 0) << standard_in_its_units.errors;

    // The second source's header differs from the first's rows: the rows
    // before it stand, nothing after it is read.
    const TempFile first("veldran-units-first.csv", "100,1000,0.65\n");
    const TempFile second("veldran-units-second.csv", "temperature_c,pressure_psia,gravity\n37.8,1000,0.65\n");
    const TempFile third("veldran-units-third.csv", "100,1000,0.65\n");
    const ProgramRun mixed = run_veldran({"--table", first.path, second.path, third.path}, "");
    EXPECT_EQ(mixed.exit_status, 2);
    EXPECT_EQ(mixed.errors, "veldran: " + second.path +
                                ":1: the header names temperature_c, but the table is already in temperature_f\n");
    EXPECT_EQ(mixed.output, header + "100,1000,0.65," + worked_figures + "\r\n");

    // A unit's column name out of its place is read by its name: the
    // figures are those of the same case in the usual order.
    const ProgramRun swapped = run_veldran({"--table"}, "pressure_bara,temperature_c,gravity\n68.9,37.8,0.65\n");
    const ProgramRun in_order = run_veldran({"--table"}, "temperature_c,pressure_bara,gravity\n37.8,68.9,0.65\n");
    EXPECT_EQ(swapped.exit_status, 0);
    EXPECT_EQ(swapped.errors, "");
    EXPECT_EQ(swapped.output.substr(swapped.output.find("\r\n68.9,37.8,0.65,") + 18),
              in_order.output.substr(in_order.output.find("\r\n37.8,68.9,0.65,") + 18));
}

// The headers of real files, each of which was once read as deg F and
// psia: each is read in the units it names, with the same bytes out as the
// table's own column names give.
TEST(TableUnits, HeadersAsEngineersWriteThemAreReadInTheUnitsTheyName)
{
    const std::string row = "37.77777777777778,67.934322931683613,0.65\n";
    const ProgramRun canonical = run_veldran({"--table"}, "temperature_c,pressure_barg,gravity\n" + row);
    ASSERT_EQ(canonical.exit_status, 0);
    EXPECT_EQ(canonical.output, header_in("c", "barg", "p_over_z_bara") + "37.77777777777778,67.934322931683613,0.65," +
                                    worked_four + "79.77,\r\n");
    for (const std::string first_line : {
             "T_C,P_barg,SG\n",
             "temperature_degC,pressure_barg,gravity\n",
             "\"temperature_c \",\"pressure_barg \",\"gravity\"\n",
             "Temperature_C,Pressure_bar(g),Gravity\n",
             "temperature_degc,pressure_barg\n",
             "Temp (\xc2\xb0"
             "C),Pressure (barg),Gas SG\n",
             "T [C]\tP [barg]\tSG\r\n",
             "temperature deg C;pressure bar(g);specific gravity\n",
         }) {
        const ProgramRun run = run_veldran({"--table"}, first_line + row);
        EXPECT_EQ(run.exit_status, 0) << first_line;
        EXPECT_EQ(run.errors, "") << first_line;
        EXPECT_EQ(run.output, canonical.output) << first_line;
    }
    // With decimal commas: blanks inside the names are no separators where
    // the line has semicolons.
    const std::string comma_row = "37,77777777777778;67,934322931683613;0,65\n";
    const ProgramRun comma_canonical =
        run_veldran({"--table", "--decimal-comma"}, "temperature_c;pressure_barg;gravity\n" + comma_row);
    ASSERT_EQ(comma_canonical.exit_status, 0);
    const ProgramRun comma = run_veldran({"--table", "--decimal-comma"},
                                         "Temp (\xc2\xb0"
                                         "C);Pressure (barg);Gas SG\n" +
                                             comma_row);
    EXPECT_EQ(comma.exit_status, 0);
    EXPECT_EQ(comma.errors, "");
    EXPECT_EQ(comma.output, comma_canonical.output);
    EXPECT_EQ(comma.output.rfind("temperature_c;pressure_barg;gravity;", 0), 0u) << comma.output;
}

// A header that names a unit veldran does not read, or one the options
// contradict, is refused with status 2 before any row: the message
// names the column and what would serve.
TEST(TableUnits, AHeaderWithAUnitNotReadOrAColumnOutOfPlaceIsRefused)
{
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string errors;
    } cases[] = {
        {{},
         "temperature_f,pressure_kpag,gravity\n100,6894,0.65\n",
         "veldran: -:1: column 2, \"pressure_kpag\", names a pressure unit veldran does not read; name psia, psig, "
         "bara, barg, kPa or MPa in the header (pressure_barg, say), or name the column pressure and give "
         "--pressure-unit\n"},
        {{},
         "Temp (Fahrenheit),Pressure (psi),SG\n100,1000,0.65\n",
         "veldran: -:1: column 2, \"Pressure (psi)\", names psi, which does not say whether it is absolute or gauge; "
         "name psia or psig in the header (pressure_psig, say), or name the column pressure and give "
         "--pressure-unit\n"},
        {{"--temperature-unit", "C"},
         "temperature_degX,pressure_psia,gravity\n100,1000,0.65\n",
         "veldran: -:1: column 1, \"temperature_degX\", names a temperature unit veldran does not read; name F, "
         "C, K or R in the header (temperature_c, say), or name the column temperature and give "
         "--temperature-unit\n"},
        // A name and an option that disagree.
        {{"--temperature-unit", "K"},
         "T_C,P_barg,SG\n37.8,68,0.65\n",
         "veldran: -:1: the header names temperature_c, but --temperature-unit is K\n"},
        {{"--pressure-unit", "psia"},
         "Temp (\xc2\xb0"
         "C),Pressure (barg),Gas SG\n37.8,68,0.65\n",
         "veldran: -:1: the header names pressure_barg, but --pressure-unit is psia\n"},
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

// Inputs that fit single precision but give a Tr or Pr beyond it are
// refused as the library refuses them, with its words, at every --jobs:
// no row of infinities.
TEST(TableMode, AReducedValueBeyondSinglePrecisionIsRefused)
{
    const std::string input =
        "100,3e38,4.77288866\n"     // Pr beyond single
        "1e38,1000,-0.475233585\n"  // Tr beyond single
        "100,1000,0.65\n";
    for (const std::string jobs : {"1", "2", "7"}) {
        const ProgramRun run = run_veldran({"--table", "--jobs", jobs}, input);
        EXPECT_EQ(run.exit_status, 1) << jobs;
        EXPECT_EQ(run.errors,
                  "veldran: -:1: a reduced temperature or pressure is beyond the single-precision range\n"
                  "veldran: -:2: a reduced temperature or pressure is beyond the single-precision range\n")
            << jobs;
        EXPECT_EQ(run.output, header + "100,1000,0.65," + worked_figures + "\r\n") << jobs;
    }
}

// Empty fields after the three, as a spreadsheet writes a sheet that had
// more columns, are no part of the row, in any file; a field with anything
// in it, quotes too, still is.
TEST(TableMode, TrailingEmptyFieldsAreAccepted)
{
    const std::string row = "100,1000,0.65," + worked_figures + "\r\n";
    const struct {
        std::vector<std::string> options;
        std::string input;
        std::string output;
        std::string errors;
    } cases[] = {
        {{}, "100,1000,0.65,,\n", header + row, ""},
        {{}, "temperature_f,pressure_psia,gravity,,\r\n100,1000,0.65,,\r\n", header + row, ""},
        {{}, "100,1000,0.65,\t, ,\n", header + row, ""},
        {{}, "\"100\";\"1000\";\"0.65\";;;\n", header + row, ""},
        {{"--decimal-comma"},
         "100;1000;0,65;;\n",
         "temperature_f;pressure_psia;gravity;reduced_pressure;reduced_temperature;z_factor;supercompressibility;"
         "p_over_z;note\r\n100;1000;0,65;1,492327;1,496426;0,864296;1,075644;1157;\r\n",
         ""},
        {{}, "100,1000,0.65,\"\",\n", header, "veldran: -:1: 5 fields, not 3; the fourth is \"\"\n"},
        {{}, "100,1000,0.65,,x\n", header, "veldran: -:1: 5 fields, not 3; the fourth is \"\"\n"},
        {{}, "100,1000,,\n", header, "veldran: -:1: gravity is not a number: \"\"\n"},
    };
    for (const auto& c : cases) {
        for (const std::string jobs : {"1", "3"}) {
            std::vector<std::string> arguments = {"--table", "--jobs", jobs};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const ProgramRun run = run_veldran(arguments, c.input);
            EXPECT_EQ(run.exit_status, c.errors.empty() ? 0 : 1) << c.input;
            EXPECT_EQ(run.errors, c.errors) << c.input;
            EXPECT_EQ(run.output, c.output) << c.input;
        }
    }
}

// A row of the wrong width that looks written with decimal commas (commas
// between digits, with ';' between the fields or a multiple of three of
// them) is refused with a hint at --decimal-comma; it is never read so.
TEST(TableMode, ARowThatLooksWrittenWithDecimalCommasHintsAtTheOption)
{
    const std::string hint = "; if its commas are decimal marks, give --decimal-comma\n";
    const struct {
        std::string input;
        std::string errors;
    } cases[] = {
        {"37,78;68,95;0,65\n", "veldran: -:1: 6 fields, not 3; the fourth is \"95\"" + hint},
        {"100;1000;0,65\n", "veldran: -:1: 4 fields, not 3; the fourth is \"65\"" + hint},
        {"100;1000,5;0,65\n", "veldran: -:1: 5 fields, not 3; the fourth is \"0\"" + hint},
        {"37,78 68,95 0,65\n", "veldran: -:1: 6 fields, not 3; the fourth is \"95\"" + hint},
        // No sign of decimal commas: no hint.
        {"1,2,3,4\n", "veldran: -:1: 4 fields, not 3; the fourth is \"4\"\n"},
        {"100;1000;0.65;x\n", "veldran: -:1: 4 fields, not 3; the fourth is \"x\"\n"},
        {"\"1,5\";1000\n", "veldran: -:1: 2 fields, not 3; gravity is missing\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_veldran({"--table"}, c.input);
        EXPECT_EQ(run.exit_status, 1) << c.input;
        EXPECT_EQ(run.errors, c.errors) << c.input;
        EXPECT_EQ(run.output, header) << c.input;
    }
}

TEST(TableUnits, InputsBelowAbsoluteZeroOrBelowNoPressureAreNoted)
{
    const ProgramRun run = run_veldran({"--table", "--temperature-unit", "C", "--pressure-unit", "psig"},
                                       "-273.15,-14.695948775513449,0.65\n"  // exactly at both zeros
                                       "-273.16,100,0.65\n"
                                       "20,-14.7,0.65\n"
                                       "-300,-20,0.65\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    std::istringstream rows(run.output);
    std::string row;
    std::getline(rows, row);
    const char* notes[] = {"", "below absolute zero", "pressure below zero",
                           "below absolute zero; pressure below zero"};
    for (const char* note : notes) {
        ASSERT_TRUE(std::getline(rows, row)) << note;
        row.pop_back();
        EXPECT_EQ(csv_fields(row).at(8), note) << row;
    }
}

// A value within single precision as written but beyond it once converted
// is refused as one beyond it as written is, not carried on as infinity.
TEST(TableUnits, AValueTheConversionTakesBeyondSinglePrecisionIsRefused)
{
    const ProgramRun run = run_veldran({"--table", "--temperature-unit", "C", "--pressure-unit", "MPa"},
                                       "3e38,1,0.65\n"
                                       "100,1e38,0.65\n"
                                       "37.77777777777778,6.894757293168361,0.65\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:1: temperature is beyond the single range in deg F: \"3e38\"\n"
              "veldran: -:2: pressure is beyond the single range in psia: \"1e38\"\n");
    EXPECT_EQ(run.output, header_in("c", "mpa", "p_over_z_mpa") + "37.77777777777778,6.894757293168361,0.65," +
                              worked_four + "7.977,\r\n");
}

// The same table with decimal commas and ';' between the fields, written
// back the same way, with the point form's digits.
TEST(TableDecimalComma, RowsAreReadAndWrittenWithDecimalCommas)
{
    const ProgramRun run = run_veldran({"--table", "--decimal-comma"},
                                       "temperature;pressure;gravity\n"
                                       "100;1000;0,65\n"
                                       "1,0e2\t1000,0 ,65\n"
                                       "-100;1000;0,65\n"
                                       "100;1000;0.65\n"
                                       "100,1000,0.65\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "veldran: -:5: gravity is not a number: \"0.65\"\n"
              "veldran: -:6: 1 field, not 3; pressure is missing\n");
    EXPECT_EQ(run.output, header_in("f", "psia", "p_over_z", ';') +
                              "100;1000;0,65;1,492327;1,496426;0,864296;1,075644;1157;\r\n" +
                              "1,0e2;1000,0;,65;1,492327;1,496426;0,864296;1,075644;1157;\r\n" +
                              "-100;1000;0,65;1,492327;0,961988;;;;Tr is outside 1.05 to 3.0\r\n");

    const ProgramRun units = run_veldran({"--table", "--decimal-comma", "--reference", "dak"},
                                         "temperature_c;pressure_barg;gravity\n-300;-2;0,65\n");
    EXPECT_EQ(units.exit_status, 0);
    EXPECT_EQ(units.output,
              "temperature_c;pressure_barg;gravity;reduced_pressure;reduced_temperature;z_factor;supercompressibility;"
              "p_over_z_bara;note;z_dak;fit_minus_dak_percent\r\n"
              "-300;-2;0,65;-0,021358;-0,128265;1,000000;1,000000;-0,99;below absolute zero, pressure below zero, "
              "Tr is outside 1.0 to 3.0 for DAK, Pr is outside 0.2 to 30 for DAK;;\r\n");
}

// A row written with decimal commas, in the point form: each figure's comma
// a point, the notes joined by "; ", the fields by ','.
std::string point_form(const std::string& comma_row)
{
    std::vector<std::string> fields(1);
    for (const char c : comma_row) {
        if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string field = fields[i];
        if (i == 8) {
            for (std::size_t at = field.find(", "); at != std::string::npos; at = field.find(", ", at)) {
                field.replace(at, 2, "; ");
            }
        } else {
            std::replace(field.begin(), field.end(), ',', '.');
        }
        row += (i == 0 ? "" : ",") + field;
    }
    return row;
}

TEST(TableDecimalComma, EveryRowHasThePointFormsDigits)
{
    const std::vector<RandomCase> cases = random_cases(3000);
    std::string points;
    std::string commas;
    for (const RandomCase& c : cases) {
        points += c.temperature + "," + c.pressure + "," + c.gravity + "\n";
        std::string line = c.temperature + ";" + c.pressure + ";" + c.gravity + "\n";
        std::replace(line.begin(), line.end(), '.', ',');
        commas += line;
    }
    for (const std::vector<std::string>& units :
         {std::vector<std::string>{}, std::vector<std::string>{"--temperature-unit", "K", "--pressure-unit", "MPa"}}) {
        std::vector<std::string> point_arguments = {"--table", "--reference", "dak"};
        point_arguments.insert(point_arguments.end(), units.begin(), units.end());
        std::vector<std::string> comma_arguments = point_arguments;
        comma_arguments.push_back("--decimal-comma");
        const ProgramRun point_run = run_veldran(point_arguments, points);
        const ProgramRun comma_run = run_veldran(comma_arguments, commas);
        ASSERT_EQ(point_run.exit_status, 0);
        ASSERT_EQ(comma_run.exit_status, 0);
        std::istringstream point_rows(point_run.output);
        std::istringstream comma_rows(comma_run.output);
        std::string point_row;
        std::string comma_row;
        int rows = 0;
        while (std::getline(point_rows, point_row)) {
            ASSERT_TRUE(std::getline(comma_rows, comma_row)) << point_row;
            ASSERT_EQ(point_form(comma_row), point_row);
            ++rows;
        }
        EXPECT_FALSE(std::getline(comma_rows, comma_row));
        EXPECT_EQ(rows, 3001);
    }
}

}  // namespace

// Ranges are compared as the row prints its figures: a gravity typed at
// Sutton's bound is inside it, DAK's Tr 1.0 holds a Tr printed 1.000000
// (stored 0.99999952), and a Tr printed 1.050000 that the fit has no rule
// for (stored 1.04999959) gets a note that does not contradict it.
TEST(TableRanges, AValuePrintedAtABoundIsInsideIt)
{
    const ProgramRun sutton =
        run_veldran({"--table", "--pseudo-critical", "sutton"}, "100,1000,0.57\n100,1000,1.68\n100,1000,0.5699\n");
    EXPECT_EQ(sutton.exit_status, 0) << sutton.errors;
    EXPECT_NE(sutton.output.find("\r\n100,1000,0.57,1.468514,1.626147,0.892479,1.058525,1120,\r\n"), std::string::npos)
        << sutton.output;
    EXPECT_NE(sutton.output.find("\r\n100,1000,1.68,1.899121,1.022827,,,,Tr is outside 1.05 to 3.0\r\n"),
              std::string::npos)
        << sutton.output;
    EXPECT_NE(sutton.output.find("0.5699,1.468485,1.626272,0.892506,1.058509,1120,gravity is outside 0.57 to 1.68"),
              std::string::npos)
        << sutton.output;

    const ProgramRun edges =
        run_veldran({"--table", "--reference", "dak"}, "-85.775188,1000,0.65\n-67.063922,1000,0.65\n");
    EXPECT_EQ(edges.exit_status, 0) << edges.errors;
    EXPECT_NE(
        edges.output.find("\r\n-85.775188,1000,0.65,1.492327,1.000000,,,,Tr is outside 1.05 to 3.0,0.241278,\r\n"),
        std::string::npos)
        << edges.output;
    EXPECT_NE(edges.output.find("\r\n-67.063922,1000,0.65,1.492327,1.050000,,,,Tr is just outside 1.05 to 3.0,"),
              std::string::npos)
        << edges.output;
}
