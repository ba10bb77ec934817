#!/usr/bin/env python3
"""Measures g02bxc's variances, covariances and correlations against the
exact ones of its data as stored (rational arithmetic, square roots in
40-digit mpmath): two columns of standard normal values, about zero and
about 10 (c = 1 + |mean_k| / std_k + |mean_l| / std_l about 1 and 21),
without weights and with weights uniform in [0.5, 2), n = 10^2 to 10^5.
Prints, for each n, the worst error of v[k][l] in units of
eps c std_k std_l (eps = 2^-52) and of r[k][l] in units of eps c, with the
ratio of each to sqrt(n).

    /usr/bin/python3 tools/measurements/covariance_figure.py build/libzorvane.so
"""
import ctypes
import math
import random
import sys
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40
lib = ctypes.CDLL(sys.argv[1])
D, I = ctypes.c_double, ctypes.c_int32
EPS = 2.0 ** -52


def g02bxc(cols, w):
    n, m = len(cols[0]), len(cols)
    x = (D * (n * m))(*[cols[j][i] for i in range(n) for j in range(m)])
    sw, mean, std = D(), (D * m)(), (D * m)()
    r, v = (D * (m * m))(), (D * (m * m))()
    lib.g02bxc(I(n), I(m), x, I(m), None, (D * n)(*w) if w else None, ctypes.byref(sw), mean, std, r, I(m), v,
               I(m), None)
    return list(mean), list(std), list(r), list(v)


def exact(cols, w):
    """Means, and the sums of products about them over W - 1, W = sum w
    (n - 1 without weights), as g02bxc defines v."""
    n = len(cols[0])
    W = [Fraction(a) for a in w] if w else [Fraction(1)] * n
    sw = sum(W)
    X = [[Fraction(a) for a in c] for c in cols]
    means = [sum(a * b for a, b in zip(c, W)) / sw for c in X]
    d = [[a - mu for a in c] for c, mu in zip(X, means)]
    factor = 1 / (sw - 1)
    v = {}
    for k in range(len(cols)):
        for l in range(k, len(cols)):
            v[k, l] = factor * sum(b * p * q for b, p, q in zip(W, d[k], d[l]))
    return means, v


def q(v):
    return mp.mpf(v.numerator) / v.denominator


def main():
    rng = random.Random(7)
    for n in (100, 1000, 3000, 10000, 30000, 100000):
        worst_v = worst_r = 0.0
        for trial in range(5 if n <= 10000 else 2):
            for level in (0.0, 10.0):
                for weighted in (False, True):
                    cols = [[level + rng.gauss(0.0, 1.0) for _ in range(n)] for _ in range(2)]
                    w = [rng.uniform(0.5, 2.0) for _ in range(n)] if weighted else None
                    mean, std, r, v = g02bxc(cols, w)
                    emean, ev = exact(cols, w)
                    esd = [mp.sqrt(q(ev[0, 0])), mp.sqrt(q(ev[1, 1]))]
                    for k, l in ((0, 0), (0, 1), (1, 1)):
                        ck = 1 + abs(q(emean[k])) / esd[k] + abs(q(emean[l])) / esd[l]
                        err = abs(mp.mpf(v[2 * k + l]) - q(ev[k, l])) / (EPS * ck * esd[k] * esd[l])
                        worst_v = max(worst_v, float(err))
                    ck = 1 + abs(q(emean[0])) / esd[0] + abs(q(emean[1])) / esd[1]
                    er = abs(mp.mpf(r[1]) - q(ev[0, 1]) / (esd[0] * esd[1])) / (EPS * ck)
                    worst_r = max(worst_r, float(er))
        print("n %6d: v within %6.2f eps c std_k std_l (%.3f sqrt(n)), r within %6.2f eps c (%.3f sqrt(n))"
              % (n, worst_v, worst_v / math.sqrt(n), worst_r, worst_r / math.sqrt(n)))


if __name__ == "__main__":
    main()
