// The built program end to end, through pipes: exact transcripts and exit status.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;

// The two opening pages as a pipe shows them. The screen operations write
// nothing there, so the logo page begins with its four newlines and the title
// follows the logo prompt on the same line. The logo page ends in a key wait
// of its own, so scripted input begins with one more key; the title page's
// wait is the first prompt's.
const std::string opening =
    "\n\n\n\n"
    "                ***     ***      ***********      ***********\n"
    "                ***     ***      ***********      ***********\n"
    "                  *** ***             ***         ***        \n"
    "                  *** ***           ***           ********   \n"
    "                    ***          ***********      ********   \n"
    "                    ***          ***********      ***        \n"
    "\n\n"
    "                              D E V I A T I O N\n\n"
    "\n"
    "                    Copyright 2026 -- All rights reserved."
    "\n\n\n"
    "\n     Enter any key "
    "                                   VELDRAN"
    "\n\n\n"
    "             (c) 2026 by The veldran project.  All rights reserved."
    "\n"
    "\n       By using this software you accept the terms on this screen. They are"
    "\n       those of the BSD 2-Clause licence, given in full in the file LICENSE."
    "\n"
    "\n       You may use and pass on this software in source and binary form,"
    "\n       with or without changes, on two conditions. Every copy of the source"
    "\n       must keep the copyright notice above, these conditions and the"
    "\n       disclaimer below. Every binary copy must repeat them in its"
    "\n       documentation or other material that comes with it."
    "\n"
    "\n       This software is provided by its copyright holders and contributors"
    "\n       \"as is\", and they disclaim all warranties, express or implied, among"
    "\n       them the implied warranties of merchantability and of fitness for a"
    "\n       particular purpose. In no event shall they be liable for any direct,"
    "\n       indirect, incidental, special, exemplary or consequential damages"
    "\n       (such as substitute goods or services, loss of use, data or profits,"
    "\n       or business interruption), however caused and on any theory of"
    "\n       liability, in contract, strict liability or tort (negligence or"
    "\n       otherwise), arising from its use, even if told such damage may occur.";
const std::string opening_keys = "\n";

const std::string first_prompt = "\n\n    Enter Any key ";
const std::string start = opening + first_prompt;
const std::string page = "\n\n\n\n\nEnter a zero to exit \nEnter temperature of gas in deg F   ";
const std::string pressure_prompt = "Enter pressure of gas in psia       ";
const std::string gravity_prompt = "Enter specific gravity of gas       ";
const std::string continue_prompt = "\n\nEnter any key to continue ";

const std::string worked_report =
    "\n                     Reduced pressure    = 1.492327"
    "\n                     Reduced temperature = 1.496426"
    "\n                     Z factor            = 0.864296"
    "\n                     Supercomp.          = 1.075644"
    "\n                     P/Z                 =  1157";

// One case page as a pipe shows it: answers echoed with their newline.
std::string case_page(const std::string& t, const std::string& p, const std::string& g, const std::string& report)
{
    return page + t + "\n" + pressure_prompt + p + "\n" + gravity_prompt + g + "\n" + report + continue_prompt;
}

ProgramRun run(const std::string& input, bool as_file = false)
{
    return run_program(binary, input, as_file);
}

void expect_clean_exit(const ProgramRun& r)
{
    EXPECT_FALSE(r.timed_out) << r.wait_state;
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.errors, "") << "nothing goes to standard error";
}

TEST(Transcript, WorkedExampleThenZero)
{
    for (const bool as_file : {false, true}) {
        const ProgramRun r = run(opening_keys + "\n100\n1000\n0.65\n\n0\n", as_file);
        expect_clean_exit(r);
        EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report) + page + "0\n");
    }
}

TEST(Transcript, EveryZeroSpellingEndsTheProgramAtOnce)
{
    for (const std::string answer : {"0", "0.0", "000", "-0", "+0", ".0", "0e5", "0D0", "", "   ", "abc"}) {
        const ProgramRun r = run(opening_keys + "k" + answer + "\n100\n1000\n");
        expect_clean_exit(r);
        EXPECT_EQ(r.output, start + page + answer + "\n") << '"' << answer << '"';
    }
}

TEST(Transcript, EndOfInputAtEachQuestion)
{
    // Once the input has ended every later answer is 0: pressure and gravity
    // both 0, so Tr comes from the intercepts alone and Z is 1.
    const std::string zero_report =
        "\n                     Reduced pressure    = 0.000000"
        "\n                     Reduced temperature = 3.543160"
        "\n                     Z factor            = 1.000000"
        "\n                     Supercomp.          = 1.000000"
        "\n                     P/Z                 =     0";
    // Gravity 0.6: Tpc 357.5962, Ppc 671.2082, rule B3.
    const std::string cut_report =
        "\n                     Reduced pressure    = 1.489851"
        "\n                     Reduced temperature = 1.566012"
        "\n                     Z factor            = 0.878962"
        "\n                     Supercomp.          = 1.066633"
        "\n                     P/Z                 =  1138";
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        // Ended at the logo page's wait, then at the title page's.
        {"", start + page},
        {opening_keys, start + page},
        {opening_keys + "\n", start + page},
        {opening_keys + "\n100",
         start + page + "100\n" + pressure_prompt + gravity_prompt + zero_report + continue_prompt + page},
        {opening_keys + "\n100\n",
         start + page + "100\n" + pressure_prompt + gravity_prompt + zero_report + continue_prompt + page},
        // A line cut short by the end of input is still an answer.
        {opening_keys + "\n100\n1000\n0.6", start + case_page("100", "1000", "0.6", cut_report) + page},
        {opening_keys + "\n100\n1000\n0.65\n", start + case_page("100", "1000", "0.65", worked_report) + page},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.input);
        expect_clean_exit(r);
        EXPECT_EQ(r.output, c.output) << '"' << c.input << '"';
    }
}

TEST(Transcript, CtrlZEndsTheInputForGood)
{
    // The answer before the Ctrl-Z byte still counts; nothing after it is read.
    const ProgramRun r = run(opening_keys + "\n100\n1000\n0.65\x1a\n\n200\n2000\n0.7\n");
    expect_clean_exit(r);
    EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report) + page);

    // At the logo page's wait, and at the title page's: every later wait returns at once.
    for (const std::string keys : {"", "\n"}) {
        const ProgramRun at_key = run(keys + "\x1a\n100\n");
        expect_clean_exit(at_key);
        EXPECT_EQ(at_key.output, start + page) << '"' << keys << '"';
    }
}

TEST(Transcript, CrLfInputCountsAsOneKeyAndOneLine)
{
    const ProgramRun r = run("\r\n\r\n100\r\n1000\r\n0.65\r\n\r\n0\r\n");
    expect_clean_exit(r);
    EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report) + page + "0\n");
}

TEST(Transcript, LoneCrLineEndsWorkAsLfAndCrLfDo)
{
    // A file with old Mac line ends, as a pipe and as a file; then the three
    // kinds of line end mixed.
    const std::string expected = start + case_page("100", "1000", "0.65", worked_report) + page + "0\n";
    for (const bool as_file : {false, true}) {
        const ProgramRun r = run("\r\r100\r1000\r0.65\r\r0\r", as_file);
        expect_clean_exit(r);
        EXPECT_EQ(r.output, expected) << (as_file ? "file" : "pipe");
    }
    const ProgramRun mixed = run("\n\r\n100\r1000\n0.65\r\n\r0\n");
    expect_clean_exit(mixed);
    EXPECT_EQ(mixed.output, expected);
}

TEST(Transcript, AUtf8CharacterIsOneKey)
{
    // e acute (2 bytes), the euro sign (3) and an emoji (4), each closing one
    // key wait; an invalid byte is a key by itself.
    const struct {
        const char* name;
        std::string key;
    } cases[] = {
        {"e acute", "\xc3\xa9"},
        {"euro sign", "\xe2\x82\xac"},
        {"emoji", "\xf0\x9f\x98\x80"},
        {"a byte that leads nothing", "\xff"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.key + c.key + "100\n1000\n0.65\n" + c.key + "0\n");
        expect_clean_exit(r);
        EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report) + page + "0\n") << c.name;
    }
}

TEST(Transcript, AnyCharacterClosesAKeyWait)
{
    const ProgramRun r = run("\x1b 100\n1000\n0.65\nx0\n");
    expect_clean_exit(r);
    EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report) + page + "0\n");
}

TEST(Transcript, StaleZIsNeverReported)
{
    const std::string none_lines =
        "\n                     Z factor            = none: Tr is outside 1.05 to 3.0"
        "\n                     Supercomp.          = none"
        "\n                     P/Z                 = none";
    const std::string cold_report =
        "\n                     Reduced pressure    = 1.492327"
        "\n                     Reduced temperature = 0.961988" +
        none_lines;
    // First case of the run, then after a case that had a Z of its own, then a normal case.
    const ProgramRun r =
        run(opening_keys + "\n-100\n1000\n0.65\n\n100\n1000\n0.65\n" + "\n-100\n1000\n0.65\n\n100\n1000\n0.65\n\n0\n");
    expect_clean_exit(r);
    EXPECT_EQ(r.output, start + case_page("-100", "1000", "0.65", cold_report) +
                            case_page("100", "1000", "0.65", worked_report) +
                            case_page("-100", "1000", "0.65", cold_report) +
                            case_page("100", "1000", "0.65", worked_report) + page + "0\n");
}

// An infinite pressure is carried through, but no infinity is shown, nor
// anything worked out from the infinite Z it gives.
TEST(Transcript, OutOfRangeFirstCaseShowsNoInfinity)
{
    const ProgramRun r = run(opening_keys + "\n170\n1e39\n0.65\n\n0\n");
    expect_clean_exit(r);
    const std::string report =
        "\n                     Reduced pressure    = none: beyond single precision"
        "\n                     Reduced temperature = 1.683479"
        "\n                     Z factor            = none"
        "\n                     Supercomp.          = none"
        "\n                     P/Z                 = none";
    EXPECT_EQ(r.output, start + case_page("170", "1e39", "0.65", report) + page + "0\n");
}

TEST(Transcript, LongAnswerIsOneLineReadWhole)
{
    // 10,000 characters: the value is taken from the start, the rest is one answer.
    const std::string long_temperature = "100" + std::string(9997, 'x');
    const std::string long_pressure = "1000." + std::string(9995, '0');
    const ProgramRun r =
        run(opening_keys + "\n" + long_temperature + "\n" + long_pressure + "\n0.65\n\n0.000000000001\n");
    EXPECT_FALSE(r.timed_out) << r.wait_state;
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(
        r.output.substr(0, start.size() + case_page(long_temperature, long_pressure, "0.65", worked_report).size()),
        start + case_page(long_temperature, long_pressure, "0.65", worked_report));
    // 1e-12 is not zero: the case goes on to the pressure question.
    EXPECT_NE(r.output.find(page + "0.000000000001\n" + pressure_prompt), std::string::npos);
}

TEST(Transcript, TinyTemperatureRunsACaseAtZeroDegrees)
{
    const ProgramRun r = run(opening_keys + "\n1e-50\n1000\n0.65\n\n0\n");
    expect_clean_exit(r);
    EXPECT_NE(r.output.find("Reduced temperature = 1.229207"), std::string::npos) << r.output;
}

// The program with arguments, under VELDRAN_RUN_COMMAND's tool when set.
ProgramRun run_with(const std::vector<std::string>& arguments, const std::string& input)
{
    std::vector<std::string> command = command_for(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_command(command, input);
}

const std::string worked_figures =
    "\n                     Reduced pressure    = 1.492327"
    "\n                     Reduced temperature = 1.496426"
    "\n                     Z factor            = 0.864296"
    "\n                     Supercomp.          = 1.075644";

// --skip-opening starts at the first case page: no logo, no title page and
// no key wait before the first question, so the input is the answers alone.
// From there every byte is as with the opening pages, and with other
// options too.
TEST(Transcript, SkipOpeningStartsAtTheFirstCasePage)
{
    const ProgramRun skipped = run_with({"--skip-opening"}, "100\n1000\n0.65\n\n0\n");
    expect_clean_exit(skipped);
    EXPECT_EQ(skipped.output, case_page("100", "1000", "0.65", worked_report) + page + "0\n");
    const ProgramRun opened = run_with({}, opening_keys + "\n100\n1000\n0.65\n\n0\n");
    expect_clean_exit(opened);
    EXPECT_EQ(opened.output, start + skipped.output);
    const ProgramRun with_references = run_with({"--reference", "dak", "--skip-opening"}, "100\n1000\n0.65\n\n0\n");
    const ProgramRun references_opened = run_with({"--reference", "dak"}, opening_keys + "\n100\n1000\n0.65\n\n0\n");
    expect_clean_exit(with_references);
    EXPECT_EQ(references_opened.output, start + with_references.output);
    EXPECT_NE(with_references.output.find("DAK"), std::string::npos) << with_references.output;
}

// The worked case typed in each pair of units: the page names the units in
// the same columns, the first line says which zero ends, and P/Z is in the
// pressure unit's absolute form with its decimals. 1000 psia / 0.864296 is
// 1157.0 psia: 79.77 bar(a), 7977 kPa, 7.977 MPa.
TEST(Transcript, TheWorkedCaseInEachPairOfUnits)
{
    const struct {
        std::vector<std::string> arguments;
        std::string temperature;
        std::string pressure;
        std::string exit_line;
        std::string temperature_prompt;
        std::string pressure_prompt;
        std::string p_over_z;
    } cases[] = {
        {{"--temperature-unit", "C", "--pressure-unit", "bara"},
         "37.77777777777778",
         "68.94757293168361",
         "Enter nothing to exit (0 deg C runs a case) ",
         "Enter temperature of gas in deg C   ",
         "Enter pressure of gas in bar(a)     ",
         "P/Z (bar(a))        = 79.77"},
        {{"--temperature-unit=c", "--pressure-unit=BARG"},
         "37.7777778",
         "67.934322931683613",
         "Enter nothing to exit (0 deg C runs a case) ",
         "Enter temperature of gas in deg C   ",
         "Enter pressure of gas in bar(g)     ",
         "P/Z (bar(a))        = 79.77"},
        {{"--temperature-unit", "K", "--pressure-unit", "kPa"},
         "310.92777777777778",
         "6894.757293168361",
         "Enter nothing to exit (0 K runs a case) ",
         "Enter temperature of gas in K       ",
         "Enter pressure of gas in kPa        ",
         "P/Z (kPa)           =  7977"},
        {{"--temperature-unit", "R", "--pressure-unit", "MPa"},
         "559.67",
         "6.894757293168361",
         "Enter nothing to exit (0 deg R runs a case) ",
         "Enter temperature of gas in deg R   ",
         "Enter pressure of gas in MPa        ",
         "P/Z (MPa)           = 7.977"},
        // bar alone is bar(a).
        {{"--temperature-unit", "c", "--pressure-unit", "bar"},
         "37.77777777777778",
         "68.94757293168361",
         "Enter nothing to exit (0 deg C runs a case) ",
         "Enter temperature of gas in deg C   ",
         "Enter pressure of gas in bar(a)     ",
         "P/Z (bar(a))        = 79.77"},
        {{"--pressure-unit", "psig"},
         "100",
         "985.30405122448655",
         "Enter a zero to exit ",
         "Enter temperature of gas in deg F   ",
         "Enter pressure of gas in psig       ",
         "P/Z (psia)          =  1157"},
        {{"--pressure-unit", "psig", "--atmosphere", "14.7"},
         "100",
         "985.3",
         "Enter a zero to exit ",
         "Enter temperature of gas in deg F   ",
         "Enter pressure of gas in psig       ",
         "P/Z (psia)          =  1157"},
        // Named as the defaults, the page is byte for byte the default one.
        {{"--temperature-unit", "F", "--pressure-unit", "psia"},
         "100",
         "1000",
         "Enter a zero to exit ",
         "Enter temperature of gas in deg F   ",
         "Enter pressure of gas in psia       ",
         "P/Z                 =  1157"},
    };
    for (const auto& c : cases) {
        const std::string unit_page = "\n\n\n\n\n" + c.exit_line + "\n" + c.temperature_prompt;
        // A zero ends in deg F, an empty answer in another unit.
        const std::string last = c.temperature_prompt.find("deg F") != std::string::npos ? "0\n" : "\n";
        const ProgramRun r =
            run_with(c.arguments, opening_keys + "\n" + c.temperature + "\n" + c.pressure + "\n0.65\n\n" + last);
        expect_clean_exit(r);
        EXPECT_EQ(r.output, start + unit_page + c.temperature + "\n" + c.pressure_prompt + c.pressure + "\n" +
                                gravity_prompt + "0.65\n" + worked_figures + "\n                     " + c.p_over_z +
                                continue_prompt + unit_page + last)
            << c.arguments[1];
    }
}

// With reference methods and the properties the case page adds their lines
// below P/Z, in the report's form: the figures of the table's row
// (test_table_mode.cpp) for the worked case.
TEST(Transcript, ReferenceMethodsAndPropertiesAddLinesBelowTheReport)
{
    const std::string extras =
        "\n                     Z, DAK              = 0.858677"
        "\n                     Z, Hall-Yarborough  = 0.857447"
        "\n                     Tpc (deg R)         = 374.225"
        "\n                     Ppc (psia)          = 670.094"
        "\n                     Density (lb/ft3)    = 3.62746"
        "\n                     Bg (ft3/scf)        = 0.0136794"
        "\n                     cg (1/psi)          = 0.00110023"
        "\n                     Viscosity (cp)      = 0.0131010";
    const ProgramRun r = run_with({"--reference", "dak,hy", "--properties", "--z-from", "fit"},
                                  opening_keys + "\n100\n1000\n0.65\n\n0\n");
    expect_clean_exit(r);
    EXPECT_EQ(r.output, start + case_page("100", "1000", "0.65", worked_report + extras) + page + "0\n");
}

// The pages of a run from its first case page on, each up to and with the
// continue prompt that ends it: from the row its clearing leaves at the top.
std::vector<std::string> case_pages(const std::string& output)
{
    const std::string wait = "Enter any key to continue ";
    std::vector<std::string> pages;
    std::size_t begin = output.find(page);
    for (std::size_t end = output.find(wait, begin); end != std::string::npos; end = output.find(wait, begin)) {
        end += wait.size();
        pages.push_back(output.substr(begin, end - begin));
        begin = end;
    }
    return pages;
}

// The rows a page takes on an 80-column terminal, from its top row to the
// row its last line ends on: a line wider than 80 wraps onto more.
int rows_on_screen(const std::string& shown)
{
    int rows = 0;
    std::size_t begin = 0;
    for (std::size_t end = shown.find('\n');; end = shown.find('\n', begin)) {
        const std::size_t columns = (end == std::string::npos ? shown.size() : end) - begin;
        rows += columns <= 80 ? 1 : static_cast<int>((columns + 79) / 80);
        if (end == std::string::npos) {
            return rows;
        }
        begin = end + 1;
    }
}

// The longest case there is, every method, the properties, the
// pseudo-pressure and every note, with the gravity asked or an analysis
// instead, keeps to the 80x25 screen: no line is wider than 80, and the
// lines that do not fit the case page's 25 rows go on a page of their own,
// after the continue prompt, starting on the exit line's row.
TEST(Transcript, TheLongestCasePageFitsTheScreen)
{
    const struct {
        std::vector<std::string> arguments;
        std::string answers;
        std::string first_continued;
        std::vector<std::string> notes;
    } cases[] = {
        {{"--reference", "dak,hy,aga8,gerg", "--properties", "--pseudo-pressure", "--pseudo-critical", "sutton",
          "--h2s", "0.8", "--z-from", "dak"},
         "50\n1000\n0.5\n",
         "                     cg (1/psi)          = 0.00108553",
         {"gravity is outside 0.57 to 1.68 for Sutton", "outside the gases and conditions of Wichert-Aziz",
          "outside Lee-Gonzalez-Eakin's conditions for viscosity"}},
        {{"--reference", "dak,hy,aga8,gerg", "--properties", "--pseudo-pressure", "--composition",
          "CH4=0.5,H2S=0.45,CO2=0.045"},
         "50\n1000\n",
         "                     cg (1/psi)          = 0.00189427",
         {"analysis normalised from its sum of 99.5000 %", "outside Lee-Gonzalez-Eakin's conditions for viscosity"}},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run_with(c.arguments, opening_keys + "\n" + c.answers + "\n\n0\n");
        expect_clean_exit(r);
        const std::vector<std::string> pages = case_pages(r.output);
        // The case page, the rest of its lines, and the next case's page.
        ASSERT_EQ(pages.size(), 2u) << r.output;
        EXPECT_EQ(rows_on_screen(pages[0]), 25) << "the case page uses every row\n" << pages[0];
        EXPECT_LE(rows_on_screen(pages[1]), 25) << pages[1];
        EXPECT_TRUE(pages[1].starts_with("\n\n\n\n\n" + c.first_continued + "\n")) << pages[1];
        const std::string shown = pages[0] + pages[1];
        std::size_t begin = 0;
        for (std::size_t end = shown.find('\n'); end != std::string::npos; end = shown.find('\n', begin)) {
            EXPECT_LE(end - begin, 80u) << shown.substr(begin, end - begin);
            begin = end + 1;
        }
        for (const std::string& note : c.notes) {
            EXPECT_NE(shown.find("\n                     " + note + "\n"), std::string::npos) << note;
        }
        EXPECT_TRUE(r.output.ends_with(pages[1] + page + "0\n")) << r.output;
    }
}

// Where a method has no Z the line says why, and so do the properties that
// need the Z they are worked out from, without the method's name, which the
// line's label or --z-from gives: the line keeps within 80 columns.
TEST(Transcript, AMissingZSaysWhyOnThePage)
{
    const ProgramRun r =
        run_with({"--reference", "hy", "--properties", "--z-from", "hy"}, opening_keys + "\n-30\n1000\n0.65\n\n0\n");
    expect_clean_exit(r);
    EXPECT_NE(r.output.find("\n                     Z, Hall-Yarborough  = none: Tr is outside 1.2 to 3.0\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\n                     Density (lb/ft3)    = none: Tr is outside 1.2 to 3.0\n"
                            "                     Bg (ft3/scf)        = none\n"),
              std::string::npos)
        << r.output;
}

// In deg F a zero ends, as always. In another unit 0 is an ordinary
// temperature (0 deg C is a case at 32 deg F), and an answer with no number
// ends: an empty one, blanks, text, the end of the input.
TEST(Transcript, InAnotherUnitZeroIsACaseAndAnAnswerWithNoNumberEnds)
{
    const std::string celsius_page =
        "\n\n\n\n\nEnter nothing to exit (0 deg C runs a case) \nEnter temperature of gas in deg C   ";
    // 0 deg C is 32 deg F: the same report as 32 typed in deg F.
    const ProgramRun fahrenheit = run(opening_keys + "\n32\n1000\n0.65\n\n0\n");
    expect_clean_exit(fahrenheit);
    const std::size_t report_start = fahrenheit.output.find("\n                     Reduced pressure");
    const std::size_t report_end = fahrenheit.output.find(continue_prompt);
    ASSERT_LT(report_start, report_end) << fahrenheit.output;
    const std::string report_32f = fahrenheit.output.substr(report_start, report_end - report_start);
    EXPECT_NE(report_32f.find("Reduced temperature = 1.314717"), std::string::npos) << report_32f;
    const ProgramRun zero = run_with({"--temperature-unit", "C"}, opening_keys + "\n0\n1000\n0.65\n\n\n");
    expect_clean_exit(zero);
    EXPECT_EQ(zero.output, start + celsius_page + "0\n" + pressure_prompt + "1000\n" + gravity_prompt + "0.65\n" +
                               report_32f + continue_prompt + celsius_page + "\n");
    for (const std::string ending : {"\n", "   \n", "abc\n", "-\n", ".\n", ""}) {
        const ProgramRun ended = run_with({"--temperature-unit", "K"}, opening_keys + "\n" + ending);
        expect_clean_exit(ended);
        EXPECT_TRUE(ended.output.ends_with(
            "Enter nothing to exit (0 K runs a case) \nEnter temperature of gas in K       " + ending))
            << ending << ended.output;
        EXPECT_EQ(ended.output.find("Reduced"), std::string::npos) << ending;
    }
    // -0 is a number too: a case at 32 deg F, as 0.
    const ProgramRun minus_zero = run_with({"--temperature-unit", "C"}, opening_keys + "\n-0\n1000\n0.65\n\n");
    expect_clean_exit(minus_zero);
    EXPECT_NE(minus_zero.output.find("Reduced temperature = 1.314717"), std::string::npos) << minus_zero.output;

    // -17.7777... deg C is 0 deg F: a case, not the end.
    const ProgramRun zero_f =
        run_with({"--temperature-unit", "C"}, opening_keys + "\n-17.77777777777778\n1000\n0.65\n\n");
    expect_clean_exit(zero_f);
    EXPECT_NE(zero_f.output.find("Reduced temperature = 1.229207"), std::string::npos) << zero_f.output;
    EXPECT_TRUE(zero_f.output.ends_with(continue_prompt + celsius_page)) << "the end of the input ends";

    // Named as deg F, the zero ends as always, and so does an empty answer.
    for (const std::string ending : {"0\n", "\n"}) {
        const ProgramRun fahrenheit = run_with({"--temperature-unit", "F"}, opening_keys + "\n" + ending + "1000\n");
        expect_clean_exit(fahrenheit);
        EXPECT_EQ(fahrenheit.output, start + page + ending);
    }
}

// In deg F and psia the page is as it always was, infinities and all (the
// hostile input tests hold those pages). In another unit an answer beyond
// the double or single range, as typed or once converted, or a Tr or Pr
// beyond single precision, is refused in table mode's words instead of a
// report, and so is a report too wide for the page: no row passes column 80.
TEST(Transcript, InAnotherUnitACaseBeyondSinglePrecisionIsRefusedInTableModesWords)
{
    const struct {
        std::vector<std::string> arguments;
        std::string temperature, pressure, gravity;
        std::string refusal;
    } cases[] = {
        {{"--pressure-unit", "kPa"}, "100", "1e39", "0.65", "pressure is beyond the single range"},
        {{"--pressure-unit", "kPa"}, "100", "1e999", "0.65", "pressure is beyond the double range"},
        {{"--temperature-unit", "C"}, "1e39", "1000", "0.65", "temperature is beyond the single range"},
        {{"--temperature-unit", "C"}, "-1e999", "1000", "0.65", "temperature is beyond the double range"},
        {{"--temperature-unit", "K"}, "100", "1000", "1e39", "gravity is beyond the single range"},
        {{"--temperature-unit", "C"}, "3e38", "1000", "0.65", "temperature is beyond the single range in deg F"},
        {{"--pressure-unit", "MPa"}, "100", "1e38", "0.65", "pressure is beyond the single range in psia"},
        {{"--temperature-unit", "C"},
         "37.77777777777778",
         "3e38",
         "4.77288866",
         "a reduced temperature or pressure is beyond the single-precision range"},
    };
    for (const auto& c : cases) {
        const ProgramRun r =
            run_with(c.arguments, opening_keys + "\n" + c.temperature + "\n" + c.pressure + "\n" + c.gravity + "\n\n");
        expect_clean_exit(r);
        EXPECT_NE(r.output.find(gravity_prompt + c.gravity + "\n\n" + c.refusal + continue_prompt), std::string::npos)
            << c.refusal << "\n"
            << r.output;
        EXPECT_EQ(r.output.find("Reduced pressure"), std::string::npos) << c.refusal;
        std::size_t row_start = 0;
        for (std::size_t at = r.output.find('\n'); at != std::string::npos; at = r.output.find('\n', at + 1)) {
            EXPECT_LE(at - row_start, 80u) << c.refusal << ": " << r.output.substr(row_start, at - row_start);
            row_start = at + 1;
        }
    }
    // A figure that once took 35 digits has six and an exponent, within the page.
    const ProgramRun wide = run_with({"--pressure-unit", "kPa"}, opening_keys + "\n100\n1e38\n0.65\n\n");
    expect_clean_exit(wide);
    EXPECT_NE(wide.output.find("Reduced pressure    = 2.16444e+34\n"), std::string::npos) << wide.output;
    // In deg F and psia the answers are reported, but a gravity whose Ppc is
    // not above 0 gives no figure of a gas, and never an infinity.
    const ProgramRun usual = run(opening_keys + "\n100\n3e38\n4.77288866\n\n0\n");
    expect_clean_exit(usual);
    EXPECT_NE(usual.output.find("Reduced pressure    = none: Ppc is not positive"), std::string::npos) << usual.output;
    EXPECT_EQ(usual.output.find("inf"), std::string::npos) << usual.output;
}

TEST(Transcript, AnUnknownUnitOrABadAtmosphereIsAUsageError)
{
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--temperature-unit", "Celsius"}, "veldran: --temperature-unit takes F, C, K or R, not 'Celsius'\n"},
        {{"--pressure-unit", "psi"}, "veldran: --pressure-unit takes psia, psig, bara, barg, kPa or MPa, not 'psi'\n"},
        {{"--pressure-unit", "barg", "--atmosphere", "-1"},
         "veldran: --atmosphere takes a positive number, not '-1'\n"},
        {{"--pressure-unit", "psig", "--atmosphere", "inf"},
         "veldran: --atmosphere takes a positive number, not 'inf'\n"},
        {{"--atmosphere", "14.7"}, "veldran: only a gauge --pressure-unit (psig or barg) takes '--atmosphere'\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run_with(c.arguments, "");
        EXPECT_EQ(r.exit_status, 2) << c.message;
        EXPECT_EQ(r.output, "") << c.message;
        EXPECT_EQ(r.errors, c.message + "Try 'veldran --help' for more information.\n");
    }
}

}  // namespace
