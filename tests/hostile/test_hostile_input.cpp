// Hostile input to the built program through pipes, in two tables. The
// dialogue's: each row is an input, the tail of the transcript it must give
// (from the first prompt on, so the opening pages' wording does not matter
// here), and a clean exit with status 0. Table mode's: each row an input, its
// exact output, messages and exit status. The rows with huge inputs also
// bound the program's peak memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;

// Two key waits stand before the first question: the logo page's and the
// first prompt's. Any byte closes one.
const std::string logo_key = "L";
const std::string first_key = "K";
const std::string keys = logo_key + first_key;

const std::string first_prompt = "\n\n    Enter Any key ";
const std::string page = "\n\n\n\n\nEnter a zero to exit \nEnter temperature of gas in deg F   ";
const std::string pressure_prompt = "Enter pressure of gas in psia       ";
const std::string gravity_prompt = "Enter specific gravity of gas       ";
const std::string continue_prompt = "\n\nEnter any key to continue ";

std::string report(const std::string& pr, const std::string& tr, const std::string& z, const std::string& supercomp,
                   const std::string& p_over_z)
{
    const std::string indent = "\n                     ";
    return indent + "Reduced pressure    = " + pr + indent + "Reduced temperature = " + tr + indent +
           "Z factor            = " + z + indent + "Supercomp.          = " + supercomp + indent +
           "P/Z                 = " + p_over_z;
}

std::string report_without_z(const std::string& pr, const std::string& tr)
{
    const std::string indent = "\n                     ";
    return indent + "Reduced pressure    = " + pr + indent + "Reduced temperature = " + tr + indent +
           "Z factor            = none: Tr is outside 1.05 to 3.0" + indent + "Supercomp.          = none" + indent +
           "P/Z                 = none";
}

// Expected reports, each worked out apart from the program: the constants
// and steps of the calculation evaluated with a 64-bit significand and a
// 24-bit store (mpmath), the printing by 16 digits then halves away from
// zero; the infinite and zero cases by IEEE rules by hand. Gravity 0.65
// unless named.
const std::string worked = report("1.492327", "1.496426", "0.864296", "1.075644", " 1157");  // 100 F, 1000 psia
const std::string cold = report_without_z("1.492327", "0.961988");                           // -100 F, 1000 psia
const std::string no_pressure_no_gravity = report("0.000000", "3.543160", "1.000000", "1.000000", "    0");  // 100 F
const std::string no_gravity = report_without_z("1.489274", "3.543160");  // 100 F, 1000 psia, gravity 0
const std::string gravity_0_6 = report("1.489851", "1.566012", "0.878962", "1.066633", " 1138");  // 100 F, 1000 psia
const std::string ten_degrees_nothing_else = report("0.000000", "2.973724", "1.000000", "1.000000", "    0");
// Pr infinite: the power rule gives an infinite Z; no figure is an
// infinity, nor anything worked out from one.
const std::string infinite_pressure = report("none: beyond single precision", "1.496426", "none", "none", "none");
// Tr infinite or minus infinite: no temperature band holds.
const std::string infinite_temperature = report("1.492327", "none: beyond single precision", "none", "none", "none");
const std::string minus_infinite_temperature = infinite_temperature;
// q is minus infinity, below 0.2: Z is 1, but Pr and P/Z are no figures.
const std::string minus_infinite_pressure =
    report("none: beyond single precision", "1.496426", "1.000000", "1.000000", "none");
// An infinite gravity makes Ppc minus infinite: no gas has it. Tr is 0.
const std::string infinite_gravity = report("none: Ppc is not positive", "0.000000", "none", "none", "none");
// Pressure zero of either sign at 100 F: the signs of the zeros are not shown.
const std::string zero_pressure = report("0.000000", "1.496426", "1.000000", "1.000000", "    0");
// 0.0005 F and 0.0005 psia: Pr is 7.4616e-7; P/Z, 0.0005, would be a zero
// as a whole number and is shown with an exponent.
const std::string tiny_answers = report("0.000001", "1.229208", "1.000000", "1.000000", "5.00000e-04");

// One case page as a pipe shows it: each answer echoed with its newline.
std::string case_page(const std::string& t, const std::string& p, const std::string& g, const std::string& lines)
{
    return page + t + "\n" + pressure_prompt + p + "\n" + gravity_prompt + g + "\n" + lines + continue_prompt;
}

// One case and the exit that follows it on the next page.
std::string one_case(const std::string& t, const std::string& p, const std::string& g, const std::string& lines)
{
    return first_prompt + case_page(t, p, g, lines) + page + "0\n";
}

std::string one_case_input(const std::string& t, const std::string& p, const std::string& g)
{
    return keys + t + "\n" + p + "\n" + g + "\n" + "c" + "0\n";
}

struct HostileRow {
    std::string name;
    std::string input;
    std::string tail;
    bool large = false;  // bounded in memory; too slow to run under valgrind
};

constexpr std::size_t mebibyte = 1 << 20;

// A 1 MiB line whose value is 1000: 1 followed by zeros, then an exponent
// that takes all but three of them back.
std::string mebibyte_of_1000()
{
    const std::size_t zeros = mebibyte - 1 - 9;  // "1", the zeros, "e-" and seven exponent digits
    std::string line = "1" + std::string(zeros, '0') + "e-" + std::to_string(zeros - 3);
    return line;
}

HostileRow many_cases_row()
{
    constexpr int cases = 200000;
    std::string input = keys;
    std::string tail = first_prompt;
    for (int i = 0; i < cases; ++i) {
        const bool warm = i % 2 == 0;
        input += (warm ? "100" : "-100") + std::string("\n1000\n0.65\n ");
        tail += case_page(warm ? "100" : "-100", "1000", "0.65", warm ? worked : cold);
    }
    input += "0\n";
    tail += page + "0\n";
    return {"200,000 cases, alternately with and without a Z", input, tail, true};
}

std::vector<HostileRow> hostile_rows()
{
    const std::string big_number = mebibyte_of_1000();
    const std::string blanks_then_100 = std::string(mebibyte - 3, ' ') + "100";
    const std::string gravity_then_junk = "0.65" + std::string(mebibyte - 4, 'x');
    const std::string digits_100 = "100." + std::string(397, '0');   // 400 digits, exactly 100
    const std::string digits_1000 = "999." + std::string(397, '9');  // 400 digits, nearest double 1000
    const std::string digits_0_65 = "0.64" + std::string(397, '9');  // 400 digits, nearest double that of 0.65
    const std::string nul = std::string(1, '\0');

    std::vector<HostileRow> rows = {
        {"a 1 MiB answer line", one_case_input("100", big_number, "0.65"), one_case("100", big_number, "0.65", worked),
         true},
        {"1 MiB of blanks before an answer, 1 MiB of junk after one",
         one_case_input(blanks_then_100, "1000", gravity_then_junk),
         one_case(blanks_then_100, "1000", gravity_then_junk, worked), true},
        // A NUL byte ends the number as it ends the text; the line goes on to
        // its LF. Its echo is ^@, as a terminal shows it.
        {"NUL bytes inside answers", one_case_input("100" + nul + "5", "1000" + nul + "7", "0.65" + nul + "3"),
         one_case("100^@5", "1000^@7", "0.65^@3", worked)},
        // Control bytes in answers never reach the output as they are: a
        // scripted run's transcript carries no sequence the input smuggled in.
        {"screen sequences and control bytes inside answers",
         one_case_input("100\x1b[2J\x1b]0;title\x07", "1000\t\x08\x7f", "0.65\x9b\x1b"),
         one_case("100^[[2J^[]0;title^G", "1000 ^H^?", "0.65\x9b^[", worked)},
        {"invalid UTF-8 in answers and as keys",
         "\xff\xc0" + std::string("100\xff\xfe\n1000\xc3\n0.65\x80\xc0\xaf\xed\xa0\x80\n\xfe") + "0\n",
         one_case("100\xff\xfe", "1000\xc3", "0.65\x80\xc0\xaf\xed\xa0\x80", worked)},
        // A lone CR is a key, or the end of an answer line, as LF is.
        {"lone CRs", logo_key + "\r100\r1000\r0.65\r\r0\r", one_case("100", "1000", "0.65", worked)},
        // Each CR LF ends one line. At the key wait the first CR of CR CR LF is
        // the key, and the CR LF after it an empty answer.
        {"CR CR LF", keys + "100\r\n1000\r\n0.65\r\n\r\r\n",
         first_prompt + case_page("100", "1000", "0.65", worked) + page + "\n"},
        {"Ctrl-Z in the middle of the gravity line",
         keys + "100\n1000\n0.6\x1a"
                "5\n\n200\n2000\n0.7\n",
         first_prompt + case_page("100", "1000", "0.6", gravity_0_6) + page},
        {"Ctrl-Z in the middle of the temperature line",
         keys + "10\x1a"
                "0\n1000\n0.65\n",
         first_prompt + page + "10\n" + pressure_prompt + gravity_prompt + ten_degrees_nothing_else + continue_prompt +
             page},
        {"end of input at the logo page's key wait", "", first_prompt + page},
        {"end of input at the first prompt's key wait", logo_key, first_prompt + page},
        {"end of input after the temperature prompt", keys, first_prompt + page},
        {"end of input after the pressure prompt", keys + "100\n",
         first_prompt + page + "100\n" + pressure_prompt + gravity_prompt + no_pressure_no_gravity + continue_prompt +
             page},
        {"end of input after the gravity prompt", keys + "100\n1000\n",
         first_prompt + page + "100\n" + pressure_prompt + "1000\n" + gravity_prompt + no_gravity + continue_prompt +
             page},
        {"end of input at the continue prompt's key wait", keys + "100\n1000\n0.65\n",
         first_prompt + case_page("100", "1000", "0.65", worked) + page},
        {"end of input after the second temperature prompt", keys + "100\n1000\n0.65\n ",
         first_prompt + case_page("100", "1000", "0.65", worked) + page},
        {"1e39 psia is stored as infinity", one_case_input("100", "1e39", "0.65"),
         one_case("100", "1e39", "0.65", infinite_pressure)},
        {"1e400 deg F", one_case_input("1e400", "1000", "0.65"),
         one_case("1e400", "1000", "0.65", infinite_temperature)},
        {"-1e400 deg F", one_case_input("-1e400", "1000", "0.65"),
         one_case("-1e400", "1000", "0.65", minus_infinite_temperature)},
        {"-1e400 psia", one_case_input("100", "-1e400", "0.65"),
         one_case("100", "-1e400", "0.65", minus_infinite_pressure)},
        {"1e400 gravity", one_case_input("100", "1000", "1e400"), one_case("100", "1000", "1e400", infinite_gravity)},
        // 1e-400 is below the double range: its value is 0, which ends the program.
        {"1e-400 deg F", keys + "1e-400\n100\n", first_prompt + page + "1e-400\n"},
        {"1e-400 psia", one_case_input("100", "1e-400", "0.65"), one_case("100", "1e-400", "0.65", zero_pressure)},
        {"nan deg F", keys + "nan\n100\n", first_prompt + page + "nan\n"},
        {"inf deg F", keys + "inf\n100\n", first_prompt + page + "inf\n"},
        {"nan psia, inf gravity: neither is a number", one_case_input("100", "nan", "inf"),
         one_case("100", "nan", "inf", no_pressure_no_gravity)},
        {"-0 deg F", keys + "-0\n100\n", first_prompt + page + "-0\n"},
        {"-0 psia", one_case_input("100", "-0", "0.65"), one_case("100", "-0", "0.65", zero_pressure)},
        {"+.5e-3 deg F and psia", one_case_input("+.5e-3", "+.5e-3", "0.65"),
         one_case("+.5e-3", "+.5e-3", "0.65", tiny_answers)},
        {"400 digits in each answer", one_case_input(digits_100, digits_1000, digits_0_65),
         one_case(digits_100, digits_1000, digits_0_65, worked)},
    };
    rows.push_back(many_cases_row());
    return rows;
}

// The end of a long text, for a readable failure message.
std::string last_part(const std::string& text)
{
    constexpr std::size_t shown = 400;
    return text.size() <= shown ? text : "..." + text.substr(text.size() - shown);
}

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Under the sanitizers or another command (valgrind) the child's memory is
// that of the tool, not the program's.
bool measuring_program_memory()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return std::getenv("VELDRAN_RUN_COMMAND") == nullptr;
#endif
}

const std::string peak_rss = PEAK_RSS_BINARY;
// One file per test process: ctest runs the tests of this file in parallel.
const std::string rss_file = std::string(::testing::TempDir()) + "veldran-peak-rss-" + std::to_string(::getpid());

long read_peak_rss_kib()
{
    long kib = -1;
    if (std::FILE* report = std::fopen(rss_file.c_str(), "r")) {
        if (std::fscanf(report, "%ld", &kib) != 1) {
            kib = -1;
        }
        std::fclose(report);
    }
    std::remove(rss_file.c_str());
    return kib;
}

TEST(HostileInput, EveryRowEndsCleanlyWithItsTranscript)
{
    constexpr long rss_limit_kib = 10 * 1024;
    const bool under_tool = std::getenv("VELDRAN_RUN_COMMAND") != nullptr;
    for (const HostileRow& row : hostile_rows()) {
        if (row.large && under_tool) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const bool measure = row.large && measuring_program_memory();
        const ProgramRun r = measure ? run_command({peak_rss, rss_file, binary}, row.input, false, 120)
                                     : run_program(binary, row.input, false, 120);
        EXPECT_FALSE(r.timed_out) << r.wait_state;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.errors, "");
        EXPECT_TRUE(ends_with(r.output, row.tail))
            << "output of " << r.output.size() << " bytes ends:\n"
            << last_part(r.output) << "\nexpected tail of " << row.tail.size() << " bytes ends:\n"
            << last_part(row.tail);
        if (measure) {
            const long peak_kib = read_peak_rss_kib();
            EXPECT_GT(peak_kib, 0);
            EXPECT_LT(peak_kib, rss_limit_kib);
            std::printf("%s: peak RSS %ld KiB\n", row.name.c_str(), peak_kib);
        }
    }
}

// Table mode's hostile rows: each an input through a pipe, the exact
// output and messages it must give, and its exit status. The large rows
// also bound the program's peak memory, which must not grow with the input.
struct TableRow {
    std::string name;
    std::string input;
    std::string output;  // after the header line
    std::string errors;
    int exit_status;
    bool large = false;
};

const std::string table_header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note\r\n";
// 100 F and -100 F at 1000 psia and gravity 0.65, as the worked reports above.
const std::string worked_row = "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,\r\n";
const std::string cold_row = "-100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0\r\n";

TableRow million_rows()
{
    constexpr int rows = 1000000;
    TableRow row{"10^6 rows, alternately with and without a Z", "T,P,G\n", "", "", 0, true};
    row.input.reserve(rows * 15);
    row.output.reserve(rows * 60);
    for (int i = 0; i < rows; ++i) {
        const bool warm = i % 2 == 0;
        row.input += warm ? "100,1000,0.65\n" : "-100,1000,0.65\n";
        row.output += warm ? worked_row : cold_row;
    }
    return row;
}

std::vector<TableRow> table_rows()
{
    const std::string mebibyte_number = mebibyte_of_1000();  // a number, but far too long a field
    const std::string mebibyte_junk(mebibyte, 'x');
    const std::string nul(1, '\0');
    std::string ones;  // "1 1 1 ...": half a mebibyte of fields
    for (std::size_t i = 0; i < mebibyte / 2; ++i) {
        ones += "1 ";
    }
    std::vector<TableRow> rows = {
        {"a 1 MiB field that is a number", "100," + mebibyte_number + ",0.65\n100,1000,0.65\n", worked_row,
         "veldran: -:1: pressure is longer than 1024 characters: \"1" + std::string(36, '0') + "...\"\n", 1, true},
        {"a 1 MiB field that is not", "T,P,G\n" + mebibyte_junk + ",1000,0.65\n100,1000,0.65\n", worked_row,
         "veldran: -:2: temperature is not a number: \"" + std::string(37, 'x') + "...\"\n", 1, true},
        {"a 1 MiB line of fields", ones + "\n100,1000,0.65\n", worked_row,
         "veldran: -:1: " + std::to_string(mebibyte / 2) + " fields, not 3; the fourth is \"1\"\n", 1, true},
        {"NUL bytes in fields and alone on a line",
         "T" + nul + ",P,G\n100" + nul + ",1000,0.65\n" + nul + "\n100,1000,0.65\n", worked_row,
         "veldran: -:2: temperature is not a number: \"100\\x00\"\n"
         "veldran: -:3: 1 field, not 3; pressure is missing\n",
         1},
        {"no line end at the end of the input", "100,1000,0.65", worked_row, "", 0},
        {"a lone CR at the end of the input", "100,1000,0.65\r", worked_row, "", 0},
        {"invalid UTF-8 in the header and in a field", "\xff\xfe T,P,\xc3\n\xed\xa0\x80,1000,0.65\n100,1000,0.65\n",
         worked_row, "veldran: -:2: temperature is not a number: \"\\xed\\xa0\\x80\"\n", 1},
        {"a header only", "temperature_f,pressure_psia,gravity\n", "", "", 0},
        {"a header only, with no line end", "temperature_f,pressure_psia,gravity", "", "", 0},
    };
    rows.push_back(million_rows());
    return rows;
}

std::vector<std::string> table_command(bool one_job)
{
    std::vector<std::string> words;
    if (const char* tool = std::getenv("VELDRAN_RUN_COMMAND"); tool != nullptr && *tool != '\0') {
        std::istringstream in(tool);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    } else {
        words.push_back(binary);
    }
    words.emplace_back("--table");
    if (one_job) {
        words.emplace_back("--jobs=1");
    }
    return words;
}

// The rows at --jobs 1 (peak RSS under 4 MiB) or at the default of one
// thread per CPU (under 64 MiB).
void check_table_rows(bool one_job, bool under_tool)
{
    const long rss_limit_kib = (one_job ? 4 : 64) * 1024;
    for (const TableRow& row : table_rows()) {
        if (row.large && under_tool) {
            continue;
        }
        SCOPED_TRACE(row.name + (one_job ? ", --jobs 1" : ", every CPU"));
        const bool measure = row.large && measuring_program_memory();
        std::vector<std::string> command = table_command(one_job);
        if (measure) {
            command.insert(command.begin(), {peak_rss, rss_file});
        }
        const ProgramRun r = run_command(command, row.input, false, 120);
        EXPECT_FALSE(r.timed_out) << r.wait_state;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, row.exit_status);
        EXPECT_EQ(r.errors, row.errors);
        EXPECT_TRUE(r.output == table_header + row.output)
            << "output of " << r.output.size() << " bytes ends:\n"
            << last_part(r.output) << "\nexpected " << table_header.size() + row.output.size() << " bytes ending:\n"
            << last_part(table_header + row.output);
        if (measure) {
            const long peak_kib = read_peak_rss_kib();
            EXPECT_GT(peak_kib, 0);
            EXPECT_LT(peak_kib, rss_limit_kib);
            std::printf("%s, %s: peak RSS %ld KiB\n", row.name.c_str(), one_job ? "one thread" : "every CPU", peak_kib);
        }
    }
}

// On one thread and on one for each CPU: the same rows and messages, and
// memory within its bound for each (a few blocks per thread with many).
TEST(HostileInput, EveryTableRowGivesItsRowsAndMessages)
{
    const bool under_tool = std::getenv("VELDRAN_RUN_COMMAND") != nullptr;
    for (const bool one_job : {true, false}) {
        check_table_rows(one_job, under_tool);
    }
}

}  // namespace
