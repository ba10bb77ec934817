#!/usr/bin/env python3
"""Reference values of the deviates of chapter g01: the beta, gamma,
Student's t, chi-squared and F distributions, at exact double arguments.
The beta and gamma deviates are solved at 32 digits with mpmath (Newton's
method on the regularized incomplete beta function, summed as its
hypergeometric series on the side of the mean where the series shrinks, and
on mpmath's incomplete gamma function, from scipy's double-precision
inverse), each from its smaller tail, so
that a probability near 1 keeps its digits. The t, chi-squared
and F deviates follow from them by the exact relations

    t:    x = beta deviate of (df/2, 1/2) at 2 min(P, 1 - P), t = sqrt(df (1 - x) / x)
    chi2: 2 gamma deviate of shape df/2
    F:    x = beta deviate of (df1/2, df2/2) at p, f = df2 x / (df1 (1 - x))

except where a degree of freedom exceeds 1e5, where scipy's f.ppf gives the
value (those routes are approximations good to about 1e-4, far coarser than
double precision). Writes tests/data/g01_deviates_ref.txt, one row per value:

    name arg1 arg2 arg3 value

name   arguments        value
beta   p a b            x with I_x(a, b) = p
gamma  p a b            g with P(G <= g) = p, shape a, scale b
t      tail p df        the t deviate; tail 0 lower, 1 upper, 2 two-sided, 3 central
chi2   p df             the chi-squared deviate
f      p df1 df2        the F deviate

Run from the repository root:
    python3 tests/data/g01_deviates_ref.py
"""
import os

import mpmath as mp
from scipy import special, stats

mp.mp.dps = 32
rows = []


def add(name, args, value):
    args = list(args) + [0.0] * (3 - len(args))
    rows.append((name, args, mp.mpf(value)))


def newton(f, df, x0, lo, hi):
    """Newton's method for f(x) = 0 from x0, kept inside (lo, hi) by halving
    towards the bound a step would cross; it stops when the step is tiny
    beside the distance to the nearer bound."""
    x = mp.mpf(x0)
    for _ in range(200):
        step = f(x) / df(x)
        nx = x - step
        if nx <= lo:
            nx = (x + lo) / 2
        elif nx >= hi:
            nx = (x + hi) / 2
        if abs(nx - x) <= min(abs(x), abs(hi - x)) * mp.mpf(10) ** -(mp.mp.dps - 5):
            return nx
        x = nx
    raise RuntimeError("Newton's method did not converge")


def ibeta_below(a, b, x, lnb):
    """I_x(a, b) for x below the mean, by the series
    x^a (1 - x)^b / (a B(a, b)) sum_n (a + b)_n / (a + 1)_n x^n, whose terms
    shrink from the first on there."""
    term, total, n = mp.mpf(1), mp.mpf(1), 0
    while term > total * mp.mpf(10) ** -(mp.mp.dps + 2):
        term *= (a + b + n) / (a + 1 + n) * x
        total += term
        n += 1
    return mp.exp(a * mp.log(x) + b * mp.log1p(-x) - lnb) / a * total


def ibeta(a, b, x, lnb):
    """(I_x(a, b), 1 - I_x(a, b)), the smaller tail by the series."""
    if x < (a + 1) / (a + b + 2):
        p = ibeta_below(a, b, x, lnb)
        return p, 1 - p
    q = ibeta_below(b, a, 1 - x, lnb)
    return 1 - q, q


def beta_lower_deviate(P, A, B):
    """x with I_x(A, B) = P <= 1/2 (mp numbers)."""
    lnb = mp.loggamma(A) + mp.loggamma(B) - mp.loggamma(A + B)
    dens = lambda x: mp.exp((A - 1) * mp.log(x) + (B - 1) * mp.log1p(-x) - lnb)
    f = lambda x: ibeta(A, B, x, lnb)[0] - P
    x0 = float(special.betaincinv(float(A), float(B), float(P)))
    if not 0.0 < x0 < 1.0:
        x0 = float(A / (A + B))
    x = newton(f, dens, x0, mp.mpf(0), mp.mpf(1))
    assert abs(f(x)) <= mp.mpf(10) ** -24 * P, (P, A, B)
    return x


def beta_deviate(p, a, b):
    """(x, 1 - x) with I_x(a, b) = p; for p > 1/2 the deviate of the other
    tail, I_(1-x)(b, a) = 1 - p, so that 1 - x keeps its digits."""
    P, A, B = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    if P <= 0.5:
        x = beta_lower_deviate(P, A, B)
        return x, 1 - x
    y = beta_lower_deviate(1 - P, B, A)
    return 1 - y, y


def gamma_deviate(p, a):
    P, A = mp.mpf(p), mp.mpf(a)
    dens = lambda x: mp.exp((A - 1) * mp.log(x) - x - mp.loggamma(A))
    x0 = float(special.gammaincinv(a, p))
    if not x0 > 0.0:
        x0 = a
    if P <= 0.5:
        f = lambda x: mp.gammainc(A, 0, x, regularized=True) - P
    else:
        f = lambda x: (1 - P) - mp.gammainc(A, x, mp.inf, regularized=True)
    x = newton(f, dens, x0, mp.mpf(0), mp.inf)
    assert abs(f(x)) <= mp.mpf(10) ** -24 * min(P, 1 - P), (p, a)
    return x


probs = [1e-8, 1e-3, 0.05, 0.3, 0.5, 0.8, 0.99, 1.0 - 1e-6]

# Beta: shapes from 0.2 to 5000. Small shapes meet only probabilities
# whose deviates stay well inside the start's clamp to
# [sqrt(eps), 1 - sqrt(eps)].
shapes = [0.2, 0.5, 1.0, 2.5, 10.0, 60.0, 500.0, 5000.0]
for a in shapes:
    for b in shapes:
        for p in probs:
            if (a < 1.0 and p < 0.05) or (b < 1.0 and p > 0.95):
                continue
            add("beta", [p, a, b], beta_deviate(p, a, b)[0])

# Gamma: shapes from 0.05 to 1e5, scales 1 and 2.5; every start (small ch,
# small shape, Wilson and Hilferty, and its form near p = 1) is met.
for a in [0.05, 0.2, 0.5, 1.0, 3.0, 10.0, 50.0, 300.0, 3000.0, 1e5]:
    for p in probs:
        if a >= 20.0 and p < 1e-3:
            continue
        g = gamma_deviate(p, a)
        add("gamma", [p, a, 1.0], g)
        if a in (0.5, 10.0):
            add("gamma", [p, a, 2.5], mp.mpf(2.5) * g)

# t: every route (df 1, 2, between 1 and 3, from 3) and every tail.
for df in [1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 7.0, 30.0, 1000.0]:
    for tail in range(4):
        for p in [1e-6, 0.01, 0.05, 0.2, 0.6, 0.9, 0.999]:
            P = mp.mpf(p)
            lower = [P, 1 - P, 1 - P / 2, P / 2 + mp.mpf(0.5)][tail]
            pm = min(lower, 1 - lower)
            x, y = beta_deviate(2 * pm, df / 2, 0.5)
            t = mp.sqrt(df * y / x)
            add("t", [tail, p, df], t if lower >= 0.5 else -t)

# Chi-squared: the gamma deviate with shape df/2 and scale 2, and Wilson
# and Hilferty's cube beyond 1e5 degrees of freedom.
for df in [0.1, 0.5, 1.0, 2.0, 5.0, 30.0, 1000.0, 1e5, 2e5, 1e6]:
    for p in probs:
        if df >= 40.0 and p < 1e-3:
            continue
        add("chi2", [p, df], 2 * gamma_deviate(p, df / 2))

# F: the beta route and, beyond 1e5 on one or both sides, the chi-squared
# and normal routes.
for d1 in [0.5, 2.0, 7.0, 60.0, 5000.0, 2e5]:
    for d2 in [0.5, 3.0, 10.0, 300.0, 5000.0, 2e5]:
        for p in [1e-3, 0.05, 0.5, 0.9, 0.99]:
            if d1 < 1.0 and p < 0.05:
                continue
            if d1 > 1e5 or d2 > 1e5:
                add("f", [p, d1, d2], stats.f.ppf(p, d1, d2))
            else:
                x, y = beta_deviate(p, d1 / 2, d2 / 2)
                add("f", [p, d1, d2], d2 * x / (d1 * y))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_deviates_ref.txt")
with open(out, "w") as fh:
    fh.write("# name arg1 arg2 arg3 value  (mpmath; made by g01_deviates_ref.py)\n")
    for name, args, value in rows:
        fh.write(name + " " + " ".join(repr(float(a)) for a in args) + " " +
                 mp.nstr(value, 25, min_fixed=1, max_fixed=0) + "\n")
print(len(rows), "rows")
