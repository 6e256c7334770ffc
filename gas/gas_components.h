// The components of a gas analysis, in the order of AGA Report No. 8
// (Part 1, DETAIL, and Part 2, GERG-2008, which number them alike): every
// composition is an array of mole fractions in this order, so the
// equations of state, the pseudo-critical rules and the readers of an
// analysis all index it the same way.
#pragma once

#include <array>
#include <cstddef>

enum class Component : std::size_t {
    methane,
    nitrogen,
    carbon_dioxide,
    ethane,
    propane,
    isobutane,
    n_butane,
    isopentane,
    n_pentane,
    n_hexane,
    n_heptane,
    n_octane,
    n_nonane,
    n_decane,
    hydrogen,
    oxygen,
    carbon_monoxide,
    water,
    hydrogen_sulfide,
    helium,
    argon,
};

inline constexpr std::size_t component_count = 21;

// Mole fractions, indexed by Component.
using Composition = std::array<double, component_count>;

constexpr std::size_t index_of(Component component)
{
    return static_cast<std::size_t>(component);
}
