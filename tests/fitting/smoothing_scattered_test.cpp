// The smoothing bicubic spline on scattered data (e02ddc): reference fits,
// identities of the method, warm starts, the record on every failure, the
// allocation failures and the argument checks.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/alloc.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/e02.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::Recorder;
using zor::test::RecordChecks;
using Vec = std::vector<double>;

struct Data {
    Vec x, y, f, w;
    Integer m() const { return static_cast<Integer>(x.size()); }
};

// A record and its warm-start value; frees what the library attached.
struct Fit {
    Zor_2dSpline sp{};
    double warm = 0.0, rss = -1.0;
    Integer rank = -1;
    std::string text;
    Fit() = default;
    Fit(const Fit &) = delete;
    Fit &operator=(const Fit &) = delete;
    ~Fit() { release(); }
    void release() {
        std::free(sp.lamda);
        std::free(sp.mu);
        std::free(sp.c);
        sp.lamda = sp.mu = sp.c = nullptr;
    }
    Integer run(Zor_StartKind start, const Data &d, double s, Integer nxest, Integer nyest) {
        return run(start, d.m(), d.x.data(), d.y.data(), d.f.data(), d.w.data(), s, nxest, nyest);
    }
    Integer run(Zor_StartKind start, Integer m, const double *x, const double *y, const double *f,
                const double *w, double s, Integer nxest, Integer nyest) {
        Recorder rec;
        rec.record().code = 12345;  // the code is not cleared: every return reports
        e02ddc(start, m, x, y, f, w, s, nxest, nyest, &rss, &rank, &warm, &sp, rec.fail());
        EXPECT_EQ(rec.calls().size(), 1u);
        text = rec.calls().empty() ? "" : rec.calls()[0].text;
        if (!rec.calls().empty()) {
            EXPECT_EQ(rec.calls()[0].routine, "e02ddc");
        }
        return rec.record().code;
    }
    Integer nc() const { return (sp.nx - 4) * (sp.ny - 4); }
    Vec values(const Vec &x, const Vec &y) const {
        Vec v(x.size());
        Zor_2dSpline copy = sp;
        e02dec(static_cast<Integer>(x.size()), x.data(), y.data(), v.data(), &copy, nullptr);
        return v;
    }
};

double weighted_rss(const Fit &fit, const Data &d) {
    const Vec v = fit.values(d.x, d.y);
    double r = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double e = d.w[i] * (d.f[i] - v[i]);
        r += e * e;
    }
    return r;
}

double max_abs(const double *a, std::size_t n) {
    double v = 0.0;
    for (std::size_t i = 0; i < n; ++i) v = std::max(v, std::fabs(a[i]));
    return v;
}

// A fixed pseudo-random data set on [0, 1] x [0, 2].
Data make_data(int m, unsigned seed, double (*fn)(double, double)) {
    Data d;
    unsigned long s = seed;
    const auto next = [&s] {
        s = s * 6364136223846793005ul + 1442695040888963407ul;
        return static_cast<double>((s >> 11) & ((1ul << 52) - 1)) / static_cast<double>(1ul << 52);
    };
    for (int i = 0; i < m; ++i) {
        const double x = next(), y = 2.0 * next();
        d.x.push_back(x);
        d.y.push_back(y);
        d.f.push_back(fn(x, y) + 0.05 * (next() - 0.5));
        d.w.push_back(1.0);
    }
    return d;
}

double wave_x(double x, double y) { return std::sin(3.0 * x) * std::cos(2.0 * y); }

// ---- comparison with the reference fits ----

struct RefFit {
    int task = 0;
    double s = 0.0, fp = 0.0;
    long ier = 0;
    Integer nx = 0, ny = 0;
    bool stable = false;
    Vec tx, ty, c;
};

struct RefCase {
    std::string name;
    Integer nxest = 0, nyest = 0;
    Data d;
    std::vector<RefFit> fits;
};

std::vector<RefCase> reference() {
    std::vector<RefCase> cases;
    for (const auto &row : zor::test::read_reference_table("smoothing_scattered_reference.txt")) {
        const std::string &kind = row.text(0);
        const auto rest = [&row] {
            Vec v;
            for (std::size_t i = 1; i < row.size(); ++i) v.push_back(row.real(i));
            return v;
        };
        if (kind == "case") {
            RefCase c;
            c.name = row.text(1);
            c.nxest = static_cast<Integer>(row.integer(3));
            c.nyest = static_cast<Integer>(row.integer(4));
            cases.push_back(c);
        } else if (kind == "point") {
            Data &d = cases.back().d;
            d.x.push_back(row.real(1));
            d.y.push_back(row.real(2));
            d.f.push_back(row.real(3));
            d.w.push_back(row.real(4));
        } else if (kind == "fit") {
            RefFit f;
            f.task = static_cast<int>(row.integer(1));
            f.s = row.real(2);
            f.ier = row.integer(3);
            f.nx = static_cast<Integer>(row.integer(4));
            f.ny = static_cast<Integer>(row.integer(5));
            f.fp = row.real(6);
            cases.back().fits.push_back(f);
        } else if (kind == "stable") {
            cases.back().fits.back().stable = row.integer(1) == 1;
        } else if (kind == "tx") {
            cases.back().fits.back().tx = rest();
        } else if (kind == "ty") {
            cases.back().fits.back().ty = rest();
        } else if (kind == "c") {
            cases.back().fits.back().c = rest();
        }
    }
    return cases;
}

Integer code_of_ier(long ier) {
    switch (ier) {
        case 1: return ZE_NUM_KNOTS_2D_GT_SCAT;
        case 2: return ZE_SPLINE_COEFF_CONV;
        case 3: return ZE_SPLINE_COEFF_CONV;
        case 4: return ZE_NUM_COEFF_GT;
        case 5: return ZE_NO_ADDITIONAL_KNOTS;
        default: return ier <= 0 ? 0 : -1;
    }
}

TEST(SmoothingScattered, MatchesTheReferenceFits) {
    const std::vector<RefCase> cases = reference();
    ASSERT_EQ(cases.size(), 5u);
    int compared = 0;
    for (const RefCase &rc : cases) {
        Fit fit;
        for (const RefFit &f : rc.fits) {
            SCOPED_TRACE(rc.name + " s=" + std::to_string(f.s) + (f.task ? " warm" : " cold"));
            if (f.task == 0) fit.release();  // a cold start does not free what the record holds
            const Integer code = fit.run(f.task ? Zor_Warm : Zor_Cold, rc.d, f.s, rc.nxest, rc.nyest);
            EXPECT_EQ(code, code_of_ier(f.ier));
            // rss is the residual sum of the spline returned, rank deficient
            // or not.
            EXPECT_NEAR(weighted_rss(fit, rc.d), fit.rss, 1e-10 * fit.rss);
            if (!f.stable) continue;
            ++compared;
            ASSERT_EQ(fit.sp.nx, f.nx);
            ASSERT_EQ(fit.sp.ny, f.ny);
            for (Integer i = 0; i < f.nx; ++i) EXPECT_NEAR(fit.sp.lamda[i], f.tx[i], 1e-12) << i;
            for (Integer i = 0; i < f.ny; ++i) EXPECT_NEAR(fit.sp.mu[i], f.ty[i], 1e-12) << i;
            const double cmax = max_abs(f.c.data(), f.c.size());
            for (Integer i = 0; i < fit.nc(); ++i) EXPECT_NEAR(fit.sp.c[i], f.c[i], 1e-8 * cmax) << i;
            EXPECT_NEAR(fit.rss, f.fp, 1e-8 * f.fp);
            if (f.ier < -2) {
                EXPECT_EQ(fit.rank, -f.ier);
            }
            if (f.ier == 0 || f.ier == -2) {
                EXPECT_EQ(fit.rank, fit.nc());
            }
            if (f.ier <= 0 && fit.nc() > 16) {
                EXPECT_LE(std::fabs(fit.rss - f.s), 0.001 * f.s);
            }
        }
    }
    EXPECT_EQ(compared, 17);
}

// ---- identities ----

// The least-squares bicubic polynomial by a dense QR of the 16 weighted
// monomial columns in scaled coordinates: its values at the points.
Vec polynomial_fit(const Data &d, double *rss) {
    const std::size_t m = d.x.size();
    const double xb = *std::min_element(d.x.begin(), d.x.end()), xe = *std::max_element(d.x.begin(), d.x.end());
    const double yb = *std::min_element(d.y.begin(), d.y.end()), ye = *std::max_element(d.y.begin(), d.y.end());
    std::vector<Vec> a(m, Vec(17));
    for (std::size_t r = 0; r < m; ++r) {
        const double u = (d.x[r] - xb) / (xe - xb), v = (d.y[r] - yb) / (ye - yb);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) a[r][i * 4 + j] = d.w[r] * std::pow(u, i) * std::pow(v, j);
        a[r][16] = d.w[r] * d.f[r];
    }
    // Householder QR, the right-hand side riding along as column 16.
    for (int k = 0; k < 16; ++k) {
        double norm = 0.0;
        for (std::size_t r = k; r < m; ++r) norm += a[r][k] * a[r][k];
        norm = std::sqrt(norm);
        const double alpha = a[k][k] > 0 ? -norm : norm;
        Vec v(m, 0.0);
        for (std::size_t r = k; r < m; ++r) v[r] = a[r][k];
        v[k] -= alpha;
        double vv = 0.0;
        for (std::size_t r = k; r < m; ++r) vv += v[r] * v[r];
        for (int j = k; j < 17; ++j) {
            double dot = 0.0;
            for (std::size_t r = k; r < m; ++r) dot += v[r] * a[r][j];
            for (std::size_t r = k; r < m; ++r) a[r][j] -= 2.0 * dot / vv * v[r];
        }
    }
    double coef[16];
    for (int k = 15; k >= 0; --k) {
        double t = a[k][16];
        for (int j = k + 1; j < 16; ++j) t -= a[k][j] * coef[j];
        coef[k] = t / a[k][k];
    }
    *rss = 0.0;
    for (std::size_t r = 16; r < m; ++r) *rss += a[r][16] * a[r][16];
    Vec out(m);
    for (std::size_t r = 0; r < m; ++r) {
        const double u = (d.x[r] - xb) / (xe - xb), v = (d.y[r] - yb) / (ye - yb);
        double t = 0.0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) t += coef[i * 4 + j] * std::pow(u, i) * std::pow(v, j);
        out[r] = t;
    }
    return out;
}

TEST(SmoothingScattered, LargeSmoothingGivesTheLeastSquaresPolynomial) {
    Data d = make_data(60, 3, wave_x);
    for (std::size_t r = 0; r < d.w.size(); ++r) d.w[r] = 0.5 + 0.25 * static_cast<double>(r % 5);
    double rss0 = 0.0;
    const Vec poly = polynomial_fit(d, &rss0);
    for (const double s : {rss0 * 1.0005, rss0 * 10.0, 1e30}) {
        SCOPED_TRACE(s);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, d, s, 12, 12), 0);
        EXPECT_EQ(fit.sp.nx, 8);
        EXPECT_EQ(fit.sp.ny, 8);
        EXPECT_EQ(fit.rank, 16);
        EXPECT_NEAR(fit.rss, rss0, 1e-10 * rss0);
        EXPECT_NEAR(fit.warm, rss0, 1e-10 * rss0);
        const Vec v = fit.values(d.x, d.y);
        for (std::size_t r = 0; r < v.size(); ++r) EXPECT_NEAR(v[r], poly[r], 1e-11) << r;
        // The end knots are the data rectangle.
        EXPECT_EQ(fit.sp.lamda[0], *std::min_element(d.x.begin(), d.x.end()));
        EXPECT_EQ(fit.sp.lamda[7], *std::max_element(d.x.begin(), d.x.end()));
        EXPECT_EQ(fit.sp.mu[3], *std::min_element(d.y.begin(), d.y.end()));
        EXPECT_EQ(fit.sp.mu[4], *std::max_element(d.y.begin(), d.y.end()));
    }
}

TEST(SmoothingScattered, RssComesWithinTheToleranceOfS) {
    const Data d = make_data(300, 11, wave_x);
    Fit poly;
    ASSERT_EQ(poly.run(Zor_Cold, d, 1e30, 20, 20), 0);
    for (const double frac : {0.9, 0.6, 0.3, 0.15}) {
        const double s = poly.rss * frac;
        SCOPED_TRACE(s);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, d, s, 20, 20), 0);
        EXPECT_LE(std::fabs(fit.rss - s), 0.001 * s);
        EXPECT_NEAR(weighted_rss(fit, d), fit.rss, 1e-10 * s);
        EXPECT_GT(fit.nc(), 16);
    }
}

// Fitting (y, x) instead of (x, y) gives the same spline with the roles
// exchanged, whether or not the fit itself exchanges them, on success and
// on a failure of the knot search alike.
TEST(SmoothingScattered, TheOrientationIsTheCallers) {
    const std::vector<RefCase> cases = reference();
    ASSERT_EQ(cases.size(), 5u);
    ASSERT_EQ(cases[1].name, "exchange");
    const Data &d = cases[1].d;
    Data t = d;
    std::swap(t.x, t.y);
    struct Case {
        double s;
        Integer nxest, nyest, code;
    };
    // With x held at 8 knots only y takes knots: the fit of d runs with the
    // directions exchanged, that of t does not. (With both free the two
    // differ from the first knot on: the single x and y intervals tie, and
    // a tie goes to x.)
    const Case list[] = {{20.0, 8, 15, 0}, {5.0, 8, 15, 0}, {2.0, 8, 12, 0}, {3.0, 8, 10, ZE_NUM_KNOTS_2D_GT_SCAT}};
    for (const Case &c : list) {
        SCOPED_TRACE(c.s);
        Fit a, b;
        ASSERT_EQ(a.run(Zor_Cold, d, c.s, c.nxest, c.nyest), c.code);
        ASSERT_EQ(b.run(Zor_Cold, t, c.s, c.nyest, c.nxest), c.code);
        ASSERT_EQ(a.sp.nx, b.sp.ny);
        ASSERT_EQ(a.sp.ny, b.sp.nx);
        EXPECT_GT(a.sp.ny, a.sp.nx);  // y took more knots: the fit of d ran exchanged
        for (Integer i = 0; i < a.sp.nx; ++i) EXPECT_NEAR(a.sp.lamda[i], b.sp.mu[i], 1e-12);
        for (Integer i = 0; i < a.sp.ny; ++i) EXPECT_NEAR(a.sp.mu[i], b.sp.lamda[i], 1e-12);
        const Integer nkx = a.sp.nx - 4, nky = a.sp.ny - 4;
        const double cmax = max_abs(a.sp.c, static_cast<std::size_t>(a.nc()));
        // cmax and a.rss scale the tolerances below: they must be finite.
        EXPECT_TRUE(std::isfinite(cmax));
        EXPECT_TRUE(std::isfinite(a.rss));
        for (Integer i = 0; i < nkx; ++i)
            for (Integer j = 0; j < nky; ++j) EXPECT_NEAR(a.sp.c[i * nky + j], b.sp.c[j * nkx + i], 1e-9 * cmax);
        EXPECT_NEAR(a.rss, b.rss, 1e-9 * a.rss);
        EXPECT_EQ(a.rank, b.rank);
        EXPECT_NEAR(weighted_rss(a, d), a.rss, 1e-10 * a.rss);
    }
}

// The caller's arrays are only read: the fit runs on data in read-only
// pages, with the directions exchanged.
TEST(SmoothingScattered, CallersArraysAreOnlyRead) {
    const std::vector<RefCase> cases = reference();
    ASSERT_EQ(cases.size(), 5u);
    const Data &d = cases[1].d;
    const std::size_t m = d.x.size(), page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = (4 * m * sizeof(double) + page - 1) / page * page;
    void *mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    double *p = static_cast<double *>(mem);
    std::memcpy(p, d.x.data(), m * sizeof(double));
    std::memcpy(p + m, d.y.data(), m * sizeof(double));
    std::memcpy(p + 2 * m, d.f.data(), m * sizeof(double));
    std::memcpy(p + 3 * m, d.w.data(), m * sizeof(double));
    ASSERT_EQ(mprotect(mem, bytes, PROT_READ), 0);
    Fit ro, rw;
    ASSERT_EQ(ro.run(Zor_Cold, d.m(), p, p + m, p + 2 * m, p + 3 * m, 0.5, 11, 12), ZE_NUM_KNOTS_2D_GT_SCAT);
    ASSERT_EQ(rw.run(Zor_Cold, d, 0.5, 11, 12), ZE_NUM_KNOTS_2D_GT_SCAT);
    EXPECT_GT(ro.sp.ny, ro.sp.nx);
    EXPECT_EQ(ro.rss, rw.rss);
    ASSERT_EQ(ro.run(Zor_Warm, d.m(), p, p + m, p + 2 * m, p + 3 * m, 0.5, 15, 15), 0);
    ASSERT_EQ(rw.run(Zor_Warm, d, 0.5, 15, 15), 0);
    EXPECT_GT(ro.sp.ny, ro.sp.nx);
    EXPECT_EQ(ro.rss, rw.rss);
    munmap(mem, bytes);
}

// Points of weight 0.0 take no part in the fit or in rss, but do count for
// the rectangle.
TEST(SmoothingScattered, ZeroWeightsDropPoints) {
    Data d = make_data(150, 8, wave_x);
    Data extra = d;
    // Two points outside the others' rectangle with weight 0.0 and wild values.
    extra.x.push_back(-0.5);
    extra.y.push_back(0.7);
    extra.f.push_back(1e6);
    extra.w.push_back(0.0);
    extra.x.push_back(0.4);
    extra.y.push_back(2.5);
    extra.f.push_back(-1e6);
    extra.w.push_back(0.0);
    Fit poly, fit, again;
    ASSERT_EQ(poly.run(Zor_Cold, d, 1e30, 14, 14), 0);
    const double s = poly.rss * 0.4;
    ASSERT_EQ(fit.run(Zor_Cold, extra, s, 14, 14), 0);
    EXPECT_EQ(fit.sp.lamda[0], -0.5);
    EXPECT_EQ(fit.sp.mu[fit.sp.ny - 1], 2.5);
    EXPECT_NEAR(weighted_rss(fit, extra), fit.rss, 1e-10 * fit.rss);
    EXPECT_LE(std::fabs(fit.rss - s), 0.001 * s);
    // Other values at the dropped points change nothing.
    extra.f[extra.f.size() - 1] = 3.0;
    extra.f[extra.f.size() - 2] = 7.0;
    ASSERT_EQ(again.run(Zor_Cold, extra, s, 14, 14), 0);
    ASSERT_EQ(again.nc(), fit.nc());
    for (Integer i = 0; i < fit.nc(); ++i) EXPECT_EQ(again.sp.c[i], fit.sp.c[i]);
    // Sixteen non-zero weights are enough, fifteen are not.
    Data few = make_data(40, 2, wave_x);
    for (std::size_t r = 16; r < few.w.size(); ++r) few.w[r] = 0.0;
    Fit ok;
    EXPECT_EQ(ok.run(Zor_Cold, few, 1e30, 8, 8), 0);
    EXPECT_NEAR(ok.rss, 0.0, 1e-20);  // 16 points, 16 coefficients
    few.w[3] = 0.0;
    Fit bad;
    EXPECT_EQ(bad.run(Zor_Cold, few, 1e30, 8, 8), ZE_NON_ZERO_WEIGHTS);
    EXPECT_NE(bad.text.find("non-zero weights = 15."), std::string::npos) << bad.text;
}

// Two clusters on the diagonal leave the off-diagonal panels empty: the
// systems are rank deficient and the minimal-norm solutions are returned
// with status 0.
TEST(SmoothingScattered, EmptyPanelsGiveRankDeficientFits) {
    Data d;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const bool low = i < 6;
            const double x = (low ? 0.0 : 0.7) + 0.05 * (j % 6) + 0.004 * i;
            const double y = (low ? 0.0 : 0.7) + 0.05 * (j / 6 + 2 * (i % 3)) + 0.003 * j;
            d.x.push_back(x);
            d.y.push_back(y);
            d.f.push_back(std::sin(2 * x + y) + 0.01 * std::cos(37.0 * i * j));
            d.w.push_back(1.0);
        }
    Fit poly;
    ASSERT_EQ(poly.run(Zor_Cold, d, 1e30, 11, 11), 0);
    bool deficient = false;
    for (const double frac : {0.8, 0.5, 0.3, 0.2}) {
        SCOPED_TRACE(frac);
        Fit fit;
        const Integer code = fit.run(Zor_Cold, d, poly.rss * frac, 11, 11);
        ASSERT_TRUE(code == 0 || code == ZE_NUM_KNOTS_2D_GT_SCAT) << fit.text;
        EXPECT_LE(fit.rank, fit.nc());
        if (fit.rank < fit.nc()) deficient = true;
        EXPECT_NEAR(weighted_rss(fit, d), fit.rss, 1e-9 * fit.rss);
        if (code == 0) {
            EXPECT_LE(std::fabs(fit.rss - poly.rss * frac), 0.001 * poly.rss * frac);
        }
    }
    EXPECT_TRUE(deficient);
}

// ---- warm starts ----

TEST(SmoothingScattered, WarmStartsContinueFromTheRecord) {
    const Data d = make_data(250, 21, wave_x);
    Fit warm;
    ASSERT_EQ(warm.run(Zor_Cold, d, 1e30, 20, 20), 0);
    const double rss0 = warm.warm;
    // s >= rss0: the polynomial again, as a cold start gives it.
    ASSERT_EQ(warm.run(Zor_Warm, d, rss0 * 2.0, 20, 20), 0);
    EXPECT_EQ(warm.sp.nx, 8);
    EXPECT_EQ(warm.rss, rss0);
    // A decreasing sequence: each fit keeps and extends the last knots.
    Integer last = 16;
    for (const double frac : {0.8, 0.5, 0.3, 0.2}) {
        const double s = rss0 * frac;
        SCOPED_TRACE(frac);
        const Integer nx = warm.sp.nx, ny = warm.sp.ny;
        const Vec lamda(warm.sp.lamda, warm.sp.lamda + nx), mu(warm.sp.mu, warm.sp.mu + ny);
        ASSERT_EQ(warm.run(Zor_Warm, d, s, 20, 20), 0);
        EXPECT_EQ(warm.warm, rss0);
        EXPECT_LE(std::fabs(warm.rss - s), 0.001 * s);
        EXPECT_GE(warm.nc(), last);
        last = warm.nc();
        // The earlier interior knots are all still there.
        for (Integer i = 4; i < nx - 4; ++i)
            EXPECT_NE(std::find(warm.sp.lamda, warm.sp.lamda + warm.sp.nx, lamda[i]), warm.sp.lamda + warm.sp.nx);
        for (Integer i = 4; i < ny - 4; ++i)
            EXPECT_NE(std::find(warm.sp.mu, warm.sp.mu + warm.sp.ny, mu[i]), warm.sp.mu + warm.sp.ny);
        EXPECT_NEAR(weighted_rss(warm, d), warm.rss, 1e-10 * s);
    }
    // Back to a large s: the polynomial, as from a cold start.
    ASSERT_EQ(warm.run(Zor_Warm, d, rss0 * 1.5, 20, 20), 0);
    Fit cold;
    ASSERT_EQ(cold.run(Zor_Cold, d, rss0 * 1.5, 20, 20), 0);
    ASSERT_EQ(warm.nc(), 16);
    for (Integer i = 0; i < 16; ++i) EXPECT_EQ(warm.sp.c[i], cold.sp.c[i]);
}

// A warm start may use larger limits than its cold start: the record's
// arrays are resized (a sanitizer run shows no overrun).
TEST(SmoothingScattered, WarmStartsResizeTheRecord) {
    const Data d = make_data(300, 4, wave_x);
    Fit fit;
    ASSERT_EQ(fit.run(Zor_Cold, d, 1e30, 8, 9), 0);
    const double rss0 = fit.warm;
    ASSERT_EQ(fit.run(Zor_Warm, d, rss0 * 0.2, 9, 9), ZE_NUM_KNOTS_2D_GT_SCAT);
    ASSERT_EQ(fit.sp.nx, 9);
    ASSERT_EQ(fit.sp.ny, 9);
    EXPECT_NEAR(weighted_rss(fit, d), fit.rss, 1e-10 * fit.rss);
    ASSERT_EQ(fit.run(Zor_Warm, d, rss0 * 0.2, 20, 24), 0);
    EXPECT_LE(std::fabs(fit.rss - rss0 * 0.2), 0.001 * rss0 * 0.2);
    EXPECT_NEAR(weighted_rss(fit, d), fit.rss, 1e-10 * fit.rss);
    // And smaller ones, as long as the record's knots fit in them.
    const Integer nx = fit.sp.nx, ny = fit.sp.ny;
    ASSERT_EQ(fit.run(Zor_Warm, d, rss0 * 0.21, nx, ny), 0);
    EXPECT_LE(std::fabs(fit.rss - rss0 * 0.21), 0.001 * rss0 * 0.21);
    EXPECT_EQ(fit.sp.nx, nx);
    EXPECT_EQ(fit.sp.ny, ny);
}

// Snapshot of a record, to show that a failing call left it as it was.
struct RecordState {
    Zor_2dSpline sp;
    Vec lamda, mu, c;
    double warm;
    explicit RecordState(const Fit &f) : sp(f.sp), warm(f.warm) {
        lamda.assign(f.sp.lamda, f.sp.lamda + f.sp.nx);
        mu.assign(f.sp.mu, f.sp.mu + f.sp.ny);
        c.assign(f.sp.c, f.sp.c + f.nc());
    }
    // Same contents (the arrays may have moved when resized).
    void expect_same(const Fit &f, bool same_pointers) const {
        EXPECT_EQ(f.sp.nx, sp.nx);
        EXPECT_EQ(f.sp.ny, sp.ny);
        EXPECT_EQ(f.sp.init1, ZOR_CHECK_WORD1);
        EXPECT_EQ(f.sp.init2, ZOR_CHECK_WORD2);
        EXPECT_EQ(f.warm, warm);
        if (same_pointers) {
            EXPECT_EQ(f.sp.lamda, sp.lamda);
            EXPECT_EQ(f.sp.mu, sp.mu);
            EXPECT_EQ(f.sp.c, sp.c);
        }
        ASSERT_NE(f.sp.lamda, nullptr);
        ASSERT_NE(f.sp.mu, nullptr);
        ASSERT_NE(f.sp.c, nullptr);
        EXPECT_EQ(Vec(f.sp.lamda, f.sp.lamda + sp.nx), lamda);
        EXPECT_EQ(Vec(f.sp.mu, f.sp.mu + sp.ny), mu);
        EXPECT_EQ(Vec(f.sp.c, f.sp.c + c.size()), c);
    }
};

TEST(SmoothingScattered, WarmStartChecksLeaveTheRecordAlone) {
    const Data d = make_data(200, 9, wave_x);
    Fit poly, fit;
    ASSERT_EQ(poly.run(Zor_Cold, d, 1e30, 20, 20), 0);
    ASSERT_EQ(fit.run(Zor_Cold, d, poly.rss * 0.3, 20, 20), 0);
    ASSERT_GT(fit.sp.nx, 9);
    ASSERT_GT(fit.sp.ny, 9);
    const double s = poly.rss * 0.25;
    const RecordState before(fit);
    // Knot counts beyond this call's limits, and too few knots.
    EXPECT_EQ(fit.run(Zor_Warm, d, s, fit.sp.nx - 1, 20), ZE_ENUMTYPE_WARM);
    before.expect_same(fit, true);
    EXPECT_EQ(fit.run(Zor_Warm, d, s, 20, fit.sp.ny - 1), ZE_ENUMTYPE_WARM);
    before.expect_same(fit, true);
    for (const Integer bad : {7, 0, -3}) {
        fit.sp.nx = bad;
        EXPECT_EQ(fit.run(Zor_Warm, d, s, 20, 20), ZE_ENUMTYPE_WARM);
        fit.sp.nx = before.sp.nx;
    }
    // A missing array.
    for (double **p : {&fit.sp.lamda, &fit.sp.mu, &fit.sp.c}) {
        double *keep = *p;
        *p = nullptr;
        EXPECT_EQ(fit.run(Zor_Warm, d, s, 20, 20), ZE_ENUMTYPE_WARM);
        *p = keep;
    }
    before.expect_same(fit, true);
    // Data with too few non-zero weights, m = 0 and a negative m.
    Data few = d;
    for (std::size_t r = 10; r < few.w.size(); ++r) few.w[r] = 0.0;
    EXPECT_EQ(fit.run(Zor_Warm, few, s, 20, 20), ZE_NON_ZERO_WEIGHTS);
    EXPECT_NE(fit.text.find("non-zero weights = 10."), std::string::npos) << fit.text;
    before.expect_same(fit, true);
    EXPECT_EQ(fit.run(Zor_Warm, 0, d.x.data(), d.y.data(), d.f.data(), d.w.data(), s, 20, 20),
              ZE_NON_ZERO_WEIGHTS);
    EXPECT_NE(fit.text.find("non-zero weights = 0."), std::string::npos) << fit.text;
    EXPECT_EQ(fit.run(Zor_Warm, -5, nullptr, nullptr, nullptr, nullptr, s, 20, 20), ZE_NON_ZERO_WEIGHTS);
    before.expect_same(fit, true);
    // The check words.
    fit.sp.init2 = 0;
    EXPECT_EQ(fit.run(Zor_Warm, d, s, 20, 20), ZE_ENUMTYPE_WARM);
    fit.sp.init2 = ZOR_CHECK_WORD2;
    before.expect_same(fit, true);
    // After all that the record still takes a warm start.
    EXPECT_EQ(fit.run(Zor_Warm, d, s, 20, 20), 0);
}

// ---- failures of a cold start and of the fit ----

TEST(SmoothingScattered, ColdStartDataChecks) {
    Data d = make_data(40, 6, wave_x);
    Fit fit;
    // Fifteen non-zero weights: the record is released and unprepared.
    Data few = d;
    for (std::size_t r = 15; r < few.w.size(); ++r) few.w[r] = 0.0;
    EXPECT_EQ(fit.run(Zor_Cold, few, 1.0, 10, 10), ZE_NON_ZERO_WEIGHTS);
    EXPECT_NE(fit.text.find("non-zero weights = 15.\n  Constraint"), std::string::npos) << fit.text;
    EXPECT_EQ(fit.sp.lamda, nullptr);
    EXPECT_EQ(fit.sp.mu, nullptr);
    EXPECT_EQ(fit.sp.c, nullptr);
    EXPECT_EQ(fit.sp.init1, 0);
    EXPECT_EQ(fit.sp.init2, 0);
    // ... and a warm start on it is refused.
    EXPECT_EQ(fit.run(Zor_Warm, d, 1.0, 10, 10), ZE_ENUMTYPE_WARM);
    EXPECT_EQ(fit.text,
              "ZE_ENUMTYPE_WARM:\n  start has been set to Zor_Warm at the first call of this function.\n"
              "  It must be set to Zor_Cold at the first call.");
    EXPECT_EQ(fit.run(Zor_Cold, 0, nullptr, nullptr, nullptr, nullptr, 1.0, 10, 10), ZE_NON_ZERO_WEIGHTS);
    EXPECT_NE(fit.text.find("= 0."), std::string::npos);
    // All x equal, then all y equal (x is tested first).
    Data flat = d;
    std::fill(flat.x.begin(), flat.x.end(), 0.25);
    EXPECT_EQ(fit.run(Zor_Cold, flat, 1.0, 10, 10), ZE_ALL_ELEMENTS_EQUAL);
    EXPECT_EQ(fit.text, "ZE_ALL_ELEMENTS_EQUAL:\n  On entry, all the  values in the array x must not be equal.");
    EXPECT_EQ(fit.sp.c, nullptr);
    EXPECT_EQ(fit.sp.init1, 0);
    std::fill(flat.y.begin(), flat.y.end(), 1.5);
    EXPECT_EQ(fit.run(Zor_Cold, flat, 1.0, 10, 10), ZE_ALL_ELEMENTS_EQUAL);
    EXPECT_NE(fit.text.find("array x"), std::string::npos);
    flat.x = d.x;
    EXPECT_EQ(fit.run(Zor_Cold, flat, 1.0, 10, 10), ZE_ALL_ELEMENTS_EQUAL);
    EXPECT_NE(fit.text.find("array y"), std::string::npos);
    EXPECT_EQ(fit.sp.mu, nullptr);
}

TEST(SmoothingScattered, FailuresOfTheKnotSearchKeepTheLastFit) {
    // No room for a knot: the least-squares polynomial stays in the record.
    const Data d = make_data(120, 12, wave_x);
    double rss0 = 0.0;
    const Vec poly = polynomial_fit(d, &rss0);
    Fit fit;
    ASSERT_EQ(fit.run(Zor_Cold, d, rss0 * 0.5, 8, 8), ZE_NUM_KNOTS_2D_GT_SCAT);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "ZE_NUM_KNOTS_2D_GT_SCAT:\n  The number of knots required is greater than allowed by nxest and "
                  "nyest,\n  nxest = 8, nyest = 8. Possibly s is too small, especially if\n  nxest, nyest > "
                  "5+sqrt(m), s = %6.4f, m = 120 ",
                  rss0 * 0.5);
    EXPECT_EQ(fit.text, expected);
    EXPECT_NE(fit.text.find(", m = 120 "), std::string::npos) << fit.text;
    EXPECT_EQ(fit.text.back(), ' ');
    EXPECT_EQ(fit.sp.nx, 8);
    EXPECT_EQ(fit.sp.init1, ZOR_CHECK_WORD1);
    EXPECT_NEAR(fit.rss, rss0, 1e-10 * rss0);
    const Vec v = fit.values(d.x, d.y);
    for (std::size_t r = 0; r < v.size(); ++r) EXPECT_NEAR(v[r], poly[r], 1e-11);
    // A warm start from there goes on with larger limits.
    EXPECT_EQ(fit.run(Zor_Warm, d, rss0 * 0.5, 12, 12), 0);

    // More coefficients than points: 24 points on 12 places, with two
    // different values at each, never come below s.
    Data small = make_data(12, 13, wave_x);
    for (int r = 0; r < 12; ++r) {
        small.x.push_back(small.x[r]);
        small.y.push_back(small.y[r]);
        small.f.push_back(small.f[r] + 0.1);
        small.w.push_back(1.0);
    }
    Fit many;
    EXPECT_EQ(many.run(Zor_Cold, small, 1e-3, 20, 20), ZE_NUM_COEFF_GT);
    EXPECT_NE(many.text.find("m = 24, s = 0.0010."), std::string::npos) << many.text;
    EXPECT_GT(many.nc(), 24);
    EXPECT_EQ(many.sp.init1, ZOR_CHECK_WORD1);
    EXPECT_NEAR(weighted_rss(many, small), many.rss, 1e-9);

    // No admissible place: the residuals are those of x^4 in x, crowded at
    // the low end of x, and the weights make them negligible at the high end
    // of y, so each centroid is more than ten times nearer one end.
    Data crowd;
    const double at[] = {0.0, 0.001, 0.002, 0.003, 1.0};
    for (const double x : at)
        for (const double y : at) {
            crowd.x.push_back(x);
            crowd.y.push_back(y);
            crowd.f.push_back(std::pow(x * 300.0, 4));
            crowd.w.push_back(y == 1.0 ? 1e-4 : 1.0);
        }
    Fit none;
    EXPECT_EQ(none.run(Zor_Cold, crowd, 1e-6, 12, 12), ZE_NO_ADDITIONAL_KNOTS);
    EXPECT_NE(none.text.find("s = 0.00000."), std::string::npos) << none.text;
    EXPECT_EQ(none.sp.nx, 8);
    EXPECT_EQ(none.sp.init1, ZOR_CHECK_WORD1);
}

// Every allocation, made to fail in turn, reports ZE_ALLOC_FAIL and leaves
// the record as the rules say.
TEST(SmoothingScattered, AllocationFailures) {
    // A rank-deficient fit, so that the solver work is needed too.
    const std::vector<RefCase> cases = reference();
    ASSERT_EQ(cases.size(), 5u);
    ASSERT_EQ(cases[3].name, "clusters");
    const Data &d = cases[3].d;
    const double s = 0.012;
    long cold_count = 0;
    {
        Fit ref;
        const long before = zor::testing::allocation_count();
        const Integer code = ref.run(Zor_Cold, d, s, 10, 10);
        cold_count = zor::testing::allocation_count() - before;
        ASSERT_TRUE(code == 0 || code == ZE_NUM_KNOTS_2D_GT_SCAT) << ref.text;
        ASSERT_LT(ref.rank, ref.nc());  // the solver was needed
        ASSERT_EQ(cold_count, 8);       // blocks 2, record 3, bands 2, solver 1
    }
    for (long n = 1; n <= cold_count; ++n) {
        SCOPED_TRACE(n);
        Fit fit;
        double sentinel = 1.0;
        fit.sp.lamda = fit.sp.mu = fit.sp.c = &sentinel;  // pointers a cold start does not free
        fit.sp.init1 = 7;
        {
            AllocationFailure af(n);
            EXPECT_EQ(fit.run(Zor_Cold, d, s, 10, 10), ZE_ALLOC_FAIL);
        }
        if (n <= 2) {
            // The workspace: nothing changed.
            EXPECT_EQ(fit.sp.c, &sentinel);
            EXPECT_EQ(fit.sp.init1, 7);
            fit.sp.lamda = fit.sp.mu = fit.sp.c = nullptr;
        } else if (n <= 7) {
            // The record's arrays or the bands: released, unprepared.
            EXPECT_EQ(fit.sp.lamda, nullptr);
            EXPECT_EQ(fit.sp.mu, nullptr);
            EXPECT_EQ(fit.sp.c, nullptr);
            EXPECT_EQ(fit.sp.init1, 0);
            EXPECT_EQ(fit.sp.init2, 0);
        } else {
            // The solver work: arrays attached, no warm start from them.
            EXPECT_NE(fit.sp.c, nullptr);
            EXPECT_NE(fit.sp.c, &sentinel);
            EXPECT_EQ(fit.sp.init1, 0);
            EXPECT_EQ(fit.sp.init2, 0);
            EXPECT_EQ(fit.run(Zor_Warm, d, s, 10, 10), ZE_ENUMTYPE_WARM);
        }
    }

    // Warm starts: blocks 2, resizing 3, bands 2, solver 1.
    Fit base;
    ASSERT_EQ(base.run(Zor_Cold, d, 0.0122, 10, 10), 0);
    ASSERT_GT(base.sp.nx + base.sp.ny, 16);
    {
        Fit probe;
        ASSERT_EQ(probe.run(Zor_Cold, d, 0.0122, 10, 10), 0);
        const long before = zor::testing::allocation_count();
        ASSERT_EQ(probe.run(Zor_Warm, d, s, 10, 10), 0);
        ASSERT_LT(probe.rank, probe.nc());
        ASSERT_EQ(zor::testing::allocation_count() - before, 8);
    }
    for (long n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const RecordState before(base);
        {
            AllocationFailure af(n);
            EXPECT_EQ(base.run(Zor_Warm, d, s, 10, 10), ZE_ALLOC_FAIL);
        }
        if (n <= 7) {
            before.expect_same(base, n <= 2);
        } else {
            EXPECT_EQ(base.sp.init1, 0);
            EXPECT_EQ(base.sp.init2, 0);
            base.release();
            ASSERT_EQ(base.run(Zor_Cold, d, 0.0122, 10, 10), 0);
        }
    }
}

// ---- the core's own ends ----

// A direct call of the core with workspace of its documented sizes.
struct Core {
    Integer nx = 8, ny = 8, rank = -1, status = -1;
    double rss = -1.0, rss0 = 0.0;
    Vec x, y, tx, ty, c;
    Integer run(const Data &d, double s, Integer nxest, Integer nyest, Integer maxit, Integer start = 0,
                const Vec &knots = {}) {
        const Integer m = d.m(), nmax = std::max(nxest, nyest), nmin = std::min(nxest, nyest);
        const Integer ncmax = (nxest - 4) * (nyest - 4), wbmax = 3 * (nmin - 4) + 4, wqmax = 4 * (nmin - 4) + 1;
        const Integer npan = (nxest - 7) * (nyest - 7), nint = (nxest - 7) + (nyest - 7);
        x = d.x;
        y = d.y;
        tx.assign(nmax, 0.0);
        ty.assign(nmax, 0.0);
        // A warm start: knots as given in both directions.
        if (start == 1) {
            nx = ny = static_cast<Integer>(knots.size());
            std::copy(knots.begin(), knots.end(), tx.begin());
            std::copy(knots.begin(), knots.end(), ty.begin());
            rss0 = 1e30;
        }
        c.assign(ncmax, 0.0);
        Vec rhs(ncmax), rhs_copy(ncmax), fsum(nint), psum(nint), h(wqmax), bx(5 * nmax), by(5 * nmax),
            spx(4 * std::max(m, 1)), spy(4 * std::max(m, 1)), obs((ncmax + wbmax) * wbmax),
            ext((ncmax + wqmax) * wqmax);
        std::vector<Integer> panel_last(npan), point(std::max(m, 0) + npan);
        const double xb = d.x.empty() ? 0.0 : *std::min_element(d.x.begin(), d.x.end());
        const double xe = d.x.empty() ? 1.0 : *std::max_element(d.x.begin(), d.x.end());
        const double yb = d.y.empty() ? 0.0 : *std::min_element(d.y.begin(), d.y.end());
        const double ye = d.y.empty() ? 1.0 : *std::max_element(d.y.begin(), d.y.end());
        e02ddz(start, m, x.data(), y.data(), d.f.data(), d.w.data(), xb, xe, yb, ye, 3, 3, s, nxest, nyest,
               1.111307226797642e-16, 0.001, maxit, 4, 5, wbmax, wqmax, ncmax, &nx, tx.data(), &ny, ty.data(),
               c.data(), &rss, &rss0, &rank, rhs.data(), rhs_copy.data(), fsum.data(), psum.data(), h.data(),
               bx.data(), by.data(), spx.data(), spy.data(), panel_last.data(), point.data(), obs.data(),
               ext.data(), &status);
        return status;
    }
};

TEST(SmoothingScattered, CoreEndsRestoreTheOrientation) {
    const std::vector<RefCase> cases = reference();
    ASSERT_EQ(cases.size(), 5u);
    const Data &d = cases[1].d;
    Data t = d;
    std::swap(t.x, t.y);
    // One step of the smoothing iteration only: status 6 with the spline of
    // the first p, exchanged (x held at 8 knots) and not.
    Core a, b;
    EXPECT_EQ(a.run(d, 2.0, 8, 12, 1), 6);
    EXPECT_EQ(b.run(t, 2.0, 12, 8, 1), 6);
    EXPECT_EQ(a.x, d.x);
    EXPECT_EQ(a.y, d.y);
    ASSERT_EQ(a.nx, 8);
    ASSERT_EQ(a.ny, b.nx);
    ASSERT_GT(a.ny, 8);
    for (Integer i = 0; i < a.ny; ++i) EXPECT_NEAR(a.ty[i], b.tx[i], 1e-12);
    for (Integer i = 0; i < 8; ++i) EXPECT_NEAR(a.tx[i], b.ty[i], 1e-12);
    const Integer nkx = a.nx - 4, nky = a.ny - 4;
    const double cmax = max_abs(a.c.data(), a.c.size());
    // cmax and a.rss scale the tolerances below: they must be finite.
    EXPECT_TRUE(std::isfinite(cmax));
    EXPECT_TRUE(std::isfinite(a.rss));
    for (Integer i = 0; i < nkx; ++i)
        for (Integer j = 0; j < nky; ++j) EXPECT_NEAR(a.c[i * nky + j], b.c[j * nkx + i], 1e-9 * cmax);
    EXPECT_NEAR(a.rss, b.rss, 1e-9 * a.rss);
    EXPECT_GT(std::fabs(a.rss - 2.0), 0.002);
    // The panel sorting fails on knots out of order (which no record of a
    // fit holds): status 7, nothing fitted.
    Core e;
    const Vec bad = {0, 0, 0, 0, 0.6, 0.4, 2, 2, 2, 2};
    EXPECT_EQ(e.run(d, 1.0, 10, 10, 20, 1, bad), 7);
    EXPECT_EQ(e.nx, 10);
    EXPECT_EQ(e.ny, 10);
}

// ---- argument checks ----

TEST(SmoothingScattered, ArgumentChecks) {
    const std::vector<RecordChecks> family = {
        {"e02ddc", 4,
         [](BadArgs b, ZorError *f) {
             double rss = 0.0, warm = 0.0;
             Integer rank = 0;
             Zor_2dSpline sp{};
             e02ddc(b[0] ? static_cast<Zor_StartKind>(2) : Zor_Cold, 20, nullptr, nullptr, nullptr, nullptr,
                    b[3] ? 0.0 : 1.0, b[1] ? 7 : 8, b[2] ? 7 : 8, &rss, &rank, &warm, &sp, f);
         }},
    };
    zor::test::expect_record_check_order(family);

    Fit fit;
    const Data d = make_data(20, 1, wave_x);
    EXPECT_EQ(fit.run(static_cast<Zor_StartKind>(-1), d, 1.0, 8, 8), ZE_BAD_PARAM);
    EXPECT_EQ(fit.text, "ZE_BAD_PARAM:\n  On entry parameter start had an illegal value.");
    EXPECT_EQ(fit.run(Zor_Cold, d, 1.0, 7, 8), ZE_INT_ARG_LT);
    EXPECT_EQ(fit.text, "ZE_INT_ARG_LT:\n  On entry, nxest must not be less than 8: nxest = 7.");
    EXPECT_EQ(fit.run(Zor_Cold, d, 1.0, 8, -2), ZE_INT_ARG_LT);
    EXPECT_EQ(fit.text, "ZE_INT_ARG_LT:\n  On entry, nyest must not be less than 8: nyest = -2.");
    for (const double s : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(fit.run(Zor_Cold, d, s, 8, 8), ZE_REAL_ARG_LE);
        EXPECT_EQ(fit.text.rfind("ZE_REAL_ARG_LE:\n  On entry, s must not be less than or equal to 0.0: s = ", 0), 0u);
    }
    EXPECT_EQ(fit.sp.lamda, nullptr);  // nothing was written
    // Limits whose sizes cannot be represented.
    EXPECT_EQ(fit.run(Zor_Cold, d, 1.0, 2000000000, 2000000000), ZE_ALLOC_FAIL);
    EXPECT_EQ(fit.sp.lamda, nullptr);
    EXPECT_EQ(fit.sp.init1, 0);
}

}  // namespace
