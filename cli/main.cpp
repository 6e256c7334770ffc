#include "cli/entry.h"

int main(int argc, char** argv)
{
    return veldran_main(argc, argv);
}
