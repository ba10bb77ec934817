// The many-sequence transforms take their work arrays from the thread's
// scratch space, which keeps what the previous call left in it: no result may
// depend on that. Each driver runs with every piece filled with zeros and
// with NaN bytes (0xff), after a call of another size, and must give the
// same bits.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "frame/alloc.h"
#include "zorvane/c06.h"

namespace {

std::vector<double> random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double &x : v) x = u(gen);
    return v;
}

}  // namespace

TEST(ScratchUse, ManyTransformsIgnoreWhatScratchHeld) {
    const Integer m = 12, n = 60;
    std::vector<double> trig(2 * n), small_trig(2 * 20);
    c06gzc(n, trig.data(), nullptr);
    c06gzc(20, small_trig.data(), nullptr);
    // m (n + 1) values: the cosine transform holds n + 1 per sequence.
    const std::vector<double> x0 = random_values(m * (n + 1), 5), y0 = random_values(m * (n + 1), 6);
    using Driver = std::function<void(Integer, Integer, double *, double *, const double *)>;
    const struct {
        const char *name;
        Driver run;
    } drivers[] = {
        {"c06frc", [](Integer mm, Integer nn, double *x, double *y, const double *t) { c06frc(mm, nn, x, y, t, nullptr); }},
        {"c06fpc", [](Integer mm, Integer nn, double *x, double *, const double *t) { c06fpc(mm, nn, x, t, nullptr); }},
        {"c06fqc", [](Integer mm, Integer nn, double *x, double *, const double *t) { c06fqc(mm, nn, x, t, nullptr); }},
        {"c06hac", [](Integer mm, Integer nn, double *x, double *, const double *t) { c06hac(mm, nn, x, t, nullptr); }},
        {"c06hbc", [](Integer mm, Integer nn, double *x, double *, const double *t) { c06hbc(mm, nn, x, t, nullptr); }},
    };
    for (const auto &d : drivers) {
        SCOPED_TRACE(d.name);
        std::vector<double> out[2];
        const int fills[2] = {0x00, 0xff};
        for (int f = 0; f < 2; ++f) {
            std::vector<double> xs(x0.begin(), x0.begin() + 3 * 21), ys(y0.begin(), y0.begin() + 3 * 21);
            d.run(3, 20, xs.data(), ys.data(), small_trig.data());
            std::vector<double> x = x0, y = y0;
            zor::testing::scratch_fill(fills[f]);
            d.run(m, n, x.data(), y.data(), trig.data());
            zor::testing::scratch_fill(-1);
            x.insert(x.end(), y.begin(), y.end());
            out[f] = x;
        }
        EXPECT_EQ(std::memcmp(out[0].data(), out[1].data(), out[0].size() * sizeof(double)), 0);
    }
}
