#include "dialogue/dialogue.h"

#include <string_view>

#include "console/console.h"
#include "dialogue/number_scanner.h"
#include "dialogue/report.h"
#include "dialogue/screen.h"
#include "gas/gas_case.h"

namespace {

// A prompt whose length is known where it is written.
void prompt(std::string_view text)
{
    console_write(text.data(), text.size());
}

void print_report(const GasInputs& inputs, const GasCase& result)
{
    char report[report_capacity];
    const std::size_t length = format_report(report, inputs, result);
    console_write(report, length);
}

// The temperature is tested as the double answer, before it is rounded to
// single precision, so 1e-50 runs a case at 0 deg F instead of exiting.
// Returns false when the answer ends the program.
bool ask_temperature(GasInputs& inputs)
{
    prompt("\nEnter a zero to exit \nEnter temperature of gas in deg F   ");
    const double temperature = read_answer();
    inputs.temperature_f = store_single(temperature);
    return temperature != 0.0;
}

void ask_pressure_and_gravity(GasInputs& inputs)
{
    prompt("Enter pressure of gas in psia       ");
    inputs.pressure_psia = store_single(read_answer());
    prompt("Enter specific gravity of gas       ");
    inputs.gravity = store_single(read_answer());
}

}  // namespace

int run_dialogue()
{
    prompt("\n\n    Enter Any key ");
    for (;;) {
        wait_key();
        new_page();
        GasInputs inputs{};
        if (!ask_temperature(inputs)) {
            return 0;
        }
        ask_pressure_and_gravity(inputs);
        print_report(inputs, compute_case(inputs));
        prompt("\n\nEnter any key to continue ");
    }
}
