#!/usr/bin/env python3
"""Reference values for the beta probabilities and deviates on both sides of
the border where g01eec changes the form of its prefactor for a small
parameter beside a large one, and for the beta and gamma deviates of tiny
shapes (tests/stats/border_shapes_test.cpp), computed with mpmath's betainc
and gammainc (regularized) at 60 digits at exact double arguments. Writes
tests/data/g01_border_ref.txt, one row per case:

    tail x a b p q          I_x(a, b) and 1 - I_x(a, b)
    beta p a b x            the x with I_x(a, b) = p
    gamma p a x             the x with P(a, x) = p (unit scale)

The tails take a small parameter m (1e-3 to 10) beside a large one n on
both sides of 200 and of 1000 (30 to 3000, with 199.9, 200, 999, 999.999,
1000 and 1000.001), in both orders, at points from 1e-12 / n to 60 / n
away from the end the small parameter sits at (below 1/2), on both sides
of its mean m / (m + n); rows whose smaller tail lies below 1e-300 are
left out. The beta deviates take a small shape beside the same large ones,
and tiny shapes beside ordinary ones (deviates below 1e-300 left out); the
gamma deviates tiny shapes. Deviates by Newton's method on the logarithm of
the tail in ln x, to 45 digits. Run from the repository root:
    python3 tests/data/g01_border_ref.py
"""
import os

import mpmath as mp

mp.mp.dps = 60


def tails(x, a, b):
    # Each tail as an integral from 0 (the upper one as I_(1-x)(b, a), 1 - x
    # exact at this precision): mpmath's integral from x to 1 is formed as a
    # difference and loses a tail below about 1e-60.
    x, a, b = mp.mpf(x), mp.mpf(a), mp.mpf(b)
    p = mp.betainc(a, b, 0, x, regularized=True)
    q = mp.betainc(b, a, 0, 1 - x, regularized=True)
    assert abs(p + q - 1) < mp.mpf(10) ** -40, (x, a, b)
    return p, q


def beta_deviate(p, a, b):
    # Newton's method on ln I_x in ln x from the lower tail's leading term
    # (p a B(a, b))^(1/a), with the tail at 60 digits.
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lnb = mp.log(mp.beta(a, b))
    u = (mp.log(a * p) + lnb) / a
    for _ in range(200):
        x = mp.e ** u
        ix = mp.betainc(a, b, 0, x, regularized=True)
        dens = mp.e ** ((a - 1) * u + (b - 1) * mp.log1p(-x) - lnb)
        du = (mp.log(p) - mp.log(ix)) * ix / (x * dens)
        u += max(min(du, 2), -2)
        if abs(du) < mp.mpf(10) ** -45:
            break
    else:
        raise RuntimeError((p, a, b))
    return mp.e ** u


def gamma_deviate(p, a):
    p, a = mp.mpf(p), mp.mpf(a)
    u = (mp.log(p) + mp.loggamma(a + 1)) / a
    for _ in range(200):
        x = mp.e ** u
        px = mp.gammainc(a, 0, x, regularized=True)
        dens = mp.e ** ((a - 1) * u - x - mp.loggamma(a))
        du = (mp.log(p) - mp.log(px)) * px / (x * dens)
        u += max(min(du, 2), -2)
        if abs(du) < mp.mpf(10) ** -45:
            break
    else:
        raise RuntimeError((p, a))
    return mp.e ** u


rows = []
for m in [1e-3, 0.01, 0.05, 0.25, 0.5, 1.0, 2.5, 10.0]:
    for n in [30.0, 100.0, 150.0, 199.9, 200.0, 300.0, 999.0, 999.999, 1000.0, 1000.001, 1001.0, 3000.0]:
        # g = n x from the small parameter's end; its mean is near g = m.
        gs = [1e-12, 1e-6, 1e-3 * m, 0.5 * m, 0.999 * m, 1.001 * m, 2.0 * m, m + 1.0, 5.0 + m, 20.0 + 2 * m,
              60.0 + 3 * m]
        for g in gs:
            if g / n >= 0.5:
                continue
            for a, b, x in [(m, n, g / n), (n, m, 1.0 - g / n)]:
                p, q = tails(x, a, b)
                if min(p, q) < mp.mpf(10) ** -300:
                    continue
                rows.append(("tail", [x, a, b], [p, q]))

def add_beta(p, a, b):
    x = beta_deviate(p, a, b)
    if x > mp.mpf(10) ** -300:
        rows.append(("beta", [p, a, b], [x]))


# Beta deviates: a small shape beside a large one, on both sides of 1000.
for a in [1e-3, 0.01, 0.1, 0.5, 3.5]:
    for b in [300.0, 999.999, 1000.0, 3000.0]:
        for p in [1e-6, 0.1, 0.5, 0.97]:
            add_beta(p, a, b)
# Tiny shapes beside ordinary ones: p = 0.3 and 0.9689 where the deviate is
# a normal number, and the p of deviates from 1e-250 to 1e-3, rounded to a
# double; and single cases.
for a in [1e-5, 2.803694806061685e-4, 0.003]:
    for b in [0.5, 3.0, 25.140018463134766]:
        for p in [0.3, 0.9688708782196045]:
            add_beta(p, a, b)
        for e in [-250, -50, -10, -3]:
            p = float(mp.betainc(a, b, 0, mp.mpf(10) ** e, regularized=True))
            if p < 1.0:
                add_beta(p, a, b)
for p, a, b in [(0.3082362115383148, 3.5407917499542236, 192506.5)]:
    add_beta(p, a, b)

# Gamma deviates of tiny shapes: the p of deviates from 1e-250 to 1, rounded
# to a double, and the single case 0.96887 where that gives a normal deviate.
for a in [1e-6, 6.008507625665516e-05, 1e-3, 0.01, 0.03]:
    ps = [0.9688677787780762]
    for e in [-250, -100, -20, -5, -1, 0]:
        ps.append(float(mp.gammainc(a, 0, mp.mpf(10) ** e, regularized=True)))
    for p in ps:
        if p < 1.0:
            x = gamma_deviate(p, a)
            if x > mp.mpf(10) ** -300:
                rows.append(("gamma", [p, a], [x]))
# A tiny shape at an ordinary p whose passes ran out at the rounding.
for p, a in [(0.6174525204661166, 0.027317308748920917)]:
    rows.append(("gamma", [p, a], [gamma_deviate(p, a)]))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_border_ref.txt")
with open(out, "w") as f:
    f.write("# name args values  (mpmath; made by g01_border_ref.py)\n")
    for name, args, values in rows:
        f.write(name + " " + " ".join(repr(float(v)) for v in args) + " " +
                " ".join(mp.nstr(v, 25) for v in values) + "\n")
print(len(rows), "rows written to", out)
