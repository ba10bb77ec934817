#!/usr/bin/python3
"""Reference solutions of the standard nonlinear test systems by MINPACK's
hybrid method as scipy wraps it (hybrd: forward-difference Jacobian), with
the settings of the forward-difference solver: unit scaling, factor 100,
at most 200(n+1) evaluations, xtol = sqrt(machine precision).

Writes one line per problem:
    <name> <n> <ier> <nfev> <|f(x)|> <x_0> ... <x_{n-1}>
Run: /usr/bin/python3 c05_hybrid_reference.py > c05_hybrid_reference.txt
"""
import math

import numpy as np
from scipy.optimize import root


def rosenbrock(x):
    return [1.0 - x[0], 10.0 * (x[1] - x[0] ** 2)]


def powell_singular(x):
    return [x[0] + 10 * x[1], math.sqrt(5) * (x[2] - x[3]), (x[1] - 2 * x[2]) ** 2,
            math.sqrt(10) * (x[0] - x[3]) ** 2]


def powell_badly_scaled(x):
    return [1e4 * x[0] * x[1] - 1, math.exp(-x[0]) + math.exp(-x[1]) - 1.0001]


def wood(x):
    t1 = x[1] - x[0] ** 2
    t2 = x[3] - x[2] ** 2
    return [-200 * x[0] * t1 - (1 - x[0]), 200 * t1 + 20.2 * (x[1] - 1) + 19.8 * (x[3] - 1),
            -180 * x[2] * t2 - (1 - x[2]), 180 * t2 + 20.2 * (x[3] - 1) + 19.8 * (x[1] - 1)]


def helical_valley(x):
    tpi = 8 * math.atan(1)
    t1 = -0.25 if x[1] < 0 else 0.25
    if x[0] > 0:
        t1 = math.atan(x[1] / x[0]) / tpi
    if x[0] < 0:
        t1 = math.atan(x[1] / x[0]) / tpi + 0.5
    return [10 * (x[2] - 10 * t1), 10 * (math.hypot(x[0], x[1]) - 1), x[2]]


def brown_almost_linear(x):
    n = len(x)
    s = sum(x)
    return [x[k] + s - (n + 1) for k in range(n - 1)] + [float(np.prod(x)) - 1]


def discrete_bvp(x):
    n = len(x)
    h = 1 / (n + 1)
    out = []
    for k in range(n):
        t = (k + 1) * h
        xm = x[k - 1] if k > 0 else 0.0
        xp = x[k + 1] if k < n - 1 else 0.0
        out.append(2 * x[k] - xm - xp + h * h * (x[k] + t + 1) ** 3 / 2)
    return out


def discrete_integral(x):
    n = len(x)
    h = 1 / (n + 1)
    out = []
    for k in range(n):
        tk = (k + 1) * h
        s1 = sum((j + 1) * h * (x[j] + (j + 1) * h + 1) ** 3 for j in range(k + 1))
        s2 = sum((1 - (j + 1) * h) * (x[j] + (j + 1) * h + 1) ** 3 for j in range(k + 1, n))
        out.append(x[k] + h * ((1 - tk) * s1 + tk * s2) / 2)
    return out


def trigonometric(x):
    n = len(x)
    s = sum(math.cos(v) for v in x)
    return [n - s + (k + 1) * (1 - math.cos(x[k])) - math.sin(x[k]) for k in range(n)]


def variably_dimensioned(x):
    n = len(x)
    s = sum((j + 1) * (x[j] - 1) for j in range(n))
    return [x[k] - 1 + (k + 1) * s * (1 + 2 * s * s) for k in range(n)]


def broyden_tridiagonal(x):
    n = len(x)
    return [(3 - 2 * x[k]) * x[k] - (x[k - 1] if k > 0 else 0) - 2 * (x[k + 1] if k < n - 1 else 0) + 1
            for k in range(n)]


def broyden_banded(x):
    n = len(x)
    out = []
    for k in range(n):
        s = sum(x[j] * (1 + x[j]) for j in range(max(0, k - 5), min(n - 1, k + 1) + 1) if j != k)
        out.append(x[k] * (2 + 5 * x[k] ** 2) + 1 - s)
    return out


def bvp_start(n):
    h = 1 / (n + 1)
    return [(k + 1) * h * ((k + 1) * h - 1) for k in range(n)]


PROBLEMS = [
    ("rosenbrock", rosenbrock, [-1.2, 1.0]),
    ("powell_singular", powell_singular, [3.0, -1.0, 0.0, 1.0]),
    ("powell_badly_scaled", powell_badly_scaled, [0.0, 1.0]),
    ("wood", wood, [-3.0, -1.0, -3.0, -1.0]),
    ("helical_valley", helical_valley, [-1.0, 0.0, 0.0]),
    ("brown_almost_linear", brown_almost_linear, [0.5] * 10),
    ("discrete_bvp", discrete_bvp, bvp_start(10)),
    ("discrete_integral", discrete_integral, bvp_start(10)),
    ("trigonometric", trigonometric, [0.1] * 10),
    ("variably_dimensioned", variably_dimensioned, [1 - (j + 1) / 10 for j in range(10)]),
    ("broyden_tridiagonal", broyden_tridiagonal, [-1.0] * 10),
    ("broyden_banded", broyden_banded, [-1.0] * 10),
]

EPS = 2.0 ** -53 * (1 + 2.0 ** -10)



def solve(f, x0):
    """The forward-difference solver's settings from the starting point x0."""
    n = len(x0)
    return root(lambda v: np.array(f(list(v))), np.array(x0), method="hybr",
                options={"xtol": math.sqrt(EPS), "maxfev": 200 * (n + 1), "factor": 100.0,
                         "diag": np.ones(n), "band": None, "eps": 0.0})


if __name__ == "__main__":
  for name, f, x0 in PROBLEMS:
    n = len(x0)
    sol = root(lambda v: np.array(f(list(v))), np.array(x0), method="hybr",
               options={"xtol": math.sqrt(EPS), "maxfev": 200 * (n + 1), "factor": 100.0,
                        "diag": np.ones(n), "band": None, "eps": 0.0})
    fn = math.sqrt(sum(v * v for v in f(list(sol.x))))
    print(name, n, sol.status, sol.nfev, repr(fn), " ".join(repr(float(v)) for v in sol.x))
