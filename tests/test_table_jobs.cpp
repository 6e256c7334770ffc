// Table mode on several threads against one: at --jobs 1, 2, 7 and 64 the
// same bytes, the same messages with the same line numbers and the same exit
// status, from a file and from a pipe, on inputs with bad rows, CR LF and
// lone CR line ends, blank and comment lines, lines across the boundaries of
// the blocks the input is cut into, a line longer than a block, and blocks
// whose messages outgrow their output. Built under ThreadSanitizer as well
// (make test-thread), where a data race ends the program with status 66.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

const std::string binary = VELDRAN_BINARY;

ProgramRun run_table(const std::string& jobs, const std::string& input, bool as_file,
                     const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = command_for(binary);
    command.insert(command.end(), {"--table", "--jobs", jobs});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_command(command, input, as_file, 300);
}

// Rows of every kind, roughly one line in eight a fault of some kind, with
// line ends of all three kinds; about size bytes.
std::string mixed_table(std::size_t size, unsigned seed)
{
    std::mt19937 engine(seed);
    const char* const odd_lines[] = {
        "",         "   ",     "# a comment", "100;1000;0.65", "100 1000 .65",   "1e2,1e3,.65",   "x,1000,0.65",
        "100,1000", "1,2,3,4", "\"1\",2,3",   "1e999,1,1",     "-100,1000,0.65", "800,1000,0.65", "100,100000,0.65"};
    const char* const ends[] = {"\n", "\r\n", "\r"};
    std::string table = "temperature,pressure,gravity\n";
    while (table.size() < size) {
        if (engine() % 8 == 0) {
            table += odd_lines[engine() % std::size(odd_lines)];
        } else {
            table += std::to_string(40 + engine() % 260) + "." + std::to_string(engine() % 10) + "," +
                     std::to_string(50 + engine() % 5950) + ",0." + std::to_string(550 + engine() % 300);
        }
        table += ends[engine() % 8 == 0 ? 1 + engine() % 2 : 0];
    }
    return table;
}

struct JobsCase {
    const char* name;
    std::string input;
    std::vector<std::string> arguments = {};
};

std::vector<JobsCase> jobs_cases()
{
    constexpr std::size_t block = std::size_t{1} << 17;  // the bytes of one block of input
    std::vector<JobsCase> cases;
    cases.push_back({"a mixed table of 3 MB", mixed_table(3000000, 1)});
    // A CR LF split by a block boundary, a line ending exactly at one, and
    // a last line without a line end.
    std::string split = "100,1000,0.65\n";
    while (split.size() < block - 1) {
        split += "100,1000,0.65\n";
    }
    split.resize(block - 1);
    split += "\r\n100,1000,0.65\n";
    split += std::string(block - 15, '#') + "\n" + "1,2\n200,2000,0.7";
    cases.push_back({"line ends at the block boundaries", split});
    // A line longer than a block between ordinary ones, and one of blanks.
    cases.push_back({"lines longer than a block", mixed_table(300000, 2) + "0." + std::string(3 * block, '0') +
                                                      "1,1000,0.65\n" + std::string(2 * block, ' ') + "\r\n" +
                                                      mixed_table(300000, 3)});
    // Blocks that are all faults: their messages outgrow a block's output.
    std::string faults;
    while (faults.size() < 4 * block) {
        faults += "x\n1,2\n";
    }
    cases.push_back({"a block of faults", faults + mixed_table(200000, 4)});
    cases.push_back({"a header alone", "T,P,G\n"});
    cases.push_back({"nothing", ""});
    // Units a header names after more than a block of comments: every block
    // after it is computed in them; one out of its column ends the run.
    const std::string comments = std::string(block, '#') + "\n" + std::string(block / 2, '#') + "\n";
    std::string rows = mixed_table(400000, 5);
    rows.erase(0, rows.find('\n') + 1);
    cases.push_back(
        {"a header's units after a block of comments", comments + "temperature_c,pressure_barg,g\n" + rows});
    cases.push_back({"a unit out of its column", comments + "pressure_bara,temperature_c,g\n" + rows});
    cases.push_back({"a header that differs from an option",
                     comments + "temperature_k,pressure_psia,g\n" + rows,
                     {"--temperature-unit", "C"}});
    // Decimal commas go through the strict reader only.
    std::string commas = rows;
    for (char& c : commas) {
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    }
    cases.push_back({"decimal commas in deg C and bar(g)",
                     "temperature;pressure;gravity\n" + commas,
                     {"--decimal-comma", "--temperature-unit", "c", "--pressure-unit", "barg", "--atmosphere", "1,0"}});
    return cases;
}

TEST(TableJobs, EveryNumberOfThreadsGivesTheSameBytesMessagesAndStatus)
{
    for (const JobsCase& c : jobs_cases()) {
        for (const bool as_file : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (as_file ? ", from a file" : ", from a pipe"));
            const ProgramRun one = run_table("1", c.input, as_file, c.arguments);
            ASSERT_FALSE(one.timed_out) << one.wait_state;
            EXPECT_EQ(one.signal, 0);
            if (one.exit_status == 2) {
                // A header refused: nothing written, and why on standard error.
                EXPECT_EQ(one.output, "");
                EXPECT_NE(one.errors, "");
            } else {
                EXPECT_NE(one.output.find("\r\n"), std::string::npos);
            }
            for (const char* jobs : {"2", "7", "64"}) {
                const ProgramRun many = run_table(jobs, c.input, as_file, c.arguments);
                EXPECT_FALSE(many.timed_out) << jobs << ": " << many.wait_state;
                EXPECT_EQ(many.exit_status, one.exit_status) << jobs;
                EXPECT_EQ(many.signal, 0) << jobs;
                EXPECT_TRUE(many.output == one.output)
                    << "--jobs " << jobs << ": " << many.output.size() << " bytes against " << one.output.size();
                EXPECT_EQ(many.errors, one.errors) << jobs;
            }
        }
    }
}

}  // namespace
