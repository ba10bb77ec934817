#!/usr/bin/env python3
"""Reference lines for straight-line fits whose x (or y) differ only in
their last bits, and for fits just inside the rules that send a line of
mixed scales to the exact sums, written to
last_bits_regression_reference.txt beside this script; and for lines whose
residuals are far smaller than the terms that cancel in them, a - y and
b x (x just too far apart for the last-bits rule, Unix times, data on a
line up to their own rounding), written to
cancelling_residuals_reference.txt in the same form.

Every value is that of the data as stored (doubles), in exact rational
arithmetic (fractions), rounded once to a double (the square roots in
60-digit arithmetic, mpmath): about the mean with the exact weighted means
and centred sums b = Sxy / Sxx, a = ybar - b xbar; about zero
b = sum w x y / sum w x^2; the residuals y - a - b x and the fitted values
a + b x with the exact a and b, rss = sum w (y - a - b x)^2,
rsq = 1 - rss / Syy, df = n - 2 (about zero n - 1; weighted W - 2,
W - 1), err_b = sqrt(rss / df / Sxx), err_a = sqrt((1/W + xbar^2 / Sxx)
rss / df), and the leverage hi = (x - xbar)^2 / Sxx + 1/W (about zero
x^2 / Sxx) before any weight multiplies it.

Rows (blank-separated, '#' comments; data as hexadecimal floats):
  case <name> <about> <n>     about: 0 the mean, 1 zero
  x <n values>   y <n values>   w <n values> | w none
  want <a> <b> <rss> <err_a> <err_b> <rsq>   (a and err_a 0 about zero)
  obs <yhat> <res> <hi>       n of them
"""
import math
import os
import random
from fractions import Fraction as F

import mpmath

mpmath.mp.dps = 60
out = []
cancelling = []


def root(q):
    return float(mpmath.sqrt(mpmath.mpf(q.numerator) / q.denominator))


def case(name, about, x, y, w=None, into=out):
    x = [float(v) for v in x]
    y = [float(v) for v in y]
    X = [F(v) for v in x]
    Y = [F(v) for v in y]
    W = [F(1)] * len(x) if w is None else [F(float(v)) for v in w]
    idx = [i for i in range(len(x)) if W[i] != 0]
    sw = sum(W[i] for i in idx)
    xb = sum(W[i] * X[i] for i in idx) / sw if about == 0 else F(0)
    yb = sum(W[i] * Y[i] for i in idx) / sw if about == 0 else F(0)
    sxx = sum(W[i] * (X[i] - xb) ** 2 for i in idx)
    syy = sum(W[i] * (Y[i] - yb) ** 2 for i in idx)
    sxy = sum(W[i] * (X[i] - xb) * (Y[i] - yb) for i in idx)
    b = sxy / sxx
    a = yb - b * xb
    res = [Y[i] - a - b * X[i] for i in range(len(x))]
    rss = sum(W[i] * res[i] ** 2 for i in idx)
    df = (F(len(x)) if w is None else sw) - (2 if about == 0 else 1)
    s2 = rss / df
    err_a = root((1 / sw + xb * xb / sxx) * s2) if about == 0 else 0.0
    err_b = root(s2 / sxx)
    hi = [(X[i] - xb) ** 2 / sxx + 1 / sw if about == 0 else X[i] ** 2 / sxx for i in range(len(x))]
    into.append(f"case {name} {about} {len(x)}")
    into.append("x " + " ".join(v.hex() for v in x))
    into.append("y " + " ".join(v.hex() for v in y))
    into.append("w " + ("none" if w is None else " ".join(float(v).hex() for v in w)))
    into.append("want " + " ".join(float(v).hex() for v in (a, b, rss, err_a, err_b, 1 - rss / syy)))
    for i in range(len(x)):
        into.append("obs " + " ".join(float(v).hex() for v in (a + b * X[i], res[i], hi[i])))


def up(v, k=1):
    for _ in range(k):
        v = math.nextafter(v, math.inf)
    return v


rng = random.Random(20261216)
brief_y = [2.460469871141343, 3.026391488501573, 3.560712826879557, 3.90278402002728, 4.5767664253139895,
           5.025505812177434, 5.578297987063009, 6.027241823407237, 6.616200812553057, 6.906224362123313]
one_off = [3.0] * 10
one_off[7] = up(3.0)
# x equal but one an ulp away: the mean rounds onto the common value.
case("one_ulp_3", 0, one_off, brief_y)
case("one_ulp_3_weighted", 0, one_off, brief_y, [rng.uniform(0.5, 2) for _ in one_off])
case("one_ulp_3_about_zero", 1, one_off, brief_y)
tenth = [0.1] * 10
tenth[3] = up(0.1)
case("one_ulp_tenth", 0, tenth, brief_y)
# x a few to 2^20 ulps apart, on either side of the origin, with a weight
# of 0 among them; near the ends of the range (the sums scaled).
for name, base, bits in (("spread_2_3", 3.0, 2), ("spread_2_20", -7.3e10, 20), ("tiny_2_8", 1e-160, 8),
                         ("huge_2_12", 3e200, 12)):
    n = 12
    x = [base + math.ulp(base) * rng.randint(0, 2 ** bits) for _ in range(n)]
    scale = 1e97 if abs(base) > 1e100 else 1.0
    y = [scale * (1 + 0.5 * i + rng.gauss(0, 0.3)) for i in range(n)]
    w = [rng.uniform(0.5, 2) for _ in range(n)]
    w[5] = 0.0
    case(name, 0, x, y)
    case(name + "_weighted", 0, x, y, w)
# y differing only in their last bits beside x = 1 .. 10 (rsq came out
# -1.06 for 0.17).
y = [3.0 + math.ulp(3.0) * rng.randint(0, 1) for _ in range(10)]
case("y_one_ulp", 0, [float(i + 1) for i in range(10)], y)
y = [up(-2.5, rng.randint(0, 2 ** 10)) for _ in range(10)]
case("y_2_10_weighted", 0, [float(i + 1) for i in range(10)], y, [rng.uniform(0.5, 2) for _ in range(10)])

# Fits just inside each rule of the exact route: one observation beyond
# 2^26 times the spread of the others (and within 2^30 times), ...
case("outlier_2_29", 0, [0, 1e9 - 1, 1e9 - 0.5, 1e9, 1e9 + 0.5, 1e9 + 1],
     [1.25, 2e9 - 0.7, 2e9 + 0.2, 2e9 + 0.9, 2e9 + 2.4, 2e9 + 2.8])
h = float.fromhex
# ... the farthest beyond 2^(k + 26) with 2^k the bound of the median
# distance (and within 2^(k + 30)), ...
case("median_2_27", 0,
     [h("0x1.565416afed952p+27"), h("-0x1.8be2eeca80e8ap+0"), h("0x1.af3d76a636e74p+0"), h("-0x1.18da6898bd78p-4"),
      h("0x1.7e180e6d83508p+0"), h("0x1.56e1ec38ffa9p+1"), h("-0x1.269ef56201b24p+0"), h("-0x1.67c16dd459bcbp+0")],
     [h("0x1.00bf10e521b04p+27"), h("0x1.4eb2c000df788p+0"), h("0x1.f4eb0722a4254p+0"), h("0x1.6d56fa43bb154p+0"),
      h("0x1.629435682c29ap+1"), h("0x1.5fc5bc9b96a64p+1"), h("0x1.1181bce1128d7p+0"), h("0x1.8d7bbb4f9bcdp-3")],
     [h("0x1.e57f06fd4384ap+0"), h("0x1.61143a320dea8p-1"), h("0x1.f13e187caca16p+0"), h("0x1.b4232a243fa0bp+0"),
      h("0x1.9bc7aaff0d72ap+0"), h("0x1.fb24ef1fbb38cp+0"), h("0x1.00cfd00e0e61cp+0"), h("0x1.519c6e42d43f9p+0")])
# ... two groups of distances more than 2^26 apart (and within 2^30), ...
case("groups_2_27", 0,
     [h("0x1.ffffff4d6c0ddp+26"), h("0x1.ffffff4474a07p+26"), h("0x1.ffffff6b800c6p+26"), h("-0x1.e6d5b5bb7266p-3"),
      h("-0x1.9bf88cee462bep+0"), h("0x1.3dd1039410168p-2"), h("0x1.b1440aee7c7f4p+0")],
     [h("0x1.0000000bff325p+26"), h("0x1.fffffe7a118c3p+25"), h("0x1.0000000f84f09p+26"), h("0x1.0303022b2ecbp+1"),
      h("0x1.614cedc297b2p-4"), h("0x1.5a68a44ce4161p+1"), h("0x1.828910896542cp+1")])
# ... and a far point whose residual is far below the rounding of b x.
case("far_residual", 0,
     [h("0x1.24a5543e2714fp+57"), h("0x1.1ca1309f8d2p+0"), h("0x1.ac3e48af89488p-1"), h("-0x1.09e12e6e53e28p+1"),
      h("0x1.1762d210a71ap-2"), h("0x1.1f56386bb25fp-1"), h("-0x1.688eacf55717cp+0"), h("-0x1.36c22df3b7d98p-1")],
     [h("0x1.b6f7fe5d3a9f6p+56"), h("0x1.d3a56b61603e9p+0"), h("0x1.5be28535ad557p+0"), h("-0x1.83ca17cbfffecp-1"),
      h("0x1.119bd5cd45892p+0"), h("0x1.5a6d76d6daa24p+1"), h("0x1.76472ac2b1c44p-1"), h("0x1.1d51b0ec1eb26p-1")])
# x (and y) that differ only in their last bits beside an observation of
# weight 0 far from them, which counts in no rule: the line is still
# formed from the exact sums.
for name, base, bits in (("far_zero_weight_3", 3.0, 6), ("far_zero_weight_tenth", 0.1, 10)):
    n = 10
    x = [base + math.ulp(base) * rng.randint(0, 2 ** bits) for _ in range(n)]
    y = [1 + 0.5 * i + rng.gauss(0, 0.3) for i in range(n)]
    w = [rng.uniform(0.5, 2) for _ in range(n)]
    x[4], w[4] = 1e6 * base, 0.0
    case(name, 0, x, y, w)
y = [up(-2.5, rng.randint(0, 2 ** 10)) for _ in range(10)]
w = [rng.uniform(0.5, 2) for _ in range(10)]
y[6], w[6] = 4e7, 0.0
case("y_far_zero_weight", 0, [float(i + 1) for i in range(10)], y, w)

# Residuals that cancel: x just beyond 2^-26 of the largest |x| apart (by
# 2^-25.9 at 0.1, the far ones at 1e-200 and 3e250 scaled), with a and b x
# 3e8 times the residuals, weighted and not; ...
for name, base, n in (("tenth_2_25_9", 0.1, 10), ("tiny_2_25_9", 1e-200, 30), ("huge_2_25_9", -3e250, 12)):
    x = [base * (1 + 2 ** -25.9 * u) for u in [0.0, 1.0] + [rng.random() for _ in range(n - 2)]]
    b = 1.0 / abs(base)
    y = [b * (v - base) + abs(b * base) / 3e8 * rng.gauss(0, 1) for v in x]
    case(name, 0, x, y, None, cancelling)
    case(name + "_weighted", 0, x, y, [rng.uniform(0.2, 3) for _ in range(n)], cancelling)
# ... lines through Unix times, 1 s apart, with residuals of 1e-3 and 1e-7
# (a = -3518922.038, b = 0.002070012923), and 10 s apart about zero; ...
for name, n, noise in (("unix_times", 20, 1e-3), ("unix_times_close", 60, 1e-7)):
    x = [1.7e9 + 123456 + i for i in range(n)]
    case(name, 0, x, [-3518922.038 + 0.002070012923 * v + noise * rng.gauss(0, 1) for v in x], None, cancelling)
x = [1.7e9 + 10 * i for i in range(15)]
case("unix_times_about_zero", 1, x, [2.5e-7 * v + 1e-6 * rng.gauss(0, 1) for v in x], None, cancelling)
# ... x about 1e5 with a spread of 20; ...
x = [1e5 + i for i in range(20)]
case("spread_20_at_1e5", 0, x, [3.0 - 0.25 * (v - 1e5) + 0.1 * rng.gauss(0, 1) for v in x],
     [rng.uniform(0.5, 2) for _ in x], cancelling)
# ... and data on a line up to their own rounding (y = 2 x + 3 rounded),
# whose residuals are of the order of that rounding (rss came out up to 19
# times the exact value).
for n in (8, 41):
    x = [rng.random() for _ in range(n)]
    case(f"line_rounded_{n}", 0, x, [2.5 + 2 * v + 0.5 for v in x], None, cancelling)

here = os.path.dirname(os.path.abspath(__file__))
for name, rows in (("last_bits_regression_reference.txt", out), ("cancelling_residuals_reference.txt", cancelling)):
    with open(os.path.join(here, name), "w") as f:
        f.write("# Generated by last_bits_regression_reference.py; do not edit.\n")
        f.write("\n".join(rows) + "\n")
