// A case with a gas analysis or nitrogen, as a row: the rule with no term
// for nitrogen refuses the row with a note, and one that has it runs.
#include <gtest/gtest.h>
#include <bit>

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
