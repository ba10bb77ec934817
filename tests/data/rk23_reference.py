#!/usr/bin/env python3
"""Reference values for the 3(2) Runge-Kutta pair, from scipy.

Writes rk23_reference.txt beside this script:
  - "tableau" rows: scipy.integrate.RK23's class attributes A (3 x 3), B,
    C and E, as they ship (17 significant digits);
  - "attempt" rows: one step of the pair from (t, y, h) for the problem
    y0' = y1, y1' = -y0 + t cos(y1), written out with numpy from scipy's
    tableau: the stages K_1 .. K_4 (K_4 = f at the new point, the pair being
    first-same-as-last), the new solution y + h B.K[0:3] and h E.K.

Row layout: tag, then numbers.
  tableau A i j value | tableau B i value | tableau C i value | tableau E i value
  attempt t h y0 y1 ynew0 ynew1 hEK0 hEK1

Run with the system python3 (Debian's scipy):  python3 tests/data/rk23_reference.py
"""
import os

import numpy as np
from scipy.integrate import RK23

HERE = os.path.dirname(os.path.abspath(__file__))


def f(t, y):
    return np.array([y[1], -y[0] + t * np.cos(y[1])])


def attempt(t, y, h):
    A, B, C, E = RK23.A, RK23.B, RK23.C, RK23.E
    K = np.zeros((4, 2))
    K[0] = f(t, y)
    for s in range(1, 3):
        K[s] = f(t + C[s] * h, y + h * (A[s, :s] @ K[:s]))
    ynew = y + h * (B @ K[:3])
    K[3] = f(t + h, ynew)
    return ynew, h * (E @ K)


def main():
    lines = ["# scipy %s RK23 tableau and single attempts; see rk23_reference.py"
             % __import__("scipy").__version__]
    for i in range(3):
        for j in range(3):
            lines.append("tableau A %d %d %.17g" % (i, j, RK23.A[i, j]))
    for name in ("B", "C", "E"):
        for i, v in enumerate(getattr(RK23, name)):
            lines.append("tableau %s %d %.17g" % (name, i, v))
    for t, y0, y1, h in [(0.0, 1.0, 0.0, 0.1), (0.3, -0.5, 2.0, 0.05), (1.25, 2.0, -1.0, -0.2)]:
        ynew, err = attempt(t, np.array([y0, y1]), h)
        lines.append("attempt %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g"
                     % (t, h, y0, y1, ynew[0], ynew[1], err[0], err[1]))
    with open(os.path.join(HERE, "rk23_reference.txt"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
