#!/usr/bin/env python3
"""Reference lines for straight-line fits with far points and with weights
of very different sizes, written to far_point_regression_reference.txt
beside this script.

Every value is the least-squares line of the data as stored (doubles), in
exact rational arithmetic (fractions), rounded once to a double: about the
mean b = Sxy / Sxx and a = ybar - b xbar with the exact weighted means and
centred sums, about zero b = sum w x y / sum w x^2; rss = sum w (y - a - b x)^2
with the exact a and b, and the residuals y - a - b x likewise.

Rows (blank-separated, '#' comments; data as hexadecimal floats):
  case <name> <about> <n>     about: 0 the mean, 1 zero
  x <n values>   y <n values>   w <n values> | w none
  want <a> <b> <rss>          (a is 0 about zero; rss inf beyond the range)
  res <n values>              the exact residuals, rounded
"""
import os
import random
from fractions import Fraction as F

out = []


def rounded(q):
    try:
        return float(q)
    except OverflowError:
        return float('inf') if q > 0 else float('-inf')


def fit(about, x, y, w):
    X = [F(v) for v in x]
    Y = [F(v) for v in y]
    W = [F(v) for v in w]
    idx = [i for i in range(len(x)) if W[i] != 0]
    if about == 0:
        sw = sum(W[i] for i in idx)
        xb = sum(W[i] * X[i] for i in idx) / sw
        yb = sum(W[i] * Y[i] for i in idx) / sw
        sxx = sum(W[i] * (X[i] - xb) ** 2 for i in idx)
        sxy = sum(W[i] * (X[i] - xb) * (Y[i] - yb) for i in idx)
        b = sxy / sxx
        a = yb - b * xb
    else:
        b = sum(W[i] * X[i] * Y[i] for i in idx) / sum(W[i] * X[i] ** 2 for i in idx)
        a = F(0)
    res = [Y[i] - a - b * X[i] for i in range(len(x))]
    rss = sum(W[i] * res[i] ** 2 for i in idx)
    return a, b, rss, res


def case(name, about, x, y, w=None):
    x = [float(v) for v in x]
    y = [float(v) for v in y]
    a, b, rss, res = fit(about, x, y, w if w is not None else [1.0] * len(x))
    out.append(f"case {name} {about} {len(x)}")
    out.append("x " + " ".join(v.hex() for v in x))
    out.append("y " + " ".join(v.hex() for v in y))
    out.append("w " + ("none" if w is None else " ".join(float(v).hex() for v in w)))
    out.append(f"want {rounded(a).hex()} {rounded(b).hex()} {rounded(rss).hex()}")
    out.append("res " + " ".join(rounded(r).hex() for r in res))


near_x = [1, 2, 3, 4, 5]
near_y = [3.1, 4.9, 7.2, 9.0, 10.8]
# A far point carrying most of the weight.
for big in (1e12, 1e100, 1e300):
    case(f"heavy_{big:g}", 0, near_x + [big], near_y + [2 * big], [1, 1, 1, 1, 1, 100])
# Two far points, unweighted: together, on both sides, at the top of the range.
case("twice_1e15", 0, near_x + [1e15, 1e15], near_y + [2e15, 2e15])
case("both_sides_1e20", 0, near_x + [1e20, -1e20], near_y + [2e20, -2e20])
case("both_sides_1e300", 0, near_x + [1e300, -1e300], near_y + [2e300, -2e300])
case("twice_1e300", 0, near_x + [1e300, 1e300], near_y + [2e300, 2e300])
case("apart_1e15_3e15", 0, near_x + [1e15, 3e15], near_y + [2e15, 6e15])
# Far points where the data are scaled: near points that underflow when
# scaled, far points at the top of the range.
case("subnormal_near_1e300", 0, [5e-324, 1e-323, 2e-323, 1e300], [1, 2, 3.5, 2e300])
case("both_sides_1e308", 0, [1, 2, 3, 1e308, -1e308], [1, 2.5, 3, 1e308, -1e308])
# The same about zero.
case("zero_twice_1e15", 1, near_x + [1e15, 1e15], near_y + [2e15, 2e15])
case("zero_both_sides_1e300", 1, near_x + [1e300, -1e300], near_y + [2e300, -2e300])
# A line whose far point sets the slope (y = 2 X there).
for big in (1e12, 1e14):
    case(f"slope_{big:g}", 0, near_x + [big], [2.01, 3.98, 6.015, 8.0, 9.99, 2 * big])

# Random near groups (3 to 8 points of x in [0, 10) on a line with noise)
# beside one to three far points from 1e6 to 1e300 on the line y = b x, of
# unit weight, or heavy (up to 1000 times the others), on one side or both.
rng = random.Random(20261216)
for kind in ("heavy", "plain", "both", "zero"):
    for k in range(10):
        m = rng.randint(3, 8)
        a0 = rng.uniform(-5, 5)
        b0 = rng.choice([2.0, -0.5, 4.0, -1.0, 0.25])
        x = [rng.uniform(0, 10) for _ in range(m)]
        y = [a0 + b0 * v + rng.gauss(0, 0.1) for v in x]
        w = [rng.uniform(0.5, 2) for _ in range(m)]
        for _ in range(rng.randint(1, 3)):
            big = 10.0 ** rng.uniform(6, 300) * (rng.choice([1, -1]) if kind in ("both", "zero") else 1)
            x.append(big)
            y.append(b0 * big)
            w.append(10.0 ** rng.uniform(0, 3) if kind == "heavy" else 1.0)
        case(f"{kind}_{k}", 1 if kind == "zero" else 0, x, y, w if kind == "heavy" else None)

# Weights spanning more than 2^53 with x near 1e5: ratios 2^54 and 2^300,
# and weights drawn from 1e-8 to 1e8 (the two ends among them).
for k, ratio in enumerate((2.0 ** 54, 2.0 ** 300, None, None)):
    x = [1e5 + 0.25 * i for i in range(19)]
    y = [3.0 + 2.0 * v + rng.gauss(0, 0.5) for v in x]
    if ratio is None:
        w = [10.0 ** rng.uniform(-8, 8) for _ in x]
        w[0], w[1] = 1e-8, 1e8  # a ratio of 1e16, beyond 2^53
    else:
        w = [ratio if i % 3 == 0 else 1.0 for i in range(len(x))]
    case(f"weights_{k}", 0, x, y, w)
    case(f"weights_zero_{k}", 1, x, y, w)

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "far_point_regression_reference.txt")
with open(path, "w") as f:
    f.write("# Generated by far_point_regression_reference.py; do not edit.\n")
    f.write("\n".join(out) + "\n")
