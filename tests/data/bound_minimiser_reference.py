#!/usr/bin/env python3
"""Reference minima of Hock-Schittkowski bound problems for the minimiser
under simple bounds with function values, by scipy's L-BFGS-B from the same
starting points (bounds of 1e20 and beyond mean none), checked against the
published solutions.

Writes bound_minimiser_reference.txt beside this script: one line per
problem, "id n f x_1 ... x_n".
"""
import math
import os

import numpy as np
from scipy.optimize import minimize


def rosen(x):
    return 100 * (x[1] - x[0] ** 2) ** 2 + (1 - x[0]) ** 2


PROBLEMS = [
    # id, function, start, lower, upper, published f*, published x*
    (1, rosen, [-2, 1], [None, -1.5], [None, None], 0.0, [1, 1]),
    (3, lambda x: x[1] + 1e-5 * (x[1] - x[0]) ** 2, [10, 1], [None, 0], [None, None], 0.0, [0, 0]),
    (4, lambda x: (x[0] + 1) ** 3 / 3 + x[1], [1.125, 0.125], [1, 0], [None, None], 8 / 3, [1, 0]),
    (5, lambda x: math.sin(x[0] + x[1]) + (x[0] - x[1]) ** 2 - 1.5 * x[0] + 2.5 * x[1] + 1, [0, 0],
     [-1.5, -3], [4, 3], -math.sqrt(3) / 2 - math.pi / 3, [-math.pi / 3 + 0.5, -math.pi / 3 - 0.5]),
    (38, lambda x: 100 * (x[1] - x[0] ** 2) ** 2 + (1 - x[0]) ** 2 + 90 * (x[3] - x[2] ** 2) ** 2
     + (1 - x[2]) ** 2 + 10.1 * ((x[1] - 1) ** 2 + (x[3] - 1) ** 2) + 19.8 * (x[1] - 1) * (x[3] - 1),
     [-3, -1, -3, -1], [-10] * 4, [10] * 4, 0.0, [1, 1, 1, 1]),
    (45, lambda x: 2 - x[0] * x[1] * x[2] * x[3] * x[4] / 120, [2] * 5, [0] * 5, [1, 2, 3, 4, 5], 1.0,
     [1, 2, 3, 4, 5]),
    # HS2 from a start on its bound near the second local minimum, and from
    # one near the published minimum (1.2243707487, 1.5).
    (2, rosen, [-2, 1.5], [None, 1.5], [None, None], 4.9412293, [-1.2210262, 1.5]),
    (202, rosen, [2, 2], [None, 1.5], [None, None], 0.0504261879, [1.2243707487, 1.5]),
]


def main():
    lines = []
    for pid, fun, x0, lo, hi, fstar, xstar in PROBLEMS:
        res = minimize(fun, np.array(x0, float), method="L-BFGS-B", bounds=list(zip(lo, hi)),
                       options={"ftol": 1e-15, "gtol": 1e-12, "maxiter": 10000, "maxfun": 100000})
        assert abs(res.fun - fstar) < 1e-6 * (1 + abs(fstar)), (pid, res.fun, fstar)
        assert np.max(np.abs(res.x - np.array(xstar))) < 1e-3, (pid, res.x, xstar)
        lines.append(" ".join([str(pid), str(len(x0)), repr(float(res.fun))] + [repr(float(v)) for v in res.x]))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bound_minimiser_reference.txt")
    with open(out, "w") as fh:
        fh.write("# id n f x_1 ... x_n: scipy L-BFGS-B minima of Hock-Schittkowski bound problems\n")
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
