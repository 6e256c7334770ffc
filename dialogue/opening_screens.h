// The logo page and the title-and-terms page, shown once before the first case.
#pragma once

// Draws the logo page, waits for a key, then draws the title-and-terms page
// and returns with the cursor at the end of its last terms line (row 22). The
// dialogue's first prompt then closes that page on row 24.
void show_opening_screens();

// Writes the spaces that centre the text within 78 columns, then the text.
// The text is at most 79 characters.
void print_centered(const char* text);
