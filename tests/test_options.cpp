// The command line: which action each argument list chooses, and why one is refused.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "case_text/analysis_text.h"
#include "cli/options.h"

namespace {

// parse_options reorders argv, as getopt does, so each case gets its own copy.
struct CommandLine {
    std::vector<std::string> words;
    std::vector<char*> argv;

    explicit CommandLine(std::vector<std::string> arguments) : words(std::move(arguments))
    {
        words.insert(words.begin(), "veldran");
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
    }
    Options parse() { return parse_options(static_cast<int>(words.size()), argv.data()); }
};

std::string describe(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += " [" + word + "]";
    }
    return text;
}

struct ActionCase {
    std::vector<std::string> arguments;
    Action action;
};

TEST(ParseOptions, EachArgumentListChoosesItsAction)
{
    const ActionCase cases[] = {
        {{}, Action::run_dialogue},
        {{"--"}, Action::run_dialogue},
        {{"-h"}, Action::show_help},
        {{"--help"}, Action::show_help},
        {{"-V"}, Action::show_version},
        {{"--version"}, Action::show_version},
        // The first of help and version acts, and nothing after it is read.
        {{"--help", "--version"}, Action::show_help},
        {{"-V", "-h"}, Action::show_version},
        {{"--help", "--no-such-option"}, Action::show_help},
        {{"--version", "stray"}, Action::show_version},
        // An operand before either does not stop it either.
        {{"stray", "--help"}, Action::show_help},
        {{"--table"}, Action::run_table},
        {{"--table", "cases.csv", "-"}, Action::run_table},
        {{"cases.csv", "--table"}, Action::run_table},
        {{"--reference", "dak", "--table"}, Action::run_table},
        {{"--table", "--help"}, Action::show_help},
        // Short options bundle, as in any Unix tool: -hV is -h -V.
        {{"-hV"}, Action::show_help},
        {{"-Vh"}, Action::show_version},
        {{"--table", "-hV"}, Action::show_help},
        {{"-help"}, Action::show_help},  // -h acts before the letters after it are read
        {{"-h=1"}, Action::show_help},
    };
    for (const ActionCase& c : cases) {
        CommandLine line(c.arguments);
        const Options options = line.parse();
        EXPECT_EQ(options.action, c.action) << describe(c.arguments);
        if (options.action != Action::usage_error) {
            EXPECT_EQ(options.error, nullptr) << describe(c.arguments);
        }
    }
}

struct RefusalCase {
    std::vector<std::string> arguments;
    std::string reason;
    std::string argument;
};

TEST(ParseOptions, RefusalsNameTheReasonAndTheArgument)
{
    const RefusalCase cases[] = {
        {{"--no-such-option"}, "unknown option", "--no-such-option"},
        {{"-x"}, "unknown option", "-x"},
        // A bundle names the letter it does not know.
        {{"-xh"}, "unknown option", "-x"},
        {{"--hel"}, "unknown option", "--hel"},  // long options do not abbreviate
        {{"--helpful"}, "unknown option", "--helpful"},
        {{"-e"}, "unknown option", "-e"},
        {{"-\xc3\xa9"}, "unknown option", "-\xc3\xa9"},  // not a letter veldran has: the whole argument
        {{"---"}, "unknown option", "---"},
        {{"--help=yes"}, "no value is allowed in", "--help=yes"},
        {{"--version="}, "no value is allowed in", "--version="},
        {{"case.txt"}, "unexpected argument", "case.txt"},
        {{"-"}, "unexpected argument", "-"},  // standard input's usual name is an operand
        {{""}, "unexpected argument", ""},
        {{"--", "--help"}, "unexpected argument", "--help"},
        {{"--", "--"}, "unexpected argument", "--"},
        {{"first", "second"}, "unexpected argument", "first"},
        {{"first", "--"}, "unexpected argument", "first"},
        // Options are read before operands are judged: the option's fault is named.
        {{"stray", "--bad"}, "unknown option", "--bad"},
        // The dialogue takes the methods and the properties too, but no file.
        {{"--reference=dak", "cases.csv"}, "unexpected argument", "cases.csv"},
        // A list of the methods' names, none of them empty or unknown.
        {{"--table", "--reference", "dax"}, "--reference takes only dak, hy, aga8 or gerg, not", "dax"},
        {{"--table", "--reference="}, "--reference takes only dak, hy, aga8 or gerg, not", ""},
        {{"--table", "--reference", "dak,"}, "--reference takes only dak, hy, aga8 or gerg, not", "dak,"},
        {{"--table", "--reference", ",dak"}, "--reference takes only dak, hy, aga8 or gerg, not", ",dak"},
        {{"--table", "--reference", "dak,,dak"}, "--reference takes only dak, hy, aga8 or gerg, not", "dak,,dak"},
        {{"--table", "--reference", "dak hy"}, "--reference takes only dak, hy, aga8 or gerg, not", "dak hy"},
        {{"--table", "--reference", "hy,hall"}, "--reference takes only dak, hy, aga8 or gerg, not", "hy,hall"},
        {{"--table", "--reference"}, "a value is needed after", "--reference"},
        {{"--jobs", "2"}, "only --table takes", "--jobs"},
        {{"--table", "--jobs", "0"}, "--jobs takes a whole number from 1 to 64, not", "0"},
        {{"--table", "--jobs=65"}, "--jobs takes a whole number from 1 to 64, not", "65"},
        {{"--table", "-j", "2x"}, "--jobs takes a whole number from 1 to 64, not", "2x"},
        {{"--table", "-j", "-1"}, "--jobs takes a whole number from 1 to 64, not", "-1"},
        {{"--table", "-j0"}, "--jobs takes a whole number from 1 to 64, not", "0"},
        {{"--table", "--jobs", "99999999999999999999"},
         "--jobs takes a whole number from 1 to 64, not",
         "99999999999999999999"},
        {{"--table", "--jobs"}, "a value is needed after", "--jobs"},
        {{"--table=yes"}, "no value is allowed in", "--table=yes"},
        // An unknown unit names every unit there is.
        {{"--temperature-unit", "X"}, "--temperature-unit takes F, C, K or R, not", "X"},
        {{"--temperature-unit=degC"}, "--temperature-unit takes F, C, K or R, not", "degC"},
        {{"--temperature-unit"}, "a value is needed after", "--temperature-unit"},
        {{"--pressure-unit", "bars"}, "--pressure-unit takes psia, psig, bara, barg, kPa or MPa, not", "bars"},
        {{"--table", "--pressure-unit="}, "--pressure-unit takes psia, psig, bara, barg, kPa or MPa, not", ""},
        // An atmosphere is for a gauge unit named with it, and is a positive
        // finite number, nothing else.
        {{"--atmosphere", "14.7"}, "only a gauge --pressure-unit (psig or barg) takes", "--atmosphere"},
        {{"--pressure-unit", "bara", "--atmosphere", "1"},
         "only a gauge --pressure-unit (psig or barg) takes",
         "--atmosphere"},
        {{"--pressure-unit", "barg", "--atmosphere", "0"}, "--atmosphere takes a positive number, not", "0"},
        {{"--pressure-unit", "barg", "--atmosphere", "-1"}, "--atmosphere takes a positive number, not", "-1"},
        {{"--pressure-unit", "psig", "--atmosphere", "1e999"}, "--atmosphere takes a positive number, not", "1e999"},
        {{"--pressure-unit", "psig", "--atmosphere", "inf"}, "--atmosphere takes a positive number, not", "inf"},
        {{"--pressure-unit", "psig", "--atmosphere", "nan"}, "--atmosphere takes a positive number, not", "nan"},
        {{"--pressure-unit", "psig", "--atmosphere", " 14.7"}, "--atmosphere takes a positive number, not", " 14.7"},
        {{"--pressure-unit", "psig", "--atmosphere", "14.7psi"},
         "--atmosphere takes a positive number, not",
         "14.7psi"},
        {{"--pressure-unit", "psig", "--atmosphere", ""}, "--atmosphere takes a positive number, not", ""},
        // A decimal comma only with --decimal-comma, which only tables take.
        {{"--pressure-unit", "barg", "--atmosphere", "1,01"}, "--atmosphere takes a positive number, not", "1,01"},
        {{"--decimal-comma"}, "only --table takes", "--decimal-comma"},
        {{"--no-progress"}, "only --table takes", "--no-progress"},
        {{"--table", "--no-progress=yes"}, "no value is allowed in", "--no-progress=yes"},
        {{"--decimal-comma=yes", "--table"}, "no value is allowed in", "--decimal-comma=yes"},
        // The pseudo-critical rule, the sour-gas fractions and the properties.
        {{"--table", "--pseudo-critical", "standing"},
         "--pseudo-critical takes chart, sutton, piper or kay, not",
         "standing"},
        {{"--h2s", "5"}, "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", "5"},
        // A fraction above 1 is refused, never taken as a percentage.
        {{"--table", "--h2s", "5"}, "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", "5"},
        {{"--table", "--co2", "12.5"}, "--co2 takes a mole fraction from 0 to 1 (5 % is 0.05), not", "12.5"},
        {{"--table", "--h2s", "-0.1"}, "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", "-0.1"},
        {{"--table", "--co2", "nan"}, "--co2 takes a mole fraction from 0 to 1 (5 % is 0.05), not", "nan"},
        {{"--table", "--h2s", "0.1x"}, "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", "0.1x"},
        {{"--table", "--h2s", "0,1"}, "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", "0,1"},
        {{"--table", "--h2s", "0.6", "--co2", "0.5"}, "--h2s and --co2 add up to more than 1 with --co2", "0.5"},
        // Nitrogen: one rule for the three fractions, and only piper takes it.
        {{"--table", "--n2", "2"}, "--n2 takes a mole fraction from 0 to 1 (5 % is 0.05), not", "2"},
        {{"--table", "--pseudo-critical", "piper", "--h2s", "0.6", "--n2", "0.5"},
         "--h2s and --n2 add up to more than 1 with --n2",
         "0.5"},
        {{"--table", "--pseudo-critical", "piper", "--n2", "0.3", "--h2s", "0.5", "--co2", "0.3"},
         "--h2s, --co2 and --n2 add up to more than 1 with --n2",
         "0.3"},
        {{"--table", "--h2s", "0.6", "--co2", "0.5", "--n2", "0"},
         "--h2s and --co2 add up to more than 1 with --co2",
         "0.5"},
        {{"--table", "--n2", "0.05"},
         "chart and sutton have no term for nitrogen: --pseudo-critical piper or kay takes",
         "--n2"},
        {{"--n2", "0.05", "--pseudo-critical", "sutton"},
         "chart and sutton have no term for nitrogen: --pseudo-critical piper or kay takes",
         "--n2"},
        // A gas analysis: each refusal in the library's words, naming the part.
        {{"--table", "--composition", "CH4=0.9,C6+=0.1"}, analysis_problem_text(AnalysisProblem::unknown_name), "C6+"},
        {{"--composition", "CH4=0.9;C1=0.1"}, analysis_problem_text(AnalysisProblem::named_twice), "C1"},
        {{"--composition", "CH4=-0.1,C2=1.1"}, analysis_problem_text(AnalysisProblem::negative), "CH4=-0.1"},
        {{"--composition", "CH4=96.5,C2=3.5"}, analysis_problem_text(AnalysisProblem::sum_off), "CH4=96.5,C2=3.5"},
        {{"--composition=CH4"}, analysis_problem_text(AnalysisProblem::no_value), "CH4"},
        {{"--composition", "CH4=1", "--h2s", "0.1"},
         "--composition gives the H2S, CO2 and N2 itself: it takes no",
         "--h2s"},
        {{"--n2", "0", "--composition", "CH4=1"},
         "--composition gives the H2S, CO2 and N2 itself: it takes no",
         "--n2"},
        {{"--pseudo-critical", "kay"}, "--pseudo-critical kay is over a gas analysis: it needs", "--composition"},
        {{"--composition", "CH4=0.9,N2=0.1", "--pseudo-critical", "sutton"},
         "chart and sutton have no term for nitrogen: --pseudo-critical piper or kay takes",
         "--composition"},
        {{"--table", "--z-from", "dak"}, "only --properties and --pseudo-pressure take", "--z-from"},
        {{"--table", "--properties", "--z-from", "dak,hy"}, "--z-from takes fit, dak, hy, aga8 or gerg, not", "dak,hy"},
        {{"--table", "--properties", "--z-from", "chart"}, "--z-from takes fit, dak, hy, aga8 or gerg, not", "chart"},
        {{"--table", "--standard", "60,14.696"}, "only --properties takes", "--standard"},
        {{"--table", "--properties", "--standard", "60"},
         "--standard takes a temperature and a pressure, as 60,14.696, not",
         "60"},
        {{"--table", "--properties", "--standard", "60,x"},
         "--standard takes a temperature and a pressure, as 60,14.696, not",
         "60,x"},
        {{"--table", "--properties", "--standard", "-500,14.696"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "-500,14.696"},
        {{"--table", "--properties", "--standard", "60,0"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "60,0"},
        // Absolute zero itself, in the units in force, is refused as well.
        {{"--table", "--properties", "--standard", "-459.67,14.696"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "-459.67,14.696"},
        {{"--properties", "--temperature-unit", "C", "--standard", "-273.15,14.696"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "-273.15,14.696"},
        {{"--table", "--properties", "--temperature-unit", "K", "--standard", "0,14.696"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "0,14.696"},
        {{"--table", "--properties", "--pressure-unit", "barg", "--standard", "15,-1.01325"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "15,-1.01325"},
        {{"--table", "--properties", "--pressure-unit", "bar", "--standard", "15,1e308"},
         "--standard takes a temperature above absolute zero and a pressure above 0, not",
         "15,1e308"},
    };
    for (const RefusalCase& c : cases) {
        CommandLine line(c.arguments);
        const Options options = line.parse();
        ASSERT_EQ(options.action, Action::usage_error) << describe(c.arguments);
        ASSERT_NE(options.error, nullptr) << describe(c.arguments);
        ASSERT_NE(options.error_argument.data(), nullptr) << describe(c.arguments);
        EXPECT_EQ(options.error, c.reason) << describe(c.arguments);
        EXPECT_EQ(options.error_argument, c.argument) << describe(c.arguments);
    }
}

// --composition gives the analysis, its H2S, CO2 and N2 and, unless a rule
// is named, Kay's rule; a decimal comma with --decimal-comma.
TEST(ParseOptions, CompositionSetsTheAnalysisAndKay)
{
    CommandLine line({"--table", "--decimal-comma", "--composition", "CH4=0,95;N2=0,02;CO2=0,02;H2S=0,01"});
    const Options options = line.parse();
    ASSERT_EQ(options.action, Action::run_table) << options.error;
    const CaseSettings& cases = options.settings.cases;
    ASSERT_TRUE(cases.composition);
    EXPECT_EQ((*cases.composition)[index_of(Component::methane)], 0.95);
    EXPECT_EQ(cases.composition_sum, 1.0);
    EXPECT_EQ(cases.pseudo_critical, PseudoCriticalRule::kay);
    EXPECT_EQ(cases.sour.h2s, 0.01);
    EXPECT_EQ(cases.sour.co2, 0.02);
    EXPECT_EQ(cases.sour.n2, 0.02);
    CommandLine piper({"--composition", "CH4=99.5%", "--pseudo-critical", "piper"});
    const Options named = piper.parse();
    ASSERT_EQ(named.action, Action::run_dialogue) << named.error;
    EXPECT_EQ(named.settings.cases.pseudo_critical, PseudoCriticalRule::piper);
    EXPECT_DOUBLE_EQ(named.settings.cases.composition_sum, 0.995);
    EXPECT_EQ((*named.settings.cases.composition)[index_of(Component::methane)], 1.0);
}

TEST(ParseOptions, NoArgumentsLeaveNoOperands)
{
    CommandLine line({});
    EXPECT_TRUE(line.parse().operands.empty());
    CommandLine ended({"--"});
    EXPECT_TRUE(ended.parse().operands.empty());
}

// The settings of the pseudo-criticals, the sour gas and the properties, in
// the units in force.
TEST(ParseOptions, TableTakesThePseudoCriticalsTheSourGasAndTheProperties)
{
    // The dialogue takes them as well: its case page adds their lines.
    CommandLine dialogue({"--reference", "dak,hy", "--properties", "--pseudo-critical", "sutton", "--h2s", "0.1"});
    const Options for_dialogue = dialogue.parse();
    EXPECT_EQ(for_dialogue.action, Action::run_dialogue);
    EXPECT_EQ(for_dialogue.settings.cases.references.bits, 3U);
    EXPECT_TRUE(for_dialogue.settings.cases.properties);
    EXPECT_EQ(for_dialogue.settings.cases.sour.h2s, 0.1);

    CommandLine plain({"--table"});
    const CaseSettings defaults = plain.parse().settings.cases;
    EXPECT_EQ(defaults.pseudo_critical, PseudoCriticalRule::chart);
    EXPECT_EQ(defaults.sour.h2s, 0.0);
    EXPECT_EQ(defaults.sour.co2, 0.0);
    EXPECT_FALSE(defaults.properties);
    EXPECT_EQ(defaults.z_from, z_from_dak) << "the properties take DAK's Z by default";
    EXPECT_FALSE(defaults.standard.has_value());

    CommandLine line({"--table", "--pseudo-critical", "Sutton", "--h2s", "0.1", "--co2=0.05", "--properties",
                      "--z-from", "HY", "--standard", "15,14.7"});
    const Options options = line.parse();
    ASSERT_EQ(options.action, Action::run_table);
    const CaseSettings& cases = options.settings.cases;
    EXPECT_EQ(cases.pseudo_critical, PseudoCriticalRule::sutton);
    EXPECT_EQ(cases.sour.h2s, 0.1);
    EXPECT_EQ(cases.sour.co2, 0.05);
    EXPECT_TRUE(cases.properties);
    EXPECT_EQ(cases.z_from, 1);  // Hall-Yarborough, the table's second method
    ASSERT_TRUE(cases.standard.has_value());
    EXPECT_DOUBLE_EQ(cases.standard->temperature_r, 15.0 + 459.67);
    EXPECT_DOUBLE_EQ(cases.standard->pressure_psia, 14.7);

    // In the units in force, and with a decimal comma where it is allowed.
    CommandLine metric({"--table", "--decimal-comma", "--temperature-unit", "C", "--pressure-unit", "kPa",
                        "--properties", "--standard", "15;101,325", "--h2s", "0,2"});
    const CaseSettings& si = metric.parse().settings.cases;
    ASSERT_TRUE(si.standard.has_value());
    EXPECT_DOUBLE_EQ(si.standard->temperature_r, 15.0 * 1.8 + 32.0 + 459.67);
    EXPECT_DOUBLE_EQ(si.standard->pressure_psia, 101325.0 / 6894.757293168362);
    EXPECT_EQ(si.sour.h2s, 0.2);
    EXPECT_TRUE(si_pressure(PressureUnit::kpa));
    EXPECT_EQ(standard_conditions_in_force(si).pressure_psia, si.standard->pressure_psia);
    CommandLine bar({"--table", "--pressure-unit", "bara", "--properties"});
    EXPECT_EQ(standard_conditions_in_force(bar.parse().settings.cases).temperature_r,
              si_standard_conditions.temperature_r);
    EXPECT_EQ(standard_conditions_in_force(defaults).temperature_r, field_standard_conditions.temperature_r);
}

TEST(ParseOptions, TableTakesItsFilesInOrderAndTheReference)
{
    CommandLine line({"a.csv", "--reference", "dak", "--table", "-", "--", "--b.csv"});
    const Options options = line.parse();
    ASSERT_EQ(options.action, Action::run_table);
    EXPECT_EQ(options.settings.cases.references.bits, 1U);
    ASSERT_EQ(options.operands.size(), 3u);
    EXPECT_STREQ(options.operands[0], "a.csv");
    EXPECT_STREQ(options.operands[1], "-");
    EXPECT_STREQ(options.operands[2], "--b.csv");
    CommandLine plain({"--table"});
    EXPECT_TRUE(plain.parse().settings.cases.references.empty());
    // Names in any case, in a comma-separated list; one named twice is one.
    for (const char* list : {"DAK", "Dak", "dak,DAK", "dak,dak,dak"}) {
        CommandLine listed({"--table", "--reference", list});
        EXPECT_EQ(listed.parse().settings.cases.references.bits, 1U) << list;
    }
    // Hall-Yarborough is the second method; both are bits 0 and 1.
    for (const std::pair<const char*, unsigned>& named :
         {std::pair<const char*, unsigned>{"hy", 2U}, {"HY", 2U}, {"dak,hy", 3U}, {"hy,dak", 3U}, {"Hy,hY,DAK", 3U}}) {
        CommandLine listed({"--table", "--reference", named.first});
        EXPECT_EQ(listed.parse().settings.cases.references.bits, named.second) << named.first;
    }
    EXPECT_EQ(plain.parse().jobs, 0);  // one thread per usable CPU
    const std::pair<std::vector<std::string>, int> jobs_cases[] = {
        {{"--table", "--jobs", "1"}, 1},
        {{"-j", "64", "--table"}, 64},
        {{"--table", "--jobs=007"}, 7},
        // A short option's value may follow it in the same argument.
        {{"--table", "-j2"}, 2}};
    for (const auto& [arguments, jobs] : jobs_cases) {
        CommandLine with_jobs(arguments);
        EXPECT_EQ(with_jobs.parse().jobs, jobs) << arguments[1];
    }
}

TEST(ParseOptions, UnitsAreMarkedAsSetAndTheAtmosphereIsRead)
{
    CommandLine none({});
    const Options defaults = none.parse();
    EXPECT_FALSE(defaults.settings.temperature_unit_set);
    EXPECT_FALSE(defaults.settings.pressure_unit_set);
    EXPECT_EQ(defaults.settings.cases.units.temperature, TemperatureUnit::fahrenheit);
    EXPECT_EQ(defaults.settings.cases.units.pressure, PressureUnit::psia);
    EXPECT_FALSE(defaults.settings.cases.units.atmosphere.has_value());
    EXPECT_FALSE(defaults.settings.decimal_comma);

    CommandLine si({"--temperature-unit", "c", "--pressure-unit=BARG", "--atmosphere=0.95"});
    const Options options = si.parse();
    ASSERT_EQ(options.action, Action::run_dialogue);
    EXPECT_TRUE(options.settings.temperature_unit_set);
    EXPECT_TRUE(options.settings.pressure_unit_set);
    EXPECT_EQ(options.settings.cases.units.temperature, TemperatureUnit::celsius);
    EXPECT_EQ(options.settings.cases.units.pressure, PressureUnit::barg);
    EXPECT_EQ(options.settings.cases.units.atmosphere, 0.95);

    // A bar with no letter after it is an absolute one, as bara.
    for (const char* bar : {"bar", "BAR", "Bar"}) {
        CommandLine metric({"--pressure-unit", bar});
        const Options bar_options = metric.parse();
        ASSERT_EQ(bar_options.action, Action::run_dialogue) << bar;
        EXPECT_EQ(bar_options.settings.cases.units.pressure, PressureUnit::bara) << bar;
        EXPECT_TRUE(bar_options.settings.pressure_unit_set) << bar;
    }

    // The last of a repeated option holds; the atmosphere may come first,
    // and with --decimal-comma, before or after it, its mark may be a comma.
    CommandLine table(
        {"--atmosphere", "0,95", "--table", "--pressure-unit", "kPa", "--pressure-unit", "psig", "--decimal-comma"});
    const Options table_options = table.parse();
    ASSERT_EQ(table_options.action, Action::run_table);
    EXPECT_TRUE(table_options.settings.decimal_comma);
    EXPECT_EQ(table_options.settings.cases.units.pressure, PressureUnit::psig);
    EXPECT_EQ(table_options.settings.cases.units.atmosphere, 0.95);
    EXPECT_FALSE(table_options.settings.temperature_unit_set);
}

TEST(OptionTexts, HelpNamesEveryOptionAndTheManual)
{
    const std::string help(help_text());
    for (const char* needed : {"Usage: veldran", "-h, --help", "-V, --version", "--table", "--reference dak",
                               "--jobs N", "--  ", "| veldran", "man veldran", "--temperature-unit", "C, K or R",
                               "--pressure-unit", "psig, bara, barg, kPa or MPa", "bar is bara", "--atmosphere",
                               "--decimal-comma", "6894.757293168362", "C x 1.8 + 32"}) {
        EXPECT_NE(help.find(needed), std::string::npos) << needed;
    }
    EXPECT_EQ(help.back(), '\n');
}

TEST(OptionTexts, VersionIsTheProjectVersionThenTheLicence)
{
    const std::string version(version_text());
    EXPECT_EQ(version.substr(0, version.find('\n')), std::string("veldran ") + PROJECT_VERSION);
    const std::string licence = version.substr(version.find('\n') + 1);
    EXPECT_NE(licence.find("BSD 2-Clause"), std::string::npos);
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(licence.find('\n'), licence.size() - 1);  // one line
}

}  // namespace
