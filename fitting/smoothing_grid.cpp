// Smoothing bicubic spline on a rectangular grid with knots the fit chooses
// itself.
//
// Because the data lie on a grid, the least-squares problem for given knots
// (and the smoothed one for a given p) separates: the rows of the x
// B-spline matrix are rotated into a band factor with the mx-by-my data as
// right-hand sides, which gives an intermediate matrix Q; the rows of the y
// matrix are then rotated into a second factor with the columns of Q as
// right-hand sides. Two sets of banded back substitutions finish the fit.
// No system of mx*my equations is ever formed.
//
// The core starts from the bicubic polynomial and adds knots one direction
// at a time, where the residual sums of the grid lines are largest, until
// the least-squares spline comes below s; then it finds the smoothing
// parameter p whose fit has residual sum s (within 0.001 s) by rational
// interpolation on a bracket of p.
#include <cmath>
#include <limits>
#include <cstddef>

#include "fitting/abscissa_scale.h"
#include "fitting/smoothing_parameter.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

constexpr char kName[] = "e02dcc";

// The warm-start work array: the four values of the core, then a stamp of
// the cold start that allocated the records (a marker, mx, my, nxest,
// nyest), so that a warm start with other sizes is refused instead of
// overrunning the arrays.
constexpr std::size_t kValues = 4;
constexpr std::size_t kStampLength = 5;
constexpr double kMarker = -6602.0;

// Rotates the row h[0..len-1], whose first element belongs to column j0+1
// (1-based), into the band factor a (diagonal in band row 4, rows of lda),
// each rotation also applied to the n right-hand sides rhs (stride 1)
// against the triangle's right-hand sides, row j at tri + (j-1)*row_step,
// element t at stride tri_inc.
void rotate_row(double *a, std::ptrdiff_t lda, std::ptrdiff_t j0, double *h, Integer len,
                double *rhs, Integer n, double *tri, std::ptrdiff_t row_step, Integer tri_inc) {
    for (Integer i = 0; i < len; ++i) {
        const std::ptrdiff_t j = j0 + 1 + i;
        double piv = h[i];
        if (piv == 0.0) continue;
        double cs, sn;
        // The diagonal keeps the sign the generator gives r.
        f06aac(&a[4 * lda + (j - 1)], &piv, &cs, &sn);
        h[i] = 0.0;
        f06epc(n, rhs, 1, tri + (j - 1) * row_step, tri_inc, cs, -sn);
        const Integer rest = len - 1 - i;
        if (rest > 0) {
            // R(j, j+1..j+rest) run along a band diagonal, stride 1 - lda;
            // with a negative stride the vector starts at its last element.
            const std::ptrdiff_t last = (4 - rest) * lda + (j - 1) + rest;
            f06epc(rest, h + i + 1, 1, &a[last], static_cast<Integer>(1 - lda), cs, -sn);
        }
    }
}

// The B-spline table of one direction: row i holds the four values at t[i],
// line[i] the interval number of grid line i (interior knots at or below).
void spline_table(const double *g, std::ptrdiff_t m, const double *knots, std::ptrdiff_t nc,
                  double *table, Integer *line) {
    std::ptrdiff_t l = 4;
    for (std::ptrdiff_t i = 0; i < m; ++i) {
        while (knots[l] <= g[i] && l != nc) ++l;
        e02bev(knots, 3, g[i], static_cast<Integer>(l), table + 4 * i);
        line[i] = static_cast<Integer>(l - 4);
    }
}

// One direction's reduction: grid line i (its four table values from
// column line[i]+1) is rotated into the factor a with its n right-hand
// sides, taken from data + i*data_step at stride data_inc; before it, the
// jump rows up to its interval number (times 1/p) with zero right-hand
// sides when p > 0. Returns the bandwidth used (4 or 5 elements a row).
Integer reduce(const double *table, const Integer *line, std::ptrdiff_t m, const double *jumps,
               double p, double *a, std::ptrdiff_t lda, const double *data,
               std::ptrdiff_t data_step, std::ptrdiff_t data_inc, Integer n, double *rhs,
               double *tri, std::ptrdiff_t row_step, Integer tri_inc) {
    Integer band = 4;
    const double pinv = p > 0.0 ? 1.0 / p : 0.0;
    std::ptrdiff_t used = 0;
    double h[5];
    for (std::ptrdiff_t i = 0; i < m; ++i) {
        const std::ptrdiff_t number = line[i];
        for (; used < number; ++used) {
            if (p <= 0.0) continue;
            band = 5;
            for (int t = 0; t < 5; ++t) h[t] = jumps[5 * used + t] * pinv;
            for (Integer t = 0; t < n; ++t) rhs[t] = 0.0;
            rotate_row(a, lda, used, h, 5, rhs, n, tri, row_step, tri_inc);
        }
        for (int t = 0; t < 4; ++t) h[t] = table[4 * i + t];
        h[4] = 0.0;
        const double *src = data + i * data_step;
        for (Integer t = 0; t < n; ++t) rhs[t] = src[t * data_inc];
        rotate_row(a, lda, number, h, band, rhs, n, tri, row_step, tri_inc);
    }
    return band;
}

// Number of grid lines g[1..m-2] strictly inside each knot interval of the
// knots t (n of them): a line at or above the interval's upper knot closes
// it and opens the next, without being counted. Intervals past the last one
// take no lines, whatever the knots hold.
void rebuild_counts(const double *g, std::ptrdiff_t m, const double *t, std::ptrdiff_t n,
                    Integer *counts) {
    const std::ptrdiff_t nint = n - 7;
    std::ptrdiff_t j = 0, l = 4;
    counts[0] = 0;
    for (std::ptrdiff_t i = 1; i + 1 < m; ++i) {
        if (g[i] < t[l] || j + 1 >= nint) {
            ++counts[j];
            continue;
        }
        ++l;
        ++j;
        counts[j] = 0;
    }
}

void interpolation_knots(const double *g, std::ptrdiff_t m, double *t) {
    for (std::ptrdiff_t i = 0; i + 4 < m; ++i) t[4 + i] = g[2 + i];
}

}  // namespace

extern "C" ZOR_API void e02dcy(Integer *ifsx, Integer *ifsy, Integer *ifbx, Integer *ifby,
                               const double x[], Integer mx, const double y[], Integer my,
                               const double f[], Integer kx, Integer ky, const double lamda[],
                               Integer nx, const double mu[], Integer ny, double p, double c[],
                               double *rss, double sumx[], double sumy[], Integer kx1, Integer kx2,
                               Integer ky1, Integer ky2, double spx[], double spy[],
                               double right[], double q[], double ax[], double ay[], double bx[],
                               double by[], Integer nrx[], Integer nry[]) {
    // Degree 3 in both directions is fixed; the degree and order arguments
    // keep the calling sequence of the fits.
    (void)kx;
    (void)ky;
    (void)kx1;
    (void)kx2;
    (void)ky1;
    (void)ky2;
    const std::ptrdiff_t mxx = mx, myy = my;
    const std::ptrdiff_t ncx = std::ptrdiff_t{nx} - 4, ncy = std::ptrdiff_t{ny} - 4;
    const std::ptrdiff_t ldx = std::ptrdiff_t{nx} + 5, ldy = std::ptrdiff_t{ny} + 5;

    if (*ifsx == 0) {
        spline_table(x, mxx, lamda, ncx, spx, nrx);
        *ifsx = 1;
    }
    if (*ifsy == 0) {
        spline_table(y, myy, mu, ncy, spy, nry);
        *ifsy = 1;
    }
    if (p > 0.0) {
        if (*ifbx == 0 && nx != 8) {
            e02bew(lamda, nx, 5, bx);
            *ifbx = 1;
        }
        if (*ifby == 0 && ny != 8) {
            e02bew(mu, ny, 5, by);
            *ifby = 1;
        }
    }

    // Along x: Q holds one row of my values per x coefficient.
    for (std::ptrdiff_t i = 0; i < ncx * myy; ++i) q[i] = 0.0;
    for (std::ptrdiff_t i = 0; i < 5 * ldx; ++i) ax[i] = 0.0;
    const Integer bandx = reduce(spx, nrx, mxx, bx, p, ax, ldx, f, myy, 1, my, right, q, myy, 1);

    // Along y: column j of Q is the right-hand side of grid line y[j]; the
    // rotations run along the strided columns of c.
    for (std::ptrdiff_t i = 0; i < ncx * ncy; ++i) c[i] = 0.0;
    for (std::ptrdiff_t i = 0; i < 5 * ldy; ++i) ay[i] = 0.0;
    const Integer bandy = reduce(spy, nry, myy, by, p, ay, ldy, q, 1, myy,
                                 static_cast<Integer>(ncx), right, c, 1,
                                 static_cast<Integer>(ncy));

    // Back substitutions, each with the last bandwidth band rows.
    for (std::ptrdiff_t k = 0; k < ncx; ++k)
        f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, static_cast<Integer>(ncy), bandy - 1,
               ay + (5 - bandy) * ldy, static_cast<Integer>(ldy), c + k * ncy, 1);
    for (std::ptrdiff_t k = 0; k < ncy; ++k)
        f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, static_cast<Integer>(ncx), bandx - 1,
               ax + (5 - bandx) * ldx, static_cast<Integer>(ldx), c + k,
               static_cast<Integer>(ncy));

    // Residuals, in total and per knot interval of each direction; a grid
    // line that opens an interval gives half of its terms to the one below.
    for (std::ptrdiff_t i = 0; i < nx; ++i) sumx[i] = 0.0;
    for (std::ptrdiff_t i = 0; i < ny; ++i) sumy[i] = 0.0;
    double total = 0.0;
    Integer oldx = 0;
    for (std::ptrdiff_t i = 0; i < mxx; ++i) {
        const Integer numx = nrx[i];
        const double *hx = spx + 4 * i;
        const double *fi = f + i * myy;
        Integer oldy = 0;
        for (std::ptrdiff_t j = 0; j < myy; ++j) {
            const Integer numy = nry[j];
            const double *hy = spy + 4 * j;
            const double *cc = c + std::ptrdiff_t{numx} * ncy + numy;
            double v = 0.0;
            for (int a = 0; a < 4; ++a) {
                const double fac = hx[a];
                const double *row = cc + a * ncy;
                for (int b = 0; b < 4; ++b) v = v + fac * hy[b] * row[b];
            }
            const double d = fi[j] - v;
            const double term = d * d;
            total = total + term;
            sumx[numx] = sumx[numx] + term;
            sumy[numy] = sumy[numy] + term;
            const double half = term * 0.5;
            if (numy != oldy) {
                sumy[numy] = sumy[numy] - half;
                sumy[numy - 1] = sumy[numy - 1] + half;
            }
            oldy = numy;
            if (numx != oldx) {
                sumx[numx] = sumx[numx] - half;
                sumx[numx - 1] = sumx[numx - 1] + half;
            }
        }
        oldx = numx;
    }
    *rss = total;
}

extern "C" ZOR_API void e02dcz(const Integer *start, const double x[], Integer mx, const double y[],
                               Integer my, const double f[], const double *xb, const double *xe,
                               const double *yb, const double *ye, Integer kx, Integer ky,
                               double s, Integer nxest, Integer nyest, double tol, Integer maxit,
                               Integer *nx, double lamda[], Integer *ny, double mu[], double c[],
                               double *rss, double *rpoly, double *rprev, double *reducx,
                               double *reducy, Integer *lastdi, Integer *nplusx, Integer *nplusy,
                               double sumx[], double sumy[], Integer nrx[], Integer nry[],
                               Integer countx[], Integer county[], double wrk[],
                               Integer *status) {
    const std::ptrdiff_t mxx = mx, myy = my;
    const std::ptrdiff_t nxe = mxx + 4 < nxest ? mxx + 4 : nxest;
    const std::ptrdiff_t nye = myy + 4 < nyest ? myy + 4 : nyest;
    const std::ptrdiff_t ex = nxest, ey = nyest;
    const double delta = tol * s;
    *status = 0;

    // The double workspace, in its order.
    double *spx = wrk;
    double *spy = spx + 4 * mxx;
    double *right = spy + 4 * myy;
    double *q = right + (ex > myy ? ex : myy);
    double *ax = q + ex * myy;
    double *bx = ax + 5 * (ex + 5);
    double *ay = bx + 5 * ex;
    double *by = ay + 5 * (ey + 5);

    // The first knot set.
    if (s == 0.0) {
        *nx = mx + 4;
        *ny = my + 4;
        interpolation_knots(x, mxx, lamda);
        interpolation_knots(y, myy, mu);
    } else if (*start == 1 && *rpoly > s) {
        rebuild_counts(x, mxx, lamda, *nx, countx);
        rebuild_counts(y, myy, mu, *ny, county);
    } else {
        *nx = 8;
        *ny = 8;
        countx[0] = mx - 2;
        county[0] = my - 2;
        *rpoly = *rprev = *reducx = *reducy = 0.0;
        *lastdi = *nplusx = *nplusy = 0;
    }

    // First stage: least-squares splines on growing knot sets.
    Integer ifsx = 0, ifsy = 0, ifbx = 0, ifby = 0;
    double excess = 0.0;
    bool to_part_two = false;
    for (std::ptrdiff_t pass = 1; pass <= mxx + myy; ++pass) {
        const bool polynomial = *nx == 8 && *ny == 8;
        Integer nintx = *nx - 7, ninty = *ny - 7;
        for (int i = 0; i < 4; ++i) {
            lamda[i] = *xb;
            lamda[*nx - 4 + i] = *xe;
            mu[i] = *yb;
            mu[*ny - 4 + i] = *ye;
        }
        e02dcy(&ifsx, &ifsy, &ifbx, &ifby, x, mx, y, my, f, kx, ky, lamda, *nx, mu, *ny, -1.0, c,
               rss, sumx, sumy, 4, 5, 4, 5, spx, spy, right, q, ax, ay, bx, by, nrx, nry);
        if (polynomial) *rpoly = *rss;
        excess = *rss - s;
        if (std::fabs(excess) < delta) return;
        if (excess < 0.0) {
            if (polynomial) return;
            to_part_two = true;
            break;
        }
        if (*nx == std::ptrdiff_t{mx} + 4 && *ny == std::ptrdiff_t{my} + 4) {
            *rss = 0.0;
            return;
        }
        if (*nx == nxe && *ny == nye) {
            *status = 4;
            return;
        }
        // Kept to be put back when no knot can be added.
        const double saved[3] = {*rprev, *reducx, *reducy};
        const Integer saved_i[3] = {*lastdi, *nplusx, *nplusy};
        if (*lastdi < 0) *reducx = *rprev - *rss;
        if (*lastdi > 0) *reducy = *rprev - *rss;
        *rprev = *rss;
        const Integer wantx = zor::fitting::knots_wanted(*nx == 8, *nplusx, excess, *reducx, delta);
        const Integer wanty = zor::fitting::knots_wanted(*ny == 8, *nplusy, excess, *reducy, delta);
        bool in_x;
        if (wantx < wanty) {
            in_x = *nx != nxe;
        } else if (wanty < wantx) {
            in_x = *ny == nye;
        } else if (*lastdi >= 0 && *nx != nxe) {
            in_x = true;
        } else {
            in_x = *ny == nye;
        }
        Integer added = 0;
        if (in_x) {
            *lastdi = -1;
            *nplusx = wantx;
            ifsx = 0;
            ifbx = 0;
            for (Integer r = 1; r <= wantx; ++r) {
                const Integer before = *nx;
                e02bey(x, lamda, nx, sumx, countx, &nintx);
                if (*nx == before) break;
                ++added;
                if (*nx == nxe) break;
            }
        } else {
            *lastdi = 1;
            *nplusy = wanty;
            ifsy = 0;
            ifby = 0;
            for (Integer r = 1; r <= wanty; ++r) {
                const Integer before = *ny;
                e02bey(y, mu, ny, sumy, county, &ninty);
                if (*ny == before) break;
                ++added;
                if (*ny == nye) break;
            }
        }
        if (added == 0) {
            // No interval could be split: the last fit stands, with the
            // bookkeeping it had.
            *rprev = saved[0];
            *reducx = saved[1];
            *reducy = saved[2];
            *lastdi = saved_i[0];
            *nplusx = saved_i[1];
            *nplusy = saved_i[2];
            *status = 6;
            return;
        }
    }
    // Every pass adds a knot and at most mx + my - 8 can be added, so the
    // loop ends through one of its returns or the break.
    if (!to_part_two) return;

    // Second stage: the smoothing parameter for the final knots.
    zor::fitting::ParameterBracket bracket{0.0, *rpoly - s, -1.0, excess};
    double p = 1.0;
    for (Integer iter = 1; iter <= maxit; ++iter) {
        e02dcy(&ifsx, &ifsy, &ifbx, &ifby, x, mx, y, my, f, kx, ky, lamda, *nx, mu, *ny, p, c,
               rss, sumx, sumy, 4, 5, 4, 5, spx, spy, right, q, ax, ay, bx, by, nrx, nry);
        excess = *rss - s;
        if (std::fabs(excess) < delta) return;
        if (iter == maxit) break;
        if (!zor::fitting::next_parameter(bracket, p, excess, delta)) break;
    }
    *status = 5;
}

extern "C" ZOR_API void e02dcc(Zor_StartKind start, Integer mx, const double x[], Integer my,
                               const double y[], const double f[], double s, Integer nxest,
                               Integer nyest, double *rss, Zor_Comm *warm_start,
                               Zor_2dSpline *spline, ZorError *fail) {
    const double s_given = s;
    if (s > 0.0 && s < x02ajc()) s = 0.0;
    if (start != Zor_Cold && start != Zor_Warm) {
        zor::report(fail, kName, ZE_BAD_PARAM, "start");
        return;
    }
    if (mx < 4) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "mx", "4", "mx", mx);
        return;
    }
    if (my < 4) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "my", "4", "my", my);
        return;
    }
    if (nxest < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nxest", "8", "nxest", nxest);
        return;
    }
    if (nyest < 8) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "nyest", "8", "nyest", nyest);
        return;
    }
    if (!(s >= 0.0)) {
        zor::report(fail, kName, ZE_REAL_ARG_LT, "s", "0.0", "s", s_given);
        return;
    }
    if (s == 0.0 && std::ptrdiff_t{nxest} < std::ptrdiff_t{mx} + 4) {
        zor::report(fail, kName, ZE_SF_D_K_CONS, "s", s_given, "nxest", nxest, "mx", mx,
                    "nxest >= mx+4", "s = 0.0");
        return;
    }
    if (s == 0.0 && std::ptrdiff_t{nyest} < std::ptrdiff_t{my} + 4) {
        zor::report(fail, kName, ZE_SF_D_K_CONS, "s", s_given, "nyest", nyest, "my", my,
                    "nyest >= my+4", "s = 0.0");
        return;
    }
    for (Integer i = 1; i < mx; ++i) {
        if (!(x[i - 1] < x[i])) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", i - 1, x[i - 1], "x", i,
                        x[i]);
            return;
        }
    }
    for (Integer i = 1; i < my; ++i) {
        if (!(y[i - 1] < y[i])) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "y", "y", i - 1, y[i - 1], "y", i,
                        y[i]);
            return;
        }
    }
    // An infinite end abscissa or ordinate has no place on a scale: the
    // pair at that end is named, x before y.
    if (std::isinf(x[0]) || std::isinf(x[mx - 1])) {
        const Integer i = std::isinf(x[0]) ? 1 : mx - 1;
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", i - 1, x[i - 1], "x", i, x[i]);
        return;
    }
    if (std::isinf(y[0]) || std::isinf(y[my - 1])) {
        const Integer i = std::isinf(y[0]) ? 1 : my - 1;
        zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "y", "y", i - 1, y[i - 1], "y", i, y[i]);
        return;
    }

    // Sizes, each checked for overflow: the coefficients, Q (nxest rows of
    // my) and the double workspace 11(nxest + nyest) + 4(mx + my) + nxest*my
    // + max(nxest, my) + 50; the data mx*my are indexed with them.
    const std::size_t umx = static_cast<std::size_t>(mx), umy = static_cast<std::size_t>(my);
    const std::size_t uex = static_cast<std::size_t>(nxest), uey = static_cast<std::size_t>(nyest);
    std::size_t ncoef = 0, lwork = 0, liwork = 0;
    {
        std::size_t grid = 0, qsize = 0, a = 0, b = 0;
        // An unrepresentable count of coefficients is left 0: that
        // allocation then fails.
        if (!zor::size_product(uex - 4, uey - 4, &ncoef)) ncoef = 0;
        bool fits = ncoef != 0 && zor::size_product(umx, umy, &grid) &&
                    zor::size_product(uex, umy, &qsize) &&
                    zor::size_product(uex + uey, 11, &a) && zor::size_product(umx + umy, 4, &b);
        if (fits) fits = !__builtin_add_overflow(a, b, &lwork);
        if (fits) fits = !__builtin_add_overflow(lwork, qsize, &lwork);
        if (fits) fits = !__builtin_add_overflow(lwork, (uex > umy ? uex : umy) + 50, &lwork);
        liwork = umx + umy + uex + uey;
        if (!fits) lwork = 0;
    }

    if (start == Zor_Cold) {
        zor::Buffer<double> work(kValues + kStampLength);
        if (!work.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<Integer> iwork(3);
        if (!iwork.ok()) {
            warm_start->work = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<double> knx(uex);
        if (!knx.ok()) {
            warm_start->work = nullptr;
            warm_start->iwork = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<double> kny(uey);
        if (!kny.ok()) {
            warm_start->work = nullptr;
            warm_start->iwork = nullptr;
            spline->lamda = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        zor::Buffer<double> coef;
        if (ncoef != 0) coef = zor::Buffer<double>(ncoef);
        if (ncoef == 0 || !coef.ok()) {
            warm_start->work = nullptr;
            warm_start->iwork = nullptr;
            spline->lamda = nullptr;
            spline->mu = nullptr;
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        for (std::size_t i = 0; i < kValues; ++i) work[i] = 0.0;
        work[kValues] = kMarker;
        work[kValues + 1] = static_cast<double>(mx);
        work[kValues + 2] = static_cast<double>(my);
        work[kValues + 3] = static_cast<double>(nxest);
        work[kValues + 4] = static_cast<double>(nyest);
        for (int i = 0; i < 3; ++i) iwork[i] = 0;
        warm_start->work = work.release();
        warm_start->iwork = iwork.release();
        spline->lamda = knx.release();
        spline->mu = kny.release();
        spline->c = coef.release();
        spline->nx = 8;
        spline->ny = 8;
        spline->init1 = ZOR_CHECK_WORD1;
        spline->init2 = ZOR_CHECK_WORD2;
    } else {
        const double *w = warm_start->work;
        bool ok = spline->init1 == ZOR_CHECK_WORD1 && spline->init2 == ZOR_CHECK_WORD2 &&
                  w != nullptr && warm_start->iwork != nullptr && spline->lamda != nullptr &&
                  spline->mu != nullptr && spline->c != nullptr;
        ok = ok && w[kValues] == kMarker && w[kValues + 1] == static_cast<double>(mx) &&
             w[kValues + 2] == static_cast<double>(my) &&
             w[kValues + 3] == static_cast<double>(nxest) &&
             w[kValues + 4] == static_cast<double>(nyest);
        if (ok && s > 0.0 && w[0] > s) {
            // The record's knots will be kept: they must fit the arrays.
            const std::ptrdiff_t nxe = std::ptrdiff_t{mx} + 4 < nxest ? std::ptrdiff_t{mx} + 4 : nxest;
            const std::ptrdiff_t nye = std::ptrdiff_t{my} + 4 < nyest ? std::ptrdiff_t{my} + 4 : nyest;
            ok = spline->nx >= 8 && spline->nx <= nxe && spline->ny >= 8 && spline->ny <= nye;
        }
        if (!ok) {
            zor::report(fail, kName, ZE_ENUMTYPE_WARM);
            return;
        }
    }

    // The per-call workspace: interval numbers of the grid lines and the
    // counts, then the doubles.
    zor::Scratch<Integer> iw(liwork);
    if (!iw.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::Scratch<double> dw;
    if (lwork != 0) dw.take(lwork);
    if (lwork == 0 || !dw.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }

    // Grids at the ends of the range are fitted at unit scale, each
    // direction scaled by its own power of two (see abscissa_scale.h): the
    // residuals do not depend on it, and the jumps of the smoothing
    // criterion are taken relative to the knot range. The record's knots
    // are scaled for the call (a warm start reads them) and back after it.
    const double *xf = x, *yf = y;
    const int sx = zor::fitting::unit_scale_exponent(x, mx);
    const int sy = zor::fitting::unit_scale_exponent(y, my);
    zor::Scratch<double> scaled;
    if (sx != 0 || sy != 0) {
        scaled.take(umx + umy);
        if (!scaled.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        // Abscissae rounded together at this scale cannot be told apart:
        // the pair is named.
        const std::ptrdiff_t lost_x = zor::fitting::scale_into(x, mx, sx, scaled.data());
        if (lost_x != 0) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", lost_x - 1, x[lost_x - 1], "x",
                        lost_x, x[lost_x]);
            return;
        }
        const std::ptrdiff_t lost_y = zor::fitting::scale_into(y, my, sy, scaled.data() + umx);
        if (lost_y != 0) {
            zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "y", "y", lost_y - 1, y[lost_y - 1], "y",
                        lost_y, y[lost_y]);
            return;
        }
        xf = scaled.data();
        yf = scaled.data() + umx;
        if (start == Zor_Warm) {
            for (Integer i = 0; i < spline->nx; ++i) spline->lamda[i] = std::ldexp(spline->lamda[i], sx);
            for (Integer j = 0; j < spline->ny; ++j) spline->mu[j] = std::ldexp(spline->mu[j], sy);
        }
    }

    // Values far from unit magnitude are fitted after scaling by a power of
    // two (see abscissa_scale.h), s with its square: the fit is linear in
    // the values and its residual sum quadratic, and every step of the fit
    // and of the search for p is exact under such a scaling, so the fit is
    // that of the unit values bit for bit, its coefficients and rss scaled
    // back. Values near unit magnitude are taken as they stand.
    const std::size_t npts = umx * umy;  // formed without overflow above
    const double *ff = f;
    const int ef = zor::fitting::value_scale_exponent(f, static_cast<std::ptrdiff_t>(npts));
    zor::Scratch<double> values;
    if (ef != 0) {
        values.take(npts);
        if (!values.ok()) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return;
        }
        for (std::size_t i = 0; i < npts; ++i) values[i] = std::ldexp(f[i], ef);
        ff = values.data();
    }
    // A positive s stays positive: below the subnormals it is still a
    // smoothing factor, not the interpolation that 0 asks for.
    double sf = std::ldexp(s, 2 * ef);
    if (s > 0.0 && sf == 0.0) sf = std::numeric_limits<double>::denorm_min();

    double *w = warm_start->work;
    Integer *iv = warm_start->iwork;
    Integer *nrx = iw.data();
    Integer *nry = nrx + umx;
    Integer *countx = nry + umy;
    Integer *county = countx + uex;
    double *sumx = dw.data();
    double *sumy = sumx + uex;
    double *rest = sumy + uey;
    const Integer istart = start == Zor_Warm ? 1 : 0;
    const double xb = xf[0], xe = xf[mx - 1], yb = yf[0], ye = yf[my - 1];
    double rpoly = w[0], rprev = w[1], reducx = w[2], reducy = w[3];
    Integer lastdi = iv[0], nplusx = iv[1], nplusy = iv[2];
    Integer status = 0;
    e02dcz(&istart, xf, mx, yf, my, ff, &xb, &xe, &yb, &ye, 3, 3, sf, nxest, nyest, 0.001, 20,
           &spline->nx, spline->lamda, &spline->ny, spline->mu, spline->c, rss, &rpoly, &rprev,
           &reducx, &reducy, &lastdi, &nplusx, &nplusy, sumx, sumy, nrx, nry, countx, county,
           rest, &status);
    w[0] = rpoly;
    w[1] = rprev;
    w[2] = reducx;
    w[3] = reducy;
    iv[0] = lastdi;
    iv[1] = nplusx;
    iv[2] = nplusy;
    if (xf != x) {
        for (Integer i = 0; i < spline->nx; ++i) spline->lamda[i] = std::ldexp(spline->lamda[i], -sx);
        for (Integer j = 0; j < spline->ny; ++j) spline->mu[j] = std::ldexp(spline->mu[j], -sy);
    }
    // A fit that holds NaN or infinite coefficients has no finite residual
    // sum, whatever the rotations left of the data (interpolating NaN data
    // leaves 0 there).
    {
        const std::size_t nc = static_cast<std::size_t>(spline->nx - 4) * static_cast<std::size_t>(spline->ny - 4);
        bool finite = true;
        for (std::size_t i = 0; i < nc && finite; ++i) finite = std::isfinite(spline->c[i]);
        if (!finite && std::isfinite(*rss)) *rss = std::numeric_limits<double>::quiet_NaN();
    }
    const std::size_t ncoef_fit = static_cast<std::size_t>(spline->nx - 4) * static_cast<std::size_t>(spline->ny - 4);
    bool data_finite = true;
    for (std::size_t i = 0; i < npts && data_finite; ++i) data_finite = std::isfinite(f[i]);
    if (status == 0) {
        // Finite data whose coefficients are not finite at unit scale
        // (spacings too small against the range) have no fit in floating
        // point: the closest pair of the direction with the smaller relative
        // spacing is named.
        bool finite = true;
        for (std::size_t i = 0; i < ncoef_fit && finite; ++i) finite = std::isfinite(spline->c[i]);
        if (!finite && data_finite) {
            double rel_x, rel_y;
            const std::ptrdiff_t rx = zor::fitting::closest_pair(x, mx, &rel_x);
            const std::ptrdiff_t ry = zor::fitting::closest_pair(y, my, &rel_y);
            if (rel_x <= rel_y)
                zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "x", "x", rx - 1, x[rx - 1], "x", rx, x[rx]);
            else
                zor::report(fail, kName, ZE_NOT_STRICTLY_INCREASING, "y", "y", ry - 1, y[ry - 1], "y", ry, y[ry]);
            return;
        }
    }
    // Back to the caller's units. A spline or a residual sum beyond the
    // largest double has no value: a fit that would otherwise succeed is
    // refused, naming the value of largest magnitude and the magnitude to
    // which, all values scaled alike, it would have to come for the fit to
    // be finite.
    if (ef != 0) {
        double cmax = 0.0;
        for (std::size_t i = 0; i < ncoef_fit; ++i) cmax = std::fmax(cmax, std::fabs(spline->c[i]));
        const double rss_unit = *rss;
        for (std::size_t i = 0; i < ncoef_fit; ++i) spline->c[i] = std::ldexp(spline->c[i], -ef);
        *rss = std::ldexp(*rss, -2 * ef);
        bool finite = true;
        for (std::size_t i = 0; i < ncoef_fit && finite; ++i) finite = std::isfinite(spline->c[i]);
        if (!finite && std::isfinite(*rss)) *rss = std::numeric_limits<double>::quiet_NaN();
        if ((!finite || !std::isfinite(*rss)) && data_finite && status == 0) {
            std::size_t r = 0;
            for (std::size_t i = 1; i < npts; ++i)
                if (std::fabs(ff[i]) > std::fabs(ff[r])) r = i;
            const double big = std::numeric_limits<double>::max();
            // The coefficients follow the values, rss their squares.
            const double bound = !finite ? std::fabs(ff[r]) / cmax * big
                                         : std::fabs(ff[r]) / std::sqrt(rss_unit) * std::sqrt(big);
            const long rl = static_cast<long>(r);
            zor::report(fail, kName, ZE_REAL_ARRAY_INPUT, "f", rl, f[r], "f", rl, "in magnitude <=", bound);
            return;
        }
    }
    switch (status) {
        case 4:
            zor::report(fail, kName, ZE_NUM_KNOTS_2D_GT_RECT, nxest, nyest, "mx/2, my/2", s_given,
                        mx, my);
            return;
        case 5:
            zor::report(fail, kName, ZE_SPLINE_COEFF_CONV, s_given);
            return;
        case 6:
            zor::report(fail, kName, ZE_NO_ADDITIONAL_KNOTS, s_given);
            return;
        default:
            zor::report_success(fail, kName);
    }
}
