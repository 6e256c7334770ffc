// Any byte stream as the whole standard input of the program, from its
// entry point: opening screens, key waits, every case, until the program
// ends. The run must end through end_program with status 0, and the
// transcript must hold together: every report has its five lines in order,
// each well formed, and is followed by the continue prompt; the program only
// ever ends at a temperature question.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/entry.h"
#include "memory_console.h"

namespace {

constexpr std::string_view first_prompt = "\n\n    Enter Any key ";
constexpr std::string_view temperature_prompt = "Enter temperature of gas in deg F   ";
constexpr std::string_view continue_line = "Enter any key to continue ";
constexpr std::string_view report_indent = "                     ";
constexpr std::string_view labels[5] = {
    "Reduced pressure    = ", "Reduced temperature = ", "Z factor            = ",
    "Supercomp.          = ", "P/Z                 = ",
};

// A missing figure: "none", and for the first one missing its reason.
bool is_none(std::string_view value)
{
    return value == "none" || value.substr(0, 6) == "none: ";
}

[[noreturn]] void fail(const char* why, std::string_view where)
{
    std::fprintf(stderr, "transcript fault: %s at \"%.*s\"\n", why, static_cast<int>(where.size()), where.data());
    std::abort();
}

bool all_digits(std::string_view s)
{
    if (s.empty()) {
        return false;
    }
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// An exponent's digits: at least two, with no leading zero beyond those two.
bool is_exponent_digits(std::string_view s)
{
    return all_digits(s) && s.size() >= 2 && (s.size() == 2 || s[0] != '0');
}

// A whole number as printf writes one: no leading zero unless it is 0.
bool is_whole_number(std::string_view s)
{
    return all_digits(s) && (s.size() == 1 || s[0] != '0');
}

// A figure beyond fixed notation's reach (10^15 and up, or too small to show
// a digit at its decimals) in six significant digits with an exponent of at
// least two digits: "1.72000e-01", "3.36100e+61".
bool is_exponent_figure(std::string_view s)
{
    const std::size_t e = s.find('e');
    if (e != 7 || s.size() < 11 || s[1] != '.' || s[0] < '1' || s[0] > '9') {
        return false;
    }
    const std::string_view exponent = s.substr(e + 1);
    return all_digits(s.substr(2, 5)) && (exponent[0] == '+' || exponent[0] == '-') &&
           is_exponent_digits(exponent.substr(1));
}

// "%5.<decimals>f" as the report writes it: an optional "-", digits, and for
// six decimals a point and exactly six digits (never inf or nan), all
// right-aligned in at least five characters; or, beyond fixed notation's
// reach, the exponent form.
bool is_field(std::string_view field, int decimals)
{
    std::size_t pad = 0;
    while (pad < field.size() && field[pad] == ' ') {
        ++pad;
    }
    std::string_view text = field.substr(pad);
    const std::size_t expected_pad = text.size() < 5 ? 5 - text.size() : 0;
    if (pad != expected_pad) {
        return false;
    }
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
    }
    if (is_exponent_figure(text)) {
        return true;
    }
    if (decimals == 0) {
        return is_whole_number(text);
    }
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && is_whole_number(text.substr(0, point)) &&
           text.size() - point - 1 == static_cast<std::size_t>(decimals) && all_digits(text.substr(point + 1));
}

std::string_view next_line(std::string_view text, std::size_t& at)
{
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(at, stop - at);
    at = end == std::string_view::npos ? text.size() + 1 : end + 1;
    return line;
}

// Where Z is missing, so are the supercompressibility and P/Z; a Z that a
// rule gave is positive. No line is an infinity or a NaN.
void check_z_lines(const std::string_view values[5])
{
    if (is_none(values[2]) && (!is_none(values[3]) || !is_none(values[4]))) {
        fail("a figure worked out from a Z that is missing", values[3]);
    }
    if (is_none(values[2])) {
        return;
    }
    const std::string z(values[2]);
    if (!(std::strtod(z.c_str(), nullptr) > 0)) {
        fail("a Z factor that is not positive", values[2]);
    }
}

void check_report(std::string_view text, std::size_t& at, std::string_view first)
{
    std::string_view values[5];
    std::string_view line = first;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            line = next_line(text, at);
        }
        if (line.substr(0, report_indent.size()) != report_indent ||
            line.substr(report_indent.size(), labels[i].size()) != labels[i]) {
            fail("a report line missing or out of order", line);
        }
        values[i] = line.substr(report_indent.size() + labels[i].size());
        if (!is_none(values[i]) && !is_field(values[i], i == 4 ? 0 : 6)) {
            fail("a malformed report value", line);
        }
    }
    check_z_lines(values);
    if (next_line(text, at) != "" || next_line(text, at) != continue_line) {
        fail("a report not followed by the continue prompt", line);
    }
}

void check_transcript(std::string_view output)
{
    const std::size_t start = output.find(first_prompt);
    if (start == std::string_view::npos) {
        fail("no first prompt", output.substr(0, 200));
    }
    // Before the first prompt stand the opening screens, whose rows may be
    // indented like a report; the dialogue's rows come after it.
    const std::string_view dialogue = output.substr(start + first_prompt.size());
    std::size_t at = 0;
    while (at <= dialogue.size()) {
        const std::string_view line = next_line(dialogue, at);
        if (line.substr(0, report_indent.size()) == report_indent) {
            check_report(dialogue, at, line);
        }
    }
    const std::size_t last_question = dialogue.rfind(temperature_prompt);
    if (last_question == std::string_view::npos) {
        fail("the program ended before any temperature question", dialogue.substr(0, 200));
    }
    const std::string_view after = dialogue.substr(last_question + temperature_prompt.size());
    const std::size_t newline = after.find('\n');
    if (newline != std::string_view::npos && newline + 1 != after.size()) {
        fail("the program went on after its last temperature answer", after.substr(0, 200));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    memory_console_load(data, size);
    const int status = run_interactive();
    if (status != 0) {
        std::fprintf(stderr, "the program ended with status %d\n", status);
        std::abort();
    }
    check_transcript(memory_console_output());
    return 0;
}
