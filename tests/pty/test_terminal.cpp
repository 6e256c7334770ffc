// veldran on a real (pseudo-)terminal: the case page cell by cell, keys at a
// key wait, line editing, and the terminal's settings on every way out.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "case_page.h"
#include "pty_session.h"

namespace {

const std::string binary = VELDRAN_BINARY;

// 100 deg F, 1000 psia, gravity 0.6.
const std::vector<std::string> second_report = {
    "                     Reduced pressure    = 1.489851", "                     Reduced temperature = 1.566012",
    "                     Z factor            = 0.878962", "                     Supercomp.          = 1.066633",
    "                     P/Z                 =  1138"};

void start(PtySession& s, const PtySessionOptions& options = {})
{
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_TRUE(reach_first_case_page(s)) << screen_dump(s);
    wait_at(s, 6, temperature_prompt);
}

// Answers one case, each answer typed once its question is on the screen,
// and waits at the continue prompt.
void answer_case(PtySession& s, const std::string& t, const std::string& p, const std::string& g)
{
    wait_at(s, 6, temperature_prompt);
    send_keys(s, t + "\r");
    wait_at(s, 7, pressure_prompt);
    send_keys(s, p + "\r");
    wait_at(s, 8, gravity_prompt);
    send_keys(s, g + "\r");
    wait_at(s, 16, continue_prompt);
}

// The whole case page as the row table has it, the program waiting after
// the continue prompt.
void expect_case_page(const PtySession& s, const std::string& t, const std::string& p, const std::string& g,
                      const std::vector<std::string>& report)
{
    std::vector<std::string> rows(25);
    rows[5] = "Enter a zero to exit";
    rows[6] = trimmed(temperature_prompt + t);
    rows[7] = trimmed(pressure_prompt + p);
    rows[8] = trimmed(gravity_prompt + g);
    for (std::size_t i = 0; i < report.size(); ++i) {
        rows[10 + i] = report[i];
    }
    rows[16] = trimmed(continue_prompt);
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(row_text(s, row), rows[static_cast<std::size_t>(row)]) << "row " << row << "\n" << screen_dump(s);
    }
    const ScreenPosition cursor = cursor_position(s);
    EXPECT_EQ(cursor.row, 16);
    EXPECT_EQ(cursor.column, 26);
}

// A fresh page waiting at the temperature question, and nothing else on it.
void expect_fresh_page(const PtySession& s)
{
    for (int row = 0; row < 25; ++row) {
        const std::string expected = row == 5 ? "Enter a zero to exit" : row == 6 ? trimmed(temperature_prompt) : "";
        EXPECT_EQ(row_text(s, row), expected) << "row " << row << "\n" << screen_dump(s);
    }
    EXPECT_TRUE(waits_at(s, 6, temperature_prompt)) << screen_dump(s);
}

void expect_settings_as_at_start(const PtySession& s)
{
    EXPECT_EQ(settings_text(terminal_settings(s)), settings_text(s.settings_at_start));
}

std::string control_key(const PtySession& s, int which)
{
    return std::string(1, static_cast<char>(s.settings_at_start.c_cc[which]));
}

TEST(CasePage, RowsOfTwoCasesThenZeroLeavesThePage)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    expect_fresh_page(s);
    ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));
    expect_case_page(s, "100", "1000", "0.65", worked_report);

    send_keys(s, "x");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
    expect_fresh_page(s);
    ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.6"));
    expect_case_page(s, "100", "1000", "0.6", second_report);

    send_keys(s, "x");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
    send_keys(s, "0\r");
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.end_signal, 0);
    // The page stays: nothing cleared it at exit.
    EXPECT_TRUE(wait_until(s, [&] { return row_text(s, 6) == temperature_prompt + "0"; })) << screen_dump(s);
    EXPECT_EQ(row_text(s, 5), "Enter a zero to exit");
    for (int row = 7; row < 25; ++row) {
        EXPECT_EQ(row_text(s, row), "") << "row " << row;
    }
    expect_settings_as_at_start(s);
    EXPECT_EQ(s.errors, "");
}

// Each unit's prompts on the case page: the answers start in column 36 as
// always, the first line says which zero ends, P/Z is labelled with its
// unit in the report's columns, and the page still ends on row 16.
TEST(CasePage, EveryUnitsPromptsKeepTheRowsAndColumns)
{
    const struct {
        std::vector<std::string> arguments;
        std::string exit_line;
        std::string temperature_prompt;
        std::string pressure_prompt;
        std::string temperature;
        std::string pressure;
        std::string p_over_z;
    } cases[] = {
        {{"--temperature-unit", "C", "--pressure-unit", "bara"},
         "Enter nothing to exit (0 deg C runs a case)",
         "Enter temperature of gas in deg C   ",
         "Enter pressure of gas in bar(a)     ",
         "37.7777778",
         "68.9475729",
         "                     P/Z (bar(a))        = 79.77"},
        {{"--temperature-unit", "K", "--pressure-unit", "barg"},
         "Enter nothing to exit (0 K runs a case)",
         "Enter temperature of gas in K       ",
         "Enter pressure of gas in bar(g)     ",
         "310.927778",
         "67.9343229",
         "                     P/Z (bar(a))        = 79.77"},
        {{"--temperature-unit", "R", "--pressure-unit", "kPa"},
         "Enter nothing to exit (0 deg R runs a case)",
         "Enter temperature of gas in deg R   ",
         "Enter pressure of gas in kPa        ",
         "559.67",
         "6894.75729",
         "                     P/Z (kPa)           =  7977"},
        {{"--pressure-unit", "MPa"},
         "Enter a zero to exit",
         "Enter temperature of gas in deg F   ",
         "Enter pressure of gas in MPa        ",
         "100",
         "6.89475729",
         "                     P/Z (MPa)           = 7.977"},
        {{"--pressure-unit", "psig"},
         "Enter a zero to exit",
         "Enter temperature of gas in deg F   ",
         "Enter pressure of gas in psig       ",
         "100",
         "985.304051",
         "                     P/Z (psia)          =  1157"},
    };
    for (const auto& c : cases) {
        PtySession s;
        PtySessionOptions options;
        options.arguments = c.arguments;
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        ASSERT_TRUE(reach_first_case_page(s)) << screen_dump(s);
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, c.temperature_prompt));
        EXPECT_EQ(row_text(s, 5), c.exit_line);
        send_keys(s, c.temperature + "\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, c.pressure_prompt));
        send_keys(s, c.pressure + "\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
        send_keys(s, "0.65\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        std::vector<std::string> rows(25);
        rows[5] = c.exit_line;
        rows[6] = c.temperature_prompt + c.temperature;
        rows[7] = c.pressure_prompt + c.pressure;
        rows[8] = gravity_prompt + "0.65";
        for (std::size_t i = 0; i < 4; ++i) {
            rows[10 + i] = worked_report[i];
        }
        rows[14] = c.p_over_z;
        rows[16] = trimmed(continue_prompt);
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(row_text(s, row), rows[static_cast<std::size_t>(row)]) << c.arguments[1] << " row " << row << "\n"
                                                                             << screen_dump(s);
        }
        send_keys(s, "x");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, c.temperature_prompt));
        // A zero ends in deg F, an empty answer in another unit.
        send_keys(s, c.temperature_prompt.find("deg F") != std::string::npos ? "0\r" : "\r");
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.exit_status, 0);
        expect_settings_as_at_start(s);
    }
}

// Every option at its longest, on a real 80x25 terminal: the case page ends
// on the last row with the exit line still on row 5, so nothing scrolled,
// and the lines beyond it wait for a key and then start their own page on
// that row, rows 0 to 4 blank. A key then gives the next case's page.
TEST(CasePage, TheLongestCaseNeverScrollsTheScreen)
{
    const std::string indent = "                     ";
    const struct {
        std::vector<std::string> arguments;
        bool asks_gravity;
        std::string first_on_case_page;
        std::string last_on_case_page;
        std::vector<std::string> continued;
    } cases[] = {
        {{"--reference", "dak,hy,aga8,gerg", "--properties", "--pseudo-pressure", "--pseudo-critical", "sutton",
          "--h2s", "0.8", "--z-from", "dak"},
         true,
         "Reduced pressure    = 1.567097",
         "Bg (ft3/scf)        = 0.0130423",
         {"cg (1/psi)          = 0.00108553", "Viscosity (cp)      = 0.0125178", "m(p) (psia2/cp)     = 89464504",
          "gravity is outside 0.57 to 1.68 for Sutton", "outside the gases and conditions of Wichert-Aziz",
          "outside Lee-Gonzalez-Eakin's conditions for viscosity"}},
        {{"--reference", "dak,hy,aga8,gerg", "--properties", "--pseudo-pressure", "--composition",
          "CH4=0.5,H2S=0.45,CO2=0.045"},
         false,
         "Reduced pressure    = 1.123450",
         "Bg (ft3/scf)        = 0.00878076",
         {"cg (1/psi)          = 0.00189427", "Viscosity (cp)      = 0.0141684", "m(p) (psia2/cp)     = 114245054",
          "outside Lee-Gonzalez-Eakin's conditions for viscosity"}},
    };
    for (const auto& c : cases) {
        PtySession s;
        PtySessionOptions options;
        options.arguments = c.arguments;
        ASSERT_NO_FATAL_FAILURE(start(s, options));
        send_keys(s, "50\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
        send_keys(s, "1000\r");
        if (c.asks_gravity) {
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
            send_keys(s, "0.5\r");
        }
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 24, continue_prompt));
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(row_text(s, row), "") << "row " << row << "\n" << screen_dump(s);
        }
        EXPECT_EQ(row_text(s, 5), "Enter a zero to exit") << screen_dump(s);
        EXPECT_EQ(row_text(s, 6), temperature_prompt + "50") << screen_dump(s);
        EXPECT_EQ(row_text(s, c.asks_gravity ? 10 : 9), indent + c.first_on_case_page) << screen_dump(s);
        EXPECT_EQ(row_text(s, 22), indent + c.last_on_case_page) << screen_dump(s);
        EXPECT_EQ(row_text(s, 23), "") << screen_dump(s);
        send_keys(s, " ");
        const int prompt_row = 5 + static_cast<int>(c.continued.size()) + 1;
        ASSERT_NO_FATAL_FAILURE(wait_at(s, prompt_row, continue_prompt));
        std::vector<std::string> rows(25);
        for (std::size_t i = 0; i < c.continued.size(); ++i) {
            rows[5 + i] = indent + c.continued[i];
        }
        rows[static_cast<std::size_t>(prompt_row)] = trimmed(continue_prompt);
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(row_text(s, row), rows[static_cast<std::size_t>(row)]) << "row " << row << "\n" << screen_dump(s);
        }
        send_keys(s, " ");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
        EXPECT_EQ(row_text(s, 5), "Enter a zero to exit");
        send_keys(s, "0\r");
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.exit_status, 0);
    }
}

// In deg C, 0 is a cold day, not the way out: it runs its case (32 deg F),
// and Enter alone at the temperature question ends, as the page's first
// line says, leaving the page as it stands.
TEST(CasePage, ZeroDegreesCelsiusRunsACaseAndAnEmptyAnswerEnds)
{
    const std::string exit_line = "Enter nothing to exit (0 deg C runs a case)";
    const std::string celsius_prompt = "Enter temperature of gas in deg C   ";
    PtySession s;
    PtySessionOptions options;
    options.arguments = {"--temperature-unit", "C"};
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_TRUE(reach_first_case_page(s)) << screen_dump(s);
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, celsius_prompt));
    EXPECT_EQ(row_text(s, 5), exit_line);
    send_keys(s, "0\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    send_keys(s, "1000\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
    send_keys(s, "0.65\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    EXPECT_EQ(row_text(s, 6), celsius_prompt + "0");
    // Tr = (32 + 460) / 374.225, as 32 deg F gives it.
    EXPECT_EQ(row_text(s, 11), "                     Reduced temperature = 1.314717") << screen_dump(s);

    send_keys(s, "x");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, celsius_prompt));
    send_keys(s, "\r");
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.end_signal, 0);
    EXPECT_EQ(row_text(s, 5), exit_line);
    EXPECT_EQ(row_text(s, 6), trimmed(celsius_prompt));
    for (int row = 7; row < 25; ++row) {
        EXPECT_EQ(row_text(s, row), "") << "row " << row << "\n" << screen_dump(s);
    }
    expect_settings_as_at_start(s);
    EXPECT_EQ(s.errors, "");
}

struct Key {
    const char* name;
    std::string bytes;
};

const Key keys[] = {
    {"Enter", "\r"},
    {"space", " "},
    {"a letter", "q"},
    {"Escape", "\x1b"},
    {"Up arrow (CSI)", "\x1b[A"},
    {"F1 (SS3)", "\x1bOP"},
    {"F5", "\x1b[15~"},
    {"Shift+F5", "\x1b[15;2~"},
    {"F1 on the Linux console", "\x1b[[A"},
    {"Alt+x", "\x1bx"},
    {"e acute", "\xc3\xa9"},
    {"euro sign", "\xe2\x82\xac"},
    {"an emoji", "\xf0\x9f\x98\x80"},
    {"Ctrl-S", "\x13"},
    {"Ctrl-D", "\x04"},
};

TEST(KeyWait, EveryKeyClosesTheWaitAndLeavesNoTrace)
{
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));

        // The key alone: the wait ends, the fresh page shows nothing of it,
        // and the answer typed next is the answer alone.
        send_keys(s, key.bytes);
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
        expect_fresh_page(s);
        ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.6"));
        expect_case_page(s, "100", "1000", "0.6", second_report);

        // The key with a whole case typed straight after it, all in one
        // burst. An Escape followed at once by a character is Alt with that
        // character, so it is left out here.
        if (key.bytes != "\x1b") {
            send_keys(s, key.bytes + "100\r1000\r0.65\r");
            ASSERT_TRUE(wait_for_text(s, worked_report[4])) << screen_dump(s);
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
            expect_case_page(s, "100", "1000", "0.65", worked_report);
        }
        EXPECT_EQ(s.errors, "");
    }
}

TEST(KeyWait, KeysTypedBeforeTheWaitSatisfyIt)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    // The continue key and the next case's answers, typed while the program
    // is still reading the gravity answer.
    send_keys(s, "100\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    send_keys(s, "1000\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
    send_keys(s, "0.65\r\x1b[B100\r1000\r0.6\r");
    ASSERT_TRUE(wait_for_text(s, second_report[4])) << screen_dump(s);
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.6", second_report);
}

struct Edit {
    const char* name;
    std::vector<std::string> steps;  // typed one after another, each once the screen shows the one before
    std::function<void(termios&)> settings;
};

// Each gives the pressure answer 1000; erase, kill and word-erase are the
// user's own keys, whatever stty made them.
std::vector<Edit> edits(const termios& start)
{
    const std::string erase(1, static_cast<char>(start.c_cc[VERASE]));
    const std::string kill(1, static_cast<char>(start.c_cc[VKILL]));
    const std::string word_erase(1, static_cast<char>(start.c_cc[VWERASE]));
    return {
        {"1005, erase, 0", {"1005", erase, "0"}, {}},
        {"555, kill, 1000", {"555", kill, "1000"}, {}},
        {"1000 77, word-erase", {"1000 77", word_erase}, {}},
        {"erase set to Ctrl-H", {"1005", "\b", "0"}, [](termios& t) { t.c_cc[VERASE] = '\b'; }},
    };
}

TEST(Answer, EditedByTheTerminalsOwnKeys)
{
    termios defaults{};
    {
        PtySession probe;
        ASSERT_TRUE(start_session(probe, binary)) << probe.failure;
        defaults = probe.settings_at_start;
    }
    for (const Edit& edit : edits(defaults)) {
        SCOPED_TRACE(edit.name);
        PtySessionOptions options;
        options.adjust_settings = edit.settings;
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s, options));
        send_keys(s, "100\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
        for (const std::string& step : edit.steps) {
            const std::string before = screen_dump(s);
            send_keys(s, step);
            // The echo of each step shows before the next is typed.
            ASSERT_TRUE(wait_until(s, [&] { return screen_dump(s) != before; })) << screen_dump(s);
        }
        send_keys(s, "\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
        EXPECT_EQ(row_text(s, 7), pressure_prompt + "1000");
        send_keys(s, "0.65\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        expect_case_page(s, "100", "1000", "0.65", worked_report);

        // The same keys typed ahead, with the key that closes the wait: they
        // are edited the same way when the answer is read.
        std::string burst = "k100\r";
        for (const std::string& step : edit.steps) {
            burst += step;
        }
        send_keys(s, burst + "\r0.6\r");
        ASSERT_TRUE(wait_for_text(s, second_report[4])) << screen_dump(s);
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        expect_case_page(s, "100", "1000", "0.6", second_report);
    }
}

TEST(Answer, TypedAheadStartIsKeptAndTheRestTypedAfter)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));
    // "10" arrives with the key; the rest is typed once it shows. The
    // terminal stays in key mode: the program itself echoes the answer.
    send_keys(s, "x10");
    ASSERT_TRUE(wait_until(s, [&] { return row_text(s, 6) == temperature_prompt + "10"; })) << screen_dump(s);
    EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));
    send_keys(s, "0\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    EXPECT_EQ(row_text(s, 6), temperature_prompt + "100");
    send_keys(s, "1000\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
    send_keys(s, "0.65\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65", worked_report);
}

// A paste of a whole case at the temperature question: each answer shows
// after its own prompt, because the program echoes an answer as it reads it.
TEST(Answer, PastedAnswersEachKeepTheirRow)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, "100\r1000\r0.65\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65", worked_report);
    // The next case and the key before it, pasted while the report shows.
    send_keys(s, "k100\r1000\r0.6\r");
    ASSERT_TRUE(wait_for_text(s, second_report[4])) << screen_dump(s);
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.6", second_report);
}

// A paste with CR LF line ends, as text copied from a Windows file brings:
// each CR LF is one Enter, as it is in a pipe.
TEST(Answer, PastedCrLfLineEndsAreOneEnterEach)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, "100\r\n1000\r\n0.65\r\n");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65", worked_report);
    // The LF of the last CR LF did not close the continue prompt's key wait.
    pump_for(s, 300);
    EXPECT_TRUE(waits_at(s, 16, continue_prompt)) << screen_dump(s);
    // A key wait closed by a CR takes the LF after it too.
    send_keys(s, "\r\n100\r\n1000\r\n0.6\r\n");
    ASSERT_TRUE(wait_for_text(s, second_report[4])) << screen_dump(s);
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.6", second_report);
}

// What is typed after the last answer is for the shell: it stays in the
// terminal's input when the program ends.
TEST(Answer, TextTypedAfterTheLastAnswerStaysForTheShell)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, "0\rls -l\r");
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    expect_settings_as_at_start(s);
    // The terminal is canonical again, and what it holds reads as one line:
    // the text and the Enter that ended it.
    pollfd ready{s.slave, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 2000), 1) << "nothing left in the terminal's input";
    char left[64] = {};
    const ssize_t got = ::read(s.slave, left, sizeof left);
    ASSERT_EQ(got, 6);
    EXPECT_EQ(std::string(left, 5), "ls -l");
}

// Keys typed ahead are erased like keys typed at the question, and a cursor
// key in an answer is taken whole and leaves nothing behind.
TEST(Answer, TypedAheadKeysCanBeErasedAndCursorKeysLeaveNoTrace)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));
    send_keys(s, "x15");
    ASSERT_TRUE(wait_until(s, [&] { return row_text(s, 6) == temperature_prompt + "15"; })) << screen_dump(s);
    const std::string erase = control_key(s, VERASE);
    send_keys(s, erase + erase + "1\x1b[D00\x1b[A\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    EXPECT_EQ(row_text(s, 6), temperature_prompt + "100");
    send_keys(s, "1000\r0.65\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65", worked_report);
}

TEST(Answer, CtrlDEndsTheInputButTheKeyWaitStillWaits)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, "100\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    send_keys(s, control_key(s, VEOF));
    // Pressure and gravity are 0; each keeps its row.
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    const std::vector<std::string> zero_report = {
        "                     Reduced pressure    = 0.000000", "                     Reduced temperature = 3.543160",
        "                     Z factor            = 1.000000", "                     Supercomp.          = 1.000000",
        "                     P/Z                 =     0"};
    expect_case_page(s, "100", "", "", zero_report);
    EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));

    pump_for(s, 300);
    EXPECT_FALSE(s.ended) << "the key wait must wait for a real key";
    send_keys(s, "x");
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(row_text(s, 6), trimmed(temperature_prompt));
    expect_settings_as_at_start(s);
}

TEST(Answer, CtrlDAtTheTemperatureQuestionEndsTheProgram)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, control_key(s, VEOF));
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(row_text(s, 6), trimmed(temperature_prompt));
    expect_settings_as_at_start(s);
}

enum class Where { key_wait, mid_answer };

// Brings the program to a key wait or into the middle of an answer and
// checks the terminal's mode there.
void go_to(PtySession& s, Where where)
{
    if (where == Where::key_wait) {
        ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));
        EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));
    } else {
        send_keys(s, "12");
        ASSERT_TRUE(wait_until(s, [&] { return row_text(s, 6) == temperature_prompt + "12"; })) << screen_dump(s);
        EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));
    }
}

TEST(Signals, EndByTheSignalWithTheTerminalAsFound)
{
    const struct {
        const char* name;
        int key;     // a control key typed on the terminal, or
        int signal;  // else a signal sent to the program
        int ending_signal;
    } cases[] = {
        {"Ctrl-C", VINTR, 0, SIGINT},
        {"Ctrl-\\", VQUIT, 0, SIGQUIT},
        {"SIGTERM", -1, SIGTERM, SIGTERM},
        {"SIGHUP", -1, SIGHUP, SIGHUP},
        // Every other signal whose default action ends the process.
        {"SIGUSR1", -1, SIGUSR1, SIGUSR1},
        {"SIGUSR2", -1, SIGUSR2, SIGUSR2},
        {"SIGALRM", -1, SIGALRM, SIGALRM},
        {"SIGVTALRM", -1, SIGVTALRM, SIGVTALRM},
        {"SIGPROF", -1, SIGPROF, SIGPROF},
        {"SIGXCPU", -1, SIGXCPU, SIGXCPU},
        {"SIGXFSZ", -1, SIGXFSZ, SIGXFSZ},
        {"SIGPOLL", -1, SIGPOLL, SIGPOLL},
        {"SIGPIPE", -1, SIGPIPE, SIGPIPE},
    };
    for (const auto& c : cases) {
        for (const Where where : {Where::key_wait, Where::mid_answer}) {
            SCOPED_TRACE(std::string(c.name) + (where == Where::key_wait ? " at a key wait" : " mid-answer"));
            PtySession s;
            ASSERT_NO_FATAL_FAILURE(start(s));
            ASSERT_NO_FATAL_FAILURE(go_to(s, where));
            if (c.key >= 0) {
                send_keys(s, control_key(s, c.key));
            } else {
                signal_program(s, c.signal);
            }
            ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
            EXPECT_EQ(s.end_signal, c.ending_signal);
            expect_settings_as_at_start(s);
            EXPECT_EQ(s.errors, "");
        }
    }
}

TEST(Signals, AtTheFirstKeyWait)
{
    PtySession s;
    ASSERT_TRUE(start_session(s, binary)) << s.failure;
    ASSERT_TRUE(wait_until(s, [&] {
        const std::string prompt = text_before_cursor(s);
        return prompt.size() >= 4 && prompt.compare(prompt.size() - 4, 4, "key ") == 0;
    })) << screen_dump(s);
    EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));
    send_keys(s, control_key(s, VINTR));
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.end_signal, SIGINT);
    expect_settings_as_at_start(s);
}

TEST(Signals, SuspendRestoresAndResumeCarriesOnAtTheSameWait)
{
    for (const Where where : {Where::key_wait, Where::mid_answer}) {
        SCOPED_TRACE(where == Where::key_wait ? "at a key wait" : "mid-answer");
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        ASSERT_NO_FATAL_FAILURE(go_to(s, where));
        const std::string settings_in_use = settings_text(terminal_settings(s));

        send_keys(s, control_key(s, VSUSP));
        ASSERT_TRUE(wait_for_stop(s)) << screen_dump(s);
        EXPECT_EQ(s.stop_signal, SIGTSTP);
        expect_settings_as_at_start(s);

        signal_program(s, SIGCONT);
        ASSERT_TRUE(wait_until(s, [&] { return settings_text(terminal_settings(s)) == settings_in_use; }))
            << settings_text(terminal_settings(s));
        if (where == Where::key_wait) {
            send_keys(s, "x");
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
            expect_fresh_page(s);
        } else {
            // The "12" typed before the stop is still the answer's start, as
            // the row shows it: erase it and type the answer.
            const std::string erase = control_key(s, VERASE);
            send_keys(s, erase + erase);
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
            send_keys(s, "100\r");
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
            send_keys(s, "1000\r");
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
            send_keys(s, "0.65\r");
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
            for (std::size_t i = 0; i < worked_report.size(); ++i) {
                EXPECT_EQ(row_text(s, 10 + static_cast<int>(i)), worked_report[i]);
            }
        }
        EXPECT_FALSE(s.ended);
    }
}

TEST(HangUp, ClosingTheTerminalEndsTheProgram)
{
    for (const Where where : {Where::key_wait, Where::mid_answer}) {
        SCOPED_TRACE(where == Where::key_wait ? "at a key wait" : "mid-answer");
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        ASSERT_NO_FATAL_FAILURE(go_to(s, where));
        hang_up(s);
        ASSERT_TRUE(wait_for_end(s, 5000)) << "still running after the hang-up";
        // The keeper ignores SIGHUP, so no hang-up signal reaches the
        // program: it finds the terminal gone when it reads, and ends as at
        // the end of the input.
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_EQ(s.end_signal, 0);
        EXPECT_EQ(s.errors, "");
    }
}

TEST(Mixed, TerminalInputWithOutputToAPipe)
{
    PtySessionOptions options;
    options.output_to_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_NO_FATAL_FAILURE(reach_temperature_question_in_pipe(s));
    EXPECT_TRUE(echo_and_canonical_off(terminal_settings(s)));
    ASSERT_NO_FATAL_FAILURE(type_steps_into_pipe(s, {"100\r", "1000\r", "0.65\r"}));
    ASSERT_TRUE(wait_until(s, [&] { return s.piped_output.find(continue_prompt) != std::string::npos; }));
    send_keys(s, "x");
    ASSERT_TRUE(
        wait_until(s, [&] { return s.piped_output.rfind(temperature_prompt) > s.piped_output.find(continue_prompt); }));
    send_keys(s, "0\r");
    ASSERT_TRUE(wait_for_end(s)) << s.piped_output;
    EXPECT_EQ(s.exit_status, 0);
    // No escape sequences into a pipe, and the report is there.
    EXPECT_EQ(s.piped_output.find('\x1b'), std::string::npos);
    EXPECT_NE(s.piped_output.find(worked_report[4]), std::string::npos) << s.piped_output;
    // The answers were echoed on the terminal, where they were typed.
    EXPECT_EQ(row_text(s, 0), "100");
    EXPECT_EQ(row_text(s, 1), "1000");
    EXPECT_EQ(row_text(s, 2), "0.65");
    expect_settings_as_at_start(s);
}

TEST(Mixed, PipedInputWithOutputToTheTerminal)
{
    PtySessionOptions options;
    options.input_from_pipe = true;
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s, options));
    // The terminal's settings are never touched: it is not the input.
    expect_settings_as_at_start(s);
    send_keys(s, "100\n");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    send_keys(s, "1000\n0.65\n");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    // Screen operations worked and the program echoed the answers itself.
    expect_case_page(s, "100", "1000", "0.65", worked_report);
    expect_settings_as_at_start(s);
    end_piped_input(s);
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
}

// The input ends at a question: the cursor stands after its prompt, and the
// program moves it to a new row before it ends, so the shell's prompt gets
// a row of its own.
TEST(Mixed, AnEndOfInputAtAPromptEndsWithTheCursorOnANewRow)
{
    PtySessionOptions options;
    options.input_from_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    end_piped_input(s);
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(ends_with(s.terminal_output, temperature_prompt + "\r\n")) << screen_dump(s);
    EXPECT_EQ(cursor_position(s).column, 0) << screen_dump(s);
}

TEST(Mixed, ABrokenOutputPipeStillRestoresTheTerminal)
{
    PtySessionOptions options;
    options.output_to_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_TRUE(wait_until(s, [&] { return s.piped_output.find("key ") != std::string::npos; })) << s.piped_output;
    ::close(s.output_pipe);
    s.output_pipe = -1;
    send_keys(s, " ");  // the next screen's output meets the closed pipe
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.end_signal, SIGPIPE);
    expect_settings_as_at_start(s);
}

}  // namespace

namespace {

TEST(FailingOutput, EndsWithStatus1AndTheMessageWithTheTerminalAsFound)
{
    enum class Output { full_device, closed, pipe_closed_later };
    const struct {
        const char* name;
        Output output;
        std::string errors;
    } cases[] = {
        {"/dev/full", Output::full_device, "veldran: cannot write to standard output: No space left on device\n"},
        {"closed", Output::closed, "veldran: cannot write to standard output: Bad file descriptor\n"},
        {"a pipe closed, SIGPIPE ignored", Output::pipe_closed_later,
         "veldran: cannot write to standard output: Broken pipe\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtySessionOptions options;
        options.output_file = c.output == Output::full_device ? "/dev/full" : "";
        options.output_closed = c.output == Output::closed;
        options.output_to_pipe = c.output == Output::pipe_closed_later;
        options.sigpipe_ignored = c.output == Output::pipe_closed_later;
        PtySession s;
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        if (c.output == Output::pipe_closed_later) {
            ASSERT_TRUE(wait_until(s, [&] { return s.piped_output.find("key ") != std::string::npos; }));
            ::close(s.output_pipe);
            s.output_pipe = -1;
            send_keys(s, " ");  // the next page meets the closed pipe
        }
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.end_signal, 0);
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_EQ(s.errors, c.errors);
        expect_settings_as_at_start(s);
    }
}

// Table mode at a terminal leaves the terminal as it is: its own echo and
// line editing stay on, each row shows once its line is typed, and Ctrl-D
// ends the input. No screen is cleared and no key is waited for.
TEST(TableMode, AtATerminalTheTerminalKeepsItsEchoAndEditing)
{
    PtySession s;
    PtySessionOptions options;
    options.arguments = {"--table"};
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    // The terminal's erase key takes back a typo before the line is sent.
    const std::string erase(1, static_cast<char>(s.settings_at_start.c_cc[VERASE]));
    send_keys(s, "100,1000,0.66" + erase + "5\r");
    ASSERT_TRUE(wait_for_text(s, "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,")) << screen_dump(s);
    EXPECT_EQ(row_text(s, 0), "100,1000,0.65");  // the terminal's own echo, after the erase
    EXPECT_EQ(settings_text(terminal_settings(s)), settings_text(s.settings_at_start));
    EXPECT_EQ(row_text(s, 1).rfind("temperature_f,pressure_psia,gravity,", 0), 0u) << screen_dump(s);
    send_keys(s, std::string(1, static_cast<char>(s.settings_at_start.c_cc[VEOF])));
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.errors, "");
    EXPECT_EQ(settings_text(terminal_settings(s)), settings_text(s.settings_at_start));
}

}  // namespace

namespace {

// A file of rows, as large as it takes to show a progress line.
std::string write_long_table(const std::string& name, long rows)
{
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fputs("temperature_f,pressure_psia,gravity\n", file);
    for (long i = 0; i < rows; ++i) {
        std::fprintf(file, "%ld,1000,0.65\n", 60 + i % 200);
    }
    std::fclose(file);
    return path;
}

std::size_t file_size(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

// Waits, for at most a minute, until the program has written more than
// size bytes to the file at path; false if it ended first or never did.
bool wait_for_output_size(PtySession& session, const std::string& path, std::size_t size)
{
    for (int waited_ms = 0; waited_ms < 60000; ++waited_ms) {
        if (file_size(path) > size) {
            return true;
        }
        if (session.ended) {
            return false;
        }
        pump_for(session, 1);
    }
    return false;
}

std::string file_text(const std::string& path)
{
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return text;
    }
    char buffer[65536];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

// A long regular file with standard error on the terminal and the table in
// a file: a progress line (lines, percent, rate) written over itself, then
// blanked, so the screen is empty at the end, at one thread and at four.
// --no-progress writes nothing; the table is the same bytes either way.
TEST(TableMode, ALongFileShowsAProgressLineThatIsClearedAtTheEnd)
{
    const std::string input = write_long_table("long.csv", 330000);  // over 4 MiB
    std::string table_bytes;
    for (const std::string jobs : {"1", "4", "no-progress"}) {
        SCOPED_TRACE(jobs);
        const std::string output = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-long.out";
        std::fclose(std::fopen(output.c_str(), "wb"));
        PtySession s;
        PtySessionOptions options;
        options.errors_to_terminal = true;
        options.output_file = output;
        options.arguments = {"--table", input};
        if (jobs == "no-progress") {
            options.arguments.push_back("--no-progress");
        } else {
            options.arguments.insert(options.arguments.end(), {"--jobs", jobs});
        }
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.exit_status, 0);
        const std::string& shown = s.terminal_output;
        if (jobs == "no-progress") {
            EXPECT_EQ(shown, "");
        } else {
            const std::size_t line = shown.find("\rveldran: ");
            ASSERT_NE(line, std::string::npos) << shown;
            EXPECT_NE(shown.find(" lines, ", line), std::string::npos) << shown;
            EXPECT_NE(shown.find("%, ", line), std::string::npos) << shown;
            EXPECT_NE(shown.find(" lines/s", line), std::string::npos) << shown;
            EXPECT_EQ(shown.find('\n'), std::string::npos) << "the progress line never ends a row: " << shown;
            // Blanked: a carriage return, blanks, and the cursor back at the start.
            EXPECT_TRUE(shown.ends_with(" \r")) << shown;
        }
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(row_text(s, row), "") << "row " << row << "\n" << screen_dump(s);
        }
        const std::string table = file_text(output);
        EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 330001);
        if (table_bytes.empty()) {
            table_bytes = table;
        }
        EXPECT_EQ(table, table_bytes);
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
}

// A message about a row blanks the progress line first, so it stands on a
// row of its own, whole; the progress goes on below it and is blanked too.
TEST(TableMode, AMessageDuringTheProgressLineStandsWhole)
{
    const std::string input = write_long_table("long-bad.csv", 330000);
    {
        std::FILE* file = std::fopen(input.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        std::fputs("100,1000psi,0.65\n", file);
        std::fclose(file);
    }
    for (const std::string jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const std::string output = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-long-bad.out";
        std::fclose(std::fopen(output.c_str(), "wb"));
        PtySession s;
        PtySessionOptions options;
        options.errors_to_terminal = true;
        options.output_file = output;
        options.arguments = {"--table", "--jobs", jobs, input};
        options.columns = 200;  // the message on one row, whatever the folder's name
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_EQ(row_text(s, 0), "veldran: " + input + ":330002: pressure is not a number: \"1000psi\"")
            << screen_dump(s);
        for (int row = 1; row < 25; ++row) {
            EXPECT_EQ(row_text(s, row), "") << "row " << row << "\n" << screen_dump(s);
        }
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
}

// An interrupt, a termination or a hang-up in the middle of a long table
// written to a file ends the program by that signal, and the file holds
// whole rows only: every write ends at a row, and one under way is
// finished first, at one thread and at several.
TEST(TableMode, AnEndingSignalLeavesOnlyWholeRowsInTheFile)
{
    const std::string input = write_long_table("signalled.csv", 1500000);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        for (const std::string jobs : {"1", "3", "8"}) {
            SCOPED_TRACE("signal " + std::to_string(signal_number) + ", --jobs " + jobs);
            const std::string output = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-signalled.out";
            std::fclose(std::fopen(output.c_str(), "wb"));
            PtySession s;
            PtySessionOptions options;
            options.output_file = output;
            options.arguments = {"--table", "--reference", "dak", "--jobs", jobs, input};
            ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
            // Once some rows are out, and long before the last: the file's
            // size is polled every millisecond by stat, since at several
            // threads the table grows by megabytes between two reads of it.
            ASSERT_TRUE(wait_for_output_size(s, output, std::size_t{256} << 10)) << file_size(output);
            signal_program(s, signal_number);
            ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
            EXPECT_EQ(s.end_signal, signal_number);
            const std::string table = file_text(output);
            ASSERT_FALSE(table.empty());
            EXPECT_TRUE(table.ends_with("\r\n")) << table.substr(table.size() - 100);
            std::size_t rows = 0;
            for (std::size_t at = 0; at < table.size();) {
                const std::size_t end = table.find("\r\n", at);
                ASSERT_NE(end, std::string::npos) << "a cut row at the end";
                const std::string row = table.substr(at, end - at);
                EXPECT_EQ(std::count(row.begin(), row.end(), ','), 10) << row;
                at = end + 2;
                ++rows;
            }
            EXPECT_LT(rows, 1500001u) << "the signal came after the last row";
            std::remove(output.c_str());
        }
    }
    std::remove(input.c_str());
}

// With standard error a pipe, as it is in these sessions by default, there
// is no progress line: standard error holds nothing at all.
TEST(TableMode, NoProgressLineWhenStandardErrorIsAPipe)
{
    const std::string input = write_long_table("long-pipe.csv", 330000);
    const std::string output = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-long-pipe.out";
    std::fclose(std::fopen(output.c_str(), "wb"));
    PtySession s;
    PtySessionOptions options;
    options.output_file = output;
    options.arguments = {"--table", input};
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.errors, "");
    EXPECT_EQ(s.terminal_output, "");
    std::remove(output.c_str());
    std::remove(input.c_str());
}

// `veldran --table good.csv - > out.csv` at a terminal: the file's rows are
// written before the program waits for the terminal's first line, each
// typed line's row as soon as it is typed, and an interrupt loses none.
TEST(TableMode, RowsAreWrittenBeforeEachWaitForTheTerminal)
{
    const std::string good = ::testing::TempDir() + std::to_string(::getpid()) + "-veldran-good.csv";
    {
        std::FILE* file = std::fopen(good.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("100,1000,0.65\n", file);
        std::fclose(file);
    }
    const std::string first_row = "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,\r\n";
    const std::string typed_row = "100,1000,0.6,1.489851,1.566012,0.878962,1.066633,1138,\r\n";
    for (const std::string jobs : {"1", "4"}) {
        SCOPED_TRACE("--jobs " + jobs);
        PtySessionOptions options;
        options.output_to_pipe = true;
        options.arguments = {"--table", "--jobs", jobs, good, "-"};
        PtySession s;
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        ASSERT_TRUE(wait_until(
            s, [&] { return ends_with(s.piped_output, first_row); }, 5000))
            << s.piped_output;
        send_keys(s, "100,1000,0.6\r");
        ASSERT_TRUE(wait_until(
            s, [&] { return ends_with(s.piped_output, typed_row); }, 5000))
            << s.piped_output;
        send_keys(s, control_key(s, VINTR));
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.end_signal, SIGINT);
        EXPECT_TRUE(ends_with(s.piped_output, first_row + typed_row)) << s.piped_output;
    }
    std::remove(good.c_str());
}

TEST(Logging, TypedAnswersGoToTheOutputSoTheLogReadsAsThePipeTranscript)
{
    // What the same session writes with both ends pipes.
    PtySession piped;
    ASSERT_NO_FATAL_FAILURE(run_with_both_ends_piped(piped, binary, "  100\n1000\n0.65\n \n0\n"));

    // The keys typed at the terminal, with standard output a pipe, as in
    // `veldran | tee case.log`; one answer edited, and one left empty.
    PtySessionOptions options;
    options.output_to_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
    ASSERT_NO_FATAL_FAILURE(reach_temperature_question_in_pipe(s));
    const std::string erase = control_key(s, VERASE);
    ASSERT_NO_FATAL_FAILURE(type_steps_into_pipe(s, {"109" + erase + "0\r", "1000\r", "0.65\r", "x", "\r"}));
    ASSERT_TRUE(wait_for_end(s)) << s.piped_output;
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.piped_output, piped.piped_output);
    expect_settings_as_at_start(s);
}

TEST(Term, DumbOrNoTermGetsNoScreenSequences)
{
    for (const std::string term : {"dumb", ""}) {
        SCOPED_TRACE("TERM=" + term);
        PtySessionOptions options;
        options.term = term;
        PtySession s;
        ASSERT_TRUE(start_session(s, binary, options)) << s.failure;
        ASSERT_TRUE(reach_first_case_page(s)) << screen_dump(s);
        // The pages scroll by instead of being drawn: each prompt is waited
        // at on the last row.
        for (const auto& [keys, prompt] : {std::pair{"100\r", pressure_prompt}, std::pair{"1000\r", gravity_prompt},
                                           std::pair{"0.65\r", continue_prompt}, std::pair{" ", temperature_prompt}}) {
            send_keys(s, keys);
            ASSERT_TRUE(wait_until(s, [&] { return text_before_cursor(s) == prompt; })) << screen_dump(s);
        }
        send_keys(s, "0\r");
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_EQ(s.terminal_output.find('\x1b'), std::string::npos) << "a screen sequence was written";
        EXPECT_TRUE(screen_contains(s, worked_report[2])) << screen_dump(s);
    }
    // The same session on a terminal that draws clears and homes the screen.
    PtySession drawn;
    ASSERT_TRUE(start_session(drawn, binary)) << drawn.failure;
    ASSERT_TRUE(reach_first_case_page(drawn)) << screen_dump(drawn);
    EXPECT_NE(drawn.terminal_output.find("\x1b[2J"), std::string::npos);
}

// The lines a shell writes when a job stops and is brought back with fg.
const std::string shell_stop_and_fg = "\r\n[1]+  Stopped                 veldran\r\n$ fg\r\nveldran\r\n";

TEST(Signals, AfterStopAndFgThePromptAndTheAnswerSoFarAreWrittenAgain)
{
    for (const Where where : {Where::key_wait, Where::mid_answer}) {
        SCOPED_TRACE(where == Where::key_wait ? "at a key wait" : "mid-answer");
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        if (where == Where::key_wait) {
            ASSERT_NO_FATAL_FAILURE(answer_case(s, "100", "1000", "0.65"));
        } else {
            send_keys(s, "10");
            ASSERT_TRUE(wait_until(s, [&] { return row_text(s, 6) == temperature_prompt + "10"; })) << screen_dump(s);
        }
        send_keys(s, control_key(s, VSUSP));
        ASSERT_TRUE(wait_for_stop(s)) << screen_dump(s);
        // The shell's lines leave the cursor at the start of a fresh row.
        ASSERT_EQ(::write(s.slave, shell_stop_and_fg.data(), shell_stop_and_fg.size()),
                  static_cast<ssize_t>(shell_stop_and_fg.size()));
        ASSERT_TRUE(wait_for_text(s, "$ fg")) << screen_dump(s);
        const int fresh_row = cursor_position(s).row;
        ASSERT_GT(fresh_row, where == Where::key_wait ? 16 : 6) << screen_dump(s);
        signal_program(s, SIGCONT);

        const std::string shown = where == Where::key_wait ? continue_prompt : temperature_prompt + "10";
        ASSERT_TRUE(wait_until(s, [&] {
            return cursor_position(s).row == fresh_row && text_before_cursor(s) == shown;
        })) << screen_dump(s);
        EXPECT_EQ(row_text(s, fresh_row), trimmed(shown));
        // The answer goes on from what was typed before the stop.
        if (where == Where::mid_answer) {
            send_keys(s, "0\r");
            ASSERT_TRUE(wait_until(s, [&] { return text_before_cursor(s) == pressure_prompt; })) << screen_dump(s);
            send_keys(s, "1000\r0.65\r");
            ASSERT_TRUE(wait_for_text(s, worked_report[2])) << screen_dump(s);
        } else {
            send_keys(s, " ");
            ASSERT_TRUE(wait_until(s, [&] { return waits_at(s, 6, temperature_prompt); })) << screen_dump(s);
        }
        EXPECT_FALSE(s.ended);
    }
}

}  // namespace
