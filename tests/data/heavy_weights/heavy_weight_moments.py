#!/usr/bin/env python3
"""Exact weighted moments of samples with one heavy weight beside light
ones, written to heavy_weight_moments.txt beside this script, for the
summary statistics (g01aac).

Each sample is x_i = level + 0.1 (i + 1), i = 0 .. 19, formed in double
arithmetic as the C++ test forms it (the product rounded, then the sum),
with weight `heavy` on x_pos and `light` on the others. The doubles are
dyadic rationals, so the sums of the weighted powers of the deviations
about the exact mean are formed exactly in fractions; only the square root
and the final quotients are taken in 40-digit arithmetic (mpmath). The
variance is sum w (x - mean)^2 W / (W^2 - sum w^2), W = sum w, and skew and
kurt take the third and fourth moments with the same factor.

Rows (blank-separated, '#' comments):
  heavy <level> <heavy> <light> <pos> <mean> <sd> <skew> <kurt> <wsum>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def moments(x, w):
    X = [Fraction(v) for v in x]
    Wt = [Fraction(v) for v in w]
    W = sum(Wt)
    mean = sum(a * b for a, b in zip(Wt, X)) / W
    m = [sum(b * (a - mean) ** k for a, b in zip(X, Wt)) for k in (2, 3, 4)]
    r = W / (W * W - sum(b * b for b in Wt))
    var = r * m[0]
    sd = mp.sqrt(mp.mpf(var.numerator) / var.denominator)
    skew = mp.mpf((r * m[1]).numerator) / (r * m[1]).denominator / (sd * sd * sd)
    kurt4 = r * m[2] / (var * var)
    kurt = mp.mpf(kurt4.numerator) / kurt4.denominator - 3
    return mean, sd, skew, kurt, W


def f(v):
    if isinstance(v, Fraction):
        return repr(float(v))
    return mp.nstr(v, 20, min_fixed=-1, max_fixed=1)


def write_table(script, name, columns, rows):
    """Writes rows to the file name beside script, under two comment lines."""
    folder = os.path.dirname(os.path.abspath(script))
    with open(os.path.join(folder, name), "w") as fh:
        fh.write("# Made by %s beside this file; see its opening comment.\n" % os.path.basename(script))
        fh.write("# %s\n" % columns)
        fh.write("\n".join(rows) + "\n")


def main():
    rows = []
    for level in (0.0, 1e12):
        for exponent in (20, 50, 76, 100, 150, 200, 250, 300):
            ratio = float("1e%d" % exponent)
            small = float("1e-%d" % exponent)
            for heavy, light in ((ratio, 1.0), (1.0, small)):
                for pos in (0, 19):
                    x = [level + 0.1 * (i + 1) for i in range(20)]
                    w = [light] * 20
                    w[pos] = heavy
                    mean, sd, skew, kurt, W = moments(x, w)
                    rows.append("heavy %r %r %r %d %s %s %s %s %s" % (
                        level, heavy, light, pos, f(mean), f(sd), f(skew), f(kurt), f(W)))
    write_table(__file__, "heavy_weight_moments.txt",
                "heavy <level> <heavy> <light> <pos> <mean> <sd> <skew> <kurt> <wsum>", rows)


if __name__ == "__main__":
    main()
