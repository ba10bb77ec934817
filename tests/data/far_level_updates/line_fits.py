#!/usr/bin/env python3
"""Exact weighted least-squares straight lines with the mean, responses far
from zero, written to line_fits.txt beside this script, for the routines
that take a regression fit over (g02ddc, g02dgc).

Data: n = 40, x_i = i, noise_i = (((37 i) mod 11) - 5) / 8 and the response
y_i = level + (0.25 x_i + noise_i), formed in double arithmetic as the C++
test forms it (the inner sum is exact, the outer rounded once). Weights
(weighted cases): w_i = 1 + (i mod 3) / 2, and 0 where i mod 5 = 0 (eight
zeros, the first observation among them). Levels 0, 1e12 and 1e15.

Everything is exact rational arithmetic on the doubles as stored: b solves
the normal equations X^T W X b = X^T W y, rss = sum w (y - x b)^2,
df = neff - 2, se_j = sqrt(rss / df ((X^T W X)^-1)_jj) (40-digit square
roots, mpmath).

Rows (blank-separated, '#' comments):
  line <level> <weighted 0|1> <df> <rss> <b0> <b1> <se0> <se1>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def fit(level, weighted):
    n = 40
    x = [float(i) for i in range(n)]
    noise = [float(((37 * i) % 11) - 5) / 8.0 for i in range(n)]
    y = [level + (0.25 * x[i] + noise[i]) for i in range(n)]
    w = [0.0 if i % 5 == 0 else 1.0 + float(i % 3) / 2.0 for i in range(n)] if weighted else [1.0] * n
    X, Y, W = [Fraction(v) for v in x], [Fraction(v) for v in y], [Fraction(v) for v in w]
    s0 = sum(W)
    s1 = sum(a * b for a, b in zip(W, X))
    s2 = sum(a * b * b for a, b in zip(W, X))
    t0 = sum(a * b for a, b in zip(W, Y))
    t1 = sum(a * b * c for a, b, c in zip(W, X, Y))
    det = s0 * s2 - s1 * s1
    b0 = (s2 * t0 - s1 * t1) / det
    b1 = (s0 * t1 - s1 * t0) / det
    rss = sum(a * (c - b0 - b1 * b) ** 2 for a, b, c in zip(W, X, Y))
    neff = sum(1 for v in w if v > 0)
    df = neff - 2
    s2r = rss / df
    se0 = mp.sqrt(q(s2r * s2 / det))
    se1 = mp.sqrt(q(s2r * s0 / det))
    return df, rss, b0, b1, se0, se1


def q(v):
    return mp.mpf(v.numerator) / v.denominator


def main():
    rows = []
    for level in (0.0, 1e12, 1e15):
        for weighted in (0, 1):
            df, rss, b0, b1, se0, se1 = fit(level, weighted)
            rows.append("line %r %d %d %s %s %s %s %s" % (
                level, weighted, df, mp.nstr(q(rss), 20), repr(float(b0)), mp.nstr(q(b1), 20),
                mp.nstr(se0, 20), mp.nstr(se1, 20)))
    lines = ["# Made by line_fits.py beside this file; see its opening comment.",
             "# line <level> <weighted> <df> <rss> <b0> <b1> <se0> <se1>"] + rows
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "line_fits.txt"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
