// Value, derivatives and integral of a cubic spline in B-spline form.
//
// Each evaluator finds the knot interval by bisection and works with the
// six knots k0..k5 = lamda[j..j+5] and the four coefficients
// a0..a3 = c[j-1..j+2] that act on interval j = [lamda[j+2], lamda[j+3]].
// e02bbc and e02bcc with the right-hand side take at a knot the interval
// the knot begins; e02bcc with the left-hand side the interval that ends
// there. Nothing is allocated and the record is only read.
//
// Every range test is written so that a NaN fails it.
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "zorvane/e02.h"

namespace {

// The range test of both point evaluators.
bool in_range(const double *lamda, std::ptrdiff_t n, double x) {
    return lamda[3] <= x && x <= lamda[n - 4];
}

void report_outside(ZorError *fail, const char *name, const double *lamda, std::ptrdiff_t n,
                    double x) {
    zor::report(fail, name, ZE_ABSCI_OUTSIDE_KNOT_INTVL, "x",
                "spline.lamda[3] <= x <= spline.lamda[spline.n-4]", "spline.lamda[3]", lamda[3], "x",
                x, "spline.lamda", n - 4, lamda[n - 4]);
}

// The value at x of the cubic that the coefficients a[0..3] give on
// [k[2], k[3]], by de Boor's recurrence.
double de_boor_value(const double *k, double x, const double *a) {
    const double b1 = ((x - k[0]) * a[1] + (k[3] - x) * a[0]) / (k[3] - k[0]);
    const double b2 = ((k[4] - x) * a[1] + (x - k[1]) * a[2]) / (k[4] - k[1]);
    const double b3 = ((k[5] - x) * a[2] + (x - k[2]) * a[3]) / (k[5] - k[2]);
    const double e1 = ((k[3] - x) * b1 + (x - k[1]) * b2) / (k[3] - k[1]);
    const double e2 = ((k[4] - x) * b2 + (x - k[2]) * b3) / (k[4] - k[2]);
    return ((k[3] - x) * e1 + (x - k[2]) * e2) / (k[3] - k[2]);
}

// The value and the first three derivatives at x of the cubic that the
// coefficients a[0..3] give on [k2, k3], the six knots k0..k5 around it, into
// out[0..3].
void value_and_derivatives(double k0, double k1, double k2, double k3, double k4, double k5, double x,
                           const double *a, double out[4]) {
    // Each output is g0 a0 + g1 a1 + g2 a2 + g3 a3; the weights of a level
    // are (p, -p-q, q-u, u), built from the third derivative downwards.
    auto combine = [a](double p, double q, double u) {
        return p * a[0] + (-p - q) * a[1] + (q - u) * a[2] + u * a[3];
    };
    const double h = 6.0 / (k3 - k2);
    const double t = -h / (k3 - k1);
    const double w = h / (k4 - k2);
    const double third = combine(t / (k3 - k0), (t - w) / (k4 - k1), w / (k5 - k2));

    const double t2 = -(k3 - x) * t;
    const double w2 = (x - k2) * w;
    const double second = combine(t2 / (k3 - k0), (t2 - w2) / (k4 - k1), w2 / (k5 - k2));

    const double t1 = t2 / 2.0;
    const double w1 = w2 / 2.0;
    const double p1 = -(k3 - x) * t1 / (k3 - k0);
    const double q1 = ((x - k1) * t1 + (k4 - x) * w1) / (k4 - k1);
    const double u1 = (x - k2) * w1 / (k5 - k2);
    const double first = combine(p1, q1, u1);

    const double value = (-(k3 - x) * p1 / 3.0) * a[0] + (((k4 - x) * q1 - (x - k0) * p1) / 3.0) * a[1] +
                         (((x - k1) * q1 + (k5 - x) * u1) / 3.0) * a[2] + ((x - k2) * u1 / 3.0) * a[3];
    out[0] = value;
    out[1] = first;
    out[2] = second;
    out[3] = third;
}

// The interval lengths between which both evaluators form their weights
// directly: the cubes of their reciprocals stay far from overflow and
// underflow.
const double kEvalTiny = std::ldexp(1.0, -256);
const double kEvalHuge = std::ldexp(1.0, 256);

// The weights of both evaluators hold up to the cube of 1/(k3-k2) and down
// to that of 1/(k5-k0), and products of spans and coefficients: on a very
// short or very long interval they overflow or underflow. The value does not
// depend on the scale of the abscissa, so there the six knots k[0..5] and x
// are scaled by 2^e into ks and *xs, e chosen to bring the interval to
// [1, 2) unless the largest knot would then overflow; returns e, or 0 (ks
// and *xs not written) when the interval needs no scaling. Wherever neither
// form overflows or underflows the two give the same bits.
int scale_knots(const double *k, double x, double ks[6], double *xs) {
    const double d = k[3] - k[2];
    const double span = k[5] - k[0];
    if (d >= kEvalTiny && span <= kEvalHuge) return 0;
    const double big = std::fmax(std::fabs(k[0]), std::fabs(k[5]));
    // ilogb of a NaN, an infinity or 0 is at the far ends of int: such
    // knots (garbage to any evaluation) take exponent 0.
    auto exponent = [](double v) { return std::isfinite(v) && v != 0.0 ? std::ilogb(v) : 0; };
    // A span past the largest double is measured by its half.
    int e = std::isinf(d) ? -(exponent(k[3] / 2 - k[2] / 2) + 1) : -exponent(d);
    const int room = 1020 - exponent(big);
    if (e > room) e = room;
    if (e == 0) return 0;
    for (int i = 0; i < 6; ++i) ks[i] = std::ldexp(k[i], e);
    *xs = std::ldexp(x, e);
    return e;
}

}  // namespace

extern "C" ZOR_API void e02bbc(double x, double *s, const Zor_Spline *spline, ZorError *fail) {
    static const char name[] = "e02bbc";
    if (spline->n < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.n", "8", "spline.n", spline->n);
        return;
    }
    const std::ptrdiff_t n = spline->n;
    const double *lamda = spline->lamda;
    if (!in_range(lamda, n, x)) {
        *s = 0.0;
        report_outside(fail, name, lamda, n, x);
        return;
    }

    // Right-continuous: lamda[j+2] <= x < lamda[j+3], the right end in the
    // last interval.
    std::ptrdiff_t l = 0, r = n - 7;
    while (r - l > 1) {
        const std::ptrdiff_t mid = (l + r) / 2;
        if (x < lamda[mid + 3])
            r = mid;
        else
            l = mid;
    }
    const std::ptrdiff_t j = r;
    const double *k = lamda + j;
    const double *a = spline->c + (j - 1);
    double ks[6], xs;
    const bool scaled = scale_knots(k, x, ks, &xs) != 0;
    *s = scaled ? de_boor_value(ks, xs, a) : de_boor_value(k, x, a);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void e02bcc(Zor_DerivSide derivs, double x, double s[], const Zor_Spline *spline,
                               ZorError *fail) {
    static const char name[] = "e02bcc";
    if (spline->n < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.n", "8", "spline.n", spline->n);
        return;
    }
    const std::ptrdiff_t n = spline->n;
    const double *lamda = spline->lamda;

    // The side matters only at a knot; there it must be one of the two.
    if (lamda[3] <= x && x < lamda[n - 4] && derivs != Zor_DerivLeft && derivs != Zor_DerivRight) {
        bool on_knot = false;
        for (std::ptrdiff_t i = 3; i <= n - 5 && lamda[i] <= x; ++i) {
            if (lamda[i] == x) {
                on_knot = true;
                break;
            }
        }
        if (on_knot) {
            zor::report(fail, name, ZE_BAD_PARAM, "derivs");
            return;
        }
    }
    if (!(lamda[n - 4] > lamda[3])) {
        zor::report(fail, name, ZE_SPLINE_RANGE_INVALID, "spline.lamda[3]", lamda[3],
                    "spline.lamda[spline.n-4]", lamda[n - 4], "spline.lamda[3]",
                    "spline.lamda[spline.n-4]");
        return;
    }
    if (!in_range(lamda, n, x)) {
        report_outside(fail, name, lamda, n, x);
        return;
    }

    // Bisection over the knot positions 4..n-3 counted from 1. From the
    // left a point on a knot takes the interval that ends there; any other
    // side takes the interval the knot begins.
    std::ptrdiff_t l = 4, r = n - 3;
    while (r - l > 1) {
        const std::ptrdiff_t mid = (l + r) / 2;
        const bool right_of = derivs == Zor_DerivLeft ? lamda[mid - 1] < x : lamda[mid - 1] <= x;
        if (right_of)
            l = mid;
        else
            r = mid;
    }
    const std::ptrdiff_t j = r - 4;
    const double *a = spline->c + (j - 1);
    double out[4];
    const double *k = lamda + j;
    double ks[6], xs;
    const int e = scale_knots(k, x, ks, &xs);
    if (e == 0) {
        value_and_derivatives(k[0], k[1], k[2], k[3], k[4], k[5], x, a, out);
    } else {
        // The derivative of order i scales with the i-th power of the
        // abscissa's scale.
        value_and_derivatives(ks[0], ks[1], ks[2], ks[3], ks[4], ks[5], xs, a, out);
        for (int i = 1; i < 4; ++i) out[i] = std::ldexp(out[i], i * e);
    }

    for (int i = 0; i < 4; ++i) s[i] = out[i];
}

extern "C" ZOR_API void e02bdc(const Zor_Spline *spline, double *integral, ZorError *fail) {
    static const char name[] = "e02bdc";
    if (spline->n < 8) {
        zor::report(fail, name, ZE_INT_ARG_LT, "spline.n", "8", "spline.n", spline->n);
        return;
    }
    const std::ptrdiff_t n = spline->n;
    const double *lamda = spline->lamda;
    bool knots_ok = lamda[n - 4] > lamda[3];
    // Clamped ends: the four knots at each end equal.
    for (std::ptrdiff_t i = 0; knots_ok && i < 3; ++i)
        knots_ok = lamda[i] == lamda[3] && lamda[n - 1 - i] == lamda[n - 4];
    for (std::ptrdiff_t j = 4; knots_ok && j <= n - 4; ++j) knots_ok = lamda[j] >= lamda[j - 1];
    if (!knots_ok) {
        zor::report(fail, name, ZE_KNOTS_CONS);
        return;
    }

    // Each normalised cubic B-spline integrates to a quarter of the length
    // of its support.
    const double *c = spline->c;
    double sum = 0.0;
    for (std::ptrdiff_t i = 0; i <= n - 5; ++i) sum += (lamda[i + 4] - lamda[i]) * c[i];
    *integral = sum / 4.0;
    zor::report_success(fail, name);
}
