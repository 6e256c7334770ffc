// The cross check of another build of veldran against this one: a cross-built
// binary under qemu-user or wine, or a build with other arithmetic.
//
// It writes one dialogue script: the two opening keys, then for every case the
// three answers and the key after the report, and a closing "0". The cases are
// N seeded random cases of the arithmetic check (random_case) followed by the
// near-midpoint table (near_midpoint_cases.h). It runs this build's veldran on
// the script and checks every report against the MPFR reference, then runs the
// other command on the same script and compares its output with this build's
// byte for byte. The same cases then go as one table through table mode with
// each set of options in table_runs (the reference methods, the sour-gas
// correction, the pseudo-critical rules with Piper's and Kay's over a gas
// analysis, AGA8 DETAIL and GERG-2008 over gas analyses, and the properties,
// in field and SI units), and the two builds' tables must be the same bytes too. Exit
// status 0 when everything matches, 1 with the first difference on standard error, 2 on a usage error.
//
// Reuse it from any test or by hand:
//   cross_check [--cases N] [--seed S] [--timeout SECONDS] -- COMMAND WORDS...
//   cross_check --cases 100000 -- qemu-aarch64 build-aarch64/veldran
//   cross_check --cases 100000 -- wine build-windows/veldran.exe
//   cross_check --script [--cases N] [--seed S] > cases   (the script alone)
// With no COMMAND only this build is checked against the reference. The
// native binary it compares with is the one it was built beside; --native
// PATH names another. tests/fidelity/CMakeLists.txt has the ctest entries
// that run it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fidelity.h"
#include "near_midpoint_cases.h"
#include "reference.h"
#include "run_program.h"

namespace {

struct Options {
    unsigned long long cases = 100000;
    std::uint64_t seed = 1;
    int timeout_seconds = 900;
    bool script_only = false;
    std::string native = VELDRAN_BINARY;
    std::vector<std::string> command;
};

// The shortest text that the dialogue reads back as this float: nine
// significant digits always come back to the same float, and the decimal is
// so close to it that the double in between cannot move it to a neighbour.
std::string answer_for(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A case whose temperature answer reads as zero would end the run.
bool usable(const Inputs& inputs)
{
    return static_cast<float>(std::strtod(answer_for(inputs.temperature_f).c_str(), nullptr)) != 0.0F;
}

std::vector<Inputs> script_cases(const Options& options)
{
    std::vector<Inputs> cases;
    std::mt19937_64 engine(options.seed);
    while (cases.size() < options.cases) {
        const Inputs inputs = random_case(engine);
        if (usable(inputs)) {
            cases.push_back(inputs);
        }
    }
    for (const NearMidpointCase& c : near_midpoint_cases) {
        cases.push_back({c.temperature_f, c.pressure_psia, c.gravity});
    }
    return cases;
}

std::string script_for(const std::vector<Inputs>& cases)
{
    std::string script = "\n\n";
    for (const Inputs& c : cases) {
        script +=
            answer_for(c.temperature_f) + "\n" + answer_for(c.pressure_psia) + "\n" + answer_for(c.gravity) + "\n\n";
    }
    return script + "0\n";
}

const std::string_view report_start = "\n                     Reduced pressure    = ";

// Every report in the native output, in order, equals the reference's.
bool reports_match_reference(const std::string& output, const std::vector<Inputs>& cases)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Inputs& c = cases[i];
        const std::string expected =
            reference_report(c.pressure_psia, reference_case(c.temperature_f, c.pressure_psia, c.gravity));
        at = output.find(report_start, at);
        if (at == std::string::npos || output.compare(at, expected.size(), expected) != 0) {
            std::fprintf(stderr, "case %zu (%s deg F, %s psia, gravity %s): report differs from the reference\n%s\n", i,
                         answer_for(c.temperature_f).c_str(), answer_for(c.pressure_psia).c_str(),
                         answer_for(c.gravity).c_str(),
                         at == std::string::npos ? "(missing)" : output.substr(at, expected.size()).c_str());
            std::fprintf(stderr, "reference%s\n", expected.c_str());
            return false;
        }
        at += expected.size();
    }
    return true;
}

// The case that holds the first differing byte, by counting reports before it.
std::size_t case_at(const std::string& output, std::size_t offset)
{
    std::size_t count = 0;
    for (std::size_t at = output.find(report_start); at != std::string::npos && at < offset;
         at = output.find(report_start, at + 1)) {
        ++count;
    }
    return count;
}

bool outputs_match(const ProgramRun& native, const ProgramRun& other, const std::vector<Inputs>& cases)
{
    if (other.timed_out || other.signal != 0 || other.exit_status != 0) {
        std::fprintf(stderr, "the command %s (exit status %d, signal %d)\n%s\n",
                     other.timed_out ? "timed out" : "failed", other.exit_status, other.signal, other.errors.c_str());
        return false;
    }
    const std::string& a = native.output;
    const std::string& b = other.output;
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) {
        ++first;
    }
    if (first == a.size() && first == b.size()) {
        return true;
    }
    const std::size_t index = case_at(a, first);
    std::fprintf(stderr, "outputs differ at byte %zu (lengths %zu and %zu), in case %zu", first, a.size(), b.size(),
                 index);
    if (index > 0 && index <= cases.size()) {
        const Inputs& c = cases[index - 1];
        std::fprintf(stderr, " (%s deg F, %s psia, gravity %s)", answer_for(c.temperature_f).c_str(),
                     answer_for(c.pressure_psia).c_str(), answer_for(c.gravity).c_str());
    }
    const std::size_t from = first > 200 ? first - 200 : 0;
    std::fprintf(stderr, "\nthis build:\n%s\nthe command:\n%s\n", a.substr(from, 400).c_str(),
                 b.substr(from, 400).c_str());
    return false;
}

// The table runs compared between the builds: every column that is not
// in the dialogue's report, in each unit system.
const std::vector<std::string> table_runs[] = {
    {"--table", "--reference", "dak,hy", "--properties"},
    {"--table", "--reference", "dak,hy", "--properties", "--z-from", "hy", "--pseudo-critical", "sutton", "--h2s",
     "0.1", "--co2", "0.05"},
    {"--table", "--properties", "--z-from", "dak", "--h2s", "0.3", "--temperature-unit", "C", "--pressure-unit",
     "bara"},
    {"--table", "--properties", "--co2", "0.2", "--temperature-unit", "K", "--pressure-unit", "MPa", "--standard",
     "288.15,0.101325"},
    {"--table", "--properties", "--pseudo-critical", "piper", "--h2s", "0.05", "--co2", "0.1", "--n2", "0.08"},
    {"--table", "--properties", "--pressure-unit", "bara", "--composition",
     "CH4=90.5%,N2=2.5%,CO2=3.1%,C2=2.2%,C3=0.7%,iC4=0.1%,nC4=0.2%,H2S=0.6%,He=0.05%"},
    {"--table", "--reference", "dak,aga8", "--properties", "--z-from", "aga8", "--composition",
     "CH4=96.5222%,N2=0.2595%,CO2=0.5956%,C2=1.8186%,C3=0.4596%,iC4=0.0977%,nC4=0.1007%,iC5=0.0473%,nC5=0.0324%,"
     "nC6=0.0664%"},
    {"--table", "--reference", "aga8", "--pressure-unit", "MPa", "--temperature-unit", "K", "--composition",
     "C1=77.824%,N2=2%,CO2=6%,C2=8%,C3=3%,iC4=0.15%,nC4=0.3%,iC5=0.05%,nC5=0.165%,nC6=0.215%,nC7=0.088%,"
     "nC8=0.024%,nC9=0.015%,nC10=0.009%,H2=0.4%,O2=0.5%,CO=0.2%,H2O=0.01%,H2S=0.25%,He=0.7%,Ar=0.1%"},
    {"--table", "--reference", "hy,gerg", "--properties", "--z-from", "gerg", "--composition",
     "CH4=96.5222%,N2=0.2595%,CO2=0.5956%,C2=1.8186%,C3=0.4596%,iC4=0.0977%,nC4=0.1007%,iC5=0.0473%,nC5=0.0324%,"
     "nC6=0.0664%"},
    {"--table", "--reference", "gerg", "--pressure-unit", "MPa", "--temperature-unit", "K", "--composition",
     "C1=77.824%,N2=2%,CO2=6%,C2=8%,C3=3%,iC4=0.15%,nC4=0.3%,iC5=0.05%,nC5=0.165%,nC6=0.215%,nC7=0.088%,"
     "nC8=0.024%,nC9=0.015%,nC10=0.009%,H2=0.4%,O2=0.5%,CO=0.2%,H2O=0.01%,H2S=0.25%,He=0.7%,Ar=0.1%"},
    // Carbon dioxide, whose gas, liquid-like and supercritical states the
    // case temperatures and pressures all reach.
    {"--table", "--reference", "gerg", "--composition", "CO2=100%"},
};

std::string table_for(const std::vector<Inputs>& cases)
{
    std::string table;
    for (const Inputs& c : cases) {
        table += answer_for(c.temperature_f) + "," + answer_for(c.pressure_psia) + "," + answer_for(c.gravity) + "\n";
    }
    return table;
}

std::string words(const std::vector<std::string>& command)
{
    std::string shown;
    for (const std::string& word : command) {
        shown += " " + word;
    }
    return shown;
}

// Each table run, this build's against the command's, byte for byte.
bool tables_match(const Options& options, const std::vector<Inputs>& cases)
{
    const std::string table = table_for(cases);
    for (const std::vector<std::string>& run : table_runs) {
        std::vector<std::string> native_command = {options.native};
        native_command.insert(native_command.end(), run.begin(), run.end());
        std::vector<std::string> other_command = options.command;
        other_command.insert(other_command.end(), run.begin(), run.end());
        const ProgramRun native = run_command(native_command, table, true, options.timeout_seconds);
        const ProgramRun other = run_command(other_command, table, true, options.timeout_seconds);
        if (native.exit_status != 0 || other.exit_status != 0 || native.output != other.output) {
            std::size_t first = 0;
            while (first < native.output.size() && first < other.output.size() &&
                   native.output[first] == other.output[first]) {
                ++first;
            }
            const std::size_t from = native.output.rfind('\n', first);
            const std::size_t line_start = from == std::string::npos ? 0 : from + 1;
            std::fprintf(stderr,
                         "table%s: exit statuses %d and %d, outputs differ at byte %zu\nthis build:\n%s\n"
                         "the command:\n%s\n%s",
                         words(run).c_str(), native.exit_status, other.exit_status, first,
                         native.output.substr(line_start, 300).c_str(), other.output.substr(line_start, 300).c_str(),
                         other.errors.c_str());
            return false;
        }
        std::printf("the same table from%s (%zu bytes)\n", words(run).c_str(), native.output.size());
    }
    return true;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const bool has_value = i + 1 < argc;
        if (word == "--") {
            options.command.assign(argv + i + 1, argv + argc);
            return true;
        }
        if (word == "--script") {
            options.script_only = true;
        } else if (word == "--cases" && has_value) {
            options.cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (word == "--seed" && has_value) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (word == "--timeout" && has_value) {
            options.timeout_seconds = std::atoi(argv[++i]);
        } else if (word == "--native" && has_value) {
            options.native = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--script] [--cases N] [--seed S] [--timeout SECONDS] [--native PATH] "
                     "[-- COMMAND...]\n",
                     argv[0]);
        return 2;
    }
    const std::vector<Inputs> cases = script_cases(options);
    const std::string script = script_for(cases);
    if (options.script_only) {
        std::fwrite(script.data(), 1, script.size(), stdout);
        return 0;
    }

    auto start = std::chrono::steady_clock::now();
    const ProgramRun native = run_command({options.native}, script, true, options.timeout_seconds);
    if (native.timed_out || native.exit_status != 0 || !reports_match_reference(native.output, cases)) {
        std::fprintf(stderr, "this build (%s) does not give the reference's reports\n", options.native.c_str());
        return 1;
    }
    std::printf("%zu cases (%zu near-midpoint), %zu bytes out: this build matches the reference (%.1f s)\n",
                cases.size(), std::size(near_midpoint_cases), native.output.size(), seconds_since(start));
    if (options.command.empty()) {
        return 0;
    }
    start = std::chrono::steady_clock::now();
    const ProgramRun other = run_command(options.command, script, true, options.timeout_seconds);
    if (!outputs_match(native, other, cases)) {
        return 1;
    }
    std::printf("the same bytes from%s (%.1f s)\n", words(options.command).c_str(), seconds_since(start));
    start = std::chrono::steady_clock::now();
    if (!tables_match(options, cases)) {
        return 1;
    }
    std::printf("the same tables (%.1f s)\n", seconds_since(start));
    return 0;
}
