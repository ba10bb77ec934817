// Carlson's symmetric elliptic integrals RC, RF, RD and RJ by duplication
// (s21bac, s21bbc, s21bcc, s21bdc).
//
// Method. Each duplication step replaces the arguments by their means with
// the square-root products; once the relative deviations from the mean are
// small, a fifth-order series in the deviations finishes (the coefficients
// inline below are that series'). RC and RF rescale arguments near the ends
// of the range; RD and RJ report arguments outside theirs.
//
// Measured error against tests/data/specfun_ref.csv: at most 2.7 ulp
// relative where the integral is well conditioned (RJ up to 89 ulp with a
// negative r, where its terms cancel).
//
// Each loop ends when the relative deviations of the values from their mean
// are small; the test is written so that a NaN deviation (a NaN argument, or
// an infinite one that the range checks let through) also ends it, and the
// NaN reaches the result instead of the loop running for ever.
#include <cmath>

#include "frame/report.h"
#include "specfun/limit_text.h"
#include "zorvane/s21.h"
#include "zorvane/x02.h"

namespace zor::specfun {
namespace {

// The rescaling limits of RC and RF, and the range limits of RD and RJ,
// from the machine constants (fixed for the process, so formed once).
struct Limits {
    // How the bounds are used depends on the caller: rc_value and rf_value treat them as points at
    // which to rescale and carry on, while s21bcc and s21bdc reject arguments beyond them. s21bcc
    // rejects a value equal to hi, s21bdc accepts it.
    double lo, hi;
};

// The factors match the division and multiplication by 16 in rc_value and rf_value: a value above
// lo can be divided by 16 and still exceed x02akc(), and one below hi can be multiplied by 16
// without passing x02alc().
const Limits &rcrf_limits() {
    static const Limits l{16 * x02akc(), x02alc() * 0.0625};
    return l;
}

// For equal arguments u the integral is u^-1.5, so the 2/3 powers keep results in range: at lo it
// is about 0.35/x02amc(), at hi about x02amc()/0.00026.
const Limits &rd_limits() {
    static const Limits l{2 * std::pow(x02amc(), 0.66667), std::pow(0.00026 / x02amc(), 0.66667)};
    return l;
}

// The cube roots come from alpha and beta in s21bdc, which are cubic in the arguments. With all
// four equal to u both are 16u^3, which at hi is about 0.994/x02amc().
const Limits &rj_limits() {
    static const Limits l{std::pow(x02amc(), 0.33333),
                          0.39599999999999996 * std::pow(1 / x02amc(), 0.33333)};
    return l;
}

// Computes RC for x >= 0 and y != 0; callers must ensure both. A weight w collects the factors
// taken out by the sign change and the rescaling, and multiplies the series at the end.
double rc_value(double x, double y) {
    double xn, yn, w;
    if (y > 0.0) {
        xn = x;
        yn = y;
        w = 1.0;
    } else {  // Cauchy principal value
        // A negative y is moved to positive arguments: x = 1, y = -3 becomes xn = 4, yn = 3 with w
        // = 1/2. With x = 0 the weight, and so the result, is 0.
        xn = x - y;
        yn = -y;
        w = std::sqrt(x) / std::sqrt(x - y);
    }
    const double lo = rcrf_limits().lo;
    const double hi = rcrf_limits().hi;
    // RC has degree -1/2, so multiplying both arguments by 16 divides it by 4, and w = 4 restores
    // it. The branch for large arguments does the reverse.
    if (xn <= lo && yn <= lo) {
        w = 4 * w;
        xn = 16 * xn;
        yn = 16 * yn;
    } else if (xn >= hi || yn >= hi) {
        w = w / 4;
        if (xn < lo) {
            // One duplication step with xn taken as 0, then a division by 16.
            xn = yn * 0.015625;
            // xn already holds the new value yn/64 here, so this gives yn/32; swapping the two
            // assignments would break it.
            yn = xn * 2;
        } else if (yn < lo) {
            // Also a duplication step and a division by 16, keeping only the leading terms: yn is
            // negligible beside xn and beside sqrt(xn yn). Both results need the old pair, hence
            // the temporaries.
            const double nx = xn * 0.015625;
            const double ny = std::sqrt(yn * xn) * 0.03125;
            xn = nx;
            yn = ny;
        } else {
            xn = xn * 0.0625;
            yn = yn * 0.0625;
        }
    }
    double mu, s;
    for (;;) {
        // yn counts twice in the mean, so s alone describes both deviations (xn's is -2s). A step
        // cuts s to roughly a quarter: from xn = 1, yn = 2 it goes 0.2, 0.051, 0.013, and so on.
        // The value of RC is unchanged by a step, so w needs no update.
        mu = (2 * yn + xn) / 3;
        s = (yn + mu) / mu - 2;
        if (!(std::fabs(s) >= 0.0019)) break;
        const double lambda = 2 * std::sqrt(xn) * std::sqrt(yn) + yn;
        xn = (xn + lambda) * 0.25;
        yn = (yn + lambda) * 0.25;
    }
    const double poly = ((0.40909090909090906 * s + 0.375) * s + 0.14285714285714282) * s + 0.3;
    return (poly * s * s + 1) * w / std::sqrt(mu);
}

// Computes RF after sorting the arguments into a <= b <= c. Bad input is not reported here: it
// sets a flag and returns 0.0, which the caller must not take for a result. Both flags can be set
// together, as for -1, 0, 2, so negative has to be tested first.
double rf_value(double x, double y, double z, bool &negative, bool &two_zero, double &b_out) {
    double a, b, c;
    if (y < x) {
        a = y;
        b = x;
    } else {
        a = x;
        b = y;
    }
    c = z;
    if (z < b) {
        // Inserts z into the ordered pair; b must take the old a before a is overwritten. For 3,
        // 2, 1 the pair is a = 2, b = 3, then c = 3, b = 2, a = 1.
        c = b;
        b = z;
        if (z < a) {
            b = a;
            a = z;
        }
    }
    negative = a < 0.0;
    two_zero = b == 0.0;
    b_out = b;
    if (negative || two_zero) return 0.0;

    const double lo = rcrf_limits().lo;
    const double hi = rcrf_limits().hi;
    double w = 1.0;
    if (c > hi) {
        // Degree -1/2 again: dividing the arguments by 16 multiplies RF by 4, which w = 0.25
        // undoes. An argument at or below lo is not divided, since that could underflow; its
        // square root is divided by 4 instead.
        w = 0.25;
        c = c / 16;
        if (b > lo) {
            b = b / 16;
            if (a > lo) {
                a = a / 16;
            } else {
                // One duplication step folded in with the unscaled a.
                const double lambda =
                    (std::sqrt(c) + std::sqrt(b)) * std::sqrt(a) / 4 + std::sqrt(c) * std::sqrt(b);
                // The term a is dropped from (a + lambda)/4 because it is negligible beside
                // lambda.
                a = lambda / 4;
                b = (lambda + b) / 4;
                c = (lambda + c) / 4;
            }
        } else {
            // Neither a nor b has been scaled, so both roots take the division by 4. Their product
            // is negligible beside the terms with sqrt(c), and a and b become equal.
            const double lambda = std::sqrt(c) * (std::sqrt(a) + std::sqrt(b)) / 4;
            a = lambda / 4;
            b = a;
            c = (lambda + c) / 4;
        }
    } else if (c <= lo) {
        w = 4;
        a = a * 16;
        b = b * 16;
        c = c * 16;
    }
    double mu, xd, zd;
    for (;;) {
        mu = (c + b + a) / 3;
        xd = 2 - (a + mu) / mu;
        zd = 2 - (mu + c) / mu;
        // Testing the two ends is enough: every step adds the same lambda to all three and divides
        // by 4, so the order a <= b <= c holds and b's deviation lies between xd and zd.
        const double eps = xd > -zd ? xd : -zd;
        if (!(eps > 0.0039)) break;
        const double sa = std::sqrt(a), sb = std::sqrt(b), sc = std::sqrt(c);
        const double lambda = (sa + sb) * sc + sa * sb;
        a = (a + lambda) / 4;
        b = (b + lambda) / 4;
        c = (c + lambda) / 4;
    }
    // The three deviations sum to zero, so the middle one follows from the others and the series
    // needs only e2 and e3.
    const double yd = -xd - zd;
    const double e2 = yd * xd - zd * zd;
    const double e3 = zd * yd * xd;
    return w * (1 + (e2 * 0.04166666666666666 - 0.1 - 0.06818181818181818 * e3) * e2 +
                e3 * 0.07142857142857142) /
           std::sqrt(mu);
}

}  // namespace
}  // namespace zor::specfun

using namespace zor::specfun;

// Checks the arguments of RC and hands them to rc_value. Only y = 0 is refused for y; a negative y
// gives the principal value.
extern "C" ZOR_API double s21bac(double x, double y, ZorError *fail) {
    if (x < 0.0) {
        zor::report(fail, "s21bac", ZE_REAL_ARG_LT, "x", "0", "x", x);
        return 0.0;
    }
    if (y == 0.0) {
        zor::report(fail, "s21bac", ZE_REAL_ARG_EQ, "y", "0", "y", y);
        return 0.0;
    }
    zor::clear_code(fail);
    const double v = rc_value(x, y);
    zor::report_success(fail, "s21bac");
    return v;
}

// Runs rf_value first and then turns its flags into a report that names the caller's argument,
// which the sorted values no longer identify.
extern "C" ZOR_API double s21bbc(double x, double y, double z, ZorError *fail) {
    zor::clear_code(fail);
    bool negative, two_zero;
    double middle;
    const double v = rf_value(x, y, z, negative, two_zero, middle);
    if (negative) {
        if (x < 0.0) {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_LT, "x", "0", "x", x);
        } else if (y < 0.0) {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_LT, "y", "0", "y", y);
        } else {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_LT, "z", "0", "z", z);
        }
        return 0.0;
    }
    if (two_zero) {
        // Negative arguments are already ruled out, so a zero sum means that both terms are zero;
        // 1 and -1 cannot get here. If all three are zero, x and y are named.
        if (x + y == 0.0) {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_EQ, "x and y", "0", "x and y", x + y);
        } else if (x + z == 0.0) {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_EQ, "x and z", "0", "x+z", x + z);
        } else {
            zor::report(fail, "s21bbc", ZE_REAL_ARG_EQ, "y and z", "0", "y+z", y + z);
        }
        return 0.0;
    }
    zor::report_success(fail, "s21bbc");
    return v;
}

// Computes RD, which is symmetric in x and y only. Nothing is rescaled: arguments outside the
// limits are reported and 0.0 is returned. One of x and y may be 0, but z must be positive.
extern "C" ZOR_API double s21bcc(double x, double y, double z, ZorError *fail) {
    zor::clear_code(fail);
    const double lo = rd_limits().lo;
    const double hi = rd_limits().hi;
    if (x < 0.0) {
        zor::report(fail, "s21bcc", ZE_REAL_ARG_LT, "x", "0", "x", x);
        return 0.0;
    }
    if (y < 0.0) {
        zor::report(fail, "s21bcc", ZE_REAL_ARG_LT, "y", "0", "y", y);
        return 0.0;
    }
    if (x + y == 0.0) {
        zor::report(fail, "s21bcc", ZE_REAL_ARG_EQ, "x and y", "0", "x+y", x + y);
        return 0.0;
    }
    if (z <= 0.0) {
        zor::report(fail, "s21bcc", ZE_REAL_ARG_LE, "z", "0", "z", z);
        return 0.0;
    }
    // The sum x + y is tested, not each term, so x = 0 passes when y is at least lo.
    if (z < lo || x + y < lo) {
        const auto limit = zor::specfun::limit_text("%7.2g", lo);
        if (z < lo) {
            zor::report(fail, "s21bcc", ZE_REAL_ARG_LT, "z", limit.text, "z", z);
        } else {
            zor::report(fail, "s21bcc", ZE_REAL_ARG_LT, "x and y", limit.text, "x+y", x + y);
        }
        return 0.0;
    }
    if (x >= hi || y >= hi || z >= hi) {
        const auto limit = zor::specfun::limit_text("%7.2g", hi);
        if (x >= hi) {
            zor::report(fail, "s21bcc", ZE_REAL_ARG_GE, "x", limit.text, "x", x);
        } else if (y >= hi) {
            zor::report(fail, "s21bcc", ZE_REAL_ARG_GE, "y", limit.text, "y", y);
        } else {
            zor::report(fail, "s21bcc", ZE_REAL_ARG_GE, "z", limit.text, "z", z);
        }
        return 0.0;
    }
    // Throughout the loop the integral wanted equals 3 sigma + f times RD of the current x, y, z,
    // where f is 4^-n after n steps.
    double sigma = 0.0, f = 1.0;
    double mu, xd, yd, zd;
    for (;;) {
        mu = (z * 3 + x + y) * 0.2;
        xd = (mu - x) / mu;
        yd = (mu - y) / mu;
        zd = (mu - z) / mu;
        const double eps = std::fmax(std::fabs(xd), std::fmax(std::fabs(yd), std::fabs(zd)));
        if (!(eps >= 0.0026)) break;
        const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        const double lambda = sz * sy + sz * sx + sy * sx;
        // This term needs z and f from before the step, so it must come ahead of the updates. For
        // x = 0, y = 2, z = 1, lambda is 1.41421, sigma becomes 0.41421, f 0.25 and z 0.60355.
        sigma = sigma + f / (sz * (z + lambda));
        f = f / 4;
        x = (x + lambda) / 4;
        y = (y + lambda) / 4;
        z = (z + lambda) / 4;
    }
    // Since z has weight 3 in the mean, xd + yd + 3 zd = 0, and xd yd and zd are enough for the
    // series. With deviations below 0.0026, sixth-order terms are around 3e-16, near double
    // rounding.
    const double ea = xd * yd;
    const double eb = zd * zd;
    const double ec = ea - eb;
    const double ed = ea - 6 * eb;
    const double ef = 3 * ea - 8 * eb;
    const double s1 = ed * (ed * 0.10227272727272727 - 0.21428571428571427 - ef * zd * 0.17307692307692307);
    const double s2 = zd * (ef * 0.16666666666666666 +
                            zd * (-ec * 0.40909090909090906 + zd * ea * 0.11538461538461539));
    const double v = 3 * sigma + f * (1 + s1 + s2) / (mu * std::sqrt(mu));
    zor::report_success(fail, "s21bcc");
    return v;
}

// Computes RJ, symmetric in x, y, z, with r as the fourth argument. At most one of x, y, z may be
// 0. A negative r gives the principal value, by way of an RJ with a positive fourth argument plus
// RC and RF terms.
extern "C" ZOR_API double s21bdc(double x, double y, double z, double r, ZorError *fail) {
    zor::clear_code(fail);
    const double lo = rj_limits().lo;
    const double hi = rj_limits().hi;
    if (x < 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "x", "0", "x", x);
        return 0.0;
    }
    if (y < 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "y", "0", "y", y);
        return 0.0;
    }
    if (z < 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "z", "0", "z", z);
        return 0.0;
    }
    // The sign checks must come first: only with non-negative terms does a zero sum mean two
    // zeros.
    if (x + y == 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_EQ, "x and y", "0", "x+y", x + y);
        return 0.0;
    }
    if (y + z == 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_EQ, "y and z", "0", "y+z", y + z);
        return 0.0;
    }
    if (z + x == 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_EQ, "z and x", "0", "z+x", z + x);
        return 0.0;
    }
    if (r == 0.0) {
        zor::report(fail, "s21bdc", ZE_REAL_ARG_EQ, "r", "0", "r", r);
        return 0.0;
    }
    // r may have either sign, so the range tests use its magnitude.
    const double ar = std::fabs(r);
    if (x + y < lo || y + z < lo || z + x < lo || ar < lo) {
        const auto limit = zor::specfun::limit_text("%7.1g", lo);
        if (x + y < lo) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "x and y", limit.text, "x+y", x + y);
        } else if (y + z < lo) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "y and z", limit.text, "y+z", y + z);
        } else if (z + x < lo) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "z and x", limit.text, "z+x", z + x);
        } else {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_LT, "|r|", limit.text, "|r|", ar);
        }
        return 0.0;
    }
    if (x > hi || y > hi || z > hi || ar > hi) {
        const auto limit = zor::specfun::limit_text("%7.1g", hi);
        if (x > hi) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_GT, "x", limit.text, "x", x);
        } else if (y > hi) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_GT, "y", limit.text, "y", y);
        } else if (z > hi) {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_GT, "z", limit.text, "z", z);
        } else {
            zor::report(fail, "s21bdc", ZE_REAL_ARG_GT, "|r|", limit.text, "|r|", ar);
        }
        return 0.0;
    }

    // RC and RF are taken by their computations directly: for arguments that
    // pass the checks above they cannot fail, so no record is needed.
    double xt, yt, zt, pt;
    double a = 0.0, b = 0.0, rcx = 0.0;
    if (r > 0.0) {
        xt = x;
        yt = y;
        zt = z;
        pt = r;
    } else {  // Cauchy principal value
        xt = std::fmin(x, std::fmin(y, z));
        zt = std::fmax(x, std::fmax(y, z));
        // The median of the three, with ties allowed: for x = 3, y = 1, z = 2 the tests choose z =
        // 2.
        yt = (x <= y) ? ((y <= z) ? y : (x <= z ? z : x)) : ((x <= z) ? x : (y <= z ? z : y));
        // With yt the median, both differences in b are non-negative, so pt >= yt > 0 and the loop
        // can run on it. For 1, 2, 3 and r = -1: a = 1/3, b = 1/3, pt = 7/3, rho = 3/2 and tau =
        // -7/6; the negative tau sends rc_value to its principal value.
        a = 1 / (yt - r);
        b = a * (zt - yt) * (yt - xt);
        pt = yt + b;
        const double rho = xt * zt / yt;
        const double tau = r * pt / yt;
        rcx = rc_value(rho, tau);
    }
    double sigma = 0.0, f = 1.0;
    double mu, xd, yd, zd, pd;
    for (;;) {
        // pt counts twice in the mean, so xd + yd + zd + 2 pd = 0, which the series after the loop
        // relies on.
        mu = (2 * pt + zt + yt + xt) * 0.2;
        xd = (mu - xt) / mu;
        yd = (mu - yt) / mu;
        zd = (mu - zt) / mu;
        pd = (mu - pt) / mu;
        const double eps = std::fmax(std::fmax(std::fabs(xd), std::fabs(yd)),
                                     std::fmax(std::fabs(zd), std::fabs(pd)));
        if (!(eps >= 0.0026)) break;
        const double sx = std::sqrt(xt), sy = std::sqrt(yt), sz = std::sqrt(zt);
        const double lambda = sz * sy + sz * sx + sy * sx;
        const double al = pt * (sz + sy + sx) + sz * sy * sx;
        const double alpha = al * al;
        const double be = pt + lambda;
        const double beta = pt * (be * be);
        // alpha and beta are built from the values before the step, so this precedes the updates.
        // beta is positive because pt is, so rc_value takes its ordinary branch.
        sigma = sigma + f * rc_value(alpha, beta);
        f = f / 4;
        xt = (xt + lambda) / 4;
        yt = (yt + lambda) / 4;
        zt = (zt + lambda) / 4;
        pt = (pt + lambda) / 4;
    }
    const double ea = zd * yd + zd * xd + yd * xd;
    const double eb = zd * yd * xd;
    const double ec = pd * pd;
    const double e2 = ea - 3 * ec;
    const double e3 = 2 * pd * (ea - ec) + eb;
    const double s1 = 1 + e2 * (e2 * 0.10227272727272727 - 0.21428571428571427 - e3 * 0.17307692307692307);
    const double s2 = eb * (0.3333333333333333 * 0.5 +
                            pd * (-2 * 0.13636363636363635 + pd * 0.11538461538461539));
    const double s3 = pd * ea * (0.3333333333333333 - pd * 0.13636363636363635) - pd * ec / 3;
    // As in s21bcc: the collected terms plus f times the series for the last, nearly equal
    // arguments, whose integral is close to mu^-1.5.
    double v = 3 * sigma + f * (s2 + s1 + s3) / (mu * std::sqrt(mu));
    if (r < 0.0) {
        bool negative, two_zero;
        double middle;
        // xt, yt and zt have been changed by the loop, yet RF of them is still RF of the caller's
        // x, y, z: the loop uses the same lambda as rf_value, and such a step leaves RF unchanged.
        // A different lambda above would break this. The values are positive here, so the flags
        // need no test.
        v = a * (b * v + 3 * (rcx - rf_value(xt, yt, zt, negative, two_zero, middle)));
    }
    zor::report_success(fail, "s21bdc");
    return v;
}
