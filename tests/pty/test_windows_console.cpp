// The Windows build on a pseudo-terminal, under wine, which turns what the
// terminal sends into console key events and draws the console on the
// terminal: the case page, the Windows editing keys, key waits, and the ways
// out with the terminal's settings as found. Run with VELDRAN_RUN_COMMAND
// set to the command line, such as "wine build-windows/veldran.exe".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "case_page.h"
#include "pty_session.h"

namespace {

// The low byte of STATUS_CONTROL_C_EXIT (0xC000013A), as wine's process
// exits with it.
constexpr int control_c_exit_status = 0x3A;

void start(PtySession& s)
{
    const char* command = std::getenv("VELDRAN_RUN_COMMAND");
    ASSERT_TRUE(command != nullptr && *command != '\0')
        << "these tests run the Windows build: set VELDRAN_RUN_COMMAND=\"wine build-windows/veldran.exe\"";
    ASSERT_TRUE(start_session(s, "veldran.exe")) << s.failure;
    // Wine draws a page in several writes, so each key waits for its own
    // prompt, not for any change of the screen: a second space would go
    // into the first answer.
    ASSERT_TRUE(wait_until(s, [&] { return text_before_cursor(s) == "     Enter any key "; })) << screen_dump(s);
    send_keys(s, " ");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 24, "    Enter Any key "));
    send_keys(s, " ");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
}

// Types each step once the echo of the one before is on the screen, so that
// wine reads every step as keys of its own (a lone Escape, say).
void type_steps(PtySession& s, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        const std::string before = screen_dump(s);
        send_keys(s, step);
        ASSERT_TRUE(wait_until(s, [&] { return screen_dump(s) != before; })) << "after " << step << "\n"
                                                                             << screen_dump(s);
    }
}

void expect_case_page(const PtySession& s, const std::string& t, const std::string& p, const std::string& g)
{
    std::vector<std::string> rows(25);
    rows[5] = "Enter a zero to exit";
    rows[6] = trimmed(temperature_prompt + t);
    rows[7] = trimmed(pressure_prompt + p);
    rows[8] = trimmed(gravity_prompt + g);
    for (std::size_t i = 0; i < worked_report.size(); ++i) {
        rows[10 + i] = worked_report[i];
    }
    rows[16] = trimmed(continue_prompt);
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(row_text(s, row), rows[static_cast<std::size_t>(row)]) << "row " << row << "\n" << screen_dump(s);
    }
    EXPECT_TRUE(waits_at(s, 16, continue_prompt)) << screen_dump(s);
}

void expect_settings_as_at_start(const PtySession& s)
{
    EXPECT_EQ(settings_text(terminal_settings(s)), settings_text(s.settings_at_start));
}

TEST(WindowsConsole, CasePageWithOneEraseWhileTyping)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    ASSERT_NO_FATAL_FAILURE(type_steps(s, {"1", "0", "5", "\x7f", "0"}));
    EXPECT_EQ(row_text(s, 6), temperature_prompt + "100");
    send_keys(s, "\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
    send_keys(s, "1000\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
    send_keys(s, "0.65\r");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65");
    EXPECT_EQ(s.errors, "");
}

// Each edit of the pressure answer must leave 1000 on its row, and the
// report shows that the program read 1000.
TEST(WindowsConsole, EditingKeys)
{
    const struct {
        const char* name;
        std::vector<std::string> steps;
    } edits[] = {
        {"Escape erases the whole answer", {"9", "9", "9", "\x1b", "1000"}},
        {"Backspace erases a whole UTF-8 character", {"1000", "\xc3\xa9", "\x7f"}},
        // A terminal has no Ctrl+Backspace of its own: wine reads ESC DEL as
        // Ctrl+Alt+Backspace, with the Ctrl state that makes it a word erase.
        {"Ctrl+Backspace erases the last word", {"1000 ", "12", "34", "\x1b\x7f"}},
        // With the digits after it in the same write: the cursor key alone would
        // change nothing on the screen to wait for.
        {"a cursor key leaves no trace", {"10", "\x1b[D00"}},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        send_keys(s, "100\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 7, pressure_prompt));
        ASSERT_NO_FATAL_FAILURE(type_steps(s, edit.steps));
        send_keys(s, "\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 8, gravity_prompt));
        EXPECT_EQ(trimmed(row_text(s, 7)), pressure_prompt + "1000");
        send_keys(s, "0.65\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        expect_case_page(s, "100", "1000", "0.65");
    }
}

TEST(WindowsConsole, ContinueKeysCloseTheWaitAndLeaveNoTrace)
{
    const struct {
        const char* name;
        std::string bytes;
    } keys[] = {
        {"Up arrow", "\x1b[A"},
        {"F5", "\x1b[15~"},
        {"Escape", "\x1b"},
        {"e acute", "\xc3\xa9"},
    };
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        send_keys(s, "100\r1000\r0.65\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        send_keys(s, key.bytes);
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
        EXPECT_EQ(row_text(s, 6), trimmed(temperature_prompt)) << "the key shows nowhere\n" << screen_dump(s);
        EXPECT_EQ(row_text(s, 16), "") << screen_dump(s);
    }
}

TEST(WindowsConsole, WaysOutLeaveTheTerminalAsFound)
{
    const struct {
        const char* name;
        bool mid_answer;
        std::string keys;
        int exit_status;
    } ways[] = {
        {"Ctrl-C at a key wait", false, "\x03", control_c_exit_status},
        {"Ctrl-C while an answer is typed", true, "\x03", control_c_exit_status},
        {"a zero temperature", false, "x0\r", 0},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        PtySession s;
        ASSERT_NO_FATAL_FAILURE(start(s));
        send_keys(s, "100\r1000\r0.65\r");
        ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
        if (way.mid_answer) {
            send_keys(s, "x");
            ASSERT_NO_FATAL_FAILURE(wait_at(s, 6, temperature_prompt));
            ASSERT_NO_FATAL_FAILURE(type_steps(s, {"12"}));
        }
        send_keys(s, way.keys);
        ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
        EXPECT_EQ(s.end_signal, 0);
        EXPECT_EQ(s.exit_status, way.exit_status);
        expect_settings_as_at_start(s);
        EXPECT_EQ(s.errors, "");
    }
}

// Table mode at a console, its output redirected: each row is written as
// soon as its line is typed, not at the end of the input, on one thread or
// with --jobs.
TEST(WindowsConsole, TableRowsAreWrittenAsTheirLinesAreTyped)
{
    const std::string row = "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,\r\n";
    for (const std::string jobs : {"1", "4"}) {
        SCOPED_TRACE("--jobs " + jobs);
        PtySessionOptions options;
        options.output_to_pipe = true;
        options.arguments = {"--table", "--jobs", jobs};
        PtySession s;
        ASSERT_TRUE(start_session(s, "veldran.exe", options)) << s.failure;
        // Wine takes the terminal as the console's input once the program
        // first reads it; keys typed before then are lost.
        ASSERT_TRUE(wait_until(s, [&] { return echo_and_canonical_off(terminal_settings(s)); }));
        send_keys(s, "100,1000,0.65\r");
        ASSERT_TRUE(wait_until(
            s, [&] { return ends_with(s.piped_output, row); }, 10000))
            << s.piped_output;
        // Ctrl-C ends it (by the system's own handler: table mode sets
        // none), and the row stays written.
        send_keys(s, "\x03");
        ASSERT_TRUE(wait_for_end(s)) << s.piped_output;
        EXPECT_TRUE(ends_with(s.piped_output, row)) << s.piped_output;
    }
}

// A paste with CR LF line ends: each CR LF is one Enter, as in a pipe.
TEST(WindowsConsole, PastedCrLfLineEndsAreOneEnterEach)
{
    PtySession s;
    ASSERT_NO_FATAL_FAILURE(start(s));
    send_keys(s, "100\r\n1000\r\n0.65\r\n");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65");
}

TEST(WindowsConsole, PipedInputDrawsTheSamePageOnTheConsole)
{
    PtySessionOptions options;
    options.input_from_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, "veldran.exe", options)) << s.failure;
    // The pipe's answers are echoed on the console by the pipe's rules, so the
    // page shows the rows a typed case shows.
    send_keys(s, "  100\n1000\r\n0.65\n");
    ASSERT_NO_FATAL_FAILURE(wait_at(s, 16, continue_prompt));
    expect_case_page(s, "100", "1000", "0.65");
    end_piped_input(s);
    ASSERT_TRUE(wait_for_end(s)) << screen_dump(s);
    EXPECT_EQ(s.exit_status, 0);
    expect_settings_as_at_start(s);
}

TEST(WindowsConsole, TypedAnswersGoToARedirectedOutputAsThePipeTranscriptShowsThem)
{
    // What the same session writes with both ends pipes.
    PtySession piped;
    ASSERT_NO_FATAL_FAILURE(run_with_both_ends_piped(piped, "veldran.exe", "  100\n1000\n0.65\n \n0\n"));

    // The keys typed on the console, with standard output redirected, as in
    // `veldran | tee case.log`: the echo goes to the console, the log to the
    // output. One answer edited, and one left empty. (Wine draws the console
    // on the terminal only while standard error is the terminal too, and the
    // harness collects standard error, so the echo is not looked at here.)
    PtySessionOptions options;
    options.output_to_pipe = true;
    PtySession s;
    ASSERT_TRUE(start_session(s, "veldran.exe", options)) << s.failure;
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(wait_until(s, [&] { return ends_with(s.piped_output, "key "); })) << s.piped_output;
        ASSERT_NO_FATAL_FAILURE(type_steps_into_pipe(s, {" "}));
    }
    ASSERT_TRUE(wait_until(s, [&] { return ends_with(s.piped_output, temperature_prompt); })) << s.piped_output;
    ASSERT_NO_FATAL_FAILURE(type_steps_into_pipe(s, {"109\x7f"
                                                     "0\r",
                                                     "1000\r", "0.65\r", "x", "\r"}));
    ASSERT_TRUE(wait_for_end(s)) << s.piped_output;
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(s.piped_output, piped.piped_output);
    expect_settings_as_at_start(s);
}

}  // namespace
