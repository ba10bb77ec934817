#!/usr/bin/env python3
"""Integrand counts of scipy.integrate.quad (QUADPACK's adaptive methods with
extrapolation: finite range, infinite range, break points; and its methods
for Cauchy and algebraico-logarithmic weights) on the problems
of bench/quadrature.cpp, epsabs 0, limit 200: neval and last per problem and
tolerance, and the warning text when there is one.

Run by hand:  python3 bench/quadrature_counts.py   (needs numpy and scipy)
"""
import math
import warnings

from scipy.integrate import quad

PROBLEMS = [
    ("exp", lambda x: math.exp(x), 0.0, 1.0),
    ("sqrt_log", lambda x: math.sqrt(x) * math.log(x) if x > 0 else 0.0, 0.0, 1.0),
    ("inv_sqrt", lambda x: 1.0 / math.sqrt(x), 0.0, 1.0),
    ("log_over_sqrt", lambda x: math.log(x) / math.sqrt(x), 0.0, 1.0),
    ("peak", lambda x: 1.0 / ((x - 0.3) * (x - 0.3) + 1e-4), 0.0, 1.0),
    ("runge", lambda x: 1.0 / (1.0 + 25.0 * x * x), -1.0, 1.0),
    ("cos_100_sin", lambda x: math.cos(100.0 * math.sin(x)), 0.0, 3.141592653589793),
]
TOLERANCES = [1e-4, 1e-6, 1e-8, 1e-10, 1e-12]

# Infinite ranges: (name, f, lower, upper).
INFINITE = [
    ("exp_0_inf", lambda x: math.exp(-x), 0.0, math.inf),
    ("gauss_line", lambda x: math.exp(-x * x), -math.inf, math.inf),
    ("lorentz_0_inf", lambda x: 1.0 / (1.0 + x * x), 0.0, math.inf),
    ("exp_over_sqrt_1_inf", lambda x: math.exp(-x) / math.sqrt(x - 1.0), 1.0, math.inf),
]


def sqrt_log_third(x):
    d = abs(x - 1.0 / 3.0)
    return 0.0 if d == 0.0 else math.sqrt(d) * math.log(d)


# Break points: (name, f, a, b, points).
BREAKS = [
    ("kink_jump", lambda x: 1.0 / math.sqrt(abs(x - 0.3)) + (1.0 if x > 0.7 else 0.0), 0.0, 1.0,
     [0.3, 0.7]),
    ("sqrt_log_third", sqrt_log_third, 0.0, 1.0, [1.0 / 3.0]),
    ("abs_cos", lambda x: abs(math.cos(x)), 0.0, 6.0, [1.5707963267948966, 4.71238898038469]),
]


# Cauchy principal values: (name, f, a, b, c).
CAUCHY = [
    ("cauchy_exp", math.exp, -1.0, 1.0, 0.5),
    ("cauchy_rational", lambda x: 1.0 / (5.0 * x ** 3 + 6.0), -1.0, 5.0, 0.0),
    ("cauchy_sqrt", math.sqrt, 0.0, 1.0, 0.3),
    ("cauchy_lorentz", lambda x: 1.0 / (1.0 + 16.0 * x * x), -2.0, 2.0, 0.1),
    ("cauchy_sin10", lambda x: math.sin(10.0 * x), 0.0, 2.0, 1.3),
]

# End-point weights: (name, f, a, b, alfa, beta, weight).
ALG = [
    ("alg_exp", math.exp, 0.0, 2.0, -0.5, 0.3, "alg"),
    ("alg_exp_logb", math.exp, 0.0, 2.0, -0.5, 0.3, "alg-logb"),
    ("alg_exp_log", math.exp, 0.0, 2.0, -0.5, 0.3, "alg-log"),
    ("alg_lorentz_log", lambda x: 1.0 / (1.0 + 16.0 * x * x), -1.0, 1.0, 0.0, 0.0, "alg-log"),
    ("alg_sin10", lambda x: math.sin(10.0 * x), 0.0, 1.0, 1.5, -0.9, "alg"),
    ("alg_cos_loga", math.cos, -1.0, 1.0, 0.2, -0.7, "alg-loga"),
]

# Oscillatory weights: (name, f, a, b, omega, weight); Fourier integrals
# (b infinite, the tolerance taken as epsabs, limlst 50, limit 50).
OSC = [
    ("osc_log_sin", lambda x: math.log(x) if x > 0 else 0.0, 0.0, 1.0, 31.41592653589793, "sin"),
    ("osc_lorentz_cos", lambda x: 1.0 / (1.0 + x * x), -3.0, 5.0, 30.0, "cos"),
    ("osc_inv_sqrt_cos", lambda x: 1.0 / math.sqrt(x) if x > 0 else 0.0, 0.0, 2.0, 50.0, "cos"),
    ("osc_lorentz_sin", lambda x: 1.0 / (1.0 + x * x), -1.0, 2.0, 200.0, "sin"),
]
FOURIER = [
    ("fourier_exp_cos", lambda x: math.exp(-x), 0.0, 1.0, "cos"),
    ("fourier_lorentz_cos", lambda x: 1.0 / (1.0 + x * x), 0.0, 2.0, "cos"),
    ("fourier_inv_sqrt_cos", lambda x: 1.0 / math.sqrt(x) if x > 0 else 0.0, 0.0, 1.0, "cos"),
    ("fourier_exp_sin", lambda x: math.exp(-x), 1.0, 2.5, "sin"),
]


def main():
    warnings.simplefilter("ignore")
    print(f"{'problem':14} {'epsrel':>7} {'neval':>6} {'last':>5} ier")
    for name, f, a, b in PROBLEMS:
        for eps in TOLERANCES:
            out = quad(f, a, b, epsabs=0.0, epsrel=eps, limit=200, full_output=1)
            info = out[2]
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:14} {eps:7.0e} {info['neval']:6d} {info['last']:5d} {ier}")
    for name, f, a, b in INFINITE:
        for eps in TOLERANCES:
            out = quad(f, a, b, epsabs=0.0, epsrel=eps, limit=200, full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['last']:5d} {ier}")
    for name, f, a, b, pts in BREAKS:
        for eps in TOLERANCES:
            out = quad(f, a, b, points=pts, epsabs=0.0, epsrel=eps, limit=200, full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['last']:5d} {ier}")

    for name, f, a, b, c in CAUCHY:
        for eps in TOLERANCES:
            out = quad(f, a, b, weight="cauchy", wvar=c, epsabs=0.0, epsrel=eps, limit=200,
                       full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['last']:5d} {ier}")
    for name, f, a, b, alfa, beta, w in ALG:
        for eps in TOLERANCES:
            out = quad(f, a, b, weight=w, wvar=(alfa, beta), epsabs=0.0, epsrel=eps, limit=200,
                       full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['last']:5d} {ier}")

    for name, f, a, b, omega, w in OSC:
        for eps in TOLERANCES:
            out = quad(f, a, b, weight=w, wvar=omega, epsabs=0.0, epsrel=eps, limit=200,
                       full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['last']:5d} {ier}")
    for name, f, a, omega, w in FOURIER:
        for eps in TOLERANCES:
            out = quad(f, a, math.inf, weight=w, wvar=omega, epsabs=eps, limlst=50, limit=50,
                       full_output=1)
            ier = 0 if len(out) == 3 else out[3][:30]
            print(f"{name:20} {eps:7.0e} {out[2]['neval']:6d} {out[2]['lst']:5d} {ier}")


if __name__ == "__main__":
    main()
