// The fastest reasonable plain program for a CSV of cases, the table's
// second floor: the whole file in one read, std::from_chars for the three
// fields, the chart fit in double, std::to_chars for the figures, and the
// output in large writes. It writes the same columns as veldran --table,
// checks nothing and stores nothing in single precision.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plain_fit.h"

namespace {

constexpr std::size_t output_block = std::size_t{1} << 20;

void write_out(const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, length);
        if (written <= 0) {
            std::perror("write");
            std::exit(1);
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

char* figure(char* out, double value, int decimals)
{
    return std::to_chars(out, out + 64, value, std::chars_format::fixed, decimals).ptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const int in = argc > 1 ? ::open(argv[1], O_RDONLY) : STDIN_FILENO;
    struct stat status {};
    if (in < 0 || ::fstat(in, &status) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<char> input(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t size = 0;
    for (ssize_t got = 0; (got = ::read(in, input.data() + size, input.size() - size)) > 0;) {
        size += static_cast<std::size_t>(got);
    }
    const char* p = static_cast<const char*>(std::memchr(input.data(), '\n', size)) + 1;  // the header
    const char* const end = input.data() + size;
    std::vector<char> output(output_block + 4096);
    char* out = output.data();
    const char header[] =
        "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
        "p_over_z,note\r\n";
    out = std::copy(header, header + sizeof header - 1, out);
    while (p < end) {
        const char* line = p;
        double v[3];
        for (double& value : v) {
            p = std::from_chars(p, end, value).ptr + 1;
        }
        const char* line_end = p - 1;
        if (line_end > line && line_end[-1] == '\r') {
            --line_end;
        }
        out = std::copy(line, line_end, out);
        const double tr = (v[0] + 460) / (332.5754 * v[2] + 158.051);
        const double pr = v[1] / ((-33.61 * v[2] + 19.733) * v[2] + 671.468);
        const double z = plain_fit::z_factor(tr, pr);
        *out++ = ',';
        out = figure(out, pr, 6);
        *out++ = ',';
        out = figure(out, tr, 6);
        if (std::isnan(z)) {
            const char note[] = ",,,,Tr is outside 1.05 to 3.0\r\n";
            out = std::copy(note, note + sizeof note - 1, out);
        } else {
            *out++ = ',';
            out = figure(out, z, 6);
            *out++ = ',';
            out = figure(out, std::sqrt(1 / z), 6);
            *out++ = ',';
            out = figure(out, v[1] / z, 0);
            *out++ = ',';
            *out++ = '\r';
            *out++ = '\n';
        }
        if (static_cast<std::size_t>(out - output.data()) >= output_block) {
            write_out(output.data(), static_cast<std::size_t>(out - output.data()));
            out = output.data();
        }
    }
    write_out(output.data(), static_cast<std::size_t>(out - output.data()));
    return 0;
}
