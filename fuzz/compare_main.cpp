// dialogue_compare PROGRAM INPUTS...
// Runs each input (a file, or every file in a folder) twice: through the
// dialogue fuzz target, over the in-memory console, and through the real
// program with the input on a pipe. The two transcripts must be the same
// bytes and both runs must end with status 0; so the fuzzing console stands
// for the real one, and what the fuzzer proves holds for the real program.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "memory_console.h"
#include "run_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::size_t first_difference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return i;
}

bool compare_file(const std::string& program, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const std::string in_memory = memory_console_output();
    const ProgramRun real = run_program(program, input);
    if (real.exit_status == 0 && real.errors.empty() && real.output == in_memory) {
        return true;
    }
    const std::size_t at = first_difference(real.output, in_memory);
    std::fprintf(stderr,
                 "%s: status %d, signal %d, %zu bytes on standard error; transcripts differ at byte %zu of %zu\n",
                 path.c_str(), real.exit_status, real.signal, real.errors.size(), at, in_memory.size());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialogue_compare PROGRAM INPUTS...\n");
        return 2;
    }
    int inputs = 0;
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                failures += compare_file(argv[1], entry.path()) ? 0 : 1;
                ++inputs;
            }
        } else {
            failures += compare_file(argv[1], path) ? 0 : 1;
            ++inputs;
        }
    }
    std::printf("%d inputs compared with %s, %d differ\n", inputs, argv[1], failures);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
