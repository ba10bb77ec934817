#!/usr/bin/env python3
"""Measures g01eec where both parameters are tiny (a from 1e-100 to 1e-7,
b from 1e-300 to 1e-10, points from 1e-300 to 1 - 2^-52, tol = 0), where
the power series in the point or in its distance to 1 gives both tails,
against mpmath's regularised incomplete beta function at 650 digits (the
tails there lie near b / (a + b) and a / (a + b), down to 1e-290, and the
parameters' reciprocals cancel in 1/B(a, b)).

It calls the built shared library through ctypes; run by hand from the
repository root after a build (about a minute):

    python3 tools/generators/beta_tiny_parameters_figure.py build/libzorvane.so

It prints the largest relative errors of p and q, the largest error of
the smaller tail in units of eps |ln tail| (eps = 2^-53: the rounding of
its logarithm, which the exponential carries into the tail), and the five
worst points.
"""
import ctypes
import sys

import mpmath as mp

mp.mp.dps = 650
lib = ctypes.CDLL(sys.argv[1])
D = ctypes.c_double

A = (1e-100, 1e-20, 1e-10, 2.0**-21, 1e-7)
B = (1e-300, 1e-100, 1e-20, 1e-10)
X = (1e-300, 1e-100, 1e-10, 1e-3, 0.1, 0.5, 0.9, 1 - 1e-10, 1 - 2.0**-52)

rows = []
for a in A:
    for b in B:
        for x in X:
            p, q, pdf = D(), D(), D()
            lib.g01eec(D(x), D(a), D(b), D(0.0), ctypes.byref(p), ctypes.byref(q), ctypes.byref(pdf), None)
            P = mp.betainc(mp.mpf(a), mp.mpf(b), 0, mp.mpf(x), regularized=True)
            Q = 1 - P
            ep = abs(p.value - P) / P
            eq = abs(q.value - Q) / Q
            small, err = (P, ep) if P < Q else (Q, eq)
            per_log = err / (mp.mpf(2) ** -53 * max(1, abs(mp.log(small))))
            rows.append((float(max(ep, eq)), float(ep), float(eq), x, a, b, float(P), float(per_log)))
rows.sort(reverse=True)
print("g01eec, %d points: p within %.3g, q within %.3g relative" % (len(rows), max(r[1] for r in rows),
                                                                     max(r[2] for r in rows)))
print("the smaller tail within %.3g eps max(1, |ln tail|)" % max(r[7] for r in rows))
for r in rows[:5]:
    print("  x = %r, a = %r, b = %r: p = %.4g, error p %.3g, q %.3g" % (r[3], r[4], r[5], r[6], r[1], r[2]))
