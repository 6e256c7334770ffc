#pragma once

// dialogue/main.cpp's main(), compiled under this name by program_entry.cpp.
int veldran_main();
