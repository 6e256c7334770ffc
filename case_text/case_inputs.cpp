#include "case_text/case_inputs.h"

#include <string_view>

namespace {

std::size_t append(char* out, std::size_t at, std::string_view text)
{
    return at + text.copy(out + at, text.size());
}

}  // namespace

std::optional<std::size_t> input_named(std::string_view name)
{
    for (std::size_t input = 0; input < case_input_count; ++input) {
        if (same_name_in_any_case(name, case_inputs[input].name)) {
            return input;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> input_of_option(std::string_view option)
{
    for (std::size_t input = 0; input < case_input_count; ++input) {
        if (!case_inputs[input].option.empty() && option == case_inputs[input].option) {
            return input;
        }
    }
    return std::nullopt;
}

bool input_in_range(const CaseInput& input, double value)
{
    return input.in_range == nullptr || input.in_range(value);
}

InputSet inputs_over_one(const CaseSettings& settings)
{
    double sum = 0.0;
    InputSet given = 0;
    for (std::size_t input = 0; input < case_input_count; ++input) {
        const CaseInput& entry = case_inputs[input];
        if (entry.unit_kind == InputUnitKind::mole_fraction) {
            const double value = entry.from_settings(settings);
            sum += value;
            given |= value != 0.0 ? input_bit(input) : 0;
        }
    }
    return sum > 1.0 ? given : 0;
}

std::size_t input_column_name(char* out, std::size_t input, const UnitChoice& units, bool percent)
{
    if (input == input_temperature) {
        return append(out, append(out, 0, temperature_column_prefix), column_suffix(units.temperature));
    }
    if (input == input_pressure) {
        return append(out, append(out, 0, pressure_column_prefix), column_suffix(units.pressure));
    }
    const std::size_t at = append(out, 0, case_inputs[input].name);
    return percent ? append(out, at, "_percent") : at;
}
