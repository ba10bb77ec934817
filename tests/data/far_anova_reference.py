#!/usr/bin/env python3
"""Exact one-way analyses of variance of responses far from zero, written to
far_anova_reference.txt beside this script, for the multiple regression
(g02dac) with the mean and the indicators of groups 2 to 9.

The responses are NIST StRD SmLs08 and SmLs09 (nine groups of 201 and 2001
values about 1e12 + 0.2 .. 0.6: each group its middle value, then pairs one
tenth below and above it), read from their decimals as doubles, as the
C++ tests build them. Optional weights 1 + (i mod 3) / 2 (i the index of the
observation). Everything is exact rational arithmetic on the doubles as
stored: the (weighted) group means m_g, the estimates b_0 = m_1 and
b_g = m_g - m_1, the within-group sum of squares rss = sum w (y - m_g)^2,
s2 = rss / (n - 9), and the standard errors sqrt(s2 / W_1) and
sqrt(s2 (1 / W_g + 1 / W_1)) (W_g the sum of the weights of group g);
square roots in 40-digit arithmetic (mpmath).

Rows (blank-separated, '#' comments):
  anova <case> <pairs> <weighted> <rss> <b_0 - 1e12> <b_1> ... <b_8> <se_0> ... <se_8>
  means <case> <m_1 - 1e12> ... <m_9 - 1e12>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def f(v):
    return repr(float(v))


def q(v):
    return mp.mpf(v.numerator) / v.denominator


def smls(pairs):
    mid = [4, 3, 5, 3, 5, 3, 5, 3, 5]
    y, g = [], []
    for k, m in enumerate(mid):
        y.append(float("1000000000000.%d" % m))
        g.append(k)
        for _ in range(pairs):
            y += [float("1000000000000.%d" % (m - 1)), float("1000000000000.%d" % (m + 1))]
            g += [k, k]
    return y, g


def main():
    out = ["# made by far_anova_reference.py"]
    for case, pairs in (("smls08", 100), ("smls09", 1000)):
        for weighted in (0, 1):
            y, g = smls(pairs)
            n = len(y)
            w = [Fraction(1) + Fraction(i % 3, 2) if weighted else Fraction(1) for i in range(n)]
            Y = [Fraction(v) for v in y]
            W = [sum(w[i] for i in range(n) if g[i] == k) for k in range(9)]
            m = [sum(w[i] * Y[i] for i in range(n) if g[i] == k) / W[k] for k in range(9)]
            rss = sum(w[i] * (Y[i] - m[g[i]]) ** 2 for i in range(n))
            s2 = rss / (n - 9)
            b = [m[0] - 10**12] + [m[k] - m[0] for k in range(1, 9)]
            se = [mp.sqrt(q(s2 / W[0]))] + [mp.sqrt(q(s2 * (1 / W[k] + 1 / W[0]))) for k in range(1, 9)]
            name = case + ("w" if weighted else "")
            out.append("anova %s %d %d %s %s %s" % (name, pairs, weighted, f(q(rss)), " ".join(f(q(v)) for v in b),
                                                    " ".join(f(v) for v in se)))
            out.append("means %s %s" % (name, " ".join(f(q(v - 10**12)) for v in m)))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "far_anova_reference.txt"), "w") as fh:
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
