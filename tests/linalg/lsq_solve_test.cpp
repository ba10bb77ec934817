// Bidiagonal singular values from tangents and the rank-revealing
// least-squares solver: values and minimal-norm solutions against numpy's
// (tests/data/lsq_reference.py), identities (U S V^T = B or R, residual
// orthogonality), closed forms, indicator and record failures, allocation
// failures of every step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f04.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::Recorder;
using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;

const double kBig = std::ldexp(1.0, 1022);
const double kRteps = std::sqrt(kEps);

// The cases of lsq_reference.txt: "lsq m n" with 6 lines of numbers, or
// "bidiag n n" with 3.
struct RefEntry {
    std::string kind;
    int m = 0, n = 0;
    std::vector<std::vector<double>> lines;
};

std::vector<RefEntry> read_reference() {
    std::vector<RefEntry> out;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/lsq_reference.txt");
    std::string header;
    while (std::getline(in, header)) {
        if (header.empty()) continue;
        RefEntry r;
        std::istringstream hs(header);
        hs >> r.kind >> r.m >> r.n;
        const int lines = r.kind == "lsq" ? 6 : 3;
        for (int k = 0; k < lines; ++k) {
            std::string line;
            std::getline(in, line);
            std::istringstream ls(line);
            std::vector<double> vals;
            std::string tok;
            // strtod keeps subnormals
            while (ls >> tok) vals.push_back(std::strtod(tok.c_str(), nullptr));
            r.lines.push_back(std::move(vals));
        }
        out.push_back(std::move(r));
    }
    return out;
}

// ---- bidiagonal singular values ----

struct BidiagRun {
    std::vector<double> sv, work, b;
    Mat y, z;
    Integer code;
    Integer errnum;
    std::string text;
};

// Runs f02szc on (d, e) with y = I (ly = n), z = I (ncz = n) and b.
BidiagRun run_bidiag(const std::vector<double> &d, const std::vector<double> &e,
                     const std::vector<double> &b) {
    const int n = static_cast<int>(d.size());
    BidiagRun out{std::vector<double>(n, kNaN), e, b, Mat(n, n), Mat(n, n), 0, 0, ""};
    for (int i = 0; i < n; ++i) out.y(i, i) = out.z(i, i) = 1.0;
    Recorder rec;
    rec.record().errnum = -7;
    f02szc(n, d.data(), e.data(), out.sv.data(), TRUE, out.b.data(), TRUE, out.y.data(), out.y.td,
           n, TRUE, out.z.data(), out.z.td, n, out.work.data(), rec.fail());
    out.code = rec.record().code;
    out.errnum = rec.record().errnum;
    EXPECT_EQ(rec.calls().size(), 1u);
    if (!rec.calls().empty()) {
        out.text = rec.calls()[0].text;
        EXPECT_EQ(rec.calls()[0].routine, "f02szc");
    }
    return out;
}

// max |(Y S Z - B)(i, j)| with B the bidiagonal of (d, e).
double bidiag_residual(const BidiagRun &r, const std::vector<double> &d,
                       const std::vector<double> &e) {
    const int n = static_cast<int>(d.size());
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (int t = 0; t < n; ++t)
                s += static_cast<long double>(r.y(i, t)) * r.sv[t] * r.z(t, j);
            const double bij = i == j ? d[i] : j == i + 1 ? e[j] : 0.0;
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s - bij)));
        }
    return worst;
}

TEST(LsqBidiagQr, ValuesAgainstReferenceAndVectors) {
    int used = 0;
    for (const RefEntry &ref_case : read_reference()) {
        if (ref_case.kind != "bidiag") continue;
        const int n = ref_case.n;
        const auto &v = ref_case.lines;
        const std::vector<double> &d = v[0], &e = v[1], &ref = v[2];
        std::vector<double> b(n);
        for (int i = 0; i < n; ++i) b[i] = 1.0 + i;
        const BidiagRun r = run_bidiag(d, e, b);
        EXPECT_EQ(r.code, ZE_NOERROR);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(r.sv[i], ref[i], 4 * n * kEps * ref[0]) << "n " << n << " value " << i;
            if (i > 0) {
                EXPECT_GE(r.sv[i - 1], r.sv[i]);
            }
            EXPECT_GE(r.sv[i], 0.0);
        }
        double scale = 0.0;
        for (double x : d) scale = std::fmax(scale, std::fabs(x));
        for (double x : e) scale = std::fmax(scale, std::fabs(x));
        EXPECT_LT(bidiag_residual(r, d, e), 8 * n * kEps * scale) << n;
        EXPECT_LT(zor::test::orth::orthogonality_error(r.y, n, false), 8 * n * kEps);
        EXPECT_LT(zor::test::orth::orthogonality_error(r.z, n, true), 8 * n * kEps);
        // b came back as U^T b: its norm is kept, and its first element is
        // column 0 of U (= of y) against b.
        long double u0 = 0.0L;
        for (int i = 0; i < n; ++i) u0 += static_cast<long double>(r.y(i, 0)) * b[i];
        EXPECT_NEAR(r.b[0], static_cast<double>(u0), 8 * n * kEps * n);
        ++used;
    }
    EXPECT_GE(used, 6);
}

TEST(LsqBidiagQr, ClosedFormsAndQuickCases) {
    // B = [[1, 1], [0, 1]]: the golden ratio and its inverse.
    BidiagRun r = run_bidiag({1.0, 1.0}, {0.0, 1.0}, {1.0, 0.0});
    EXPECT_NEAR(r.sv[0], (1.0 + std::sqrt(5.0)) / 2.0, 4 * kEps);
    EXPECT_NEAR(r.sv[1], (std::sqrt(5.0) - 1.0) / 2.0, 4 * kEps);
    EXPECT_GE(r.work[0], 1.0);

    // n = 1, negative: the value, b and column 0 of y change sign; no sweep.
    r = run_bidiag({-2.5}, {kNaN}, {3.0});
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.sv[0], 2.5);
    EXPECT_EQ(r.b[0], -3.0);
    EXPECT_EQ(r.y(0, 0), -1.0);
    EXPECT_EQ(r.z(0, 0), 1.0);
    EXPECT_EQ(r.work[0], 0.0);

    // Diagonal B: no sweep; |d| sorted, the first of equal values first, the
    // exchanges applied to y's columns, b and z's rows; zeros end the sort.
    r = run_bidiag({1.0, -3.0, 0.0, 3.0, 2.0}, {0.0, 0.0, 0.0, 0.0, 0.0},
                   {10.0, 11.0, 12.0, 13.0, 14.0});
    EXPECT_EQ(r.sv, (std::vector<double>{3.0, 3.0, 2.0, 1.0, 0.0}));
    EXPECT_EQ(r.work[0], 0.0);
    EXPECT_EQ(r.b, (std::vector<double>{-11.0, 13.0, 14.0, 10.0, 12.0}));
    const int col_of[] = {1, 3, 4, 0, 2};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(std::fabs(r.y(col_of[k], k)), 1.0) << k;
        EXPECT_EQ(r.z(k, col_of[k]), 1.0) << k;
    }
    EXPECT_EQ(r.y(1, 0), -1.0);

    // Zeros stay after the last non-zero value: (0, 2, 0) sorts to (2, 0, 0)
    // with position 2 never exchanged.
    r = run_bidiag({0.0, 2.0, 0.0}, {0.0, 0.0, 0.0}, {1.0, 2.0, 3.0});
    EXPECT_EQ(r.sv, (std::vector<double>{2.0, 0.0, 0.0}));
    EXPECT_EQ(r.b, (std::vector<double>{2.0, 1.0, 3.0}));

    // A zero diagonal element with a non-zero element to its right: the
    // cancellation chases it out; one value is 0.
    const std::vector<double> d{1.0, 0.0, 2.0}, e{0.0, 1.0, 1.0};
    r = run_bidiag(d, e, {1.0, 1.0, 1.0});
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.sv[2], 0.0);
    EXPECT_LT(bidiag_residual(r, d, e), 32 * kEps);

    // d and e may be sv and work.
    std::vector<double> dd{1.0, 1.0}, ee{0.0, 1.0}, b{1.0, 0.0};
    f02szc(2, dd.data(), ee.data(), dd.data(), FALSE, b.data(), FALSE, nullptr, 0, 0, FALSE,
           nullptr, 0, 0, ee.data(), nullptr);
    EXPECT_NEAR(dd[0], (1.0 + std::sqrt(5.0)) / 2.0, 4 * kEps);
    EXPECT_EQ(b, (std::vector<double>{1.0, 0.0}));
}

TEST(LsqBidiagQr, BudgetFailureOnNaN) {
    const std::vector<double> d{1.0, 2.0, 3.0}, e{0.0, 0.5, kNaN};
    const BidiagRun r = run_bidiag(d, e, {1.0, 1.0, 1.0});
    EXPECT_EQ(r.code, ZE_QR_FAIL_CONV);
    EXPECT_EQ(r.errnum, 3);  // k = 2, the bottom row never converged
    EXPECT_EQ(r.work[0], 150.0);
    EXPECT_EQ(r.text,
              "ZE_QR_FAIL_CONV:\n  The QR algorithm has failed to converge in 150 iterations.\n"
              "  This failure can only occur when the singular value decomposition\n"
              "  is employed, but even then it is unlikely to occur.");
}

// One bidiagonal at four scales and with non-finite elements. A NaN or an
// infinity is reported as not converging at once (an infinite element made
// the split tolerance infinite and passed d back sorted, with success);
// the copies at 2^1000 (which failed to converge) and 2^-1040 are scaled
// by a power of two, so every output bit is that of the matrix at the
// scale of 1, the values scaled back.
TEST(LsqBidiagQr, HostileScalesAndNonFiniteElements) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> d{1.0, 0.5, 1.5, 0.75}, e{0.0, 0.25, 0.5, 0.125};
    const std::vector<double> b{1.0, -2.0, 0.5, 3.0};
    const BidiagRun ref = run_bidiag(d, e, b);
    ASSERT_EQ(ref.code, ZE_NOERROR);
    for (int p : {1000, -1040, 600, -600}) {
        SCOPED_TRACE(p);
        std::vector<double> dp(d), ep(e);
        for (double &v : dp) v = std::ldexp(v, p);
        for (double &v : ep) v = std::ldexp(v, p);
        const BidiagRun r = run_bidiag(dp, ep, b);
        ASSERT_EQ(r.code, ZE_NOERROR) << r.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.sv[i], std::ldexp(ref.sv[i], p)) << i;
        // The padding of y and z holds NaN: compared as bits.
        EXPECT_EQ(r.b, ref.b);
        EXPECT_EQ(std::memcmp(r.y.v.data(), ref.y.v.data(), r.y.v.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(r.z.v.data(), ref.z.v.data(), r.z.v.size() * sizeof(double)), 0);
        EXPECT_EQ(r.work[0], ref.work[0]);
    }
    struct Bad {
        bool in_d;
        int at;
        double v;
    };
    const Bad cases[] = {{false, 2, inf}, {false, 1, kNaN}, {true, 0, kNaN}, {true, 3, -inf},
                         {false, 3, -inf}};
    for (const Bad &c : cases) {
        SCOPED_TRACE(std::to_string(c.in_d) + std::to_string(c.at) + " " + std::to_string(c.v));
        std::vector<double> dc{1.0, 2.0, 3.0, 4.0}, ec{0.0, 0.5, 0.5, 0.5};
        (c.in_d ? dc : ec)[c.at] = c.v;
        const BidiagRun r = run_bidiag(dc, ec, b);
        EXPECT_EQ(r.code, ZE_QR_FAIL_CONV);
        EXPECT_EQ(r.errnum, 4);
        EXPECT_EQ(r.work[0], 200.0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&r.sv[i], &dc[i], sizeof(double)), 0);
        EXPECT_EQ(r.b, b);
    }
}

TEST(LsqBidiagQr, ArgumentChecksAndAllocation) {
    using zor::test::BadArgs;
    auto szc = [](BadArgs bad, ZorError *f) {
        f02szc(bad[0] ? 0 : 3, nullptr, nullptr, nullptr, FALSE, nullptr, TRUE, nullptr,
               bad[2] ? 2 : 3, bad[1] ? 0 : 4, TRUE, nullptr, bad[4] ? 1 : 2, bad[3] ? 0 : 2,
               nullptr, f);
    };
    zor::test::expect_record_check_order({{"f02szc", 5, szc}});
    // Without wanty and wantz their sizes are not checked.
    {
        std::vector<double> d{2.0}, e{0.0}, sv(1), w(1);
        Recorder rec;
        f02szc(1, d.data(), e.data(), sv.data(), FALSE, nullptr, FALSE, nullptr, -1, -1, FALSE,
               nullptr, -1, -1, w.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_EQ(sv[0], 2.0);
    }
    // Five vectors with wanty and wantz, each failing in turn.
    const std::vector<double> d{1.0, 2.0, 3.0}, e{0.0, 0.5, 0.25};
    for (long nth = 1;; ++nth) {
        std::vector<double> sv(3, kNaN), work(3, kNaN), b(3, 1.0);
        Mat y(2, 3), z(3, 2);
        Recorder rec;
        {
            AllocationFailure f(nth);
            f02szc(3, d.data(), e.data(), sv.data(), TRUE, b.data(), TRUE, y.data(), y.td, 2, TRUE,
                   z.data(), z.td, 2, work.data(), rec.fail());
        }
        if (rec.record().code != ZE_ALLOC_FAIL) {
            EXPECT_EQ(nth, 6);
            EXPECT_EQ(rec.record().code, ZE_NOERROR);
            break;
        }
        EXPECT_TRUE(std::isnan(sv[0]) && std::isnan(work[0])) << nth;
        ASSERT_LT(nth, 6);
    }
}

// ---- auxiliaries of the solver ----

TEST(LsqAux, RankFromSingularValues) {
    struct C {
        std::vector<double> sv;
        double tol;
        Integer want;
    };
    const C cases[] = {
        {{4.0, 2.0, 1e-20}, 1e-10, 2},
        {{0.0, 0.0}, 1e-10, 0},
        {{4.0, 2.0, 1.0}, 0.25, 2},            // 1.0 is not above 4 * 0.25
        {{4.0, 3.0, 1.0}, 0.5, 2},
        {{4.0, 1.0, 3.0}, 0.5, 1},             // counting stops at the first not above
        {{4.0, 1e-16, 1e-20}, 0.0, 1},         // tol 0 acts as eps
        {{4.0, 1e-15, 1e-20}, -1.0, 2},        // as does a negative tol
        {{4.0, 3.9, 1.0}, 1.0, 3},             // and tol >= 1
    };
    for (const C &c : cases)
        EXPECT_EQ(f02wdy(static_cast<Integer>(c.sv.size()), c.sv.data(), c.tol), c.want)
            << c.sv[0] << " " << c.tol;
    EXPECT_EQ(f02wdy(0, nullptr, 0.1), 0);
}

TEST(LsqAux, BackSubstitutionAndConditionNumber) {
    // R = [[2, 1, 1], [0, 4, 2], [0, 0, 8]], b = R (1, 2, 3).
    Mat r(3, 3);
    r(0, 0) = 2, r(0, 1) = 1, r(0, 2) = 1, r(1, 1) = 4, r(1, 2) = 2, r(2, 2) = 8;
    r(1, 0) = r(2, 0) = r(2, 1) = kNaN;
    std::vector<double> b{2 + 2 + 3, 8 + 6, 24}, x(3);
    Integer col = -5, ind = -5;
    f04jgy(3, r.v.data(), r.td, b.data(), x.data(), &col, &ind);
    EXPECT_EQ(x, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(col, -5);
    EXPECT_EQ(ind, -5);
    f04jgy(3, r.v.data(), r.td, b.data(), b.data(), &col, &ind);  // x = b
    EXPECT_EQ(b, (std::vector<double>{1.0, 2.0, 3.0}));

    // A zero diagonal element: col = i + 2 for the first met from below.
    Mat z = r;
    z(1, 1) = 0.0;
    z(0, 0) = 0.0;
    f04jgy(3, z.v.data(), z.td, b.data(), x.data(), &col, &ind);
    EXPECT_EQ(ind, ZE_SVD_NOT_CONV);
    EXPECT_EQ(col, 3);
    // tdr is checked before n.
    ind = 0;
    f04jgy(0, nullptr, -1, nullptr, nullptr, &col, &ind);
    EXPECT_EQ(ind, ZE_2_INT_ARG_LT);
    ind = 0;
    f04jgy(0, nullptr, 0, nullptr, nullptr, &col, &ind);
    EXPECT_EQ(ind, ZE_INT_ARG_LT);
    ind = 0;
    {
        AllocationFailure f(1);
        f04jgy(3, r.v.data(), r.td, b.data(), x.data(), &col, &ind);
    }
    EXPECT_EQ(ind, ZE_ALLOC_FAIL);

    // Diagonal R: cond = ||d|| ||1/d||.
    Mat dg(3, 3);
    dg(0, 0) = 1.0, dg(1, 1) = 2.0, dg(2, 2) = 4.0;
    std::vector<double> w(3);
    ind = 0;
    EXPECT_NEAR(f02wdz(3, dg.v.data(), dg.td, w.data(), &ind), std::sqrt(21.0 * 1.3125),
                4 * kEps * 6);
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(f04jgs(3, r.v.data(), r.td, &ind), std::sqrt(4.0 + 1 + 1 + 16 + 4 + 64));
    // Zero diagonal: big and 283.
    EXPECT_EQ(f02wdz(3, z.v.data(), z.td, w.data(), &ind), kBig);
    EXPECT_EQ(ind, ZE_SVD_NOT_CONV);
    // Allocation failures of both norms: 51.
    for (long nth : {1L, 2L, 3L, 4L}) {
        ind = 0;
        AllocationFailure f(nth);
        f02wdz(3, dg.v.data(), dg.td, w.data(), &ind);
        EXPECT_EQ(ind, ZE_ALLOC_FAIL) << nth;
    }
    ind = 0;
    {
        AllocationFailure f(1);
        EXPECT_EQ(f04jgs(3, dg.v.data(), dg.td, &ind), 0.0);
    }
    EXPECT_EQ(ind, ZE_ALLOC_FAIL);
}

TEST(LsqAux, SingularValueSolutionAndSigma) {
    // V^T = I, sv = (4, 2), c = (8, 2, 3, 4): x = (2, 1) over k = 2.
    Mat pt(2, 2);
    pt(0, 0) = pt(1, 1) = 1.0;
    const std::vector<double> sv{4.0, 2.0}, c{8.0, 2.0, 3.0, 4.0};
    std::vector<double> x(2, kNaN), w(2);
    double sigma = -1.0;
    f04jaz(4, 2, 2, sv.data(), c.data(), pt.v.data(), pt.td, x.data(), &sigma, w.data());
    EXPECT_EQ(x, (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(sigma, 5.0 / std::sqrt(2.0));
    f04jaz(4, 2, 1, sv.data(), c.data(), pt.v.data(), pt.td, x.data(), &sigma, w.data());
    EXPECT_EQ(x, (std::vector<double>{2.0, 0.0}));
    EXPECT_EQ(sigma, std::sqrt(29.0) / std::sqrt(3.0));
    f04jay(2, 0, sv.data(), c.data(), pt.v.data(), pt.td, x.data(), w.data());
    EXPECT_EQ(x, (std::vector<double>{0.0, 0.0}));
    f04jaz(2, 2, 2, sv.data(), c.data(), pt.v.data(), pt.td, x.data(), &sigma, w.data());
    EXPECT_EQ(sigma, 0.0);

    // f04jgz: invalid arguments give 1 and write nothing.
    const Zor_Boolean yes = TRUE, no = FALSE;
    struct Bad {
        Integer m, n, k, tda;
    };
    for (const Bad &bd : {Bad{2, 3, 0, 3}, Bad{3, 0, 0, 3}, Bad{3, 2, -1, 2}, Bad{3, 2, 3, 2},
                          Bad{3, 2, 1, 1}}) {
        Integer ind = -1;
        sigma = -1.0;
        f04jgz(bd.m, bd.n, &yes, bd.k, nullptr, nullptr, bd.tda, nullptr, nullptr, &sigma,
               nullptr, &ind);
        EXPECT_EQ(ind, 1);
        EXPECT_EQ(sigma, -1.0);
    }
    // Singular value path, x = c (sigma formed first).
    std::vector<double> cx = c;
    Integer ind = -1;
    f04jgz(4, 2, &yes, 1, cx.data(), pt.v.data(), pt.td, sv.data(), cx.data(), &sigma, w.data(),
           &ind);
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(sigma, std::sqrt(29.0) / std::sqrt(3.0));
    EXPECT_EQ(cx[0], 2.0);
    EXPECT_EQ(cx[1], 0.0);
    // Back-substitution path: R = diag(4, 2) in a; a zero gives 2; the
    // workspace failure 3.
    Mat a(4, 2);
    a(0, 0) = 4.0, a(1, 1) = 2.0;
    f04jgz(4, 2, &no, 2, c.data(), a.v.data(), a.td, nullptr, x.data(), &sigma, nullptr, &ind);
    EXPECT_EQ(ind, 0);
    EXPECT_EQ(x, (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(sigma, 5.0 / std::sqrt(2.0));
    {
        AllocationFailure f(1);
        f04jgz(4, 2, &no, 2, c.data(), a.v.data(), a.td, nullptr, x.data(), &sigma, nullptr, &ind);
    }
    EXPECT_EQ(ind, 3);
    a(1, 1) = 0.0;
    f04jgz(4, 2, &no, 2, c.data(), a.v.data(), a.td, nullptr, x.data(), &sigma, nullptr, &ind);
    EXPECT_EQ(ind, 2);
}

// ---- the drivers ----

struct LsqCase {
    int m, n;
    double tol;
    Mat a;
    std::vector<double> b, x, sv;
    Integer rank;
    double sigma, cond;
};

std::vector<LsqCase> lsq_cases() {
    std::vector<LsqCase> out;
    for (const RefEntry &r : read_reference()) {
        if (r.kind != "lsq") continue;
        const int m = r.m, n = r.n;
        const auto &v = r.lines;
        LsqCase c{m, n, v[0][0], Mat(m, n), v[2], v[3], v[5], static_cast<Integer>(v[4][0]),
                  v[4][1], v[4][2]};
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) c.a(i, j) = v[1][static_cast<std::size_t>(i) * n + j];
        out.push_back(std::move(c));
    }
    return out;
}

TEST(LsqSolve, AgainstReference) {
    const auto cases = lsq_cases();
    ASSERT_GE(cases.size(), 10u);
    for (const LsqCase &c : cases) {
        Mat a = c.a;
        std::vector<double> b = c.b, work(2 * c.n + 1, kNaN);
        Zor_Boolean svd = -3;
        double sigma = kNaN;
        Integer rank = -1;
        Recorder rec;
        f04jgc(c.m, c.n, a.data(), a.td, b.data(), c.tol, &svd, &sigma, &rank, work.data(), 0,
               rec.fail());
        const std::string what = std::to_string(c.m) + "x" + std::to_string(c.n) + " tol " +
                                 std::to_string(c.tol);
        ASSERT_EQ(rec.record().code, ZE_NOERROR) << what;
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "f04jgc");
        EXPECT_EQ(rank, c.rank) << what;
        EXPECT_TRUE(a.padding_intact());
        double xmax = 0.0;
        for (double v : c.x) xmax = std::fmax(xmax, std::fabs(v));
        for (int j = 0; j < c.n; ++j)
            EXPECT_NEAR(b[j], c.x[j], 1e-10 * xmax) << what << " x" << j;
        EXPECT_NEAR(sigma, c.sigma, 1e-13 * std::fmax(c.sigma, 1e-300)) << what;
        if (svd != FALSE) {
            for (int j = 0; j < c.n; ++j)
                EXPECT_NEAR(work[j], c.sv[j], 8 * c.n * kEps * c.sv[0]) << what << " sv" << j;
        } else {
            EXPECT_EQ(rank, c.n);
            EXPECT_GE(work[c.n], std::sqrt(static_cast<double>(c.n)) * (1 - 4 * kEps));
            EXPECT_NEAR(work[c.n], c.cond, 1e-6 * c.cond) << what;
        }
        // The path taken follows cond * tol' <= 1.
        const double tolp = (c.tol >= kEps && c.tol < 1.0) ? c.tol : kEps;
        if (c.cond > 0.0) {
            EXPECT_EQ(svd != FALSE, c.cond * tolp > 1.0 * (1 + 1e-6)) << what;
        }
    }
}

TEST(LsqSolve, MinimalNormForEqualColumnsAndResidualOrthogonality) {
    // Columns 0 and 2 equal: the minimal-norm solution weights them equally.
    std::mt19937_64 gen(9);
    Mat a0 = zor::test::orth::random_mat(6, 3, gen);
    for (int i = 0; i < 6; ++i) a0(i, 2) = a0(i, 0);
    std::vector<double> b0(6);
    for (double &v : b0) v = std::uniform_real_distribution<double>(-1, 1)(gen);
    Mat a = a0;
    std::vector<double> b = b0, work(7);
    Zor_Boolean svd;
    double sigma;
    Integer rank;
    f04jgc(6, 3, a.data(), a.td, b.data(), kRteps, &svd, &sigma, &rank, work.data(), 7, nullptr);
    EXPECT_EQ(svd, TRUE);
    EXPECT_EQ(rank, 2);
    EXPECT_NEAR(b[0], b[2], 1e-13);
    // A^T (b - A x) = 0, and sigma = ||b - A x|| / sqrt(m - rank).
    std::vector<long double> res(6);
    long double rr = 0.0L;
    for (int i = 0; i < 6; ++i) {
        res[i] = b0[i];
        for (int j = 0; j < 3; ++j) res[i] -= static_cast<long double>(a0(i, j)) * b[j];
        rr += res[i] * res[i];
    }
    for (int j = 0; j < 3; ++j) {
        long double s = 0.0L;
        for (int i = 0; i < 6; ++i) s += a0(i, j) * res[i];
        EXPECT_NEAR(static_cast<double>(s), 0.0, 1e-14);
    }
    EXPECT_NEAR(sigma, static_cast<double>(std::sqrt(rr / 4.0L)), 1e-14);
    // a holds V^T in its leading block: orthogonal rows.
    EXPECT_LT(zor::test::orth::orthogonality_error(a, 3, true), 1e-14);
}

TEST(LsqSolve, SmallCases) {
    // m = n = 1 with a zero: cond big, the singular value path, rank 0, x 0.
    double a = 0.0, b = 3.0, work[3];
    Zor_Boolean svd;
    double sigma;
    Integer rank = -1;
    Recorder rec;
    f04jgc(1, 1, &a, 1, &b, 0.0, &svd, &sigma, &rank, work, 3, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(svd, TRUE);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(sigma, 3.0);
    // 1 x 1 with a quotient that would overflow on the full-rank path
    // (cond = 1): ZE_SINGULAR, sigma set.
    a = 1e-300;
    b = 1e300;
    Recorder rec2;
    f04jgc(1, 1, &a, 1, &b, 0.0, &svd, &sigma, &rank, work, 3, rec2.fail());
    EXPECT_EQ(rec2.record().code, ZE_SINGULAR);
    ASSERT_EQ(rec2.calls().size(), 1u);
    EXPECT_EQ(rec2.calls()[0].routine, "f04jgc");
    EXPECT_EQ(rec2.calls()[0].text,
              "ZE_SINGULAR:\n  The matrix a is singular, possibly due to rounding errors.");
    EXPECT_EQ(svd, FALSE);
    EXPECT_EQ(sigma, 0.0);
    // cond * tol' exactly 1 stays on the back-substitution path: 2 x 2
    // the 4 x 4 identity (R = -I) has cond 2 * 2 = 4, so tol = 0.25.
    Mat id(4, 4);
    for (int i = 0; i < 4; ++i) id(i, i) = 1.0;
    std::vector<double> bb{1.0, 2.0, 3.0, 4.0}, w(9);
    f04jgc(4, 4, id.data(), id.td, bb.data(), 0.25, &svd, &sigma, &rank, w.data(), 9, nullptr);
    EXPECT_EQ(svd, FALSE);
    EXPECT_EQ(w[4], 4.0);
    EXPECT_EQ(bb, (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    id = Mat(4, 4);
    for (int i = 0; i < 4; ++i) id(i, i) = 1.0;
    f04jgc(4, 4, id.data(), id.td, bb.data(), 0.25 * (1 + 4 * kEps), &svd, &sigma, &rank,
           w.data(), 9, nullptr);
    EXPECT_EQ(svd, TRUE);
    // A NaN spoils the condition number, so the singular value iteration
    // runs out of sweeps: ZE_QR_FAIL_CONV with the inner errnum.
    Mat an(3, 2);
    an(0, 0) = 1.0, an(1, 1) = kNaN, an(2, 0) = 1.0;
    std::vector<double> b3{1.0, 1.0, 1.0}, w3(5);
    Recorder rec3;
    f04jgc(3, 2, an.data(), an.td, b3.data(), 0.0, &svd, &sigma, &rank, w3.data(), 5, rec3.fail());
    EXPECT_EQ(rec3.record().code, ZE_QR_FAIL_CONV);
    EXPECT_EQ(rec3.record().errnum, 2);
    EXPECT_NE(rec3.calls().back().text.find("in 100 iterations"), std::string::npos);
}

TEST(LsqSolve, QrAndSvdStep) {
    std::mt19937_64 gen(31);
    const int m = 7, n = 4;
    const Mat a0 = zor::test::orth::random_mat(m, n, gen);
    std::vector<double> b0(m);
    for (double &v : b0) v = std::uniform_real_distribution<double>(-1, 1)(gen);
    // Forced decomposition of a well-conditioned matrix, with U and V^T.
    Mat a = a0, r(n, n), pt(n, n);
    std::vector<double> b = b0, z(n), sv(n), work(3 * n);
    Zor_Boolean svd = TRUE;
    Integer rank = -1;
    Recorder rec;
    f02wdc(m, n, a.data(), a.td, TRUE, b.data(), kRteps, &svd, &rank, z.data(), sv.data(), TRUE,
           r.data(), r.td, TRUE, pt.data(), pt.td, work.data(), 0, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(svd, TRUE);
    EXPECT_EQ(rank, n);
    // R (from a second factorisation) = U S V^T.
    Mat rf(m, n);
    std::vector<double> zz(n);
    f01qac(m, n, a0.v.data(), a0.td, rf.data(), rf.td, zz.data(), nullptr);
    Mat us(n, n), rr(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            us(i, j) = r(i, j) * sv[j];
            if (j >= i) rr(i, j) = rf(i, j);
        }
    EXPECT_LT(zor::test::orth::product_error(us, pt, n, rr), 32 * n * kEps);
    EXPECT_LT(zor::test::orth::orthogonality_error(r, n, false), 8 * n * kEps);
    EXPECT_LT(zor::test::orth::orthogonality_error(pt, n, true), 8 * n * kEps);
    // b = (U^T c over the rest of c), c = Q^T b: the norm is kept.
    long double nb = 0.0L, n0 = 0.0L;
    for (int i = 0; i < m; ++i) nb += static_cast<long double>(b[i]) * b[i], n0 += b0[i] * b0[i];
    EXPECT_NEAR(static_cast<double>(nb), static_cast<double>(n0), 16 * kEps);

    // Without forcing: the back-substitution path, no success report.
    a = a0;
    b = b0;
    svd = FALSE;
    Recorder quiet;
    f02wdc(m, n, a.data(), a.td, TRUE, b.data(), kRteps, &svd, &rank, z.data(), sv.data(), FALSE,
           nullptr, 0, FALSE, pt.data(), pt.td, work.data(), 0, quiet.fail());
    EXPECT_EQ(quiet.record().code, ZE_NOERROR);
    EXPECT_TRUE(quiet.calls().empty());
    EXPECT_EQ(svd, FALSE);
    EXPECT_EQ(rank, n);
    EXPECT_GT(work[0], 1.0);
    // Singular value path with neither vector wanted still gives sv, rank.
    a = a0;
    svd = TRUE;
    std::vector<double> sv2(n);
    f02wdc(m, n, a.data(), a.td, FALSE, nullptr, kRteps, &svd, &rank, z.data(), sv2.data(), FALSE,
           nullptr, 0, FALSE, pt.data(), pt.td, work.data(), 0, nullptr);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(sv2[i], sv[i], 8 * n * kEps * sv[0]);
    EXPECT_EQ(rank, n);
}

TEST(LsqSolve, ArgumentChecks) {
    using zor::test::BadArgs;
    auto wdc = [](BadArgs bad, ZorError *f) {
        Zor_Boolean svd = FALSE;
        Integer rank;
        f02wdc(bad[1] ? 1 : 4, bad[0] ? 0 : 2, nullptr, bad[2] ? 1 : 2, FALSE, nullptr, 0.0, &svd,
               &rank, nullptr, nullptr, TRUE, nullptr, bad[4] ? 1 : 2, FALSE, nullptr,
               bad[3] ? 1 : 2, nullptr, 0, f);
    };
    auto jgc = [](BadArgs bad, ZorError *f) {
        Zor_Boolean svd;
        double sigma;
        Integer rank;
        f04jgc(bad[1] ? 1 : 4, bad[0] ? 0 : 2, nullptr, bad[2] ? 1 : 2, nullptr, 0.0, &svd,
               &sigma, &rank, nullptr, 0, f);
    };
    zor::test::expect_record_check_order({{"f02wdc", 5, wdc}, {"f04jgc", 3, jgc}});
    Recorder rec;
    wdc(BadArgs{1u << 3}, rec.fail());
    EXPECT_EQ(rec.calls()[0].text,
              "ZE_2_INT_ARG_LT:\n  On entry tdpt =  1 while n =  2.\n"
              "  These parameters must satisfy tdpt >= n");
    // Without wantr tdr is not checked.
    Recorder rec2;
    Zor_Boolean svd = FALSE;
    Integer rank;
    Mat a(2, 2), pt(2, 2);
    a(0, 0) = a(1, 1) = 1.0;
    std::vector<double> z(2), sv(2), work(2);
    f02wdc(2, 2, a.data(), a.td, FALSE, nullptr, 0.0, &svd, &rank, z.data(), sv.data(), FALSE,
           nullptr, -4, FALSE, pt.data(), pt.td, work.data(), 0, rec2.fail());
    EXPECT_EQ(rec2.record().code, ZE_NOERROR);
}

// Every allocation of every step, in turn: ZE_ALLOC_FAIL under the driver.
TEST(LsqSolve, AllocationFailuresOfEveryStep) {
    std::mt19937_64 gen(41);
    const int m = 5, n = 3;
    Mat a0 = zor::test::orth::random_mat(m, n, gen);
    for (int i = 0; i < m; ++i) a0(i, 2) = a0(i, 0);  // rank deficient: every step runs
    for (const char *who : {"f04jgc", "f02wdc"}) {
        long failures = 0;
        for (long nth = 1; nth < 200; ++nth) {
            Mat a = a0, r(n, n), pt(n, n);
            std::vector<double> b(m, 1.0), z(n), sv(n), work(3 * n + 1);
            Zor_Boolean svd = FALSE;
            double sigma;
            Integer rank;
            Recorder rec;
            {
                AllocationFailure f(nth);
                if (std::string(who) == "f04jgc")
                    f04jgc(m, n, a.data(), a.td, b.data(), kRteps, &svd, &sigma, &rank,
                           work.data(), 0, rec.fail());
                else
                    f02wdc(m, n, a.data(), a.td, TRUE, b.data(), kRteps, &svd, &rank, z.data(),
                           sv.data(), TRUE, r.data(), r.td, TRUE, pt.data(), pt.td, work.data(),
                           0, rec.fail());
            }
            if (rec.record().code == ZE_NOERROR) break;
            ASSERT_EQ(rec.record().code, ZE_ALLOC_FAIL) << who << " " << nth;
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].routine, who);
            EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            ++failures;
        }
        // f01qac 2, f02waz 1, the condition number 1 (R's last diagonal
        // element is 0, so the first column of R^-1 ends it), f01lzc 5,
        // f02way 2, f02szc 3 (cosines, sines, a column of V^T); f02wdc with
        // wantr adds f02wcy 1 and f02szc's pair of columns of U 2.
        // f04jgc's back-substitution is not reached.
        EXPECT_EQ(failures, std::string(who) == "f04jgc" ? 14 : 17) << who;
    }
}

}  // namespace
