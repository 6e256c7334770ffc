// A case with a gas analysis or nitrogen, as a row: the rule with no term
// for nitrogen refuses the row with a note, and one that has it runs.
#include <gtest/gtest.h>
#include <bit>
#include <cstdio>

#include "case_text/case_row.h"
#include "gas/pseudo_criticals.h"

namespace {

TEST(NitrogenRow, ARuleWithoutATermForItRefusesTheRowWithANote)
{
    const GasInputs inputs{160.0F, 3500.0F, 0.7F};
    CaseSettings settings{};
    settings.properties = true;
    for (const PseudoCriticalRule rule : {PseudoCriticalRule::chart, PseudoCriticalRule::sutton}) {
        settings.pseudo_critical = rule;
        const CaseRow row = fill_row_with_fractions(inputs, 0, settings, {0.0, 0.0, 0.05});
        EXPECT_FALSE(row.computed);
        EXPECT_EQ(row.notes, note_nitrogen_rule);
        EXPECT_NE(note_text(std::countr_zero(note_nitrogen_rule)).find("piper"), std::string_view::npos);
    }
    settings.pseudo_critical = PseudoCriticalRule::piper;
    const CaseRow piper = fill_row_with_fractions(inputs, 0, settings, {0.0, 0.0, 0.05});
    EXPECT_TRUE(piper.computed);
    const PseudoCriticals expected = piper_pseudo_criticals(static_cast<double>(0.7F), {0.0, 0.0, 0.05});
    EXPECT_EQ(piper.pseudo_criticals.temperature_r, expected.temperature_r);
    // None, or nitrogen 0: the chart's row as ever.
    settings.pseudo_critical = PseudoCriticalRule::chart;
    EXPECT_TRUE(fill_row_with_fractions(inputs, 0, settings, {0.0, 0.0, 0.0}).computed);
}

}  // namespace

#include <string>

#include "case_text/analysis_inputs.h"
#include "case_text/analysis_text.h"
#include "gas/gas_analysis.h"

namespace {

// The Gulf Coast gas of AGA Report No. 8's examples, in mol %.
constexpr std::string_view gulf_coast =
    "CH4=96.5222%,N2=0.2595%,CO2=0.5956%,C2=1.8186%,C3=0.4596%,iC4=0.0977%,"
    "nC4=0.1007%,iC5=0.0473%,nC5=0.0324%,nC6=0.0664%";

TEST(ComponentNames, EveryAcceptedNameInAnyCaseWithAnySeparators)
{
    for (std::size_t i = 0; i < component_count; ++i) {
        for (const std::string_view name : component_names[i].accepted) {
            std::string shouted(name);
            for (char& c : shouted) {
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            EXPECT_EQ(component_named(name), static_cast<Component>(i)) << name;
            EXPECT_EQ(component_named(shouted), static_cast<Component>(i)) << shouted;
        }
    }
    struct Case {
        std::string_view text;
        Component component;
    };
    const Case spelt[] = {
        {"Carbon_Dioxide", Component::carbon_dioxide},
        {"carbon-monoxide", Component::carbon_monoxide},
        {"I-C4", Component::isobutane},
        {"i butane", Component::isobutane},
        {" nC10 ", Component::n_decane},
        {"n_C5", Component::n_pentane},
        {"hydrogen  sulfide", Component::hydrogen_sulfide},
    };
    for (const Case& c : spelt) {
        EXPECT_EQ(component_named(c.text), c.component) << c.text;
    }
    for (const std::string_view unknown : {"C6+", "C7plus", "C7+", "hexane", "butane", "", "CH", "H2S2"}) {
        EXPECT_FALSE(component_named(unknown)) << unknown;
    }
}

TEST(ComponentNames, APercentMarkOnTheName)
{
    for (const std::string_view marked : {"CH4 %", "C1_pct", "methane (mol %)", "CH4 mol%", "c1_percent"}) {
        const std::optional<ComponentColumn> column = component_column(marked);
        ASSERT_TRUE(column) << marked;
        EXPECT_EQ(column->component, Component::methane) << marked;
        EXPECT_TRUE(column->percent) << marked;
    }
    ASSERT_TRUE(component_column("N2"));
    EXPECT_FALSE(component_column("N2")->percent);
    EXPECT_FALSE(component_column("C6+ %"));
}

TEST(AnalysisText, TheRefusalOfAnUnknownNameListsEveryComponent)
{
    const std::string_view text = analysis_problem_text(AnalysisProblem::unknown_name);
    for (const ComponentName& component : component_names) {
        for (const std::string_view name : component.accepted) {
            EXPECT_NE(text.find(name), std::string_view::npos) << name;
        }
    }
    EXPECT_NE(text.find("plus fraction"), std::string_view::npos);
    EXPECT_NE(text.find("split"), std::string_view::npos);
}

TEST(AnalysisText, ReadsPercentFractionsAndEitherSeparator)
{
    const AnalysisReading gulf = read_analysis(gulf_coast, false);
    ASSERT_EQ(gulf.problem, AnalysisProblem::none);
    EXPECT_EQ(gulf.composition[index_of(Component::methane)], 96.5222 / 100.0);
    EXPECT_EQ(gulf.composition[index_of(Component::n_hexane)], 0.0664 / 100.0);
    EXPECT_NEAR(composition_sum(gulf.composition), 1.0, 1e-12);
    EXPECT_EQ(check_composition(gulf.composition), CompositionCheck::valid);

    // The same gas as fractions, with marks on the names, and split by ';'
    // with decimal commas.
    const AnalysisReading fractions = read_analysis(
        "methane=0.965222, N2=0.002595, co2 = 0.005956, C2H6=0.018186,"
        "c3=0.004596,i-butane=0.000977,NC4=0.001007,"
        "isopentane=0.000473,n-pentane=0.000324,n_hexane=0.000664",
        false);
    ASSERT_EQ(fractions.problem, AnalysisProblem::none);
    const AnalysisReading marked = read_analysis(
        "CH4_pct=96.5222;N2 (mol %)=0.2595;CO2=0,5956%;C2%=1,8186;"
        "C3=0.4596 mol%;iC4=0.0977%;nC4=0.1007%;iC5=0.0473%;"
        "nC5=0.0324%;nC6=0.0664%;",
        true);
    ASSERT_EQ(marked.problem, AnalysisProblem::none);
    for (std::size_t i = 0; i < component_count; ++i) {
        EXPECT_NEAR(fractions.composition[i], gulf.composition[i], 1e-15) << i;
        EXPECT_NEAR(marked.composition[i], gulf.composition[i], 1e-15) << i;
    }
}

TEST(AnalysisText, EachProblemNamesItsPart)
{
    struct Case {
        std::string_view text;
        AnalysisProblem problem;
        std::string_view part;
    };
    const Case cases[] = {
        {"CH4=0.9,C6+=0.1", AnalysisProblem::unknown_name, "C6+"},
        {"CH4=0.9,C7 plus=0.1", AnalysisProblem::unknown_name, "C7 plus"},
        {"CH4=0.9,C1=0.1", AnalysisProblem::named_twice, "C1"},
        {"methane=90%,CH4_pct=10", AnalysisProblem::named_twice, "CH4_pct"},
        {"CH4=-0.1,C2=1.1", AnalysisProblem::negative, "CH4=-0.1"},
        {"CH4=abc", AnalysisProblem::no_value, "CH4=abc"},
        {"CH4 0.9", AnalysisProblem::no_value, "CH4 0.9"},
        {"CH4=0.9,,C2=0.1", AnalysisProblem::no_value, ""},
    };
    for (const Case& c : cases) {
        const AnalysisReading reading = read_analysis(c.text, false);
        EXPECT_EQ(reading.problem, c.problem) << c.text;
        EXPECT_EQ(reading.part, c.part) << c.text;
    }
}

// Any analysis, read from text or set through the entries, is settled by
// one rule: its sum checked, normalised within 1 %, and its H2S, CO2 and N2
// made the case's, with Kay's rule unless one is named.
TEST(SettleAnalysis, TheSumAndTheCasesFractions)
{
    struct Case {
        std::string_view text;
        AnalysisProblem problem;
        double sum;
    };
    const Case cases[] = {
        {"CH4=94.5%,C2=5%", AnalysisProblem::none, 0.995},
        {"CH4=0.9,C2=0.11", AnalysisProblem::none, 1.01},
        {"CH4=0.9,C2=0.1", AnalysisProblem::none, 1.0},
        {"CH4=0.9,C2=0.2", AnalysisProblem::sum_off, 0.0},
        {"CH4=96.5,C2=3.5", AnalysisProblem::sum_off, 0.0},  // percent without a mark
        {"", AnalysisProblem::sum_off, 0.0},
    };
    for (const Case& c : cases) {
        const AnalysisReading reading = read_analysis(c.text, false);
        ASSERT_EQ(reading.problem, AnalysisProblem::none) << c.text;
        CaseSettings settings{};
        settings.composition = reading.composition;
        EXPECT_EQ(settle_analysis(settings, false), c.problem) << c.text;
        if (c.problem == AnalysisProblem::none) {
            EXPECT_DOUBLE_EQ(settings.composition_sum, c.sum) << c.text;
            EXPECT_NEAR(composition_sum(*settings.composition), 1.0, 2e-16) << c.text;
            EXPECT_EQ(settings.pseudo_critical, PseudoCriticalRule::kay) << c.text;
        }
    }
    // The h2s, co2 and n2 entries join the analysis the other entries set;
    // a component given both ways is refused.
    CaseSettings entries{};
    analysis_inputs[index_of(Component::methane)].set(entries, 0.9);
    analysis_inputs[index_of(Component::ethane)].set(entries, 0.05);
    entries.sour = {0.01, 0.03, 0.01};
    entries.pseudo_critical = PseudoCriticalRule::piper;
    ASSERT_EQ(settle_analysis(entries, true), AnalysisProblem::none);
    EXPECT_EQ(entries.pseudo_critical, PseudoCriticalRule::piper);
    EXPECT_EQ((*entries.composition)[index_of(Component::carbon_dioxide)], 0.03);
    EXPECT_EQ(entries.sour.n2, 0.01);
    CaseSettings twice{};
    analysis_inputs[index_of(Component::hydrogen_sulfide)].set(twice, 0.02);
    twice.sour.h2s = 0.02;
    EXPECT_EQ(settle_analysis(twice, false), AnalysisProblem::named_twice);
    CaseSettings none{};
    EXPECT_EQ(settle_analysis(none, false), AnalysisProblem::none);
    EXPECT_FALSE(none.composition);
}

// The entries match the names the messages list: each display name, folded
// as header names are, is the entry's header name in the same place.
TEST(AnalysisInputs, TheEntriesHeaderNamesAreTheDisplayNamesFolded)
{
    for (std::size_t i = 0; i < component_count; ++i) {
        const std::span<const std::string_view> shown = component_names[i].accepted;
        const std::span<const std::string_view> header = analysis_inputs[i].header_names;
        ASSERT_EQ(shown.size(), header.size()) << i;
        for (std::size_t n = 0; n < shown.size(); ++n) {
            std::string folded;
            for (const char c : shown[n]) {
                if (c != ' ' && c != '-' && c != '_') {
                    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                }
            }
            EXPECT_EQ(folded, header[n]) << i;
        }
        EXPECT_EQ(analysis_inputs[i].unit_kind, InputUnitKind::mole_fraction);
        EXPECT_TRUE(analysis_inputs[i].option.empty());
    }
}

// A row with an analysis: Kay's pseudo-criticals over it, corrected for its
// own acid gases; its gravity where none is given, and a note with both
// figures where one is; the normalised sum in a note.
TEST(AnalysisRow, KayOverTheAnalysisAndTheNotesWithTheirFigures)
{
    const AnalysisReading reading = read_analysis("CH4=0.85,C2=0.05,C3=0.02,CO2=0.04,H2S=0.03,N2=0.005", false);
    ASSERT_EQ(reading.problem, AnalysisProblem::none);
    CaseSettings settings{};
    settings.composition = reading.composition;
    ASSERT_EQ(settle_analysis(settings, false), AnalysisProblem::none);
    settings.properties = true;
    const Composition& analysis = *settings.composition;
    const double gravity = ideal_gas_gravity(analysis);
    const CaseRow own = fill_row({160.0F, 3500.0F, static_cast<float>(gravity)}, 0, settings);
    ASSERT_TRUE(own.computed);
    const PseudoCriticals expected =
        wichert_aziz_corrected(kay_pseudo_criticals(analysis), analysis_fractions(analysis));
    EXPECT_EQ(own.pseudo_criticals.temperature_r, expected.temperature_r);
    EXPECT_EQ(own.pseudo_criticals.pressure_psia, expected.pressure_psia);
    EXPECT_EQ(own.notes & note_gravity_differs, 0U);
    EXPECT_NE(own.notes & note_analysis_normalised, 0U);
    char text[notes_capacity];
    std::string notes(text, row_notes_text(text, own, own.notes & note_analysis_normalised, "; "));
    EXPECT_EQ(notes, "analysis normalised from its sum of 99.5000 %");

    // A gravity written as the analysis's to the six digits the note shows is not noted.
    char six[32];
    std::snprintf(six, sizeof six, "%.6f", gravity);
    const CaseRow written = fill_row({160.0F, 3500.0F, std::stof(six)}, 0, settings);
    EXPECT_EQ(written.notes & note_gravity_differs, 0U) << six;
    const CaseRow given = fill_row({160.0F, 3500.0F, 0.7F}, 0, settings);
    ASSERT_NE(given.notes & note_gravity_differs, 0U);
    notes.assign(text, row_notes_text(text, given, note_gravity_differs, "; "));
    char figure[64];
    std::snprintf(figure, sizeof figure, " %.6f (given %+.2f %%)", gravity,
                  (static_cast<double>(0.7F) - gravity) / gravity * 100.0);
    EXPECT_EQ(notes, std::string("gravity as given and not the analysis's M/M_air") + figure);
    EXPECT_EQ(notes.find(','), std::string::npos);

    settings.composition.reset();
    settings.composition_sum = 1.0;
    const CaseRow without = fill_row({160.0F, 3500.0F, 0.7F}, 0, settings);
    EXPECT_FALSE(without.computed);
    EXPECT_EQ(without.notes, note_kay_needs_analysis);
}

}  // namespace
