// The library against the program: random cases typed into the dialogue on
// a pipe, and the same answers given to the library, whose figures and
// digits must rebuild every report byte for byte, and whose report text
// must be the same rows.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "run_program.h"

namespace {

constexpr int case_count = 100000;

// Answers as a user might type them: ordinary cases in every band, and
// beyond them negative, tiny, huge and odd-gravity ones.
double random_answer(std::mt19937_64& engine, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(engine);
}

struct Answers {
    std::string temperature_f;
    std::string pressure_psia;
    std::string gravity;
};

std::string text(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

Answers random_answers(std::mt19937_64& engine)
{
    const double kind = random_answer(engine, 0, 1);
    double temperature = random_answer(engine, -200, 800);
    double pressure = random_answer(engine, 0, 15000);
    double gravity = random_answer(engine, 0.55, 1.2);
    if (kind > 0.9) {
        temperature = random_answer(engine, -1e4, 1e4);
        pressure = std::pow(10.0, random_answer(engine, -30, 30)) * (random_answer(engine, 0, 1) < 0.2 ? -1 : 1);
        gravity = random_answer(engine, -6, 6);
    }
    return {text(temperature), text(pressure), text(gravity)};
}

// One report line: the label, then the figure right-aligned in five
// characters, as the report's fields are.
std::string line(std::string_view label, const char* figure)
{
    std::string padded(figure);
    if (padded.size() < 5) {
        padded.insert(0, 5 - padded.size(), ' ');
    }
    return "\n                     " + std::string(label) + "= " + padded;
}

std::string figure(double value, int decimals)
{
    char buffer[VELDRAN_FIGURE_TEXT_CAPACITY];
    EXPECT_EQ(veldran_figure_text(value, decimals, buffer, sizeof buffer, nullptr), VELDRAN_OK);
    return buffer;
}

std::string library_report(const Answers& answers, int& no_rule_cases)
{
    veldran_figures f{};
    const veldran_status status = veldran_compute(std::strtod(answers.temperature_f.c_str(), nullptr),
                                                  std::strtod(answers.pressure_psia.c_str(), nullptr),
                                                  std::strtod(answers.gravity.c_str(), nullptr), &f);
    EXPECT_TRUE(status == VELDRAN_OK || status == VELDRAN_NO_RULE) << veldran_status_text(status);
    // A reduced value is NaN where its pseudo-critical is not above 0; the
    // first figure missing says why.
    const bool has_pr = !std::isnan(f.reduced_pressure);
    const bool has_tr = !std::isnan(f.reduced_temperature);
    std::string report = has_pr ? line("Reduced pressure    ", figure(f.reduced_pressure, 6).c_str())
                                : "\n                     Reduced pressure    = none: Ppc is not positive";
    report += has_tr ? line("Reduced temperature ", figure(f.reduced_temperature, 6).c_str())
                     : (has_pr ? "\n                     Reduced temperature = none: Tpc is not positive"
                               : "\n                     Reduced temperature = none");
    if (status == VELDRAN_NO_RULE) {
        ++no_rule_cases;
        const std::string why = has_pr && has_tr ? ": Tr is outside 1.05 to 3.0" : "";
        return report + "\n                     Z factor            = none" + why +
               "\n                     Supercomp.          = none" +
               "\n                     P/Z                 = none";
    }
    return report + line("Z factor            ", figure(f.z_factor, 6).c_str()) +
           line("Supercomp.          ", figure(f.supercompressibility, 6).c_str()) +
           line("P/Z                 ", figure(f.p_over_z, 0).c_str());
}

std::string library_report_text(const Answers& answers)
{
    char text[VELDRAN_REPORT_TEXT_CAPACITY];
    const veldran_status status = veldran_report_text(
        std::strtod(answers.temperature_f.c_str(), nullptr), std::strtod(answers.pressure_psia.c_str(), nullptr),
        std::strtod(answers.gravity.c_str(), nullptr), text, sizeof text, nullptr);
    EXPECT_TRUE(status == VELDRAN_OK || status == VELDRAN_NO_RULE) << veldran_status_text(status);
    return text;
}

TEST(LibraryAgainstTheDialogue, RandomCasesGiveTheSameReports)
{
    std::mt19937_64 engine(15);
    std::vector<Answers> cases;
    std::string script = "\n\n";
    while (cases.size() < case_count) {
        Answers answers = random_answers(engine);
        if (std::strtod(answers.temperature_f.c_str(), nullptr) == 0.0) {
            continue;  // a zero temperature ends the dialogue
        }
        script += answers.temperature_f + "\n" + answers.pressure_psia + "\n" + answers.gravity + "\n\n";
        cases.push_back(std::move(answers));
    }
    const ProgramRun run = run_program(VELDRAN_BINARY, script + "0\n", false, 600);
    ASSERT_EQ(run.exit_status, 0) << run.errors;

    const std::string_view report_start = "\n                     Reduced pressure    = ";
    int no_rule_cases = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string expected = library_report(cases[i], no_rule_cases);
        at = run.output.find(report_start, at);
        ASSERT_NE(at, std::string::npos) << "the program wrote only " << i << " reports";
        ASSERT_EQ(run.output.substr(at, expected.size()), expected)
            << "case " << i << ": " << cases[i].temperature_f << " deg F, " << cases[i].pressure_psia
            << " psia, gravity " << cases[i].gravity;
        // The library's own report text: the same rows, each ended by a line feed.
        ASSERT_EQ("\n" + library_report_text(cases[i]), expected + "\n") << "case " << i;
        at += expected.size();
    }
    EXPECT_EQ(run.output.find(report_start, at), std::string::npos) << "more reports than cases";
    // Both kinds of report were met, so the comparison covered both.
    EXPECT_GT(no_rule_cases, case_count / 100);
    EXPECT_LT(no_rule_cases, case_count / 2);
}

}  // namespace
