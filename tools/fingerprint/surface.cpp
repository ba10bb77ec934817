// The fingerprint's cases of the bicubic spline surface (e01, e02): the grid
// interpolant and its sweeps and band tools, evaluation at points, on grids
// and in panel order with the panel sort, and the rank-deficient band solve
// of the scattered smoothing fit, the smoothing splines on a grid and on
// scattered points, each with its argument errors.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// Runs the bicubic spline routines on fixed or seeded inputs and feeds what they return into a
// Hash, so that a changed number or error code reaches the fingerprint. Inputs come from
// surface_value through grid, or from an Lcg with a set seed. Fitted splines go through
// hash_spline, mostly on to evaluate as well, and their arrays are then freed by release. Output
// arrays are preset to marks such as 7.0, so entries a routine leaves unwritten show too. The
// order of calls fixes the order of hashing, so moving a case changes the result. kEntries ties
// the functions to routine names, and kSurface hands out the table.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Frees the three arrays with std::free and nulls the pointers, so a second call on the same
// struct does nothing. It fits splines whose arrays a fitting routine allocated; one pointed at
// std::vector storage must not come here. The counts nx and ny stay as they were.
void release(Zor_2dSpline &s) {
    std::free(s.lamda);
    std::free(s.mu);
    std::free(s.c);
    s.lamda = s.mu = s.c = nullptr;
}

// The counts are hashed first, so even a spline without arrays leaves a trace. A cubic spline with
// nx knots has nx - 4 coefficients in that direction: 9 by 8 knots give 5 * 4 = 20 values of c.
// Once the arrays are set, both counts must be at least 4, or the unsigned casts turn a negative
// length into a huge one.
void hash_spline(Hash &h, const Zor_2dSpline &s) {
    h.num(s.nx), h.num(s.ny);
    if (s.lamda == nullptr || s.mu == nullptr || s.c == nullptr) return;
    h.array(s.lamda, static_cast<std::size_t>(s.nx));
    h.array(s.mu, static_cast<std::size_t>(s.ny));
    h.array(s.c, static_cast<std::size_t>(s.nx - 4) * static_cast<std::size_t>(s.ny - 4));
}

// The polynomial part has degree at most two in either variable, which a bicubic spline can
// reproduce. The sine term is not a polynomial, so fits keep a real approximation error and
// smoothing has something to trade against.
double surface_value(double x, double y) { return 1.0 + 2.0 * x - y + 0.5 * x * x * y + std::sin(3.0 * x * y); }

// A grid of mx by my points, slightly uneven.
void grid(Integer mx, Integer my, std::vector<double> &x, std::vector<double> &y, std::vector<double> &f) {
    // Both counts must be at least 2, because the spacing below divides by mx - 1 and my - 1.
    x.resize(static_cast<std::size_t>(mx));
    y.resize(static_cast<std::size_t>(my));
    // Multiplying by 2.0 before dividing keeps the quotient in floating point. With mx = 5, x[1]
    // is -1 + 0.5 + 0.05 * sin(1), about -0.458. The wobble changes by less than 0.05 from one
    // point to the next, so x keeps increasing while the even step 2 / (mx - 1) is larger than
    // that; at mx = 11 the step is 0.2.
    for (Integer i = 0; i < mx; ++i) x[i] = -1.0 + 2.0 * i / (mx - 1) + 0.05 * std::sin(i);
    for (Integer j = 0; j < my; ++j) y[j] = 0.5 + 1.5 * j / (my - 1) + 0.03 * std::cos(j);
    // The values are appended, so what a previous grid left in f has to go first.
    f.clear();
    // y runs fastest: the value at (x[i], y[j]) lands in f[i * my + j], the layout the fitting
    // calls are given.
    for (Integer i = 0; i < mx; ++i)
        for (Integer j = 0; j < my; ++j) f.push_back(surface_value(x[i], y[j]));
}

// Point i of n equal steps from a to b, the ends exact.
double between(double a, double b, Integer i, Integer n) { return i == n ? b : a + (b - a) * i / n; }

// Points and grids over one spline: inside, on the edges and knots, outside.
void evaluate(Hash &h, Zor_2dSpline &s) {
    // With four knots at either end, the spline's domain runs from knot 3 to knot nx - 4, counted
    // from 0. With nx = 8 these are neighbours, knots 3 and 4, and there is no interior knot. The
    // arrays must exist, so callers come here only after a fit that left a spline.
    const double x0 = s.lamda[3], x1 = s.lamda[s.nx - 4], y0 = s.mu[3], y1 = s.mu[s.ny - 4];
    std::vector<double> px, py;
    // Seven by six points, 42 in all. between returns the upper end itself at the last step, so
    // rounding cannot push an edge point out of the domain.
    for (int a = 0; a <= 6; ++a)
        for (int b = 0; b <= 5; ++b) px.push_back(between(x0, x1, a, 6)), py.push_back(between(y0, y1, b, 5));
    // Adds the interior knots in x, where the choice of interval matters, on the lower y edge.
    // With nx = 8 the loop is empty.
    for (Integer k = 4; k < s.nx - 4; ++k) px.push_back(s.lamda[k]), py.push_back(y0);
    std::vector<double> ff(px.size(), 7.0);
    ZorError e = fresh();
    e02dec(static_cast<Integer>(px.size()), px.data(), py.data(), ff.data(), &s, &e);
    h.array(ff.data(), ff.size()), h.record(e);
    // One point outside, one NaN.
    const double bx[] = {x0, x1 + 1e-9, kNaN}, by[] = {y0, y1, y1};
    // With m = 2 the call meets a point 1e-9 past the upper x edge; m = 3 adds the NaN. Three
    // results are hashed both times, so for m = 2 the third should still be the preset 7.
    for (Integer m = 2; m <= 3; ++m) {
        double bf[3] = {7, 7, 7};
        e = fresh();
        e02dec(m, bx, by, bf, &s, &e);
        h.array(bf, 3), h.record(e);
    }
    // One-point directions, sizes below and above the order of the spline, and both shapes of a
    // long and a short side.
    for (Integer mx : {1, 4, 9})
        for (Integer my : {1, 3, 11}) {
            std::vector<double> gx, gy, gf(static_cast<std::size_t>(mx * my), 7.0);
            // For a single point, between would see i == n and return the upper edge. The weights
            // 0.3 and 0.7 place it inside the domain instead.
            for (Integer i = 0; i < mx; ++i) gx.push_back(mx == 1 ? 0.3 * x0 + 0.7 * x1 : between(x0, x1, i, mx - 1));
            for (Integer j = 0; j < my; ++j) gy.push_back(my == 1 ? 0.6 * y0 + 0.4 * y1 : between(y0, y1, j, my - 1));
            e = fresh();
            e02dfc(mx, my, gx.data(), gy.data(), gf.data(), &s, &e);
            h.array(gf.data(), gf.size()), h.record(e);
        }
    // Repeats its first value, as by repeats its last, so neither direction is strictly increasing
    // in the 3 by 3 call.
    const double gbad[] = {x0, x0, x1};
    double gf[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    e = fresh();
    e02dfc(3, 3, gbad, by, gf, &s, &e);
    h.array(gf, 9), h.record(e);
    e = fresh();
    // No points in x. The call is judged by its error alone, so gf is not hashed again.
    e02dfc(0, 3, gbad, by, gf, &s, &e);
    h.record(e);
}

// Interpolates grids of several sizes and evaluates the splines, then drives the routine into its
// errors, and last hands the evaluators hand-made knot sets without fitting at all.
void grid_interpolant(Hash &h) {
    for (Integer mx : {4, 5, 9})
        for (Integer my : {4, 7, 12}) {
            std::vector<double> x, y, f;
            grid(mx, my, x, y, f);
            // Zeroed, so the array pointers are null and release has nothing to free should the
            // fit stop before it allocates.
            Zor_2dSpline s{};
            ZorError e = fresh();
            e01dac(mx, my, x.data(), y.data(), f.data(), &s, &e);
            h.record(e);
            hash_spline(h, s);
            // evaluate reads the end knots through the pointers at once, so it must not run after
            // a failed fit.
            if (e.code == 0) evaluate(h, s);
            release(s);
        }
    // Argument errors: too few points, repeated and NaN abscissae.
    const double x[] = {0, 1, 2, 3, 4}, xr[] = {0, 1, 1, 3, 4}, xn[] = {0, 1, kNaN, 3, 4};
    // Sized for the largest case below, 5 by 5; the smaller cases use its start.
    const double f[25] = {};
    struct Bad {
        Integer mx, my;
        const double *x, *y;
    };
    const Bad bad[] = {{3, 4, x, x}, {4, 3, x, x}, {5, 5, xr, x}, {5, 5, x, xn}};
    for (const Bad &b : bad) {
        Zor_2dSpline s{};
        // A mark: hashing nx after the call tells whether a refused call still writes to the
        // spline.
        s.nx = 31;
        ZorError e = fresh();
        e01dac(b.mx, b.my, b.x, b.y, f, &s, &e);
        h.record(e), h.num(s.nx);
        release(s);
    }
    // The hook is armed with k just before the fit and reset with 0 right after it, so neither the
    // hashing nor the next case runs with it armed. Stepping k moves the failure through the
    // routine's allocations, and release clears up what was allocated before it.
    for (long k = 1; k <= 4; ++k) {
        Zor_2dSpline s{};
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        e01dac(5, 5, x, x, f, &s, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
        release(s);
    }
    // A spline whose knots are wrong in each way the evaluators check.
    const std::vector<std::vector<double>> lams = {{0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1},
                                                   {0, 0, 0, 0, 0, 1, 1, 1, 1},   {0, 0, 0, 0, 1, 1, 1, 1, 1},
                                                   {0, 0.1, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 0, kNaN, 0.5, 1, 1, 1, 1}};
    // Eight knots in y give 4 coefficients and nine in x give 5, hence the 20 values of c. With
    // all of them 1 and the B-splines summing to one, a spline on properly ordered knots has the
    // value 1 throughout its domain.
    std::vector<double> mu = {0, 0, 0, 0, 2, 2, 2, 2}, c(20, 1.0);
    // The first set is in order and serves as the reference. The others have an empty domain, an
    // interior knot on the lower end, one on the upper end, an outer knot out of order, and a NaN
    // as the lower end of the domain.
    for (const auto &l : lams) {
        std::vector<double> lam = l;
        Zor_2dSpline s{};
        // The arrays belong to the vectors lam, mu and c, so this spline must not be passed to
        // release.
        s.nx = 9, s.ny = 8, s.lamda = lam.data(), s.mu = mu.data(), s.c = c.data();
        const double px[] = {0.5, 0.25}, py[] = {1.0, 1.5};
        double ff[4] = {7, 7, 7, 7};
        ZorError e = fresh();
        e02dec(2, px, py, ff, &s, &e);
        h.array(ff, 4), h.record(e);
        e = fresh();
        e02dfc(2, 2, px + 1, py, ff, &s, &e);
        h.array(ff, 4), h.record(e);
    }
}

// The sweeps and the band tools of the grid interpolant on their own.
void grid_blocks(Hash &h) {
    std::vector<double> x, y, f;
    grid(6, 5, x, y, f);
    // Six points need six coefficients and so ten knots, of which eight sit at the ends: two
    // interior knots remain in x. Five points leave one in y. Taking them from x[2], x[3] and y[2]
    // skips the points next to the ends.
    const double xk[] = {x[2], x[3]}, yk[] = {y[2]};
    std::vector<double> c(30, 7.0), work(12 * 11, 7.0);
    // A value the routine is not expected to return, so that a flag left unset is seen.
    Integer flag = -3;
    e01daz(6, 5, x.data(), y.data(), f.data(), xk, yk, c.data(), work.data(), &flag);
    h.array(c.data(), c.size()), h.num(flag);
    // Searches and B-spline values.
    const double t[] = {0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1};
    for (double v : {0.0, 0.1, 0.3, 0.5, 0.7, 0.99, 1.0, kNaN}) {
        Integer j = 0;
        // This search is run just for values below the upper end 1.0; the comparison v == v is
        // false for NaN. The searches further down get the end and the NaN too.
        if (v == v && v < 1.0) {
            e01dau(11, t, v, &j);
            h.num(j);
        }
        // j is both the starting guess and the result, so it is set back to g before each search.
        // The guesses lie near the bottom, the middle and the top of the knots.
        for (Integer g : {1, 5, 10}) {
            j = g;
            e01dap(11, t, v, &j);
            h.num(j);
            j = g;
            e01dan(11, t, v, &j);
            h.num(j);
            j = g;
            e02dfv(11, t, 1.0, v, &j);
            h.num(j);
        }
        h.num(e02zaz(11, t, v));
    }
    // The eight knots t[2] to t[9] around the interval from 0.3 to 0.7. The interval lies between
    // win[3] and win[4], and the values of v tried below stay within it.
    const double win[] = {0, 0, 0.3, 0.3, 0.7, 1, 1, 1};
    for (double v : {0.3, 0.4, 0.5, 0.69}) {
        double b[4] = {7, 7, 7, 7};
        e01dav(4, win, v, b);
        h.array(b, 4);
        // Builds the B-spline values order by order from the order 1 value, which is 1. Each order
        // reuses r, so k must rise by one at a time. The start win + 4 - k keeps the interval
        // centred among 2k knots: for k = 2 they are 0.3, 0.3, 0.7 and 1.
        double r[4] = {1, 7, 7, 7};
        for (Integer k = 2; k <= 4; ++k) {
            e01dat(k, win + 4 - k, v, r);
            h.array(r, 4);
        }
    }
    // Knot windows, knot placement and the point range.
    const double interior[] = {0.2, 0.45, 0.8};
    // Three interior knots cut 0 to 1 into four intervals, and l picks one of them. w8 is not
    // preset, so hashing all eight entries relies on e01dam filling the window.
    for (Integer l = 0; l <= 3; ++l) {
        double w8[8];
        e01dam(4, 3, 0.0, 1.0, interior, l, w8);
        h.array(w8, 8);
    }
    // Holds two tied pairs, at 0.1 and 0.7, and pw gives zero weight to one of the 0.1 points and
    // to 0.55. Within 0.05 to 0.95 lie the eight points px[1] to px[8], with six different values,
    // of which five keep a nonzero weight.
    const double px[] = {0.0, 0.1, 0.1, 0.25, 0.4, 0.55, 0.7, 0.7, 0.9, 1.0};
    const double pw[] = {1, 1, 0, 1, 1, 0, 1, 1, 1, 1};
    for (Integer stride : {0, 1}) {
        Integer first = -1, count = -1, distinct = -1, fl = -1;
        e01dax(0.05, 0.95, 10, px, pw, stride, &first, &count, &distinct, &fl);
        h.num(first), h.num(count), h.num(distinct), h.num(fl);
        // Up to three knots are asked for but three are always hashed, so the unused places should
        // keep their 7.
        for (Integer ni : {0, 1, 3}) {
            double knots[3] = {7, 7, 7};
            e01day(4, ni, 10, px, pw, stride, 1, 8, knots);
            h.array(knots, 3);
        }
    }
    // Decreasing abscissae, for the order check.
    const double down[] = {0.5, 0.2};
    Integer first = -1, count = -1, distinct = -1, fl = -1;
    e01dax(0.0, 1.0, 2, down, pw, 0, &first, &count, &distinct, &fl);
    h.num(first), h.num(count), h.num(distinct), h.num(fl);
    // One sweep: rows added to a cleared band, tested, back-substituted.
    const Integer n = 7, k = 4, nrhs = 2;
    // The band has k entries more than the n * k that are cleared. They should stay 7, which shows
    // that clearing stops in time.
    std::vector<double> band(static_cast<std::size_t>(n * k + k), 7.0), r(static_cast<std::size_t>(n * nrhs), 7.0);
    e01daq(n, nrhs, n * k, band.data(), r.data(), 1, n);
    h.array(band.data(), band.size()), h.array(r.data(), r.size());
    Integer lastcol = 0;
    for (Integer i = 0; i < 9; ++i) {
        const double xv = i / 8.0;
        double b[4];
        Integer j = 0;
        // The search needs a value below the upper end, so 1.0 is replaced for finding the
        // interval, while e01dav still gets the true xv. Both then agree on the last interval, 0.7
        // to 1.
        e01dau(11, t, xv < 1.0 ? xv : 0.999999, &j);
        // j counts knots from 1, so the interval runs from t[j - 1] to t[j] and the window of
        // eight starts at t[j - 4]. For xv = 0, j = 4 gives the window from t[0] and first column
        // j1 = 1; for xv = 1, j = 7 gives j1 = 4, and the four values fill row[3] to row[6].
        e01dav(4, t + j - 4, xv, b);
        std::vector<double> row(static_cast<std::size_t>(n), 0.0);
        const Integer j1 = j - 3;
        for (Integer q = 0; q < 4 && j1 - 1 + q < n; ++q) row[j1 - 1 + q] = b[q];
        const double rhs[2] = {std::cos(xv), xv * xv};
        double d[2];
        // lastcol, band and r carry the triangle from row to row, so none of them is reset within
        // the loop. The points increase, so j1 never goes back.
        e01dar(n, k, j1, row.data(), nrhs, rhs, 1, &lastcol, band.data(), r.data(), 1, n, d);
        h.num(lastcol);
    }
    h.array(band.data(), band.size()), h.array(r.data(), r.size());
    Integer sflag = -1;
    e01das(n, k, band.data(), &sflag);
    h.num(sflag);
    // Back-substitution divides by the diagonal, so it is tried only when the test above finds the
    // triangle usable. It works on a copy, as both values of first_rows start from the same
    // right-hand sides.
    if (sflag == 0)
        for (Integer first_rows : {0, 2}) {
            std::vector<double> rr = r;
            e01dal(n, k, band.data(), nrhs, first_rows, rr.data(), 1, n);
            h.array(rr.data(), rr.size());
        }
    // A band of zeros has no usable diagonal, the other outcome of the test.
    std::vector<double> zero(static_cast<std::size_t>(n * k), 0.0);
    e01das(n, k, zero.data(), &sflag);
    h.num(sflag);
    // The whole one-direction fit, and a sweep whose last B-spline is never
    // reached (singular).
    const double fx[] = {0.0, 0.02, 0.05, 0.07, 0.1}, ff[] = {1, 2, 3, 4, 5};
    // The points span 0 to 0.1. A knot at 0.05 splits them; one at 0.5 lies beyond the data. Five
    // coefficients are sought from five points, with four band entries per row, hence bnd[20]. rr
    // is not preset, so it is hashed only after success.
    for (double knot : {0.05, 0.5}) {
        double rr[5], bnd[20], window[8], row[5], d[1];
        Integer wf = -1;
        e01daw(4, 0.0, 0.1, 5, fx, 1, ff, 1, 1, 1, &knot, rr, 1, 1, bnd, window, row, d, &wf);
        h.num(wf);
        if (wf == 0) h.array(rr, 5);
    }
}

// Point and grid evaluation without checks, and the grid pieces.
void evaluation_blocks(Hash &h) {
    const double lam[] = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    const double mu[] = {-1, -1, -1, -1, 0, 0.5, 2, 2, 2, 2};
    // Nine knots in x and ten in y give 5 by 6 coefficients. The x index strides by 6 and the y
    // index by 1, as the calls below state.
    std::vector<double> c(5 * 6);
    Lcg g(91);
    g.fill(c.data(), c.size());
    const double px[] = {0.0, 0.2, 0.4, 0.7, 1.0}, py[] = {-1.0, -0.5, 0.0, 0.5, 2.0};
    double ff[30];
    double work[64];
    Integer iwork[64];
    e02dez(5, 1, 1.0, lam, 2, 2.0, mu, c.data(), 6, 1, px, py, ff, work, iwork);
    h.array(ff, 5);
    e02dfz(4, 1, 1.0, lam, 4, 2, 2.0, mu, c.data(), 6, 1, 5, px, 5, py, ff, 5, 1, work, iwork);
    h.array(ff, 25);
    // The same surface with the directions exchanged: knots, points and both pairs of strides are
    // swapped together. The value at (px[i], py[j]) therefore lands in ff[i * 5 + j] as before.
    e02dfz(4, 2, 2.0, mu, 4, 1, 1.0, lam, c.data(), 1, 6, 5, py, 5, px, ff, 1, 5, work, iwork);
    h.array(ff, 25);
    double tab[20], bo[4], colsum[6];
    Integer idx[5], cols[6];
    e02dfy(4, 1, 1.0, lam, 4, 2, 2.0, mu, c.data(), 6, 1, 3, px, 5, py, ff, 5, 1, tab, bo, colsum, idx, cols);
    h.array(ff, 15), h.array(tab, 20), h.array(bo, 4), h.array(colsum, 6), h.array(idx, 5);
    Integer ncols = -1;
    // Points in two neighbouring intervals of mu, since 0.5 is itself a knot. Counting from 0, the
    // B-splines that are nonzero there are numbers 1 to 5 of six.
    const double few[] = {0.45, 0.5, 0.9};
    e02dfx(4, 6, mu, 2.0, 3, few, idx, &ncols, cols);
    // ncols starts at -1, and the test keeps a negative count from becoming a huge unsigned
    // length.
    h.num(ncols), h.array(idx, 3), h.array(cols, static_cast<std::size_t>(ncols > 0 ? ncols : 0));
    // Knot checks.
    const std::vector<std::vector<double>> knots = {
        {0, 0, 0, 0, 1, 1, 1, 1},    {0, 0, 0, 0, 0, 2, 2, 2, 2}, {0, 0, 0, 0, 2, 2, 2, 2, 2},
        {0, 0, 0, 0, 1, 0.5, 2, 2, 2, 2}, {0, 0, 0, 0, kNaN, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}};
    // The sets hold no interior knot, one on the lower end, one on the upper end, a decreasing
    // pair, a NaN and a double knot. Trying n - 1 as well makes the stated count disagree with the
    // knots.
    for (const auto &t : knots) {
        const Integer n = static_cast<Integer>(t.size());
        for (Integer nt : {n, n - 1}) {
            Integer r = 99;
            e02dfw(n, t[3], t[static_cast<std::size_t>(n - 4)], t.data(), nt, &r);
            h.num(r);
        }
    }
}

// Fits a spline, sorts scattered points into its panels with e02zac, and evaluates them through
// the list the sort made. The sort must come first, because e02dbc reads point.
void panel_order(Hash &h) {
    std::vector<double> x, y, f;
    grid(7, 6, x, y, f);
    Zor_2dSpline s{};
    ZorError e = fresh();
    e01dac(7, 6, x.data(), y.data(), f.data(), &s, &e);
    h.record(e);
    // nx knots hold nx - 8 interior ones and so nx - 7 intervals. Counts of 11 and 10, for
    // instance, make 4 * 3 = 12 panels.
    const Integer m = 12, panels = (s.nx - 7) * (s.ny - 7);
    std::vector<double> sx(m), sy(m);
    Lcg g(17);
    for (Integer i = 0; i < m; ++i) {
        // Turns a draw between -1 and 1 into a fraction of the data range, so the points stay
        // within the spline's domain.
        sx[i] = x.front() + (x.back() - x.front()) * 0.5 * (g.next() + 1.0);
        sy[i] = y.front() + (y.back() - y.front()) * 0.5 * (g.next() + 1.0);
    }
    // One point on the upper corner, where both coordinates equal the end of the domain.
    sx[3] = x.back(), sy[3] = y.back();
    // point holds m links, one per point, followed by one chain head per panel. Its indices count
    // from 1.
    std::vector<Integer> point(static_cast<std::size_t>(m + panels), -5), last(static_cast<std::size_t>(panels), -5);
    e = fresh();
    e02zac(s.nx, s.ny, s.lamda, s.mu, m, sx.data(), sy.data(), point.data(), last.data(), &e);
    h.record(e), h.array(point.data(), point.size()), h.array(last.data(), last.size());
    std::vector<double> ff(static_cast<std::size_t>(m), 7.0);
    e = fresh();
    e02dbc(m, sx.data(), sy.data(), ff.data(), point.data(), &s, &e);
    h.record(e), h.array(ff.data(), ff.size());
    // A chain that cycles, an entry out of range, a point outside.
    for (int fault = 0; fault < 3; ++fault) {
        std::vector<Integer> p = point;
        std::vector<double> fx = sx;
        // The first panel's chain starts at point 1, and the link of point 1 leads back to point
        // 1, so following it would never end.
        if (fault == 0) p[static_cast<std::size_t>(m)] = 1, p[0] = 1;
        // m + 3 is 15, past the twelve points.
        if (fault == 1) p[static_cast<std::size_t>(m)] = m + 3;
        // The lists are kept while point 5 moves out of the domain, so the evaluator has to notice
        // it from the coordinates.
        if (fault == 2) fx[5] = x.back() + 1.0;
        std::vector<double> fv(static_cast<std::size_t>(m), 7.0);
        e = fresh();
        e02dbc(m, fx.data(), sy.data(), fv.data(), p.data(), &s, &e);
        h.record(e), h.array(fv.data(), fv.size());
    }
    e = fresh();
    e02dbc(0, sx.data(), sy.data(), ff.data(), point.data(), &s, &e);
    h.record(e);
    // Argument errors of the sort.
    const double bad[] = {0, 0, 0, 0, 0.6, 0.3, 1, 1, 1, 1};
    // k = 0 passes interior knots that decrease from 0.6 to 0.3, k = 1 passes no points, and k = 2
    // passes seven knots, one short of the eight that a cubic spline's two ends take up.
    for (int k = 0; k < 3; ++k) {
        e = fresh();
        e02zac(k == 2 ? 7 : 10, 10, k == 0 ? bad : s.lamda, s.mu, k == 1 ? 0 : m, sx.data(), sy.data(),
               point.data(), last.data(), &e);
        h.record(e);
    }
    release(s);
}

void rank_deficient(Hash &h) {
    for (Integer n : {1, 4, 7})
        for (Integer w : {1, 3})
            for (double tol : {1e-3, 0.5}) {
                // One column more than the matrix needs. The whole band is hashed, so a write into
                // the spare column would show.
                const Integer L = n + 1;
                std::vector<double> band(static_cast<std::size_t>(w * L), 0.0), rhs(static_cast<std::size_t>(n));
                // The seed depends on n and w but not on tol, so both tolerances meet the same
                // system.
                Lcg g(static_cast<std::uint64_t>(n * 10 + w));
                for (Integer i = 0; i < n; ++i) {
                    // Fills the upper triangle by diagonals: element (i, j) goes to row w - 1 + i
                    // - j and column j, with the main diagonal in row w - 1. For n = 4, w = 3 and
                    // L = 5, element (0, 0) is band[10] and (0, 2) is band[2].
                    for (Integer j = i; j < n && j <= i + w - 1; ++j)
                        band[static_cast<std::size_t>((w - 1 + i - j) * L + j)] = g.next();
                    rhs[i] = g.next();
                }
                // Makes one diagonal entry tiny, in row n / 2, to bring the tolerance into play.
                // For n = 7 that is row 3; for n = 1 it is the whole matrix.
                band[static_cast<std::size_t>((w - 1) * L + n / 2)] = 1e-4;
                std::vector<double> coef(static_cast<std::size_t>(n), 7.0), wband(static_cast<std::size_t>(n * w)),
                    wrhs(static_cast<std::size_t>(n)), wrow(static_cast<std::size_t>(w));
                double sq = 7.0;
                Integer rank = -1;
                e02ddy(band.data(), rhs.data(), n, w, L, tol, coef.data(), &sq, &rank, wband.data(), wrhs.data(),
                       wrow.data());
                h.array(coef.data(), coef.size()), h.num(sq), h.num(rank), h.array(band.data(), band.size());
            }
    double sq = 7.0;
    Integer rank = -1;
    // An empty system with null arrays: sq and rank are then the whole result.
    e02ddy(nullptr, nullptr, 0, 3, 0, 1e-3, nullptr, &sq, &rank, nullptr, nullptr, nullptr);
    h.num(sq), h.num(rank);
}

// Codes after which a fit still leaves a spline to hash: success and five outcomes where the fit
// stopped early or short of its target. After other codes just the error is recorded, since
// evaluate would read knots that may not exist.
bool fit_kept(Integer code) {
    return code == 0 || code == ZE_NUM_KNOTS_2D_GT_RECT || code == ZE_NUM_KNOTS_2D_GT_SCAT ||
           code == ZE_NUM_COEFF_GT || code == ZE_SPLINE_COEFF_CONV || code == ZE_NO_ADDITIONAL_KNOTS;
}

// The smoothing spline on a grid: cold fits over a range of s, a warm
// sequence, a fit stopped by the knot limits, NaN data, argument errors and
// allocation failures.
void smoothing_grid(Hash &h) {
    std::vector<double> x, y, f;
    grid(11, 9, x, y, f);
    Lcg g(71);
    // Noise on top of the smooth surface, so the residual allowed by s decides how many knots a
    // fit takes.
    for (double &v : f) v += 0.05 * g.next();
    // comm and sp come in by reference: a warm start continues from the state the call before left
    // in them, so they must live across a sequence.
    auto fit = [&](Zor_StartKind start, double s, Integer nxest, Integer nyest, Zor_Comm &comm, Zor_2dSpline &sp,
                   const double *ff) {
        double rss = 7.0;
        ZorError e = fresh();
        e02dcc(start, 11, x.data(), 9, y.data(), ff, s, nxest, nyest, &rss, &comm, &sp, &e);
        h.record(e);
        if (fit_kept(e.code)) {
            h.num(rss);
            hash_spline(h, sp);
            evaluate(h, sp);
            h.array(comm.work, 4), h.array(comm.iwork, 3);
        }
    };
    // Frees the spline and both work arrays and nulls the pointers, so the pair can serve another
    // cold fit.
    auto drop = [](Zor_Comm &comm, Zor_2dSpline &sp) {
        release(sp);
        std::free(comm.work);
        std::free(comm.iwork);
        comm.work = nullptr;
        comm.iwork = nullptr;
    };
    // s bounds the residual sum of squares: 0 asks for interpolation, while 1e6 is so loose that
    // the plainest spline meets it. The knot limits 15 and 13 are the 11 and 9 points plus 4, just
    // what interpolation needs.
    for (double s : {0.0, 0.01, 0.1, 1.0, 1e6}) {
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        fit(Zor_Cold, s, 15, 13, comm, sp, f.data());
        drop(comm, sp);
    }
    {
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        fit(Zor_Cold, 1.0, 15, 13, comm, sp, f.data());
        // s falls step by step, which calls for more knots, and then jumps back up to 5.0 on the
        // same state.
        for (double s : {0.3, 0.1, 0.03, 5.0}) fit(Zor_Warm, s, 15, 13, comm, sp, f.data());
        // A warm start whose x limit differs from that of the calls before it.
        fit(Zor_Warm, 0.1, 14, 13, comm, sp, f.data());
        drop(comm, sp);
        // Nine knots allow one interior knot per direction, too few for so small an s on this
        // noisy data.
        fit(Zor_Cold, 1e-3, 9, 9, comm, sp, f.data());
        drop(comm, sp);
        std::vector<double> fnan = f;
        fnan[20] = kNaN;
        fit(Zor_Cold, 0.1, 15, 13, comm, sp, fnan.data());
        drop(comm, sp);
    }
    const double xs[4] = {0, 1, 2, 3}, xdup[4] = {0, 1, 1, 3}, fs[16] = {1, 0, 2, 1, 0, 1, 1, 2, 3, 1, 0, 2, 1, 1, 0, 1};
    // One thing is wrong at a time: the start kind, too few points in x or y, a knot limit of 7 in
    // x or y, a negative s, a NaN s, a repeated x, and a warm start without earlier state. The
    // last case is in order, a fit on the smallest grid.
    struct {
        Zor_StartKind start;
        Integer mx, my, nxest, nyest;
        double s;
        const double *x;
    } cases[] = {{3, 4, 4, 8, 8, 0.1, xs},        {Zor_Cold, 3, 4, 8, 8, 0.1, xs},   {Zor_Cold, 4, 3, 8, 8, 0.1, xs},
                 {Zor_Cold, 4, 4, 7, 8, 0.1, xs}, {Zor_Cold, 4, 4, 8, 7, 0.1, xs},   {Zor_Cold, 4, 4, 8, 8, -1.0, xs},
                 {Zor_Cold, 4, 4, 8, 8, kNaN, xs}, {Zor_Cold, 4, 4, 8, 8, 0.1, xdup}, {Zor_Warm, 4, 4, 8, 8, 0.1, xs},
                 {Zor_Cold, 4, 4, 8, 8, 0.1, xs}};
    for (const auto &c : cases) {
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        double rss = 7.0;
        ZorError e = fresh();
        e02dcc(c.start, c.mx, c.x, c.my, xs, fs, c.s, c.nxest, c.nyest, &rss, &comm, &sp, &e);
        h.record(e);
        if (fit_kept(e.code)) h.num(rss), hash_spline(h, sp);
        drop(comm, sp);
    }
    // A k beyond the routine's last allocation lets the fit finish, which is why the result is
    // still tested and hashed.
    for (int k = 1; k <= 8; ++k) {
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        double rss = 7.0;
        zor::testing::fail_allocation(k);
        ZorError e = fresh();
        e02dcc(Zor_Cold, 11, x.data(), 9, y.data(), f.data(), 0.1, 15, 13, &rss, &comm, &sp, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
        if (fit_kept(e.code)) h.num(rss), hash_spline(h, sp);
        drop(comm, sp);
    }
}

// The smoothing spline on scattered points: cold fits over a range of s,
// zero weights, a warm sequence with other limits, exchanged directions (few
// distinct x), argument errors and allocation failures.
void smoothing_scattered(Hash &h) {
    const Integer m = 120;
    std::vector<double> x(m), y(m), f(m), w(m);
    Lcg g(73);
    for (Integer i = 0; i < m; ++i) {
        x[i] = g.next();
        // Maps draws between -1 and 1 onto 0.5 to 2.0.
        y[i] = 0.5 + 0.75 * (g.next() + 1.0);
        f[i] = surface_value(x[i], y[i]) + 0.02 * g.next();
        // Points 5, 22, 39 and so on up to 107 get weight zero, seven in all; the others cycle
        // through 1, 1.25 and 1.5.
        w[i] = i % 17 == 5 ? 0.0 : 1.0 + 0.25 * (i % 3);
    }
    // ws plays the part that comm has in the grid fit: it is passed by reference and handed back
    // to the warm calls, so it must stay with its spline.
    auto fit = [&](Zor_StartKind start, double s, Integer nxest, Integer nyest, double &ws, Zor_2dSpline &sp,
                   const double *xx, const double *yy) {
        double rss = 7.0;
        Integer rank = -7;
        ZorError e = fresh();
        e02ddc(start, m, xx, yy, f.data(), w.data(), s, nxest, nyest, &rss, &rank, &ws, &sp, &e);
        h.record(e);
        if (fit_kept(e.code)) {
            h.num(rss), h.num(rank), h.num(ws);
            hash_spline(h, sp);
            evaluate(h, sp);
        }
    };
    // Starts at 0.01, as an s of zero is one of the error cases here.
    for (double s : {0.01, 0.1, 1.0, 1e6}) {
        Zor_2dSpline sp{};
        double ws = 7.0;
        fit(Zor_Cold, s, 14, 14, ws, sp, x.data(), y.data());
        release(sp);
    }
    {
        Zor_2dSpline sp{};
        double ws = 7.0;
        fit(Zor_Cold, 1.0, 14, 14, ws, sp, x.data(), y.data());
        fit(Zor_Warm, 0.3, 14, 14, ws, sp, x.data(), y.data());
        fit(Zor_Warm, 0.1, 16, 12, ws, sp, x.data(), y.data());
        release(sp);
        fit(Zor_Cold, 1e-4, 9, 9, ws, sp, x.data(), y.data());
        release(sp);
        // Few distinct abscissae: the directions are exchanged.
        std::vector<double> xq(m);
        // Five different x values, from -1 to 1 in steps of 0.5, shared by the 120 points. The
        // values f still belong to the old x, which adds scatter the fit cannot follow.
        for (Integer i = 0; i < m; ++i) xq[i] = -1.0 + 0.5 * (i % 5);
        fit(Zor_Cold, 0.05, 14, 14, ws, sp, xq.data(), y.data());
        release(sp);
    }
    const double ones[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The cases use 16 points, as many as the 4 by 4 coefficients of a spline without interior
    // knots. They go through the start kind, both knot limits, a zero s, a NaN s and a warm start
    // with nothing before it.
    struct {
        Zor_StartKind start;
        Integer nxest, nyest;
        double s;
    } cases[] = {{3, 8, 8, 0.1}, {Zor_Cold, 7, 8, 0.1}, {Zor_Cold, 8, 7, 0.1}, {Zor_Cold, 8, 8, 0.0},
                 {Zor_Cold, 8, 8, kNaN}, {Zor_Warm, 8, 8, 0.1}};
    for (const auto &c : cases) {
        Zor_2dSpline sp{};
        double rss = 7.0, ws = 7.0;
        Integer rank = -7;
        ZorError e = fresh();
        e02ddc(c.start, 16, x.data(), y.data(), f.data(), ones, c.s, c.nxest, c.nyest, &rss, &rank, &ws, &sp, &e);
        h.record(e);
        release(sp);
    }
    {
        Zor_2dSpline sp{};
        double rss = 7.0, ws = 7.0;
        Integer rank = -7;
        ZorError e = fresh();
        // One point fewer than those 16 coefficients.
        e02ddc(Zor_Cold, 15, x.data(), y.data(), f.data(), ones, 0.1, 8, 8, &rss, &rank, &ws, &sp, &e);
        h.record(e);
        release(sp);
        // The points share one x, so the region has no width in that direction.
        const double same[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        e = fresh();
        e02ddc(Zor_Cold, 16, same, y.data(), f.data(), ones, 0.1, 8, 8, &rss, &rank, &ws, &sp, &e);
        h.record(e);
        release(sp);
    }
    for (int k = 1; k <= 8; ++k) {
        Zor_2dSpline sp{};
        double rss = 7.0, ws = 7.0;
        Integer rank = -7;
        zor::testing::fail_allocation(k);
        ZorError e = fresh();
        e02ddc(Zor_Cold, m, x.data(), y.data(), f.data(), w.data(), 0.1, 12, 12, &rss, &rank, &ws, &sp, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
        if (fit_kept(e.code)) h.num(rss), h.num(rank), hash_spline(h, sp);
        release(sp);
    }
}

// An entry names the routine, the function that runs its cases and, where given, further routines
// whose results enter the same hash. A routine newly called from one of these functions belongs in
// that third string.
const Entry kEntries[] = {
    {"e01dac", grid_interpolant, "e02dec e02dfc"},
    {"e01daz", grid_blocks, "e01dau e01dap e01dan e02dfv e02zaz e01dav e01dat e01dam e01dax e01day e01daq e01dar e01das "
                            "e01dal e01daw"},
    {"e02dez", evaluation_blocks, "e02dfz e02dfy e02dfx e02dfw"},
    {"e02zac", panel_order, "e02dbc"},
    {"e02ddy", rank_deficient},
    {"e02dcc", smoothing_grid, "e02dcz e02dcy"},
    {"e02ddc", smoothing_scattered, "e02ddz"},
};

}  // namespace

// The count comes from the array itself, so a new entry needs no other change.
const Table kSurface = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
