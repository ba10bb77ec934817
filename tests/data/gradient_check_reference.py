#!/usr/bin/env python3
"""Derivatives of the test problem of tests/optim/gradient_check_test.cpp,
by mpmath's numerical differentiation at 50 digits, written to
gradient_check_reference.txt beside this script.

Objective: f(x) = exp(0.3 x0 x1) + sin(x2) / (1 + x0^2) + x1^3 / 3 + log(2 + x2^2)
Constraints: c0 = x0^2 + x1 x2, c1 = exp(x0) cos(x1), c2 = x2^2
Point: x = (0.7, -1.3, 0.4).
Rows: "g j value" (gradient element j) and "c i j value" (Jacobian row i, column j)."""
import os
import mpmath as mp

mp.mp.dps = 50
X = [mp.mpf('0.7'), mp.mpf('-1.3'), mp.mpf('0.4')]


def f(x0, x1, x2):
    return mp.exp(mp.mpf('0.3') * x0 * x1) + mp.sin(x2) / (1 + x0**2) + x1**3 / 3 + mp.log(2 + x2**2)


cons = [
    lambda x0, x1, x2: x0**2 + x1 * x2,
    lambda x0, x1, x2: mp.exp(x0) * mp.cos(x1),
    lambda x0, x1, x2: x2**2,
]


def partial(fun, j):
    order = [0, 0, 0]
    order[j] = 1
    return mp.diff(fun, X, tuple(order))


out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'gradient_check_reference.txt')
with open(out, 'w') as fh:
    fh.write('# derivatives of the gradient-check test problem (gradient_check_reference.py)\n')
    for j in range(3):
        fh.write('g %d %s\n' % (j, mp.nstr(partial(f, j), 17, min_fixed=-1, max_fixed=-1)))
    for i, c in enumerate(cons):
        for j in range(3):
            fh.write('c %d %d %s\n' % (i, j, mp.nstr(partial(c, j), 17, min_fixed=-1, max_fixed=-1)))
