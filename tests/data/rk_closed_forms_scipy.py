#!/usr/bin/env python3
"""A second opinion on the 3(2) pair: scipy's RK23 on the closed-form problems.

scipy.integrate.solve_ivp(method='RK23') runs the same Bogacki-Shampine 3(2)
pair with a step control of its own (first step, step-size formula, error
norm). At rtol = atol = tol it gives, per problem and tol, the largest error
at the end point (in the units max(1, |y_i|)) and the number of evaluations
of f. The tests compare the library's error and evaluation counts with these
within generous factors: the step sequences are not meant to agree.

Row layout: problem tol error_at_end nfev
Problems: decay (y' = -y on [0, 5], y(0) = 1), oscillator (y0' = y1,
y1' = -y0 on [0, 20], y(0) = (0, 1)), cosine (y' = y cos t on [0, 10],
y(0) = 1).

Run with the system python3 (Debian's scipy):  python3 tests/data/rk_closed_forms_scipy.py
"""
import os

import numpy as np
import scipy
from scipy.integrate import solve_ivp

HERE = os.path.dirname(os.path.abspath(__file__))

PROBLEMS = {
    "decay": (lambda t, y: [-y[0]], 5.0, [1.0], lambda t: np.array([np.exp(-t)])),
    "oscillator": (lambda t, y: [y[1], -y[0]], 20.0, [0.0, 1.0],
                   lambda t: np.array([np.sin(t), np.cos(t)])),
    "cosine": (lambda t, y: [y[0] * np.cos(t)], 10.0, [1.0], lambda t: np.array([np.exp(np.sin(t))])),
}


def main():
    lines = ["# scipy %s solve_ivp RK23, rtol = atol = tol; see rk_closed_forms_scipy.py" % scipy.__version__]
    for name, (f, t1, y0, exact) in PROBLEMS.items():
        for k in range(3, 8):
            tol = 10.0 ** -k
            sol = solve_ivp(f, (0.0, t1), y0, method="RK23", rtol=tol, atol=tol)
            yend = sol.y[:, -1]
            ex = exact(t1)
            err = np.max(np.abs(yend - ex) / np.maximum(1.0, np.abs(ex)))
            lines.append("%s %.0e %.6e %d" % (name, tol, err, sol.nfev))
    with open(os.path.join(HERE, "rk_closed_forms_scipy.txt"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
