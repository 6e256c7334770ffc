#include "dialogue/dialogue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "case_text/notes.h"
#include "case_text/number_scanner.h"
#include "case_text/report.h"
#include "console/console.h"
#include "dialogue/answer_number.h"
#include "dialogue/screen.h"
#include "gas/gas_analysis.h"
#include "gas/gas_case.h"

namespace {

// A prompt whose length is known where it is written.
void prompt(std::string_view text)
{
    console_write(text.data(), text.size());
}

// Every question is 36 characters, its unit padded with spaces, so each
// answer is typed from column 36 whatever the unit.
constexpr std::size_t prompt_length = 36;

struct Prompt {
    char text[prompt_length];
};

Prompt prompt_with_unit(std::string_view question, std::string_view unit)
{
    Prompt prompt{};
    std::size_t at = question.copy(prompt.text, prompt_length);
    at += unit.copy(prompt.text + at, prompt_length - at);
    for (; at < prompt_length; ++at) {
        prompt.text[at] = ' ';
    }
    return prompt;
}

std::string_view text_of(const Prompt& question)
{
    return {question.text, prompt_length};
}

struct Questions {
    // The page's first line and the temperature question, in one write. In
    // deg F the line is as always, and a zero ends. In another unit 0 is an
    // ordinary temperature (0 deg C is a cold day, not a way out), so an
    // answer with no number ends instead, and the line says so.
    char page_start[80 + prompt_length];
    std::size_t page_start_length;
    Prompt pressure;
    UnitChoice units;
};

Questions questions_for(const UnitChoice& units)
{
    Questions questions{};
    questions.units = units;
    questions.pressure = prompt_with_unit("Enter pressure of gas in ", unit_label(units.pressure));
    const Prompt temperature = prompt_with_unit("Enter temperature of gas in ", unit_label(units.temperature));
    std::string_view parts[] = {"\nEnter a zero to exit ", "", "", "\n", text_of(temperature)};
    if (units.temperature != TemperatureUnit::fahrenheit) {
        parts[0] = "\nEnter nothing to exit (0 ";
        parts[1] = unit_label(units.temperature);
        parts[2] = " runs a case) ";
    }
    std::size_t at = 0;
    for (const std::string_view part : parts) {
        at += part.copy(questions.page_start + at, sizeof questions.page_start - at);
    }
    questions.page_start_length = at;
    return questions;
}

// In deg F the temperature is tested as the double answer, before it is
// rounded to single precision, so 1e-50 runs a case instead of exiting; an
// answer with no number reads as 0 and ends too. In another unit only an
// answer with no number ends: an empty one, blanks, text, the end of the
// input. Returns false when the answer ends the program.
bool ask_temperature(const Questions& questions, double& temperature)
{
    prompt({questions.page_start, questions.page_start_length});
    const AnswerNumber answer = read_answer_number();
    temperature = answer.value;
    if (questions.units.temperature == TemperatureUnit::fahrenheit) {
        return temperature != 0.0;
    }
    return answer.has_number;
}

// The three answers as typed, before any conversion.
struct Answers {
    double temperature;
    double pressure;
    double gravity;
};

// With a gas analysis the gravity is its M/M_air, and is not asked for.
Answers ask_pressure_and_gravity(const Questions& questions, double temperature, const CaseSettings& settings)
{
    prompt(text_of(questions.pressure));
    const double pressure = read_answer();
    if (settings.composition) {
        return {temperature, pressure, ideal_gas_gravity(*settings.composition)};
    }
    prompt("Enter specific gravity of gas       ");
    const double gravity = read_answer();
    return {temperature, pressure, gravity};
}

bool beyond_single(double value)
{
    return std::isinf(store_single(value));
}

constexpr std::size_t page_columns = 80;

bool fits_the_page(const char* report, std::size_t length)
{
    std::size_t row_start = 0;
    for (std::size_t at = 0; at <= length; ++at) {
        if (at == length || report[at] == '\n') {
            if (at - row_start > page_columns) {
                return false;
            }
            row_start = at + 1;
        }
    }
    return true;
}

// In deg F and psia the page is as it always was, infinities and all. In
// another unit the page is new, and keeps to the rules of table mode and
// the library: an answer beyond the double or single range, as typed or once
// converted, or a Tr or Pr beyond single precision, is refused in table
// mode's words, and so is a report too wide for the 80-column page. Returns
// the refusal, or an empty text when the case is reported.
std::string_view refusal(const Answers& answers, const CaseRow& row, const char* report, std::size_t length)
{
    const double typed[] = {answers.temperature, answers.pressure, answers.gravity};
    constexpr std::string_view beyond_double[] = {"temperature is beyond the double range",
                                                  "pressure is beyond the double range",
                                                  "gravity is beyond the double range"};
    constexpr std::string_view beyond_range[] = {"temperature is beyond the single range",
                                                 "pressure is beyond the single range",
                                                 "gravity is beyond the single range"};
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        if (std::isinf(typed[i])) {
            return beyond_double[i];
        }
        if (beyond_single(typed[i])) {
            return beyond_range[i];
        }
    }
    if (std::isinf(row.inputs.temperature_f)) {
        return "temperature is beyond the single range in deg F";
    }
    if (std::isinf(row.inputs.pressure_psia)) {
        return "pressure is beyond the single range in psia";
    }
    if (!std::isfinite(row.result.reduced_pressure) || !std::isfinite(row.result.reduced_temperature)) {
        return reduced_beyond_single_text;
    }
    if (!fits_the_page(report, length)) {
        return "a figure is too wide for the 80-column page";
    }
    return {};
}

constexpr int page_rows = 25;
constexpr std::string_view continue_prompt = "\n\nEnter any key to continue ";
// The blank row and the prompt's own row that the continue prompt takes.
constexpr int continue_rows = 2;

// The rows above a case's first line, 0 to 4: new_page's four blank rows,
// and the row its cursor stands on, which the first newline leaves blank.
constexpr int rows_above_first_line = 5;

// The rows above a case's report: those, the exit line, the questions, and
// the row the last answer's Enter leaves blank.
int rows_above_report(const CaseSettings& settings)
{
    const int questions = settings.composition ? 2 : 3;
    return rows_above_first_line + 1 + questions + 1;
}

// The rows a line of so many columns takes on an 80-column terminal: a line
// of exactly 80 leaves the cursor at its end, and the next newline takes it
// down one row, not two.
int rows_of_line(std::size_t columns)
{
    return columns == 0 ? 1 : static_cast<int>((columns + page_columns - 1) / page_columns);
}

// The length of the lines at the start of text, each begun by a newline,
// that fit in so many rows; at least the first line, whatever its rows.
std::size_t fitting_length(const char* text, std::size_t length, int rows)
{
    // Each line takes at most one row more than its columns' whole 80s, so
    // a text whose lines and length are well inside the rows fits without
    // a walk through it: every ordinary report, on every case.
    const auto lines = static_cast<std::size_t>(std::count(text, text + length, '\n'));
    if (rows >= 0 && lines + 1 + length / page_columns <= static_cast<std::size_t>(rows)) {
        return length;
    }
    std::size_t fit = 0;
    std::size_t line_start = 0;
    int used = 0;
    for (std::size_t at = 1; at <= length; ++at) {
        if (at == length || text[at] == '\n') {
            used += rows_of_line(at - line_start - 1);
            if (used > rows && fit > 0) {
                return fit;
            }
            fit = at;
            line_start = at;
        }
    }
    return length;
}

// The report and its extra lines as they fit the 80x25 screen: the lines
// beyond the case page's last row go on a page of their own, after the
// continue prompt's key wait, so the top of no page scrolls away. A report
// that fits is written in one piece, byte for byte as always.
void write_in_pages(const char* text, std::size_t length, int rows)
{
    for (;;) {
        const std::size_t fit = fitting_length(text, length, rows);
        console_write(text, fit);
        if (fit == length) {
            return;
        }
        prompt(continue_prompt);
        wait_key();
        new_page();
        text += fit;
        length -= fit;
        // A page that goes on with the report starts it on the exit line's row.
        rows = page_rows - rows_above_first_line - continue_rows;
    }
}

void report_case(const Answers& answers, const CaseRow& row, const CaseSettings& settings)
{
    const UnitChoice& units = settings.units;
    char report[report_capacity + page_extras_capacity];
    std::size_t length = format_report(report, row, units.pressure);
    length += format_page_extras(report + length, row, settings);
    const bool as_always = units.temperature == TemperatureUnit::fahrenheit && units.pressure == PressureUnit::psia;
    const std::string_view refused = as_always ? std::string_view{} : refusal(answers, row, report, length);
    if (refused.empty()) {
        write_in_pages(report, length, page_rows - rows_above_report(settings) - continue_rows);
        return;
    }
    prompt("\n");
    prompt(refused);
}

}  // namespace

int run_dialogue(const CaseSettings& first_settings, const DialogueHooks& hooks)
{
    CaseSettings settings = first_settings;
    const UnitChoice& units = settings.units;
    Questions questions = questions_for(units);
    if (hooks.opening_pages) {
        prompt("\n\n    Enter Any key ");
    }
    for (bool first = true;; first = false) {
        if (!first || hooks.opening_pages) {
            wait_key();
        }
        if (hooks.next_settings != nullptr && hooks.next_settings(settings)) {
            questions = questions_for(units);
        }
        new_page();
        double temperature = 0.0;
        if (!ask_temperature(questions, temperature)) {
            return 0;
        }
        const Answers answers = ask_pressure_and_gravity(questions, temperature, settings);
        const GasInputs inputs = stored_inputs(answers.temperature, answers.pressure, answers.gravity, units);
        // The report has no notes on the inputs as written.
        const CaseRow row = fill_row(inputs, 0, settings);
        report_case(answers, row, settings);
        prompt(continue_prompt);
        if (hooks.observe_case != nullptr) {
            hooks.observe_case(row, settings);
        }
    }
}
