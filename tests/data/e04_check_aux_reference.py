#!/usr/bin/env python3
"""Test directions of the derivative checks, computed in Python floats
(IEEE doubles) in the defining order, and checked against exact rational
arithmetic for orthogonality.

Writes one line per n:  n <x_0> .. <x_{n-1}> | <y_0> .. <y_{n-1}>  (float.hex)
Run: python3 e04_check_aux_reference.py > e04_check_aux_reference.txt
"""
from fractions import Fraction


def directions(n):
    t = 0.5726
    y = [t]
    omt = 1.0 - t
    x = [omt * omt]
    s1 = t * t
    s2 = x[0] * t
    if n < 2:
        return [0.0], y
    for _ in range(1, n):
        t = t * t
        if t < 0.1:
            t = t + 0.88
        omt = 1.0 - t
        d = omt * omt
        x.append(d)
        y.append(t)
        s1 += t * t
        s2 += t * d
    r = s1 / s2
    q = 1.0 / (r + 1.0)
    return [(y[i] - x[i] * r) * q for i in range(n)], y


for n in (1, 2, 3, 5, 8, 13):
    x, y = directions(n)
    # orthogonal up to rounding
    dot = sum(Fraction(a) * Fraction(b) for a, b in zip(x, y))
    assert abs(float(dot)) < 1e-14, (n, float(dot))
    assert all(0.1 <= v < 1.0 for v in y)
    print(n, " ".join(v.hex() for v in x), "|", " ".join(v.hex() for v in y))
