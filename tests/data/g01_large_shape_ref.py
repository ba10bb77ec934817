#!/usr/bin/env python3
"""Reference values for the beta probabilities and the beta deviate where a
small parameter (at most 10) meets a large one (1000 to 1e6), and for the
beta deviate at a subnormal p (tests/stats/large_shape_test.cpp), computed
with mpmath at 40 digits at exact double arguments. Writes
tests/data/g01_large_shape_ref.txt, one row per case:

    tail x a b p q pdf      I_x(a, b), 1 - I_x(a, b) and the density at x
    deviate p a b x         the x with I_x(a, b) = p
    subnormal p a b x       the same for p below the smallest normal number

The tail points are x = g / n below the mean for a small a beside a large
b = n, and x = 1 - g / n (rounded to a double) for a large a = n beside a
small b, over g from 1e-12 to 30; rows whose smaller tail lies below 1e-300
are left out. The deviates cover a from 0.01 to 0.5 beside b from 1e3 to
1e5 with p from 1e-6 to 0.9 (those below 1e-300 left out; p = 0.9 up to
b = 1e4), and single cases beside b up to 1e6.

The beta ratio comes from its continued fraction on the side of the mean
where it converges (incomplete_beta_cf.py). Deviates by Anderson-Bjorck's
method on ln I_x in ln x, between half the lower tail's leading term
(p a B(a, b))^(1/a), below the deviate for b >= 1, and a point above it.
Run from the repository root:
    python3 tests/data/g01_large_shape_ref.py
"""
import os

import mpmath as mp

from incomplete_beta_cf import ibeta_pq, log_beta

mp.mp.dps = 40
rows = []


def density(x, a, b):
    x, a, b = mp.mpf(x), mp.mpf(a), mp.mpf(b)
    return mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) - log_beta(a, b))


def lower_tail(a, b, x):
    return ibeta_pq(mp.mpf(a), mp.mpf(b), x)[0]


def beta_deviate(p, a, b):
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lead = mp.e ** ((mp.log(a * p) + log_beta(a, b)) / a)
    lo = lead / 2
    hi = min(mp.mpf("0.5"), 200 * (a + 1) / (a + b))
    assert lower_tail(a, b, lo) < p < lower_tail(a, b, hi), (p, a, b)
    u = mp.findroot(lambda u: mp.log(lower_tail(a, b, mp.e ** u)) - mp.log(p), (mp.log(lo), mp.log(hi)),
                    solver="anderson", tol=mp.mpf(10) ** -(2 * mp.mp.dps - 10))
    return mp.e ** u


def add(name, args, values):
    rows.append((name, args, values))


# The probabilities: a small parameter m beside a large one n, in both
# orientations.
for m in [1e-3, 0.01, 0.05, 0.1, 0.5, 1.0, 2.5, 10.0]:
    for n in [1e3, 1e4, 1e5, 1e6]:
        for g in [1e-12, 1e-6, 1e-3, 0.05, 0.5, 2.0, 8.0, 30.0]:
            for a, b, x in [(m, n, g / n), (n, m, 1.0 - g / n)]:
                p, q = ibeta_pq(mp.mpf(a), mp.mpf(b), mp.mpf(x))
                if min(p, q) < mp.mpf(10) ** -300:
                    continue
                add("tail", [x, a, b], [p, q, density(x, a, b)])

# The deviates: the grid of a small a beside a large b, and single cases.
# At p = 0.9 the deviate lies beyond the small shape's mean, where each
# probability is a series of up to millions of terms: there the grid stops
# at b = 1e4 (and one case at 1e5), so that the test stays quick.
for a in [0.01, 0.05, 0.1, 0.5]:
    for b in [1e3, 1e4, 3e4, 1e5]:
        for p in [1e-6, 1e-3, 0.1, 0.5, 0.9]:
            if p == 0.9 and b > 1e4:
                continue
            x = beta_deviate(p, a, b)
            if x > mp.mpf(10) ** -300:
                add("deviate", [p, a, b], [x])
for p, a, b in [(0.5, 0.1, 1e6), (0.9, 0.01, 1e5), (0.5, 0.05, 5000.0), (0.5, 0.00506070710334, 921842.45116484),
                (0.9133844971656799, 0.00019106571562588215, 419861.28125),
                (0.9058013558387756, 0.00016828322259243578, 195800.984375), (1e-10, 2.0, 1e6), (0.3, 9.5, 2e5),
                (1e-20, 1.0, 5e5)]:
    add("deviate", [p, a, b], [beta_deviate(p, a, b)])

# The deviate at a subnormal p, where the steps cannot hold a relative
# tolerance and the lower tail's leading term serves.
for p, a, b in [(1e-316, 50.0, 1000.0), (1e-310, 1.5, 100.0)]:
    add("subnormal", [p, a, b], [beta_deviate(p, a, b)])

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_large_shape_ref.txt")
with open(out, "w") as f:
    f.write("# name args values  (mpmath; made by g01_large_shape_ref.py)\n")
    for name, args, values in rows:
        f.write(name + " " + " ".join(repr(float(v)) for v in args) + " " +
                " ".join(mp.nstr(v, 25) for v in values) + "\n")
print(len(rows), "rows written to", out)
