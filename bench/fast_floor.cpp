// The fastest reasonable plain program for a file of cases in script form,
// the batch's second floor: the whole script in one read, std::from_chars
// for each answer, the chart fit in double, std::to_chars for the figures,
// and the output in large writes. It writes what bench/floor writes, byte
// for byte: the prompts, each answer echoed, the five report lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "plain_fit.h"

namespace {

constexpr std::size_t output_block = std::size_t{1} << 20;

struct Output {
    std::vector<char> buffer = std::vector<char>(output_block + 4096);
    char* at = buffer.data();

    void flush()
    {
        const char* data = buffer.data();
        auto length = static_cast<std::size_t>(at - data);
        while (length > 0) {
            const ssize_t written = ::write(STDOUT_FILENO, data, length);
            if (written <= 0) {
                std::perror("write");
                std::exit(1);
            }
            data += written;
            length -= static_cast<std::size_t>(written);
        }
        at = buffer.data();
    }
    void text(std::string_view s)
    {
        at = std::copy(s.begin(), s.end(), at);
        if (static_cast<std::size_t>(at - buffer.data()) >= output_block) {
            flush();
        }
    }
    // "%5.<decimals>f"
    void figure(double value, int decimals)
    {
        char digits[64];
        const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
        for (auto length = end - digits; length < 5; ++length) {
            *at++ = ' ';
        }
        at = std::copy(static_cast<const char*>(digits), end, at);
    }
};

struct Input {
    const char* at;
    const char* end;
};

// One answer line, echoed; its number (0 when there is none).
double answer(Input& in, Output& out, std::string_view prompt)
{
    out.text(prompt);
    if (in.at == in.end) {
        return 0;
    }
    const char* line_end = static_cast<const char*>(std::memchr(in.at, '\n', static_cast<std::size_t>(in.end - in.at)));
    const char* next = line_end != nullptr ? line_end + 1 : in.end;
    out.text({in.at, static_cast<std::size_t>(next - in.at)});
    if (line_end == nullptr) {
        out.text("\n");
    }
    double value = 0;
    std::from_chars(in.at, next, value);
    in.at = next;
    return value;
}

}  // namespace

int main()
{
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        std::perror("stdin");
        return 1;
    }
    std::vector<char> script(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t size = 0;
    for (ssize_t got = 0; (got = ::read(STDIN_FILENO, script.data() + size, script.size() - size)) > 0;) {
        size += static_cast<std::size_t>(got);
    }
    Input in{script.data(), script.data() + size};
    Output out;
    in.at += in.at < in.end ? 1 : 0;  // the logo page's key
    out.text("\n\n    Enter Any key ");
    while (in.at < in.end) {
        ++in.at;  // the key
        out.text("\n\n\n\n\nEnter a zero to exit ");
        const double t = answer(in, out, "\nEnter temperature of gas in deg F   ");
        if (t == 0) {
            break;
        }
        const double p = answer(in, out, "Enter pressure of gas in psia       ");
        const double g = answer(in, out, "Enter specific gravity of gas       ");
        const double tr = (t + 460) / (332.5754 * g + 158.051);
        const double pr = p / ((-33.61 * g + 19.733) * g + 671.468);
        const double z = plain_fit::z_factor_unchecked(tr, pr);
        out.text("\n                     Reduced pressure    = ");
        out.figure(pr, 6);
        out.text("\n                     Reduced temperature = ");
        out.figure(tr, 6);
        out.text("\n                     Z factor            = ");
        out.figure(z, 6);
        out.text("\n                     Supercomp.          = ");
        out.figure(std::sqrt(1 / z), 6);
        out.text("\n                     P/Z                 = ");
        out.figure(p / z, 0);
        out.text("\n\nEnter any key to continue ");
    }
    out.flush();
    return 0;
}
