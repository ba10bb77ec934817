// Values of a bicubic spline in tensor-product B-spline form at scattered
// points (e02dec) and on a rectangular grid (e02dfc).
//
// The grid evaluator tabulates the four B-spline values of every point of
// one direction (the one with the smaller knots + 4 points) and then, for
// each point of the other direction, forms only the column sums that some
// tabulated point needs. Every range test is written so that a NaN fails it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fitting/abscissa_scale.h"
#include "fitting/rectangle_check.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"

namespace {

// The knot check of one direction; reports and returns false on failure.
bool knots_ok(ZorError *fail, const char *name, bool is_x, Integer n, const double *t) {
    const char *arr = is_x ? "spline.lamda" : "spline.mu";
    Integer result = 0;
    // The index n - 4 needs the limit of 8 set by dims_ok, so that check has to run first. With n
    // = 8 the range runs from t[3] to t[4] and there are no interior knots.
    e02dfw(n, t[3], t[n - 4], t, n, &result);
    if (result == 0) return true;
    if (result == 1) {
        // An empty or NaN range: name it rather than two increasing knots.
        if (!(t[n - 4] > t[3])) {
            zor::report(fail, name, ZE_END_KNOTS_CONS,
                        is_x ? "spline.lamda[3] < spline.lamda[spline.nx-4]"
                             : "spline.mu[3] < spline.mu[spline.ny-4]",
                        arr, 3, t[3], arr, n - 4, t[n - 4]);
        } else {
            // A result of 1 with a valid range can only concern the first two knots, so the pair 0
            // and 1 is reported.
            zor::report(fail, name, ZE_NOT_INCREASING, arr, arr, 0, t[0], arr, 1, t[1]);
        }
    } else if (result == -1) {
        // Results -1 and -2 are the two ends of the range: the first knot interval inside it, or
        // the last, has no positive length.
        zor::report(fail, name, ZE_END_KNOTS_CONS,
                    is_x ? "spline.lamda[3] < spline.lamda[4]" : "spline.mu[3] < spline.mu[4]", arr,
                    3, t[3], arr, 4, t[4]);
    } else if (result == -2) {
        zor::report(fail, name, ZE_END_KNOTS_CONS,
                    is_x ? "spline.lamda[spline.nx-4] > spline.lamda[spline.nx-5]"
                         : "spline.mu[spline.ny-4] > spline.mu[spline.ny-5]",
                    arr, n - 4, t[n - 4], arr, n - 5, t[n - 5]);
    } else {
        // A result r of 2 or more names the later knot of the offending pair: r = 6 reports t[5]
        // and t[6].
        zor::report(fail, name, ZE_NOT_INCREASING, arr, arr, result - 1, t[result - 1], arr, result,
                    t[result]);
    }
    return false;
}

bool dims_ok(ZorError *fail, const char *name, const Zor_2dSpline *s) {
    // A cubic direction has four knots at each end, nx - 8 interior knots and nx - 4 coefficients,
    // so 8 knots leave exactly four coefficients. Later indices such as nx - 4 and nx - 5 rely on
    // this bound.
    if (s->nx < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.nx", "8", "spline.nx", s->nx);
        return false;
    }
    if (s->ny < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.ny", "8", "spline.ny", s->ny);
        return false;
    }
    return true;
}

// The knots and points of one direction as the evaluation takes them: as
// they stand, or, when the knots' spacings or range would make the B-spline
// recurrence overflow or underflow (see abscissa_scale.h), both scaled by
// the power of two that brings the knot range to [1, 2). The values do not
// depend on the scale.
class Direction {
public:
    // Knots and points must share one exponent, or a point would move to another knot interval.
    // For example, knots spanning 2^-300 give e = 300, and the scaled range is then 1.
    Direction(const double *knots, Integer n, const double *points, Integer m) noexcept
        : t(knots), p(points) {
        const int e = zor::fitting::unit_scale_exponent(knots, n);
        if (e == 0) return;
        store_.take(static_cast<std::size_t>(n) + static_cast<std::size_t>(m));
        // After a failed allocation t and p still refer to the unscaled arrays, so callers must
        // test ok() before evaluating.
        if (!store_.ok()) return;
        // One block holds both copies: n knots first, then m points.
        double *st = store_.data(), *sp = st + n;
        zor::fitting::scale_into(knots, n, e, st);
        zor::fitting::scale_into(points, m, e, sp);
        t = st;
        p = sp;
    }
    // False when the scaled copies could not be had.
    bool ok() const noexcept { return store_.ok(); }
    // These refer either to the caller's arrays or into store_, so in the scaled case they are
    // valid only while this object lives.
    const double *t, *p;

private:
    zor::Scratch<double> store_;
};

}  // namespace

namespace zor::fitting {

bool points_in_rectangle(ZorError *fail, const char *name, Integer m, const double *x, const double *y,
                         const Zor_2dSpline *spline) noexcept {
    const Integer nx = spline->nx, ny = spline->ny;
    const double *lamda = spline->lamda, *mu = spline->mu;
    for (Integer i = 0; i < m; ++i) {
        // Both ends of the rectangle belong to it. The negated form makes a NaN coordinate fail as
        // well, and the first failing point is the one reported.
        if (!(lamda[3] <= x[i] && x[i] <= lamda[nx - 4] && mu[3] <= y[i] && y[i] <= mu[ny - 4])) {
            zor::report(fail, name, ZE_POINT_OUTSIDE_RECT, "x", i, x[i], "y", i, y[i],
                        "spline.lamda[3]", lamda[3], "spline.lamda", nx - 4, lamda[nx - 4],
                        "spline.mu[3]", mu[3], "spline.mu", ny - 4, mu[ny - 4]);
            return false;
        }
    }
    return true;
}

}  // namespace zor::fitting

// Evaluates one point at a time: the coefficients are first summed over x for the columns that
// y[i] needs, then those sums are combined over y. The arguments are not checked here, so points
// must already lie within the knot range. work needs nyi + 4 elements, one per coefficient column.
extern "C" ZOR_API void e02dez(Integer m, Integer nxi, double xmax, const double lamda[], Integer nyi,
                               double ymax, const double mu[], const double c[], Integer cx, Integer cy,
                               const double x[], const double y[], double ff[], double work[],
                               Integer iwork[]) {
    // Widened so that the products forming coefficient offsets are not computed in Integer.
    const std::ptrdiff_t sx = cx, sy = cy;
    // lx lives outside the loop, so e02dfv receives the previous point's interval each time,
    // whereas ly starts again from 0.
    Integer lx = 0;
    for (Integer i = 0; i < m; ++i) {
        Integer ly = 0, ncols = 0;
        // A set of just one point is passed: ly receives the index of its first non-zero B-spline,
        // and iwork the 1-based numbers of the columns involved.
        e02dfx(4, nyi + 4, mu, ymax, 1, &y[i], &ly, &ncols, iwork);
        double by[4], bx[4];
        e01dav(4, mu + ly, y[i], by);
        e02dfv(nxi, lamda + 4, xmax, x[i], &lx);
        e01dav(4, lamda + lx, x[i], bx);
        for (Integer q = 0; q < ncols; ++q) {
            const std::ptrdiff_t col = iwork[q] - 1;
            double sum = 0.0;
            // With sx = 5 and sy = 1, lx = 2, k = 1 and col = 3 read c[3 * 5 + 3] = c[18].
            for (int k = 0; k < 4; ++k) sum += c[(lx + k) * sx + col * sy] * bx[k];
            // Stored under the column number, not under q, because the sum over y reads work[ly]
            // to work[ly + 3]. Other elements may hold values left from earlier points.
            work[col] = sum;
        }
        double v = 0.0;
        for (int k = 0; k < 4; ++k) v += work[ly + k] * by[k];
        ff[i] = v;
    }
}

extern "C" ZOR_API void e02dfy(Integer ko, Integer no, double tmaxo, const double to[], Integer ki,
                               Integer ni, double tmaxi, const double ti[], const double c[],
                               Integer cso, Integer csi, Integer mo, const double po[], Integer mi,
                               const double pi[], double ff[], Integer fso, Integer fsi, double tab[],
                               double bo[], double colsum[], Integer idx[], Integer cols[]) {
    const std::ptrdiff_t so = cso, si = csi, fo = fso, fi = fsi;
    Integer ncols = 0;
    // Done once for the whole grid: idx[i] is the first B-spline of inner point i, and cols lists
    // the columns that at least one inner point uses.
    e02dfx(ki, ni + ki, ti, tmaxi, mi, pi, idx, &ncols, cols);
    // The ki values of inner point i occupy tab[ki * i] onwards, the layout the innermost loop
    // reads back.
    for (Integer i = 0; i < mi; ++i) e01dav(ki, ti + idx[i], pi[i], tab + std::ptrdiff_t{ki} * i);
    Integer lo = 0;
    for (Integer o = 0; o < mo; ++o) {
        e02dfv(no, to + ko, tmaxo, po[o], &lo);
        e01dav(ko, to + lo, po[o], bo);
        // These sums depend only on the outer point, so all mi inner points share them. This is
        // what makes the grid cheaper than evaluating its points separately.
        for (Integer q = 0; q < ncols; ++q) {
            const std::ptrdiff_t col = cols[q] - 1;
            double sum = 0.0;
            for (Integer k = 0; k < ko; ++k) sum += c[(lo + k) * so + col * si] * bo[k];
            colsum[col] = sum;
        }
        double *row = ff + o * fo;
        for (Integer i = 0; i < mi; ++i) {
            const double *b = tab + std::ptrdiff_t{ki} * i;
            // colsum is indexed by column, so the ki sums needed by this point are contiguous from
            // idx[i]. They are current because cols covers every inner point.
            const double *cs = colsum + idx[i];
            double v = 0.0;
            for (Integer k = 0; k < ki; ++k) v += b[k] * cs[k];
            // The two strides let either direction be the outer one while ff keeps a single
            // layout.
            row[i * fi] = v;
        }
    }
}

extern "C" ZOR_API void e02dfz(Integer ko, Integer no, double tmaxo, const double to[], Integer ki,
                               Integer ni, double tmaxi, const double ti[], const double c[],
                               Integer cso, Integer csi, Integer mo, const double po[], Integer mi,
                               const double pi[], double ff[], Integer fso, Integer fsi, double work[],
                               Integer iwork[]) {
    // work is split into tab (ki * mi), bo (ko) and colsum (ni + ki); iwork into idx (mi) and cols
    // (up to ni + ki). With both orders 4, ni = 4 and mi = 10, work needs 40 + 4 + 8 = 52
    // elements.
    const std::ptrdiff_t tab_len = std::ptrdiff_t{ki} * mi;
    e02dfy(ko, no, tmaxo, to, ki, ni, tmaxi, ti, c, cso, csi, mo, po, mi, pi, ff, fso, fsi, work,
           work + tab_len, work + tab_len + ko, iwork, iwork + mi);
}

extern "C" ZOR_API void e02dec(Integer m, const double x[], const double y[], double ff[],
                               Zor_2dSpline *spline, ZorError *fail) {
    static const char name[] = "e02dec";
    if (m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
        return;
    }
    if (!dims_ok(fail, name, spline)) return;
    const Integer nx = spline->nx, ny = spline->ny;
    const double *lamda = spline->lamda, *mu = spline->mu;
    // The point check below compares against knots 3 and n - 4, so the knots are validated before
    // it.
    if (!knots_ok(fail, name, true, nx, lamda) || !knots_ok(fail, name, false, ny, mu)) return;
    if (!zor::fitting::points_in_rectangle(fail, name, m, x, y, spline)) return;
    // One column sum per y coefficient; iwork below has the same length because at most every
    // column is listed.
    zor::Scratch<double> work(static_cast<std::size_t>(ny - 4));
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Scratch<Integer> iwork(static_cast<std::size_t>(ny - 4));
    if (!iwork.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Scaling comes after all checks, so error reports show the caller's own values.
    const Direction dx(lamda, nx, x, m);
    const Direction dy(mu, ny, y, m);
    if (!dx.ok() || !dy.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // The coefficients are stored with the y index running fastest, hence the strides ny - 4 for x
    // and 1 for y. The end of each range is taken from the scaled knots so that it matches the
    // scaled points.
    e02dez(m, nx - 8, dx.t[nx - 4], dx.t, ny - 8, dy.t[ny - 4], dy.t, spline->c, ny - 4, 1, dx.p, dy.p, ff,
           work.data(), iwork.data());
    zor::report_success(fail, name);
}

namespace {

// The data check of one grid direction; reports and returns false on
// failure.
bool grid_ok(ZorError *fail, const char *name, bool is_x, Integer m, const double *p, Integer n,
             const double *t) {
    static const double one = 1.0;
    Integer first = 0, count = 0, distinct = 0, flag = 0;
    e01dax(t[3], t[n - 4], m, p, &one, 0, &first, &count, &distinct, &flag);
    const char *pn = is_x ? "x" : "y";
    if (flag == 1) {
        if (is_x)
            zor::report(fail, name, ZE_KNOTS_COORD_CONS, "spline.lamda[3] <= x[0]",
                        "x[mx-1] <= spline.lamda[spline.nx-4]", "spline.lamda[3]", t[3], "x[0]", p[0],
                        "x", m - 1, p[m - 1], "spline.lamda", n - 4, t[n - 4]);
        else
            zor::report(fail, name, ZE_KNOTS_COORD_CONS, "spline.mu[3] <= y[0]",
                        "y[my-1] <= spline.mu[spline.ny-4]", "spline.mu[3]", t[3], "y[0]", p[0], "y",
                        m - 1, p[m - 1], "spline.mu", n - 4, t[n - 4]);
        return false;
    }
    // Repeated points are refused too: for 0, 1, 1, 2 there are 3 distinct values against m = 4,
    // and the scan reports the pair at 1 and 2.
    if (flag == 2 || distinct < m) {
        for (Integer i = 0; i + 1 < m; ++i)
            if (!(p[i] < p[i + 1])) {
                zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, pn, pn, i, p[i], pn, i + 1,
                            p[i + 1]);
                return false;
            }
    }
    return true;
}

}  // namespace

extern "C" ZOR_API void e02dfc(Integer mx, Integer my, const double x[], const double y[], double ff[],
                               Zor_2dSpline *spline, ZorError *fail) {
    static const char name[] = "e02dfc";
    if (!dims_ok(fail, name, spline)) return;
    if (mx < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "mx", "1", "mx", mx);
        return;
    }
    if (my < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "my", "1", "my", my);
        return;
    }
    const Integer nx = spline->nx, ny = spline->ny;
    const double *lamda = spline->lamda, *mu = spline->mu;
    if (!knots_ok(fail, name, true, nx, lamda) || !knots_ok(fail, name, false, ny, mu)) return;

    // Tabulate y only when it is strictly the cheaper direction.
    const std::int64_t cost_x = std::int64_t{nx} + 4 * std::int64_t{mx};
    // Knots plus 4 points is also the exact length of work that e02dfz splits up: 4m for the
    // table, 4 for the outer values and n - 4 column sums. The 64-bit type keeps 4 * my from
    // overflowing Integer.
    const std::int64_t cost_y = std::int64_t{ny} + 4 * std::int64_t{my};
    // On a tie x is tabulated. With nx = 20, mx = 5, ny = 12 and my = 50 the costs are 40 and 212,
    // so x is the inner direction.
    const bool y_inner = cost_y < cost_x;
    const Integer n_in = y_inner ? ny : nx, m_in = y_inner ? my : mx;
    zor::Scratch<double> work(static_cast<std::size_t>(std::min(cost_x, cost_y)));
    zor::Scratch<Integer> iwork;
    // m_in interval indices followed by up to n_in - 4 column numbers.
    if (work.ok()) iwork.take(static_cast<std::size_t>(std::int64_t{n_in} + m_in - 4));
    if (!work.ok() || !iwork.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // This follows the allocation, so if memory runs out that is reported even when the grid is
    // also invalid.
    if (!grid_ok(fail, name, true, mx, x, nx, lamda) || !grid_ok(fail, name, false, my, y, ny, mu))
        return;
    const Direction dx(lamda, nx, x, mx);
    const Direction dy(mu, ny, y, my);
    if (!dx.ok() || !dy.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Both calls write the value at (x[i], y[j]) to ff[i * my + j]. Swapping the roles of the
    // directions swaps the stride pairs of c and ff with them.
    if (y_inner)
        e02dfz(4, nx - 8, dx.t[nx - 4], dx.t, 4, ny - 8, dy.t[ny - 4], dy.t, spline->c, ny - 4, 1, mx, dx.p,
               my, dy.p, ff, my, 1, work.data(), iwork.data());
    else
        e02dfz(4, ny - 8, dy.t[ny - 4], dy.t, 4, nx - 8, dx.t[nx - 4], dx.t, spline->c, 1, ny - 4, my, dy.p,
               mx, dx.p, ff, 1, my, work.data(), iwork.data());
    zor::report_success(fail, name);
}
