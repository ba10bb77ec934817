#!/usr/bin/env python3
"""Samples whose mean is easy to get one unit wrong, with their exact means
and standard deviations, written to correctly_rounded_means.txt beside this
script (tests/timeseries/univariate_tools_test.cpp,
tests/stats/summary_robust_test.cpp).

Random samples of 3 to 40 values (normal, uniform and exponential, from
zero to 1e12 from zero, spreads 1e-3 to 1e3). A sample is kept when the
first mean about its first value, x0 + (sum of (x - x0)) / n with the sum
carried with its rounding errors (the deviations from x0 each rounded
once), lies farther from the exact mean than half a unit in the last place
of the mean plus 2.9e-17 sd: a mean that stops there misses that figure on
these. The exact mean is the
rational mean (Fraction) as the sum of two doubles (hi the mean rounded
once, lo the rest rounded), sd the square root of the exact variance
(n - 1 divisor) in 40-digit mpmath.

Rows: mean <n> <hi> <lo> <sd> <x_1> ... <x_n>
Run from the repository root:
    python3 tests/data/correctly_rounded_means.py
"""
import math
import os
import random
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def carried_sum(terms):
    """A sum carried with the rounding error of each addition (Neumaier)."""
    s = c = 0.0
    for v in terms:
        t = s + v
        c += (s - t) + v if abs(s) >= abs(v) else (v - t) + s
        s = t
    return s + c


def first_mean(x):
    return x[0] + carried_sum(v - x[0] for v in x[1:]) / len(x)


random.seed(20261217)
rows = []
tried = 0
while len(rows) < 40:
    tried += 1
    n = random.randint(3, 40)
    off = random.choice([0.0, 1.0, 1e3, 1e6, 1e9, 1e12, -1e8])
    sc = random.choice([1e-3, 1.0, 1e3])
    kind = random.choice("neu")
    draw = {"n": lambda: random.gauss(0, 1), "e": lambda: random.expovariate(1), "u": random.random}[kind]
    x = [off + sc * draw() for _ in range(n)]
    exact = sum(Fraction(v) for v in x) / n
    hi = float(exact)  # Fraction to float rounds once, to nearest
    lo = float(exact - Fraction(hi))
    var = sum((Fraction(v) - exact) ** 2 for v in x) / (n - 1)
    if var == 0:
        continue
    sd = float(mp.sqrt(mp.mpf(var.numerator) / var.denominator))
    if abs(Fraction(first_mean(x)) - exact) > Fraction(math.ulp(hi)) / 2 + Fraction(2.9e-17) * Fraction(sd):
        rows.append("mean %d %r %r %r %s" % (n, hi, lo, sd, " ".join(repr(v) for v in x)))

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "correctly_rounded_means.txt"), "w") as out:
    out.write("# Made by correctly_rounded_means.py: %d samples kept of %d tried.\n" % (len(rows), tried))
    out.write("# mean <n> <hi> <lo> <sd> <values>\n")
    out.write("\n".join(rows) + "\n")
