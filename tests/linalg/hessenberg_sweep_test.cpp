// The recorded runs of QR sweep steps against the step-by-step loops that
// define them: every step applied to every row before the next step, with
// the bits compared. Each row (or, for the left-hand update, each column)
// holds at most one NaN or infinity, of either sign, so that every NaN it
// comes to carries the same bits whichever operand a sum or product keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "frame/isa.h"
#include "linalg/hessenberg_sweep.h"

namespace {

using zor::linalg::SweepRun;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One right-hand step on one row, as the iteration wrote it.
void right_step(double *c, int kind, double x, double y, double z, double q, double rv) {
    if (kind == 0) return;
    double pp = x * c[0] + y * c[1];
    if (kind == 3) {
        pp = pp + z * c[2];
        c[2] = c[2] - pp * rv;
    }
    c[1] = c[1] - pp * q;
    c[0] = c[0] - pp;
}

// A matrix of rows x cols (row stride td) with values in [-1, 1) and, in
// some rows, one special value.
std::vector<double> matrix(int rows, int td, std::mt19937_64 &g) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(rows) * td + 1);
    for (double &e : a) e = u(g);
    const double odd[] = {kNaN, -kNaN, kInf, -kInf};
    for (int i = 0; i < rows; i += 3)
        a[static_cast<std::size_t>(i) * td + (i * 7) % td] = odd[i % 4];
    return a;
}

// A run of count steps from column first: three-element steps, a skipped
// one here and there, and a two-element last step when last2.
SweepRun make_run(int first, int count, bool last2, std::mt19937_64 &g) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    SweepRun run;
    run.first = first;
    run.count = count;
    for (int t = 0; t < count; ++t) {
        run.kind[t] = (t % 11 == 5) ? 0 : 3;
        run.x[t] = 1.0 + 0.5 * u(g);
        run.y[t] = u(g);
        run.z[t] = u(g);
        run.q[t] = u(g);
        run.rv[t] = u(g);
    }
    if (last2) run.kind[count - 1] = 2;
    return run;
}

// Runs check at every level this machine has (each level's lanes: 8, 16
// and 32 rows), then returns to the processor's own choice.
template <class F>
void on_every_level(F check) {
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        SCOPED_TRACE(l);
        check();
    }
    zor::release_simd_level();
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(HessenbergSweep, RowsTakeTheRunAsStepByStep) {
    on_every_level([] {
        std::mt19937_64 g(11);
        for (int count : {1, 2, 3, 8, 9, 47, static_cast<int>(zor::linalg::kSweepRun)})
            for (bool last2 : {false, true})
                for (int nrows : {1, 7, 8, 9, 16, 17, 31, 32, 33, 65}) {
                    const int first = 3, td = first + count + 4;
                    const SweepRun run = make_run(first, count, last2, g);
                    std::vector<double> a = matrix(nrows, td, g), b = a;
                    zor::linalg::sweep_rows(run, a.data(), td, nrows);
                    for (int t = 0; t < count; ++t)
                        for (int i = 0; i < nrows; ++i)
                            right_step(&b[static_cast<std::size_t>(i) * td + first + t - 1],
                                       run.kind[t], run.x[t], run.y[t], run.z[t], run.q[t],
                                       run.rv[t]);
                    EXPECT_TRUE(same_bits(a, b)) << count << ' ' << last2 << ' ' << nrows;
                }
    });
}

TEST(HessenbergSweep, TriangleRowsStartAtTheirOwnColumn) {
    on_every_level([] {
        std::mt19937_64 g(12);
        for (int count : {1, 2, 8, 9, 10, 17, 33, 40, 65, static_cast<int>(zor::linalg::kSweepRun)})
            for (bool last2 : {false, true}) {
                const int first = 2, td = first + count + 3, nrows = count - 1;
                const SweepRun run = make_run(first, count, last2, g);
                std::vector<double> a = matrix(first + count, td, g), b = a;
                // Rows first+1 .. first+count-1 sit at a + first*td.
                zor::linalg::sweep_triangle(run, a.data() + first * td, td);
                for (int t = 0; t < count; ++t)
                    for (int i = 0; i < nrows; ++i)
                        if (t >= i + 1)
                            right_step(&b[static_cast<std::size_t>(first + i) * td + first + t - 1],
                                       run.kind[t], run.x[t], run.y[t], run.z[t], run.q[t],
                                       run.rv[t]);
                EXPECT_TRUE(same_bits(a, b)) << count << ' ' << last2;
            }
    });
}

TEST(HessenbergSweep, LogOfManyRunsAsStepByStep) {
    on_every_level([] {
        std::mt19937_64 g(13);
        const int n = 70;
        for (int nrows : {1, 8, 9, 23, 32, 33, 70}) {
            // Runs as the sweeps make them: each starts at its own column and
            // ends with a two-element step at the bottom of its window.
            struct Window {
                int first, count, split;
            };
            const Window windows[] = {
                {1, 68, 48}, {5, 60, 96}, {20, 40, 7}, {1, 2, 96}, {60, 9, 4}};
            std::vector<double> space(static_cast<std::size_t>(400) * zor::linalg::kLogFields);
            std::vector<double> work(static_cast<std::size_t>(n + 2) * zor::linalg::kSweepLanesMax);
            zor::linalg::StepLog log;
            log.rec = space.data();
            log.capacity = 400;
            std::vector<double> a = matrix(nrows, n + 1, g), b = a;
            for (const Window &w : windows) {
                const SweepRun whole = make_run(w.first, w.count, true, g);
                // The window in runs of w.split steps, logged one after another.
                for (int t0 = 0; t0 < w.count; t0 += w.split) {
                    SweepRun part;
                    part.first = w.first + t0;
                    part.count = std::min(w.split, w.count - t0);
                    for (int t = 0; t < part.count; ++t) {
                        part.kind[t] = whole.kind[t0 + t];
                        part.x[t] = whole.x[t0 + t];
                        part.y[t] = whole.y[t0 + t];
                        part.z[t] = whole.z[t0 + t];
                        part.q[t] = whole.q[t0 + t];
                        part.rv[t] = whole.rv[t0 + t];
                    }
                    zor::linalg::log_run(log, part);
                }
                for (int t = 0; t < w.count; ++t)
                    for (int i = 0; i < nrows; ++i)
                        right_step(&b[static_cast<std::size_t>(i) * (n + 1) + w.first + t - 1],
                                   whole.kind[t], whole.x[t], whole.y[t], whole.z[t], whole.q[t],
                                   whole.rv[t]);
            }
            zor::linalg::apply_log(log, a.data(), n + 1, nrows, work.data());
            EXPECT_EQ(log.count, 0);
            EXPECT_TRUE(same_bits(a, b)) << nrows;
        }
    });
}

TEST(HessenbergSweep, LeftUpdateAsTheColumnLoop) {
    on_every_level([] {
        std::mt19937_64 g(14);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int count : {1, 2, 3, 5, 64, 101})
            for (bool three : {true, false}) {
                const int td = count + 2;
                std::vector<double> a(static_cast<std::size_t>(3) * td);
                for (double &e : a) e = u(g);
                const double odd[] = {kNaN, -kNaN, kInf, -kInf};
                for (int j = 0; j < count; j += 2)
                    a[static_cast<std::size_t>(j % 3) * td + j] = odd[j % 4];
                std::vector<double> b = a;
                const double x = 1.3, y = u(g), z = u(g), q = u(g), rv = u(g);
                zor::linalg::sweep_left(a.data(), a.data() + td,
                                        three ? a.data() + 2 * td : nullptr, count, x, y, z, q, rv);
                double *h0 = b.data(), *h1 = b.data() + td, *h2 = b.data() + 2 * td;
                for (int j = 0; j < count; ++j) {
                    double pp = h0[j] + q * h1[j];
                    if (three) {
                        pp = pp + rv * h2[j];
                        h2[j] = h2[j] - pp * z;
                    }
                    h1[j] = h1[j] - pp * y;
                    h0[j] = h0[j] - pp * x;
                }
                EXPECT_TRUE(same_bits(a, b)) << count << ' ' << three;
            }
    });
}

}  // namespace
