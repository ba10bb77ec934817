// The fingerprint's cases of statistics: distribution functions and their
// inverses, summary statistics (g01), rank and product-moment correlation
// and simple linear regression (g02), robust location and scale (g07) and
// the resistant smoothers with their steps (g10).
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points and parameters of every kind the distribution routines are asked
// about; each routine guards NaN and out-of-range arguments by its checks.
const double kPoints[] = {0.0, -0.0, 1e-300, 4e-320, 0.01, 0.25, 0.5, 0.75, 0.99, 1.0, 1.5, 2.0, 3.7, 10.0,
                          -1.0, -2.5, 40.0, 1e3, 1e300, DBL_MAX, kInf, -kInf, kNaN};
// Zero, a negative, NaN and infinity sit next to ordinary shapes, so a grid over this table
// reaches a routine's argument checks as well as its arithmetic. 1e4 and 2e6 ask for very large
// shapes, 1e-300 for one that is tiny but still a normal double.
const double kShapes[] = {0.0, -1.0, 1e-300, 0.05, 0.5, 1.0, 2.5, 7.0, 60.0, 1e4, 2e6, kInf, kNaN};
// Both ends of the unit interval are approached closely (4e-320 is subnormal, 1 - 1e-12 is just
// under one) and then passed: 1.5, -0.1, NaN and infinity are no probabilities at all.
const double kProbs[] = {0.0, -0.0, 4e-320, 1e-300, 1e-12, 0.001, 0.025, 0.3, 0.5, 0.7, 0.975, 0.999,
                         1.0 - 1e-12, 1.0, 1.5, -0.1, kNaN, kInf};
// Passed as the tolerance to the beta and gamma routines that take one. The NaN is there because
// comparisons with it come out false, which a range test may or may not be written to catch.
const double kTols[] = {0.0, 1e-6, kNaN};
// The last entry is a bare number instead of a named tail, so the switch on the tail is also
// driven by a value given without a name.
const Zor_Tail kTails[] = {Zor_TailLower, Zor_TailUpper, Zor_TailTwoSided, Zor_TailCentral, 7};

// ------------------------------------------------------------------ g01
// No shape near 1e-300 here: x and a both that small take seconds.
void beta_probabilities(Hash &h) {
    for (double x : {0.0, -0.0, 1e-300, 0.1, 0.5, 0.9, 1.0, 1.1, -0.5, kNaN, kInf})
        for (double a : {0.0, -1.0, 1e-3, 0.05, 0.5, 1.0, 2.5, 7.0, 60.0, 1e4, 2e6, kInf, kNaN})
            for (double b : {0.5, 2.0, 30.0, 0.0, kNaN, 1e5})
                for (double tol : kTols) {
                    // Outputs start at 7.0 here and through most of this file. If a call returns
                    // early without writing an output, the 7.0 goes into the hash, so which
                    // outputs a failing call leaves alone becomes part of the fingerprint.
                    double p = 7.0, q = 7.0, pdf = 7.0;
                    // A new record for each call keeps an error raised by one combination from
                    // being hashed again with the next.
                    ZorError e = fresh();
                    g01eec(x, a, b, tol, &p, &q, &pdf, &e);
                    h.num(p);
                    h.num(q);
                    h.num(pdf);
                    h.record(e);
                }
}

// The tiny shape 1e-300 does take part in this grid, unlike in the beta grid above. With 5 tails,
// 23 points, 13 shapes and 6 values of b this makes 8970 calls, so a longer shared table
// multiplies quickly.
void gamma_probabilities(Hash &h) {
    for (Zor_Tail tail : kTails)
        for (double g : kPoints)
            for (double a : kShapes)
                for (double b : {1.0, 0.5, 3.0, 0.0, kNaN, 1e300}) {
                    ZorError e = fresh();
                    h.num(g01efc(tail, g, a, b, &e));
                    h.record(e);
                }
}

// Arguments here stay finite, with x within [0, 1] and both shapes above zero, because g01bjw is
// given no error record through which to report a bad one.
void beta_pieces(Hash &h) {
    for (double x : {0.0, 1e-300, 0.1, 0.5, 0.9, 1.0})
        for (double a : {1e-3, 0.5, 1.0, 2.5, 40.0, 1e4})
            for (double b : {1e-3, 0.5, 1.0, 2.5, 40.0, 1e4}) {
                // The four results are hashed as a block, so an element the routine does not set
                // for some x, a, b shows up as 7.0.
                double out[4] = {7.0, 7.0, 7.0, 7.0};
                g01bjw(x, a, b, out);
                h.array(out, 4);
            }
    // The two one-argument helpers get the whole point table, NaN and infinities included; their
    // return value is the only thing there is to hash.
    for (double t : kPoints) {
        h.num(g01bju(t));
        h.num(g01bjv(t));
    }
}

// The count n runs from 0 and 1 up to 200 and ends with -1, a negative count, each paired with all
// the points, including fractional and negative x.
void poisson_discrete(Hash &h) {
    for (double x : kPoints)
        for (Integer n : {0, 1, 2, 5, 30, 200, -1}) {
            ZorError e = fresh();
            h.num(g01bcc(x, n, &e));
            h.record(e);
        }
}

// The routine is a template argument, not a function argument, so tail_point_df<g01ebc> is itself
// a plain function taking a Hash &, the form the entry table needs. The grid can serve another
// routine with the same signature without being copied.
template <double (*F)(Zor_Tail, double, double, ZorError *)>
void tail_point_df(Hash &h) {
    for (Zor_Tail tail : kTails)
        for (double t : kPoints)
            for (double df : {1.0, 0.5, 2.0, 3.5, 30.0, 1e6, 0.0, -1.0, kNaN, kInf}) {
                ZorError e = fresh();
                h.num(F(tail, t, df, &e));
                h.record(e);
            }
}

// The two degrees of freedom carry different bad values (0 and NaN for df1, -1 and NaN for df2),
// so the grid has calls where only one is wrong and calls where both are, which pins down the
// error reported first.
void f_probabilities(Hash &h) {
    for (Zor_Tail tail : kTails)
        for (double f : kPoints)
            for (double df1 : {1.0, 3.0, 0.5, 50.0, 0.0, kNaN})
                for (double df2 : {2.0, 7.5, 1e5, -1.0, kNaN}) {
                    ZorError e = fresh();
                    h.num(g01edc(tail, f, df1, df2, &e));
                    h.record(e);
                }
}

void normal_deviate(Hash &h) {
    for (double p : kProbs) {
        ZorError e = fresh();
        h.num(g01cec(p, &e));
        h.record(e);
    }
}

// The correlation list covers both exact limits, 1 and -1, a value just inside (0.999999) and one
// outside (1.5). Together with infinite x and y this reaches the degenerate cases where a general
// formula would divide by sqrt(1 - rho * rho) = 0.
void bivariate_normal(Hash &h) {
    for (double x : {0.0, -0.0, 1.0, -1.5, 3.0, 9.0, -40.0, kInf, -kInf, kNaN})
        for (double y : {0.0, 0.7, -2.0, 5.0, kInf, kNaN})
            for (double rho : {0.0, -0.0, 0.5, -0.9, 0.999999, 1.0, -1.0, 1.5, kNaN}) {
                ZorError e = fresh();
                h.num(g01hac(x, y, rho, &e));
                h.record(e);
            }
}

// Each probability is solved for under all three tolerances, so the result for a zero tolerance
// can be told from that for 1e-6 with otherwise equal arguments.
void beta_deviate(Hash &h) {
    for (double p : kProbs)
        for (double a : {0.5, 2.0, 30.0, 1e-3, 0.0, kNaN})
            for (double b : {1.0, 0.25, 50.0, -1.0})
                for (double tol : kTols) {
                    ZorError e = fresh();
                    h.num(g01fec(p, a, b, tol, &e));
                    h.record(e);
                }
}

// Same scheme as for the beta deviate, with the shape 2e6 added to drive the inverse at a very
// large shape. b is negative in a quarter of the calls, also where p or a is already bad.
void gamma_deviate(Hash &h) {
    for (double p : kProbs)
        for (double a : {0.5, 2.0, 30.0, 1e-3, 0.0, 2e6, kNaN})
            for (double b : {1.0, 0.25, 50.0, -1.0})
                for (double tol : kTols) {
                    ZorError e = fresh();
                    h.num(g01ffc(p, a, b, tol, &e));
                    h.record(e);
                }
}

void t_deviate(Hash &h) {
    for (Zor_Tail tail : kTails)
        for (double p : kProbs)
            for (double df : {1.0, 2.0, 3.5, 30.0, 1e6, 0.5, kNaN, kInf}) {
                ZorError e = fresh();
                h.num(g01fbc(tail, p, df, &e));
                h.record(e);
            }
}

void chi_squared_deviate(Hash &h) {
    for (double p : kProbs)
        for (double df : {1.0, 0.5, 2.0, 7.0, 300.0, 0.0, kNaN}) {
            ZorError e = fresh();
            h.num(g01fcc(p, df, &e));
            h.record(e);
        }
}

void f_deviate(Hash &h) {
    for (double p : kProbs)
        for (double df1 : {1.0, 4.0, 0.5, 300.0, 0.0, kNaN})
            for (double df2 : {1.0, 9.0, 2e5, -1.0}) {
                ZorError e = fresh();
                h.num(g01fdc(p, df1, df2, &e));
                h.record(e);
            }
}

// Samples of several kinds, n values each.
std::vector<double> sample(Integer n, int kind) {
    // n must not be negative: the cast would turn it into a huge size. Zero is fine and gives an
    // empty vector, which median_mad uses.
    std::vector<double> x(static_cast<std::size_t>(n));
    // The seed is n * 7 + kind, and kinds stay below 7, so each pair gets its own seed: n 3 and
    // kind 2 give 23, while n 2 and kind 6 give 20. Asking twice for the same pair starts from the
    // same seed, so samples need not be stored between calls.
    Lcg g(static_cast<std::uint64_t>(n * 7 + kind));
    g.fill(x.data(), x.size());
    switch (kind) {
        case 1:  // ties
            // Scaling by 3 and flooring leaves only whole numbers: 0.4 becomes floor(1.2) = 1 and
            // 0.6 becomes floor(1.8) = 1, a tie.
            for (double &v : x) v = std::floor(v * 3.0);
            break;
        case 2:  // over many orders of magnitude
            // The binary exponent walks through -300 to 299 in steps of 53, wrapping round: index
            // 0 gets -300, index 1 -247, index 11 283 and index 12 wraps to -264. Neighbours thus
            // differ hugely in size, but squares of such values still fit in a double.
            for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::ldexp(x[i], static_cast<int>((i * 53) % 600) - 300);
            break;
        case 3:  // all equal
            for (double &v : x) v = 2.5;
            break;
        case 4:  // hostile values
            // Below four values the sample stays ordinary, so the shortest lengths carry no
            // hostile values for this kind. 1e300 is finite, but its square overflows to infinity,
            // which tests sums of squares.
            if (n >= 4) {
                x[0] = -0.0;
                x[1] = 4e-320;
                x[static_cast<std::size_t>(n) - 1] = 1e300;
            }
            break;
        case 5:  // an infinity
            // The test for an empty vector matters here and for the NaN below: with n 0 the middle
            // index is 0 and the write would fall outside the vector.
            if (!x.empty()) x[x.size() / 2] = kInf;
            break;
        case 6:  // a NaN
            if (!x.empty()) x[x.size() / 2] = kNaN;
            break;
        default: break;
    }
    return x;
}
// Loops over kinds run below this number. It has to stay equal to the 7 in the seed of sample: a
// kind 7 would share its seed with kind 0 of the next n.
const int kKinds = 7;

// wk chooses the weights: 0 passes a null pointer, 1 strictly positive weights, 2 weights of which
// some may be zero.
void summary(Hash &h) {
    for (Integer n : {1, 2, 3, 10, 57})
        for (int kind = 0; kind < kKinds; ++kind)
            for (int wk = 0; wk < 3; ++wk) {
                const std::vector<double> x = sample(n, kind);
                std::vector<double> wt = sample(n, 0);
                // For wk 2 a draw above 0.5 turns into weight zero and others keep their size: 0.8
                // gives 0, 0.3 gives 0.3, -0.8 gives 0.8. For wk 1 the added 0.1 keeps the weight
                // off zero, so 0.8 gives 0.9.
                for (double &w : wt) w = wk == 2 ? std::fabs(w) * (w > 0.5 ? 0.0 : 1.0) : std::fabs(w) + 0.1;
                // -5 cannot be a count of observations, so an nvalid that was never written is
                // told apart from a real count of zero.
                Integer nvalid = -5;
                double r[7] = {7, 7, 7, 7, 7, 7, 7};
                ZorError e = fresh();
                g01aac(n, x.data(), wk == 0 ? nullptr : wt.data(), &nvalid, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5],
                       &r[6], &e);
                h.num(nvalid);
                h.array(r, 7);
                h.record(e);
            }
    // The generated weights above are never negative, and these two sets fill the gap: one holds a
    // negative weight, the other adds up to zero.
    const double x[] = {1.0, 2.0, 3.0}, negative[] = {1.0, -1.0, 2.0}, zero[] = {0.0, 0.0, 0.0};
    for (const double *wt : {negative, zero}) {
        Integer nvalid = -5;
        double r[7] = {7, 7, 7, 7, 7, 7, 7};
        ZorError e = fresh();
        g01aac(3, x, wt, &nvalid, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &e);
        h.num(nvalid);
        h.array(r, 7);
        h.record(e);
    }
    // Last case: n is 0 although x points at real data, so the length itself is what the routine
    // has to judge.
    Integer nvalid = -5;
    double r[7] = {7, 7, 7, 7, 7, 7, 7};
    ZorError e = fresh();
    g01aac(0, x, nullptr, &nvalid, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &e);
    h.num(nvalid);
    h.array(r, 7);
    h.record(e);
}

// ------------------------------------------------------------------ g02
void comparison(Hash &h) {
    const double v[] = {0.0, -0.0, 1.0, -1.0, 4e-320, DBL_MAX, kInf, -kInf, kNaN};
    for (double a : v)
        for (double b : v) h.num(compare(&a, &b));
}

// A data matrix n by m with row stride tdx, columns of several kinds.
std::vector<double> data_matrix(Integer n, Integer m, Integer tdx, int kind) {
    // Filling with 7.0 first leaves a recognisable value in the columns from m to tdx - 1. A
    // routine that stepped by m where it should step by tdx would read these as data and its
    // results would change.
    std::vector<double> x(static_cast<std::size_t>(n) * tdx, 7.0);
    for (Integer j = 0; j < m; ++j) {
        // Column j takes kind (j + kind) % 7, so the columns of one matrix differ in character.
        // Kind 0 swaps the NaN column for an ordinary one; other kinds let it through: kind 2
        // gives column 4 the value 6, a NaN.
        const std::vector<double> col = sample(n, (j + kind) % kKinds == 6 && kind == 0 ? 0 : (j + kind) % kKinds);
        for (Integer i = 0; i < n; ++i) x[static_cast<std::size_t>(i) * tdx + j] = col[static_cast<std::size_t>(i)];
    }
    return x;
}

void rank_correlation(Hash &h) {
    for (Integer n : {2, 3, 9, 40})
        for (Integer m : {2, 3, 5})
            for (int kind = 0; kind < 3; ++kind)
                for (int sel = 0; sel < 3; ++sel) {
                    // tdx is wider than the matrix and tdc exactly fits, so the two strides cannot
                    // be exchanged unnoticed.
                    const Integer tdx = m + 1, tdc = m;
                    const std::vector<double> x = data_matrix(n, m, tdx, kind);
                    // sel 0 passes null for both selections, 1 drops the first variable and 2 the
                    // last observation. With m 2 or n 2 the drop leaves a single variable or
                    // observation, so short sizes also reach the checks on what remains selected.
                    std::vector<Integer> svar(m, 1), sobs(n, 1);
                    if (sel == 1) svar[0] = 0;
                    if (sel == 2) sobs[static_cast<std::size_t>(n) - 1] = 0;
                    std::vector<double> corr(static_cast<std::size_t>(m) * tdc, 7.0);
                    ZorError e = fresh();
                    g02brc(n, m, x.data(), tdx, sel == 0 ? nullptr : svar.data(), sel == 0 ? nullptr : sobs.data(),
                           corr.data(), tdc, &e);
                    h.array(corr.data(), corr.size());
                    h.record(e);
                }
    // Argument errors in check order, and allocation failure.
    const std::vector<double> x = data_matrix(4, 3, 3, 0);
    // Flag arrays for the bad calls: one holds a negative flag, one selects nothing, one selects a
    // single item. Four entries are enough for the 4 observations as well as the 3 variables.
    const Integer neg[] = {1, -1, 1, 1}, none[] = {0, 0, 0, 0}, one[] = {0, 1, 0, 0};
    // Each row differs from the valid call (4, 3, 3, 3, null, null) in one respect, so the error
    // recorded belongs to that one argument. A new check deserves a row of its own rather than a
    // second change in an old one.
    struct {
        Integer n, m, tdx, tdc;
        const Integer *svar, *sobs;
    } bad[] = {{1, 3, 3, 3, nullptr, nullptr}, {4, 1, 3, 3, nullptr, nullptr}, {4, 3, 2, 3, nullptr, nullptr},
               {4, 3, 3, 2, nullptr, nullptr}, {4, 3, 3, 3, nullptr, neg},     {4, 3, 3, 3, nullptr, one},
               {4, 3, 3, 3, neg, nullptr},     {4, 3, 3, 3, none, nullptr},    {4, 3, 3, 3, one, nullptr}};
    for (const auto &b : bad) {
        std::vector<double> corr(9, 7.0);
        ZorError e = fresh();
        g02brc(b.n, b.m, x.data(), b.tdx, b.svar, b.sobs, corr.data(), b.tdc, &e);
        h.array(corr.data(), corr.size());
        h.record(e);
    }
    std::vector<double> corr(9, 7.0);
    // The failure is armed only around this one call: corr is built before it, and the reset to 0
    // comes before anything else is done, so that no later case runs with the failure still set.
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    g02brc(4, 3, x.data(), 3, nullptr, nullptr, corr.data(), 3, &e);
    zor::testing::fail_allocation(0);
    h.array(corr.data(), corr.size());
    h.record(e);
}

void product_moment(Hash &h) {
    for (Integer n : {1, 2, 3, 9, 40})
        for (Integer m : {1, 2, 4})
            for (int kind = 0; kind < 3; ++kind)
                for (int sel = 0; sel < 3; ++sel) {
                    // Three different strides for x, r and v make a mix-up between them visible. v
                    // has two spare columns in each row, which are hashed along with the rest and
                    // show any write beyond column m - 1.
                    const Integer tdx = m + 1, tdr = m, tdv = m + 2;
                    const std::vector<double> x = data_matrix(n, m, tdx, kind);
                    std::vector<Integer> sx(m, 1);
                    // With a single variable, dropping it would select none; that situation has
                    // its own row among the bad arguments below.
                    if (sel == 1 && m > 1) sx[0] = 0;
                    std::vector<double> wt = sample(n, 0);
                    for (double &w : wt) w = std::fabs(w) * 2.0;
                    double sw = 7.0;
                    std::vector<double> wmean(m, 7.0), sd(m, 7.0), r(static_cast<std::size_t>(m) * tdr, 7.0),
                        v(static_cast<std::size_t>(m) * tdv, 7.0);
                    ZorError e = fresh();
                    // Selection and weights are never passed together: sel 0 has neither, 1 only
                    // sx, 2 only wt. A change in one group of results therefore points to one of
                    // the two features.
                    g02bxc(n, m, x.data(), tdx, sel == 1 ? sx.data() : nullptr, sel == 2 ? wt.data() : nullptr, &sw,
                           wmean.data(), sd.data(), r.data(), tdr, v.data(), tdv, &e);
                    h.num(sw);
                    h.array(wmean.data(), wmean.size());
                    h.array(sd.data(), sd.size());
                    h.array(r.data(), r.size());
                    h.array(v.data(), v.size());
                    h.record(e);
                }
    const std::vector<double> x = data_matrix(4, 2, 2, 0);
    const Integer neg[] = {1, -1}, none[] = {0, 0};
    // wneg has a negative weight; wsmall has only valid ones but they add up to 0.75, less than
    // one observation's worth.
    const double wneg[] = {1.0, -1.0, 1.0, 1.0}, wsmall[] = {0.25, 0.25, 0.25, 0.0};
    // As with the rank correlation, each row changes one thing in a valid call, here (4, 2, 2, 2,
    // 2, null, null).
    struct {
        Integer n, m, tdx, tdr, tdv;
        const Integer *sx;
        const double *wt;
    } bad[] = {{0, 2, 2, 2, 2, nullptr, nullptr}, {4, 0, 2, 2, 2, nullptr, nullptr}, {4, 2, 1, 2, 2, nullptr, nullptr},
               {4, 2, 2, 1, 2, nullptr, nullptr}, {4, 2, 2, 2, 1, nullptr, nullptr}, {4, 2, 2, 2, 2, neg, nullptr},
               {4, 2, 2, 2, 2, none, nullptr},    {4, 2, 2, 2, 2, nullptr, wneg},    {4, 2, 2, 2, 2, nullptr, wsmall}};
    for (const auto &b : bad) {
        double sw = 7.0, wmean[2] = {7, 7}, sd[2] = {7, 7}, r[4] = {7, 7, 7, 7}, v[4] = {7, 7, 7, 7};
        ZorError e = fresh();
        g02bxc(b.n, b.m, x.data(), b.tdx, b.sx, b.wt, &sw, wmean, sd, r, b.tdr, v, b.tdv, &e);
        h.num(sw);
        h.array(wmean, 2);
        h.array(sd, 2);
        h.array(r, 4);
        h.array(v, 4);
        h.record(e);
    }
    // These arrays are left without values and therefore only the error record is hashed; hashing
    // them after a failed call would read indeterminate numbers.
    double sw = 7.0, wmean[2], sd[2], r[4], v[4];
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    g02bxc(4, 2, x.data(), 2, nullptr, nullptr, &sw, wmean, sd, r, 2, v, 2, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
}

// x, y and weights of one regression case.
struct Regression {
    std::vector<double> x, y, wt;
};
Regression regression(Integer n, int kind) {
    Regression r{sample(n, 0), sample(n, kind), sample(n, 1)};
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        r.y[i] += 2.0 * r.x[i] + 0.5;
        // The weights come from the sample with ties, hence whole numbers before this line. A draw
        // of 0 stays 0 where i is a multiple of 3 and becomes 0.5 elsewhere, so exact zero weights
        // can occur, but only at every third point.
        r.wt[i] = std::fabs(r.wt[i]) + (i % 3 == 0 ? 0.0 : 0.5);
    }
    // This has to come after the loop: y is still built from the varying x, and only then does x
    // lose all its spread. A slope about the mean then has a zero sum of squares to divide by.
    if (kind == 3) r.x.assign(r.x.size(), 1.25);  // x constant
    return r;
}

void regression_line(Hash &h) {
    // The Integer{} wrappers give the braced list one element type, without which the loop would
    // not compile; the plain 5 stands for a mean option passed by number.
    for (Zor_RegressAbout mean : {Integer{Zor_AboutMean}, Integer{Zor_AboutZero}, Integer{5}})
        for (Integer n : {1, 2, 3, 8, 41})
            for (int kind = 0; kind < kKinds; ++kind)
                for (bool weighted : {false, true}) {
                    const Regression r = regression(n, kind);
                    double out[7] = {7, 7, 7, 7, 7, 7, 7};
                    ZorError e = fresh();
                    g02cac(mean, n, r.x.data(), r.y.data(), weighted ? r.wt.data() : nullptr, &out[0], &out[1],
                           &out[2], &out[3], &out[4], &out[5], &out[6], &e);
                    h.array(out, 7);
                    h.record(e);
                }
    // wone puts all the weight on the middle point, so only one x value counts; wneg has a
    // negative weight; wlow is valid point by point but totals just 1.5 for three points.
    const double x[] = {1, 2, 3}, y[] = {2, 1, 4}, wneg[] = {1, -1, 1}, wone[] = {0, 3, 0}, wlow[] = {0.5, 0.5, 0.5};
    for (const double *wt : {wneg, wone, wlow})
        for (Zor_RegressAbout mean : {Integer{Zor_AboutMean}, Integer{Zor_AboutZero}}) {
            double out[7] = {7, 7, 7, 7, 7, 7, 7};
            ZorError e = fresh();
            g02cac(mean, 3, x, y, wt, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &e);
            h.array(out, 7);
            h.record(e);
        }
}

void regression_limits(Hash &h) {
    for (Zor_RegressAbout mean : {Integer{Zor_AboutMean}, Integer{Zor_AboutZero}, Integer{5}})
        for (Integer n : {2, 3, 8, 41})
            for (int kind = 0; kind < kKinds; ++kind)
                for (bool weighted : {false, true})
                    for (double cl : {0.95, 0.5, 1.0 - 1e-12, 0.0, 1.0, kNaN}) {
                        const Regression r = regression(n, kind);
                        const std::size_t sz = static_cast<std::size_t>(n);
                        // Seven output arrays of length n, hashed in the fixed order of the list
                        // below. Swapping two of them there would change the hash though no result
                        // had changed.
                        std::vector<double> yhat(sz, 7.0), yml(sz, 7.0), ymu(sz, 7.0), yl(sz, 7.0), yu(sz, 7.0),
                            hh(sz, 7.0), res(sz, 7.0);
                        double rms = 7.0;
                        ZorError e = fresh();
                        g02cbc(mean, n, r.x.data(), r.y.data(), weighted ? r.wt.data() : nullptr, cl, 0.9,
                               yhat.data(), yml.data(), ymu.data(), yl.data(), yu.data(), hh.data(), res.data(), &rms,
                               &e);
                        for (const std::vector<double> *v : {&yhat, &yml, &ymu, &yl, &yu, &hh, &res})
                            h.array(v->data(), sz);
                        h.num(rms);
                        h.record(e);
                        // Leaves only the loop over cl. Unweighted kinds 0 and 1 go through all
                        // six levels; the other combinations stop after the first, 0.95, which
                        // keeps the number of fits down.
                        if (kind > 1 || weighted) break;  // the confidence levels once per mean and size
                    }
    // clp out of range.
    const Regression r = regression(5, 0);
    for (double clp : {0.0, 1.0, kNaN, -1.0}) {
        // One vector of 35 holds the seven output arrays of five values side by side, at offsets
        // 0, 5, 10 and so on to 30, so a write past the end of one lands in the next and shows in
        // the hash.
        std::vector<double> v(7 * 5, 7.0);
        double rms = 7.0;
        ZorError e = fresh();
        g02cbc(Zor_AboutMean, 5, r.x.data(), r.y.data(), nullptr, 0.95, clp, &v[0], &v[5], &v[10], &v[15], &v[20],
               &v[25], &v[30], &rms, &e);
        h.array(v.data(), v.size());
        h.num(rms);
        h.record(e);
    }
    std::vector<double> v(7 * 5, 7.0);
    double rms = 7.0;
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    g02cbc(Zor_AboutMean, 5, r.x.data(), r.y.data(), nullptr, 0.95, 0.9, &v[0], &v[5], &v[10], &v[15], &v[20], &v[25],
           &v[30], &rms, &e);
    zor::testing::fail_allocation(0);
    h.array(v.data(), v.size());
    h.record(e);
}

// ------------------------------------------------------------------ g07
void median_mad(Hash &h) {
    for (Integer n : {0, 1, 2, 3, 4, 11, 60})
        for (int kind = 0; kind < kKinds; ++kind) {
            const std::vector<double> x = sample(n, kind);
            // One element more than the sample: it should keep its 7.0, so a write past n is
            // caught, and with n 0 there is still an array to point to.
            std::vector<double> y(x.size() + 1, 7.0);
            double median = 7.0, mad = 7.0, sigma = 7.0;
            ZorError e = fresh();
            g07dac(n, x.data(), y.data(), &median, &mad, &sigma, &e);
            h.array(y.data(), y.size());
            h.num(median);
            h.num(mad);
            h.num(sigma);
            h.record(e);
        }
    const std::vector<double> x = sample(5, 0);
    // y has no initial values, so after the failed allocation the median and the record are hashed
    // but y is not.
    double y[5], median = 7.0, mad = 7.0, sigma = 7.0;
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    g07dac(5, x.data(), y, &median, &mad, &sigma, &e);
    zor::testing::fail_allocation(0);
    h.num(median);
    h.record(e);
}

// ------------------------------------------------------------------ g10
// Series for the smoothers: the steps (other than the whole smoother) get
// only finite values, since their loops run until nothing changes.
std::vector<double> series(Integer n, int kind) {
    // Kind 5 would bring an infinity, which the steps must not get, so the finite kind 4 is drawn
    // in its place and then overwritten. Callers must stop before kind 6, the NaN kind;
    // smoother_steps loops up to 5.
    std::vector<double> y = sample(n, kind == 5 ? 4 : kind);
    // The pattern goes in pairs: indices 0 and 1 give -1, 2 and 3 give 1, 4 and 5 give -1 again.
    if (kind == 5)
        for (std::size_t i = 0; i < y.size(); ++i) y[i] = (i / 2) % 2 ? 1.0 : -1.0;  // 2-flats
    return y;
}
// The lengths 3, 4, 5 and 7 matter because smoother_steps runs some steps only from 4, 5 or 7
// values on; each of those steps is thus tried at the very shortest length it is given.
const Integer kLengths[] = {3, 4, 5, 7, 8, 13, 50};

// The complete smoother takes the samples directly, not through series, so infinities and NaN
// reach it too. Smoothed and rough values are both hashed.
void smoother(Hash &h) {
    for (Zor_SmoothType s : {Integer{Zor_3RSSH}, Integer{Zor_4253H}, Integer{2}})
        for (Integer n : {6, 7, 8, 13, 50, 200})
            for (int kind = 0; kind < kKinds; ++kind) {
                const std::vector<double> y = sample(n, kind);
                std::vector<double> smooth(y.size(), 7.0), rough(y.size(), 7.0);
                ZorError e = fresh();
                g10cac(s, n, y.data(), smooth.data(), rough.data(), &e);
                h.array(smooth.data(), smooth.size());
                h.array(rough.data(), rough.size());
                h.record(e);
            }
}

void smoother_steps(Hash &h) {
    // All 1331 triples are tried, so each value appears in each of the three positions, and equal
    // neighbours, signed zeros and NaN meet in any order.
    const double v[] = {0.0, -0.0, 1.0, -1.0, 2.0, 4e-320, DBL_MAX, -DBL_MAX, kInf, -kInf, kNaN};
    for (double a : v)
        for (double b : v)
            for (double c : v) {
                double out = 7.0;
                // changed starts at 0 rather than 7, so a nonzero value in the hash can only come
                // from the call itself.
                Integer changed = 0;
                g10cap(a, b, c, &out, &changed);
                h.num(out);
                h.num(changed);
            }
    for (Integer n : kLengths)
        for (int kind = 0; kind < 6; ++kind) {
            const std::vector<double> y0 = series(n, kind);
            // Each step works in place on its own copy of y0, so it never sees what an earlier
            // step did and the steps can be listed in any order without affecting one another.
            // Whatever the step hashes itself comes before the altered series.
            auto run = [&](auto step) {
                std::vector<double> y = y0;
                step(y.data());
                h.array(y.data(), y.size());
            };
            run([&](double *y) {
                Integer changed = 0;
                g10caw(y, n, &changed);
                h.num(changed);
            });
            run([&](double *y) { g10car(y, n); });
            run([&](double *y) { g10cas(y, n); });
            run([&](double *y) { g10cat(y, n); });
            // A span longer than the series is skipped: with n 3 only span 3 runs, with n 4 spans
            // 4 and 3. Both arrays have room for the largest span, 5; for shorter ones the unused
            // index entries are hashed as they stand.
            for (Integer span : {4, 5, 3})
                if (n >= span) run([&](double *y) {
                        double window[5] = {7, 7, 7, 7, 7};
                        Integer index[5] = {7, 7, 7, 7, 7};
                        g10cao(y, n, span, window, index);
                        h.array(index, 5);
                    });
            // The two steps are chained: g10cav reports a value through last, and g10cax must get
            // exactly that value along with the series g10cav has just altered. Only the final
            // series is hashed, after last.
            if (n >= 4) run([&](double *y) {
                    double last = 7.0, window[5];
                    g10cav(y, n, &last, window);
                    h.num(last);
                    g10cax(y, n, last);
                });
            // The same second step alone with a fixed end value; it needs no g10cav before it and
            // so also covers length 3.
            run([&](double *y) { g10cax(y, n, 0.5); });
            if (n >= 5) run([&](double *y) {
                    double window[5];
                    g10cau(y, n, window);
                });
            // These three are called only from seven values on, the longest minimum among the
            // steps here.
            if (n >= 7) {
                run([&](double *y) {
                    Integer changed = 0;
                    g10caq(y, n, &changed);
                    h.num(changed);
                });
                run([&](double *y) { g10cay(y, n); });
                run([&](double *y) { g10caz(y, n); });
            }
        }
}


// A design of 9 observations in 3 columns (the third twice the first on
// request, for the rank-deficient road), a response and weights with a
// zero; every output of the fit and the arrays it leaves are hashed.
struct RegressionCase {
    std::vector<double> x, y, w;
};

RegressionCase regression_case(bool collinear) {
    RegressionCase c{std::vector<double>(27), std::vector<double>(9), std::vector<double>(9)};
    for (int i = 0; i < 9; ++i) {
        c.x[i * 3] = 0.5 * i - 1.0;
        // The product is taken first, so i * 7 % 5 runs 0, 2, 4, 1, 3 and repeats; after
        // subtracting 2 the column holds -2, 0, 2, -1, 1 and so on, not a multiple of the first
        // column.
        c.x[i * 3 + 1] = (i * 7 % 5) - 2.0;
        // Doubling is exact in binary, so the third column depends on the first with no rounding
        // noise. Otherwise i * i % 7 gives 0, 1, 4, 2, 2, 4, 1, 0, 1 before scaling.
        c.x[i * 3 + 2] = collinear ? 2.0 * c.x[i * 3] : (i * i % 7) * 0.25;
        c.y[i] = 1.0 + 0.3 * i - 0.1 * (i % 3);
        // Observation 4 has weight zero, which leaves 8 that count; regression_updates passes that
        // 8 on. The others grow from 0.5 to 1.5, for example 0.75 for i 2.
        c.w[i] = i == 4 ? 0.0 : 0.5 + 0.125 * i;
    }
    return c;
}

// Keeps all that one fit returns, working storage included, because the update, constraint and
// influence cases go on from these arrays instead of fitting again.
struct RegressionFit {
    std::vector<double> b, se, cov, res, h, q, p, work;
    double rss = 7.0, df = 7.0;
    Zor_Boolean svd = 7;
    Integer rank = 7;
    void hash(Hash &h_) const {
        for (const auto *v : {&b, &se, &cov, &res, &h, &q, &p, &work}) h_.array(v->data(), v->size());
        h_.num(rss);
        h_.num(df);
        h_.num(svd);
        h_.num(rank);
    }
};

// Fits the case, hashes the result and hands it back, so callers add to the hash just by calling
// and should not hash the returned fit a second time.
RegressionFit regression_fit(Hash &h, const RegressionCase &c, Zor_IncludeMean mean, bool weighted, double tol) {
    // ip counts the coefficients: three variables plus one for the mean if it is included. tdq
    // leaves room for one more variable; regression_updates repeats its value as 6, so the two
    // must be changed together.
    const Integer sx[] = {1, 1, 1}, ip = mean == Zor_MeanInclude ? 4 : 3, tdq = ip + 2;
    RegressionFit f;
    // The arrays are sized for one parameter more than is fitted. With ip 4, cov holds 5 * 6 / 2 =
    // 15 packed values and p 5 * 7 = 35, which lets g02dec extend p later and leaves unused 7.0s
    // in the hash meanwhile.
    f.b.assign(ip + 1, 7.0);
    f.se.assign(ip + 1, 7.0);
    f.cov.assign((ip + 1) * (ip + 2) / 2, 7.0);
    f.res.assign(9, 7.0);
    f.h.assign(9, 7.0);
    f.q.assign(9 * tdq, 7.0);
    f.p.assign((ip + 1) * (ip + 3), 7.0);
    f.work.assign(ip * ip + 5 * (ip - 1), 7.0);
    ZorError e = fresh();
    g02dac(mean, 9, c.x.data(), 3, 3, sx, ip, c.y.data(), weighted ? c.w.data() : nullptr, &f.rss, &f.df, f.b.data(),
           f.se.data(), f.cov.data(), f.res.data(), f.h.data(), f.q.data(), tdq, &f.svd, &f.rank, f.p.data(), tol,
           f.work.data(), &e);
    f.hash(h);
    h.record(e);
    return f;
}

void multiple_regression(Hash &h) {
    // The 32 fits cross both designs, both mean options and both weightings with four tolerances;
    // a tolerance of 2.0 or 0.3 is meant to judge rank far more strictly than 1e-10 does.
    for (bool collinear : {false, true})
        for (Zor_IncludeMean mean : {Zor_MeanInclude, Zor_MeanZero})
            for (bool weighted : {false, true})
                for (double tol : {0.0, 1e-10, 0.3, 2.0}) regression_fit(h, regression_case(collinear), mean, weighted, tol);
    // The packed helpers on a triangle of order 4, both triangles and both
    // diagonal kinds.
    const double tri[] = {2.0, 0.5, -1.5, 1.0, 0.25, 3.0, -0.75, 2.0, 1.0, 1.25};
    for (Zor_UploType uplo : {Zor_Upper, Zor_Lower})
        for (Zor_DiagType diag : {Zor_NonUnitDiag, Zor_UnitDiag}) {
            double a[10], b[10], c[10];
            // g02aay and g02aaz write over the triangle they are given, so each gets a fresh copy
            // for each combination; g02aax reads tri itself and writes to c. Order 4 packs into 4
            // * 5 / 2 = 10 values.
            std::memcpy(a, tri, sizeof a);
            std::memcpy(b, tri, sizeof b);
            g02aay(uplo, diag, 4, a);
            g02aaz(uplo, diag, 4, b);
            g02aax(uplo, 4, tri, c);
            h.array(a, 10);
            h.array(b, 10);
            h.array(c, 10);
        }
}

// A fit updated in turn: an observation deleted and added back, estimates,
// a variable added and one deleted, a new response; each step's outputs
// and record are hashed.
void regression_updates(Hash &h) {
    const RegressionCase c = regression_case(false);
    for (bool svd_road : {false, true}) {
        // The same full-rank data are taken with two tolerances; the coarse 0.3 is there to send
        // the fit down the other road, and the same value has to be given to g02ddc below.
        RegressionFit f = regression_fit(h, c, Zor_MeanInclude, true, svd_road ? 0.3 : 1e-10);
        const Integer sx[] = {1, 1, 1}, ip = 4, tdq = 6;
        // The running residual sum goes through the updates in this copy, so f.rss still holds the
        // value of the first fit when g is made from f.
        double rss = f.rss;
        // The third observation is taken out and put back, so q and rss return to about where they
        // were, apart from rounding. Deleting has to come first: it removes a row that the fit
        // contains.
        for (Zor_ObservUpdate u : {Zor_DeleteObservation, Zor_AddObservation}) {
            ZorError e = fresh();
            g02dcc(u, Zor_MeanInclude, 3, sx, f.q.data(), tdq, ip, c.x.data(), 9, 3, 3, c.y[2], &c.w[2], &rss, &e);
            h.array(f.q.data(), f.q.size());
            h.num(rss);
            h.record(e);
        }
        std::vector<double> b(5, 7.0), se(5, 7.0), cov(15, 7.0), p(35, 7.0);
        double df = 7.0;
        Zor_Boolean svd = 7;
        Integer rank = 7;
        ZorError e = fresh();
        // The count is 8, not 9, because the observation with zero weight does not count.
        g02ddc(8, ip, f.q.data(), tdq, &rss, &df, b.data(), se.data(), cov.data(), &svd, &rank, p.data(),
               svd_road ? 0.3 : 1e-10, &e);
        for (const auto *v : {&b, &se, &cov, &p}) h.array(v->data(), v->size());
        h.num(df);
        h.num(svd);
        h.num(rank);
        h.record(e);
        // g02dgc gets a copy because it overwrites its arrays, while f.q and f.p are needed as
        // they are by g02dec below. The first nine numbers of the design serve as the new
        // response.
        RegressionFit g = f;
        e = fresh();
        g02dgc(9, c.w.data(), &g.rss, ip, g.rank, g.cov.data(), g.q.data(), tdq, g.svd, g.p.data(), c.x.data(),
               g.b.data(), g.se.data(), g.res.data(), g.work.data(), &e);
        g.hash(h);
        h.record(e);
        std::vector<double> extra(9);
        for (int i = 0; i < 9; ++i) extra[i] = std::cos(1.0 + i);
        e = fresh();
        // Adding the cosine column takes the model from 4 to 5 parameters and uses the spare
        // column of q, so this step works only because tdq is 6.
        g02dec(9, ip, f.q.data(), tdq, f.p.data(), c.w.data(), extra.data(), &rss, 1e-10, &e);
        h.array(f.q.data(), f.q.size());
        h.array(f.p.data(), f.p.size());
        h.num(rss);
        h.record(e);
        e = fresh();
        // The 5 is the parameter count after g02dec, so this call must follow it; the second
        // variable is then removed.
        g02dfc(5, f.q.data(), tdq, 2, &rss, &e);
        h.array(f.q.data(), f.q.size());
        h.num(rss);
        h.record(e);
        // r is an upper triangle of order 3 in row order. Neither r nor x is reset between the two
        // alphas, so the second call goes on from what the first one left.
        double r[9] = {3.0, 1.0, -2.0, 0.0, 2.5, 0.5, 0.0, 0.0, 1.5}, x[3] = {0.5, -0.25, 0.75}, cs[3], sn[3], rho = 7.0;
        for (double alpha : {0.5, 10.0}) {
            g02dcz(3, alpha, x, 1, r, 3, cs, sn, &rho);
            h.array(r, 9);
            h.num(rho);
        }
    }
}

// Constrained estimates and estimable functions of the collinear fit (rank
// 3 of 4, null direction (0, 2, 0, -1)), influence statistics of the
// full-rank fit; arguments that fail as well.
void constrained_and_influence(Hash &h) {
    const RegressionFit f = regression_fit(h, regression_case(true), Zor_MeanInclude, false, 1e-10);
    // A constraint can settle the missing rank only if its product with the null direction is not
    // zero. The first three give -1, 2 and 2 - 1 = 1; the last two give 0 and so leave the
    // ambiguity in place.
    const double constraints[][4] = {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    for (const auto &c : constraints)
        for (double rss : {f.rss, 0.0}) {
            // b is both input and output of the call, so each round starts from a copy of the
            // fitted values; the rss 0.0 tries a fit without residual error.
            std::vector<double> b = f.b, se(4, 7.0), cov(10, 7.0);
            ZorError e = fresh();
            g02dkc(4, 1, f.p.data(), c, 1, b.data(), rss, f.df, se.data(), cov.data(), &e);
            for (const auto *v : {&b, &se, &cov}) h.array(v->data(), v->size());
            h.record(e);
        }
    {
        double pt[4 * 6];
        // The 4 by 4 block of p starts at offset 8, twice the parameter count. It is copied into
        // rows of length 6, so p[14] (row 1, column 2) goes to pt[8], and the padding of 7.0 shows
        // whether the stride is respected.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 6; ++j) pt[i * 6 + j] = j < 4 ? f.p[8 + i * 4 + j] : 7.0;
        std::vector<double> b = f.b, se(4, 7.0), cov(10, 7.0);
        Integer status = 7;
        g02dkz(4, 1, pt, 6, constraints[0], 1, b.data(), 0.5, se.data(), cov.data(), &status);
        for (const auto *v : {&b, &se, &cov}) h.array(v->data(), v->size());
        h.num(status);
        ZorError e = fresh();
        g02dkc(4, 0, f.p.data(), constraints[0], 1, b.data(), 1.0, 1.0, se.data(), cov.data(), &e);
        h.record(e);
    }
    // A function is estimable here if it is orthogonal to the null direction (0, 2, 0, -1). The
    // first gives -2 + 2 = 0 and is; the others give 5, 2 and 1 and are not, whatever the
    // tolerance does with that.
    const double functions[][4] = {{1, -1, 2, -2}, {0, 2, 0, -1}, {0, 1, 0, 0}, {1, 0.5, 0, 0}};
    for (const auto &fv : functions)
        for (double tol : {0.0, 1e-3, 2.0})
            for (Integer layout : {0, 1}) {
                Zor_Boolean est = 7;
                double stat = 7.0, se = 7.0, t = 7.0;
                if (layout == 0) {
                    ZorError e = fresh();
                    g02dnc(4, f.rank, f.b.data(), f.cov.data(), f.p.data(), fv, &est, &stat, &se, &t, tol, &e);
                    h.record(e);
                } else {
                    Integer status = 7;
                    // This form reports through a status number and takes the block of p at offset
                    // 8 with its stride given explicitly, where g02dnc takes p whole. Both layouts
                    // are hashed for the same function and tolerance.
                    g02dnz(4, f.rank, f.b.data(), f.cov.data(), f.p.data() + 8, 4, fv, &est, &stat, &se, &t, tol,
                           &status);
                    h.num(status);
                }
                h.num(est);
                h.num(stat);
                h.num(se);
                h.num(t);
            }
    const RegressionFit g = regression_fit(h, regression_case(false), Zor_MeanInclude, false, 0.0);
    // With a covariance of zeros any function has variance zero, so its standard error gives
    // nothing to divide by for t. The rank 5 in the loop exceeds the 4 parameters.
    const std::vector<double> zero_cov(10, 0.0);
    for (const std::vector<double> *cov : {&g.cov, &zero_cov})
        for (Integer rank : {4, 5}) {
            Zor_Boolean est = 7;
            double stat = 7.0, se = 7.0, t = 7.0;
            ZorError e = fresh();
            g02dnc(4, rank, g.b.data(), cov->data(), g.p.data(), functions[3], &est, &stat, &se, &t, 0.0, &e);
            h.num(est);
            h.num(stat);
            h.num(se);
            h.num(t);
            h.record(e);
        }
    // Copies, because values are planted in them further down while g stays as fitted.
    std::vector<double> res = g.res, lev = g.h;
    for (Integer nres : {9, 3}) {
        std::vector<double> infl(36, 7.0);
        ZorError e = fresh();
        g02fac(9, 4, nres, res.data(), lev.data(), g.rss / g.df, infl.data(), &e);
        h.array(infl.data(), infl.size());
        h.record(e);
    }
    // Observation 1 gets a zero residual together with leverage 1, observation 5 leverage 1 with
    // its own residual. Formulas that divide by 1 - leverage meet a zero there, once with a zero
    // numerator as well.
    res[1] = 0.0;
    lev[1] = 1.0;
    lev[5] = 1.0;
    // After the fitted mean square come one far too small for these residuals and a negative one,
    // which no sum of squares can produce.
    for (double rms : {g.rss / g.df, 1e-6, -1.0}) {
        std::vector<double> infl(36, 7.0);
        ZorError e = fresh();
        g02fac(9, 4, 9, res.data(), lev.data(), rms, infl.data(), &e);
        h.array(infl.data(), infl.size());
        h.record(e);
    }
}

// Each entry pairs a routine's name with the function that hashes its cases. The third string,
// where present, lists further routines that the same function calls, so it has to be kept in step
// with the function's body.
const Entry kEntries[] = {
    {"g01eec", beta_probabilities},
    {"g01efc", gamma_probabilities},
    {"g01bjw", beta_pieces, "g01bju g01bjv"},
    {"g01bcc", poisson_discrete},
    {"g01ebc", tail_point_df<g01ebc>},
    {"g01ecc", [](Hash &h) {
         // Same signature as the routine behind tail_point_df, but with its own degrees of freedom
         // and the tail as the innermost loop, so the values enter the hash in a different order.
         // The lambda captures nothing and so converts to a plain function pointer.
         for (double x : kPoints)
             for (double df : {1.0, 0.5, 2.0, 7.0, 300.0, 1e7, 0.0, kNaN, kInf})
                 for (Zor_Tail tail : kTails) {
                     ZorError e = fresh();
                     h.num(g01ecc(tail, x, df, &e));
                     h.record(e);
                 }
     }},
    {"g01edc", f_probabilities},
    {"g01cec", normal_deviate},
    {"g01hac", bivariate_normal},
    {"g01fec", beta_deviate},
    {"g01ffc", gamma_deviate},
    {"g01fbc", t_deviate},
    {"g01fcc", chi_squared_deviate},
    {"g01fdc", f_deviate},
    {"g01aac", summary},
    {"compare", comparison},
    {"g02brc", rank_correlation},
    {"g02bxc", product_moment},
    {"g02cac", regression_line},
    {"g02cbc", regression_limits},
    {"g02dac", multiple_regression, "g02aax g02aay g02aaz"},
    {"g02dcc", regression_updates, "g02dcz g02ddc g02dec g02dfc g02dgc"},
    {"g02dkc", constrained_and_influence, "g02dkz g02dnc g02dnz g02fac"},
    {"g07dac", median_mad},
    {"g10cac", smoother},
    {"g10cap", smoother_steps, "g10caw g10car g10cas g10caq g10cat g10cao g10cav g10cax g10cau g10cay g10caz"},
};

}  // namespace

// The length is computed from the array, so a new entry in kEntries is counted without a change
// here.
const Table kStats = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
