#include "dialogue/dialogue.h"

#include "dialogue/answers.h"
#include "dialogue/console.h"
#include "dialogue/report.h"
#include "dialogue/screen.h"
#include "gas/gas_state.h"

namespace {

// The temperature is tested as the double answer, before it is rounded to
// single precision, so 1e-50 runs a case at 0 deg F instead of exiting.
void ask_temperature()
{
    console_print("\nEnter a zero to exit ");
    console_print("\nEnter temperature of gas in deg F   ");
    const double temperature = read_answer();
    gas_state.temperature_f = store_single(temperature);
    if (temperature == 0.0) {
        end_program(0);
    }
}

void ask_pressure_and_gravity()
{
    console_print("Enter pressure of gas in psia       ");
    gas_state.pressure_psia = store_single(read_answer());
    console_print("Enter specific gravity of gas       ");
    gas_state.gravity = store_single(read_answer());
}

}  // namespace

void run_dialogue()
{
    console_print("\n\n    Enter Any key ");
    for (;;) {
        wait_key();
        new_page();
        ask_temperature();
        ask_pressure_and_gravity();
        compute_gas_state();
        print_report();
        console_print("\n\nEnter any key to continue ");
    }
}
