// Page-level screen operations built on the console.
#pragma once

void clear_and_home();
void new_page();  // a clean screen with rows 0 to 3 left blank
