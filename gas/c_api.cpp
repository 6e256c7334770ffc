// The library's C interface (include/veldran/veldran.h) over the core: it
// checks what C callers may pass, then calls the same functions as the
// dialogue and table mode, so every figure and digit is theirs.
#include <cmath>
#include <cstring>
#include <limits>

#include "dialogue/report.h"
#include "gas/dak.h"
#include "gas/figure_text.h"
#include "gas/gas_case.h"
#include "gas/notes.h"
#include "gas/report_figures.h"
#include "veldran/veldran.h"

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Why a double cannot be an input, or VELDRAN_OK with its stored value.
veldran_status store_input(double value, float& stored)
{
    if (std::isnan(value)) {
        return VELDRAN_NOT_A_NUMBER;
    }
    if (std::isinf(value)) {
        return VELDRAN_INFINITE;
    }
    stored = store_single(value);
    return std::isinf(stored) ? VELDRAN_BEYOND_SINGLE : VELDRAN_OK;
}

veldran_status store_inputs(double temperature_f, double pressure_psia, double gravity, GasInputs& inputs)
{
    veldran_status status = store_input(temperature_f, inputs.temperature_f);
    if (status == VELDRAN_OK) {
        status = store_input(pressure_psia, inputs.pressure_psia);
    }
    if (status == VELDRAN_OK) {
        status = store_input(gravity, inputs.gravity);
    }
    return status;
}

// The stored inputs and the case, or the status of a bad input.
veldran_status computed_case(double temperature_f, double pressure_psia, double gravity, GasInputs& inputs,
                             GasCase& result)
{
    const veldran_status status = store_inputs(temperature_f, pressure_psia, gravity, inputs);
    if (status != VELDRAN_OK) {
        return status;
    }
    result = compute_case(inputs);
    if (!std::isfinite(result.reduced_pressure) || !std::isfinite(result.reduced_temperature)) {
        return VELDRAN_REDUCED_BEYOND_SINGLE;
    }
    return VELDRAN_OK;
}

// Hands a text to the caller's buffer whole, or refuses it, leaving an empty
// string where there is room for one.
veldran_status give_text(const char* text, std::size_t text_length, char* buffer, size_t size, size_t* length)
{
    if (length != nullptr) {
        *length = text_length;
    }
    if (text_length >= size) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        return VELDRAN_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text, text_length);
    buffer[text_length] = '\0';
    return VELDRAN_OK;
}

veldran_figures no_figures()
{
    return {not_a_number, not_a_number, not_a_number, not_a_number, not_a_number};
}

veldran_status dak_range_status(float tr, float pr)
{
    const bool tr_covered = dak_covers_tr(tr);
    const bool pr_covered = dak_covers_pr(pr);
    if (!tr_covered && !pr_covered) {
        return VELDRAN_DAK_TR_AND_PR_OUTSIDE;
    }
    if (!tr_covered) {
        return VELDRAN_DAK_TR_OUTSIDE;
    }
    return pr_covered ? VELDRAN_OK : VELDRAN_DAK_PR_OUTSIDE;
}

}  // namespace

extern "C" {

veldran_status veldran_compute(double temperature_f, double pressure_psia, double gravity, veldran_figures* figures)
{
    if (figures == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    *figures = no_figures();
    GasInputs inputs{};
    GasCase result{};
    const veldran_status status = computed_case(temperature_f, pressure_psia, gravity, inputs, result);
    if (status != VELDRAN_OK) {
        return status;
    }
    const ReportFigures report = report_figures(inputs, result);
    figures->reduced_pressure = report.reduced_pressure;
    figures->reduced_temperature = report.reduced_temperature;
    if (!report.has_z) {
        return VELDRAN_NO_RULE;
    }
    figures->z_factor = report.z_factor;
    figures->supercompressibility = report.supercompressibility;
    figures->p_over_z = report.p_over_z;
    return VELDRAN_OK;
}

veldran_status veldran_figure_text(double value, int decimals, char* buffer, size_t size, size_t* length)
{
    if (buffer == nullptr && size > 0) {
        return VELDRAN_NULL_POINTER;
    }
    if (decimals < 0 || decimals > VELDRAN_MOST_DECIMALS) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        return VELDRAN_BAD_DECIMALS;
    }
    char text[format_capacity];
    return give_text(text, format_figure(text, value, decimals), buffer, size, length);
}

veldran_status veldran_report_text(double temperature_f, double pressure_psia, double gravity, char* buffer,
                                   size_t size, size_t* length)
{
    if (buffer == nullptr && size > 0) {
        return VELDRAN_NULL_POINTER;
    }
    GasInputs inputs{};
    GasCase result{};
    const veldran_status status = computed_case(temperature_f, pressure_psia, gravity, inputs, result);
    if (status != VELDRAN_OK) {
        give_text("", 0, buffer, size, length);
        return status;
    }
    // The dialogue writes each row after a line feed; here each row ends
    // with one, as lines of text do.
    char report[report_capacity + 1];
    const std::size_t report_length = format_report(report, inputs, result);
    report[report_length] = '\n';
    const veldran_status given = give_text(report + 1, report_length, buffer, size, length);
    if (given != VELDRAN_OK) {
        return given;
    }
    return std::isnan(result.z_factor) ? VELDRAN_NO_RULE : VELDRAN_OK;
}

veldran_status veldran_z_dak(double reduced_temperature, double reduced_pressure, double* z)
{
    if (z == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    *z = not_a_number;
    float tr = 0;
    float pr = 0;
    veldran_status status = store_input(reduced_temperature, tr);
    if (status == VELDRAN_OK) {
        status = store_input(reduced_pressure, pr);
    }
    if (status == VELDRAN_OK) {
        status = dak_range_status(tr, pr);
    }
    if (status == VELDRAN_OK) {
        *z = z_dak(tr, pr);
    }
    return status;
}

const char* veldran_status_text(veldran_status status)
{
    // A C caller may pass any int; the switch takes it as one.
    switch (static_cast<int>(status)) {
    case VELDRAN_OK:
        return "the figures are given";
    case VELDRAN_NO_RULE:
        return no_rule_note.data();
    case VELDRAN_NOT_A_NUMBER:
        return "an input is not a number";
    case VELDRAN_INFINITE:
        return "an input is infinite";
    case VELDRAN_BEYOND_SINGLE:
        return "an input is beyond the single-precision range";
    case VELDRAN_REDUCED_BEYOND_SINGLE:
        return "a reduced temperature or pressure is beyond the single-precision range";
    case VELDRAN_NULL_POINTER:
        return "a pointer that must be given is null";
    case VELDRAN_BUFFER_TOO_SMALL:
        return "the buffer is too small for the text";
    case VELDRAN_BAD_DECIMALS:
        return "the decimals are outside 0 to 20";
    case VELDRAN_DAK_TR_OUTSIDE:
        return dak_tr_note.data();
    case VELDRAN_DAK_PR_OUTSIDE:
        return dak_pr_note.data();
    case VELDRAN_DAK_TR_AND_PR_OUTSIDE:
        return dak_tr_and_pr_note.data();
    }
    return "an unknown status";
}

const char* veldran_version(void)
{
    return VELDRAN_LIBRARY_VERSION;
}

}  // extern "C"
