#include "cli/entry.h"
#include "console/input_files.h"

#ifdef _WIN32
// The command line as UTF-16, so that a name in any script arrives whole
// rather than through the ANSI code page.
int wmain(int argc, wchar_t** argv)
{
    return veldran_main(argc, utf8_arguments(argc, argv));
}
#else
int main(int argc, char** argv)
{
    return veldran_main(argc, argv);
}
#endif
