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

The moments are those of ../heavy_weights/heavy_weight_moments.py: the
doubles are dyadic rationals, so the sums of the weighted powers of the
deviations about the exact mean are formed exactly in fractions; only the
square root and the final quotients are taken in 40-digit arithmetic
(mpmath). The variance is sum w (x - mean)^2 W / (W^2 - sum w^2),
W = sum w, and skew and kurt take the third and fourth moments with the
same factor.

Rows ('#' comments):
  outlier <D> <w0> <n> <a> <k> <s> <pos> <share> <mean> <sd> <skew> <kurt>
"""
import os
import sys
from fractions import Fraction

import mpmath as mp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "heavy_weights"))
from heavy_weight_moments import f, moments, write_table  # noqa: E402  (the same exact moments)

mp.mp.dps = 40

WEIGHTS = (0.5, 1.0, 1.5, 2.0, 3.0)


def sample(D, w0, n, a, k, s, pos):
    rest = [(a + ((k * i * i + 3 * i) % 17) - 8) * 2.0 ** s for i in range(1, n)]
    wrest = [WEIGHTS[(k * i) % 5] for i in range(1, n)]
    if pos == 0:
        return [D] + rest, [w0] + wrest
    return rest + [D], wrest + [w0]


def share(x, w):
    """M2 / S2: the sum of weighted squares about the exact mean over that about the origin."""
    X = [Fraction(v) for v in x]
    Wt = [Fraction(v) for v in w]
    mean = sum(a * b for a, b in zip(Wt, X)) / sum(Wt)
    ratio = sum(b * (a - mean) ** 2 for a, b in zip(X, Wt)) / sum(b * a * a for a, b in zip(X, Wt))
    return mp.nstr(mp.mpf(ratio.numerator) / ratio.denominator, 3)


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
                        mean, sd, skew, kurt, _ = moments(x, w)
                        rows.append("outlier %r %r %d %d %d %d %d %s %s %s %s %s" % (
                            D, 1e-100, n, a, k, s, pos, share(x, w), f(mean), f(sd), f(skew), f(kurt)))
    write_table(__file__, "far_outlier_moments.txt",
                "outlier <D> <w0> <n> <a> <k> <s> <pos> <share> <mean> <sd> <skew> <kurt>", rows)


if __name__ == "__main__":
    main()
