// The two halves of compute_gas_state, visible to each other and to tests.
#pragma once

// Stores Tr and Pr and returns the pressure quotient before it was rounded.
long double compute_reduced_conditions();

// Sets z_factor from the stored Tr and Pr and the unrounded pressure quotient.
void compute_z_factor(long double pressure_quotient);
