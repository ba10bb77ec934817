// The check of a caller's Jacobian of a sum of squares and the covariance
// matrix of a fit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

// ---- the Jacobian check ----

// Residuals of three variables (m = 4) with a Jacobian that can be spoilt.
enum class Spoil { None, SwapColumns, Sign, Scale };
// The log is global because check_fun is passed as a plain function and has no object of its own.
// It records what each call received, so the tests can check the order and the settings of the
// calls.
struct CheckLog {
    Spoil spoil = Spoil::None;
    int calls = 0, stop_at = 0;
    Integer n = 3;
    std::vector<Integer> flags, firsts, nfs, tdjs;
    std::vector<Vec> xs;
};
CheckLog g_check;

void check_fun(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
               Zor_Comm *comm) {
    // Counting comes first, so stop_at = 1 means the first call. The default 0 matches no call of
    // a run, since the count starts at 1.
    ++g_check.calls;
    g_check.flags.push_back(comm->flag);
    g_check.firsts.push_back(comm->first);
    g_check.nfs.push_back(comm->nf);
    g_check.tdjs.push_back(tdj);
    g_check.xs.emplace_back(x, x + n);
    // With fewer than three variables the absent ones count as zero, so the same formulas serve n
    // = 1, where only the first column is stored.
    const double x2 = n > 1 ? x[1] : 0.0, x3 = n > 2 ? x[2] : 0.0;
    for (Integer i = 0; i < m; ++i) {
        const double t = i + 1.0;
        fvec[i] = std::exp(-t * x[0]) + x2 * x3 * t - std::sin(x2) - 1.0 / t;
        // These are the exact derivatives of fvec[i] by the three variables; the term 1 / t is
        // constant and drops out. The spoiling below changes only this row, so the residuals stay
        // right and the Jacobian alone disagrees with them.
        double j[3] = {-t * std::exp(-t * x[0]), x3 * t - std::cos(x2), x2 * t};
        if (g_check.spoil == Spoil::SwapColumns) std::swap(j[0], j[1]);
        if (g_check.spoil == Spoil::Sign) j[2] = -j[2];
        if (g_check.spoil == Spoil::Scale) j[0] *= 1.01;
        for (Integer k = 0; k < n; ++k) fjac[i * tdj + k] = j[k];
    }
    // The stop is requested after the values have been stored, so the routine has to look at the
    // flag and not at the arrays.
    if (g_check.calls == g_check.stop_at) comm->flag = -9;
}

struct CheckRun {
    Vec x{0.4, -0.7, 1.3}, fvec, fjac;
    // tdj is larger than n so that rows have padding. A test that wants other sizes must set them
    // before calling go, which sizes the arrays from them.
    Integer m = 4, n = 3, tdj = 5;
    Zor_Comm comm{};
    Recorder rec;
    Integer go(Spoil spoil, int stop_at = 0, bool with_comm = true) {
        // The log is replaced before each run, so its counts and vectors belong to that run alone;
        // spoil and stop_at must be set after this.
        g_check = CheckLog{};
        g_check.spoil = spoil;
        g_check.stop_at = stop_at;
        fvec.assign(m, 0.0);
        fjac.assign(m * tdj, -2.0);
        e04yac(m, n, check_fun, x.data(), fvec.data(), fjac.data(), tdj, with_comm ? &comm : nullptr, rec.fail());
        return rec.record().code;
    }
};

TEST(LsqJacobianCheck, CorrectJacobianPassesSpoiltOnesFail) {
    CheckRun ok;
    ok.comm.first = TRUE;
    EXPECT_EQ(ok.go(Spoil::None), ZE_NOERROR);
    // One evaluation at x and one for each of the two directions make three.
    EXPECT_EQ(ok.comm.nf, 3);
    EXPECT_EQ(ok.comm.first, FALSE);
    // Every call asks for both; the first at x with the caller's tdj, the
    // trials with tdj = n; first is TRUE only at the first call.
    EXPECT_EQ(g_check.flags, (std::vector<Integer>{2, 2, 2}));
    EXPECT_EQ(g_check.tdjs, (std::vector<Integer>{5, 3, 3}));
    EXPECT_EQ(g_check.firsts, (std::vector<Integer>{TRUE, FALSE, FALSE}));
    EXPECT_EQ(g_check.nfs, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(ok.x, (Vec{0.4, -0.7, 1.3}));
    // The trial points: x + sqrt(eps) d for the two fixed directions.
    Vec d1(3), d2(3);
    e04hcz(3, d1.data(), d2.data());
    // The directions come from e04hcz, and the trial points are formed here by the same
    // expression, so they can be compared without a tolerance.
    const double h = std::sqrt(x02ajc());
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(g_check.xs[1][j], ok.x[j] + h * d1[j]);
        EXPECT_EQ(g_check.xs[2][j], ok.x[j] + h * d2[j]);
    }
    // fvec and fjac hold the values at x; padding untouched.
    Vec f(4), jac(4 * 5, -2.0);
    // The count becomes -99 in the next call, which does not equal stop_at, so this reference
    // evaluation raises no stop.
    g_check.calls = -100;
    check_fun(4, 3, ok.x.data(), f.data(), jac.data(), 5, &ok.comm);
    EXPECT_EQ(ok.fvec, f);
    EXPECT_EQ(ok.fjac, jac);

    for (Spoil s : {Spoil::SwapColumns, Spoil::Sign}) {
        CheckRun bad;
        EXPECT_EQ(bad.go(s), ZE_DERIV_ERRORS);
        EXPECT_EQ(bad.rec.calls().back().text,
                  "ZE_DERIV_ERRORS:\n  Large errors were found in the derivatives of the objective function.");
        EXPECT_EQ(bad.rec.calls().back().routine, "e04yac");
    }
}

TEST(LsqJacobianCheck, OneVariableAndNullComm) {
    // n = 1: the first direction is zero and not evaluated: two calls.
    CheckRun r;
    r.n = 1;
    r.m = 2;
    r.tdj = 1;
    EXPECT_EQ(r.go(Spoil::None), ZE_NOERROR);
    EXPECT_EQ(g_check.calls, 2);
    EXPECT_EQ(r.comm.nf, 2);
    CheckRun w;
    w.n = 1;
    w.m = 2;
    w.tdj = 1;
    // Even a derivative only one percent too large has to be reported, and with one variable a
    // single trial direction must show it.
    EXPECT_EQ(w.go(Spoil::Scale), ZE_DERIV_ERRORS);
    // Without comm a private record: first TRUE, counts from 0.
    CheckRun p;
    // check_fun reads comm without testing it for null, so the routine must hand over a record of
    // its own when the caller gives none.
    EXPECT_EQ(p.go(Spoil::None, 0, false), ZE_NOERROR);
    EXPECT_EQ(g_check.firsts[0], TRUE);
    EXPECT_EQ(g_check.nfs[0], 1);
}

TEST(LsqJacobianCheck, StopRequests) {
    for (int at : {1, 2, 3}) {
        SCOPED_TRACE(at);
        CheckRun r;
        // The Jacobian is wrong as well, so the stop must win over the derivative error, even at
        // the third call, when every value needed for the check is there.
        EXPECT_EQ(r.go(Spoil::Sign, at), ZE_USER_STOP);
        EXPECT_EQ(r.rec.record().errnum, -9);
        EXPECT_EQ(r.rec.calls().size(), 1u);
        EXPECT_EQ(r.rec.calls().back().text, "ZE_USER_STOP:\n  User requested termination, user flag value = -9");
        EXPECT_EQ(g_check.calls, at);
    }
}

TEST(LsqJacobianCheck, ChecksAndAllocation) {
    zor::test::expect_record_check_order({
        {"e04yac", 4,
         [](zor::test::BadArgs bad, ZorError *fail) {
             // The entries of bad stand for n below 1, m below n, tdj below n and a failed
             // allocation. The function and the arrays are null, so these failures have to be
             // found before any of them is used.
             const Integer n = bad[0] ? 0 : 2, m = bad[1] ? 1 : 3, tdj = bad[2] ? 1 : 2;
             if (bad[3]) {
                 zor::test::AllocationFailure no_memory(1);
                 e04yac(m, n, nullptr, nullptr, nullptr, nullptr, tdj, nullptr, fail);
                 return;
             }
             e04yac(m, n, nullptr, nullptr, nullptr, nullptr, tdj, nullptr, fail);
         }},
    });
}

// ---- the covariance matrix ----

// s and v (by columns, tdv 4) with v a rotation: K = sigma^2 V S^-2 V^T.
struct Fit {
    // The third singular value is a parameter of the constructor, so a test can make the fit rank
    // deficient. o points into the vectors of this object, so a copy would still refer to the
    // arrays of the original.
    Vec s{3.0, 0.5, 0.0}, v;
    Zor_E04_Options o;
    Fit(double s2 = 0.25) {
        s[2] = s2;
        const double c = std::cos(0.4), d = std::sin(0.4);
        // columns: (c, d, 0), (-d c, c c, d)... an orthonormal set built
        // from two plane rotations.
        const double a = std::cos(1.1), b = std::sin(1.1);
        const double r[3][3] = {{c, -d * a, d * b}, {d, c * a, -c * b}, {0.0, b, a}};
        // The fourth column is padding that e04ycc must leave at 99.
        v.assign(3 * 4, 99.0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) v[i * 4 + j] = r[i][j];
        // The options are initialised before the pointers are set, because initialising afterwards
        // could wipe them.
        e04xxc(&o);
        o.s = s.data();
        o.v = v.data();
        o.tdv = 4;
    }
    // The sum over the first rank columns gives element (i, j) of K. It reads v as it stands, so
    // it must be called on a fresh Fit: job -1 replaces v by K.
    double k(int i, int j, double sigma2, int rank) const {
        double t = 0.0;
        for (int q = 0; q < rank; ++q) t += v[i * 4 + q] * v[j * 4 + q] / (s[q] * s[q]);
        return sigma2 * t;
    }
};

TEST(LsqCovariance, FullRankEveryJob) {
    const Integer m = 7;
    // sigma2 is 2.4 / (7 - 3) = 0.6, the factor that appears again in the tolerance for job -1.
    const double fsumsq = 2.4, sigma2 = fsumsq / (m - 3);
    // Job -1 puts the whole of K in v, 0 puts its diagonal in cj, and 1 to 3 put that column of K
    // in cj.
    for (Integer job = -1; job <= 3; ++job) {
        SCOPED_TRACE(job);
        Fit f;
        const Vec v0 = f.v;
        Vec cj(3, -1.0);
        Recorder rec;
        e04ycc(job, m, 3, fsumsq, cj.data(), &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        Fit ref;  // the exact K from the vectors as given
        if (job == -1) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) EXPECT_NEAR(f.v[i * 4 + j], ref.k(i, j, sigma2, 3), 1e-15 * 0.6 * 4) << i << j;
                EXPECT_EQ(f.v[i * 4 + 3], 99.0);
            }
            // With job -1 the results go to v, and cj must not be touched.
            EXPECT_EQ(cj, Vec(3, -1.0));
        } else {
            EXPECT_EQ(f.v, v0);  // back in the caller's orientation
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(cj[i], job == 0 ? ref.k(i, i, sigma2, 3) : ref.k(i, job - 1, sigma2, 3), 1e-15 * 4) << i;
        }
    }
}

TEST(LsqCovariance, RankDeficientZeroAndOverflowingCases) {
    // s[2] below 10 eps s[0]: rank 2, sigma^2 = fsumsq/(m - 2), the warning
    // after the results, errnum = 2 set after the report.
    {
        // Against s[0] = 3 the limit is of the order of 1e-15, far above 1e-20. With rank 2,
        // sigma^2 is 3 / (5 - 2) = 1, the value passed to ref.k below.
        Fit f(1e-20);
        Vec cj(3);
        Recorder rec;
        rec.record().errnum = 5;
        e04ycc(0, 5, 3, 3.0, cj.data(), &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, ZW_LIN_DEPEND);
        EXPECT_EQ(rec.calls().back().text,
                  "ZW_LIN_DEPEND:\n  At the solution the Jacobian matrix contains linear, or near linear,\n  "
                  "dependencies amongst its columns. J assumed to have rank 2.");
        EXPECT_EQ(rec.record().errnum, 2);
        Fit ref(1e-20);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(cj[i], ref.k(i, i, 1.0, 2), 1e-15 * 4);
    }
    // m = k and fsumsq = 0: K = 0.
    for (auto [m, fs] : {std::pair<Integer, double>{3, 2.0}, {6, 0.0}}) {
        // With m = 3 no degrees of freedom are left, and fsumsq / (m - 3) would divide by zero;
        // the routine must return zeros instead. The second pair reaches zero through sigma^2
        // itself.
        Fit f;
        Vec cj(3, -1.0);
        Recorder rec;
        e04ycc(2, m, 3, fs, cj.data(), &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_EQ(cj, Vec(3, 0.0));
    }
    // Every singular value zero: nothing changed.
    {
        Fit f;
        f.s = {0.0, 0.0, 0.0};
        // The pointer is set again because assigning to the vector may have moved its storage.
        f.o.s = f.s.data();
        const Vec v0 = f.v;
        Vec cj(3, -1.0);
        Recorder rec;
        e04ycc(-1, 5, 3, 1.0, cj.data(), &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_SINGULAR_VALUES);
        EXPECT_EQ(f.v, v0);
        EXPECT_EQ(cj, Vec(3, -1.0));
    }
    // Tiny singular values: K overflows and the call says so.
    {
        Fit f;
        // The smallest ratio, 0.01, is far above the rank limit, so the rank is 3 and the warning
        // does not come first. Then 1 / s^2 is 1e400 or more, beyond the range of a double.
        f.s = {1e-200, 1e-201, 1e-202};
        f.o.s = f.s.data();
        Vec cj(3);
        Recorder rec;
        e04ycc(0, 5, 3, 1.0, cj.data(), &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_C_OVERFLOW);
    }
}

TEST(LsqCovariance, ChecksAllocationAndTexts) {
    zor::test::expect_record_check_order({
        {"e04ycc", 10,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Fit f;
             const Integer n = bad[0] ? 0 : 3, m = bad[1] ? 2 : 5;
             // One job cannot be too small and too large at once, so when both are asked for it
             // takes -2, the fault that stands first in the list.
             Integer job = 0;
             if (bad[2]) job = -2;
             if (bad[3]) job = 4;
             if (bad[2] && bad[3]) job = -2;
             const double fsumsq = bad[4] ? -1.0 : 1.0;
             if (bad[5]) f.o.check_word2 = 0;
             if (bad[6]) f.o.s = nullptr;
             if (bad[7]) f.o.v = nullptr;
             if (bad[8]) f.o.tdv = 2;
             if (bad[9]) {
                 zor::test::AllocationFailure no_memory(1);
                 e04ycc(job, m, n, fsumsq, nullptr, &f.o, fail);
                 return;
             }
             // cj is null with job 0, which would store results there, so every failure has to be
             // found before anything is written.
             e04ycc(job, m, n, fsumsq, nullptr, &f.o, fail);
         }},
    });
    // A null record; the texts of the mended checks; v kept on a failed
    // allocation.
    struct Case {
        // The lambdas capture nothing, so they convert to plain function pointers. Each one breaks
        // a single field of a fresh Fit, so the text can only come from that check.
        void (*set)(Fit &);
        Integer code;
        const char *text;
    } cases[] = {
        {[](Fit &f) { f.o.s = nullptr; }, ZE_NULL_ARRAY, "ZE_NULL_ARRAY:\n  Array options.s has null address"},
        {[](Fit &f) { f.o.v = nullptr; }, ZE_NULL_ARRAY, "ZE_NULL_ARRAY:\n  Array options.v has null address"},
        {[](Fit &f) { f.o.tdv = -11111; }, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry options.tdv = -11111 while n =  3.\n  These parameters must satisfy tdv >= n"},
        {[](Fit &f) { f.o.check_word1 = 1; }, ZE_OPT_NOT_INIT,
         "ZE_OPT_NOT_INIT:\n  The options structure has not been initialised using e04xxc."},
    };
    for (const Case &c : cases) {
        Fit f;
        c.set(f);
        Recorder rec;
        e04ycc(0, 5, 3, 1.0, nullptr, &f.o, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        EXPECT_EQ(rec.calls().back().text, c.text);
    }
    Recorder rec;
    e04ycc(0, 5, 3, 1.0, nullptr, nullptr, rec.fail());
    // A null options pointer is reported with the same code as a structure that was not
    // initialised.
    EXPECT_EQ(rec.record().code, ZE_OPT_NOT_INIT);
    // One job of each kind is tried: the full matrix, the diagonal and a column. After a failed
    // allocation v must still hold the singular vectors in the caller's layout, with cj unchanged.
    for (Integer job : {-1, 0, 2}) {
        Fit f;
        const Vec v0 = f.v;
        Vec cj(3, -1.0);
        Recorder r2;
        {
            zor::test::AllocationFailure no_memory(1);
            e04ycc(job, 5, 3, 1.0, cj.data(), &f.o, r2.fail());
        }
        EXPECT_EQ(r2.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(f.v, v0);
        EXPECT_EQ(cj, Vec(3, -1.0));
    }
}

// A linear fit through the minimiser, then its covariance against
// sigma^2 (A^T A)^-1 in closed form.
const double kA[6][2] = {{1.0, 0.5}, {0.0, 2.0}, {-1.0, 1.0}, {3.0, 0.25}, {0.5, -1.5}, {2.0, 2.0}};
const double kC[6] = {1.0, -2.0, 0.5, 4.0, 0.3, -1.0};
// The residuals are A x - c, so the Jacobian is A at every x and the covariance does not depend on
// where the minimiser stops.
void linear(Integer, Integer, const double x[], double f[], Zor_Comm *) {
    for (int i = 0; i < 6; ++i) f[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
}

TEST(LsqCovariance, AfterALinearFit) {
    Zor_E04_Options o;
    e04xxc(&o);
    o.list = FALSE;
    o.print_level = Zor_NoPrint;
    Vec x{1.0, 1.0}, fvec(6), fjac(12);
    double fsumsq = 0.0;
    Recorder rec;
    // This call leaves s, v and tdv in o, and e04ycc reads them from there, so the same structure
    // must go through all the calls.
    e04fcc(6, 2, linear, x.data(), &fsumsq, fvec.data(), fjac.data(), 2, &o, nullptr, rec.fail());
    // The warning is accepted too.
    ASSERT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_COND_MIN);
    double m00 = 0, m01 = 0, m11 = 0;
    // The commas join three sums into one loop body: the elements of the symmetric matrix A^T A,
    // whose 2 x 2 inverse is written out below.
    for (int i = 0; i < 6; ++i) m00 += kA[i][0] * kA[i][0], m01 += kA[i][0] * kA[i][1], m11 += kA[i][1] * kA[i][1];
    const double det = m00 * m11 - m01 * m01, sigma2 = fsumsq / 4.0;
    const double inv[2][2] = {{m11 / det, -m01 / det}, {-m01 / det, m00 / det}};
    Vec cj(2);
    Recorder r2;
    e04ycc(0, 6, 2, fsumsq, cj.data(), &o, r2.fail());
    EXPECT_EQ(r2.record().code, ZE_NOERROR);
    // The minimiser was given no derivatives, so its Jacobian is an estimate; the tolerance is
    // therefore relative, 1e-6, and not near rounding level.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(cj[i], sigma2 * inv[i][i], 1e-6 * sigma2 * inv[i][i]);
    // Job -1 has to come after job 0, because it overwrites the vectors in o.v with K and a later
    // call would no longer find them.
    e04ycc(-1, 6, 2, fsumsq, cj.data(), &o, r2.fail());
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(o.v[i * o.tdv + j], sigma2 * inv[i][j], 1e-6 * sigma2 * inv[0][0]);
    // This comes last because the loop above still reads o.v.
    e04xzc(&o, "all", nullptr);
}

}  // namespace
