#!/usr/bin/env python3
"""Reference values for the deviates at the edges of their ranges
(tests/stats/deviates_test.cpp), computed with mpmath at 40 digits at
exact double arguments. Writes tests/data/g01_deviate_edges_ref.txt, one
row per value:

    name arg1 arg2 arg3 value

name    arguments        value
beta    p a b            the x with I_x(a, b) = p, far in the lower tail
                         (x from about 1e-290 to 1e-8)
beta_big_a p a b         the same for a from 2 to 1000 and p from 1e-300
                         to 1e-20 (x from about 1e-150 to 0.99)
f       p df1 df2        the f with P(F <= f) = p there
chi2    p df 0           the x with P(X <= x) = p for chi-squared on df
                         degrees of freedom, df beyond 1e5, p from the
                         smallest subnormal number to 1 - 2^-53
flimit  p df1 df2        df2 / x, x the chi-squared deviate on df2 whose
                         upper tail is p: the limit of the F deviate for
                         df1 beyond 1e5 (df1 is not used)

The beta ratio comes from its continued fraction below the mean
(incomplete_beta_cf.py), the gamma ratios from incomplete_gamma_ratio.py.
Deviates by the secant method on the logarithm of the tail in the
logarithm of the deviate, from the leading term of the tail (beta, F) or
Wilson and Hilferty's cube (chi-squared).
Run from the repository root:
    python3 tests/data/g01_deviate_edges_ref.py
"""
import os

import mpmath as mp

from incomplete_beta_cf import ibeta_cf
from incomplete_gamma_ratio import gamma_tails

mp.mp.dps = 40
rows = []


def solve_log(log_tail, log_want, x0):
    """The x with log_tail(ln x) = log_want, by the secant method in ln x."""
    u = mp.findroot(lambda u: log_tail(u) - log_want, mp.log(x0), tol=mp.mpf(10) ** -(2 * mp.mp.dps - 10))
    return mp.e ** u


def beta_deviate(p, a, b):
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lead = mp.e ** ((mp.log(a * p) + mp.log(mp.beta(a, b))) / a)
    return solve_log(lambda u: mp.log(ibeta_cf(a, b, mp.e ** u)), mp.log(p), lead)


def beta_deviate_bracketed(p, a, b):
    """The beta deviate where the leading term is no good start (a large a,
    whose deviate lies next to the mean): Anderson-Bjorck's method on the
    logarithm of the tail in ln x, between a thousandth of the leading term
    (the deviate is above it) and the mean (whose lower tail is near 1/2)."""
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lead = mp.e ** ((mp.log(a * p) + mp.log(mp.beta(a, b))) / a)
    lo, hi = mp.log(min(lead, a / (a + b)) / 1000), mp.log(a / (a + b))
    u = mp.findroot(lambda u: mp.log(ibeta_cf(a, b, mp.e ** u)) - mp.log(p), (lo, hi), solver="anderson",
                    tol=mp.mpf(10) ** -(2 * mp.mp.dps - 10))
    return mp.e ** u


def chi2_deviate(p, df):
    """Lower tail p; where p > 1/2 the upper tail 1 - p (exact in mpmath)."""
    p, a = mp.mpf(p), mp.mpf(df) / 2
    h = 2 / (9 * mp.mpf(df))
    z = mp.sqrt(2) * mp.erfinv(2 * p - 1) if mp.mpf(10) ** -15 < p < 1 - mp.mpf(10) ** -15 else None
    if z is None:
        # the normal deviate by Newton on the logarithm of its tail
        side = p if p < 0.5 else 1 - p
        g = mp.sqrt(-2 * mp.log(side))
        w = mp.findroot(lambda t: mp.log(mp.ncdf(-t)) - mp.log(side), g)
        z = -w if p < 0.5 else w
    x0 = mp.mpf(df) * (1 - h + z * mp.sqrt(h)) ** 3
    if p <= 0.5:
        return solve_log(lambda u: mp.log(gamma_tails(a, mp.e ** u / 2)[0]), mp.log(p), x0)
    return solve_log(lambda u: mp.log(gamma_tails(a, mp.e ** u / 2)[1]), mp.log(1 - p), x0)


def chi2_deviate_upper(q, df):
    q, a = mp.mpf(q), mp.mpf(df) / 2
    x0 = -2 * mp.log(q)
    return solve_log(lambda u: mp.log(gamma_tails(a, mp.e ** u / 2)[1]), mp.log(q), x0)


def add(name, args, value):
    args = list(args) + [0.0] * (3 - len(args))
    rows.append((name, args, value))


# The beta deviate far below sqrt(eps), where the iteration from the start
# at sqrt(eps) ran out of steps; rows whose deviate is below 1e-290 are left
# out (near the end of the normal numbers).
for p in [1e-300, 1e-150, 1e-60, 1e-20, 1e-12, 1e-10, 1e-8]:
    for a in [0.05, 0.2, 0.25, 0.3, 0.5, 0.9, 2.0, 5.0]:
        for b in [0.3, 1.0, 2.0, 5.0, 100.0]:
            x = beta_deviate(p, a, b)
            if mp.mpf(10) ** -290 < x < mp.mpf(1e-8):
                add("beta", [p, a, b], x)

# The beta deviate far in the lower tail with a larger first shape, where
# steps on P from a start tens of orders of magnitude above p gain about a
# factor e each.
for p in [1e-300, 1e-200, 1e-128, 1e-60, 1e-20]:
    for a in [2.0, 5.0, 10.0, 30.0, 100.0, 706.2923714013416, 1000.0]:
        for b in [0.5, 0.09400366617263621, 1.5, 3.0, 10.0, 100.0]:
            if b < 0.5 and a < 700.0:
                continue
            x = beta_deviate_bracketed(p, a, b)
            if mp.mpf(10) ** -290 < x:
                add("beta_big_a", [p, a, b], x)
for p, a, b in [(6.301065874578023e-109, 706.2923714013416, 0.09400366617263621)]:
    add("beta_big_a", [p, a, b], beta_deviate_bracketed(p, a, b))

# The F deviate there: x / (1 - x) df2 / df1 with x the beta deviate of
# (df1/2, df2/2).
for p, d1, d2 in [(1e-15, 0.5, 4.0), (1e-10, 0.6, 3.0), (1e-12, 0.5, 9.0), (1e-300, 4.0, 9.0), (1e-40, 1.0, 1.0),
                  (1e-20, 2.0, 30.0), (1e-8, 0.4, 10.0), (1e-100, 3.0, 0.6),
                  (1.3460032568451767e-05, 0.10006831640377167, 0.30253406423969303)]:
    x = beta_deviate(p, d1 / 2, d2 / 2)
    add("f", [p, d1, d2], x / (1 - x) * mp.mpf(d2) / mp.mpf(d1))
# With a larger df1 far in the lower tail.
for p, d1, d2 in [(1e-60, 20.0, 3.0), (1e-300, 300.0, 9.0), (1e-60, 20.0, 100.0), (1e-200, 60.0, 10.0),
                  (1e-128, 1000.0, 200.0)]:
    x = beta_deviate_bracketed(p, d1 / 2, d2 / 2)
    add("f", [p, d1, d2], x / (1 - x) * mp.mpf(d2) / mp.mpf(d1))

# The chi-squared deviate beyond 1e5 degrees of freedom over the whole
# range of p.
for df in [100000.5, 100001.0, 150000.0, 1e6, 1e7]:
    for p in [5e-324, 1e-310, 1e-300, 1e-200, 1e-150, 1e-100, 1e-50, 1e-20, 1e-10, 1e-6, 0.01, 0.3, 0.5, 0.9,
              1 - 1e-6, 1 - 1e-10, 1 - 2.0 ** -52, 1 - 2.0 ** -53]:
        add("chi2", [p, df], chi2_deviate(p, df))

# The limit of the F deviate for df1 beyond 1e5 where the upper tail p lies
# between 2^-40 and 2^-20: 1 - p keeps p only to 2^-53 / p there.
for p in [2.0 ** -39, 1e-12, 3e-12, 1e-11, 1e-10, 2.0 ** -30, 1e-8, 5e-7]:
    for d2 in [1.0, 2.0, 5.0]:
        add("flimit", [p, 150000.0, d2], mp.mpf(d2) / chi2_deviate_upper(p, d2))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_deviate_edges_ref.txt")
with open(out, "w") as f:
    f.write("# name arg1 arg2 arg3 value  (mpmath; made by g01_deviate_edges_ref.py)\n")
    for name, args, value in rows:
        f.write(name + " " + " ".join(repr(float(v)) for v in args) + " " + mp.nstr(value, 25) + "\n")
print(len(rows), "rows written to", out)
