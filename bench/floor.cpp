// The plain program an engineer would write for a file of cases: getline,
// strtod, the chart fit in double, printf. It reads the same script (one
// character per key, one line per answer) and writes about the same bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const double rules[3][4][4] = {{{1.6643, -2.2114, -0.3647, 1.4385},
                                {0.5222, -0.8511, -0.0364, 1.049},
                                {0.1391, -0.2988, 0.0007, 0.9969},
                                {0.0295, -0.0825, 0.0009, 0.9967}},
                               {{-1.357, 1.4942, 4.6315, -4.7009},
                                {0.1717, -0.3232, 0.5869, 0.1229},
                                {0.0984, -0.2053, 0.0621, 0.858},
                                {0.0211, -0.0527, 0.0127, 0.9549}},
                               {{-0.3278, 0.4752, 1.8223, -1.9036},
                                {-0.2521, 0.3871, 1.6087, -1.6635},
                                {-0.0284, 0.0625, 0.4714, -0.0011},
                                {0.0041, 0.00391, 0.0607, 0.7927}}};
const double pressure_bounds[4] = {0.2, 1.2, 2.8, 5.4};
const double temperature_bounds[5] = {1.05, 1.2, 1.4, 2.0, 3.0};

double answer(const char* prompt)
{
    std::fputs(prompt, stdout);
    static char* line = nullptr;
    static std::size_t capacity = 0;
    const ssize_t length = getline(&line, &capacity, stdin);
    if (length <= 0) {
        return 0;
    }
    std::fputs(line, stdout);
    if (line[length - 1] != '\n') {
        std::fputs("\n", stdout);
    }
    return std::strtod(line, nullptr);
}

double z_factor(double tr, double pr)
{
    if (pr < 0.2) {
        return 1.0;
    }
    if (pr > 5.4) {
        return std::pow(3.66 * tr + 0.711, -1.4667) * pr - 1.637 / (0.319 * tr + 0.522) + 2.071;
    }
    int p = pr <= pressure_bounds[1] ? 0 : pr <= pressure_bounds[2] ? 1 : 2;
    int t = 0;
    while (t < 3 && tr > temperature_bounds[t + 1]) {
        ++t;
    }
    const double* r = rules[p][t];
    return (r[0] * tr + r[1]) * pr + r[2] * tr + r[3];
}

}  // namespace

int main()
{
    // veldran's logo page takes the script's first key.
    std::getchar();
    std::fputs("\n\n    Enter Any key ", stdout);
    while (std::getchar() != EOF) {
        std::fputs("\n\n\n\n\nEnter a zero to exit ", stdout);
        const double t = answer("\nEnter temperature of gas in deg F   ");
        if (t == 0) {
            return 0;
        }
        const double p = answer("Enter pressure of gas in psia       ");
        const double g = answer("Enter specific gravity of gas       ");
        const double tr = (t + 460) / (332.5754 * g + 158.051);
        const double pr = p / ((-33.61 * g + 19.733) * g + 671.468);
        const double z = z_factor(tr, pr);
        std::printf("\n                     Reduced pressure    = %5.6f", pr);
        std::printf("\n                     Reduced temperature = %5.6f", tr);
        std::printf("\n                     Z factor            = %5.6f", z);
        std::printf("\n                     Supercomp.          = %5.6f", std::sqrt(1 / z));
        std::printf("\n                     P/Z                 = %5.0f", p / z);
        std::fputs("\n\nEnter any key to continue ", stdout);
    }
    return 0;
}
