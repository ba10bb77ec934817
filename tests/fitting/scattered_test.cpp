// The scattered-data interpolant: set-up checks and records, gradient
// estimates, nodal functions, the triangle cubic and its extension, and
// evaluation of both methods against closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fitting/bounded_call.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"
#include "zorvane/e01.h"

namespace {

using zor::test::BoxCapture;
using zor::test::Recorder;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fixed scatter of n points in [0, 1]^2 (a lattice rule with jitter).
struct Scatter {
    std::vector<double> x, y, f;
    Integer m() const { return static_cast<Integer>(x.size()); }
};

Scatter scatter(int n) {
    Scatter s;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(std::fmod(i * 0.618033988749895 + 0.05 * std::sin(3.0 * i), 1.0));
        s.y.push_back((i + 0.5) / n);
    }
    return s;
}

template <class F>
void fill(Scatter &s, F fn) {
    s.f.resize(s.x.size());
    for (std::size_t i = 0; i < s.x.size(); ++i) s.f[i] = fn(s.x[i], s.y[i]);
}

double franke(double x, double y) {
    return 0.75 * std::exp(-(9 * x - 2) * (9 * x - 2) / 4 - (9 * y - 2) * (9 * y - 2) / 4) +
           0.75 * std::exp(-(9 * x + 1) * (9 * x + 1) / 49 - (9 * y + 1) / 10) +
           0.5 * std::exp(-(9 * x - 7) * (9 * x - 7) / 4 - (9 * y - 3) * (9 * y - 3) / 4) -
           0.2 * std::exp(-(9 * x - 4) * (9 * x - 4) - (9 * y - 7) * (9 * y - 7));
}

// A record that is set up on construction and released on destruction.
struct Interpolant {
    Zor_ScatComm comm{};
    Recorder rec;
    Interpolant(Zor_ScatMethod method, const Scatter &s, Zor_ScatOptions *opt = nullptr) {
        e01sac(method, s.m(), s.x.data(), s.y.data(), s.f.data(), &comm, opt, rec.fail());
    }
    ~Interpolant() { e01szc(&comm); }
    std::vector<double> at(const std::vector<double> &px, const std::vector<double> &py, ZorError *fail) {
        std::vector<double> pf(px.size(), -7.0);
        e01sbc(&comm, static_cast<Integer>(px.size()), px.data(), py.data(), pf.data(), fail);
        return pf;
    }
};

// ---- set-up ----

TEST(ScatteredSetup, BothMethodsInterpolateTheDataAndReproducePlanes) {
    for (Zor_ScatMethod method : {Zor_Triang, Zor_Shep}) {
        Scatter s = scatter(100);
        fill(s, [](double x, double y) { return 2.0 * x - 3.0 * y + 0.5; });
        // Radii wide enough that every nodal fit is a full-rank quadratic.
        Zor_ScatOptions wide{0.3, 0.4, 0, 0, 0};
        Interpolant it(method, s, &wide);
        ASSERT_EQ(it.rec.record().code, 0) << method;
        EXPECT_EQ(it.comm.status, -11111);
        EXPECT_EQ(it.comm.allocated, TRUE);
        EXPECT_EQ(it.comm.coef == nullptr, method == Zor_Triang);
        EXPECT_EQ(it.comm.triang == nullptr, method == Zor_Shep);
        // At the nodes.
        Recorder r2;
        std::vector<double> pf = it.at(s.x, s.y, r2.fail());
        EXPECT_EQ(r2.record().code, 0);
        for (std::size_t i = 0; i < s.x.size(); ++i) EXPECT_NEAR(pf[i], s.f[i], 1e-14) << method << " " << i;
        // Anywhere inside, and outside for the triangulation (with a warning).
        std::vector<double> px, py;
        for (int i = 0; i < 11; ++i)
            for (int j = 0; j < 11; ++j) px.push_back(0.1 + 0.08 * i), py.push_back(0.1 + 0.08 * j);
        // The set-up's gradient sweeps stop at a loose tolerance, so the
        // triangulation reproduces a plane only as well as its gradients.
        const double tri_tol = 1e-4 * 3.0;
        if (method == Zor_Triang) px.push_back(2.0), py.push_back(-1.0), px.push_back(0.5), py.push_back(1.7);
        BoxCapture boxes;
        pf = it.at(px, py, r2.fail());
        EXPECT_EQ(r2.record().code, method == Zor_Triang ? ZW_VALUE_EXTRAPOLATED : 0);
        for (std::size_t i = 0; i < px.size(); ++i)
            EXPECT_NEAR(pf[i], 2.0 * px[i] - 3.0 * py[i] + 0.5, method == Zor_Shep ? 1e-12 : tri_tol) << method << " " << i;
    }
}

TEST(ScatteredSetup, ShepardReproducesQuadratics) {
    Scatter s = scatter(100);
    auto q = [](double x, double y) { return 1.0 + x - 2 * y + 3 * x * x - x * y + 0.5 * y * y; };
    fill(s, q);
    Zor_ScatOptions wide{0.3, 0.4, 0, 0, 0};
    Interpolant it(Zor_Shep, s, &wide);
    ASSERT_EQ(it.rec.record().code, 0);
    EXPECT_GE(wide.min_nq, 6);
    std::vector<double> px = {0.3, 0.51, 0.77, 0.12}, py = {0.4, 0.66, 0.21, 0.93};
    std::vector<double> pf = it.at(px, py, nullptr);
    for (std::size_t i = 0; i < px.size(); ++i) EXPECT_NEAR(pf[i], q(px[i], py[i]), 1e-12);
}

TEST(ScatteredSetup, FrankeAccuracy) {
    // Largest error on a 21 x 21 grid over [0.1, 0.9]^2 from 100 points.
    const struct {
        Zor_ScatMethod method;
        double tol;
    } cases[] = {{Zor_Triang, 0.04}, {Zor_Shep, 0.06}};  // measured 0.033, 0.048
    Scatter s = scatter(100);
    fill(s, franke);
    for (const auto &c : cases) {
        Interpolant it(c.method, s);
        // The corners of the square are sparse for the default radii.
        ASSERT_EQ(it.rec.record().code, c.method == Zor_Shep ? ZW_SPARSE_DATA_FIT : 0);
        ASSERT_EQ(it.comm.status, -11111);
        std::vector<double> px, py;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) px.push_back(0.1 + 0.04 * i), py.push_back(0.1 + 0.04 * j);
        std::vector<double> pf = it.at(px, py, nullptr);
        double worst = 0.0;
        for (std::size_t i = 0; i < px.size(); ++i) worst = zor::test::worst(worst, std::fabs(pf[i] - franke(px[i], py[i])));
        EXPECT_LT(worst, c.tol) << c.method;
    }
}

TEST(ScatteredSetup, InterpolantsDoNotDependOnTheUnits) {
    // Franke's function on 2,500 random points of the unit square, and the
    // same data with the coordinates or the values scaled by powers of two
    // (metres for kilometres, say): for both methods the record's
    // derivatives (gradients, or the nodal coefficients of dX, dY and of
    // the squares) and the interpolant scale by the same powers, bit for
    // bit, so the accuracy at unit scale holds at every scale. (The
    // gradient sweeps stopped on an absolute change of 0.01: coordinates
    // times 2^10 or values times 2^-10 stopped after one sweep, 14 times
    // less accurate; the nodal fits' relative rank decision dropped terms
    // with distances far from 1: 3.5 times less accurate at 2^-20, 200
    // times at 2^200.)
    std::mt19937_64 g(2500);
    auto uniform = [&] { return static_cast<double>(g() >> 11) * 0x1p-53; };
    Scatter unit;
    for (int i = 0; i < 2500; ++i) unit.x.push_back(uniform()), unit.y.push_back(uniform());
    fill(unit, franke);
    std::vector<double> px, py;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) px.push_back(0.02 + 0.024 * i), py.push_back(0.02 + 0.024 * j);
    const struct {
        Zor_ScatMethod method;
        double tol;  // largest error on the grid
    } methods[] = {{Zor_Triang, 1.5e-3}, {Zor_Shep, 3e-3}};  // measured 9.0e-4, 1.8e-3
    for (const auto &mt : methods) {
        SCOPED_TRACE(mt.method);
        // The record's derivatives in dX, dY (power 1) and their products
        // (power 2).
        auto derivatives = [&](const Zor_ScatComm &comm) {
            std::vector<std::pair<double, int>> d;
            if (mt.method == Zor_Triang)
                for (int i = 0; i < 5000; ++i) d.push_back({comm.grads[i], 1});
            else
                for (int i = 0; i < 12500; ++i) d.push_back({comm.coef[i], i % 5 < 2 ? 1 : 2});
            return d;
        };
        Interpolant reference(mt.method, unit);
        ASSERT_EQ(reference.comm.status, -11111);
        const std::vector<double> pf = reference.at(px, py, nullptr);
        const auto unit_derivatives = derivatives(reference.comm);
        double worst = 0.0;
        for (std::size_t i = 0; i < px.size(); ++i)
            worst = zor::test::worst(worst, std::fabs(pf[i] - franke(px[i], py[i])));
        EXPECT_LT(worst, mt.tol);
        const struct {
            int xy, f;  // powers of two of the coordinates and of the values
        } scales[] = {{10, 0}, {20, 0}, {0, -10}, {-10, 0}, {-20, 0}, {0, 10}, {20, -10}, {-100, 100}, {200, -200}};
        for (const auto &sc : scales) {
            SCOPED_TRACE(testing::Message() << "coordinates 2^" << sc.xy << ", values 2^" << sc.f);
            Scatter s = unit;
            std::vector<double> sx = px, sy = py;
            for (int i = 0; i < 2500; ++i) {
                s.x[i] = std::ldexp(s.x[i], sc.xy), s.y[i] = std::ldexp(s.y[i], sc.xy);
                s.f[i] = std::ldexp(s.f[i], sc.f);
            }
            for (std::size_t i = 0; i < px.size(); ++i)
                sx[i] = std::ldexp(px[i], sc.xy), sy[i] = std::ldexp(py[i], sc.xy);
            Interpolant it(mt.method, s);
            ASSERT_EQ(it.rec.record().code, reference.rec.record().code);
            int off = 0;
            const auto d = derivatives(it.comm);
            for (std::size_t i = 0; i < d.size(); ++i) {
                const auto [u, power] = unit_derivatives[i];
                off += d[i].first != std::ldexp(u, sc.f - power * sc.xy);
            }
            EXPECT_EQ(off, 0) << "derivatives not exactly scaled";
            const std::vector<double> sf = it.at(sx, sy, nullptr);
            off = 0;
            double err = 0.0;
            for (std::size_t i = 0; i < px.size(); ++i) {
                off += sf[i] != std::ldexp(pf[i], sc.f);
                err = zor::test::worst(err, std::fabs(std::ldexp(sf[i], -sc.f) - franke(px[i], py[i])));
            }
            EXPECT_EQ(off, 0) << "values not exactly scaled";
            EXPECT_LT(err, mt.tol);
        }
    }
}

TEST(ScatteredSetup, ErrorsStatusAndRecordState) {
    const double x[] = {0, 1, 2, 0, 1, 2, 0.5}, y[] = {0, 0, 1, 1, 2, 3, 0.25}, f[] = {1, 2, 3, 4, 5, 6, 7};
    const double xl[] = {0, 1, 2}, yl[] = {0, 1, 2};
    const double xd[] = {0, 1, 2, 0, 1, 2}, yd[] = {0, 0, 1, 1, 0, 3};  // points 1 and 4 equal
    const double xn[] = {0, 1, kNaN}, yi[] = {0, HUGE_VAL, 1};
    const struct {
        Zor_ScatMethod method;
        Integer m;
        const double *x, *y;
        Integer code;
        const char *text;  // a piece of the report
        bool allocated;
    } cases[] = {
        {2, 7, x, y, ZE_BAD_PARAM, "parameter method", false},
        {Zor_Triang, 2, x, y, ZE_INT_ARG_LT, "m = 2", false},
        {Zor_Shep, 3, xn, y, ZE_BAD_PARAM, "parameter x", false},
        {Zor_Triang, 3, x, yi, ZE_BAD_PARAM, "parameter y", false},
        {Zor_Triang, 3, xl, yl, ZE_ALL_DATA_COLLINEAR, "collinear", true},
        {Zor_Triang, 6, xd, yd, ZE_DATA_NOT_UNIQUE, "(x[  1],y[  1])\n  and (x[  4],y[  4]) are identical and equal to (1,0)", true},
        {Zor_Shep, 6, xd, yd, ZE_DATA_NOT_UNIQUE, "(x[  4],y[  4])\n  and (x[  1],y[  1])", true},
    };
    for (const auto &c : cases) {
        Zor_ScatComm comm{};
        comm.x = comm.y = comm.f = comm.coef = comm.grads = reinterpret_cast<double *>(8);
        comm.triang = reinterpret_cast<Integer *>(8);
        comm.status = 5;
        Recorder rec;
        e01sac(c.method, c.m, c.x, c.y, f, &comm, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_NE(rec.calls()[0].text.find(c.text), std::string::npos) << rec.calls()[0].text;
        EXPECT_EQ(rec.calls()[0].routine, "e01sac");
        EXPECT_EQ(comm.status, 0);
        EXPECT_EQ(comm.check_word1, ZOR_CHECK_WORD1);
        EXPECT_EQ(comm.check_word2, ZOR_CHECK_WORD2);
        EXPECT_EQ(comm.allocated == TRUE, c.allocated);
        if (!c.allocated) {
            EXPECT_TRUE(comm.x == nullptr && comm.coef == nullptr && comm.triang == nullptr);
        }
        // A failed set-up is refused by the evaluator.
        double px = 0.5, pf = -1;
        Recorder r2;
        e01sbc(&comm, 1, &px, &px, &pf, r2.fail());
        EXPECT_EQ(r2.record().code, ZE_SETUP_ERROR);
        e01szc(&comm);
        EXPECT_EQ(comm.allocated, FALSE);
        EXPECT_EQ(comm.x, nullptr);
    }
    // The same collinear points set up with the Shepard method (sparse).
    Zor_ScatComm comm{};
    Recorder rec;
    e01sac(Zor_Shep, 3, xl, yl, f, &comm, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZW_SPARSE_DATA_FIT);
    EXPECT_EQ(comm.status, -11111);
    e01szc(&comm);
}

TEST(ScatteredSetup, NonFiniteDataValuesAreRefused) {
    // A NaN or infinite value among 12 scattered points is refused as a
    // non-finite coordinate is, before anything is allocated, with either
    // method; a non-finite coordinate is named first.
    Scatter s = scatter(12);
    fill(s, [](double x, double y) { return x * y + 1.0; });
    for (Zor_ScatMethod method : {Zor_Triang, Zor_Shep})
        for (double bad : {kNaN, HUGE_VAL, -HUGE_VAL})
            for (bool bad_x : {false, true}) {
                Scatter t = s;
                t.f[3] = bad;
                if (bad_x) t.x[7] = kNaN;
                Zor_ScatComm comm{};
                Recorder rec;
                e01sac(method, t.m(), t.x.data(), t.y.data(), t.f.data(), &comm, nullptr, rec.fail());
                SCOPED_TRACE(::testing::Message() << method << " " << bad << " " << bad_x);
                EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
                ASSERT_EQ(rec.calls().size(), 1u);
                EXPECT_NE(rec.calls()[0].text.find(bad_x ? "parameter x" : "parameter f"), std::string::npos)
                    << rec.calls()[0].text;
                EXPECT_EQ(comm.status, 0);
                EXPECT_EQ(comm.allocated, FALSE);
                EXPECT_TRUE(comm.x == nullptr && comm.f == nullptr && comm.grads == nullptr && comm.coef == nullptr);
                e01szc(&comm);
            }
}

TEST(ScatteredSetup, CoincidentPointsWithTheTriangulationNameTheLowestTwin) {
    // Points 5 and 2 are equal, and 3 equals 7: 2 is the lowest with a twin.
    const double x[] = {0, 1, 0.3, 3, 0, 1, 0.3, 2}, y[] = {0, 0, 0.4, 1, 0, 2, 0.4, 3};
    const double f[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Zor_ScatComm comm{};
    Recorder rec;
    e01sac(Zor_Triang, 8, x, y, f, &comm, nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_DATA_NOT_UNIQUE);
    EXPECT_NE(rec.calls()[0].text.find("(x[  0],y[  0])\n  and (x[  4],y[  4])"), std::string::npos)
        << rec.calls()[0].text;
    e01szc(&comm);
}

TEST(ScatteredSetup, OptionsRecord) {
    Scatter s = scatter(30);
    fill(s, [](double x, double y) { return x * y; });
    double d2 = 0.0;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < i; ++j)
            d2 = std::fmax(d2, (s.x[i] - s.x[j]) * (s.x[i] - s.x[j]) + (s.y[i] - s.y[j]) * (s.y[i] - s.y[j]));
    {  // Counts chosen by the library.
        Zor_ScatOptions o{0.0, 0.0, 0, 0, -1};
        Interpolant it(Zor_Shep, s, &o);
        EXPECT_EQ(o.nw, 9);
        EXPECT_EQ(o.nq, 18);
        EXPECT_DOUBLE_EQ(o.rnw, std::sqrt(9 * d2 / 120.0));
        EXPECT_DOUBLE_EQ(o.rnq, std::sqrt(2.0) * o.rnw);
        EXPECT_DOUBLE_EQ(it.comm.rnw, o.rnw);
        EXPECT_GE(o.min_nq, 0);
        EXPECT_LT(o.min_nq, 30);
    }
    {  // Caller's counts.
        Zor_ScatOptions o{0.0, -1.0, 4, 12, -1};
        Interpolant it(Zor_Shep, s, &o);
        EXPECT_DOUBLE_EQ(o.rnw, std::sqrt(4 * d2 / 120.0));
        EXPECT_DOUBLE_EQ(o.rnq, std::sqrt(3.0) * o.rnw);
    }
    {  // Caller's radii: counts come back as 0, and the warning quotes them.
        Zor_ScatOptions o{0.05, 0.1, 7, 7, -1};
        Interpolant it(Zor_Shep, s, &o);
        EXPECT_EQ(o.nw, 0);
        EXPECT_EQ(o.nq, 0);
        EXPECT_EQ(it.comm.rnw, 0.05);
        EXPECT_EQ(it.rec.record().code, ZW_SPARSE_DATA_FIT);
        ASSERT_EQ(it.rec.calls().size(), 1u);
        EXPECT_NE(it.rec.calls()[0].text.find("rnq = 0.100000,  rnw = 0.050000,  nq = 0,  nw = 0"),
                  std::string::npos);
        EXPECT_EQ(it.comm.status, -11111);
        // A point farther than rnw from every node cannot be evaluated.
        double px[] = {s.x[3], 5.0}, py[] = {s.y[3], 5.0}, pf[] = {-7, -7};
        Recorder r2;
        e01sbc(&it.comm, 2, px, py, pf, r2.fail());
        EXPECT_EQ(r2.record().code, ZE_BAD_INTERPOLANT);
        EXPECT_EQ(pf[0], s.f[3]);
        EXPECT_EQ(pf[1], 0.0);
    }
    const struct {
        Zor_ScatOptions o;
        Integer code;
    } bad[] = {{{2.0, 1.0, 0, 0, 0}, ZE_RAD_PARAM_INVALID},
               {{0.0, 1.0, 0, 0, 0}, ZE_RAD_PARAM_INVALID},
               {{0.0, 0.0, 6, 5, 0}, ZE_NUM_PARAM_INVALID},
               {{0.0, 0.0, 0, 5, 0}, ZE_NUM_PARAM_INVALID}};
    for (const auto &b : bad) {
        Zor_ScatOptions o = b.o;
        Interpolant it(Zor_Shep, s, &o);
        EXPECT_EQ(it.rec.record().code, b.code);
        EXPECT_EQ(it.comm.status, 0);
        EXPECT_EQ(o.min_nq, 0);  // untouched
    }
}

TEST(ScatteredSetup, AllocationFailuresLeaveAConsistentRecord) {
    Scatter s = scatter(20);
    fill(s, [](double x, double y) { return x + y; });
    for (Zor_ScatMethod method : {Zor_Triang, Zor_Shep}) {
        const int record_arrays = method == Zor_Triang ? 5 : 4;
        for (int k = 1; k <= record_arrays + 1; ++k) {
            Zor_ScatComm comm{};
            Recorder rec;
            {
                zor::test::AllocationFailure af(k);
                e01sac(method, s.m(), s.x.data(), s.y.data(), s.f.data(), &comm, nullptr, rec.fail());
            }
            if (k <= record_arrays) {
                EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL) << method << " " << k;
                EXPECT_EQ(comm.allocated, FALSE);
                EXPECT_TRUE(comm.x == nullptr && comm.y == nullptr && comm.f == nullptr && comm.coef == nullptr &&
                            comm.triang == nullptr && comm.grads == nullptr);
                EXPECT_EQ(comm.status, 0);
            } else if (method == Zor_Shep) {
                EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);  // the workspace
                EXPECT_EQ(comm.allocated, TRUE);
                EXPECT_EQ(comm.status, 0);
            } else {
                EXPECT_EQ(rec.record().code, 0);  // nothing more is allocated
            }
            e01szc(&comm);
            e01szc(&comm);  // the second does nothing
        }
    }
}

TEST(ScatteredSetup, AFailedNodalSolveStopsTheSetUp) {
    // The first allocation after the record's arrays and the workspace is the
    // first nodal solve's own.
    Scatter s = scatter(20);
    fill(s, [](double x, double y) { return x * x + y; });
    Zor_ScatComm comm{};
    Recorder rec;
    {
        zor::test::AllocationFailure af(6);
        e01sac(Zor_Shep, s.m(), s.x.data(), s.y.data(), s.f.data(), &comm, nullptr, rec.fail());
    }
    EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "e01sac");
    EXPECT_EQ(comm.status, 0);
    EXPECT_EQ(comm.allocated, TRUE);
    e01szc(&comm);
}

TEST(ScatteredSetup, SetUpAgainWithoutReleaseDropsThePointers) {
    Scatter s = scatter(10);
    fill(s, [](double x, double y) { return x - y; });
    Zor_ScatComm comm{};
    Recorder first;
    e01sac(Zor_Shep, s.m(), s.x.data(), s.y.data(), s.f.data(), &comm, nullptr, first.fail());
    double *old[] = {comm.x, comm.y, comm.f, comm.coef};
    Recorder rec;
    e01sac(9, s.m(), s.x.data(), s.y.data(), s.f.data(), &comm, nullptr, rec.fail());
    EXPECT_EQ(comm.x, nullptr);
    EXPECT_EQ(comm.allocated, TRUE);  // left alone
    for (double *p : old) std::free(p);
}

// ---- evaluation ----

TEST(ScatteredEvaluation, CheckOrderAndReleasedRecords) {
    Scatter s = scatter(12);
    fill(s, [](double x, double y) { return x + y; });
    Zor_ScatComm good{};
    e01sac(Zor_Shep, s.m(), s.x.data(), s.y.data(), s.f.data(), &good, nullptr, nullptr);
    const std::vector<zor::test::RecordChecks> family = {
        {"e01sbc", 5, [&](zor::test::BadArgs b, ZorError *f) {
             Zor_ScatComm c = good;
             if (b[0]) c.check_word2 = 0;
             if (b[1]) c.status = 0;
             if (b[2]) c.method = 3;
             if (b[4]) c.coef = nullptr;
             double p = 0.5, pf;
             e01sbc(&c, b[3] ? 0 : 1, &p, &p, &pf, f);
         }}};
    zor::test::expect_record_check_order(family);
    // Released: structure corrupted, not a missing set-up.
    Zor_ScatComm c = good;
    e01szc(&good);
    c = good;
    Recorder rec;
    double p = 0.5, pf;
    e01sbc(&c, 1, &p, &p, &pf, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_STRUCT_CORRUPT);
    // A triangulation record whose method was switched lacks its arrays.
    Scatter t = scatter(12);
    fill(t, [](double x, double) { return x; });
    Interpolant it(Zor_Triang, t);
    Zor_ScatComm sw = it.comm;
    sw.method = Zor_Shep;
    Recorder r3;
    e01sbc(&sw, 1, &p, &p, &pf, r3.fail());
    EXPECT_EQ(r3.record().code, ZE_STRUCT_CORRUPT);
}

TEST(ScatteredEvaluation, NonFinitePointsWarnAndTheRestIsEvaluated) {
    Scatter s = scatter(25);
    fill(s, [](double x, double y) { return 3 * x + y; });
    Interpolant it(Zor_Triang, s);
    std::vector<double> px = {0.5, kNaN, HUGE_VAL, 0.4}, py = {0.5, 0.5, 0.1, 0.6};
    BoxCapture boxes;
    Recorder rec;
    std::vector<double> pf;
    // Without its test of the point a walk towards NaN never ends: a budget.
    fitting_test::within_seconds(10, "e01sbc at non-finite points", [&] { pf = it.at(px, py, rec.fail()); });
    EXPECT_EQ(rec.calls().size(), 2u);
    EXPECT_EQ(rec.record().code, ZW_VALUE_EXTRAPOLATED);
    EXPECT_NEAR(pf[0], 2.0, 1e-4);
    EXPECT_TRUE(std::isnan(pf[1]) && std::isnan(pf[2]));
    EXPECT_NEAR(pf[3], 1.8, 1e-4);
}

// Gradients of a triangulation built by the library, and the triangle
// cubic against closed forms.
struct Mesh {
    Scatter s;
    std::vector<Integer> adj, end;
    explicit Mesh(int n) : s(scatter(n)), adj(6 * n), end(n) {
        Integer ier;
        e01say(n, s.x.data(), s.y.data(), adj.data(), end.data(), &ier);
        EXPECT_EQ(ier, 0);
    }
};

TEST(ScatteredGradients, ExactGradientsOfAPlaneStopAfterOneSweep) {
    Mesh mh(30);
    fill(mh.s, [](double x, double y) { return 4 * x - y + 2; });
    std::vector<double> g(60);
    for (int i = 0; i < 30; ++i) g[i] = 4, g[30 + i] = -1;
    Integer nit = 6, i1 = -1, i2 = -1, ier = -1;
    e01saz(30, mh.s.x.data(), mh.s.y.data(), mh.s.f.data(), mh.adj.data(), mh.end.data(), 1e-12, &nit, g.data(), &i1,
           &i2, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(nit, 1);
    EXPECT_EQ(i1, 0);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(g[i], 4.0, 1e-13);
        EXPECT_NEAR(g[30 + i], -1.0, 1e-13);
    }
    // From zero the estimates converge to the plane's gradient.
    std::fill(g.begin(), g.end(), 0.0);
    nit = 500;
    e01saz(30, mh.s.x.data(), mh.s.y.data(), mh.s.f.data(), mh.adj.data(), mh.end.data(), 0.0, &nit, g.data(), &i1,
           &i2, &ier);
    EXPECT_LE(nit, 501);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(g[i], 4.0, 1e-9);
        EXPECT_NEAR(g[30 + i], -1.0, 1e-9);
    }
    // Argument errors and a coincident neighbour.
    for (auto [eps, lim] : {std::pair{-1.0, 3}, std::pair{0.0, -1}}) {
        nit = lim;
        e01saz(30, mh.s.x.data(), mh.s.y.data(), mh.s.f.data(), mh.adj.data(), mh.end.data(), eps, &nit, g.data(),
               &i1, &i2, &ier);
        EXPECT_EQ(ier, 2);
        EXPECT_EQ(nit, 0);
    }
    const Integer nb = mh.adj[0];  // node 1's first neighbour
    mh.s.x[nb - 1] = mh.s.x[0], mh.s.y[nb - 1] = mh.s.y[0];
    nit = 3;
    e01saz(30, mh.s.x.data(), mh.s.y.data(), mh.s.f.data(), mh.adj.data(), mh.end.data(), 0.0, &nit, g.data(), &i1,
           &i2, &ier);
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, nb);
    EXPECT_EQ(nit, 3);
}

TEST(ScatteredEvaluation, TriangleCubicReproducesQuadraticsAndIsSmooth) {
    auto q = [](double x, double y) { return 0.5 + x - 2 * y + 1.5 * x * x - 0.7 * x * y + 2 * y * y; };
    auto qx = [](double x, double y) { return 1 + 3 * x - 0.7 * y; };
    auto qy = [](double x, double y) { return -2 - 0.7 * x + 4 * y; };
    const double vx[] = {0.1, 1.3, 0.4}, vy[] = {-0.2, 0.3, 1.1};
    auto eval = [&](double X, double Y, Integer flag, double *w, double *wx, double *wy) {
        Integer ier = -1;
        e01sby(X, Y, vx[0], vx[1], vx[2], vy[0], vy[1], vy[2], q(vx[0], vy[0]), q(vx[1], vy[1]), q(vx[2], vy[2]),
               qx(vx[0], vy[0]), qx(vx[1], vy[1]), qx(vx[2], vy[2]), qy(vx[0], vy[0]), qy(vx[1], vy[1]),
               qy(vx[2], vy[2]), flag, w, wx, wy, &ier);
        EXPECT_EQ(ier, 0);
    };
    const double pts[][2] = {{0.5, 0.4}, {0.6, 0.39}, {0.3, 0.2}, {1.0, 0.3}, {0.1, -0.2}, {0.45, 0.8}};
    for (const auto &p : pts) {
        double w, wx, wy;
        eval(p[0], p[1], 1, &w, &wx, &wy);
        EXPECT_NEAR(w, q(p[0], p[1]), 1e-13);
        EXPECT_NEAR(wx, qx(p[0], p[1]), 1e-12);
        EXPECT_NEAR(wy, qy(p[0], p[1]), 1e-12);
    }
    // Cubic data: derivatives against central differences inside each
    // subtriangle, values continuous across the split.
    double w = 0, wx = 0, wy = 0, wa, wb, d1, d2;
    const double h = 1e-6;
    for (const auto &p : pts) {
        eval(p[0], p[1], 1, &w, &wx, &wy);
        eval(p[0] + h, p[1], 0, &wa, &d1, &d2);
        eval(p[0] - h, p[1], 0, &wb, &d1, &d2);
        EXPECT_NEAR(wx, (wa - wb) / (2 * h), 1e-7);
        eval(p[0], p[1] + h, 0, &wa, &d1, &d2);
        eval(p[0], p[1] - h, 0, &wb, &d1, &d2);
        EXPECT_NEAR(wy, (wa - wb) / (2 * h), 1e-7);
    }
    // Zero area.
    Integer ier = 0;
    wx = wy = 5;
    e01sby(0.5, 0.5, 0, 1, 2, 0, 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, &w, &wx, &wy, &ier);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(wx, 0.0);
}

TEST(ScatteredEvaluation, TriangleCubicOnSliversAndNeedles) {
    // Data from the plane 1 + 2x - 5y with its exact gradient, on triangles
    // whose floating-point area is wrong or zero: slivers of nodes near the
    // line y = 3x + 0.1 (area 5.2e-20 where floating point gives 2.2e-19,
    // and 0), a needle to a node at 1e140 beside nodes at unit scale, and
    // the first sliver scaled by 2^-900 (products underflow) and 2^900
    // (squares overflow). At a vertex every term but that vertex's value
    // vanishes; everywhere the cubic reproduces the plane.
    auto plane = [](double x, double y) { return 1 + 2 * x - 5 * y; };
    struct Case {
        double x[3], y[3];
        std::vector<std::array<double, 2>> inside;  // points in or near the triangle
        bool exact;  // the plane's values at the vertices are exact (small integers)
    };
    const double a = 0.01 * 0, b = 0.01 * 1, c = 0.01 * 3, e = 0.01 * 5;
    std::vector<Case> cases = {
        {{a, b, c}, {3 * a + 0.1, 3 * b + 0.1, 3 * c + 0.1}, {}, false},
        {{a, b, e}, {3 * a + 0.1, 3 * b + 0.1, 3 * e + 0.1}, {}, false},
        {{3, 4, 1e140}, {6, 8, -3e139}, {{3.5, 7.0}, {4.5, 6.7}, {1003.5, -293.0}}, true},
    };
    for (int p : {-900, 900}) {
        Case k = cases[0];
        for (int i = 0; i < 3; ++i) k.x[i] = std::ldexp(k.x[i], p), k.y[i] = std::ldexp(k.y[i], p);
        cases.push_back(k);
    }
    for (Case &k : cases)
        if (k.inside.empty()) {
            // The centroid, a side's midpoint and an inner point (rounded:
            // perhaps just outside a sliver, where the plane holds too).
            k.inside.push_back({(k.x[0] + k.x[1] + k.x[2]) / 3, (k.y[0] + k.y[1] + k.y[2]) / 3});
            k.inside.push_back({(k.x[0] + k.x[1]) / 2, (k.y[0] + k.y[1]) / 2});
            k.inside.push_back(
                {0.2 * k.x[0] + 0.3 * k.x[1] + 0.5 * k.x[2], 0.2 * k.y[0] + 0.3 * k.y[1] + 0.5 * k.y[2]});
        }
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case &k = cases[n];
        SCOPED_TRACE(n);
        double z[3], scale = 0.0;
        for (int i = 0; i < 3; ++i) z[i] = plane(k.x[i], k.y[i]), scale = std::fmax(scale, std::fabs(z[i]));
        auto eval = [&](double X, double Y, double *w, double *wx, double *wy) {
            Integer ier = -1;
            e01sby(X, Y, k.x[0], k.x[1], k.x[2], k.y[0], k.y[1], k.y[2], z[0], z[1], z[2], 2, 2, 2, -5, -5, -5, 1, w,
                   wx, wy, &ier);
            EXPECT_EQ(ier, 0);
        };
        for (int i = 0; i < 3; ++i) {
            double w = 0, wx = 0, wy = 0;
            eval(k.x[i], k.y[i], &w, &wx, &wy);
            EXPECT_NEAR(w, z[i], 4 * DBL_EPSILON * std::fabs(z[i])) << "vertex " << i;
            if (k.exact) {
                EXPECT_NEAR(wx, 2.0, 1e-12);
                EXPECT_NEAR(wy, -5.0, 1e-12);
            }
        }
        for (const auto &p : k.inside) {
            double w = 0, wx = 0, wy = 0;
            eval(p[0], p[1], &w, &wx, &wy);
            EXPECT_NEAR(w, plane(p[0], p[1]), 1e-12 * scale) << p[0] << " " << p[1];
            if (k.exact) {
                EXPECT_NEAR(wx, 2.0, 1e-12);
                EXPECT_NEAR(wy, -5.0, 1e-12);
            }
        }
    }
}

// e01sby at (X, Y) on the triangle (x, y) with vertex values z and
// gradients (zx, zy); ier must be 0.
double triangle_cubic(double X, double Y, const double x[3], const double y[3], const double z[3],
                      const double zx[3], const double zy[3]) {
    double w = 0, wx = 0, wy = 0;
    Integer ier = -1;
    e01sby(X, Y, x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], zx[0], zx[1], zx[2], zy[0], zy[1], zy[2], 0, &w,
           &wx, &wy, &ier);
    EXPECT_EQ(ier, 0);
    return w;
}

// A vertex gives its value within 10 units of 2^-53 (its coordinate is
// known to 2^-50, or formed exactly), whatever the triangle's shape.
constexpr double kVertexTolerance = 10 * 0x1p-53;

TEST(ScatteredEvaluation, NeedleVerticesGiveTheirValues) {
    // Needles (0.3, 0.03 + h), (0.2, 0.02 + h), (0.3, 0.03) beside the line
    // y = x/10: the floating-point determinants of their coordinates cancel
    // to 2^-30 of their terms and less, so the coordinates must not be
    // taken from them as they stand. Constant data, the plane z = x and the
    // plane 1 + 2x - 5y, each with its exact gradient.
    struct Data {
        double a, b, c;  // z = a + b x + c y
    };
    const Data planes[] = {{1, 0, 0}, {0, 1, 0}, {1, 2, -5}};
    for (double h : {1e-4, 1e-5, 1e-6, 1e-7, 1e-8}) {
        const double x[] = {0.3, 0.2, 0.3}, y[] = {0.03 + h, 0.02 + h, 0.03};
        for (const Data &d : planes) {
            SCOPED_TRACE(testing::Message() << "h " << h << " plane " << d.a << " " << d.b << " " << d.c);
            double z[3], zx[3], zy[3];
            for (int i = 0; i < 3; ++i) z[i] = d.a + d.b * x[i] + d.c * y[i], zx[i] = d.b, zy[i] = d.c;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(triangle_cubic(x[i], y[i], x, y, z, zx, zy), z[i], kVertexTolerance * std::fabs(z[i]))
                    << "vertex " << i;
            if (d.b == 0 && d.c == 0) {
                // Constant data: the constant everywhere inside.
                const double px[] = {(x[0] + x[1] + x[2]) / 3, 0.25 * x[0] + 0.5 * x[1] + 0.25 * x[2]};
                const double py[] = {(y[0] + y[1] + y[2]) / 3, 0.25 * y[0] + 0.5 * y[1] + 0.25 * y[2]};
                for (int k = 0; k < 2; ++k) EXPECT_NEAR(triangle_cubic(px[k], py[k], x, y, z, zx, zy), 1.0, 8 * DBL_EPSILON);
            }
        }
    }
    // Through the interpolant: two needles joined to a fifth point; every
    // node comes back with its datum.
    const double x[] = {0.3, 0.2, 0.3, 0.2, 0.5};
    const double y[] = {0.1 * 0.3, 0.1 * 0.2, 0.1 * 0.3 + 1e-8, 0.1 * 0.2 + 1e-8, 0.5};
    double f[5];
    for (int i = 0; i < 5; ++i) f[i] = std::sin(3 * x[i]) + std::cos(2 * y[i]);
    Zor_ScatComm comm{};
    Recorder rec;
    e01sac(Zor_Triang, 5, x, y, f, &comm, nullptr, rec.fail());
    ASSERT_EQ(rec.record().code, 0);
    double pf[5] = {};
    Recorder ev;
    e01sbc(&comm, 5, x, y, pf, ev.fail());
    EXPECT_EQ(ev.record().code, 0);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pf[i], f[i], kVertexTolerance * std::fabs(f[i])) << "node " << i;
    e01szc(&comm);
}

TEST(ScatteredEvaluation, SubnormalNeedleVerticesGiveTheirValues) {
    // A needle whose coordinates lie near 2^-500: the products of the
    // determinants' rounding errors fall below the subnormal numbers, so
    // the test that trusts the floating-point barycentric coordinates must
    // allow for what they lost; without that allowance the cubic at the
    // vertex (x1, y1) came out NaN. Each vertex must come back with its
    // datum, whatever the other data.
    const double x[] = {0x1.8e28f77506bcp-501, 0x1.46e3864c5882dp-500, 0x1.46e3864c5a824p-500};
    const double y[] = {-0x1.b80749c214fdp-502, -0x1.4bd1e6acf13e2p-500, -0x1.4bd1e6acf156cp-500};
    const struct {
        double z[3], zx[3], zy[3];
    } data[] = {
        {{-0x1.95d4c51ace22p-1, 0.5, -0.25}, {0, 0, 0}, {0, 0, 0}},
        {{-0x1.95d4c51ace22p-1, 2.0, 3.0}, {1, -2, 0.5}, {-1, 4, 2}},
        {{1.0, 1.0, 1.0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto &d : data)
        for (int i = 0; i < 3; ++i) {
            const double w = triangle_cubic(x[i], y[i], x, y, d.z, d.zx, d.zy);
            EXPECT_NEAR(w, d.z[i], kVertexTolerance * std::fabs(d.z[i])) << "vertex " << i << ", datum " << d.z[i];
        }
}

TEST(ScatteredEvaluation, RandomSliversAndNeedlesKeepTheirVerticesAndConstants) {
    // 20,000 random thin triangles in the unit square: three points near a
    // line through a random point in a random direction (offsets from 1e-1
    // to 1e-8), and needles with a short side of 1e-4 to 1e-8 and a far
    // vertex 0.05 to 0.55 away. Data from a plane with its gradient at the
    // vertices; constant data inside.
    std::mt19937_64 g(119);
    auto uniform = [&] { return static_cast<double>(g() >> 11) * 0x1p-53; };
    const double pi = 3.141592653589793;
    double worst_vertex = 0.0, worst_constant = 0.0;
    for (int trial = 0; trial < 20000; ++trial) {
        double x[3], y[3];
        const double x0 = uniform(), y0 = uniform(), angle = 2 * pi * uniform();
        const double ux = std::cos(angle), uy = std::sin(angle);
        if (trial % 2 == 0) {
            const double off = std::pow(10.0, -1 - 7 * uniform());
            for (int i = 0; i < 3; ++i) {
                const double s = 0.5 * uniform();
                x[i] = x0 + s * ux - (i == 1 ? off * uy : 0.0);
                y[i] = y0 + s * uy + (i == 1 ? off * ux : 0.0);
            }
        } else {
            const double h = std::pow(10.0, -4 - 4 * uniform()), len = 0.05 + 0.5 * uniform(), turn = 2 * pi * uniform();
            x[0] = x0, y[0] = y0;
            x[1] = x0 + h * ux, y[1] = y0 + h * uy;
            x[2] = x0 + len * std::cos(turn), y[2] = y0 + len * std::sin(turn);
        }
        const double a = 2 * uniform() - 1, b = 2 * uniform() - 1, c = 2 * uniform() - 1;
        double z[3], zx[3] = {b, b, b}, zy[3] = {c, c, c};
        for (int i = 0; i < 3; ++i) z[i] = a + b * x[i] + c * y[i];
        for (int i = 0; i < 3; ++i) {
            const double w = triangle_cubic(x[i], y[i], x, y, z, zx, zy);
            worst_vertex = zor::test::worst(worst_vertex, std::fabs(w - z[i]) / std::fabs(z[i]));
        }
        const double one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
        const double p = uniform(), q = (1 - p) * uniform();
        const double X = p * x[0] + q * x[1] + (1 - p - q) * x[2], Y = p * y[0] + q * y[1] + (1 - p - q) * y[2];
        worst_constant = zor::test::worst(worst_constant, std::fabs(triangle_cubic(X, Y, x, y, one, zero, zero) - 1.0));
    }
    EXPECT_LE(worst_vertex, kVertexTolerance);
    // Three coordinates, each known to 2^-50 (measured 9 DBL_EPSILON).
    EXPECT_LE(worst_constant, 16 * DBL_EPSILON);
}

TEST(ScatteredEvaluation, NeedlesReproduceQuadraticsInside) {
    // Needles with a short side of 2^-20 to 2^-16 and vertices on the grid
    // of 2^-20, so that the data of the quadratic q below, its values at
    // the points (a v1 + b v2 + c v3)/8 inside, and every determinant of
    // the coordinates are exact: what remains is the sum of the cubic,
    // whose terms in a side much shorter than another cancel when they are
    // added one by one. The cubic reproduces q.
    auto q = [](double x, double y) { return 1 + 2 * x - 5 * y + 3 * x * x - x * y + 0.5 * y * y; };
    auto qx = [](double x, double y) { return 2 + 6 * x - y; };
    auto qy = [](double x, double y) { return -5 - x + y; };
    const double G = 0x1p-20;
    const struct {
        double x[3], y[3];
    } needles[] = {
        {{0.25, 0.25 + 8 * G, 0.75}, {0.5, 0.5 + 3 * G, 0.625}},
        {{0.25, 0.25 + G, 0.5}, {0.5, 0.5 + 2 * G, 0.75}},
        {{0.3125, 0.3125 + 5 * G, 0.8125}, {0.125, 0.125 - 2 * G, 0.1875}},
        {{0.25, 0.25 + G, 0.875}, {0.5, 0.5, 0.5 + 700 * G}},
        {{0.25, 0.25, 0.875}, {0.5, 0.5 + G, 0.75}},
        {{0.25, 0.25, 0.875}, {0.5, 0.5 + 16 * G, 0.25}},
        {{0.25, 0.25 + 4 * G, 0.625}, {0.5, 0.5, 0.875}},
    };
    for (const auto &n : needles) {
        double z[3], zx[3], zy[3], scale = 0.0;
        for (int i = 0; i < 3; ++i) {
            z[i] = q(n.x[i], n.y[i]), zx[i] = qx(n.x[i], n.y[i]), zy[i] = qy(n.x[i], n.y[i]);
            scale = std::fmax(scale, std::fabs(z[i]));
        }
        for (int a = 0; a <= 8; ++a)
            for (int b = 0; a + b <= 8; ++b) {
                const int c = 8 - a - b;
                const double X = (a * n.x[0] + b * n.x[1] + c * n.x[2]) / 8;
                const double Y = (a * n.y[0] + b * n.y[1] + c * n.y[2]) / 8;
                EXPECT_NEAR(triangle_cubic(X, Y, n.x, n.y, z, zx, zy), q(X, Y), 16 * 0x1p-53 * scale)
                    << n.x[0] << " " << n.y[0] << " at " << a << " " << b << " " << c;
            }
    }
}

TEST(ScatteredEvaluation, BoundaryExtension) {
    // The unit square with its centre; exact gradients of a plane.
    const double x[] = {0, 1, 1, 0, 0.5}, y[] = {0, 0, 1, 1, 0.5};
    Integer adj[30], end[5], ier;
    e01say(5, x, y, adj, end, &ier);
    ASSERT_EQ(ier, 0);
    double f[5], g[10];
    for (int i = 0; i < 5; ++i) f[i] = 2 * x[i] - y[i] + 1, g[i] = 2, g[5 + i] = -1;
    const struct {
        double px, py;
        Integer ier;
    } cases[] = {{0.5, 0.0, 0}, {0.5, -0.5, 3}, {3.0, 0.5, 3}, {-1.0, -2.0, 3}, {2.0, 2.0, 3}, {0.2, 0.7, 0}};
    for (const auto &c : cases) {
        Integer ist = 99, e = -1;
        double pz, pzx, pzy;
        e01sbz(5, c.px, c.py, x, y, f, adj, end, g, &ist, 0, &pz, &pzx, &pzy, &e);
        EXPECT_EQ(e, c.ier) << c.px << " " << c.py;
        EXPECT_NEAR(pz, 2 * c.px - c.py + 1, 1e-13);
        EXPECT_TRUE(ist >= 1 && ist <= 5);
    }
    // Beyond an arc the value is the arc's Hermite value plus the linear
    // term: with zero gradients, the value at the projection.
    for (int i = 0; i < 5; ++i) f[i] = x[i] * x[i], g[i] = g[5 + i] = 0;
    Integer ist = 1, e;
    double on, off, d;
    e01sbz(5, 0.3, 0.0, x, y, f, adj, end, g, &ist, 0, &on, &d, &d, &e);
    e01sbz(5, 0.3, -4.0, x, y, f, adj, end, g, &ist, 0, &off, &d, &d, &e);
    EXPECT_EQ(on, off);
    EXPECT_NEAR(on, 3 * 0.09 - 2 * 0.027, 1e-15);  // Hermite cubic with zero slopes
    // Fewer than three nodes.
    e01sbz(2, 0.3, 0.0, x, y, f, adj, end, g, &ist, 0, &on, &d, &d, &e);
    EXPECT_EQ(e, 1);
}

TEST(ScatteredNodes, NodalFunctionsByNeighbourCount) {
    // Point 0 at the origin; its neighbours within rnq = 1 vary.
    const struct {
        std::vector<double> x, y;
        int kind;  // 0 constant, 1 level plane, 2 plane, 5 quadratic
        int neighbour;  // the one neighbour of kind 1
    } cases[] = {
        {{0, 5, 6, 7}, {0, 5, 6, 8}, 0, 0},
        {{0, 0.5, 6, 7}, {0, 0, 6, 8}, 1, 1},
        {{0, 0.5, 0, 0.3, 6}, {0, 0, 0.5, 0.3, 7}, 2, 0},
        {{0, 0.5, 0, -0.4, 0.1, 0.3, 0.2}, {0, 0, 0.5, 0.2, -0.6, 0.3, 0.7}, 5, 0},
        {{0, 1.0, 0, 0.3, 6}, {0, 0, 1.0, 0.3, 7}, 1, 3},  // at distance exactly rnq: not used
    };
    auto q = [](double x, double y) { return 1 + 2 * x + 3 * y + 0.5 * x * x - x * y + 0.25 * y * y; };
    for (const auto &c : cases) {
        const Integer m = static_cast<Integer>(c.x.size());
        std::vector<double> f(m), coef(5 * m, -9), a(5 * m), b(m);
        for (Integer i = 0; i < m; ++i) f[i] = q(c.x[i], c.y[i]);
        Integer lmin = 100;
        e01sez(m, c.x.data(), c.y.data(), f.data(), 1.0, coef.data(), &lmin, a.data(), b.data());
        const double *c0 = coef.data();
        if (c.kind == 0) {
            EXPECT_EQ(lmin, 0);
            for (int k = 0; k < 5; ++k) EXPECT_EQ(c0[k], 0.0);
        } else if (c.kind == 1) {
            // Along the one neighbour's direction the plane meets its value.
            const double dx = c.x[c.neighbour], dy = c.y[c.neighbour];
            EXPECT_NEAR(c0[0] * dx + c0[1] * dy, f[c.neighbour] - f[0], 1e-14);
            EXPECT_NEAR(c0[0] * -dy + c0[1] * dx, 0.0, 1e-14);
            EXPECT_EQ(c0[2], 0.0);
        } else if (c.kind == 2) {
            EXPECT_EQ(c0[2], 0.0);
            EXPECT_EQ(c0[4], 0.0);
            EXPECT_NE(c0[0], 0.0);
        } else {
            const double want[] = {2, 3, 0.5, -1, 0.25};
            for (int k = 0; k < 5; ++k) EXPECT_NEAR(c0[k], want[k], 1e-13) << k;
        }
    }
}

}  // namespace
