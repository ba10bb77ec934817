#!/usr/bin/env python3
"""Reference minima of two sums of squares under upper bounds on every other
variable, for the minimiser under simple bounds with function values started
beyond its bounds, where the run reaches the minimum in a long step and its
next line search finds no lower point: the helical valley (3 variables, upper
bounds 0.89 on x_1 and -0.01 on x_3) and the variably dimensioned function
(10 variables, 12 residuals, upper bound 0.89 on the variables of even
0-based index). The bounds cut off the unconstrained minima.

Each minimum is found as in bound_moved_start_minima.py: scipy's
least_squares (trf, analytic Jacobian, tolerances 1e-15) and L-BFGS-B from
three starts (each moved onto the bounds); the least value is kept, and at
least three runs must agree with it to 1e-12 absolute.

Writes bound_moved_start_successes.txt beside this script: one line per
problem, "name n f x_1 ... x_n".
"""
import numpy as np

from bound_moved_start_minima import bounded_minimum, write_table

TPI = 2 * np.pi


def theta(x1, x2):
    if x1 > 0:
        return np.arctan(x2 / x1) / TPI
    if x1 < 0:
        return np.arctan(x2 / x1) / TPI + 0.5
    return 0.25 if x2 >= 0 else -0.25


def helical(x):
    r = np.hypot(x[0], x[1])
    return np.array([10 * (x[2] - 10 * theta(x[0], x[1])), 10 * (r - 1), x[2]])


def helical_jac(x):
    r2 = x[0] ** 2 + x[1] ** 2
    r = np.sqrt(r2)
    return np.array([[100 * x[1] / (TPI * r2), -100 * x[0] / (TPI * r2), 10],
                     [10 * x[0] / r, 10 * x[1] / r, 0], [0, 0, 1]])


def vardim(x):
    n = len(x)
    s = np.sum(np.arange(1, n + 1) * (x - 1))
    return np.concatenate([x - 1, [s, s * s]])


def vardim_jac(x):
    n = len(x)
    j = np.arange(1, n + 1, dtype=float)
    s = np.sum(j * (x - 1))
    return np.vstack([np.eye(n), j, 2 * s * j])


NONE = np.inf
PROBLEMS = [
    ("helical_valley", helical, helical_jac, [0.89, NONE, -0.01],
     [[-10.0, 0.0, 0.0], [-1.0, 0.0, 0.0], [0.5, 0.5, -1.0]]),
    ("variably_dimensioned", vardim, vardim_jac, [0.89, NONE] * 5,
     [[10.0 * (1 - j / 10) for j in range(1, 11)], [1 - j / 10 for j in range(1, 11)], [0.0] * 10]),
]


def main():
    lines = ["# name n f x_1 ... x_n: least squares minima under upper bounds on every other variable"]
    for name, res, jac, upper, starts in PROBLEMS:
        lines.append(bounded_minimum(name, res, jac, upper, starts))
    write_table("bound_moved_start_successes.txt", lines)


if __name__ == "__main__":
    main()
