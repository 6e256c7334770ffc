#include "case_text/analysis_text.h"

#include <cmath>
#include <string>

#include "case_text/analysis_inputs.h"
#include "case_text/column_names.h"
#include "case_text/number_scanner.h"

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower case, with '-', '_' and blanks left out.
std::string folded(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != '-' && c != '_' && c != ' ' && c != '\t') {
            out += lower(c);
        }
    }
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

struct NamesText {
    char text[900];
    std::size_t length = 0;

    constexpr void add(std::string_view part)
    {
        for (const char c : part) {
            text[length++] = c;
        }
    }
};

constexpr NamesText make_names_text()
{
    NamesText out{};
    for (std::size_t i = 0; i < component_count; ++i) {
        const ComponentName& component = component_names[i];
        if (i > 0) {
            out.add(", ");
        }
        out.add(component.name);
        out.add(" (");
        for (std::size_t n = 1; n < component.accepted.size(); ++n) {
            out.add(n > 1 ? ", " : "");
            out.add(component.accepted[n]);
        }
        out.add(")");
    }
    return out;
}

constexpr NamesText names_text = make_names_text();

constexpr NamesText make_unknown_name_text()
{
    NamesText out{};
    out.add("a gas analysis takes only these components: ");
    out.add({names_text.text, names_text.length});
    out.add(
        "; a plus fraction (C6+, C7+) must be split into components or named as one, never lumped by guess,"
        " so it refuses");
    out.text[out.length] = '\0';
    return out;
}

constexpr NamesText unknown_name_text = make_unknown_name_text();

std::optional<Component> component_of_folded(std::string_view text)
{
    for (std::size_t i = 0; i < component_count; ++i) {
        for (const std::string_view name : analysis_inputs[i].header_names) {
            if (text == name) {
                return static_cast<Component>(i);
            }
        }
    }
    return std::nullopt;
}

// A value with a percent mark or without: the number, and whether it had one.
std::optional<double> part_value(std::string_view text, bool decimal_comma, bool& percent)
{
    std::string value;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            value += lower(c);
        }
    }
    percent = take_percent_mark(value);
    std::optional<double> number = whole_text_number(value, '.');
    if (!number && decimal_comma) {
        number = whole_text_number(value, ',');
    }
    return number;
}

}  // namespace

std::optional<Component> component_named(std::string_view text)
{
    return component_of_folded(folded(text));
}

std::optional<ComponentColumn> component_column(std::string_view text)
{
    std::string name = folded(text);
    if (const std::optional<Component> component = component_of_folded(name)) {
        return ComponentColumn{*component, false};
    }
    if (take_percent_mark(name)) {
        if (const std::optional<Component> component = component_of_folded(name)) {
            return ComponentColumn{*component, true};
        }
    }
    return std::nullopt;
}

std::string_view component_names_text()
{
    return {names_text.text, names_text.length};
}

const char* analysis_problem_text(AnalysisProblem problem)
{
    switch (problem) {
    case AnalysisProblem::unknown_name:
        return unknown_name_text.text;
    case AnalysisProblem::named_twice:
        return "a gas analysis names each component once, not again as";
    case AnalysisProblem::no_value:
        return "a gas analysis takes NAME=FRACTION or NAME=PERCENT% parts, not";
    case AnalysisProblem::negative:
        return "a gas analysis takes no negative fraction, not";
    case AnalysisProblem::sum_off:
        return "a gas analysis that adds up to more than 1 % from the whole is refused, not normalised:";
    default:
        return "";
    }
}

AnalysisReading read_analysis(std::string_view text, bool decimal_comma)
{
    AnalysisReading reading;
    bool named[component_count] = {};
    const char separator = text.find(';') != std::string_view::npos ? ';' : ',';
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view part = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (part.empty() && start > text.size()) {
            break;  // the end, or a separator at the end
        }
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            return {AnalysisProblem::no_value, part};
        }
        const std::string_view name = trimmed(part.substr(0, equals));
        const std::optional<ComponentColumn> column = component_column(name);
        if (!column) {
            return {AnalysisProblem::unknown_name, name};
        }
        const std::size_t index = index_of(column->component);
        if (named[index]) {
            return {AnalysisProblem::named_twice, name};
        }
        named[index] = true;
        bool percent_value = false;
        const std::optional<double> value = part_value(part.substr(equals + 1), decimal_comma, percent_value);
        if (!value || !std::isfinite(*value)) {
            return {AnalysisProblem::no_value, part};
        }
        if (*value < 0.0) {
            return {AnalysisProblem::negative, part};
        }
        const double fraction = column->percent || percent_value ? *value / 100.0 : *value;
        reading.composition[index] = fraction;
    }
    return reading;
}

AnalysisProblem settle_analysis(CaseSettings& settings, bool rule_named)
{
    if (!settings.composition) {
        return AnalysisProblem::none;
    }
    Composition& analysis = *settings.composition;
    const SourFractions given = settings.sour;
    const std::pair<Component, double> own[] = {{Component::hydrogen_sulfide, given.h2s},
                                                {Component::carbon_dioxide, given.co2},
                                                {Component::nitrogen, given.n2}};
    for (const auto& [component, fraction] : own) {
        double& share = analysis[index_of(component)];
        if (fraction != 0.0 && share != 0.0) {
            return AnalysisProblem::named_twice;
        }
        share = fraction != 0.0 ? fraction : share;
    }
    switch (check_composition(analysis)) {
    case CompositionCheck::valid:
        settings.composition_sum = 1.0;
        break;
    case CompositionCheck::normalised:
        settings.composition_sum = composition_sum(analysis);
        analysis = normalised_composition(analysis);
        break;
    case CompositionCheck::negative:
        return AnalysisProblem::negative;
    case CompositionCheck::not_a_number:
        return AnalysisProblem::no_value;
    default:
        return AnalysisProblem::sum_off;
    }
    settings.sour = analysis_fractions(analysis);
    if (!rule_named) {
        settings.pseudo_critical = PseudoCriticalRule::kay;
    }
    return AnalysisProblem::none;
}
