// The gas properties of a case, worked out from the Z that --z-from
// chooses: the chart fit's, with the slope of the rule that gave it, or a
// reference method's, with its equation's own slope.
#pragma once

#include "case_text/case_settings.h"
#include "gas/gas_properties.h"
#include "gas/steps.h"

struct PropertyFigures {
    bool has_z;                // false when the chosen method gives no Z here
    int z_from;                // the Z they were worked out from: z_from_fit or a method's index
    bool inputs_allow;         // a pressure, an absolute temperature and a gravity above 0
    GasProperties properties;  // set only when has_z and inputs_allow
};

// method is the figures of the method --z-from names, worked out with the
// slope, or null for the fit's Z.
PropertyFigures property_figures(const GasInputs& inputs, const ChosenCase& chosen, const CaseSettings& settings,
                                 const MethodZ* method);

// The pseudo-critical choice of the settings for a case with these fractions.
// With a gas analysis, Kay's rule is over it.
inline PseudoCriticalChoice pseudo_critical_choice(const CaseSettings& settings, const SourFractions& sour)
{
    PseudoCriticalChoice choice{settings.pseudo_critical, sour};
    if (settings.composition) {
        choice.analysis = kay_pseudo_criticals(*settings.composition);
    }
    return choice;
}
