// The model auxiliaries: counts and parameter lists, the transfer-function
// filter and the ARMA recursions against scipy's lfilter (derivatives by the
// complex step), the stationarity tests against numpy's roots, the state set
// against an independent model in numpy, and the printed reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;
// The sentinel that output arrays are filled with before a call: an element the callee leaves
// unwritten stays NaN and fails any later comparison, while a guard element that must not be
// written is checked with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One file serves several tests. The first text field of a row names its group ("filter", "arma",
// "roots", "state"), and a test skips rows of the other groups. The table is read again on each
// call.
std::vector<zor::test::TableRow> table() { return zor::test::read_reference_table("g13_univariate_reference.txt"); }

// Reads the fields of a row one after another.
class Fields {
public:
    // at is the index of the first value to read, past the leading text fields: 1 where the row
    // has just a group tag, 2 where a case name follows it.
    Fields(const zor::test::TableRow &row, std::size_t at) : row_(row), at_(at) {}
    long integer() { return row_.integer(at_++); }
    double real() { return row_.real(at_++); }
    Vec reals(std::size_t n) {
        Vec v;
        for (std::size_t i = 0; i < n; ++i) v.push_back(real());
        return v;
    }
    // The number of fields not yet read. It is unsigned, so it means something only while at_ has
    // not gone past the end of the row.
    std::size_t left() const { return row_.size() - at_; }

private:
    const zor::test::TableRow &row_;
    std::size_t at_;
};

// The tolerance is absolute for wanted values up to 1 in size and relative above: with tol 1e-12,
// a wanted 0.01 allows 1e-12 and a wanted 200 allows 2e-10. A NaN in got fails. The size check
// comes first so that the loop cannot index past want; on a mismatch it leaves this helper, not
// the calling test.
void expect_close(const Vec &got, const Vec &want, double tol, const std::string &what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::fabs(want[i]))) << what << " element " << i;
}

// A file that does not exist gives an empty string rather than an error, which the print-level
// cases rely on where nothing is to be printed.
std::string read_file(const char *name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Orders are combined with the season as npd = p + sP = 2 + 12 = 14, ndd = d + sD = 1 + 24 = 25
// and nqd = q + sQ = 3 + 12 = 15, while narima counts the coefficients themselves, 2 + 3 + 1 + 1 =
// 7.
TEST(ModelCounts, OrdersAndInputs) {
    const Integer mr[7] = {2, 1, 3, 1, 2, 1, 12};
    Integer p, d, q, bp, bd, bq, s;
    int64_t npd, ndd, nqd, narima;
    g13ajy(mr, &p, &d, &q, &bp, &bd, &bq, &s, &npd, &ndd, &nqd, &narima);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(bq, 1);
    EXPECT_EQ(s, 12);
    EXPECT_EQ(npd, 14);
    EXPECT_EQ(ndd, 25);
    EXPECT_EQ(nqd, 15);
    EXPECT_EQ(narima, 7);
    // The largest season with P = D = Q = 1: each product just fits 32 bits, but the sum of two
    // does not, so the counts have to be held in 64 bits.
    const Integer huge[7] = {0, 0, 0, 1, 1, 1, INT32_MAX};
    g13ajy(huge, &p, &d, &q, &bp, &bd, &bq, &s, &npd, &ndd, &nqd, &narima);
    EXPECT_EQ(npd, static_cast<int64_t>(INT32_MAX));
    EXPECT_EQ(ndd + nqd, 2 * static_cast<int64_t>(INT32_MAX));

    // Inputs: kind 1 (orders ignored), kind 2, kind 3 with b + nw < nd and
    // with b + nw > nd.
    const Integer mt[16] = {7, 2, 0, 3, /*nw*/ 7, 1, 1, 2, /*nd*/ 7, 2, 4, 1, /*r*/ 1, 2, 3, 3};
    // mt is stored by rows of b, nw, nd and r with one column per input, so input i has its b at
    // mt[i] and its nw at mt[4 + i]. For kinds 2 and 3, nomega = nw + 1 and npar = nomega + nd.
    // Only kind 3 has pre-period values, max(b + nw, nd) of them: max(1, 4) = 4 for the third
    // input and max(5, 1) = 5 for the fourth.
    struct Want {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
    } want[4] = {{7, 7, 7, 1, 1, 1, 0}, {2, 1, 2, 2, 4, 2, 0}, {0, 1, 4, 3, 6, 2, 4}, {3, 2, 1, 3, 4, 3, 5}};
    for (Integer i = 0; i < 4; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, 4, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        EXPECT_EQ(b, want[i].b);
        EXPECT_EQ(nw, want[i].nw);
        EXPECT_EQ(nd, want[i].nd);
        EXPECT_EQ(r, want[i].r);
        EXPECT_EQ(npar, want[i].npar) << i;
        EXPECT_EQ(nomega, want[i].nomega) << i;
        EXPECT_EQ(npre, want[i].npre) << i;
    }
    int64_t k, nw, next, npre_sum;
    // From n = 100 the differencing takes ndd = 25, which leaves nw = 75; the K = 15 values before
    // the sample extend that to next = 90. npre_sum adds the pre-period counts over the inputs, 0
    // + 0 + 4 + 5 = 9, whereas K takes the largest one.
    g13bez(mr, mt, 4, 100, &k, &nw, &next, &npre_sum);
    EXPECT_EQ(k, 15);  // q + s Q beats the largest pre-period count 5
    EXPECT_EQ(nw, 75);
    EXPECT_EQ(next, 90);
    EXPECT_EQ(npre_sum, 9);
    const Integer small[7] = {1, 0, 1, 0, 0, 0, 0};
    // With q = 1 and no seasonal part the moving average needs one value, so the inputs decide K;
    // without inputs, in the call below, K falls back to that 1.
    g13bez(small, mt, 4, 10, &k, &nw, &next, &npre_sum);
    EXPECT_EQ(k, 5);  // the pre-period count of the last input
    g13bez(small, nullptr, 0, 10, &k, &nw, &next, &npre_sum);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(npre_sum, 0);
}

// The caller's parameter list and the internal vector hold the same parameters in different
// orders. g13bem gives for each list entry its kind, its series (0 for the output's own) and its
// internal position, and the expected vectors here pin down both orders.
TEST(ModelCounts, ParameterListsAndInternalPositions) {
    // p 1, q 1, Q 1 (s 4); inputs: kind 2 (nw 1, nd 1), kind 1, kind 3 (b 1,
    // nw 0, nd 2: 3 parameters, 2 pre-period values).
    const Integer mr[7] = {1, 0, 1, 0, 0, 1, 4};
    const Integer mt[12] = {0, 5, 1, 1, 5, 0, 1, 5, 2, 2, 1, 3};
    // The arrays have exactly the 11 entries the list needs and start at -1, a value that is not a
    // kind, so an entry that was not written can be told apart.
    IVec kind(11, -1), series(11, -1);
    std::vector<int64_t> pos(11, -1);
    int64_t nlist = 0, ninternal = 0;
    g13bem(mr, mt, 3, FALSE, kind.data(), series.data(), pos.data(), &nlist, &ninternal);
    // para: phi theta stheta | w0 w1 d1 | c1 | w0 d1 d2 | constant
    EXPECT_EQ(nlist, 11);
    // Kinds 1 to 4 are phi, theta, sphi and stheta, 5 is the single coefficient of a kind-1 input,
    // 6 an omega, 7 a delta and 8 the constant. This model has no sphi, so 3 is absent.
    EXPECT_EQ(kind, (IVec{1, 2, 4, 6, 6, 7, 5, 6, 7, 7, 8}));
    EXPECT_EQ(series, (IVec{0, 0, 0, 1, 1, 1, 2, 3, 3, 3, 0}));
    // internal: K = max(1 + 4, 2) = 5 pre-sample | constant 5 | kind-1 6 |
    // pre-period 7, 8 | transfer 9..14 | arima 15..17
    EXPECT_EQ(pos, (std::vector<int64_t>{15, 16, 17, 9, 10, 11, 6, 12, 13, 14, 5}));
    EXPECT_EQ(ninternal, 18);

    // Cleared again because the first call left 8 in kind[10]; without this the check that the
    // constant is not listed would see that old value.
    std::fill(kind.begin(), kind.end(), -1);
    g13bem(mr, mt, 3, TRUE, kind.data(), series.data(), pos.data(), &nlist, &ninternal);
    EXPECT_EQ(nlist, 10);  // the fixed constant is not listed
    EXPECT_EQ(kind[10], -1);
    EXPECT_EQ(pos[6], 5);  // the kind-1 coefficient moves up
    EXPECT_EQ(ninternal, 17);

    // Differencing alone needs no pre-sample values and has no coefficients, so the estimated
    // constant is the whole list and sits at internal position 0.
    const Integer none[7] = {0, 1, 0, 0, 0, 0, 0};
    g13bem(none, nullptr, 0, FALSE, kind.data(), series.data(), pos.data(), &nlist, &ninternal);
    EXPECT_EQ(nlist, 1);
    EXPECT_EQ(kind[0], 8);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(ninternal, 1);
}

// g13aez joins the groups in the order phi, theta, sphi, stheta; a group of length 0 may be null
// and takes no room.
TEST(ModelArrays, GatherAndJoin) {
    const double phi[2] = {1, 2}, theta[1] = {3}, stheta[2] = {4, 5};
    Vec out(5, kNaN);
    g13aez(phi, 2, theta, 1, nullptr, 0, stheta, 2, out.data());
    EXPECT_EQ(out, (Vec{1, 2, 3, 4, 5}));

    Vec j(6, kNaN);
    const double a[2] = {7, 8}, b[3] = {9, 10, 11};
    g13bek(a, 2, b, 3, j.data());
    EXPECT_EQ(Vec(j.begin(), j.begin() + 5), (Vec{7, 8, 9, 10, 11}));
    // In place: out is a, and b (overlapping out) is appended.
    Vec buf = {1, 2, 3, 4, 5, 6};
    // The source overlaps the destination one place to its right: 4, 5, 6 move from positions 3..5
    // to 2..4. The copy must not overwrite a value before reading it, and the last 6 is the old
    // element, left because only five values are written.
    g13bek(buf.data(), 2, buf.data() + 3, 3, buf.data());
    EXPECT_EQ(buf, (Vec{1, 2, 4, 5, 6, 6}));
    g13bek(nullptr, 0, b, 3, j.data());
    EXPECT_EQ(Vec(j.begin(), j.begin() + 3), (Vec{9, 10, 11}));
}

TEST(TransferFilter, MatchesLfilter) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "filter") continue;
        Fields f(row, 1);
        // Each declarator is evaluated fully before the next, so the fields are read from left to
        // right. Passing these reads as arguments of one call would lose that order.
        const auto r = static_cast<Integer>(f.integer()), b = static_cast<Integer>(f.integer()),
                   nw = static_cast<Integer>(f.integer()), nd = static_cast<Integer>(f.integer());
        const auto n = static_cast<std::size_t>(f.integer()), npre = static_cast<std::size_t>(f.integer());
        // A kind-1 input has one coefficient; the others have nw + 1 omegas followed by nd deltas,
        // so nw = 1 and nd = 2 make 4 values.
        const Vec par = f.reals(r == 1 ? 1 : static_cast<std::size_t>(nw + nd + 1));
        const Vec xpre = f.reals(npre), x = f.reals(n), z_want = f.reals(npre + n);
        // The input as a column of a matrix with three columns.
        Vec column(3 * n, kNaN);
        // The series fills the middle column and its neighbours stay NaN, so a wrong stride or
        // start reaches the result as NaN. The call below gets the address of element 1 with
        // stride 3.
        for (std::size_t t = 0; t < n; ++t) column[3 * t + 1] = x[t];
        Vec z(npre + n, kNaN);
        g13bel(r, b, nw, nd, par.data(), column.data() + 1, 3, static_cast<Integer>(n),
               npre > 0 ? xpre.data() : nullptr, z.data());
        expect_close(z, z_want, 1e-14, "line " + std::to_string(row.line));
        ++cases;
    }
    // A lower bound on the rows found, since the loop would pass without testing anything if the
    // table had no row of this group.
    EXPECT_GE(cases, 8);
}

TEST(ArmaRecursions, ResidualsAndDerivativesMatchLfilter) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "arma") continue;
        Fields f(row, 1);
        // The row gives the season first, then p, q, P and Q. The two differencing orders stay 0,
        // because the recursions are tested on a series w taken as already differenced.
        Integer mr[7] = {0, 0, 0, 0, 0, 0, 0};
        mr[6] = static_cast<Integer>(f.integer());
        mr[0] = static_cast<Integer>(f.integer());
        mr[2] = static_cast<Integer>(f.integer());
        mr[3] = static_cast<Integer>(f.integer());
        mr[5] = static_cast<Integer>(f.integer());
        const auto n = static_cast<std::size_t>(f.integer());
        const std::size_t npar = static_cast<std::size_t>(mr[0] + mr[2] + mr[3] + mr[5]);
        const Vec par = f.reals(npar), w = f.reals(n), u_want = f.reals(n), a_want = f.reals(n);
        // The wanted derivatives form npar rows of n values, with the coefficients in the order of
        // par, so a group that starts at coefficient at occupies at * n up to (at + rows) * n.
        const Vec d_want = f.reals(npar * n);
        const std::string where = "line " + std::to_string(row.line);
        Vec u(n, kNaN), a(n, kNaN);
        // Selector 0 computes the two stages u and a without derivatives, so d and work may be
        // null. The arrays it fills are handed on to the derivative calls below.
        g13aeu(0, par.data(), mr, w.data(), static_cast<Integer>(n), u.data(), a.data(), nullptr, nullptr);
        expect_close(u, u_want, 1e-14, where + " u");
        expect_close(a, a_want, 1e-14, where + " a");
        // Each group's derivatives, rows in coefficient order.
        const Integer sizes[4] = {mr[0], mr[2], mr[3], mr[5]};
        std::size_t at = 0;
        for (Integer g = 0; g < 4; ++g) {
            const std::size_t rows = static_cast<std::size_t>(sizes[g]);
            // The extra last element guards against writing past the group. It also gives a group
            // without coefficients a non-empty array, so such a group is called too and must leave
            // the guard untouched.
            Vec d(rows * n + 1, kNaN), work(n, kNaN);
            g13aeu(g + 1, par.data(), mr, w.data(), static_cast<Integer>(n), u.data(), a.data(), d.data(),
                   work.data());
            EXPECT_TRUE(std::isnan(d[rows * n])) << "nothing written past the group";
            // The guard is dropped so that the sizes agree in expect_close.
            d.pop_back();
            expect_close(d, Vec(d_want.begin() + at * n, d_want.begin() + (at + rows) * n), 1e-12,
                         where + " group " + std::to_string(g + 1));
            at += rows;
        }
        ++cases;
    }
    EXPECT_GE(cases, 6);
}

// The sign of the result classifies the operator 1 - c1 B - ... - ck B^k: -1 for a root inside the
// unit circle, 0 for one on it, 1 otherwise. The reference classes come from computed roots, so
// they do not share the recursion's method.
TEST(StationarityTest, MatchesPolynomialRoots) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "roots") continue;
        Fields f(row, 1);
        const long want = f.integer();
        const auto k = static_cast<Integer>(f.integer());
        const Vec c = f.reals(static_cast<std::size_t>(k));
        Vec work(static_cast<std::size_t>(k), kNaN);
        EXPECT_EQ(g13aex(c.data(), k, 1000.0, work.data()), want) << "line " << row.line;
        ++cases;
    }
    EXPECT_GE(cases, 80);
}

TEST(StationarityTest, Boundaries) {
    double work[4];
    const double one[1] = {1.0}, minus_one[1] = {-1.0}, beyond[1] = {1.5};
    EXPECT_EQ(g13aex(one, 1, 1000.0, work), 0);
    EXPECT_EQ(g13aex(minus_one, 1, 1000.0, work), 0);
    EXPECT_EQ(g13aex(beyond, 1, 1000.0, work), -1);
    EXPECT_EQ(g13aex(one, 0, 1000.0, work), 1);  // no coefficients
    // Within tol = |delta| eps of the circle counts as on it.
    const double eps = x02ajc();
    // With |delta| = 1000 the band is 1000 eps wide: an excess of 500 eps lies within it and
    // counts as on the circle, one of 4000 eps does not. The negative delta in the next call shows
    // that its sign is ignored.
    const double near[1] = {1.0 + 500.0 * eps}, far[1] = {1.0 + 4000.0 * eps};
    EXPECT_EQ(g13aex(near, 1, -1000.0, work), 0);
    EXPECT_EQ(g13aex(far, 1, 1000.0, work), -1);
    // (1 - B)(1 + B) = 1 - B^2: c = (0, 1), roots +-1, symmetric: 0.
    const double unit2[2] = {0.0, 1.0};
    EXPECT_EQ(g13aex(unit2, 2, 1000.0, work), 0);
    // (1 - B)(1 - 0.5 B) = 1 - 1.5 B + 0.5 B^2: a root on the circle and one
    // outside; the last coefficient is inside, then order 1 reaches 1.
    const double mixed[2] = {1.5, -0.5};
    // Reducing from order 2 to order 1 gives c1 / (1 - c2) = 1.5 / 1.5 = 1, so the boundary shows
    // up only after the reduction and not in the coefficients as given.
    EXPECT_EQ(g13aex(mixed, 2, 1000.0, work), 0);
    // (1 - B)(1 - 2 B): a root inside as well.
    const double inside[2] = {3.0, -2.0};
    EXPECT_EQ(g13aex(inside, 2, 1000.0, work), -1);
    // c_k = 1 without the symmetry: -1.
    const double lopsided[2] = {0.5, 1.0};
    // The operator 1 - 0.5 B - B^2 has roots near 0.78 and -1.28. Their product has size 1, which
    // is why the last coefficient alone cannot tell this case from both roots lying on the circle.
    EXPECT_EQ(g13aex(lopsided, 2, 1000.0, work), -1);
    // A NaN coefficient is no stationary operator.
    const double nan1[1] = {kNaN}, nan2[3] = {kNaN, 0.1, 0.2};
    // A NaN compares false with everything, so a plain test for being too large would let it
    // through. In nan2 the last coefficient, 0.2, is acceptable and the NaN sits further down.
    EXPECT_EQ(g13aex(nan1, 1, 1000.0, work), -1);
    EXPECT_EQ(g13aex(nan2, 3, 1000.0, work), -1);
    // The coefficients are not changed.
    const double c[3] = {0.5, -0.2, 0.1};
    g13aex(c, 3, 1000.0, work);
    EXPECT_EQ(c[0], 0.5);
}

// The two sides are judged differently at the boundary: an autoregressive operator may have a root
// on the circle, a moving average one may not. A failure in any of the four groups gives 10.
TEST(StationarityTest, ArimaGroupsAndDeltas) {
    double work[4];
    // phi = 1.0 passes (boundary), theta = 1.0 fails; sphi and stheta alike.
    const Integer mr_phi[7] = {1, 0, 0, 0, 0, 0, 0}, mr_theta[7] = {0, 0, 1, 0, 0, 0, 0};
    const Integer mr_sphi[7] = {0, 0, 0, 1, 0, 0, 4}, mr_stheta[7] = {0, 0, 0, 0, 0, 1, 4};
    const double one[1] = {1.0}, half[1] = {0.5};
    EXPECT_EQ(g13aey(one, mr_phi, 1000.0, work), 0);
    EXPECT_EQ(g13aey(one, mr_theta, 1000.0, work), 10);
    EXPECT_EQ(g13aey(one, mr_sphi, 1000.0, work), 0);
    EXPECT_EQ(g13aey(one, mr_stheta, 1000.0, work), 10);
    EXPECT_EQ(g13aey(half, mr_theta, 1000.0, work), 0);
    // All four groups, the third one outside.
    const Integer mr_all[7] = {1, 0, 1, 1, 0, 1, 4};
    // The coefficients follow each other as phi, theta, sphi, stheta, so 1.2 in the third place is
    // the seasonal autoregressive one.
    const double good[4] = {0.3, -0.4, 0.2, 0.6}, bad[4] = {0.3, -0.4, 1.2, 0.6};
    EXPECT_EQ(g13aey(good, mr_all, 1000.0, work), 0);
    EXPECT_EQ(g13aey(bad, mr_all, 1000.0, work), 10);
    const Integer mr_none[7] = {0, 2, 0, 0, 0, 0, 0};
    // The null list is allowed because d = 2 adds no coefficients, so there is nothing to read.
    EXPECT_EQ(g13aey(nullptr, mr_none, 1000.0, work), 0);

    // Deltas: input 1 kind 1 (ignored), input 2 delta 1.5 fails, input 3
    // on the boundary passes.
    const Integer mt[12] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 2, 3};
    // One row per input, omegas before deltas. The 9s would fail if they were tested as deltas;
    // the second row is w0, w1, d1; the third is w0 = 0.4, d1 = 1.0 and an unused NaN that must
    // not be looked at.
    const double tf[3 * 3] = {9.0, 9.0, 9.0, 0.5, 0.1, 0.3, 0.4, 1.0, kNaN};
    double tf_bad[9];
    std::copy(tf, tf + 9, tf_bad);
    // Element 3 * 1 + 2 = 5 is d1 of the second input, after its two omegas.
    tf_bad[5] = 1.5;
    EXPECT_EQ(g13ber(tf, 3, mt, 3, 1000.0, work), 0);
    EXPECT_EQ(g13ber(tf_bad, 3, mt, 3, 1000.0, work), 3);
}

// Each row carries a whole model, its data and the wanted responses, noise and state set. g13bej
// is run on it twice, once with room to spare and once with a state array one element short.
TEST(StateSet, MatchesAnIndependentModel) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "state") continue;
        const std::string where = row.text(1);
        Fields f(row, 2);
        const auto nseries = static_cast<Integer>(f.integer());
        const auto n = static_cast<Integer>(f.integer());
        const Integer nin = nseries - 1;
        Integer mr[7];
        for (Integer &v : mr) v = static_cast<Integer>(f.integer());
        IVec mt(static_cast<std::size_t>(4 * nin));
        for (Integer &v : mt) v = static_cast<Integer>(f.integer());
        const double c = f.real();
        const auto k = static_cast<std::size_t>(f.integer());
        const Vec tf = f.reals(static_cast<std::size_t>(6 * nin));
        // The number of pre-period values is not stored in the row but follows from the orders, so
        // it has to be summed before xpre can be read.
        std::size_t npre_sum = 0;
        for (Integer i = 0; i < nin; ++i) {
            Integer b, nw, nd, r;
            int64_t npar, nomega, npre;
            g13bex(mt.data(), nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
            npre_sum += static_cast<std::size_t>(npre);
        }
        const Vec xpre = f.reals(npre_sum);
        const Vec arma = f.reals(static_cast<std::size_t>(mr[0] + mr[2] + mr[3] + mr[5]));
        const Vec wpre = f.reals(k);
        const Vec xxy = f.reals(static_cast<std::size_t>(n * nseries));
        const Vec resp_want = f.reals(static_cast<std::size_t>(n * nin));
        const Vec noise_want = f.reals(static_cast<std::size_t>(n));
        const auto nstate_want = static_cast<Integer>(f.integer());
        const Vec state_want = f.reals(static_cast<std::size_t>(nstate_want));
        // Guards the layout: were a length above wrong, the later fields would be shifted and the
        // comparisons meaningless, so the test stops here.
        ASSERT_EQ(f.left(), 0u) << where;

        // The length the counts give is the whole set.
        int64_t lenstate = std::max<int64_t>(static_cast<int64_t>(mr[6]) * mr[5], mr[0]) +
                           static_cast<int64_t>(mr[6]) * (mr[3] + mr[4]) + mr[1] + mr[2];
        for (Integer i = 0; i < nin; ++i)
            if (mt[static_cast<std::size_t>(3 * nin + i)] != 1)
                lenstate += mt[static_cast<std::size_t>(i)] + mt[static_cast<std::size_t>(nin + i)] +
                            mt[static_cast<std::size_t>(2 * nin + i)];
        EXPECT_EQ(lenstate, nstate_want) << where;

        // One column wider than the number of inputs, so a callee that took the rows as packed
        // would put responses in the wrong places. The reference is packed, hence the different
        // strides in the comparison below.
        const Integer tdir = nin + 1;
        Vec resp(static_cast<std::size_t>(n * tdir), kNaN), noise(static_cast<std::size_t>(n), kNaN);
        // Two spare elements: the call is told of both, and the first must still be NaN
        // afterwards, which shows that writing stops at the set's length and not at the array's.
        Vec state(static_cast<std::size_t>(nstate_want) + 2, kNaN);
        Integer nstate = -1, status = -1;
        g13bej(mr, nseries, mt.data(), xxy.data(), n, nseries, tf.data(), 6, npre_sum ? xpre.data() : nullptr,
               arma.data(), c, k ? wpre.data() : nullptr, nin ? resp.data() : nullptr, tdir, noise.data(),
               state.data(), nstate_want + 2, &nstate, &status);
        EXPECT_EQ(status, 0) << where;
        EXPECT_EQ(nstate, nstate_want) << where;
        expect_close(noise, noise_want, 1e-13, where + " noise");
        for (Integer t = 0; t < n; ++t)
            for (Integer i = 0; i < nin; ++i)
                EXPECT_NEAR(resp[static_cast<std::size_t>(t * tdir + i)],
                            resp_want[static_cast<std::size_t>(t * nin + i)], 1e-13)
                    << where << " response " << t << "," << i;
        expect_close(Vec(state.begin(), state.begin() + nstate_want), state_want, 1e-12, where + " state");
        EXPECT_TRUE(std::isnan(state[static_cast<std::size_t>(nstate_want)])) << where;

        // Too short an array: the first values, status 11.
        if (nstate_want > 1) {
            // The guard above keeps at least one element here, so the array is short but not
            // empty. nstate then reports the number stored, not the number needed.
            Vec short_state(static_cast<std::size_t>(nstate_want - 1), kNaN);
            g13bej(mr, nseries, mt.data(), xxy.data(), n, nseries, tf.data(), 6,
                   npre_sum ? xpre.data() : nullptr, arma.data(), c, k ? wpre.data() : nullptr,
                   nin ? resp.data() : nullptr, tdir, noise.data(), short_state.data(), nstate_want - 1, &nstate,
                   &status);
            EXPECT_EQ(status, 11) << where;
            EXPECT_EQ(nstate, nstate_want - 1) << where;
            expect_close(short_state, Vec(state_want.begin(), state_want.end() - 1), 1e-12, where + " short");
        }
        ++cases;
    }
    // An exact count, unlike the lower bounds of the other tables: adding a state row means
    // changing it.
    EXPECT_EQ(cases, 4);
}

TEST(StateSet, EmptyPartsAndScratchFailure) {
    // No differencing, no ARMA part, no inputs: the state set is empty.
    const Integer mr[7] = {0, 0, 0, 0, 0, 0, 0};
    // With no model parts the noise is the output series itself. The constant 0.5 is passed but
    // not subtracted, so noise[3] is 4.0 and not 3.5.
    const double y[4] = {1, 2, 3, 4};
    double noise[4], state[1] = {kNaN};
    Integer nstate = -1, status = -1;
    g13bej(mr, 1, nullptr, y, 4, 1, nullptr, 0, nullptr, nullptr, 0.5, nullptr, nullptr, 0, noise, state, 1,
           &nstate, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nstate, 0);
    EXPECT_EQ(noise[3], 4.0);
    EXPECT_TRUE(std::isnan(state[0]));
    // A null state of length 0 with a non-empty set: status 11.
    const Integer mr_d[7] = {0, 1, 0, 0, 0, 0, 0};
    // d = 1 makes a set of one value, so a length of 0 is one too short and nothing is stored.
    g13bej(mr_d, 1, nullptr, y, 4, 1, nullptr, 0, nullptr, nullptr, 0.5, nullptr, nullptr, 0, noise, nullptr, 0,
           &nstate, &status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(nstate, 0);
    {
        // Makes the first allocation fail; the block confines this to the one call. State has room
        // here, so the status 6 comes from the scratch memory and not from the length.
        zor::test::AllocationFailure first(1);
        g13bej(mr_d, 1, nullptr, y, 4, 1, nullptr, 0, nullptr, nullptr, 0.5, nullptr, nullptr, 0, noise, state, 1,
               &nstate, &status);
    }
    EXPECT_EQ(status, 6);
    EXPECT_EQ(nstate, 0);
}

namespace {

// What the print function saw on its last call, with a running count of calls. The print flags
// start at -1, neither TRUE nor FALSE, so a flag that was not set cannot pass for either.
struct Seen {
    int calls = 0;
    Zor_Boolean it_prt = -1, sol_prt = -1;
    Integer iter = 0;
    Integer flag = 0;
};
// Shared between record_print and the test that installs it. calls accumulates over calls, so the
// test resets the object before its first one.
Seen seen;

void record_print(const Zor_G13_MonitorState *st, Zor_Comm *comm) {
    ++seen.calls;
    seen.it_prt = comm->it_prt;
    seen.sol_prt = comm->sol_prt;
    seen.iter = st->iter;
    seen.flag = comm->flag;
}

// Value-initialised, so error starts at 0 and a later non-zero value comes from the printing. A
// name too long for the field is cut off, not written past its end.
Zor_PrintFile report_file(const char *name) {
    Zor_PrintFile f{};
    std::snprintf(f.name, sizeof f.name, "%s", name);
    f.chapter = "G13";
    return f;
}

}  // namespace

TEST(Reports, IterationAndFinalReportTexts) {
    zor::test::WorkInTempDir dir;
    // para: phi | omega series 1, delta series 1 | coefficient series 2 |
    // constant (fixed).
    double para[5] = {0.5, 1.25, -0.25, 2.0, 3.5}, sd[5] = {0.1, 0.2, 0.3, 0.4, 0.0};
    Integer kind[4] = {1, 6, 7, 5}, series[4] = {0, 1, 1, 2};
    // Five parameters but four list entries: the fifth has no kind or series and is printed as the
    // fixed constant.
    Zor_G13_MonitorState st{3, 12.5, 13.0, para, sd, 17.0, 5, 4, kind, series};

    Zor_PrintFile file = report_file("full.r");
    g13bfx(1, &st, Zor_Soln_Iter_Full, nullptr, nullptr, &file);
    // Both reports go to the same file, so the expected text also shows that the second call
    // appends and does not start the file afresh.
    g13bfx(2, &st, Zor_Soln_Iter_Full, nullptr, nullptr, &file);
    EXPECT_EQ(file.error, 0);
    EXPECT_EQ(read_file("full.r"),
              "Iter =   3     Residual =   1.250000e+01     Objf =   1.300000e+01\n"
              "\nphi                     5.000000e-01\n"
              "omega      series   1   1.250000e+00\n"
              "delta      series   1  -2.500000e-01\n"
              "omega/si   series   2   2.000000e+00\n"
              "constant                3.500000e+00\n\n"
              "\n\nThe number of iterations carried out is    3\n\n"
              "The final values of the parameters and their standard deviations are\n\n"
              "   i            para[i]                 sd\n"
              "   1            0.500000            0.100000\n"
              "   2            1.250000            0.200000\n"
              "   3           -0.250000            0.300000\n"
              "   4            2.000000            0.400000\n"
              "   5            3.500000            0.000000\n"
              "\n\nThe residual sum of squares =     1.250000e+01\n\n"
              "The objective function =     1.300000e+01\n\n"
              "The degrees of freedom =    17.00\n");

    // Each level prints what it should.
    struct Case {
        // The three texts searched for below each occur in one part of the output: the iteration
        // line, the parameter list or the final report.
        Zor_PrintLevel level;
        bool iteration, parameters, final_report;
    } cases[] = {{Zor_NoPrint, false, false, false},    {-1, false, false, false},
                 {Zor_Soln, false, false, true},        {Zor_Iter, true, false, false},
                 {Zor_Soln_Iter, true, false, true},    {Zor_Soln_Iter_Full, true, true, true},
                 {Zor_Iter_Long, false, false, false}};
    for (const auto &c : cases) {
        // Adding 1 keeps the name free of a minus sign for level -1. A name per level is needed
        // because reports are appended, and one level's text would otherwise be found under the
        // next.
        const std::string name = "level" + std::to_string(c.level + 1) + ".r";
        Zor_PrintFile f = report_file(name.c_str());
        g13bfx(1, &st, c.level, nullptr, nullptr, &f);
        g13bfx(2, &st, c.level, nullptr, nullptr, &f);
        const std::string text = read_file(name.c_str());
        EXPECT_EQ(text.find("Iter =") != std::string::npos, c.iteration) << c.level;
        EXPECT_EQ(text.find("omega/si") != std::string::npos, c.parameters) << c.level;
        EXPECT_EQ(text.find("degrees of freedom") != std::string::npos, c.final_report) << c.level;
    }

    // The estimated constant and a plain parameter of every kind.
    double para8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Here the list is as long as the parameters, so the constant is printed from its kind 8 and
    // not as the unlisted last one. Series 0 leaves the series column blank.
    Integer kind8[8] = {1, 2, 3, 4, 5, 6, 7, 8}, series0[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    Zor_G13_MonitorState st8{-1, 1.0, 2.0, para8, para8, 3.0, 8, 8, kind8, series0};
    Zor_PrintFile f8 = report_file("kinds.r");
    g13bfx(1, &st8, Zor_Soln_Iter_Full, nullptr, nullptr, &f8);
    EXPECT_EQ(read_file("kinds.r"),
              "Iter =  -1     Residual =   1.000000e+00     Objf =   2.000000e+00\n"
              "\nphi                     1.000000e+00\n"
              "theta                   2.000000e+00\n"
              "sphi                    3.000000e+00\n"
              "stheta                  4.000000e+00\n"
              "omega/si                5.000000e+00\n"
              "omega                   6.000000e+00\n"
              "delta                   7.000000e+00\n"
              "constant                8.000000e+00\n\n");
}

TEST(Reports, PrintFunctionTakesThePlaceOfTheReport) {
    zor::test::WorkInTempDir dir;
    double para[1] = {0.5}, sd[1] = {0.1};
    Integer kind[1] = {8}, series[1] = {0};
    Zor_G13_MonitorState st{4, 1.0, 2.0, para, sd, 9.0, 1, 1, kind, series};
    Zor_PrintFile file = report_file("none.r");
    Zor_Comm comm{};
    comm.flag = 77;
    seen = Seen{};
    // Zor_Soln prints no iteration report by itself, yet the print function is called: with one
    // installed the level matters only as none or not none, and the flags in comm tell it which
    // report is due.
    g13bfx(1, &st, Zor_Soln, record_print, &comm, &file);  // every level but none
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.it_prt, TRUE);
    EXPECT_EQ(seen.sol_prt, FALSE);
    EXPECT_EQ(seen.iter, 4);
    EXPECT_EQ(seen.flag, 77);  // no other field touched
    // With a null comm the function still receives a valid record with its flags set, so
    // record_print can read it without a test.
    g13bfx(2, &st, Zor_Iter, record_print, nullptr, &file);  // a record of its own
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.it_prt, FALSE);
    EXPECT_EQ(seen.sol_prt, TRUE);
    // Neither a level of none nor an event other than 1 and 2 reaches the print function, so the
    // count stays at 2.
    g13bfx(2, &st, Zor_NoPrint, record_print, &comm, &file);
    g13bfx(3, &st, Zor_Soln, record_print, &comm, &file);
    EXPECT_EQ(seen.calls, 2);
    // The file is created by printing, not by report_file, so its absence shows that the default
    // report was not written as well.
    std::ifstream none("none.r");
    EXPECT_FALSE(none.good()) << "nothing printed";
}

// g13bfx has no error argument, so a failure to open the output is reported through the error
// field of the print record. The name stdin stands for a stream that cannot be appended to.
TEST(Reports, OutputFailureIsLeftInTheRecord) {
    double para[1] = {0.5}, sd[1] = {0.1};
    Integer kind[1] = {8}, series[1] = {0};
    Zor_G13_MonitorState st{0, 1.0, 2.0, para, sd, 9.0, 1, 1, kind, series};
    Zor_PrintFile file = report_file("stdin");
    g13bfx(2, &st, Zor_Soln, nullptr, nullptr, &file);
    EXPECT_EQ(file.error, ZE_NOT_APPEND_FILE);
}
