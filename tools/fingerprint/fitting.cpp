// The fingerprint's cases of the cubic spline in B-spline form (e01, e02):
// the interpolant and the weighted least-squares fit over smooth, rough and
// repeated data, each evaluated, differentiated from both sides and
// integrated at knots, inside and outside the range and at NaN, with the
// argument errors of each; the smoothing spline and its building blocks.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// Runs the spline and scattered-data routines over fixed inputs and feeds what they return into
// the caller's Hash. A case takes its data from a seeded Lcg or from literal arrays, calls the
// routine with a record from fresh(), then hashes the record and the outputs; fitted splines also
// go through one shared evaluator. Storage that a fit attaches to its result is freed after the
// last hash that reads it. Forced allocation failures are set just before one call and reset just
// after it. The table at the end is the way in for main.cpp; everything else has internal linkage.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// For splines whose two arrays both came from the library. The pointers are cleared after freeing,
// so a second call frees nothing; a spline whose knots lie in a vector or on the stack must not
// come here.
void release(Zor_Spline &s) {
    std::free(s.lamda);
    std::free(s.c);
    s.lamda = s.c = nullptr;
}

// Every evaluator over one spline: values, both derivative sides, integral.
void evaluate(Hash &h, const Zor_Spline &s) {
    // n is hashed even when there is no spline to read, so a failed fit that changes it still
    // shows.
    h.num(s.n);
    if (s.lamda == nullptr || s.c == nullptr) return;
    h.array(s.lamda, static_cast<std::size_t>(s.n));
    // A cubic spline on n knots has n - 4 coefficients, and its range runs from the fourth knot to
    // the fourth from the end. With n = 9 that is c[0] to c[4] and lamda[3] to lamda[5].
    h.array(s.c, static_cast<std::size_t>(s.n - 4));
    const double lo = s.lamda[3], hi = s.lamda[s.n - 4], span = hi - lo;
    // Both ends, a tenth of the range below, a hair above, NaN and infinity; the loops then add
    // the knots lamda[3] to lamda[n - 4] and 22 evenly spaced inner points. With n = 8 that makes
    // 6 + 2 + 22 = 30 points.
    std::vector<double> pts = {lo, hi, lo - 0.1 * span, hi + 1e-12, kNaN, kInf};
    for (Integer k = 3; k < s.n - 3; ++k) pts.push_back(s.lamda[k]);
    for (int i = 1; i < 23; ++i) pts.push_back(lo + span * i / 23.0);
    for (double x : pts) {
        // 7.0 marks an output not yet written: if a refused call leaves v alone, the hash gets 7.0
        // and not an indeterminate value.
        double v = 7.0;
        ZorError e = fresh();
        e02bbc(x, &v, &s, &e);
        h.num(v), h.record(e);
        // The value 5 is passed besides the two enumerators; all four entries of d are hashed
        // whatever the outcome.
        for (Zor_DerivSide side : {Integer{Zor_DerivLeft}, Integer{Zor_DerivRight}, Integer{5}}) {
            double d[4] = {7, 7, 7, 7};
            ZorError e2 = fresh();
            e02bcc(side, x, d, &s, &e2);
            h.array(d, 4), h.record(e2);
        }
    }
    double integral = 7.0;
    ZorError e = fresh();
    e02bdc(&s, &integral, &e);
    h.num(integral), h.record(e);
}

// Strictly increasing by construction: next() lies in [-1, 1), so each step lies in [0.01, 2.01).
// The seed depends on m (44, 45, 49 and 70), so the shorter sets are not prefixes of the longer
// ones.
std::vector<std::vector<double>> abscissae() {
    std::vector<std::vector<double>> sets;
    for (Integer m : {4, 5, 9, 30}) {
        Lcg g(static_cast<std::uint64_t>(m + 40));
        std::vector<double> x;
        double t = -2.0;
        for (Integer i = 0; i < m; ++i) x.push_back(t += 0.01 + (g.next() + 1.0));
        sets.push_back(x);
    }
    return sets;
}

void interpolant(Hash &h) {
    for (const auto &x : abscissae())
        for (int kind = 0; kind < 3; ++kind) {
            const Integer m = static_cast<Integer>(x.size());
            std::vector<double> y(x.size());
            // Kind 0 is a smooth bump, kind 1 noise, and kind 2 the cubic x^3 - x, which a cubic
            // spline can represent up to rounding.
            Lcg g(static_cast<std::uint64_t>(m * 3 + kind));
            for (std::size_t i = 0; i < x.size(); ++i)
                y[i] = kind == 0 ? 1.0 / (1.0 + x[i] * x[i]) : kind == 1 ? g.next() : x[i] * x[i] * x[i] - x[i];
            Zor_Spline s{};
            ZorError e = fresh();
            e01bac(m, x.data(), y.data(), &s, &e);
            h.record(e);
            evaluate(h, s);
            release(s);
        }
    // Argument errors: too few points, equal and falling abscissae, NaN.
    const double xs[][5] = {{0, 1, 2, 3, 4}, {0, 1, 1, 3, 4}, {0, 2, 1, 3, 4}, {0, 1, kNaN, 3, 4}};
    const double y[5] = {1, 2, 0, 4, 5};
    for (const auto &x : xs)
        for (Integer m : {3, 4, 5}) {
            Zor_Spline s{};
            // A value no fit would produce: evaluate() hashes n first, so the fingerprint tells
            // whether a refused call touched it.
            s.n = -9;
            ZorError e = fresh();
            // The equal, falling and NaN entries sit at index 1 or 2, so they are within reach
            // even for m = 3. There the short count and the bad abscissa occur together, and the
            // code returned shows which check comes first.
            e01bac(m, x, y, &s, &e);
            h.record(e);
            evaluate(h, s);
            release(s);
        }
    zor::testing::fail_allocation(1);
    Zor_Spline s{};
    ZorError e = fresh();
    e01bac(5, xs[0], y, &s, &e);
    // Reset before anything else runs, so that the failure stays confined to the one call above.
    zor::testing::fail_allocation(0);
    h.record(e);
    release(s);
}

void least_squares(Hash &h) {
    for (const auto &x : abscissae()) {
        const Integer m = static_cast<Integer>(x.size());
        std::vector<double> y(x.size()), w(x.size());
        Lcg g(static_cast<std::uint64_t>(m));
        for (std::size_t i = 0; i < x.size(); ++i) {
            y[i] = std::sin(x[i]) + 0.1 * g.next();
            w[i] = 1.0 + 0.5 * g.next();
        }
        // n knots give n - 4 = interior + 4 coefficients, so m - 4 interior knots mean as many
        // coefficients as points, and m interior knots mean more than the data can fix. For m = 9
        // the knot counts are 8, 9, 11, 13 and 17.
        for (Integer interior : {0, 1, 3, m - 4, m}) {
            if (interior < 0) continue;
            const Integer n = interior + 8;
            std::vector<double> lamda(static_cast<std::size_t>(n), 7.0);
            // Interior knots start at index 4 and divide the data range evenly: three of them lie
            // at 1/4, 1/2 and 3/4. The four knots at each end go in as 7.0.
            for (Integer k = 0; k < interior; ++k)
                lamda[4 + k] = x.front() + (x.back() - x.front()) * (k + 1) / (interior + 1.0);
            Zor_Spline s{};
            s.n = n;
            s.lamda = lamda.data();
            double rss = 7.0;
            ZorError e = fresh();
            e02bac(m, x.data(), y.data(), w.data(), &rss, &s, &e);
            h.num(rss), h.record(e);
            evaluate(h, s);
            // Just the coefficients are freed: the knots belong to the vector, and release() would
            // free its storage a second time.
            std::free(s.c);
        }
    }
    // Argument errors in check order; repeated abscissae.
    const double x[6] = {0, 1, 1, 2, 3, 4}, y[6] = {1, 0, 2, 1, 3, 2};
    const double w[6] = {1, 1, 1, 1, 1, 1}, wbad[6] = {1, 1, 0, 1, 1, 1}, wnan[6] = {1, kNaN, 1, 1, 1, 1};
    const double xdown[6] = {0, 2, 1, 2, 3, 4};
    // k1 is the first interior knot and k2 the second. The cases include a knot on the first
    // abscissa, falling knots, two knots between neighbouring abscissae (0.5 and 0.7), and two
    // points with no interior knot at all.
    struct {
        Integer m, n;
        double k1, k2;
        const double *x, *w;
    } cases[] = {{6, 7, 1.5, 2.5, x, w},   {0, 9, 1.5, 2.5, x, w},   {6, 9, 0.0, 2.5, x, w},
                 {6, 10, 2.5, 1.5, x, w},  {6, 9, 1.5, 2.5, x, wbad}, {6, 9, 1.5, 2.5, x, wnan},
                 {6, 9, 1.5, 2.5, xdown, w}, {6, 11, 0.5, 3.5, x, w}, {6, 10, 0.5, 0.7, x, w},
                 {6, 9, kNaN, 2.5, x, w},  {6, 9, 1.5, 2.5, x, w},   {2, 8, 0, 0, x, w}};
    for (const auto &c : cases) {
        // At least eight entries, so that the case with n = 7 still passes a full minimal knot
        // array.
        std::vector<double> lamda(static_cast<std::size_t>(c.n > 8 ? c.n : 8), 7.0);
        // With n = 11, k1 = 0.5 and k2 = 3.5 this sets lamda[4..6] to 0.5, 3.5 and 4.0; with n = 9
        // just k1 is used, and with n = 8 the loop does nothing.
        for (Integer k = 4; k < c.n - 4; ++k) lamda[k] = k == 4 ? c.k1 : c.k2 + 0.5 * (k - 5);
        Zor_Spline s{};
        s.n = c.n;
        s.lamda = lamda.data();
        double rss = 7.0;
        ZorError e = fresh();
        e02bac(c.m, c.x, y, c.w, &rss, &s, &e);
        // The whole knot array is hashed, failed or not, to show how far a call got before it gave
        // up: entries it did not write still read 7.0.
        h.num(rss), h.record(e), h.array(lamda.data(), lamda.size());
        if (e.code == 0) evaluate(h, s);
        std::free(s.c);
    }
    for (int k = 1; k <= 2; ++k) {
        // Declared inside the loop so that the second pass starts from the same knots, whatever
        // the first call wrote into them.
        double lamda[9] = {7, 7, 7, 7, 1.5, 7, 7, 7, 7};
        Zor_Spline s{};
        s.n = 9;
        s.lamda = lamda;
        double rss = 7.0;
        zor::testing::fail_allocation(k);
        ZorError e = fresh();
        e02bac(6, x, y, w, &rss, &s, &e);
        zor::testing::fail_allocation(0);
        h.num(rss), h.record(e);
        std::free(s.c);
    }
    // The evaluators' own errors: too few knots, a falling knot set.
    double lam[8] = {0, 0, 0, 0, 1, 1, 1, 1}, c[4] = {1, 2, 3, 4};
    // One interval, [0, 1]. With n = 7 the range ends coincide at lamda[3], so span is 0 and the
    // sample points collapse onto 0, apart from 1e-12, NaN and infinity.
    for (Integer n : {7, 8}) {
        Zor_Spline s{n, lam, c, 0, 0};
        evaluate(h, s);
    }
    // Eight equal knots: enough of them, but a range of zero width.
    double flat[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    Zor_Spline s{8, flat, c, 0, 0};
    evaluate(h, s);
    // Opposite infinities can meet in a sum and make a NaN, which is where the two hash columns
    // may part.
    double inf_c[4] = {1, kInf, -kInf, kNaN};
    Zor_Spline s2{8, lam, inf_c, 0, 0};
    evaluate(h, s2);
}

// Scattered data: both methods over random and lattice points, evaluated
// inside, on and outside the hull and at NaN, with the argument errors,
// option records and a failed allocation; the auxiliaries directly.
void scattered(Hash &h) {
    const Integer sizes[] = {3, 7, 30};
    for (Integer m : sizes)
        for (Zor_ScatMethod method : {Zor_Triang, Zor_Shep}) {
            std::vector<double> x(m), y(m), f(m);
            Lcg g(static_cast<std::uint64_t>(m * 7 + method));
            g.fill(x.data(), x.size());
            g.fill(y.data(), y.size());
            for (Integer i = 0; i < m; ++i) f[i] = std::sin(3 * x[i]) * std::cos(2 * y[i]);
            Zor_ScatComm comm{};
            ZorError e = fresh();
            e01sac(method, m, x.data(), y.data(), f.data(), &comm, nullptr, &e);
            h.record(e);
            h.num(comm.status);
            // A data point, two fixed points, two far outside [-1, 1), a NaN, and the midpoint of
            // the first two data points. For m = 3 that midpoint lies on an edge of the only
            // triangle.
            const double px[] = {x[0], 0.5, 0.25, -2.0, 3.0, kNaN, 0.5 * (x[0] + x[1])};
            const double py[] = {y[0], 0.5, 0.75, 0.5, -1.0, 0.5, 0.5 * (y[0] + y[1])};
            for (Integer n = 1; n <= 7; n += 6) {
                // All seven entries are hashed even when n is 1, so a write beyond the first
                // result would show.
                double pf[7] = {};
                ZorError ev = fresh();
                e01sbc(&comm, n, px, py, pf, &ev);
                h.record(ev);
                h.array(pf, 7);
            }
            if (comm.grads != nullptr) h.array(comm.grads, 2 * static_cast<std::size_t>(m));
            if (comm.coef != nullptr) h.array(comm.coef, 5 * static_cast<std::size_t>(m));
            // Comes last, since the evaluations and the two array hashes above still read comm.
            e01szc(&comm);
        }
    // Argument errors and option records.
    const double x[] = {0, 1, 2, 0, 1, 2, 0.5, 1.5}, y[] = {0, 0, 1, 1, 2, 3, 0.2, 2.2};
    const double f[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const double xd[] = {0, 1, 2, 0, 1, 2}, yd[] = {0, 0, 1, 1, 0, 3}, xn[] = {0, 1, kNaN}, yl[] = {0, 1, 2};
    // The arrays xd and yd hold the point (1, 0) twice, at index 1 and 4, and go to both methods.
    // The cases with yl put three points on one straight line. f has eight values, enough for the
    // largest m here.
    const struct {
        Zor_ScatMethod method;
        Integer m;
        const double *x, *y;
    } bad[] = {{2, 8, x, y}, {0, 2, x, y}, {1, 3, xn, y}, {0, 3, x, xn},
               {0, 3, x, yl}, {0, 6, xd, yd}, {1, 6, xd, yd}, {0, 3, yl, yl}};
    for (const auto &b : bad) {
        Zor_ScatComm comm{};
        ZorError e = fresh();
        e01sac(b.method, b.m, b.x, b.y, f, &comm, nullptr, &e);
        h.record(e);
        e01szc(&comm);
    }
    const Zor_ScatOptions opts[] = {{0, 0, 0, 0, 0}, {0.5, 1.0, 0, 0, 0}, {2, 1, 0, 0, 0},
                                    {0, 0, 3, 5, 0}, {0, 0, 6, 5, 0}};
    // o is a copy because its address goes to e01sac; its fields are hashed after the call to show
    // whether the routine rewrote them.
    for (Zor_ScatOptions o : opts) {
        Zor_ScatComm comm{};
        ZorError e = fresh();
        e01sac(Zor_Shep, 8, x, y, f, &comm, &o, &e);
        h.record(e);
        h.num(o.rnw), h.num(o.rnq), h.num(o.nw), h.num(o.nq), h.num(o.min_nq);
        // The same array serves as both coordinates, giving (0.7, 0.7) among the data and (5, 5)
        // far from it.
        const double p[] = {0.7, 5.0};
        double pf[2] = {};
        ZorError ev = fresh();
        e01sbc(&comm, 2, p, p, pf, &ev);
        h.record(ev);
        h.array(pf, 2);
        e01szc(&comm);
    }
    zor::testing::fail_allocation(2);
    Zor_ScatComm comm{};
    ZorError e = fresh();
    e01sac(Zor_Triang, 8, x, y, f, &comm, nullptr, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    e01szc(&comm);
    // The triangle cubic with its derivatives.
    double w = 0, wx = 0, wy = 0;
    // These results are not reset inside the loop: a call that leaves one alone hashes the value
    // of the call before.
    Integer ier = 0;
    for (double X : {0.2, 0.5, 0.9}) {
        e01sby(X, 0.3, 0, 1, 0.3, 0, 0.1, 1, 1, 2, 3, 0.5, -1, 2, 1, 0, -0.5, 1, &w, &wx, &wy, &ier);
        h.num(w), h.num(wx), h.num(wy), h.num(ier);
    }
}

// The smoothing spline: cold fits over a range of s, a warm sequence, the
// interpolating and polynomial ends, a fit stopped by nest, NaN data, the
// argument errors and the allocation failures.
void smoothing(Hash &h) {
    const Integer m = 40;
    std::vector<double> x(m), y(m), w(m);
    Lcg g(65);
    double t = -1.0;
    for (Integer i = 0; i < m; ++i) {
        // Steps lie in [0.05, 0.45), so x rises strictly. Each pass draws for x first and then for
        // y; swapping the two lines would change all the data.
        x[i] = t += 0.05 + 0.2 * (g.next() + 1.0);
        y[i] = std::sin(2.0 * x[i]) + 0.1 * g.next();
        // The weights repeat 0.5, 1.5, 2.5, 3.5, so a fit that mixed up its weights would change
        // the result.
        w[i] = 0.5 + (i % 4);
    }
    // One fit with its hashes. comm and sp belong to the caller, since a warm start continues from
    // what the previous fit left in them.
    auto fit = [&](Zor_StartKind start, double s, Integer nest, Zor_Comm &comm, Zor_Spline &sp,
                   const double *yy) {
        double rss = 7.0;
        ZorError e = fresh();
        e02bec(start, m, x.data(), yy, w.data(), s, nest, &rss, &comm, &sp, &e);
        h.num(rss), h.record(e);
        // Besides success, three codes count as having left a spline worth evaluating; after other
        // codes sp is not read.
        if (e.code == 0 || e.code == ZE_NUM_KNOTS_1D_GT || e.code == ZE_SPLINE_COEFF_CONV ||
            e.code == ZE_NO_ADDITIONAL_KNOTS) {
            evaluate(h, sp);
            // The interval counts: one per knot interval, n - 7 of them,
            // formed only by a smoothing fit (an s below x02ajc counts as 0).
            if (s >= x02ajc()) h.array(comm.iwork, static_cast<std::size_t>(sp.n - 7));
        }
    };
    // Frees what a sequence of fits left and clears the pointers, so the same comm and sp can
    // serve a new cold start. It also works after a failed fit, as free accepts null.
    auto drop = [](Zor_Comm &comm, Zor_Spline &sp) {
        release(sp);
        std::free(comm.work);
        std::free(comm.iwork);
        comm.work = nullptr;
        comm.iwork = nullptr;
    };
    for (double s : {0.0, 1e-20, 0.05, 0.5, 3.0, 1e6}) {
        Zor_Comm comm{};
        Zor_Spline sp{};
        fit(Zor_Cold, s, m + 4, comm, sp, y.data());
        drop(comm, sp);
    }
    {
        Zor_Comm comm{};
        Zor_Spline sp{};
        // The order matters: each warm fit starts from the state of the one before. s falls to
        // 0.03, jumps up to 20 and ends at 0, and then nest changes from 44 to 43 within the same
        // sequence.
        fit(Zor_Cold, 5.0, m + 4, comm, sp, y.data());
        for (double s : {1.0, 0.3, 0.1, 0.03, 20.0, 0.0}) fit(Zor_Warm, s, m + 4, comm, sp, y.data());
        fit(Zor_Warm, 0.1, m + 3, comm, sp, y.data());
        drop(comm, sp);
        // With 11 knots at most there is room for 11 - 8 = 3 interior ones, few for so small an s
        // over 40 points.
        fit(Zor_Cold, 0.01, 11, comm, sp, y.data());
        fit(Zor_Warm, 0.5, 11, comm, sp, y.data());
        drop(comm, sp);
        std::vector<double> ynan = y;
        ynan[7] = kNaN;
        fit(Zor_Cold, 0.1, m + 4, comm, sp, ynan.data());
        drop(comm, sp);
    }
    // Argument errors in check order.
    const double xs[5] = {0, 1, 2, 3, 4}, xdup[5] = {0, 1, 1, 3, 4}, ys[5] = {1, 0, 2, 1, 0};
    const double ws[5] = {1, 1, 1, 1, 1}, w0[5] = {0, 1, 1, 1, 1}, wnan[5] = {1, 1, kNaN, 1, 1};
    // Interpolating 5 points takes 5 + 4 = 9 knots, so nest = 8 with s = 0 is one short. The case
    // with xdup and wnan breaks two rules at once and so pins the order of the checks; the last
    // one asks for a warm start with an empty comm.
    struct {
        Zor_StartKind start;
        Integer m, nest;
        double s;
        const double *x, *w;
    } cases[] = {{4, 5, 9, 0.1, xs, ws},      {Zor_Cold, 3, 9, 0.1, xs, ws}, {Zor_Cold, 5, 7, 0.1, xs, ws},
                 {Zor_Cold, 5, 9, -1.0, xs, ws}, {Zor_Cold, 5, 9, kNaN, xs, ws}, {Zor_Cold, 5, 8, 0.0, xs, ws},
                 {Zor_Cold, 5, 9, 0.1, xs, w0},  {Zor_Cold, 5, 9, 0.1, xdup, wnan}, {Zor_Cold, 5, 9, 0.1, xdup, ws},
                 {Zor_Warm, 5, 9, 0.1, xs, ws}};
    for (const auto &c : cases) {
        Zor_Comm comm{};
        Zor_Spline sp{};
        double rss = 7.0;
        ZorError e = fresh();
        e02bec(c.start, c.m, c.x, ys, c.w, c.s, c.nest, &rss, &comm, &sp, &e);
        h.num(rss), h.record(e);
        drop(comm, sp);
    }
    for (int k = 1; k <= 4; ++k) {
        Zor_Comm comm{};
        Zor_Spline sp{};
        double rss = 7.0;
        zor::testing::fail_allocation(k);
        ZorError e = fresh();
        e02bec(Zor_Cold, 5, xs, ys, ws, 0.1, 9, &rss, &comm, &sp, &e);
        zor::testing::fail_allocation(0);
        h.num(rss), h.record(e);
        drop(comm, sp);
    }
}

// The building blocks on their own.
void smoothing_blocks(Hash &h) {
    const double t[12] = {0, 0, 0, 0, 0.7, 1.3, 1.3, 2.9, 4, 4, 4, 4};
    for (Integer k = 0; k <= 3; ++k) {
        for (double x : {0.0, 0.5, 1.3, 2.0, 3.99}) {
            // Finds l with t[l - 1] <= x < t[l]. For x = 1.3 the double knot is passed over and l
            // becomes 7, as t[6] = 1.3 and t[7] = 2.9.
            Integer l = 4;
            while (l < 8 && t[l] <= x) ++l;
            double hv[6] = {7, 7, 7, 7, 7, 7};
            e02bev(t, k, x, l, hv);
            // At most k + 1 B-splines of degree k differ from zero at a point, so that many
            // entries are hashed.
            h.array(hv, static_cast<std::size_t>(k + 1));
        }
    }
    const double tj[12] = {-1, -1, -1, -1, -0.4, 0.1, 0.2, 1.5, 2.5, 2.5, 2.5, 2.5};
    // Twelve knots leave 12 - 8 = 4 interior ones; at 5 values for each, that makes 20.
    double b[20];
    e02bew(tj, 12, 5, b);
    h.array(b, 20);
    const double ps[][3] = {{0.1, 0.9, 4.0}, {0.2, 1.0, -1.0}, {0.0, 2.0, 30.0}};
    for (const auto &p : ps) {
        for (double f2 : {0.5, -0.25}) {
            // Rebuilt for each call because four of them are passed by address and hashed
            // afterwards. Both values of f2 lie between f1 = 1 and f3 = -1, one on each side of
            // zero.
            double p1 = p[0], f1 = 1.0, p3 = p[2], f3 = -1.0;
            const double r = e02bex(&p1, &f1, p[1], f2, &p3, &f3);
            h.num(r), h.num(p1), h.num(f1), h.num(p3), h.num(f3);
        }
    }
    const double xs[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const double sumsets[][3] = {{2, 2, 1}, {1, 6, 1}, {0, 0, 0}, {kNaN, 0, 3}};
    for (const auto &ss : sumsets) {
        // Ten knots and one spare slot. They bound three intervals, [0, 3], [3, 7] and [7, 11],
        // which hold 2, 3 and 3 of the abscissae strictly inside, matching counts; sums and counts
        // have a spare slot too.
        double tt[11] = {0, 0, 0, 0, 3, 7, 11, 11, 11, 11, 7};
        double sums[4] = {ss[0], ss[1], ss[2], 7};
        Integer counts[4] = {2, 3, 3, 7}, n = 10, nint = 3;
        e02bey(xs, tt, &n, sums, counts, &nint);
        h.num(n), h.num(nint), h.array(tt, 11), h.array(sums, 4), h.array(counts, 4);
    }
}

const Entry kEntries[] = {
    {"e01bac", interpolant, "e02bbc e02bcc e02bdc"},
    {"e02bac", least_squares},
    {"e01sac", scattered, "e01sbc e01szc e01saz e01sez e01sbz e01sby"},
    {"e02bec", smoothing, "e02bez"},
    {"e02bev", smoothing_blocks, "e02bew e02bex e02bey"},
};

}  // namespace

// A const at namespace scope has internal linkage by default; the extern declaration in
// fingerprint.h is what makes this one visible to main.cpp.
const Table kFitting = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
