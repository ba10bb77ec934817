#!/usr/bin/env python3
"""Exact moments of samples far from zero, written to
far_moments_reference.txt beside this script, for the summary statistics
(g01aac) and the mean, variance and autocorrelations of a series (g13abc).

Each sample is built from its definition below, value by value in double
arithmetic exactly as the C++ tests build it (one rounded operation at a
time, no fused products), so the doubles agree bit for bit. Every value is
then a dyadic rational: scaled by a common power of two the values and the
weights become integers, the sums of their powers are formed exactly in
integers, and the moments about the exact mean follow in rationals; only
the final square roots and quotients are taken in 40-digit arithmetic
(mpmath).

Rows (blank-separated, '#' comments):
  moments <case> <nvalid> <mean> <sd> <skew> <kurt> <wsum>
  series <case> <nk> <xm> <xv> <r_1> ... <r_nk> <stat>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def f(v):
    return repr(float(v))


def smls09():
    """NIST StRD SmLs09's responses: nine groups of 2001 values about
    1e12 + 0.2 .. 0.6, each group its middle value then pairs one tenth
    below and above it."""
    mid = [4, 3, 5, 3, 5, 3, 5, 3, 5]
    y = []
    for m in mid:
        y.append(float("1000000000000.%d" % m))
        for _ in range(1000):
            y.append(float("1000000000000.%d" % (m - 1)))
            y.append(float("1000000000000.%d" % (m + 1)))
    return y


def timestamps(n):
    """Unix times a millisecond apart."""
    return [1.7e9 + 0.001 * i for i in range(n)]


def skewed():
    """Squares far below zero: -2.5e7 + 0.01 (i mod 50)^2."""
    return [-2.5e7 + float((i % 50) * (i % 50)) * 0.01 for i in range(40000)]


def weighted():
    """Values 3e9 + ((37 i) mod 101) / 64 with weights 1 + (i mod 4) / 4,
    every 17th weight 0."""
    x = [3e9 + float((37 * i) % 101) / 64.0 for i in range(5000)]
    w = [0.0 if i % 17 == 0 else 1.0 + float(i % 4) / 4.0 for i in range(5000)]
    return x, w


def series():
    """A series with a slow component: 1e9 + ((37 i) mod 101) / 64 +
    0.125 ((i div 7) mod 5)."""
    return [1e9 + float((37 * i) % 101) / 64.0 + 0.125 * float((i // 7) % 5) for i in range(20000)]


def scale_of(values):
    """The power of two that makes every value an integer."""
    return max(Fraction(v).denominator for v in values)


def exact_moments(case, x, w=None):
    if w is None:
        w = [1.0] * len(x)
    keep = [(a, b) for a, b in zip(x, w) if b > 0.0]
    dx, dw = scale_of([a for a, _ in keep]), scale_of([b for _, b in keep])
    x0 = Fraction(keep[0][0])
    d = [int((Fraction(a) - x0) * dx) for a, _ in keep]
    ww = [int(Fraction(b) * dw) for _, b in keep]
    s = [sum(wi * di**k for wi, di in zip(ww, d)) for k in range(5)]
    c = Fraction(s[1], s[0])  # the mean of d
    m2 = s[2] - 2 * c * s[1] + c * c * s[0]
    m3 = s[3] - 3 * c * s[2] + 3 * c * c * s[1] - c**3 * s[0]
    m4 = s[4] - 4 * c * s[3] + 6 * c * c * s[2] - 4 * c**3 * s[1] + c**4 * s[0]
    big_w = Fraction(s[0], dw)
    sum_w2 = Fraction(sum(wi * wi for wi in ww), dw * dw)
    r = big_w / (big_w * big_w - sum_w2)
    # moments of the data: M_k = m_k / (dw dx^k)
    var = r * m2 / (dw * dx * dx)
    mean = x0 + c / dx
    def q(v):
        return mp.mpf(v.numerator) / v.denominator

    sd = mp.sqrt(q(var))
    skew = q(r * m3 / (dw * dx**3)) / sd**3
    kurt = q(r * m4 / (dw * dx**4) / (var * var)) - 3
    return "moments %s %d %s %s %s %s %s" % (case, len(keep), f(q(mean)), f(sd), f(skew), f(kurt),
                                              f(q(big_w)))


def exact_series(case, x, nk):
    n = len(x)
    dx = scale_of(x)
    x0 = Fraction(x[0])
    d = [int((Fraction(a) - x0) * dx) for a in x]
    c = Fraction(sum(d), n)
    big_s = sum(di * di for di in d) - c * sum(d)
    rs = []
    for k in range(1, nk + 1):
        ck = (sum(d[i] * d[i + k] for i in range(n - k)) - c * (sum(d[: n - k]) + sum(d[k:]))
              + (n - k) * c * c)
        rs.append(ck / big_s)
    stat = n * sum(rk * rk for rk in rs)
    xm = x0 + c / dx
    xv = big_s / (dx * dx) / (n - 1)

    def q(v):
        return f(mp.mpf(v.numerator) / v.denominator)

    return "series %s %d %s %s %s %s" % (case, nk, q(xm), q(xv), " ".join(q(rk) for rk in rs), q(stat))


out = ["# made by far_moments_reference.py"]
out.append(exact_moments("smls09", smls09()))
out.append(exact_moments("timestamps", timestamps(1000000)))
out.append(exact_moments("skewed", skewed()))
out.append(exact_moments("weighted", *weighted()))
out.append(exact_series("series", series(), 5))
out.append(exact_series("timestamps", timestamps(100000), 3))
out.append(exact_series("smls09", smls09(), 2))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "far_moments_reference.txt"), "w") as fh:
    fh.write("\n".join(out) + "\n")
