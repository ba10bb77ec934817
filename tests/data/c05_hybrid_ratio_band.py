#!/usr/bin/python3
"""Standard nonlinear systems from starting points on which the hybrid
method takes a step whose ratio of actual to predicted reduction lies in
[1e-4, 1e-3): accepted, and its function values kept for the next model.
Solved here with scipy's hybrid method (forward differences) from the same
points: unit scaling (the settings of the drivers, mode "unit") or scaling
by the column norms of the Jacobian (mode "auto"), factor 100, xtol =
sqrt(machine precision).

Writes one line per case:
    <name> <k> <mode> <n> <status> <nfev> <|f(x)|> <x_0> ... <x_{n-1}>
where the starting point is (0.05 k) times the standard one.
Run: /usr/bin/python3 c05_hybrid_ratio_band.py > c05_hybrid_ratio_band.txt
"""
import math

import numpy as np
from scipy.optimize import root

from c05_hybrid_reference import EPS, PROBLEMS

CASES = [
    ("powell_badly_scaled", 30, "unit"),
    ("powell_badly_scaled", 117, "auto"),
    ("helical_valley", 252, "auto"),
    ("trigonometric", 88, "auto"),
    ("broyden_tridiagonal", 257, "unit"),
    ("broyden_tridiagonal", 257, "auto"),
]

by_name = {name: (f, x0) for name, f, x0 in PROBLEMS}
for name, k, mode in CASES:
    f, x0 = by_name[name]
    n = len(x0)
    start = np.array([(0.05 * k) * v for v in x0])
    options = {"xtol": math.sqrt(EPS), "maxfev": 200 * (n + 1), "factor": 100.0, "band": None,
               "eps": 0.0}
    if mode == "unit":
        options["diag"] = np.ones(n)
    sol = root(lambda v: np.array(f(list(v))), start, method="hybr", options=options)
    fn = math.sqrt(sum(v * v for v in f(list(sol.x))))
    print(name, k, mode, n, sol.status, sol.nfev, repr(fn), " ".join(repr(float(v)) for v in sol.x))
