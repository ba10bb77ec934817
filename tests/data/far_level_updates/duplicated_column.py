#!/usr/bin/env python3
"""Exact minimum-norm weighted least-squares fits of a design with a column
given twice beside the mean, responses far from zero, written to
duplicated_column.txt beside this script, for the routines that take a
regression fit over (g02ddc, g02dgc) below full rank.

Data: n = 40, x1_i = i, x2_i = (((7 i^2) mod 13) - 6) / 4,
noise_i = (((29 i) mod 17) - 8) / 16; the design has the columns x1, x2, x1
after the mean (rank 3 of 4, the null direction (0, 1, 0, -1) / sqrt(2)),
the response y_i = level + (x1_i / 16 - 2 x2_i + noise_i), formed in double
arithmetic as the C++ test forms it (the inner sum is exact, the outer
rounded once). Weights (weighted cases): w_i = 1 + (i mod 3) / 2, and 0
where i mod 7 = 3 (six zeros). Levels 0, 1e9 and 1e12.

Everything is exact rational arithmetic on the doubles as stored: beta
solves the normal equations of the full-rank design (1, x1, x2); the
minimum-norm solution of the design with x1 twice is
(beta_0, beta_1 / 2, beta_2, beta_1 / 2) (orthogonal to the null
direction); rss = sum w (y - (1, x1, x2) beta)^2, df = neff - 3, and the
covariance matrix of the minimum-norm solution is M^+ C M^+T with C the
covariance matrix of beta (rss / df times the inverse of the normal
matrix) and M^+ taking (b0, b1, b2) to (b0, b1 / 2, b2, b1 / 2); so
se = (sqrt C00, sqrt C11 / 2, sqrt C22, sqrt C11 / 2) (40-digit square
roots, mpmath).

Rows ('#' comments):
  dup <level> <weighted 0|1> <df> <rss> <b0> <b1> <b2> <b3> <se0> <se1> <se2> <se3>
"""
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40
N = 40


def data(level, weighted):
    x1 = [float(i) for i in range(N)]
    x2 = [float(((7 * i * i) % 13) - 6) / 4.0 for i in range(N)]
    noise = [float(((29 * i) % 17) - 8) / 16.0 for i in range(N)]
    y = [level + (x1[i] / 16.0 - 2.0 * x2[i] + noise[i]) for i in range(N)]
    w = [0.0 if i % 7 == 3 else 1.0 + float(i % 3) / 2.0 for i in range(N)] if weighted else [1.0] * N
    return x1, x2, y, w


def solve3(a, r):
    """a 3 by 3 (Fractions) times x = r, Gauss-Jordan, exact."""
    m = [row[:] + [v] for row, v in zip(a, r)]
    for k in range(3):
        piv = next(i for i in range(k, 3) if m[i][k] != 0)
        m[k], m[piv] = m[piv], m[k]
        for i in range(3):
            if i != k and m[i][k] != 0:
                f = m[i][k] / m[k][k]
                m[i] = [u - f * v for u, v in zip(m[i], m[k])]
    return [m[i][3] / m[i][i] for i in range(3)]


def fit(level, weighted):
    x1, x2, y, w = data(level, weighted)
    rows = [[Fraction(1), Fraction(a), Fraction(b)] for a, b in zip(x1, x2)]
    Y, W = [Fraction(v) for v in y], [Fraction(v) for v in w]
    a = [[sum(W[i] * rows[i][j] * rows[i][k] for i in range(N)) for k in range(3)] for j in range(3)]
    r = [sum(W[i] * rows[i][j] * Y[i] for i in range(N)) for j in range(3)]
    beta = solve3(a, r)
    rss = sum(W[i] * (Y[i] - sum(rows[i][j] * beta[j] for j in range(3))) ** 2 for i in range(N))
    df = sum(1 for v in w if v > 0) - 3
    inv = [solve3(a, [Fraction(int(j == k)) for j in range(3)]) for k in range(3)]  # columns of the inverse
    s2 = rss / df
    c = [s2 * inv[k][k] for k in range(3)]
    se = [mp.sqrt(q(c[0])), mp.sqrt(q(c[1])) / 2, mp.sqrt(q(c[2])), mp.sqrt(q(c[1])) / 2]
    b = [beta[0], beta[1] / 2, beta[2], beta[1] / 2]
    return df, rss, b, se


def q(v):
    return mp.mpf(v.numerator) / v.denominator


def main():
    table = ["# Made by duplicated_column.py beside this file; see its opening comment.",
             "# dup <level> <weighted> <df> <rss> <b0> <b1> <b2> <b3> <se0> <se1> <se2> <se3>"]
    for level, weighted in [(lv, wd) for lv in (0.0, 1e9, 1e12) for wd in (0, 1)]:
        df, rss, b, se = fit(level, weighted)
        fields = ["dup", repr(level), str(weighted), str(df), mp.nstr(q(rss), 20), repr(float(b[0]))]
        fields += [mp.nstr(q(v), 20) for v in b[1:]] + [mp.nstr(v, 20) for v in se]
        table.append(" ".join(fields))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "duplicated_column.txt")
    with open(out, "w") as fh:
        fh.write("\n".join(table) + "\n")


if __name__ == "__main__":
    main()
