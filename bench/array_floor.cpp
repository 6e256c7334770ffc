// The yardstick for the Python module's compute: the plainest C loop over
// the same arrays through the same C interface, with the same outputs (five
// arrays of figures and the has-rule flags), linked to the same static
// library. Reads N cases as three arrays of doubles from a file, runs the
// loop REPEATS times and prints the fastest run's seconds.
// Usage: array_floor FILE N REPEATS
#include <veldran/veldran.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Outputs {
    std::vector<double> reduced_pressure, reduced_temperature, z_factor, supercompressibility, p_over_z;
    std::vector<unsigned char> has_rule;
    explicit Outputs(std::size_t n)
        : reduced_pressure(n), reduced_temperature(n), z_factor(n), supercompressibility(n), p_over_z(n), has_rule(n)
    {
    }
};

void compute_all(const double* t, const double* p, const double* g, std::size_t n, Outputs& out)
{
    for (std::size_t i = 0; i < n; ++i) {
        veldran_figures f;
        out.has_rule[i] = veldran_compute(t[i], p[i], g[i], &f) == VELDRAN_OK;
        out.reduced_pressure[i] = f.reduced_pressure;
        out.reduced_temperature[i] = f.reduced_temperature;
        out.z_factor[i] = f.z_factor;
        out.supercompressibility[i] = f.supercompressibility;
        out.p_over_z[i] = f.p_over_z;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: array_floor FILE N REPEATS\n");
        return 2;
    }
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const int repeats = std::atoi(argv[3]);
    std::vector<double> inputs(3 * n);
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr || std::fread(inputs.data(), sizeof(double), inputs.size(), file) != inputs.size()) {
        std::fprintf(stderr, "array_floor: cannot read %zu cases from %s\n", n, argv[1]);
        return 1;
    }
    std::fclose(file);
    Outputs out(n);
    double best = 1e300;
    for (int run = 0; run < repeats; ++run) {
        const auto start = std::chrono::steady_clock::now();
        compute_all(inputs.data(), inputs.data() + n, inputs.data() + 2 * n, n, out);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The figures are used, so the loop cannot be dropped.
    std::size_t rules = 0;
    for (unsigned char rule : out.has_rule) {
        rules += rule;
    }
    std::printf("%.6f %zu\n", best, rules);
    return 0;
}
