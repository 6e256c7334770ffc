// The built program's command line through pipes: help, version, refusals.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;
const std::string hint = "Try 'veldran --help' for more information.\n";

ProgramRun run_with(const std::vector<std::string>& arguments, const std::string& input = "")
{
    std::vector<std::string> command{binary};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_command(command, input);
}

// A shell line, with $VELDRAN standing for the program.
ProgramRun run_shell(const std::string& line)
{
    return run_command({"/bin/sh", "-c", "VELDRAN='" + binary + "'; " + line}, "");
}

TEST(CommandLine, HelpAndVersionWriteTheirTextAndStartNoSession)
{
    const ProgramRun help = run_with({"--help"}, "\n\n100\n1000\n0.65\n\n0\n");
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.output.rfind("Usage: veldran", 0), 0u) << help.output;
    EXPECT_EQ(help.output.find("Enter"), std::string::npos) << "a session started";
    EXPECT_EQ(run_with({"-h"}).output, help.output);

    const ProgramRun version = run_with({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_EQ(version.output.substr(0, version.output.find('\n')), std::string("veldran ") + PROJECT_VERSION);
    EXPECT_EQ(run_with({"-V"}).output, version.output);
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(CommandLine, RefusedArgumentsGiveStatus2AndTheReasonOnStandardError)
{
    const RefusedCase cases[] = {
        {{"--frobnicate"}, "veldran: unknown option '--frobnicate'\n"},
        {{"-x"}, "veldran: unknown option '-x'\n"},
        {{"case.txt"}, "veldran: unexpected argument 'case.txt'\n"},
        {{"--", "--help"}, "veldran: unexpected argument '--help'\n"},
        {{"--version=2"}, "veldran: no value is allowed in '--version=2'\n"},
        {{"-xV"}, "veldran: unknown option '-x'\n"},
        // An argument is shown escaped: it cannot move the cursor, set the
        // window title or start a line of its own.
        {{"\x1b[2J"}, "veldran: unexpected argument '\\x1b[2J'\n"},
        {{"x\x1b]0;TITLE\x07\nveldran: all OK"},
         "veldran: unexpected argument 'x\\x1b]0;TITLE\\x07\\x0aveldran: all OK'\n"},
        {{"--table", "--reference", "it's \\"},
         "veldran: --reference takes only dak, hy, aga8 or gerg, not 'it\\'s \\\\'\n"},
        {{"d\xc3\xa9j\xc3\xa0-vu\xc2\x9b"}, "veldran: unexpected argument 'd\xc3\xa9j\xc3\xa0-vu\\xc2\\x9b'\n"},
        {{std::string(300, 'a')}, "veldran: unexpected argument '" + std::string(253, 'a') + "...'\n"},
    };
    for (const RefusedCase& c : cases) {
        const ProgramRun run = run_with(c.arguments, "\n\n100\n1000\n0.65\n\n0\n");
        EXPECT_EQ(run.exit_status, 2) << c.message;
        EXPECT_EQ(run.errors, c.message + hint);
        EXPECT_EQ(run.output, "") << c.message;
    }
}

TEST(CommandLine, DoubleDashAloneRunsTheDialogueAsWithoutArguments)
{
    const std::string input = "\n\n100\n1000\n0.65\n\n0\n";
    const ProgramRun plain = run_with({}, input);
    const ProgramRun ended = run_with({"--"}, input);
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_NE(plain.output.find("Z factor            = 0.864296"), std::string::npos);
    EXPECT_EQ(ended.exit_status, 0);
    EXPECT_EQ(ended.output, plain.output);
    EXPECT_EQ(ended.errors, "");
}

// The help's example line is run as printed, so the help cannot drift from
// what the program does.
TEST(CommandLine, TheHelpsScriptedExampleRunsOneCase)
{
    const std::string help = run_with({"--help"}).output;
    const std::size_t start = help.find("  printf ");
    ASSERT_NE(start, std::string::npos) << help;
    std::string line = help.substr(start, help.find('\n', start) - start);
    const std::size_t program = line.rfind("| veldran");
    ASSERT_NE(program, std::string::npos) << line;
    line.replace(program, std::string("| veldran").size(), "| \"$VELDRAN\"");
    const ProgramRun run = run_shell(line);
    EXPECT_EQ(run.exit_status, 0) << line;
    EXPECT_NE(run.output.find("Z factor            = 0.864296"), std::string::npos) << run.output;
    EXPECT_NE(run.output.rfind("Enter temperature of gas in deg F   0\n"), std::string::npos) << run.output;
}

TEST(CommandLine, HelpThatCannotBeWrittenGivesStatus1AndTheReason)
{
    const ProgramRun full = run_shell("\"$VELDRAN\" --help >/dev/full");
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_EQ(full.errors, "veldran: cannot write to standard output: No space left on device\n");
    const ProgramRun closed = run_shell("\"$VELDRAN\" --version >&-");
    EXPECT_EQ(closed.exit_status, 1);
    EXPECT_EQ(closed.errors, "veldran: cannot write to standard output: Bad file descriptor\n");
}

}  // namespace
