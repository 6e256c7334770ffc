#include "dialogue/screen.h"

#include "console/console.h"

void clear_and_home()
{
    clear_screen();
    home_cursor();
}

void new_page()
{
    clear_and_home();
    console_print("\n\n\n\n");
}
