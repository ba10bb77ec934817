#!/usr/bin/env python3
"""Measures g01aac and g13abc against the exact moments of their data as
stored (rational arithmetic, square roots in 40-digit mpmath) over random
samples: 1000 samples of 2 to 3000 values (normal, exponential, uniform;
from zero to 1e12 from zero, spreads 1e-3 to 1e3; weighted or not, sorted
or not) and 400 series of 3 to 3000 values (with and without a trend, up
to 10 lags); then 10^6 Unix times a millisecond apart as a series (lags 1
to 3; as they are, with uniform and with normal jitter), and standard normal samples of 10^4 to 10^6 values with two values
at +-pi 1e8 (whose cubes cancel in the third moment), exactly in integers.
Prints the worst errors in the measures the headers state; the mean's as
the excess over half a unit in the last place of the exact mean, in units
of sd.

    python3 tools/measurements/moments_exact.py build/libzorvane.so
"""
import ctypes
import math
import random
import sys
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40
lib = ctypes.CDLL(sys.argv[1])
D, I = ctypes.c_double, ctypes.c_int32


def q(v):
    return mp.mpf(v.numerator) / v.denominator


def g01aac(x, w):
    n = len(x)
    out = [D() for _ in range(7)]
    nv = I()
    lib.g01aac(I(n), (D * n)(*x), (D * n)(*w) if w else None, ctypes.byref(nv), *[ctypes.byref(o) for o in out],
               None)
    return [o.value for o in out]


def g13abc(x, nk):
    n = len(x)
    xm, xv, st, r = D(), D(), D(), (D * nk)()
    lib.g13abc((D * n)(*x), I(n), I(nk), ctypes.byref(xm), ctypes.byref(xv), r, ctypes.byref(st), None)
    return xm.value, xv.value, list(r)


def exact_moments(x, w):
    w = w or [1.0] * len(x)
    X, W = [Fraction(a) for a in x], [Fraction(b) for b in w]
    sw = sum(W)
    m = sum(a * b for a, b in zip(X, W)) / sw
    d = [a - m for a in X]
    m2, m3, m4 = (sum(b * e**k for b, e in zip(W, d)) for k in (2, 3, 4))
    r = sw / (sw * sw - sum(b * b for b in W))
    var = r * m2
    sd = mp.sqrt(q(var))
    return q(m), sd, q(r * m3) / sd**3, q(r * m4 / (var * var)) - 3, q(sw)


random.seed(5)
worst = {"mean": 0, "sd": 0, "skew/kurt": 0, "wsum": 0, "rounded": -1}
for _ in range(1000):
    n = random.choice([2, 3, 5, 10, 100, 1000, 3000])
    off = random.choice([0, 1, 1e3, 1e6, 1e9, 1e12, -1e8])
    sc = random.choice([1, 1e-3, 1e3])
    kind = random.choice("neu")
    draw = {"n": lambda: random.gauss(0, 1), "e": lambda: random.expovariate(1), "u": random.random}[kind]
    x = [off + sc * draw() for _ in range(n)]
    if random.random() < 0.3:
        x.sort()
    w = [random.choice([0.0, 0.5, 1.0, 2.0, 3.7]) for _ in range(n)] if random.random() < 0.4 else None
    if w and sum(1 for v in w if v > 0) < 2:
        continue
    got = g01aac(x, w)
    m, sd, sk, ku, sw = exact_moments(x, w)
    if sd == 0:
        continue
    worst["mean"] = max(worst["mean"], abs(got[0] - m) / (abs(m) + sd))
    worst["rounded"] = max(worst["rounded"], (abs(got[0] - m) - math.ulp(float(m)) / 2) / sd)
    worst["sd"] = max(worst["sd"], abs(got[1] - sd) / sd)
    worst["skew/kurt"] = max(worst["skew/kurt"], abs(got[2] - sk) / max(1, abs(sk)), abs(got[3] - ku) / max(1, abs(ku)))
    worst["wsum"] = max(worst["wsum"], abs(got[6] - sw) / sw)
print("g01aac: mean within %.3g (|mean| + sd), sd %.3g relative, skew and kurt %.3g max(1, |value|), wsum %.3g"
      % tuple(float(worst[k]) for k in ("mean", "sd", "skew/kurt", "wsum")))
print("g01aac: mean within half a unit plus %.3g sd" % float(worst["rounded"]))

wx = wv = wr = 0
wh = -1
for _ in range(400):
    n = random.choice([3, 10, 100, 1000, 3000])
    off = random.choice([0, 1e3, 1e6, 1e9, 1e12])
    nk = min(n - 1, random.choice([1, 3, 10]))
    trend = random.random() < 0.5
    x = [off + random.gauss(0, 1) + (0.5 * i / n if trend else 0) for i in range(n)]
    xm, xv, r = g13abc(x, nk)
    X = [Fraction(a) for a in x]
    m = sum(X) / n
    d = [a - m for a in X]
    S = sum(e * e for e in d)
    wx = max(wx, abs(xm - q(m)) / (abs(q(m)) + mp.sqrt(q(S / (n - 1)))))
    wh = max(wh, (abs(xm - q(m)) - math.ulp(float(m)) / 2) / mp.sqrt(q(S / (n - 1))))
    wv = max(wv, abs(xv - q(S / (n - 1))) / q(S / (n - 1)))
    for k in range(1, nk + 1):
        wr = max(wr, abs(r[k - 1] - q(sum(d[i] * d[i + k] for i in range(n - k)) / S)))
print("g13abc: xm within %.3g (|m| + sd), half a unit plus %.3g sd; xv %.3g relative, r %.3g"
      % (float(wx), float(wh), float(wv), float(wr)))


def integers(x):
    """The values times a common power of two 2^k, as integers, and k."""
    k = max(Fraction(v).denominator for v in x).bit_length() - 1
    return [int(Fraction(v) * 2**k) for v in x], k


# 10^6 time stamps with a trend, as they are and with jitter: r_k from
# integer sums about the exact mean, errors measured exactly.
n = 10**6
rnd = random.Random(3)
worst_r = 0
for x in ([1.7e9 + 0.001 * i for i in range(n)],
          [1.7e9 + 0.001 * i + 0.0005 * rnd.random() for i in range(n)],
          [1.7e9 + 0.001 * i + 0.001 * rnd.gauss(0, 1) for i in range(n)]):
    X, _ = integers(x)
    total = sum(X)
    dev = [n * v - total for v in X]
    S = sum(v * v for v in dev)
    xm, xv, r = g13abc(x, 3)
    for k in (1, 2, 3):
        worst_r = max(worst_r, abs(Fraction(r[k - 1]) - Fraction(sum(dev[i] * dev[i + k] for i in range(n - k)), S)))
print("g13abc: 10^6 time stamps with a trend, r within %.3g" % float(worst_r))

# Skewness with two outliers whose cubes cancel.
for n in (10**4, 10**5, 10**6):
    rnd = random.Random(1)
    x = [rnd.gauss(0, 1) for _ in range(n)]
    x[3], x[7] = math.pi * 1e8, -math.pi * 1e8
    X, _ = integers(x)
    total = sum(X)
    dev = [n * v - total for v in X]
    m2 = Fraction(sum(d * d for d in dev), n * n)
    m3 = Fraction(sum(d * d * d for d in dev), n**3)
    var = m2 / (n - 1)
    exact = q(m3 / (n - 1)) / mp.sqrt(q(var)) ** 3
    got = g01aac(x, None)[2]
    print("g01aac: two values at +-pi 1e8 among %d standard normals: skew %.6g, error %.3g" % (n, got, float(abs(got - exact))))
