#!/usr/bin/python3
"""The standard nonlinear systems of c05_hybrid_reference.py solved from
scaled starting points (3, 10 and 100 times the standard one) with the same
forward-difference hybrid method and settings, through scipy.

Writes one line per problem and scale:
    <name> <scale> <n> <status> <nfev> <|f(x)|> <x_0> ... <x_{n-1}>
Run: /usr/bin/python3 c05_hybrid_scaled.py > c05_hybrid_scaled.txt
"""
import math

from c05_hybrid_reference import PROBLEMS, solve

for name, f, x0 in PROBLEMS:
    for scale in (3.0, 10.0, 100.0):
        start = [scale * v for v in x0]
        try:
            sol = solve(f, start)
            fn = math.sqrt(sum(v * v for v in f(list(sol.x))))
        except (OverflowError, ValueError):
            continue
        if not math.isfinite(fn):
            continue
        print(name, repr(scale), len(x0), sol.status, sol.nfev, repr(fn),
              " ".join(repr(float(v)) for v in sol.x))
