// The fingerprint's cases of the zeros of polynomials (c02) and of
// nonlinear equations (c05), with the two optimisation auxiliaries the
// Jacobian check shares (e04). Every point at which a routine calls the
// caller's function is hashed with the flag it passes, so the sequence of
// evaluations is part of the fingerprint as well as the results.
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

// The hash of the entry running now, for the callbacks.
Hash *g_calls = nullptr;

// ------------------------------------------------------------------ c02
const double kValues[] = {0.0, -0.0, 1.0, -1.0, 0.75, 0.1, 3.0, 1e-300, 4e-320, 2.2e-308, 1e300, DBL_MAX,
                          -DBL_MAX, kInf, -kInf, kNaN, 0x1p-1074, 0x1p1023, 0.5, 1.5};

// For each value, c02agx fills a float model that the c02agy and c02agr calls below then reuse, so
// it must run before the inner loop.
void exponents(Hash &h) {
    Zor_FloatModel fm;
    for (double x : kValues) {
        // All bytes of fm are hashed further down, padding included, so they need a fixed value
        // before c02agx writes its fields; otherwise the hash could change from run to run.
        std::memset(&fm, 0, sizeof fm);
        h.num(c02agx(x, &fm));
        h.bytes(&fm, sizeof fm);
        h.num(c02ags(x));
        // The exponents reach both ends of a 32-bit integer. The lowest is written as -2147483647
        // - 1 because the literal 2147483648 does not fit in an int.
        for (Integer e : {0, 1, -1, 5, -1074, -2000, 1023, 2100, 2147483647, -2147483647 - 1}) {
            h.num(c02agy(x, e, &fm));
            h.num(c02agr(x, e, &fm));
        }
    }
}

// The constants are set by hand rather than derived by a library routine, so the pieces can be
// called alone. Clearing the struct first gives a known value to whatever is not assigned.
Zor_PolyParams poly_params() {
    Zor_PolyParams p;
    std::memset(&p, 0, sizeof p);
    p.digits = 54;
    p.huge = DBL_MAX;
    p.max_scale_exp = 970;
    p.sqrt_huge = std::sqrt(DBL_MAX);
    // The square of 2^-511 is exactly 2^-1022, the value given to tiny below.
    p.sqrt_tiny = 0x1p-511;
    p.tiny = 0x1p-1022;
    // Slightly above 2^-53: the factor 1 + 2^-10 raises it by about a thousandth.
    p.eps = 0x1p-53 * (1.0 + 0x1p-10);
    p.min_exp = -1022;
    p.max_exp = 1023;
    return p;
}

Zor_RealPolyParams real_poly_params() {
    // Copying from poly_params keeps the real and complex routines on the same constants; change a
    // value there and both follow.
    const Zor_PolyParams c = poly_params();
    Zor_RealPolyParams p;
    std::memset(&p, 0, sizeof p);
    p.huge = c.huge;
    p.sqrt_huge = c.sqrt_huge;
    p.sqrt_tiny = c.sqrt_tiny;
    p.tiny = c.tiny;
    p.eps = c.eps;
    p.min_exp = c.min_exp;
    p.max_exp = c.max_exp;
    p.digits = c.digits;
    p.max_scale_exp = c.max_scale_exp;
    return p;
}

// Real coefficient sets of several kinds, degree n.
std::vector<double> real_poly(Integer n, int kind) {
    // Coefficients run from the highest power down: a[0] multiplies z^n and a[n] is the constant
    // term. The n + 1 elements start at zero.
    std::vector<double> a(static_cast<std::size_t>(n) + 1);
    // The seed depends on degree and kind alone, so real_zeros and complex_zeros get the same
    // coefficients for the same pair.
    Lcg g(static_cast<std::uint64_t>(n * 10 + kind));
    switch (kind) {
        case 0: g.fill(a.data(), a.size()); break;  // random
        case 1:                                     // product of (z - k), Wilkinson-type
            a.assign(a.size(), 0.0);
            a[0] = 1.0;
            // Each pass multiplies the polynomial so far by (z - k). Going down in i matters,
            // since a[i - 1] must still hold its value from the previous pass. For n = 2: {1, 0,
            // 0} becomes {1, -1, 0}, then {1, -3, 2}, which is (z - 1)(z - 2).
            for (Integer k = 1; k <= n; ++k)
                for (Integer i = k; i >= 1; --i) a[i] -= k * a[i - 1];
            break;
        case 2:  // over many orders of magnitude
            // The exponent (i * 37) % 200 - 100 stays within -100 to 99 and jumps about between
            // neighbours: i = 0, 1, 5, 6 give -100, -63, 85, -78.
            for (std::size_t i = 0; i < a.size(); ++i) a[i] = std::ldexp(1.0 + g.next() * 0.5, static_cast<int>((i * 37) % 200) - 100);
            break;
        case 3:  // z^n - 1: zeros of equal modulus
            a.assign(a.size(), 0.0);
            a[0] = 1.0;
            a[n] = -1.0;
            break;
        case 4:  // zero coefficients at both ends: zeros at zero
            g.fill(a.data(), a.size());
            // The last two coefficients vanish, which puts two zeros at z = 0. Degrees 1 and 2
            // keep their random coefficients.
            if (n >= 3) a[n] = a[n - 1] = 0.0;
            break;
        case 5:  // huge coefficients (scaling switched off), tiny ones
            g.fill(a.data(), a.size());
            // Even positions, the leading coefficient among them, are scaled by 1e-300 and odd
            // ones by 1e300, so neighbours differ by some 600 decimal orders.
            for (std::size_t i = 0; i < a.size(); ++i) a[i] *= i % 2 ? 1e300 : 1e-300;
            break;
        default:  // a multiple zero: (z - 1)^n
            a.assign(a.size(), 0.0);
            a[0] = 1.0;
            // The same scheme as kind 1 with every factor equal to (z - 1): for n = 2 the array
            // goes {1, -1, 0}, then {1, -2, 1}.
            for (Integer k = 1; k <= n; ++k)
                for (Integer i = k; i >= 1; --i) a[i] -= a[i - 1];
            break;
    }
    return a;
}

// Shared by real_zeros and complex_zeros: 8 degrees, 7 kinds and 2 scale settings make 112
// polynomials for each.
const Integer kDegrees[] = {1, 2, 3, 4, 7, 12, 20, 34};

// Each polynomial goes through c02agc and then directly through c02agz, so a change can be placed
// in the outer routine or in the worker.
void real_zeros(Hash &h) {
    for (Integer n : kDegrees)
        for (int kind = 0; kind < 7; ++kind)
            for (Zor_Boolean scale : {1, 0}) {
                const std::vector<double> a = real_poly(n, kind);
                // The 7.0 marks elements the call does not write: hashing the whole array records
                // which results were left alone.
                std::vector<Complex> z(n, Complex{7.0, 7.0});
                ZorError e = fresh();
                c02agc(n, a.data(), scale, z.data(), &e);
                h.array(z.data(), z.size());
                h.record(e);
                // The worker alone.
                Integer sc = scale, status = -5;
                // sc and status are passed by address and hashed afterwards, so changes the worker
                // makes to either are recorded. z is not refilled between the two calls; an
                // element c02agz leaves alone keeps its value from c02agc.
                c02agz(a.data(), n, &sc, z.data(), &status);
                h.array(z.data(), z.size());
                h.num(sc);
                h.num(status);
            }
    // Argument errors and allocation failure.
    const double a[] = {1.0, 2.0, 3.0}, zero_lead[] = {0.0, 1.0, 2.0}, with_nan[] = {1.0, kNaN, 1.0};
    Complex z[2];
    // In turn: degree zero, a negative degree, a zero leading coefficient, and a NaN in the middle
    // of valid data.
    struct {
        Integer n;
        const double *a;
    } bad[] = {{0, a}, {-1, a}, {2, zero_lead}, {2, with_nan}};
    for (const auto &b : bad) {
        // Refilled for each case, so that output from one rejected call cannot show up in the hash
        // of the next.
        z[0] = z[1] = Complex{7.0, 7.0};
        ZorError e = fresh();
        c02agc(b.n, b.a, 1, z, &e);
        h.array(z, 2);
        h.record(e);
    }
    // The failure is switched on for the one call and off again before the results are hashed, so
    // it does not carry over into later cases.
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    c02agc(2, a, 1, z, &e);
    zor::testing::fail_allocation(0);
    h.array(z, 2);
    h.record(e);
}

void complex_zeros(Hash &h) {
    for (Integer n : kDegrees)
        for (int kind = 0; kind < 7; ++kind)
            for (Zor_Boolean scale : {1, 0}) {
                // The real coefficient sets are reused, so most kinds give the complex routine the
                // very polynomials that real_zeros solves.
                const std::vector<double> re = real_poly(n, kind);
                std::vector<Complex> a(re.size());
                Lcg g(static_cast<std::uint64_t>(n + 100 * kind));
                // Only kinds 0 and 2 get imaginary parts, each a random multiple of its real part
                // so that the magnitudes stay comparable. The other kinds remain purely real and
                // keep their known zeros.
                for (std::size_t i = 0; i < a.size(); ++i) a[i] = Complex{re[i], kind == 0 || kind == 2 ? g.next() * re[i] : 0.0};
                std::vector<Complex> z(n, Complex{7.0, 7.0});
                ZorError e = fresh();
                c02afc(n, a.data(), scale, z.data(), &e);
                h.array(z.data(), z.size());
                h.record(e);
                Integer sc = scale, status = -5;
                c02afz(a.data(), n, &sc, z.data(), &status);
                h.array(z.data(), z.size());
                h.num(sc);
                h.num(status);
            }
    const Complex a[] = {{1.0, 0.5}, {2.0, 0.0}, {3.0, -1.0}};
    const Complex zero_lead[] = {{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}};
    // The NaN sits in an imaginary part only, so a check of the real parts alone would not see it.
    const Complex with_nan[] = {{1.0, 0.0}, {0.0, kNaN}, {1.0, 0.0}};
    Complex z[2];
    struct {
        Integer n;
        const Complex *a;
    } bad[] = {{0, a}, {2, zero_lead}, {2, with_nan}};
    for (const auto &b : bad) {
        z[0] = z[1] = Complex{7.0, 7.0};
        ZorError e = fresh();
        c02afc(b.n, b.a, 1, z, &e);
        h.array(z, 2);
        h.record(e);
    }
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    c02afc(2, a, 1, z, &e);
    zor::testing::fail_allocation(0);
    h.array(z, 2);
    h.record(e);
}

// Six real by four imaginary parts give 24 values, with 0 + 0i first. They include a subnormal
// (1e-310) and magnitudes whose squares overflow.
std::vector<Complex> some_complex() {
    std::vector<Complex> v;
    for (double re : {0.0, 1.0, -2.5, 1e-310, 1e300, 0x1p1021})
        for (double im : {0.0, -1.0, 3.0, 1e300}) v.push_back(Complex{re, im});
    return v;
}

void complex_pieces(Hash &h) {
    const std::vector<Complex> v = some_complex();
    const Zor_PolyParams pp = poly_params();
    const Zor_RealPolyParams rp = real_poly_params();
    // All 576 ordered pairs, so zero appears as either operand.
    for (const Complex &a : v)
        for (const Complex &b : v) {
            Complex q{7.0, 7.0};
            Integer flag = -3;
            c02afw(&a, &b, &q, &flag);
            h.array(&q, 1);
            h.num(flag);
        }
    // Strides of 2, 3 and 2 cut 24^3 triples down to 12 * 8 * 12 = 1152. The stride of 3 still
    // meets all four imaginary parts; a stride of 2 sees only 0 and 3. The first triple is all
    // zeros.
    for (std::size_t i = 0; i < v.size(); i += 2)
        for (std::size_t j = 0; j < v.size(); j += 3)
            for (std::size_t k = 0; k < v.size(); k += 2) {
                Complex zs{7.0, 7.0}, zl{7.0, 7.0};
                Integer flag = 0;
                Zor_FloatModel fm;
                c02afx(v[i], v[j], v[k], &zs, &zl, &flag, &pp, &fm);
                h.array(&zs, 1);
                h.array(&zl, 1);
                h.num(flag);
                // The flag is reset because c02afx may have changed it. zs and zl are not, so
                // whatever c02agu leaves alone hashes as the c02afx result.
                flag = 0;
                c02agu(v[i], v[j], v[k], &zs, &zl, &flag, &rp, &fm);
                h.array(&zs, 1);
                h.array(&zl, 1);
                h.num(flag);
            }
    const double reals[] = {0.0, 1.0, -2.0, 0.25, 1e-300, 1e300, -3.5};
    // Seven values in each place make 343 triples, including those with one, two or all three
    // coefficients zero.
    for (double a : reals)
        for (double b : reals)
            for (double c : reals) {
                Complex zs{7.0, 7.0}, zl{7.0, 7.0};
                Integer flag = 0;
                Zor_FloatModel fm;
                c02agt(a, b, c, &zs, &zl, &flag, &rp, &fm);
                h.array(&zs, 1);
                h.array(&zl, 1);
                h.num(flag);
            }
}

void evaluations(Hash &h) {
    const Zor_PolyParams pp = poly_params();
    const Zor_RealPolyParams rp = real_poly_params();
    for (Integer m : {-1, 0, 1, 2, 5, 20}) {
        // Degree -1 still gets one element, so the arrays are never empty and their pointers stay
        // usable.
        const std::size_t len = m >= 0 ? static_cast<std::size_t>(m) + 1 : 1;
        std::vector<double> w(len);
        std::vector<Complex> cw(len);
        // The offset of 5 keeps the seed positive for m = -1, which gives 4.
        Lcg g(static_cast<std::uint64_t>(m + 5));
        g.fill(w.data(), len);
        g.fill(cw.data(), len);
        if (m == 20) w[3] = cw[3].re = 1e308;  // an overflowing evaluation
        for (const Complex &z : some_complex()) {
            Complex p{7, 7}, dp{7, 7}, d2p{7, 7};
            double err = 7.0;
            std::vector<Complex> b(len, Complex{7, 7});
            Integer flag = -3;
            // The sentinels 7 and -3 are set again before each of the three evaluators, so the
            // hash shows what each one wrote itself.
            c02afy(z, m, cw.data(), &p, &dp, &d2p, &err, b.data(), &flag, pp);
            h.array(&p, 1), h.array(&dp, 1), h.array(&d2p, 1), h.num(err), h.array(b.data(), len), h.num(flag);
            double rpv = 7, rdp = 7, rd2p = 7;
            std::vector<double> rb(len, 7.0);
            flag = -3;
            err = 7.0;
            // Only the real part is used here, so each real point is evaluated four times, once
            // for each imaginary part in some_complex.
            c02agv(z.re, m, w.data(), &rpv, &rdp, &rd2p, &err, rb.data(), &flag, &rp);
            h.num(rpv), h.num(rdp), h.num(rd2p), h.num(err), h.array(rb.data(), len), h.num(flag);
            if (z.re == 0.0 && z.im == 0.0) continue;  // outside c02agw's range
            p = dp = d2p = Complex{7, 7};
            std::fill(rb.begin(), rb.end(), 7.0);
            flag = -3;
            err = 7.0;
            // This call receives degree 0 in place of -1; the one element allocated above is
            // enough for it.
            c02agw(z.re, z.im, m < 0 ? 0 : m, w.data(), &p, &dp, &d2p, &err, rb.data(), &flag, &rp);
            h.array(&p, 1), h.array(&dp, 1), h.array(&d2p, 1), h.num(err), h.array(rb.data(), len), h.num(flag);
        }
    }
}

// ------------------------------------------------------------------ c05
// Functions of one variable; each call is hashed.
double f_cubic(double x) {
    // The argument is hashed before anything is computed, so the order of evaluation points is
    // recorded even when the result is infinite or NaN. A null g_calls turns the recording off.
    if (g_calls != nullptr) g_calls->num(x);
    return x * x * x - 2.0 * x - 5.0;
}
double f_cos(double x) {
    if (g_calls != nullptr) g_calls->num(x);
    return std::cos(x) - x;
}
double f_pole(double x) {
    if (g_calls != nullptr) g_calls->num(x);
    // Changes sign across x = 1 without having a zero there, and is infinite at x = 1, the
    // midpoint of the interval 0 to 2 used below.
    return 1.0 / (x - 1.0);
}
double f_flat(double x) {
    if (g_calls != nullptr) g_calls->num(x);
    // Jumps from -1 to 1 at 0.3, so a sign change can be enclosed ever more tightly but no value
    // is ever zero.
    return x < 0.3 ? -1.0 : 1.0;
}
double f_nan(double x) {
    if (g_calls != nullptr) g_calls->num(x);
    return x > 0.5 ? kNaN : -1.0;
}

using Scalar = double (*)(double);

void zero_in_interval(Hash &h) {
    g_calls = &h;
    // f_cubic is -1 at 2 and 16 at 3, a valid bracket that is also given reversed. On 0 to 1 it
    // goes from -5 to -6, with no sign change, and the last problem has two equal ends.
    const struct {
        Scalar f;
        double a, b;
    } problems[] = {{f_cubic, 2.0, 3.0}, {f_cubic, 3.0, 2.0}, {f_cos, 0.0, 1.0}, {f_pole, 0.0, 2.0},
                    {f_flat, 0.0, 1.0},  {f_nan, 0.0, 1.0},   {f_cubic, 0.0, 1.0}, {f_cubic, 2.0, 2.0}};
    for (const auto &p : problems)
        for (double xtol : {1e-5, 1e-10, 1e-15, 0.0, 1e-300})
            for (double ftol : {0.0, 1e-6}) {
                double x = 7.0;
                ZorError e = fresh();
                c05adc(p.a, p.b, &x, p.f, xtol, ftol, &e);
                h.num(x);
                h.record(e);
            }
    // The reverse-communication step driven by hand, every scale.
    for (const auto &p : problems)
        for (Integer ir : {0, 1, 2, 3})
            for (double xtol : {1e-8, 1e-14, -1.0})
                for (int one_call_start = 0; one_call_start < 2; ++one_call_start) {
                    // The caller does the evaluating: c05azc moves x, and the loop returns f(x) in
                    // fx on the next call.
                    double x = p.a, y = p.b, fx = 0.0;
                    Zor_ZeroSearchState c;
                    // The state is hashed in full at the end, so elements the search never sets
                    // must have a fixed value.
                    std::memset(c, 0, sizeof c);
                    Integer ind = 1;
                    // The alternative start supplies both end values at once, f(x) in fx and f(y)
                    // in c[0], and signals this with ind = -1. These two evaluations are hashed as
                    // well, through the callback.
                    if (one_call_start) {
                        fx = p.f(x);
                        c[0] = p.f(y);
                        ind = -1;
                    }
                    ZorError e = fresh();
                    // The bound of 200 steps ends the loop even if a search never reports that it
                    // is finished.
                    for (int step = 0; step < 200; ++step) {
                        c05azc(&x, &y, &fx, xtol, ir, c, &ind, &e);
                        h.num(x);
                        h.num(y);
                        h.num(ind);
                        // Must come before the evaluation: once ind is 0 or an error is set, no
                        // further function value is wanted, and an extra call would alter the
                        // hash.
                        if (ind == 0 || e.code != 0) break;
                        fx = p.f(x);
                    }
                    h.record(e);
                    h.array(c, 17);
                }
    double x = 0.0, y = 1.0, fx = 0.0;
    Zor_ZeroSearchState c = {};
    // Neither of the start values 1 and -1 used above.
    Integer ind = 9;
    ZorError e = fresh();
    c05azc(&x, &y, &fx, 1e-8, 0, c, &ind, &e);
    h.num(ind);
    h.record(e);
    // The callbacks keep a bare pointer to the caller's hash, so it is cleared before returning; a
    // later call would otherwise write into an entry that is over.
    g_calls = nullptr;
}

// Systems: values and Jacobians of a few standard test problems, chosen by
// g_system; a negative stop count makes the function set userflag < 0 after
// that many calls.
int g_system = 0;
// A negative value disables the stop. With 0 the very first call stops; with 7 seven calls compute
// and the eighth stops.
int g_stop_after = -1;
// Only the cases reset this, so a run that uses a stop must set it to zero first.
int g_call_count = 0;

// Systems 0 and 1 ignore n and write 2 and 4 elements, so callers must pass arrays at least that
// long. Systems 2 and 3 work for any positive n.
void system_values(Integer n, const double x[], double f[]) {
    switch (g_system) {
        case 0:  // Rosenbrock
            f[0] = 1.0 - x[0];
            f[1] = 10.0 * (x[1] - x[0] * x[0]);
            break;
        case 1:  // Powell singular
            f[0] = x[0] + 10.0 * x[1];
            f[1] = std::sqrt(5.0) * (x[2] - x[3]);
            f[2] = (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]);
            f[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
            break;
        case 2:  // Broyden tridiagonal
            for (Integer i = 0; i < n; ++i) {
                // Neighbours outside the vector count as zero. With every x equal to -1 the first
                // element is -2, the inner ones -1 and the last -3.
                const double left = i > 0 ? x[i - 1] : 0.0, right = i + 1 < n ? x[i + 1] : 0.0;
                f[i] = (3.0 - 2.0 * x[i]) * x[i] - left - 2.0 * right + 1.0;
            }
            break;
        default:  // trigonometric
        {
            // The sum of cosines is the same for every equation, so it is formed once. At the
            // origin s equals n and every element is 0.
            double s = 0.0;
            for (Integer j = 0; j < n; ++j) s += std::cos(x[j]);
            for (Integer i = 0; i < n; ++i)
                f[i] = n - s + (i + 1) * (1.0 - std::cos(x[i])) - std::sin(x[i]);
        }
    }
}

void system_jacobian(Integer n, const double x[], double fjac[], Integer td) {
    // Stored by rows, with the derivative of f[i] by x[j] at fjac[i * td + j]. The cases below
    // fill in only some entries and rely on the zeros. Columns from n up to td are left alone, so
    // the callers' 7.0 survives there.
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) fjac[i * td + j] = 0.0;
    switch (g_system) {
        case 0:
            fjac[0] = -1.0;
            fjac[td] = -20.0 * x[0];
            fjac[td + 1] = 10.0;
            break;
        case 1:
            fjac[0] = 1.0, fjac[1] = 10.0;
            fjac[td + 2] = std::sqrt(5.0), fjac[td + 3] = -std::sqrt(5.0);
            // At the start point (3, -1, 0, 1) the bracket is -1, giving -2 and 4. This row and
            // the next vanish at the solution x = 0, where the Jacobian is therefore singular.
            fjac[2 * td + 1] = 2.0 * (x[1] - 2.0 * x[2]), fjac[2 * td + 2] = -4.0 * (x[1] - 2.0 * x[2]);
            fjac[3 * td + 0] = 2.0 * std::sqrt(10.0) * (x[0] - x[3]);
            fjac[3 * td + 3] = -2.0 * std::sqrt(10.0) * (x[0] - x[3]);
            break;
        case 2:
            for (Integer i = 0; i < n; ++i) {
                fjac[i * td + i] = 3.0 - 4.0 * x[i];
                if (i > 0) fjac[i * td + i - 1] = -1.0;
                if (i + 1 < n) fjac[i * td + i + 1] = -2.0;
            }
            break;
        default:
            for (Integer i = 0; i < n; ++i) {
                // The shared cosine sum contributes sin(x[j]) to every column, so the whole row is
                // filled first and the diagonal's own terms are added to it.
                for (Integer j = 0; j < n; ++j) fjac[i * td + j] = std::sin(x[j]);
                fjac[i * td + i] += (i + 1) * std::sin(x[i]) - std::cos(x[i]);
            }
    }
}

// Counts first and compares afterwards, which is why a limit of 0 stops call number 1. Once past
// the limit, every later call stops too, since the count only grows.
bool stop_now(Integer *userflag) {
    ++g_call_count;
    if (g_stop_after >= 0 && g_call_count > g_stop_after) {
        *userflag = -3;
        return true;
    }
    return false;
}

// The flag and the point are hashed before the stop is considered, so the stopping call is
// recorded as well. A call with flag 0 is hashed and counted but leaves fvec as it was.
void values_fn(Integer n, const double x[], double fvec[], Integer *userflag) {
    if (g_calls != nullptr) {
        g_calls->num(*userflag);
        g_calls->array(x, n);
    }
    if (stop_now(userflag)) return;
    if (*userflag != 0) system_values(n, x, fvec);
}

// Flag 1 asks for values and 2 for the Jacobian; with any other flag both outputs are left alone.
void jacobian_fn(Integer n, const double x[], double fvec[], double fjac[], Integer td, Integer *userflag) {
    if (g_calls != nullptr) {
        g_calls->num(*userflag);
        g_calls->array(x, n);
    }
    if (stop_now(userflag)) return;
    if (*userflag == 1) system_values(n, x, fvec);
    if (*userflag == 2) system_jacobian(n, x, fjac, td);
}

// A Jacobian with one wrong entry, for the check.
void wrong_jacobian_fn(Integer n, const double x[], double fvec[], double fjac[], Integer td, Integer *userflag) {
    jacobian_fn(n, x, fvec, fjac, td, userflag);
    // Tested after the inner call: if that call stopped, the flag is now -3 and the matrix stays
    // untouched.
    if (*userflag == 2) fjac[0] += 1.0;
}

// kind is the number that goes into g_system, and start the common starting value that start_point
// may override.
struct System {
    int kind;
    Integer n;
    double start;
};
const System kSystems[] = {{0, 2, -1.2}, {1, 4, 1.0}, {2, 5, -1.0}, {2, 17, -1.0}, {3, 6, 0.2}, {3, 10, 1.0 / 10}};

// Kind 0 starts at (-1.2, 1). Kind 1 replaces the vector as a whole, so its entry in kSystems
// supplies only the size.
std::vector<double> start_point(const System &s) {
    std::vector<double> x(s.n, s.start);
    if (s.kind == 0) x[1] = 1.0;
    if (s.kind == 1) x = {3.0, -1.0, 0.0, 1.0};
    return x;
}

// One body serves both routines. The plain if compiles both branches in each instantiation, so
// both calls must stay valid whichever value is chosen.
template <bool WithJacobian>
void hybrid(Hash &h) {
    g_calls = &h;
    for (const System &s : kSystems)
        for (double xtol : {1.49e-8, 1e-4, 0.0})
            for (int stop : {-1, 0, 7}) {
                // Stops are tried with the first tolerance only, which leaves five runs per
                // system. The exact comparison works because xtol comes from the same literal.
                if (stop >= 0 && xtol != 1.49e-8) continue;
                g_system = s.kind;
                g_stop_after = stop;
                g_call_count = 0;
                // Rows are n + 1 long, one more than needed; the spare element is hashed too and
                // shows a write beyond the column count.
                std::vector<double> x = start_point(s), fvec(s.n, 7.0), fjac(static_cast<std::size_t>(s.n) * (s.n + 1), 7.0);
                ZorError e = fresh();
                if (WithJacobian)
                    c05pbc(s.n, x.data(), fvec.data(), fjac.data(), s.n + 1, jacobian_fn, xtol, &e);
                else
                    c05nbc(s.n, x.data(), fvec.data(), values_fn, xtol, &e);
                h.array(x.data(), x.size());
                h.array(fvec.data(), fvec.size());
                if (WithJacobian) h.array(fjac.data(), fjac.size());
                h.record(e);
            }
    // Switched off so that the argument cases below are not cut short by the last limit of the
    // loop.
    g_stop_after = -1;
    // Argument errors and allocation failure.
    double x[2] = {1.0, 1.0}, fvec[2], fjac[4];
    g_system = 0;
    // td reaches c05pbc only. For c05nbc the second row is therefore an ordinary run with a
    // tolerance of zero.
    struct {
        Integer n, td;
        double xtol;
    } bad[] = {{0, 2, 0.0}, {2, 1, 0.0}, {2, 2, -1.0}};
    for (const auto &b : bad) {
        ZorError e = fresh();
        if (WithJacobian)
            c05pbc(b.n, x, fvec, fjac, b.td, jacobian_fn, b.xtol, &e);
        else
            c05nbc(b.n, x, fvec, values_fn, b.xtol, &e);
        h.record(e);
    }
    zor::testing::fail_allocation(1);
    ZorError e = fresh();
    if (WithJacobian)
        c05pbc(2, x, fvec, fjac, 2, jacobian_fn, 0.0, &e);
    else
        c05nbc(2, x, fvec, values_fn, 0.0, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    g_calls = nullptr;
}

// The iterations with every setting open: bands, given scales, monitoring.
template <bool WithJacobian>
void hybrid_core(Hash &h) {
    g_calls = &h;
    g_stop_after = -1;
    for (const System &s : kSystems)
        for (Integer scale_mode : {1, 2})
            for (Integer print_every : {0, 3})
                for (Integer band : {0, 1, 100}) {
                    // c05pcz takes no bandwidths, so it runs just once per setting, with the value
                    // that stands for a full matrix.
                    if (WithJacobian && band != 100) continue;
                    g_system = s.kind;
                    const Integer n = s.n, td = n + 2;
                    const std::size_t nn = static_cast<std::size_t>(n);
                    std::vector<double> x = start_point(s), fvec(nn, 7.0), fjac(nn * td, 7.0), r(nn * (nn + 1) / 2, 7.0),
                        qtf(nn, 7.0), w1(nn), w2(nn), w3(nn), w4(nn), xscale(nn);
                    // The scales cycle through 1, 1.5 and 2.
                    for (std::size_t i = 0; i < nn; ++i) xscale[i] = 1.0 + 0.5 * static_cast<double>(i % 3);
                    // Needs band 1, which the variant with a Jacobian skips above, so only c05ncs
                    // meets the zero scale.
                    if (scale_mode == 2 && band == 1 && n == 5) xscale[2] = 0.0;  // a scale refused
                    Integer status = -9, nf = -9, nj = -9;
                    // 100 stands for full and becomes n - 1 on each side. Band 1 matches the
                    // tridiagonal system exactly, while for the dense system 3 a narrow band
                    // describes a structure its Jacobian does not have.
                    const Integer lower = band == 100 ? n - 1 : band, upper = band == 100 ? n - 1 : band;
                    if (WithJacobian)
                        c05pcz(jacobian_fn, n, x.data(), fvec.data(), fjac.data(), td, 1e-10, 60 * (n + 1),
                               xscale.data(), scale_mode, 10.0, print_every, &status, &nf, &nj, r.data(), qtf.data(),
                               w1.data(), w2.data(), w3.data(), w4.data());
                    else
                        c05ncs(values_fn, n, x.data(), fvec.data(), 1e-10, 30 * (n + 1), lower, upper, 1e-12,
                               xscale.data(), scale_mode, 50.0, print_every, &status, &nf, fjac.data(), td, r.data(),
                               qtf.data(), w1.data(), w2.data(), w3.data(), w4.data());
                    h.array(x.data(), nn), h.array(fvec.data(), nn), h.array(fjac.data(), fjac.size());
                    h.array(r.data(), r.size()), h.array(qtf.data(), nn), h.array(xscale.data(), nn);
                    h.num(status), h.num(nf);
                    if (WithJacobian) h.num(nj);
                }
    g_calls = nullptr;
}

// The building blocks alone, on random matrices of a few sizes.
void hybrid_pieces(Hash &h) {
    for (Integer n : {1, 2, 3, 8, 21}) {
        const std::size_t nn = static_cast<std::size_t>(n);
        const Integer td = n + 1;
        Lcg g(static_cast<std::uint64_t>(n));
        std::vector<double> a(nn * td), rdiag(nn), colnorm(nn), w(nn), w2(nn);
        g.fill(a.data(), a.size());
        if (n == 3)
            for (Integer i = 0; i < n; ++i) a[i * td + 1] = 0.0;  // a zero column
        c05ncx(n, a.data(), td, rdiag.data(), colnorm.data());
        h.array(a.data(), a.size()), h.array(rdiag.data(), nn), h.array(colnorm.data(), nn);
        // A copy, because c05ncw works in place and the part of a above the diagonal is still
        // needed to build R.
        std::vector<double> q = a;
        c05ncw(n, q.data(), td, w.data());
        h.array(q.data(), q.size());
        // R packed row by row from the factor.
        std::vector<double> r(nn * (nn + 1) / 2), xscale(nn), qtf(nn), p(nn);
        std::size_t k = 0;
        for (Integer i = 0; i < n; ++i) {
            // The diagonal comes from rdiag and the rest from a. For n = 3 the order is d0, a01,
            // a02, d1, a12, d2.
            r[k++] = rdiag[i];
            for (Integer j = i + 1; j < n; ++j) r[k++] = a[i * td + j];
        }
        // Row 0 takes up the first n elements, so index n is the diagonal of row 1.
        if (n == 8) r[n] = 0.0;  // a zero diagonal element (row 1)
        g.fill(qtf.data(), nn);
        for (std::size_t i = 0; i < nn; ++i) xscale[i] = 1.0 + 0.25 * static_cast<double>(i);
        for (double delta : {1e-3, 0.5, 1e3}) {
            // Every delta starts from the same R, whatever the previous call did to its copy.
            std::vector<double> rr = r;
            c05ncu(n, rr.data(), xscale.data(), qtf.data(), delta, p.data(), w.data(), w2.data());
            h.array(p.data(), nn), h.array(rr.data(), rr.size());
        }
        // Rank-1 update and the rotations applied.
        for (Integer m : {n, n + 2}) {
            const std::size_t mm = static_cast<std::size_t>(m);
            std::vector<double> s(mm * (mm + 1) / 2), u(mm), v(nn), ww(mm);
            g.fill(s.data(), s.size());
            g.fill(u.data(), mm);
            g.fill(v.data(), nn);
            Integer sing = -1;
            // This must precede c05ncy: the v and ww it leaves behind are the rotations applied to
            // b below.
            c05ncz(m, n, s.data(), u.data(), v.data(), ww.data(), &sing);
            h.array(s.data(), s.size()), h.array(v.data(), nn), h.array(ww.data(), mm), h.num(sing);
            std::vector<double> b(mm * td);
            g.fill(b.data(), b.size());
            c05ncy(m, n, b.data(), td, v.data(), ww.data());
            h.array(b.data(), b.size());
        }
        std::vector<double> x(nn);
        g.fill(x.data(), nn);
        h.num(c05nct(n, x.data()));
        // The square of 1e300 overflows, so a plain sum of squares would give infinity; the tiny
        // values that follow would instead underflow to zero.
        x[0] = 1e300;
        h.num(c05nct(n, x.data()));
        x[0] = 1e-300;
        for (std::size_t i = 1; i < nn; ++i) x[i] *= 1e-200;
        h.num(c05nct(n, x.data()));
    }
    h.num(c05nct(0, nullptr));
    // The difference Jacobian, full and banded, and a stop inside it.
    g_calls = &h;
    // With n = 9 a bandwidth of 20 is wider than the matrix and is passed on as it is, unlike in
    // hybrid_core, which cuts it to n - 1.
    for (Integer band : {0, 1, 2, 20})
        for (int stop : {-1, 3}) {
            g_system = 2;
            g_stop_after = stop;
            g_call_count = 0;
            const Integer n = 9, td = 10;
            std::vector<double> x(n), fvec(n), fjac(static_cast<std::size_t>(n) * td, 7.0), w1(n), w2(n);
            for (Integer i = 0; i < n; ++i) x[i] = -1.0 + 0.1 * i;
            // Called directly rather than through values_fn, so this first evaluation is neither
            // hashed nor counted towards the stop.
            system_values(n, x.data(), fvec.data());
            Integer flag = 2;
            c05ncv(values_fn, n, x.data(), fvec.data(), fjac.data(), td, &flag, band, band, 0.0, w1.data(), w2.data());
            // x is hashed as well, which shows whether it comes back unchanged from the
            // differencing.
            h.array(fjac.data(), fjac.size()), h.array(x.data(), n), h.num(flag);
        }
    g_stop_after = -1;
    g_calls = nullptr;
}

void jacobian_check(Hash &h) {
    g_calls = &h;
    g_stop_after = -1;
    for (const System &s : kSystems)
        for (int wrong = 0; wrong < 2; ++wrong) {
            g_system = s.kind;
            const std::vector<double> x = start_point(s);
            std::vector<double> fvec(s.n, 7.0), fjac(static_cast<std::size_t>(s.n) * s.n, 7.0);
            ZorError e = fresh();
            // Each system is checked with its right Jacobian and again with 1 added to the first
            // entry, so both outcomes of the check are recorded.
            c05zbc(s.n, x.data(), fvec.data(), fjac.data(), s.n, wrong ? wrong_jacobian_fn : jacobian_fn, &e);
            h.array(fvec.data(), fvec.size()), h.array(fjac.data(), fjac.size());
            h.record(e);
        }
    // n = 1, a stop, argument errors, allocation failure.
    g_system = 2;
    // With a single unknown both neighbours are missing: at 0.5 the value is 2 and the derivative
    // 1.
    double x1[1] = {0.5}, f1[1], j1[1];
    ZorError e = fresh();
    c05zbc(1, x1, f1, j1, 1, jacobian_fn, &e);
    h.num(f1[0]), h.num(j1[0]), h.record(e);
    // The first call goes through and the second sets the negative flag.
    g_stop_after = 1;
    g_call_count = 0;
    double x[3] = {0.1, 0.2, 0.3}, f[3], j[9];
    e = fresh();
    c05zbc(3, x, f, j, 3, jacobian_fn, &e);
    h.record(e);
    g_stop_after = -1;
    e = fresh();
    c05zbc(0, x, f, j, 3, jacobian_fn, &e);
    h.record(e);
    e = fresh();
    // A row length of 2 is too short for three unknowns.
    c05zbc(3, x, f, j, 2, jacobian_fn, &e);
    h.record(e);
    zor::testing::fail_allocation(1);
    e = fresh();
    c05zbc(3, x, f, j, 3, jacobian_fn, &e);
    zor::testing::fail_allocation(0);
    h.record(e);
    g_calls = nullptr;
}

// ------------------------------------------------------------------ e04
void test_directions(Hash &h) {
    for (Integer n : {-1, 0, 1, 2, 5, 50}) {
        // One element longer than the largest n, so even n = 50 leaves a 7.0 at the end to reveal
        // a write too far.
        std::vector<double> x(51, 7.0), y(51, 7.0);
        e04hcz(n, x.data(), y.data());
        h.array(x.data(), 51), h.array(y.data(), 51);
    }
}

void gradient(Hash &h) {
    for (Integer m : {0, 1, 4, 30})
        for (Integer n : {1, 3, 17}) {
            const Integer td = n + 2;
            // With m = 0 one row is still allocated, so the routine gets real pointers; g starts
            // at 7.0 to show what is written when there are no residuals.
            std::vector<double> fvec(m > 0 ? m : 1), fjac(static_cast<std::size_t>(m > 0 ? m : 1) * td), g(n, 7.0);
            Lcg r(static_cast<std::uint64_t>(m * 100 + n));
            r.fill(fvec.data(), fvec.size());
            r.fill(fjac.data(), fjac.size());
            e04hez(m, n, fvec.data(), fjac.data(), td, g.data());
            h.array(g.data(), g.size());
        }
}

// Each row pairs a routine with the function that exercises it; the third string, where present,
// names the other routines covered by the same function. Extend it when a function starts calling
// another one.
const Entry kEntries[] = {
    {"c02agx", exponents, "c02agy c02agr c02ags"},
    {"c02agc", real_zeros, "c02agz"},
    {"c02afc", complex_zeros, "c02afz"},
    {"c02afw", complex_pieces, "c02afx c02agu c02agt"},
    {"c02afy", evaluations, "c02agv c02agw"},
    {"c05adc", zero_in_interval, "c05azc"},
    {"c05nbc", hybrid<false>},
    {"c05pbc", hybrid<true>},
    {"c05ncs", hybrid_core<false>},
    {"c05pcz", hybrid_core<true>},
    {"c05ncx", hybrid_pieces, "c05ncw c05ncu c05ncz c05ncy c05ncv c05nct"},
    {"c05zbc", jacobian_check},
    {"e04hcz", test_directions},
    {"e04hez", gradient},
};

}  // namespace

// The count is taken from the array itself, so a new row in kEntries needs no change here.
const Table kZeros = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
