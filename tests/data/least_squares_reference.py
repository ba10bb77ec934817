#!/usr/bin/python3
"""Reference minima of small nonlinear least-squares problems for the tests
of the least-squares minimiser with residual values only.

Each problem is solved by scipy.optimize.least_squares from the same
starting point as the tests, with method 'lm' and tolerances of 1e-15; the
result is checked against method 'trf'. Written to
least_squares_reference.txt, one problem a line:

    name m n  x*[0..n)  F*  s[0..n)

F* is the sum of squares at x* and s the singular values of the exact
Jacobian at x* (numpy.linalg.svd).
"""
import os

import numpy as np
from scipy.optimize import least_squares


def rosenbrock(x):
    return np.array([10.0 * (x[1] - x[0] ** 2), 1.0 - x[0]])


def helical(x):
    th = np.arctan(x[1] / x[0]) / (2 * np.pi)
    if x[0] < 0:
        th += 0.5
    r = np.hypot(x[0], x[1])
    return np.array([10.0 * (x[2] - 10.0 * th), 10.0 * (r - 1.0), x[2]])


def box3d(x):
    t = 0.1 * np.arange(1, 11)
    return (np.exp(-t * x[0]) - np.exp(-t * x[1])
            - x[2] * (np.exp(-t) - np.exp(-10.0 * t)))


BARD_Y = np.array([0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39, 0.37, 0.58,
                   0.73, 0.96, 1.34, 2.10, 4.39])


def bard(x):
    u = np.arange(1, 16, dtype=float)
    v = 16.0 - u
    w = np.minimum(u, v)
    return BARD_Y - (x[0] + u / (x[1] * v + x[2] * w))


KO_Y = np.array([0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627, 0.0456,
                 0.0342, 0.0323, 0.0235, 0.0246])
KO_U = np.array([4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714,
                 0.0625])


def kowalik(x):
    u = KO_U
    return KO_Y - x[0] * (u * u + u * x[1]) / (u * u + u * x[2] + x[3])


def jennrich(x):
    i = np.arange(1, 11, dtype=float)
    return 2.0 + 2.0 * i - (np.exp(i * x[0]) + np.exp(i * x[1]))


def freudenstein(x):
    return np.array([-13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1],
                     -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1]])


EXP_T = np.array([1.0, 2.0, 3.0, 4.0, 5.0])
EXP_Y = np.array([2.0, 1.0, 4.0, 3.0, 6.0])


def expfit(x):
    return x[0] * np.exp(x[1] * EXP_T) - EXP_Y


PROBLEMS = [
    ("rosenbrock", rosenbrock, 2, [-1.2, 1.0]),
    ("helical", helical, 3, [-1.0, 0.0, 0.0]),
    ("box3d", box3d, 10, [0.0, 10.0, 20.0]),
    ("bard", bard, 15, [1.0, 1.0, 1.0]),
    ("kowalik", kowalik, 11, [0.25, 0.39, 0.415, 0.39]),
    ("jennrich", jennrich, 10, [0.3, 0.4]),
    ("freudenstein", freudenstein, 2, [0.5, -2.0]),
    ("expfit", expfit, 5, [1.0, 0.1]),
]


def jacobian(fun, x):
    # Central differences in extended steps, then refined by Richardson:
    # accurate to about 1e-10, plenty for singular values compared at 1e-6.
    n = len(x)
    cols = []
    for j in range(n):
        def col(h):
            e = np.zeros(n)
            e[j] = h
            return (fun(x + e) - fun(x - e)) / (2 * h)
        h = 1e-4 * (abs(x[j]) + 1)
        cols.append((4 * col(h / 2) - col(h)) / 3)
    return np.column_stack(cols)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "least_squares_reference.txt")
    tol = dict(xtol=1e-15, ftol=1e-15, gtol=1e-15)
    with open(out, "w") as f:
        f.write("# written by least_squares_reference.py: name m n x* F* s\n")
        for name, fun, m, x0 in PROBLEMS:
            r = least_squares(fun, np.array(x0), method="lm", max_nfev=100000, **tol)
            r2 = least_squares(fun, np.array(x0), method="trf", max_nfev=100000, **tol)
            F = float(np.dot(r.fun, r.fun))
            F2 = float(np.dot(r2.fun, r2.fun))
            assert abs(F - F2) <= 1e-9 * (1 + F), (name, F, F2)
            s = np.linalg.svd(jacobian(fun, r.x), compute_uv=False)
            fields = [name, str(m), str(len(x0))]
            fields += ["%.17g" % v for v in r.x]
            fields.append("%.17g" % F)
            fields += ["%.17g" % v for v in s]
            f.write(" ".join(fields) + "\n")


if __name__ == "__main__":
    main()
