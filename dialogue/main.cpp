#include "dialogue/console.h"
#include "dialogue/dialogue.h"

int main()
{
    console_start();
    run_dialogue();
}
