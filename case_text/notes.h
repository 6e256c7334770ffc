// The texts of a row's own notes: the fit's where it has no rule, and the
// inputs' as written. Each reference method's two are in its entry
// (reference_methods.h); case_row.h numbers them all as note bits, and every
// front end asks it for their texts.
#pragma once

#include <string_view>

constexpr std::string_view no_rule_note = "Tr is outside 1.05 to 3.0";
// The inputs as written, before their conversion to deg F and psia.
constexpr std::string_view below_absolute_zero_note = "below absolute zero";
constexpr std::string_view pressure_below_zero_note = "pressure below zero";
// Why a case whose inputs fit single precision is still not run: its
// stored Tr or Pr does not (an infinity, or no number). Table mode, the
// library and the dialogue in units other than deg F and psia refuse it in
// these words.
constexpr std::string_view reduced_beyond_single_text =
    "a reduced temperature or pressure is beyond the single-precision range";

// Why the dialogue's page shows no figure where the figure is an infinity or
// no number (an answer beyond single precision carried through).
constexpr std::string_view not_finite_text = "beyond single precision";

// The pseudo-criticals, the sour-gas correction and the properties.
constexpr std::string_view sutton_gravity_note = "gravity is outside 0.57 to 1.68 for Sutton";
constexpr std::string_view sour_fractions_note = "h2s, co2 and n2 must be fractions from 0 to 1, at most 1 in all";
constexpr std::string_view wichert_aziz_range_note = "outside the gases and conditions of Wichert-Aziz";
constexpr std::string_view viscosity_range_note = "outside Lee-Gonzalez-Eakin's conditions for viscosity";
// A pseudo-critical value that is not above 0 (a gravity far beyond any
// gas's, such as a percentage): no reduced value, no Z and no property.
constexpr std::string_view ppc_not_positive_note = "Ppc is not positive";
constexpr std::string_view tpc_not_positive_note = "Tpc is not positive";
constexpr std::string_view no_rule_at_bound_note = "Tr is just outside 1.05 to 3.0";
constexpr std::string_view properties_from_fit_note = "properties from the fit's Z: DAK has none here";
constexpr std::string_view property_inputs_note = "no properties without P, T (absolute) and gravity above 0";
// A gas with nitrogen under a rule with no term for it: not run rather than
// run as if the nitrogen were not there.
// A gas analysis: its sum where it was normalised, the gravity given where
// it is not the analysis's M/M_air (a row writes the figures after these
// words, with no comma: a note column's text is not quoted), and Kay's
// rule, which is over an analysis.
constexpr std::string_view analysis_normalised_note = "analysis normalised from its sum";
constexpr std::string_view gravity_differs_note = "gravity as given and not the analysis's M/M_air";
constexpr std::string_view kay_needs_analysis_note = "kay needs a gas analysis";
constexpr std::string_view nitrogen_rule_note =
    "n2 needs --pseudo-critical piper: chart and sutton have no term for it";
// The pseudo-pressure's Tr, or a Pr on its way from 0 to the case's, is
// beyond the range of the Z it is worked out from (below the lowest Pr the
// equation itself is taken).
constexpr std::string_view pseudo_pressure_range_note = "m(p): beyond its Z's range";
