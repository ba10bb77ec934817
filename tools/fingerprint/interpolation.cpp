// The fingerprint's cases of interpolation (e01): the monotone piecewise
// cubic's derivative estimates, values, derivatives and integrals over
// rising, turning, flat and random data, points sorted, unsorted and outside
// the data, with the argument errors and the auxiliaries alone; the Delaunay
// triangulation of scattered nodes with its point location and list edits.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// Runs the e01 curve and triangulation routines on inputs rebuilt the same way on each run, and
// feeds results and error records to a Hash. The curve cases draw on data_sets and get derivatives
// through slopes_of; evaluation also takes its points from point_sets. The triangulation case
// loops over node_sets, while triangulation_steps edits one small triangulation by hand. Many
// outputs hold a marker such as 7, 9 or -5 before a call, so what a routine leaves unwritten still
// hashes to a fixed value. kEntries ties the case functions to names, and kInterpolation hands the
// table out.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Data {
    std::vector<double> x, f;
};

// Data sets: random steps with rising, turning and flat values, n = 2..40.
std::vector<Data> data_sets() {
    std::vector<Data> sets;
    for (Integer n : {2, 3, 4, 7, 16, 40}) {
        for (int kind = 0; kind < 3; ++kind) {
            // With kind below 3, n * 3 + kind gives each size and kind its own seed: n = 2 takes 6
            // to 8, n = 3 takes 9 to 11.
            Lcg g(static_cast<std::uint64_t>(n * 3 + kind));
            Data s;
            double t = -1.0, v = 0.5;
            for (Integer i = 0; i < n; ++i) {
                // Keeps x strictly rising: as long as next() is not below -1, the step is at least
                // 0.05.
                t += 0.05 + (g.next() + 1.0);
                // The kinds use up the generator differently: one draw here, none for the sine,
                // and one or two for the flat kind, which draws a step only if its first draw is
                // not positive.
                if (kind == 0) v += g.next() + 1.0;           // rising
                else if (kind == 1) v = std::sin(3.0 * t);   // turning
                else v = g.next() > 0.0 ? v : v + g.next();  // flat stretches
                s.x.push_back(t);
                s.f.push_back(v);
            }
            sets.push_back(s);
        }
    }
    // Secant slopes 1 then -10, so the data turn at the middle point; the set after it has slopes
    // 1 then 5 and keeps rising.
    sets.push_back({{0.0, 1.0, 2.0}, {0.0, 1.0, -9.0}});
    sets.push_back({{0.0, 1.0, 2.0}, {0.0, 1.0, 6.0}});
    return sets;
}

std::vector<double> slopes_of(const Data &s) {
    std::vector<double> d(s.x.size());
    ZorError e = fresh();
    e01bec(static_cast<Integer>(s.x.size()), s.x.data(), s.f.data(), d.data(), &e);
    return d;
}

// Points inside and outside the data, in the order given and sorted.
std::vector<std::vector<double>> point_sets(const Data &s, std::uint64_t seed) {
    Lcg g(seed);
    // front() and back() are the bounds only because x rises, and the set must not be empty.
    const double lo = s.x.front(), hi = s.x.back(), span = hi - lo;
    std::vector<double> inside, mixed;
    for (int i = 0; i < 25; ++i) inside.push_back(lo + span * (g.next() + 1.0) / 2.0);
    inside.insert(inside.end(), s.x.begin(), s.x.end());
    mixed = inside;
    // Reaches one span beyond the data on both sides: lo = 0 and hi = 2 give points from -2 to 4.
    for (int i = 0; i < 6; ++i) mixed.push_back(lo - span + 3.0 * span * (g.next() + 1.0) / 2.0);
    mixed.push_back(kNaN);
    // Copied from inside, not from mixed, whose NaN would break the strict ordering std::sort
    // requires.
    std::vector<double> sorted = inside;
    std::sort(sorted.begin(), sorted.end());
    return {inside, mixed, sorted, {lo}, {hi}, {lo - 1.0}};
}

void derivative_estimates(Hash &h) {
    for (const Data &s : data_sets()) {
        std::vector<double> d(s.x.size(), 7.0);
        ZorError e = fresh();
        e01bec(static_cast<Integer>(s.x.size()), s.x.data(), s.f.data(), d.data(), &e);
        h.array(d.data(), d.size()), h.record(e);
    }
    // Three ways for x not to rise: a repeated 1, a step back from 2 to 1, and a NaN. Only n = 4
    // reaches them; the other counts are 1 or less.
    const double bad[][4] = {{0, 1, 1, 2}, {0, 2, 1, 3}, {0, kNaN, 2, 3}};
    const double f[4] = {1, 2, 3, 4};
    for (Integer n : {-1, 0, 1, 4})
        for (const auto &x : bad) {
            double d[4] = {7, 7, 7, 7};
            ZorError e = fresh();
            e01bec(n, x, f, d, &e);
            h.array(d, 4), h.record(e);
        }
}

void evaluation(Hash &h) {
    std::uint64_t seed = 1;
    for (const Data &s : data_sets()) {
        const std::vector<double> d = slopes_of(s);
        const Integer n = static_cast<Integer>(s.x.size());
        for (const auto &px : point_sets(s, seed++)) {
            const Integer m = static_cast<Integer>(px.size());
            std::vector<double> pf(px.size(), 7.0), pd(px.size(), 7.0), qf(px.size(), 7.0);
            ZorError e = fresh(), e2 = fresh();
            e01bgc(n, s.x.data(), s.f.data(), d.data(), m, px.data(), pf.data(), pd.data(), &e);
            e01bfc(n, s.x.data(), s.f.data(), d.data(), m, px.data(), qf.data(), &e2);
            h.array(pf.data(), pf.size()), h.array(pd.data(), pd.size()), h.record(e);
            h.array(qf.data(), qf.size()), h.record(e2);
            // pf and pd still hold e01bgc's results here, so an element e01bgz left alone would
            // hash as that value and not as 7.
            h.num(e01bgz(n, s.x.data(), s.f.data(), d.data(), m, px.data(), pf.data(), pd.data()));
            h.array(pf.data(), pf.size()), h.array(pd.data(), pd.size());
        }
    }
    const double x[4] = {0, 1, 1, 2}, f[4] = {1, 2, 3, 4}, px[2] = {0.5, 3.0};
    for (Integer n : {1, 2, 4})
        for (Integer m : {0, 2}) {
            double pf[2] = {7, 7}, pd[2] = {7, 7};
            ZorError e = fresh(), e2 = fresh();
            e01bgc(n, x, f, f, m, px, pf, pd, &e);
            e01bfc(n, x, f, f, m, px, pf, &e2);
            h.array(pf, 2), h.array(pd, 2), h.record(e), h.record(e2);
        }
    const double xe[] = {-1.0, 0.0, 0.25, 1.0, 1.5, kNaN};
    double fe[6], de[6];
    Integer nl = 0, nr = 0;
    e01bgy(0.0, 1.0, 2.0, -1.0, 0.5, 3.0, xe, 6, fe, de, &nl, &nr);
    h.array(fe, 6), h.array(de, 6), h.num(nl), h.num(nr);
}

void integral(Hash &h) {
    for (const Data &s : data_sets()) {
        const std::vector<double> d = slopes_of(s);
        const Integer n = static_cast<Integer>(s.x.size());
        const double lo = s.x.front(), hi = s.x.back(), span = hi - lo;
        // Every ordered pair of these is used, so limits also come equal, reversed and NaN. s.x[n
        // / 2] is a data point; for n = 2 it is hi itself.
        const double ends[] = {lo, hi, lo - 0.3 * span, hi + 0.2 * span, s.x[n / 2], (lo + hi) / 2.0,
                               lo + 0.01 * span, kNaN};
        for (double a : ends)
            for (double b : ends) {
                double value = 7.0;
                ZorError e = fresh();
                e01bhc(n, s.x.data(), s.f.data(), d.data(), a, b, &value, &e);
                h.num(value), h.record(e);
            }
        // The first and last index lie one outside the valid range 0 to n - 1.
        for (Integer i1 : {-1, 0, n / 2, n - 1, n})
            for (Integer i2 : {0, n - 1}) {
                double value = 7.0;
                Integer ierr = 7;
                e01bhy(n, s.x.data(), s.f.data(), d.data(), i1, i2, &value, &ierr);
                h.num(value), h.num(ierr);
            }
        double value = 7.0;
        Zor_Boolean flag = 7;
        e01bhz(n, s.x.data(), s.f.data(), d.data(), lo - 1.0, hi, &value, &flag);
        h.num(value), h.num(flag);
        h.num(e01bhx(s.x[0], s.x[1], s.f[0], s.f[1], d[0], d[1], lo - span, hi + span));
    }
    const double x[4] = {0, 1, 1, 2}, f[4] = {1, 2, 3, 4};
    for (Integer n : {1, 2, 4}) {
        double value = 7.0;
        ZorError e = fresh();
        e01bhc(n, x, f, f, 0.0, 0.5, &value, &e);
        h.num(value), h.record(e);
    }
}


// Delaunay triangulation: random, gridded and collinear-start node sets,
// each built in one call and then located against at many points from
// several starts; the edits alone on a small triangulation.
std::vector<std::vector<double>> node_sets() {
    std::vector<std::vector<double>> sets;  // x then y, n each
    for (Integer n : {3, 4, 10, 60}) {
        Lcg g(static_cast<std::uint64_t>(500 + n));
        std::vector<double> xy(2 * static_cast<std::size_t>(n));
        g.fill(xy.data(), xy.size());
        sets.push_back(xy);
    }
    std::vector<double> grid;
    // With i = 6q + r the nodes are (r, 7q + r): distinct, and the first six, (0,0) to (5,5), lie
    // on one line before node seven at (0,7) leaves it.
    for (int i = 0; i < 36; ++i) grid.push_back(static_cast<double>((i * 7) % 6));
    for (int i = 0; i < 36; ++i) grid.push_back(static_cast<double>((i * 7) / 6));
    sets.push_back(grid);
    sets.push_back({2, 3, 0, 5, 1, 2.5, 4, 5, 7, 1, 11, 3, 6, 9});  // collinear start, then off the line
    sets.push_back({2, 3, 0, 5, 1, 5, 7, 1, 11, 3});                 // all on one line
    return sets;
}

void triangulation(Hash &h) {
    for (const auto &xy : node_sets()) {
        const Integer n = static_cast<Integer>(xy.size() / 2);
        const double *x = xy.data(), *y = xy.data() + n;
        std::vector<Integer> adj(6 * static_cast<std::size_t>(n), -5), end(static_cast<std::size_t>(n), -5);
        Integer ier = 7;
        e01say(n, x, y, adj.data(), end.data(), &ier);
        h.num(ier), h.array(adj.data(), adj.size()), h.array(end.data(), end.size());
        // Without a triangulation in adj and end there is nothing for e01saw to search, so only
        // the error and the arrays are hashed.
        if (ier != 0) continue;
        Lcg g(static_cast<std::uint64_t>(n));
        for (int i = 0; i < 40; ++i) {
            const double px = 1.5 * g.next() + (i % 5 == 0 ? x[i % n] : 0.0);
            const double py = 1.5 * g.next();
            // Node numbers count from 1, as x[k - 1] below shows, so -1 names no node.
            for (Integer start : {-1, 1, n / 2, n}) {
                Integer i1 = 9, i2 = 9, i3 = 9;
                e01saw(start, px, py, x, y, adj.data(), end.data(), &i1, &i2, &i3);
                h.num(i1), h.num(i2), h.num(i3);
            }
        }
        for (Integer k = 1; k <= n; ++k) {
            Integer i1 = 9, i2 = 9, i3 = 9;
            e01saw(1, x[k - 1], y[k - 1], x, y, adj.data(), end.data(), &i1, &i2, &i3);
            h.num(i1), h.num(i2), h.num(i3);
        }
    }
    Integer ier = 7;
    // The null arrays mean that n = 2 has to be turned down before a node is read.
    e01say(2, nullptr, nullptr, nullptr, nullptr, &ier);
    h.num(ier);
}

void triangulation_steps(Hash &h) {
    const double x[5] = {0, 4, 2, 2, 3}, y[5] = {0, 0, 3, 1, -2};
    // The triangle 1, 2, 3, then node 4 inside, node 5 outside.
    std::vector<Integer> adj = {2, 3, 0, 3, 1, 0, 1, 2, 0}, end = {3, 6, 9, 0, 0};
    adj.resize(30, -5);
    // The edits build on one another in adj and end, so their order matters: e01sau needs the
    // lists e01sav left, and e01sas those of e01sau.
    e01sav(4, 1, 2, 3, adj.data(), end.data());
    h.array(adj.data(), adj.size()), h.array(end.data(), end.size());
    h.num(e01sar(3, 4, adj.data(), end.data()));
    e01sau(5, 2, 1, adj.data(), end.data());
    h.array(adj.data(), adj.size()), h.array(end.data(), end.size());
    h.num(e01sat(5, 4, 1, 2, x, y)), h.num(e01sat(3, 5, 4, 2, x, y));
    // Nodes 4 at (2,1) and 5 at (3,-2) lie on opposite sides of edge 1-2, and the segment between
    // them crosses it at x = 2.33, so the four nodes form a convex figure with either pair as
    // diagonal.
    e01sas(5, 4, 2, 1, adj.data(), end.data());
    h.array(adj.data(), adj.size()), h.array(end.data(), end.size());
    // The same five nodes, the fifth added by e01sax to the build of four.
    std::vector<Integer> a2(30, -5), e2(5, -5);
    Integer ier = 7;
    // Only four nodes are built, but a2 and e2 are sized for five so that e01sax has room for the
    // last.
    e01say(4, x, y, a2.data(), e2.data(), &ier);
    h.num(ier);
    e01sax(5, x, y, a2.data(), e2.data(), &ier);
    h.num(ier), h.array(a2.data(), a2.size()), h.array(e2.data(), e2.size());
    std::vector<Integer> arr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    e01saq(2, 6, 3, arr.data());
    h.array(arr.data(), arr.size());
    e01saq(4, 9, -3, arr.data());
    h.array(arr.data(), arr.size());
    e01saq(5, 4, 2, arr.data());
    h.array(arr.data(), arr.size());
}

// The third field lists further routines the same function calls; a row without it gets a null or
// empty default.
const Entry kEntries[] = {
    {"e01bec", derivative_estimates},
    {"e01bgc", evaluation, "e01bfc e01bgz e01bgy"},
    {"e01bhc", integral, "e01bhz e01bhy e01bhx"},
    {"e01say", triangulation, "e01saw"},
    {"e01sax", triangulation_steps, "e01sau e01sav e01sat e01sas e01sar e01saq"},
};

}  // namespace

const Table kInterpolation = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
