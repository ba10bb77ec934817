#!/usr/bin/env python3
"""Exact minimum-norm fits of rank-deficient linear models with the mean and
a response far from zero, written to rank_deficient_far_reference.txt beside
this script, for the multiple regression (g02dac) below full rank.

Cases (each a model with the constant term first):
  smls09_all       NIST StRD SmLs09's responses (nine groups of 2001 values
                   about 1e12 + 0.2 .. 0.6, read from their decimals as
                   doubles, as the C++ tests build them) with the mean and
                   the indicators of all nine groups (the over-parameterised
                   one-way analysis: the indicators sum to the constant).
  smls09_all_less  the same responses less 1e12 (an exact subtraction).
  smls08_all_w     SmLs08 (groups of 201) likewise, weights 1 + (i mod 3)/2.
  five_groups      five groups of 3 to 6 values at 1e9 + a few thousandths,
                   the mean and the five indicators.
  dup_far          the mean, a column about 30 and the same column again
                   (two identical columns), responses about 1e9.
  dup_far_w        the same with weights, two of them 0.

Everything is exact rational arithmetic on the doubles as stored. With
A = X^T W X and B a basis of its column space (the row space of the
weighted design, taken from columns of A), the pseudo-inverse is
A^+ = B (B^T A B)^-1 B^T and the minimum-norm least-squares solution is
b = A^+ X^T W y; rss = sum w (y - x b)^2, s2 = rss / (neff - rank),
se_j = sqrt(s2 A^+_jj) (40-digit square roots, mpmath).

Rows (blank-separated, '#' comments):
  case <name> <n> <m> <ip> <rank> <rss> <level>
  x <the n by m data, row by row>  (not written for the SmLs cases, whose
                                    design the tests build: column g is the
                                    indicator of group g)
  y <n responses>                   (not written for the SmLs cases)
  w <n weights>                     (weighted cases only)
  b <ip estimates>                  (exact, rounded to doubles)
  se <ip standard errors>
  fit <n fitted values less level>  (x b, exact, less the level given in the
                                     case row; one per group for the
                                     indicator cases: the group means)
"""
import os
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "generators"))
import mpmath as mp  # noqa: E402
from far_anova_reference import smls  # noqa: E402
from quadrature_rules import solve_fractions  # noqa: E402

mp.mp.dps = 40


def f(v):
    return repr(float(v))


def independent_columns(A):
    """Indices of a maximal set of linearly independent columns of A."""
    p = len(A)
    basis, rows = [], []  # reduced copies of the chosen columns
    for j in range(p):
        v = [A[i][j] for i in range(p)]
        for piv, u in rows:
            if v[piv] != 0:
                t = v[piv] / u[piv]
                v = [a - t * b for a, b in zip(v, u)]
        nz = next((i for i in range(p) if v[i] != 0), None)
        if nz is not None:
            basis.append(j)
            rows.append((nz, v))
    return basis


def fit(rows, y, w):
    """rows: the model rows (constant first) as exact values; y, w exact."""
    p = len(rows[0])
    A = [[Fraction(0)] * p for _ in range(p)]
    g = [Fraction(0)] * p
    for x, yi, wi in zip(rows, y, w):
        if wi == 0:
            continue
        nz = [j for j in range(p) if x[j] != 0]
        for a in nz:
            g[a] += wi * x[a] * yi
            for c in nz:
                A[a][c] += wi * x[a] * x[c]
    cols = independent_columns(A)
    r = len(cols)
    B = [[A[i][j] for j in cols] for i in range(p)]  # p by r
    AB = [[sum(A[i][k] * B[k][c] for k in range(p)) for c in range(r)] for i in range(p)]
    M = [[sum(B[k][a] * AB[k][c] for k in range(p)) for c in range(r)] for a in range(r)]
    # A^+ column by column: B M^-1 B^T e_j.
    pinv = []
    for j in range(p):
        t = solve_fractions(M, [B[j][a] for a in range(r)])
        pinv.append([sum(B[i][a] * t[a] for a in range(r)) for i in range(p)])
    b = [sum(pinv[j][i] * g[i] for i in range(p)) for j in range(p)]
    fitted = [sum(x[j] * b[j] for j in range(p)) for x in rows]
    rss = sum(wi * (yi - fi) ** 2 for yi, fi, wi in zip(y, fitted, w))
    neff = sum(1 for wi in w if wi != 0)
    s2 = rss / (neff - r)
    se = [mp.sqrt(mp.mpf((s2 * pinv[j][j]).numerator) / (s2 * pinv[j][j]).denominator) for j in range(p)]
    return r, rss, b, se, fitted


def emit(out, name, n, m, rank, rss, b, se, fitted, level, x=None, y=None, w=None):
    out.append("case %s %d %d %d %d %s %s" % (name, n, m, len(b), rank, f(rss), f(level)))
    if x is not None:
        for row in x:
            out.append("x " + " ".join(f(v) for v in row))
        out.append("y " + " ".join(f(v) for v in y))
    if w is not None:
        out.append("w " + " ".join(f(v) for v in w))
    out.append("b " + " ".join(f(v) for v in b))
    out.append("se " + " ".join(f(v) for v in se))
    out.append("fit " + " ".join(f(v - level) for v in fitted))


out = ["# made by rank_deficient_far_reference.py"]

# The over-parameterised one-way analyses of SmLs09 and SmLs08.
for name, pairs, weighted, less in (("smls09_all", 1000, False, False), ("smls09_all_less", 1000, False, True),
                                    ("smls08_all_w", 100, True, False)):
    yd, grp = smls(pairs)
    Y = [Fraction(v) - (10**12 if less else 0) for v in yd]
    n = len(Y)
    W = [Fraction(1) + Fraction(i % 3, 2) if weighted else Fraction(1) for i in range(n)]
    rows = [[1] + [1 if grp[i] == k else 0 for k in range(9)] for i in range(n)]
    r, rss, b, se, fitted = fit(rows, Y, W)
    level = 0 if less else 10**12
    means = [fitted[grp.index(k)] for k in range(9)]
    emit(out, name, n, 9, r, rss, b, se, means, level)

# Five groups at 1e9 with the mean and all five indicators.
sizes = [3, 5, 4, 6, 3]
yd, xd = [], []
for k, size in enumerate(sizes):
    for r in range(size):
        yd.append(1e9 + 0.001 * ((7 * k + 3 * r * r + r) % 11) + 0.0005 * k)
        xd.append([1.0 if j == k else 0.0 for j in range(5)])
rows = [[Fraction(1)] + [Fraction(v) for v in row] for row in xd]
Y = [Fraction(v) for v in yd]
r, rss, b, se, fitted = fit(rows, Y, [Fraction(1)] * len(Y))
emit(out, "five_groups", len(yd), 5, r, rss, b, se, fitted, 10**9, xd, yd)

# A column and its copy beside the mean, responses about 1e9.
n = 24
xd, yd = [], []
for i in range(n):
    t = ((13 * i) % 17) * 0.25 - 2.0
    xd.append([30.0 + t, 30.0 + t])
    yd.append(1e9 + 0.477 * t + 0.001 * (((5 * i) % 7) - 3))
rows = [[Fraction(1)] + [Fraction(v) for v in row] for row in xd]
Y = [Fraction(v) for v in yd]
r, rss, b, se, fitted = fit(rows, Y, [Fraction(1)] * n)
emit(out, "dup_far", n, 2, r, rss, b, se, fitted, 10**9, xd, yd)
wd = [0.0 if i in (3, 10) else 0.5 + 0.25 * (i % 4) for i in range(n)]
r, rss, b, se, fitted = fit(rows, Y, [Fraction(v) for v in wd])
emit(out, "dup_far_w", n, 2, r, rss, b, se, fitted, 10**9, xd, yd, wd)

with open(os.path.join(HERE, "rank_deficient_far_reference.txt"), "w") as fh:
    fh.write("\n".join(out) + "\n")
