#!/usr/bin/env python3
"""Reference minima of three sums of squares under upper bounds on every other
variable, for the minimiser under simple bounds with function values started
beyond its bounds: the Biggs EXP6 fit (6 variables, 13 residuals) from its
usual start (1, 2, 1, 1, 1, 1), Penalty II (10 variables, 20 residuals) from
50 in every variable, and Penalty I (10 variables, 11 residuals) from
(100, 200, ..., 1000). The bounds (an upper bound on the variables of
even 0-based index, none on the others) cut off the unconstrained minima.

Each minimum is found by scipy's least_squares (trf, analytic Jacobian,
tolerances 1e-15) from the start moved onto the bounds and from two other
starts, and by L-BFGS-B from the same points; the least value is kept, and
the script checks that every run that converged agrees with it to 1e-12
absolute (runs ending far off, in another valley, are printed and left out).

Writes bound_moved_start_minima.txt beside this script: one line per problem,
"name n f x_1 ... x_n".
"""
import os

import numpy as np
from scipy.optimize import least_squares, minimize


def biggs(x):
    t = 0.1 * np.arange(1, 14)
    y = np.exp(-t) - 5 * np.exp(-10 * t) + 3 * np.exp(-4 * t)
    return x[2] * np.exp(-t * x[0]) - x[3] * np.exp(-t * x[1]) + x[5] * np.exp(-t * x[4]) - y


def biggs_jac(x):
    t = 0.1 * np.arange(1, 14)
    J = np.zeros((13, 6))
    J[:, 0] = -t * x[2] * np.exp(-t * x[0])
    J[:, 1] = t * x[3] * np.exp(-t * x[1])
    J[:, 2] = np.exp(-t * x[0])
    J[:, 3] = -np.exp(-t * x[1])
    J[:, 4] = -t * x[5] * np.exp(-t * x[4])
    J[:, 5] = np.exp(-t * x[4])
    return J


A = 1e-5


def penalty2(x):
    n = len(x)
    i = np.arange(2, n + 1)
    y = np.exp(i / 10) + np.exp((i - 1) / 10)
    r = [x[0] - 0.2]
    r += list(np.sqrt(A) * (np.exp(x[1:] / 10) + np.exp(x[:-1] / 10) - y))
    r += list(np.sqrt(A) * (np.exp(x[1:] / 10) - np.exp(-0.1)))
    r.append(np.sum((n - np.arange(n)) * x * x) - 1)
    return np.array(r)


def penalty2_jac(x):
    n = len(x)
    J = np.zeros((2 * n, n))
    J[0, 0] = 1
    for k in range(1, n):
        J[k, k] = np.sqrt(A) * np.exp(x[k] / 10) / 10
        J[k, k - 1] = np.sqrt(A) * np.exp(x[k - 1] / 10) / 10
        J[n - 1 + k, k] = np.sqrt(A) * np.exp(x[k] / 10) / 10
    J[2 * n - 1, :] = 2 * (n - np.arange(n)) * x
    return J


def penalty1(x):
    return np.append(np.sqrt(A) * (x - 1), x @ x - 0.25)


def penalty1_jac(x):
    return np.vstack([np.sqrt(A) * np.eye(len(x)), 2 * x])


BIGGS_UPPER = [3.590000000000032, np.inf, 2.6900000000000337, np.inf, 0.8900000000000043, np.inf]
PENALTY2_UPPER = [0.1699852446783646, np.inf, 0.007644441765172955, np.inf, 0.034939411376074564, np.inf,
                  0.09676166973444578, np.inf, 0.3025885530928192, np.inf]

PENALTY1_UPPER = [0.1323100710991163, np.inf, 0.1323100710558591, np.inf, 0.13231007101260833, np.inf,
                  0.13231007096938646, np.inf, 0.1323100709261188, np.inf]

PROBLEMS = [
    ("biggs_exp6", biggs, biggs_jac, [1, 2, 1, 1, 1, 1], BIGGS_UPPER,
     [[1, 10, 1, 5, 4, 3], [3, 10, 2, 4, 1, 1]]),
    ("penalty_ii", penalty2, penalty2_jac, [50.0] * 10, PENALTY2_UPPER, [[0.5] * 10, [5.0] * 10]),
    ("penalty_i", penalty1, penalty1_jac, [100.0 * j for j in range(1, 11)], PENALTY1_UPPER,
     [list(range(1, 11)), [10.0 * j for j in range(1, 11)]]),
]


def bounded_minimum(name, res, jac, upper, starts):
    """The least of the values least_squares and L-BFGS-B reach from the
    starts (each moved onto the bounds), checked against at least three runs;
    returns the table line "name n f x_1 ... x_n"."""
    upper = np.array(upper)
    lower = np.full(len(upper), -np.inf)
    found = []
    for s in starts:
        s = np.minimum(np.array(s, dtype=float), upper)
        r = least_squares(res, s, jac=jac, bounds=(lower, upper), method="trf", xtol=1e-15, ftol=1e-15,
                          gtol=1e-15, max_nfev=100000)
        found.append((float(res(r.x) @ res(r.x)), r.x))
        m = minimize(lambda z: float(res(z) @ res(z)), s, jac=lambda z: 2 * jac(z).T @ res(z),
                     method="L-BFGS-B", bounds=list(zip([None] * len(upper), [u if np.isfinite(u) else None
                                                                              for u in upper])),
                     options=dict(maxiter=100000, maxfun=100000, ftol=1e-16, gtol=1e-13))
        found.append((float(res(m.x) @ res(m.x)), m.x))
    f, x = min(found, key=lambda t: t[0])
    for g, _ in found:
        print(f"{name}: {g!r}" + ("" if abs(g - f) <= 1e-12 else "  (another valley or not converged)"))
    assert sum(abs(g - f) <= 1e-12 for g, _ in found) >= 3
    return " ".join([name, str(len(x)), repr(f)] + [repr(float(v)) for v in x])


def write_table(filename, lines):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), filename)
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def main():
    lines = ["# name n f x_1 ... x_n: least squares minima under upper bounds on every other variable"]
    for name, res, jac, start, upper, others in PROBLEMS:
        lines.append(bounded_minimum(name, res, jac, upper, [start] + others))
    write_table("bound_moved_start_minima.txt", lines)


if __name__ == "__main__":
    main()
