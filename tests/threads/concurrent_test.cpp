// Routines that keep no state between calls run at the same time on several
// threads and give, on each, the bits they give alone. Run under
// ThreadSanitizer by CI, this also shows that the library's shared pieces
// (the instruction-set seam, the allocation seam, cached constants) are
// free of data races.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "zorvane.h"

namespace {

std::vector<double> random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double &x : v) x = u(gen);
    return v;
}

double hump(double x) { return std::exp(-x * x) * std::cos(3.0 * x) + std::sqrt(std::fabs(x)); }

// One round of work through several chapters; every output bit goes into the
// returned vector.
std::vector<double> work(unsigned seed) {
    std::vector<double> out;
    ZorError fail;
    std::memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    // A blocked real product and a complex one (packing space, tiles).
    const Integer n = 96;
    const auto a = random_values(static_cast<std::size_t>(n) * n, seed);
    const auto b = random_values(static_cast<std::size_t>(n) * n, seed + 1);
    std::vector<double> c(static_cast<std::size_t>(n) * n, 0.0);
    f06yac(Zor_NoTrans, Zor_Trans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(), n);
    out.insert(out.end(), c.begin(), c.end());
    std::vector<Complex> za(static_cast<std::size_t>(n) * n), zc(static_cast<std::size_t>(n) * n);
    for (std::size_t i = 0; i < za.size(); ++i) za[i] = Complex{a[i], b[i]};
    f06zac(Zor_ConjTrans, Zor_NoTrans, n, n, n, Complex{1.0, 0.5}, za.data(), n, za.data(), n,
           Complex{0.0, 0.0}, zc.data(), n);
    for (const Complex &z : zc) {
        out.push_back(z.re);
        out.push_back(z.im);
    }

    // Transforms of many sequences (work arrays) and of one sequence.
    const Integer m = 8, len = 360;
    auto x = random_values(static_cast<std::size_t>(m) * len, seed + 2);
    auto y = random_values(static_cast<std::size_t>(m) * len, seed + 3);
    std::vector<double> trig(2 * static_cast<std::size_t>(len));
    c06gzc(len, trig.data(), &fail);
    c06frc(m, len, x.data(), y.data(), trig.data(), &fail);
    out.insert(out.end(), x.begin(), x.end());
    out.insert(out.end(), y.begin(), y.end());
    auto r = random_values(1024, seed + 4);
    c06eac(1024, r.data(), &fail);
    out.insert(out.end(), r.begin(), r.end());

    // A factorisation and solve (workspace), a polynomial's zeros.
    const Integer k = 40;
    auto lu = random_values(static_cast<std::size_t>(k) * k, seed + 5);
    for (Integer i = 0; i < k; ++i) lu[static_cast<std::size_t>(i) * k + i] += 8.0;
    const auto rhs = random_values(k, seed + 6);
    std::vector<double> sol(k);
    f04arc(k, lu.data(), k, rhs.data(), sol.data(), &fail);
    out.insert(out.end(), sol.begin(), sol.end());
    const auto coef = random_values(13, seed + 7);
    std::vector<Complex> zeros(12);
    c02agc(12, coef.data(), TRUE, zeros.data(), &fail);
    for (const Complex &z : zeros) {
        out.push_back(z.re);
        out.push_back(z.im);
    }

    // Adaptive quadrature (its lists come from the allocation seam).
    double result = 0.0, abserr = 0.0;
    Zor_QuadProgress qp;
    std::memset(&qp, 0, sizeof qp);
    d01ajc(hump, -1.0, 2.0 + 0.001 * (seed % 7), 0.0, 1e-10, 200, &result, &abserr, &qp, &fail);
    out.push_back(result);
    out.push_back(abserr);
    std::free(qp.sub_int_beg_pts);
    std::free(qp.sub_int_end_pts);
    std::free(qp.sub_int_result);
    std::free(qp.sub_int_error);

    // Special functions.
    double p = 0.0, q = 0.0;
    s14bac(3.5 + seed % 5, 2.25, 1e-14, &p, &q, &fail);
    out.push_back(p);
    out.push_back(q);
    out.push_back(s17aec(7.5 + seed % 3, &fail));
    out.push_back(s15adc(1.25));
    return out;
}

bool same_bits(const std::vector<double> &u, const std::vector<double> &v) {
    return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(double)) == 0;
}

TEST(Concurrent, RoutinesWithoutStateGiveTheirBitsOnEveryThread) {
    constexpr int kThreads = 4, kRounds = 3;
    std::vector<std::vector<double>> alone(kThreads);
    for (int t = 0; t < kThreads; ++t) alone[t] = work(100u + t);

    std::vector<int> matches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &alone, &matches] {
            for (int round = 0; round < kRounds; ++round)
                if (same_bits(work(100u + t), alone[t])) ++matches[t];
        });
    }
    for (auto &th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(matches[t], kRounds) << "thread " << t;
}

}  // namespace
