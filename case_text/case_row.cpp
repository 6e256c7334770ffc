#include "case_text/case_row.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "case_text/case_pseudo_pressure.h"
#include "case_text/notes.h"
#include "case_text/printed_value.h"
#include "case_text/significant_decimals.h"
#include "gas/fit_bands.h"

namespace {

using Value = std::optional<double>;

Value reduced_pressure(const CaseRow& row, const UnitChoice& /*units*/)
{
    return row.figures.has_reduced_pressure ? Value(row.figures.reduced_pressure) : std::nullopt;
}

Value reduced_temperature(const CaseRow& row, const UnitChoice& /*units*/)
{
    return row.figures.has_reduced_temperature ? Value(row.figures.reduced_temperature) : std::nullopt;
}

Value z_factor(const CaseRow& row, const UnitChoice& /*units*/)
{
    return row.figures.has_z ? Value(row.figures.z_factor) : std::nullopt;
}

// An infinite Z (the power rule at a Pr near the single range's end) gives
// no figure, and nothing is worked out from it.
bool has_finite_z(const CaseRow& row)
{
    return row.figures.has_z && std::isfinite(row.figures.z_factor);
}

Value supercompressibility(const CaseRow& row, const UnitChoice& /*units*/)
{
    return has_finite_z(row) ? Value(row.figures.supercompressibility) : std::nullopt;
}

// P/Z is an absolute pressure, in the pressure unit's absolute form.
Value p_over_z(const CaseRow& row, const UnitChoice& units)
{
    return has_finite_z(row) ? Value(absolute_from_psia(row.figures.p_over_z, units.pressure)) : std::nullopt;
}

Value no_value(const CaseRow& /*row*/, const UnitChoice& /*units*/)
{
    return std::nullopt;
}

Value reference_z(const CaseRow& row, std::size_t method)
{
    const MethodZ& reference = row.references[method];
    return reference.has_z ? Value(reference.z) : std::nullopt;
}

Value fit_minus_reference_percent(const CaseRow& row, std::size_t method)
{
    const MethodZ& reference = row.references[method];
    if (!reference.has_z || !row.figures.has_z) {
        return std::nullopt;
    }
    return (row.figures.z_factor - reference.z) / reference.z * 100.0;
}

std::size_t append(char* out, std::size_t at, std::string_view text)
{
    return at + text.copy(out + at, text.size());
}

// deg C and K are the SI side of temperature, as bar, kPa and MPa are of
// pressure (si_pressure).
bool si_temperature(TemperatureUnit unit)
{
    return unit == TemperatureUnit::celsius || unit == TemperatureUnit::kelvin;
}

// The unit cg is per: psi, bar, kPa or MPa.
std::string_view per_pressure_suffix(PressureUnit unit)
{
    switch (absolute_form(unit)) {
    case PressureUnit::bara:
        return "bar";
    case PressureUnit::psia:
        return "psi";
    default:
        return column_suffix(absolute_form(unit));
    }
}

std::size_t tpc_name(char* out, const UnitChoice& units)
{
    return append(out, 0, si_temperature(units.temperature) ? "tpc_k" : "tpc_r");
}

std::size_t ppc_name(char* out, const UnitChoice& units)
{
    return append(out, append(out, 0, "ppc_"), column_suffix(absolute_form(units.pressure)));
}

std::size_t density_name(char* out, const UnitChoice& units)
{
    return append(out, 0, si_pressure(units.pressure) ? "density_kg_m3" : "density_lb_ft3");
}

std::size_t bg_name(char* out, const UnitChoice& units)
{
    return append(out, 0, si_pressure(units.pressure) ? "bg_m3_sm3" : "bg_ft3_scf");
}

std::size_t cg_name(char* out, const UnitChoice& units)
{
    return append(out, append(out, 0, "cg_1_"), per_pressure_suffix(units.pressure));
}

std::size_t viscosity_name(char* out, const UnitChoice& /*units*/)
{
    return append(out, 0, "viscosity_cp");
}

// Density, Bg, cg and viscosity need the chosen Z and inputs they can be
// worked out from.
bool has_properties(const CaseRow& row)
{
    return row.properties.has_z && row.properties.inputs_allow;
}

std::size_t z_from_name(char* out, const UnitChoice& /*units*/)
{
    return append(out, 0, "z_from");
}

Value no_property_value(const CaseRow& /*row*/, const UnitChoice& /*units*/)
{
    return std::nullopt;
}

std::string_view no_unit(const UnitChoice& /*units*/)
{
    return {};
}

// The Z the properties were worked out from, by the name --z-from takes.
std::string_view z_from_text(const CaseRow& row)
{
    if (!row.computed || !has_properties(row)) {
        return {};
    }
    if (row.properties.z_from == z_from_fit) {
        return "fit";
    }
    return reference_methods[static_cast<std::size_t>(row.properties.z_from)].name;
}

// The units the case page names with each property.
std::string_view tpc_unit(const UnitChoice& units)
{
    return si_temperature(units.temperature) ? "K" : "deg R";
}

std::string_view ppc_unit(const UnitChoice& units)
{
    return unit_label(absolute_form(units.pressure));
}

std::string_view density_unit(const UnitChoice& units)
{
    return si_pressure(units.pressure) ? "kg/m3" : "lb/ft3";
}

std::string_view bg_unit(const UnitChoice& units)
{
    return si_pressure(units.pressure) ? "m3/sm3" : "ft3/scf";
}

std::string_view cg_unit(const UnitChoice& units)
{
    switch (absolute_form(units.pressure)) {
    case PressureUnit::bara:
        return "1/bar";
    case PressureUnit::kpa:
        return "1/kPa";
    case PressureUnit::mpa:
        return "1/MPa";
    default:
        return "1/psi";
    }
}

std::string_view viscosity_unit(const UnitChoice& /*units*/)
{
    return "cp";
}

// The pseudo-criticals are shown whenever the case was run and they are
// above 0 (no absolute temperature or pressure is negative); the other
// properties need the chosen Z.
Value tpc(const CaseRow& row, const UnitChoice& units)
{
    if (!row.result.positive_tpc) {
        return std::nullopt;
    }
    const double rankine = row.pseudo_criticals.temperature_r;
    return si_temperature(units.temperature) ? rankine / 1.8 : rankine;
}

Value ppc(const CaseRow& row, const UnitChoice& units)
{
    if (!row.result.positive_ppc) {
        return std::nullopt;
    }
    return absolute_from_psia(row.pseudo_criticals.pressure_psia, units.pressure);
}

// One pound per cubic foot in kilograms per cubic metre: 0.45359237 kg in
// 0.028316846592 m^3, both exact.
constexpr double lb_ft3_in_kg_m3 = 0.45359237 / 0.028316846592;

Value density(const CaseRow& row, const UnitChoice& units)
{
    if (!has_properties(row)) {
        return std::nullopt;
    }
    const double field = row.properties.properties.density_lb_ft3;
    return si_pressure(units.pressure) ? field * lb_ft3_in_kg_m3 : field;
}

// A volume per standard volume, the same in either system; the standard
// conditions are the settings' (standard_conditions_in_force).
Value bg(const CaseRow& row, const UnitChoice& /*units*/)
{
    // A Bg of 0 is one below the double range (a standard pressure near the
    // smallest double): no figure rather than a zero.
    const double value = row.properties.properties.bg_ft3_scf;
    return has_properties(row) && value != 0.0 ? Value(value) : std::nullopt;
}

// Per psi to per unit: divided by the unit's size in psi.
Value cg(const CaseRow& row, const UnitChoice& units)
{
    if (!has_properties(row)) {
        return std::nullopt;
    }
    const double per_psi = row.properties.properties.cg_1_psi;
    return si_pressure(units.pressure) ? per_psi / absolute_from_psia(1.0, units.pressure) : per_psi;
}

Value viscosity(const CaseRow& row, const UnitChoice& /*units*/)
{
    return has_properties(row) ? Value(row.properties.properties.viscosity_cp) : std::nullopt;
}

std::size_t pseudo_pressure_name(char* out, const UnitChoice& units)
{
    return append(out, 0, si_pressure(units.pressure) ? "pseudo_pressure_bar2_cp" : "pseudo_pressure_psia2_cp");
}

std::string_view pseudo_pressure_unit(const UnitChoice& units)
{
    return si_pressure(units.pressure) ? "bar2/cp" : "psia2/cp";
}

// psia^2/cp to bar^2/cp: the square of a psi in bar.
Value pseudo_pressure(const CaseRow& row, const UnitChoice& units)
{
    const double m = row.pseudo_pressure_psia2_cp;
    if (std::isnan(m)) {
        return std::nullopt;
    }
    const double bar_per_psi = absolute_from_psia(1.0, PressureUnit::bara);
    return si_pressure(units.pressure) ? m * bar_per_psi * bar_per_psi : m;
}

// The case as the methods take it: its reduced conditions, its stored
// temperature and pressure as kelvin and kPa, absolute, and the settings'
// gas analysis, where they have one.
MethodCase method_case(const CaseRow& row, const Composition* composition)
{
    constexpr double kelvin_per_rankine = 5.0 / 9.0;
    constexpr double kpa_per_psi = 6.894757293168361;
    return {row.result.reduced_temperature, row.result.reduced_pressure,
            (static_cast<double>(row.inputs.temperature_f) + properties_rankine_offset) * kelvin_per_rankine,
            static_cast<double>(row.inputs.pressure_psia) * kpa_per_psi, composition};
}

void add_reference(CaseRow& row, std::size_t method, bool with_slope, const Composition* composition)
{
    const MethodZ reference = method_z(reference_methods[method], method_case(row, composition), with_slope);
    row.references[method] = reference;
    for (std::size_t i = 0; i < reference_methods[method].note_count; ++i) {
        if ((reference.notes >> i & 1U) != 0) {
            row.notes |= note_reference(method, i);
        }
    }
}

// Whether Tr, as the report prints it, lies within the fit's temperature
// bands, though the fit had no rule for the stored value.
bool printed_within_fit(double tr)
{
    const double printed = as_printed(tr);
    return printed >= fit_temperature_bounds[0] && printed <= fit_temperature_bounds[4];
}

// The chart's rule for a sweet gas, without properties: the case as it has
// always been run.
bool plain_case(const CaseSettings& settings, const SourFractions& sour)
{
    return settings.pseudo_critical == PseudoCriticalRule::chart && !is_sour(sour) && !settings.properties &&
           !settings.pseudo_pressure;
}

// m(p) from the properties' Z, or NaN with the note where it has none.
void note_pseudo_pressure(CaseRow& row, const ChosenCase& chosen, const CaseSettings& settings)
{
    const PseudoPressureCheck check = check_pseudo_pressure(row.inputs, chosen, settings);
    row.pseudo_pressure_psia2_cp = check.value;
    if (check.out_of_range) {
        row.notes |= note_pseudo_pressure_range;
    }
}

// The notes on the pseudo-critical rule, the correction and the viscosity
// where the case lies outside the data they were made from.
NoteFlags range_notes(const CaseRow& row, const CaseSettings& settings)
{
    NoteFlags notes = 0;
    const double gravity = row.inputs.gravity;
    if (settings.pseudo_critical == PseudoCriticalRule::sutton && !sutton_covers_gravity(gravity)) {
        notes |= note_sutton_gravity;
    }
    if (is_sour(row.sour) && !wichert_aziz_covers(row.sour, row.inputs.temperature_f, row.inputs.pressure_psia)) {
        notes |= note_wichert_aziz_range;
    }
    if (settings.properties && row.properties.has_z && row.properties.inputs_allow &&
        !lee_gonzalez_eakin_covers(row.inputs.temperature_f, row.inputs.pressure_psia)) {
        notes |= note_viscosity_range;
    }
    if (settings.properties && !row.properties.inputs_allow) {
        notes |= note_property_inputs;
    }
    return notes;
}

// The analysis's gravity as the note shows it: six significant digits.
constexpr int analysis_gravity_digits = 6;

// The gravity given against the analysis's, compared as the note would
// show them: a gravity the analysis gave itself (the stored input is its
// M/M_air in single precision, which may show otherwise at the sixth
// digit), or one written as the analysis's to its six digits, is not noted.
NoteFlags analysis_notes(CaseRow& row, const CaseSettings& settings)
{
    row.analysis_gravity = ideal_gas_gravity(*settings.composition);
    row.analysis_sum = settings.composition_sum;
    NoteFlags notes = 0;
    if (settings.composition_sum != 1.0) {
        notes |= note_analysis_normalised;
    }
    const int decimals = significant_decimals(row.analysis_gravity, analysis_gravity_digits);
    char analysis[format_capacity];
    char given[format_capacity];
    const std::string_view analysis_text(analysis, format_figure(analysis, row.analysis_gravity, decimals));
    const std::string_view given_text(given, format_figure(given, static_cast<double>(row.inputs.gravity), decimals));
    if (analysis_text != given_text && store_single(row.analysis_gravity) != row.inputs.gravity) {
        notes |= note_gravity_differs;
    }
    return notes;
}

// The figure after a note that carries one, or nothing.
std::size_t note_figure(char* out, int bit, const CaseRow& row)
{
    std::size_t at = 0;
    if (NoteFlags{1} << bit == note_analysis_normalised) {
        at = append(out, at, " of ");
        at += format_figure(out + at, row.analysis_sum * 100.0, 4);
        at = append(out, at, " %");
    } else if (NoteFlags{1} << bit == note_gravity_differs) {
        at = append(out, at, " ");
        at += format_figure(out + at, row.analysis_gravity,
                            significant_decimals(row.analysis_gravity, analysis_gravity_digits));
        at = append(out, at, " (given ");
        const double percent =
            (static_cast<double>(row.inputs.gravity) - row.analysis_gravity) / row.analysis_gravity * 100.0;
        at = append(out, at, percent >= 0.0 ? "+" : "");
        // Two decimals, or three significant digits where those would show none.
        at += format_figure(out + at, percent, std::max(2, significant_decimals(percent, 3)));
        at = append(out, at, " %)");
    }
    return at;
}

}  // namespace

const PropertyColumn property_columns[6] = {
    {tpc_name, tpc, "Tpc", tpc_unit},
    {ppc_name, ppc, "Ppc", ppc_unit},
    {density_name, density, "Density", density_unit},
    {bg_name, bg, "Bg", bg_unit},
    {cg_name, cg, "cg", cg_unit},
    {viscosity_name, viscosity, "Viscosity", viscosity_unit},
};

const PropertyColumn pseudo_pressure_column = {pseudo_pressure_name, pseudo_pressure, "m(p)", pseudo_pressure_unit};

const PropertyColumn z_from_column = {z_from_name, no_property_value, "Properties' Z", no_unit, z_from_text};

const RowColumn row_columns[6] = {
    {"reduced_pressure", ColumnUnit::none, 6, ColumnSource::chart_fit, reduced_pressure, "Reduced pressure"},
    {"reduced_temperature", ColumnUnit::none, 6, ColumnSource::chart_fit, reduced_temperature, "Reduced temperature"},
    {"z_factor", ColumnUnit::none, 6, ColumnSource::chart_fit, z_factor, "Z factor"},
    {"supercompressibility", ColumnUnit::none, 6, ColumnSource::chart_fit, supercompressibility, "Supercomp."},
    {"p_over_z", ColumnUnit::absolute_pressure, pressure_unit_decimals, ColumnSource::chart_fit, p_over_z, "P/Z"},
    {"note", ColumnUnit::none, 0, ColumnSource::notes, no_value, ""},
};

const ReferenceColumn reference_columns[2] = {
    {&ReferenceMethod::z_column, 6, reference_z, "", "'s Z"},
    // U+2212, the minus sign: the fit's Z minus the method's.
    {&ReferenceMethod::difference_column, 2, fit_minus_reference_percent, "Fit \u2212 ", " (%)"},
};

std::string_view note_text(int bit)
{
    switch (bit) {
    case 0:
        return below_absolute_zero_note;
    case 1:
        return pressure_below_zero_note;
    case 2:
        return no_rule_note;
    default:
        break;
    }
    switch (bit - first_property_note) {
    case 0:
        return sutton_gravity_note;
    case 1:
        return sour_fractions_note;
    case 2:
        return wichert_aziz_range_note;
    case 3:
        return viscosity_range_note;
    case 4:
        return property_inputs_note;
    case 5:
        return nitrogen_rule_note;
    case 6:
        return analysis_normalised_note;
    case 7:
        return gravity_differs_note;
    case 8:
        return kay_needs_analysis_note;
    case 9:
        return ppc_not_positive_note;
    case 10:
        return tpc_not_positive_note;
    case 11:
        return pseudo_pressure_range_note;
    case 12:
        return no_rule_at_bound_note;
    case 13:
        return properties_from_fit_note;
    default:
        break;
    }
    auto note = static_cast<std::size_t>(bit - first_method_note);
    std::size_t method = 0;
    while (note >= reference_methods[method].note_count) {
        note -= reference_methods[method].note_count;
        ++method;
    }
    return reference_methods[method].notes[note];
}

NoteFlags notes_on_given_inputs(double temperature, double pressure, const UnitChoice& units)
{
    NoteFlags notes = 0;
    if (below_absolute_zero(temperature, units.temperature)) {
        notes |= note_below_absolute_zero;
    }
    if (pressure_below_zero(pressure, units.pressure, atmosphere_in_force(units))) {
        notes |= note_pressure_below_zero;
    }
    return notes;
}

CaseRow fill_row(const GasInputs& inputs, NoteFlags given_notes, const CaseSettings& settings)
{
    return fill_row_with_fractions(inputs, given_notes, settings, settings.sour);
}

CaseRow fill_row_with_fractions(const GasInputs& inputs, NoteFlags given_notes, const CaseSettings& settings,
                                const SourFractions& sour)
{
    CaseRow row{};
    row.inputs = inputs;
    row.sour = sour;
    row.notes = given_notes;
    row.pseudo_pressure_psia2_cp = std::nan("");
    // Fractions that are not mole fractions are never guessed at: the row
    // keeps its inputs and says why it has no figures.
    if (check_sour_fractions(sour) != SourFractionsCheck::valid) {
        row.notes |= note_sour_fractions;
        return row;
    }
    if (sour.n2 != 0.0 && !rule_takes_nitrogen(settings.pseudo_critical)) {
        row.notes |= note_nitrogen_rule;
        return row;
    }
    row.analysis_sum = 1.0;
    if (settings.composition) {
        row.notes |= analysis_notes(row, settings);
    } else if (settings.pseudo_critical == PseudoCriticalRule::kay) {
        row.notes |= note_kay_needs_analysis;
        return row;
    }
    row.computed = true;
    ChosenCase chosen{};
    if (plain_case(settings, sour)) {
        row.result = compute_case(inputs);
    } else {
        chosen = compute_chosen_case(inputs, pseudo_critical_choice(settings, sour));
        row.result = chosen.result;
        row.pseudo_criticals = chosen.pseudo_criticals;
    }
    row.figures = report_figures(inputs, row.result);
    // Pseudo-criticals that are not above 0 belong to no gas: the row says
    // so, and no method is asked for a Z of it.
    const bool possible = row.result.positive_tpc && row.result.positive_ppc;
    if (!row.result.positive_ppc) {
        row.notes |= note_ppc_not_positive;
    }
    if (!row.result.positive_tpc) {
        row.notes |= note_tpc_not_positive;
    }
    if (possible && !row.figures.has_z) {
        row.notes |= printed_within_fit(row.result.reduced_temperature) ? note_no_rule_at_bound : note_no_rule;
    }
    // The method the properties' Z comes from says where it has none, shown or not.
    const bool properties_from_method = settings.properties && settings.z_from != z_from_fit;
    const Composition* composition = settings.composition ? &*settings.composition : nullptr;
    for (std::size_t i = 0; possible && i < reference_method_count; ++i) {
        const bool gives_properties_z = properties_from_method && settings.z_from == static_cast<int>(i);
        if (settings.references.has(i) || gives_properties_z) {
            add_reference(row, i, gives_properties_z, composition);
        }
    }
    if (settings.properties) {
        const MethodZ* method =
            properties_from_method ? &row.references[static_cast<std::size_t>(settings.z_from)] : nullptr;
        int z_from = settings.z_from;
        // DAK's Z where it has one; where not and the fit has one, the fit's,
        // noted where the properties are given.
        const bool fit_for_dak =
            possible && method != nullptr && !method->has_z && settings.z_from == z_from_dak && row.figures.has_z;
        if (fit_for_dak) {
            method = nullptr;
            z_from = z_from_fit;
        }
        row.properties = property_figures(inputs, chosen, settings, method);
        row.properties.z_from = z_from;
        if (fit_for_dak && row.properties.inputs_allow) {
            row.notes |= note_properties_from_fit;
        }
    }
    if (possible && settings.pseudo_pressure) {
        note_pseudo_pressure(row, chosen, settings);
    }
    row.notes |= range_notes(row, settings);
    return row;
}

RowLayout row_layout(const CaseSettings& settings)
{
    RowLayout layout{};
    for_each_column(settings, [&layout](const ColumnChoice& choice) { layout.columns[layout.count++] = choice; });
    return layout;
}

std::size_t column_name(char* out, const ColumnChoice& choice, const UnitChoice& units)
{
    if (choice.property != nullptr) {
        return choice.property->name(out, units);
    }
    if (choice.column == nullptr) {
        return append(out, 0, reference_methods[choice.method].*(choice.of_method->name));
    }
    std::size_t at = append(out, 0, choice.column->name);
    if (choice.column->unit == ColumnUnit::absolute_pressure && units.pressure != PressureUnit::psia) {
        at = append(out, at, "_");
        at = append(out, at, column_suffix(absolute_form(units.pressure)));
    }
    return at;
}

std::size_t column_label(char* out, const ColumnChoice& choice, const UnitChoice& units)
{
    if (choice.property != nullptr) {
        std::size_t at = append(out, 0, choice.property->report_label);
        const std::string_view unit = choice.property->unit_label(units);
        if (unit.empty()) {
            return at;
        }
        at = append(out, at, " (");
        at = append(out, at, unit);
        return append(out, at, ")");
    }
    if (choice.column == nullptr) {
        const ReferenceMethod& method = reference_methods[choice.method];
        std::size_t at = append(out, 0, choice.of_method->label_before);
        at = append(out, at, method.title.empty() ? method.name : method.title);
        return append(out, at, choice.of_method->label_after);
    }
    if (choice.column->report_label.empty()) {
        return column_name(out, choice, units);
    }
    return append(out, 0, choice.column->report_label);
}

std::optional<double> column_value(const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units)
{
    const std::optional<double> value = column_value_as_computed(choice, row, units);
    // An infinity or a NaN is no figure: no front end writes one.
    if (value && !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> column_value_as_computed(const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units)
{
    if (!row.computed) {
        return std::nullopt;
    }
    if (choice.property != nullptr) {
        return choice.property->value(row, units);
    }
    if (choice.column == nullptr) {
        return choice.of_method->value(row, choice.method);
    }
    return choice.column->value(row, units);
}

int column_decimals(const ColumnChoice& choice, const UnitChoice& units)
{
    if (choice.property != nullptr) {
        return significant_digits_decimals;
    }
    const int decimals = choice.column != nullptr ? choice.column->decimals : choice.of_method->decimals;
    return decimals == pressure_unit_decimals ? p_over_z_decimals(units.pressure) : decimals;
}

namespace {

// A figure's text, or none. Each kind of column hands its value straight
// here from its own call: merged first into one optional, as column_value
// merges them, the value went through memory in two parts and was read back
// whole, a stall that cost table mode a quarter of its time per row.
std::size_t figure_text(char* out, std::optional<double> value, int decimals, char decimal_mark)
{
    // An infinity or a NaN is no figure (column_value).
    if (!value || !std::isfinite(*value)) {
        return 0;
    }
    const std::size_t length =
        decimals == significant_digits_decimals
            ? format_significant_figure(out, *value, significant_decimals(*value, property_digits))
            : format_column_figure(out, *value, decimals);
    if (decimal_mark != '.') {
        std::replace(out, out + length, '.', decimal_mark);
    }
    return length;
}

}  // namespace

std::size_t column_text(char* out, const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units,
                        char decimal_mark, std::string_view joiner)
{
    if (choice.column != nullptr && choice.column->source == ColumnSource::notes) {
        return row_notes_text(out, row, row.notes, joiner);
    }
    if (!row.computed) {
        return 0;
    }
    const int decimals = column_decimals(choice, units);
    if (choice.property != nullptr && choice.property->text != nullptr) {
        return append(out, 0, choice.property->text(row));
    }
    if (choice.property != nullptr) {
        return figure_text(out, choice.property->value(row, units), decimals, decimal_mark);
    }
    if (choice.column == nullptr) {
        return figure_text(out, choice.of_method->value(row, choice.method), decimals, decimal_mark);
    }
    return figure_text(out, choice.column->value(row, units), decimals, decimal_mark);
}

std::size_t row_notes_text(char* out, const CaseRow& row, NoteFlags notes, std::string_view joiner)
{
    std::size_t at = 0;
    for (NoteFlags left = notes; left != 0; left &= left - 1) {
        if (at > 0) {
            at = append(out, at, joiner);
        }
        const int bit = std::countr_zero(left);
        at = append(out, at, note_text(bit));
        at += note_figure(out + at, bit, row);
    }
    return at;
}

std::size_t notes_text(char* out, NoteFlags notes, std::string_view joiner)
{
    // Most rows have none; the bits that are set are taken lowest first.
    std::size_t at = 0;
    for (NoteFlags left = notes; left != 0; left &= left - 1) {
        if (at > 0) {
            at = append(out, at, joiner);
        }
        at = append(out, at, note_text(std::countr_zero(left)));
    }
    return at;
}
