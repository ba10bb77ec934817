#!/usr/bin/env python3
"""Coefficient tables of the elementary, gamma, error-function and incomplete
gamma approximations.

Each set is fitted at high precision on the variable and range its routine
uses, in the form its routine sums (power coefficients for Horner's rule,
Chebyshev coefficients for Clenshaw's recurrence), and written as correctly
rounded doubles:

    specfun/tables_elementary.h   log1p, tan, tanh, sinh, atanh, asinh
    specfun/tables_gamma.h        gamma on [1, 2], erfc, erf
    specfun/tables_incgamma.h     phi(y) = y - ln(1 + y), the uniform
                                  expansion's d_k, and 1/Gamma's Taylor series

Run from the repository root:  python3 tools/generators/specfun_tables.py
The leading coefficients of each set are printed beside the published values
they should resemble; a fresh fit may differ in the last digits.
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mpmath as mp  # noqa: E402
from chebfit import (chebyshev_series, chebyshev_series_halved,  # noqa: E402
                     chebyshev_to_power, cpp_array, fit_error, write_header)

mp.mp.dps = 60
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = "tools/generators/specfun_tables.py"


# The fit error of the last fit (see chebfit.fit_error), for the comments.
LAST_FIT = {"error": None}


def power_in_t(g, n):
    """Power coefficients in t of the degree n-1 Chebyshev fit of g(t) on [-1, 1]."""
    cs = chebyshev_to_power(chebyshev_series(g, n, nodes=8 * n + 64))
    LAST_FIT["error"] = fit_error(g, cs, "power")
    return cs


def halved_in_t(g, n):
    """Chebyshev coefficients, first term halved, of the fit of g(t) on [-1, 1]."""
    cs = chebyshev_series_halved(g, n, nodes=200)
    LAST_FIT["error"] = fit_error(g, cs, "cheb_halved")
    return cs


def fitted(text):
    """A table comment followed by the error of the last fit."""
    return f"{text}\nFit error {float(LAST_FIT['error']):.1e} of the largest value on the range."


def show(name, coeffs, expected):
    """Prints the first and last coefficients beside the expected ones."""
    got = [coeffs[i] for i in range(len(expected) - 1)] + [coeffs[-1]]
    print(f"{name} ({len(coeffs)} terms)")
    for g, e in zip(got, expected):
        print(f"    {mp.nstr(g, 16):>26}   expected {e}")


def removable(f, t, at, value):
    """f(t), with the value of its removable singularity at t == at."""
    return value if t == at else f(t)


# ---------------------------------------------------------------- elementary

def log1p_q():
    # ln(1 + x) = 4 z Q(z^2), z = (x/(2 + x)) / k with k = b/a the value of
    # |x/(2 + x)| where |z| = 1; Q(s) = atanh(k sqrt(s)) / (2 sqrt(s)), s in [0, 1].
    c = mp.mpf("0.0864272337258898")
    k = (2 * c) / (c * c + 1)

    def q(s):
        return removable(lambda s: mp.atanh(k * mp.sqrt(s)) / (2 * mp.sqrt(s)), s, 0, k / 2)

    # Fit in s on [0, 1]: s = (t + 1)/2.
    cs = power_in_t(lambda t: q((t + 1) / 2), 8)
    return shift_power(cs, mp.mpf(2), mp.mpf(-1))  # t = 2s - 1


def shift_power(cs, alpha, beta):
    """Coefficients in s of sum cs[k] t^k with t = alpha s + beta."""
    n = len(cs)
    out = [mp.mpf(0)] * n
    for k, ck in enumerate(cs):
        for i in range(k + 1):
            out[i] += ck * mp.binomial(k, i) * alpha ** i * beta ** (k - i)
    return out


def tan_p():
    # tan r = r P(t), t = 8u^2 - 1, u = r (2/pi), |r| <= pi/4.
    def p(t):
        u2 = (t + 1) / 8
        r = mp.sqrt(u2) * mp.pi / 2
        return removable(lambda t: mp.tan(r) / r, t, -1, mp.mpf(1))
    return power_in_t(p, 15)


def odd_ratio(f, scale, n):
    """Power coefficients in t of f(x)/x with t = scale x^2 - 1, x^2 in [0, 2/scale]."""
    def p(t):
        x = mp.sqrt((t + 1) / scale)
        return removable(lambda t: f(x) / x, t, -1, mp.mpf(1))
    return power_in_t(p, n)


# --------------------------------------------------------------------- gamma

def gamma_p():
    # Gamma(1 + g) with t = 2g - 1, g in [0, 1).
    return power_in_t(lambda t: mp.gamma(1 + (t + 1) / 2), 22)


def erfc_r():
    # erfc(x) = exp(-x^2) R(t), t = (x - 3.75)/(x + 3.75), x >= 0; R = erfcx.
    def r(t):
        if t == 1:
            return mp.mpf(0)
        x = mp.mpf("3.75") * (1 + t) / (1 - t)
        return mp.erfc(x) * mp.exp(x * x)
    return power_in_t(r, 23)


def erf_small():
    # erf(x) = x S(t), t = x^2/2 - 1, |x| <= 2; series with its first term halved.
    def s(t):
        x = mp.sqrt(2 * (t + 1))
        return removable(lambda t: mp.erf(x) / x, t, -1, 2 / mp.sqrt(mp.pi))
    return halved_in_t(s, 17)


def erf_large():
    # erf(x) = 1 - exp(-x^2) S(t) / (x sqrt(pi)), t = (x - 7)/(x + 3), x > 2.
    def s(t):
        if t == 1:
            return mp.mpf(1)
        x = (7 + 3 * t) / (1 - t)
        return mp.erfc(x) * mp.exp(x * x) * x * mp.sqrt(mp.pi)
    return halved_in_t(s, 18)


# -------------------------------------------------------- incomplete gamma

def phi_ratio(shift, n):
    """Power coefficients in t of (y - ln(1 + y))/y^2 with t = 4y + shift."""
    def p(t):
        y = (t - shift) / 4
        return removable(lambda t: (y - mp.log1p(y)) / (y * y), t, shift, mp.mpf(1) / 2)
    return power_in_t(p, n)


def series_mul(a, b, n):
    return [sum(a[i] * b[k - i] for i in range(k + 1)) for k in range(n)]


def series_inv(a, n):
    out = [Fraction(0)] * n
    out[0] = 1 / a[0]
    for k in range(1, n):
        out[k] = -sum(a[i] * out[k - i] for i in range(1, k + 1)) / a[0]
    return out


def series_sqrt(a, n):
    # a[0] == 1
    out = [Fraction(0)] * n
    out[0] = Fraction(1)
    for k in range(1, n):
        out[k] = (a[k] - sum(out[i] * out[k - i] for i in range(1, k))) / 2
    return out


def temme_d(n):
    """Taylor coefficients in eta of C0(eta) = 1/(lambda - 1) - 1/eta, where
    eta^2/2 = lambda - 1 - ln(lambda) with eta of the sign of lambda - 1."""
    m = n + 3
    # eta = mu h(mu), h = sqrt(2 (mu - ln(1 + mu)) / mu^2).
    inner = [Fraction(2 * (-1) ** k, k + 2) for k in range(m)]  # 2 sum (-mu)^k/(k+2)
    h = series_sqrt(inner, m)
    # Revert eta = mu h(mu): mu = sum e_k eta^k by fixed-point iteration
    # mu = eta / h(mu), exact in Fractions to order m.
    hinv = series_inv(h, m)
    mu = [Fraction(0), Fraction(1)] + [Fraction(0)] * (m - 2)
    for _ in range(m):
        # compose hinv(mu(eta))
        comp = [Fraction(0)] * m
        power = [Fraction(1)] + [Fraction(0)] * (m - 1)
        for k in range(m):
            for i in range(m):
                comp[i] += hinv[k] * power[i]
            power = series_mul(power, mu, m)
        mu = [Fraction(0)] + comp[: m - 1]  # eta * comp
    # C0 = 1/mu - 1/eta = (1/eta) (1/(mu/eta) - 1).
    q = series_inv(mu[1:], m - 1)
    return [q[k + 1] for k in range(n)]


def rgamma_taylor(n):
    """c_0..c_{n-1} of 1/Gamma(z) = sum c_k z^k."""
    return mp.taylor(mp.rgamma, 0, n - 1)


def main():
    elem = []
    q = log1p_q()
    show("log1p Q", q, ["0.08578643762690495", "0.0008417723138911371",
                         "1.4867677996838595e-05", "1.224864003751974e-13"])
    elem.append(cpp_array("kLog1pQ", q, fitted("ln(1 + x) = 4 z Q(z^2); Q in powers of z^2 on [0, 1].")))
    p = tan_p()
    show("tan P", p, ["1.117301410514158", "0.1338624736662861", "0.01892449552125797",
                      "1.483024132942717e-12"])
    elem.append(cpp_array("kTanP", p, fitted("tan r = r P(t), t = 8 (2r/pi)^2 - 1, |r| <= pi/4.")))
    p = odd_ratio(mp.tanh, 2, 16)
    show("tanh P", p, ["0.8610571715805476", "-0.115883448972847", "0.0191807238397395",
                       "-1.9078884344716e-12"])
    elem.append(cpp_array("kTanhP", p, fitted("tanh x = x P(t), t = 2x^2 - 1, |x| <= 1.")))
    p = odd_ratio(mp.sinh, 2, 7)
    show("sinh P", p, ["1.085441641272607", "0.08757509762437522", "0.002158779361257021",
                       "2.551377137317034e-12"])
    elem.append(cpp_array("kSinhP", p, fitted("sinh x = x P(t), t = 2x^2 - 1, |x| <= 1.")))
    p = odd_ratio(mp.atanh, 4, 20)
    show("atanh P", p, ["1.09861228866811", "0.1173605223326117", "0.02309071936165689",
                        "3.85623531655919e-11"])
    elem.append(cpp_array("kAtanhP", p, fitted("arctanh x = x P(t), t = 4x^2 - 1, x^2 <= 0.5.")))
    p = odd_ratio(mp.asinh, 2, 19)
    show("asinh P", p, ["0.9312298594527122", "-0.05736663926249348", "0.009004288574881896",
                        "1.810792296549804e-11"])
    elem.append(cpp_array("kAsinhP", p, fitted("arcsinh x = x P(t), t = 2x^2 - 1, x^2 <= 1.")))
    write_header(os.path.join(ROOT, "specfun", "tables_elementary.h"),
                 "Polynomials of the elementary functions, in powers of t (Horner).", elem,
                 script=SCRIPT)

    gam = []
    p = gamma_p()
    show("gamma P", p, ["0.886226925452758", "0.01616919872444243", "0.1037033634220705",
                        "-1.2431917056e-10"])
    gam.append(cpp_array("kGammaP", p, fitted("Gamma(1 + g) = P(t), t = 2g - 1, 0 <= g < 1.")))
    p = erfc_r()
    show("erfc R", p, ["0.1455897212750385", "-0.273421931495426", "0.2260080669166197",
                       "3.328130055126039e-10"])
    gam.append(cpp_array("kErfcR", p, fitted("erfc x = exp(-x^2) R(t), t = (x - 3.75)/(x + 3.75), x >= 0.")))
    c = erf_large()
    show("erf large", c, ["1.9449071068178803", "0.0420186582324414", "-0.0186866103976769",
                          "1.2e-15"])
    gam.append(cpp_array("kErfLarge", c,
                         fitted("erf x = 1 - exp(-x^2) S / (x sqrt(pi)), 2 < x < 6.25: Chebyshev\n"
                                "coefficients in t = (x - 7)/(x + 3), first term halved.")))
    c = erf_small()
    show("erf small", c, ["1.4831105640848037", "-0.301071073386595", "0.0689948306898316",
                          "5e-16"])
    gam.append(cpp_array("kErfSmall", c,
                         fitted("erf x = x S, |x| <= 2: Chebyshev coefficients in t = x^2/2 - 1,\n"
                                "first term halved.")))
    write_header(os.path.join(ROOT, "specfun", "tables_gamma.h"),
                 "Polynomials and Chebyshev series of the gamma and error functions.", gam,
                 script=SCRIPT)

    inc = []
    a = phi_ratio(-1, 21)
    show("phi A", a, ["0.42970317897264393", "-0.05940635794528781", "0.009109536917931723",
                      "5.72788900816728e-16"])
    inc.append(cpp_array("kPhiA", a, fitted("y - ln(1 + y) = A(4y - 1) y^2 for y > 0.")))
    b = phi_ratio(1, 27)
    show("phi B", b, ["0.6029131592284949", "-0.12750701487634367", "0.03096169990770674",
                      "3.049209823713898e-14"])
    inc.append(cpp_array("kPhiB", b, fitted("y - ln(1 + y) = B(4y + 1) y^2 for y <= 0.")))
    d = temme_d(26)
    print("temme d:", [str(x) for x in d[:8]], float(d[24]), float(d[25]))
    assert d[:8] == [Fraction(-1, 3), Fraction(1, 12), Fraction(-2, 135), Fraction(1, 864),
                     Fraction(1, 2835), Fraction(-139, 777600), Fraction(1, 25515),
                     Fraction(-571, 261273600)]
    inc.append(cpp_array("kTemmeD", [mp.mpf(x.numerator) / x.denominator for x in d],
                         "Taylor coefficients d_k of C0(eta) = 1/(lambda - 1) - 1/eta of the\n"
                         "uniform expansion of the incomplete gamma ratios: exact rationals\n"
                         "rounded to doubles (no fit)."))
    c = rgamma_taylor(24)
    print("1/gamma c2, c3, c4, c23:", mp.nstr(c[2], 16), mp.nstr(c[3], 16), mp.nstr(c[4], 16),
          mp.nstr(c[23], 10))
    inc.append(cpp_array("kRgammaC", c[2:24],
                         "c_2..c_23 of 1/Gamma(z) = sum c_k z^k (c_0 = 0, c_1 = 1): Taylor\n"
                         "coefficients at 60 digits rounded to doubles (no fit)."))
    write_header(os.path.join(ROOT, "specfun", "tables_incgamma.h"),
                 "Tables of the incomplete gamma function.", inc, script=SCRIPT)


if __name__ == "__main__":
    main()
