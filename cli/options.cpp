#include "cli/options.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "case_text/analysis_inputs.h"
#include "case_text/analysis_text.h"
#include "case_text/number_scanner.h"
#include "cli/version.h"

namespace {

// One command-line option. An option that takes a value accepts it as the
// next argument or after "=" in its long form.
struct OptionRule {
    const char* short_name;  // "-h", or nullptr
    const char* long_name;   // "--help"
    bool takes_value;
    // Applies the option; returns the reason it is refused, or nullptr.
    const char* (*apply)(Options& options, const char* value);
};

const char* ask_for_help(Options& options, const char* /*value*/)
{
    options.action = Action::show_help;
    return nullptr;
}

const char* ask_for_version(Options& options, const char* /*value*/)
{
    options.action = Action::show_version;
    return nullptr;
}

const char* ask_for_table(Options& options, const char* /*value*/)
{
    options.action = Action::run_table;
    return nullptr;
}

// "--reference takes only dak, not", with every method's name from the
// table: "only dak or hy", "only dak, hy or pr".
struct ReferenceRefusal {
    char text[64 + 16 * reference_method_count];
    std::size_t length = 0;

    constexpr void add(std::string_view part)
    {
        for (const char c : part) {
            text[length++] = c;
        }
    }
};

constexpr ReferenceRefusal make_reference_refusal()
{
    ReferenceRefusal refusal{};
    refusal.add("--reference takes only ");
    for (std::size_t i = 0; i < reference_method_count; ++i) {
        if (i > 0) {
            refusal.add(i + 1 == reference_method_count ? " or " : ", ");
        }
        refusal.add(reference_methods[i].name);
    }
    refusal.add(", not");
    return refusal;
}

constexpr ReferenceRefusal reference_refusal = make_reference_refusal();

const char* choose_reference(Options& options, const char* value)
{
    const std::optional<ReferenceSet> references = parse_reference_list(value);
    if (!references) {
        return reference_refusal.text;
    }
    options.settings.cases.references.bits |= references->bits;
    return nullptr;
}

// A whole number of threads, 1 to most_jobs, in plain digits.
const char* choose_jobs(Options& options, const char* value)
{
    int jobs = 0;
    const char* p = value;
    while (*p >= '0' && *p <= '9' && jobs <= most_jobs) {
        jobs = jobs * 10 + (*p - '0');
        ++p;
    }
    if (p == value || *p != '\0' || jobs < 1 || jobs > most_jobs) {
        return "--jobs takes a whole number from 1 to 64, not";
    }
    options.jobs = jobs;
    return nullptr;
}

const char* choose_temperature_unit(Options& options, const char* value)
{
    const std::optional<TemperatureUnit> unit = parse_temperature_unit(value);
    if (!unit) {
        return "--temperature-unit takes F, C, K or R, not";
    }
    options.settings.cases.units.temperature = *unit;
    options.settings.temperature_unit_set = true;
    return nullptr;
}

const char* choose_pressure_unit(Options& options, const char* value)
{
    const std::optional<PressureUnit> unit = parse_pressure_unit(value);
    if (!unit) {
        return "--pressure-unit takes psia, psig, bara, barg, kPa or MPa, not";
    }
    options.settings.cases.units.pressure = *unit;
    options.settings.pressure_unit_set = true;
    return nullptr;
}

// Its text is read once all options are in, since --decimal-comma, before
// or after it, lets its decimal mark be a comma too.
const char* choose_atmosphere(Options& options, const char* value)
{
    options.atmosphere_text = value;
    return nullptr;
}

const char* ask_for_no_progress(Options& options, const char* /*value*/)
{
    options.settings.show_progress = false;
    return nullptr;
}

const char* ask_for_decimal_comma(Options& options, const char* /*value*/)
{
    options.settings.decimal_comma = true;
    return nullptr;
}

const char* choose_pseudo_critical(Options& options, const char* value)
{
    const std::optional<PseudoCriticalRule> rule = parse_pseudo_critical(value);
    if (!rule) {
        return "--pseudo-critical takes chart, sutton, piper or kay, not";
    }
    options.settings.cases.pseudo_critical = *rule;
    options.pseudo_critical_named = true;
    options.settings.pseudo_critical_named = true;
    return nullptr;
}

// "--z-from takes fit, dak or hy, not", with every method's name.
constexpr ReferenceRefusal make_z_from_refusal()
{
    ReferenceRefusal refusal{};
    refusal.add("--z-from takes fit");
    for (std::size_t i = 0; i < reference_method_count; ++i) {
        refusal.add(i + 1 == reference_method_count ? " or " : ", ");
        refusal.add(reference_methods[i].name);
    }
    refusal.add(", not");
    return refusal;
}

constexpr ReferenceRefusal z_from_refusal = make_z_from_refusal();

const char* choose_z_from(Options& options, const char* value)
{
    const std::optional<int> z_from = parse_z_from(value);
    if (!z_from) {
        return z_from_refusal.text;
    }
    options.settings.cases.z_from = *z_from;
    options.z_from_given = true;
    return nullptr;
}

const char* ask_for_properties(Options& options, const char* /*value*/)
{
    options.settings.cases.properties = true;
    return nullptr;
}

const char* choose_columns(Options& options, const char* value)
{
    return parse_columns(value, options.settings.columns);
}

const char* choose_composition(Options& options, const char* value)
{
    options.composition_text = value;
    return nullptr;
}

const char* ask_for_pseudo_pressure(Options& options, const char* /*value*/)
{
    options.settings.cases.pseudo_pressure = true;
    return nullptr;
}

const char* choose_standard(Options& options, const char* value)
{
    options.standard_text = value;
    return nullptr;
}

const char* ask_to_skip_opening(Options& options, const char* /*value*/)
{
    options.skip_opening = true;
    return nullptr;
}

constexpr OptionRule option_rules[] = {
    {"-h", "--help", false, ask_for_help},
    {"-V", "--version", false, ask_for_version},
    {nullptr, "--table", false, ask_for_table},
    {nullptr, "--reference", true, choose_reference},
    {"-j", "--jobs", true, choose_jobs},
    {nullptr, "--temperature-unit", true, choose_temperature_unit},
    {nullptr, "--pressure-unit", true, choose_pressure_unit},
    {nullptr, "--atmosphere", true, choose_atmosphere},
    {nullptr, "--decimal-comma", false, ask_for_decimal_comma},
    {nullptr, "--no-progress", false, ask_for_no_progress},
    {nullptr, "--pseudo-critical", true, choose_pseudo_critical},
    {nullptr, "--properties", false, ask_for_properties},
    {nullptr, "--pseudo-pressure", false, ask_for_pseudo_pressure},
    {nullptr, "--z-from", true, choose_z_from},
    {nullptr, "--standard", true, choose_standard},
    {nullptr, "--columns", true, choose_columns},
    {nullptr, "--composition", true, choose_composition},
    {nullptr, "--skip-opening", false, ask_to_skip_opening},
};

// Whether the action chosen so far reads operands (file names, say).
bool takes_operands(const Options& options)
{
    return options.action == Action::run_table;
}

// Help and version answer at once, so that `veldran --help anything` helps.
bool acts_at_once(const Options& options)
{
    return options.action == Action::show_help || options.action == Action::show_version;
}

bool is_option(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';  // "-" alone is an operand
}

// The options the input description gives (--h2s, --co2), one rule for
// them all: the input is the one the option's name gives. Their texts, like
// the atmosphere's, are read once all options are in.
const char* choose_input(Options& options, const char* value, std::size_t input)
{
    options.input_texts[input] = value;
    return nullptr;
}

constexpr OptionRule input_option_rule = {nullptr, "", true, nullptr};

// The rule that argument names; value_after_equals points into the argument
// when a long option carries its value as "--name=value". For an input's
// option the rule is input_option_rule and input says which.
const OptionRule* find_rule(const char* argument, const char*& value_after_equals, std::size_t& input)
{
    value_after_equals = nullptr;
    const char* equals = argument[1] == '-' ? std::strchr(argument, '=') : nullptr;
    const std::size_t name_length =
        equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    if (const std::optional<std::size_t> named = input_of_option(std::string_view(argument, name_length))) {
        value_after_equals = equals != nullptr ? equals + 1 : nullptr;
        input = *named;
        return &input_option_rule;
    }
    for (const OptionRule& rule : option_rules) {
        const bool is_short =
            equals == nullptr && rule.short_name != nullptr && std::strcmp(argument, rule.short_name) == 0;
        const bool is_long =
            std::strlen(rule.long_name) == name_length && std::strncmp(argument, rule.long_name, name_length) == 0;
        if (is_short || is_long) {
            value_after_equals = equals != nullptr ? equals + 1 : nullptr;
            return &rule;
        }
    }
    return nullptr;
}

const char* apply_rule(const OptionRule& rule, std::size_t input, Options& options, const char* value)
{
    return rule.apply != nullptr ? rule.apply(options, value) : choose_input(options, value, input);
}

// The atmosphere is a pressure in the gauge unit chosen with it: with no
// gauge unit named there is nothing it could be added to, or it would be
// read in a unit the user did not choose.
// Returns the reason it is refused and sets the argument to name, or nullptr.
const char* atmosphere_problem(Options& options, const char*& argument)
{
    if (options.atmosphere_text == nullptr) {
        return nullptr;
    }
    argument = "--atmosphere";
    UnitChoice& units = options.settings.cases.units;
    if (!options.settings.pressure_unit_set || !is_gauge(units.pressure)) {
        return "only a gauge --pressure-unit (psig or barg) takes";
    }
    argument = options.atmosphere_text;
    const std::string_view text = options.atmosphere_text;
    std::optional<double> value = whole_text_number(text, '.');
    if (!value && options.settings.decimal_comma) {
        value = whole_text_number(text, ',');
    }
    if (!value || !std::isfinite(*value) || *value <= 0.0) {
        return "--atmosphere takes a positive number, not";
    }
    units.atmosphere = *value;
    return nullptr;
}

// A number of the options, with the decimal mark --decimal-comma allows.
std::optional<double> option_number(const Options& options, std::string_view text)
{
    std::optional<double> value = whole_text_number(text, '.');
    if (!value && options.settings.decimal_comma) {
        value = whole_text_number(text, ',');
    }
    return value;
}

// The mole fractions that have an option (--h2s, --co2, --n2), by their
// place among themselves: the sums over 1 are refused naming those given.
constexpr std::size_t fraction_option_count()
{
    std::size_t count = 0;
    for (const CaseInput& entry : case_inputs) {
        count += !entry.option.empty() && entry.unit_kind == InputUnitKind::mole_fraction ? 1 : 0;
    }
    return count;
}
constexpr std::size_t fraction_options = fraction_option_count();
static_assert(fraction_options <= 4, "one refusal for each set of fractions given");

// "--h2s takes a mole fraction from 0 to 1 (5 % is 0.05), not", for each
// input with an option, from its entry; and for each set of the fractions'
// options, "--h2s and --co2 add up to more than 1 with --co2", naming those
// given and the last of them, whose value is named after it.
struct InputRefusals {
    ReferenceRefusal texts[case_input_count];
    ReferenceRefusal over_one[std::size_t{1} << fraction_options];
    std::size_t fraction_input[fraction_options];
};

constexpr void add_over_one(ReferenceRefusal& text, const InputRefusals& refusals, std::size_t set)
{
    const int given = std::popcount(set);
    int named = 0;
    std::string_view last;
    for (std::size_t k = 0; k < fraction_options; ++k) {
        if ((set & (std::size_t{1} << k)) == 0) {
            continue;
        }
        if (named > 0) {
            text.add(named + 1 == given ? " and " : ", ");
        }
        last = case_inputs[refusals.fraction_input[k]].option;
        text.add(last);
        ++named;
    }
    text.add(" add up to more than 1 with ");
    text.add(last);
}

constexpr InputRefusals make_input_refusals()
{
    InputRefusals refusals{};
    std::size_t fractions = 0;
    for (std::size_t input = 0; input < case_input_count; ++input) {
        const CaseInput& entry = case_inputs[input];
        if (entry.option.empty()) {
            continue;
        }
        ReferenceRefusal& text = refusals.texts[input];
        text.add(entry.option);
        text.add(" takes ");
        text.add(entry.range_text);
        text.add(", not");
        if (entry.unit_kind == InputUnitKind::mole_fraction) {
            refusals.fraction_input[fractions++] = input;
        }
    }
    for (std::size_t set = 1; set < std::size(refusals.over_one); ++set) {
        add_over_one(refusals.over_one[set], refusals, set);
    }
    return refusals;
}

constexpr InputRefusals input_refusals = make_input_refusals();

// --composition: the analysis read by its rule, which then gives the H2S,
// CO2 and N2 (so no option may give them too) and, unless a rule is named,
// Kay's pseudo-criticals. Nitrogen, the analysis's or --n2's, is never
// dropped silently: only a rule with a term for it takes it.
const char* analysis_problem(Options& options, std::string_view& argument)
{
    CaseSettings& cases = options.settings.cases;
    if (options.composition_text != nullptr) {
        const AnalysisReading reading = read_analysis(options.composition_text, options.settings.decimal_comma);
        if (reading.problem != AnalysisProblem::none) {
            argument = reading.part;
            return analysis_problem_text(reading.problem);
        }
        for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
            if (options.input_texts[input] != nullptr) {
                argument = case_inputs[input].option;
                return "--composition gives the H2S, CO2 and N2 itself: it takes no";
            }
        }
        // Its H2S, CO2 and N2 are given for every case: a table's column of one is refused beside it.
        for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
            if (case_inputs[input].unit_kind == InputUnitKind::mole_fraction && !case_inputs[input].option.empty()) {
                options.settings.inputs_given_by_option |= input_bit(input);
            }
        }
        cases.composition = reading.composition;
        if (const AnalysisProblem problem = settle_analysis(cases, options.pseudo_critical_named);
            problem != AnalysisProblem::none) {
            argument = options.composition_text;
            return analysis_problem_text(problem);
        }
    } else if (cases.pseudo_critical == PseudoCriticalRule::kay) {
        argument = "--composition";
        return "--pseudo-critical kay is over a gas analysis: it needs";
    }
    if (cases.sour.n2 != 0.0 && !rule_takes_nitrogen(cases.pseudo_critical)) {
        argument = options.composition_text != nullptr ? "--composition" : "--n2";
        return "chart and sutton have no term for nitrogen: --pseudo-critical piper or kay takes";
    }
    return nullptr;
}

// Each input an option gave, read by its entry's rule, and the mole
// fractions together at most 1. Returns the reason they are refused and
// sets the argument to name, or nullptr.
const char* input_problem(Options& options, std::string_view& argument)
{
    CaseSettings& cases = options.settings.cases;
    for (std::size_t input = 0; input < case_input_count; ++input) {
        const char* text = options.input_texts[input];
        if (text == nullptr) {
            continue;
        }
        const CaseInput& entry = case_inputs[input];
        const std::optional<double> value = option_number(options, text);
        if (!value || !std::isfinite(*value) || !input_in_range(entry, *value)) {
            argument = text;
            return input_refusals.texts[input].text;
        }
        entry.set(cases, *value);
        options.settings.inputs_given_by_option |= input_bit(input);
    }
    if (const InputSet over = inputs_over_one(cases); over != 0) {
        std::size_t set = 0;
        for (std::size_t k = 0; k < fraction_options; ++k) {
            if ((over & input_bit(input_refusals.fraction_input[k])) != 0) {
                set |= std::size_t{1} << k;
                argument = options.input_texts[input_refusals.fraction_input[k]];
            }
        }
        return input_refusals.over_one[set].text;
    }
    return analysis_problem(options, argument);
}

// --standard T,P (or T;P), in the units in force, to deg R and psia.
const char* standard_problem(Options& options)
{
    if (options.standard_text == nullptr) {
        return nullptr;
    }
    const std::string_view text = options.standard_text;
    std::size_t split = text.find(';');
    if (split == std::string_view::npos && !options.settings.decimal_comma) {
        split = text.find(',');
    }
    if (split == std::string_view::npos) {
        return "--standard takes a temperature and a pressure, as 60,14.696, not";
    }
    const std::optional<double> temperature = option_number(options, text.substr(0, split));
    const std::optional<double> pressure = option_number(options, text.substr(split + 1));
    if (!temperature || !pressure) {
        return "--standard takes a temperature and a pressure, as 60,14.696, not";
    }
    options.settings.cases.standard = standard_conditions_in(*temperature, *pressure, options.settings.cases.units);
    if (!options.settings.cases.standard) {
        return "--standard takes a temperature above absolute zero and a pressure above 0, not";
    }
    return nullptr;
}

// The options that only a table run takes.
const char* table_only_option(const Options& options)
{
    if (options.jobs != 0) {
        return "--jobs";
    }
    if (options.settings.decimal_comma) {
        return "--decimal-comma";
    }
    if (options.settings.columns.given) {
        return "--columns";
    }
    return nullptr;
}

Options refused(const char* reason, std::string_view argument)
{
    Options options;
    options.action = Action::usage_error;
    options.error = reason;
    options.error_argument = argument;
    return options;
}

Options refused(const char* reason, const char* argument)
{
    return refused(reason, argument != nullptr ? std::string_view(argument) : std::string_view{});
}

// "-h", "-V" and so on for every ASCII letter, so that a message can name one
// letter of a bundle as an argument of its own.
struct ShortNames {
    char names[128][3];
};

constexpr ShortNames make_short_names()
{
    ShortNames table{};
    for (int c = 0; c < 128; ++c) {
        table.names[c][0] = '-';
        table.names[c][1] = static_cast<char>(c);
        table.names[c][2] = '\0';
    }
    return table;
}

constexpr ShortNames short_names = make_short_names();

// Several short options in one argument, as "-hV": each letter in turn, and
// a letter that takes a value takes the rest of the argument, or else the
// next argument. Returns false when parsing is over: an error, or an option
// that acts at once.
bool parse_bundle(Options& options, int argc, char** argv, int& i)
{
    const char* bundle = argv[i];
    for (const char* letter = bundle + 1; *letter != '\0'; ++letter) {
        const auto code = static_cast<unsigned char>(*letter);
        const char* name = code < 128 ? short_names.names[code] : bundle;
        const char* no_value = nullptr;
        std::size_t input = 0;
        const OptionRule* rule = find_rule(name, no_value, input);
        if (rule == nullptr || rule->short_name == nullptr) {
            options = refused("unknown option", name);
            return false;
        }
        const char* value = nullptr;
        if (rule->takes_value) {
            if (letter[1] != '\0') {
                value = letter + 1;
            } else if (i + 1 == argc) {
                options = refused("a value is needed after", name);
                return false;
            } else {
                value = argv[++i];
            }
        }
        if (const char* reason = apply_rule(*rule, input, options, value); reason != nullptr) {
            options = refused(reason, rule->takes_value ? value : name);
            return false;
        }
        if (acts_at_once(options) || rule->takes_value) {
            return !acts_at_once(options);
        }
    }
    return true;
}

bool is_bundle(const char* argument)
{
    return argument[0] == '-' && argument[1] != '-' && argument[1] != '\0' && argument[2] != '\0';
}

}  // namespace

Options parse_options(int argc, char** argv)
{
    Options options;
    int operand_count = 0;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (options_ended || !is_option(argument)) {
            // The write index never passes the read index, so nothing unread
            // is overwritten.
            argv[1 + operand_count++] = argument;
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        if (is_bundle(argument)) {
            if (!parse_bundle(options, argc, argv, i)) {
                return options;
            }
            continue;
        }
        const char* value = nullptr;
        std::size_t input = 0;
        const OptionRule* rule = find_rule(argument, value, input);
        if (rule == nullptr) {
            return refused("unknown option", argument);
        }
        if (value != nullptr && !rule->takes_value) {
            return refused("no value is allowed in", argument);
        }
        if (rule->takes_value && value == nullptr) {
            if (i + 1 == argc) {
                return refused("a value is needed after", argument);
            }
            value = argv[++i];
        }
        // A refused value is named itself: it is what the user has to change.
        if (const char* reason = apply_rule(*rule, input, options, value); reason != nullptr) {
            return refused(reason, rule->takes_value ? value : argument);
        }
        if (acts_at_once(options)) {
            return options;
        }
    }
    if (const char* option = table_only_option(options); option != nullptr && options.action != Action::run_table) {
        return refused("only --table takes", option);
    }
    if (!options.settings.show_progress && options.action != Action::run_table) {
        return refused("only --table takes", "--no-progress");
    }
    const char* atmosphere_argument = nullptr;
    if (const char* reason = atmosphere_problem(options, atmosphere_argument); reason != nullptr) {
        return refused(reason, atmosphere_argument);
    }
    std::string_view input_argument;
    if (const char* reason = input_problem(options, input_argument); reason != nullptr) {
        return refused(reason, input_argument);
    }
    if (const char* reason = standard_problem(options); reason != nullptr) {
        return refused(reason, options.standard_text);
    }
    // Both choose how the properties are worked out: without them, nothing
    // would use them. The pseudo-pressure takes the properties' Z.
    if (!options.settings.cases.properties) {
        if (options.z_from_given && !options.settings.cases.pseudo_pressure) {
            return refused("only --properties and --pseudo-pressure take", "--z-from");
        }
        if (options.standard_text != nullptr) {
            return refused("only --properties takes", "--standard");
        }
    }
    if (operand_count > 0 && !takes_operands(options)) {
        return refused("unexpected argument", argv[1]);
    }
    options.operands = std::span<char*>(argv + 1, static_cast<std::size_t>(operand_count));
    return options;
}

std::string_view help_text()
{
    return "Usage: veldran [OPTION]...\n"
           "  or:  veldran --table [OPTION]... [FILE]...\n"
           "The compressibility factor Z of a natural gas from its temperature (deg F),\n"
           "pressure (psia) and specific gravity (air = 1), read from a piecewise fit of\n"
           "the classic Z chart. veldran asks for each case and reports the reduced\n"
           "pressure and temperature, Z, the supercompressibility and P/Z. A temperature\n"
           "of 0 ends it.\n"
           "\n"
           "Options:\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and licence and exit\n"
           "  --table          read cases from each FILE (standard input when there is\n"
           "                   none, or for -), one row of temperature, pressure and\n"
           "                   gravity a line, and write one CSV row for each\n"
           "  --reference LIST add Z from each reference method in LIST, dak (the\n"
           "                   Dranchuk-Abou-Kassem equation of state), hy (Hall-\n"
           "                   Yarborough's), aga8 (AGA8 Part 1 DETAIL) or gerg\n"
           "                   (GERG-2008, AGA8 Part 2), these two from the gas\n"
           "                   analysis, or several, as dak,hy: in a table with the\n"
           "                   fit's difference from each, on the case page as a line\n"
           "  --pseudo-critical RULE  the pseudo-critical temperature and pressure by\n"
           "                   chart (the default, the fit's own rule), sutton\n"
           "                   (Sutton's, 1985) or piper (Piper-McCain-Corredor's,\n"
           "                   1993, which takes H2S, CO2 and N2 itself) or kay (Kay's\n"
           "                   rule over --composition's analysis, then Wichert-Aziz)\n"
           "  --h2s X, --co2 X the mole fractions (0 to 1) of H2S and CO2, which\n"
           "                   correct the pseudo-criticals by Wichert-Aziz\n"
           "  --n2 X           the mole fraction of N2; only piper has a term for it\n"
           "  --composition LIST  a gas analysis for every case, as\n"
           "                   \"CH4=96.5222%,N2=0.2595%,...\" (a percent mark on the name\n"
           "                   or value means mol %; otherwise a mole fraction; a sum\n"
           "                   within 1 % of the whole is normalised): it gives the\n"
           "                   gravity M/28.9625 (the dialogue asks for none), the H2S,\n"
           "                   CO2 and N2, and Kay's rule (kay, the default with it)\n"
           "  --properties     add Tpc, Ppc, the density, Bg, cg and the viscosity\n"
           "                   (Lee-Gonzalez-Eakin) after the other columns or lines\n"
           "  --z-from METHOD  with --properties, their Z: fit (the default), dak, hy,\n"
           "                   aga8 or gerg (whose own density is then used)\n"
           "  --pseudo-pressure  add m(p), the real-gas pseudo-pressure, from that Z\n"
           "                   and the viscosity (psia2/cp; bar2/cp with bar, kPa, MPa)\n"
           "  --standard T,P   with --properties, Bg's standard conditions in the units\n"
           "                   in force (60 deg F, 14.696 psia; 15 deg C, 101.325 kPa\n"
           "                   with bar, kPa or MPa)\n"
           "  -j, --jobs N     with --table, compute rows on N threads (1 to 64; the\n"
           "                   default is one for each CPU veldran may use); the output\n"
           "                   is the same for any N\n"
           "  --columns LIST   with --table, the columns that give the inputs, by the\n"
           "                   header's name or by position from 1, as\n"
           "                   temperature=BHT,pressure=3,gravity=SG (or 2,3,4 in order)\n"
           "  --skip-opening   start the dialogue at its first case, without the logo\n"
           "                   and title pages\n"
           "  --decimal-comma  with --table, fields split by ';', tabs or spaces and a\n"
           "                   comma as the decimal mark, in the rows read and written\n"
           "  --no-progress    with --table, no progress line on standard error (one is\n"
           "                   shown for a file over 4 MiB when only standard error is a\n"
           "                   terminal)\n"
           "  --temperature-unit UNIT  F (the default), C, K or R\n"
           "  --pressure-unit UNIT     psia (the default), psig, bara, barg, kPa or MPa;\n"
           "                           bar is bara\n"
           "  --atmosphere VALUE       with psig or barg, the atmosphere in that unit\n"
           "                           (default 101.325 kPa written in it)\n"
           "  --               end the options\n"
           "\n"
           "Units: names in any case. Each answer is converted in double precision,\n"
           "then stored as an answer in deg F or psia is:\n"
           "  deg F = C x 1.8 + 32 = K x 1.8 - 459.67 = R - 459.67\n"
           "  absolute = gauge + atmosphere;  1 bar = 100000 Pa;\n"
           "  psia = absolute x (Pa per unit) / 6894.757293168362\n"
           "P/Z is given in the absolute form of the pressure unit. In deg F a\n"
           "temperature of 0 ends the dialogue; in another unit 0 is a case, and an\n"
           "empty answer ends it.\n"
           "\n"
           "Scripted input: one character per key wait, one line per answer. This runs\n"
           "one case (a key for each opening page, 100 deg F, 1000 psia, gravity 0.65,\n"
           "a key, then 0 to end):\n"
           "  printf '\\n\\n100\\n1000\\n0.65\\n\\n0\\n' | veldran\n"
           "\n"
           "Tables: fields are separated by commas, semicolons, tabs or spaces, and may\n"
           "be in double quotes (\"\" is a quote inside them); a first line is a header\n"
           "only when no field in it begins as a number does. A header's names find\n"
           "the columns in any order (Temp (C), P_barg, SG, H2S %, co2), and set the\n"
           "units; its other columns are carried through. Blank lines and # lines\n"
           "are skipped. Values must fit in single precision. A row that cannot be read\n"
           "is named on standard error and the exit status is then 1; a header whose\n"
           "units differ from the options' gives status 2. For example:\n"
           "  printf '100,1000,0.65\\n' | veldran --table --reference dak\n"
           "\n"
           "The manual: man veldran (docs/veldran.1 in the sources).\n";
}

std::string_view version_text()
{
    return "veldran " VELDRAN_VERSION
           "\n"
           "Copyright 2026 The veldran project. BSD 2-Clause licence: free to use and pass on, without warranty.\n";
}
