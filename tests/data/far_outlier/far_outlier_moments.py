#!/usr/bin/env python3
"""Exact weighted moments of samples whose first value is a far outlier of
negligible weight, written to far_outlier_moments.txt beside this script,
for the summary statistics (g01aac).

Each sample has n values: the outlier D of weight w0 at position pos (0,
the first, or n - 1, the last), and n - 1 values

    x_i = (a + b_i) 2^s,   b_i = ((k i^2 + 3 i) mod 17) - 8,   i = 1 .. n-1,

of weights (0.5, 1, 1.5, 2, 3)[(k i) mod 5], in that order. Every value is
an integer times a power of two and so a double exactly; |x_i| lies below
half the spacing of the doubles at D, so that each x_i - D rounds to -D.
The mean of the sample then lies about a (2^s) from the origin, a few times
the spread of the b_i (2^s), while a first value of D makes a pass that
starts from D land on the origin. share = M2 / S2 is the part of the sum of
squares about the origin that is the sum of squares about the mean.

The doubles are dyadic rationals, so the sums of the weighted powers of the
deviations about the exact mean are formed exactly in fractions; only the
square root and the final quotients are taken in 40-digit arithmetic
(mpmath). The variance is sum w (x - mean)^2 W / (W^2 - sum w^2),
W = sum w, and skew and kurt take the third and fourth moments with the
same factor.

Rows ('#' comments):
  outlier <D> <w0> <n> <a> <k> <s> <pos> <share> <mean> <sd> <skew> <kurt>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40

WEIGHTS = (0.5, 1.0, 1.5, 2.0, 3.0)


def sample(D, w0, n, a, k, s, pos):
    rest = [(a + ((k * i * i + 3 * i) % 17) - 8) * 2.0 ** s for i in range(1, n)]
    wrest = [WEIGHTS[(k * i) % 5] for i in range(1, n)]
    if pos == 0:
        return [D] + rest, [w0] + wrest
    return rest + [D], wrest + [w0]


def moments(x, w):
    X = [Fraction(v) for v in x]
    Wt = [Fraction(v) for v in w]
    W = sum(Wt)
    mean = sum(a * b for a, b in zip(Wt, X)) / W
    m = [sum(b * (a - mean) ** k for a, b in zip(X, Wt)) for k in (2, 3, 4)]
    s2 = sum(b * a * a for a, b in zip(X, Wt))
    r = W / (W * W - sum(b * b for b in Wt))
    var = r * m[0]
    sd = mp.sqrt(mp.mpf(var.numerator) / var.denominator)
    skew = mp.mpf((r * m[1]).numerator) / (r * m[1]).denominator / (sd * sd * sd)
    kurt4 = r * m[2] / (var * var)
    kurt = mp.mpf(kurt4.numerator) / kurt4.denominator - 3
    return mean, sd, skew, kurt, m[0] / s2


def f(v):
    if isinstance(v, Fraction):
        return mp.nstr(mp.mpf(v.numerator) / v.denominator, 20)
    return mp.nstr(v, 20, min_fixed=-1, max_fixed=1)


# (D, s): s the largest exponent for which (a + 8) 2^s, a + 8 < 32, stays
# below half the spacing at D.
OUTLIERS = ((1e6, -40), (-3e9, -28), (7e15, -8))


def main():
    rows = []
    for D, s in OUTLIERS:
        for n in (9, 16, 25):
            for a in (6, 9, 12, 15, 18):
                for k in (1, 2, 3):
                    for pos in (0, n - 1):
                        x, w = sample(D, 1e-100, n, a, k, s, pos)
                        assert all(abs(v) < abs(D) * 2.0 ** -54 for v in x if v != D)
                        mean, sd, skew, kurt, share = moments(x, w)
                        rows.append("outlier %r %r %d %d %d %d %d %s %s %s %s %s" % (
                            D, 1e-100, n, a, k, s, pos, mp.nstr(mp.mpf(share.numerator) / share.denominator, 3),
                            f(mean), f(sd), f(skew), f(kurt)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "far_outlier_moments.txt")
    with open(out, "w") as fh:
        fh.write("# Made by far_outlier_moments.py beside this file; see its opening comment.\n")
        fh.write("# outlier <D> <w0> <n> <a> <k> <s> <pos> <share> <mean> <sd> <skew> <kurt>\n")
        fh.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
