#include "dialogue/console.h"
#include "dialogue/dialogue.h"
#include "screens/opening_screens.h"

int main()
{
    console_start();
    show_opening_screens();
    run_dialogue();
}
