#!/usr/bin/python3
"""Zeros of two bracketed test functions for the event zero finder tests,
found by scipy.optimize.brentq to full precision.

Writes event_zero_reference.txt: name, left end, right end, zero (hex floats)."""
import math
from scipy.optimize import brentq

cases = [
    ("cube", lambda x: x**3 - 2.0, 1.0, 2.0),
    ("cosine", lambda x: math.cos(x) - x, 0.0, 1.0),
    ("cosine_reversed", lambda x: math.cos(x) - x, 1.0, 0.0),
]
with open(__file__.replace(".py", ".txt"), "w") as out:
    out.write("# name left right zero (scipy.optimize.brentq, xtol=1e-300, rtol=8.9e-16)\n")
    for name, f, lo, hi in cases:
        z = brentq(f, min(lo, hi), max(lo, hi), xtol=1e-300, rtol=8.9e-16, maxiter=200)
        out.write(f"{name} {lo.hex()} {hi.hex()} {z.hex()}\n")
