#!/usr/bin/env python3
"""Reference values for the accuracy statements of g01ecc, g01efc and
g01edc over random sweeps (tests/stats/distributions_accuracy_test.cpp).
Computed with mpmath at 40 digits, at exact double arguments. Writes
tests/data/g01_tails_sweep_ref.txt, one row per value, in the layout of
g01_distributions_ref.txt:

    name arg1 arg2 arg3 arg4 value

name   arguments        value
chi2   tail x df        chi-squared with real df, tail 0 lower, 1 upper
gamma  tail g a b       gamma with shape a and scale b
f      tail f df1 df2   Snedecor's F, one df above 1e5 and the other at
                        most 1e5 (the chi-squared limits and the beta route
                        standing in for them), and both near each other

Points are drawn by standard deviations about the mean out to tails near
1e-300; rows whose value lies below 1e-300 are left out. The incomplete
gamma ratios come from the power series (below a + 1) or Legendre's
continued fraction (above) on the smaller side, the other as its
complement at raised precision; the beta ratio from its continued fraction
on the side of the mean where it converges (incomplete_beta_cf.py), the
point's complement formed as df2 / (df1 f + df2). Run from the repository root:
    python3 tests/data/g01_tails_sweep_ref.py
"""
import math
import os
import random

import mpmath as mp

from incomplete_beta_cf import ibeta_cf
from incomplete_gamma_ratio import gamma_tails

mp.mp.dps = 40
rng = random.Random(20261216)
rows = []
FLOOR = mp.mpf(10) ** -300


def add(name, args, value):
    if value < FLOOR:
        return
    args = list(args) + [0.0] * (4 - len(args))
    rows.append((name, args, mp.mpf(value)))


def f_tails(f, d1, d2):
    """(P(F <= f), P(F >= f)): I_x(d1/2, d2/2) at x = d1 f / (d1 f + d2),
    the tail on the near side of the mean from the continued fraction."""
    F, A, B = mp.mpf(f), mp.mpf(d1) / 2, mp.mpf(d2) / 2
    x = A * F / (A * F + B)
    y = B / (A * F + B)
    if x < (A + 1) / (A + B + 2):
        p = ibeta_cf(A, B, x)
        return p, 1 - p
    q = ibeta_cf(B, A, y)
    return 1 - q, q


def log_uniform(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def point(a, scale=1.0):
    """A point of a gamma variable with shape a (times scale), drawn by
    standard deviations about the mean for a > 2, by its logarithm below."""
    if a > 2:
        z = rng.uniform(-38, 38)
        g = a + z * math.sqrt(a)
        if g <= 0:
            g = a * log_uniform(1e-3, 1)
    else:
        g = log_uniform(1e-8, 400) * max(a, 1.0)
    return g * scale


# Chi-squared with real degrees of freedom (g01ecc, tolerance 5e-6), the
# point of the report first.
chi_points = [(1149.6000823242778, 1707.220166350301)]
for _ in range(700):
    df = log_uniform(0.02, 2e6)
    chi_points.append((2.0 * point(df / 2.0), df))
# Outside the uniform expansion (x/2 below 0.7 df/2 or above 1.4 df/2,
# or df/2 below 20), where the series and the continued fraction stop on
# the tolerance.
for _ in range(300):
    df = log_uniform(2.0, 3e4)
    r = rng.uniform(0.2, 0.7) if rng.random() < 0.6 else rng.uniform(1.4, 3.0)
    chi_points.append((df * r, df))
for x, df in chi_points:
    p, q = gamma_tails(mp.mpf(df) / 2, mp.mpf(x) / 2)
    add("chi2", [0, x, df], p)
    add("chi2", [1, x, df], q)

# Gamma with shape a and scale b (g01efc, full precision), the issue's
# point first.
gamma_points = [(1500.0, 1000.0, 1.0), (500.0, 1000.0, 1.0)]
for _ in range(700):
    a = log_uniform(0.05, 1e6)
    b = rng.choice([1.0, 0.5, 3.7, 1e-3, 250.0])
    gamma_points.append((point(a, b), a, b))
# Outside the uniform expansion, where the exponent a ln(g/b) - g/b -
# ln Gamma(a + 1) is formed from terms that grow with the shape: the tails
# there stay above 1e-300 up to shapes near 1.2e4.
for _ in range(400):
    a = log_uniform(20.0, 3e4)
    r = rng.uniform(0.5, 0.7) if rng.random() < 0.5 else rng.uniform(1.4, 2.0)
    b = rng.choice([1.0, 0.5, 3.7])
    gamma_points.append((a * r * b, a, b))
for g, a, b in gamma_points:
    p, q = gamma_tails(a, mp.mpf(g) / mp.mpf(b))
    add("gamma", [0, g, a, b], p)
    add("gamma", [1, g, a, b], q)

# Snedecor's F with one degree of freedom beyond 1e5: the examples of a
# limit that ignored a finite df of the same size, then both sizes near
# the thresholds and random pairs, on both sides and far into both tails.
f_points = [(0.995, 1e5, 1.5e5), (1.02, 1e5, 1.5e5), (1.01, 1.5e5, 1e5), (0.98, 1.5e5, 1e5),
            (1.01, math.nextafter(1e5, 2e5), 1e5), (1.0, 99999.0, 100001.0),
            (30.0, 3.0, 2e5), (5.0, 3.0, 2e5), (0.02, 2e5, 3.0), (1.005, 1e5, 2e6), (0.995, 2e6, 1e5),
            (1.003, 1e5, 3e6), (0.997, 3e6, 1e5), (1.5, 10.0, 1.01e5), (0.7, 1.01e5, 10.0)]
for _ in range(200):
    m = log_uniform(0.5, 1e5)
    n = log_uniform(1.0000001e5, 2e7)
    sd = math.sqrt(2.0 * (m + n) / (m * n))
    f = math.exp(rng.uniform(-30, 30) * sd) if m > 30 else log_uniform(1e-4, 60.0)
    f_points.append((f, m, n) if rng.random() < 0.5 else (1.0 / f, n, m))
for f, d1, d2 in f_points:
    p, q = f_tails(f, d1, d2)
    add("f", [0, f, d1, d2], p)
    add("f", [1, f, d1, d2], q)

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_tails_sweep_ref.txt")
with open(out, "w") as fh:
    fh.write("# name arg1 arg2 arg3 arg4 value  (mpmath; made by g01_tails_sweep_ref.py)\n")
    for name, args, value in rows:
        fh.write(name + " " + " ".join(repr(float(a)) for a in args) + " " +
                 mp.nstr(value, 25, min_fixed=1, max_fixed=0) + "\n")
print(len(rows), "rows")
