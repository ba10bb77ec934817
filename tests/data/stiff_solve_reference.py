#!/usr/bin/python3
"""Reference solutions of the stiff iteration-matrix solve.

Each case is a matrix P supplied column by column, row weights dmask and a
value of h*el0, and a right-hand side b. The solver scales the rows of P with
dmask = 0 by 1/(h*el0) before factorising, so the reference is the solution
of diag(s) P x = b, s_i = 1 for dmask 1 and 1/(h*el0) for dmask 0, computed
by numpy.linalg.solve.

Rows: case n hel0, then n lines "P row i" (n entries), a line of dmask, a
line of b and a line of x, each number in hex float form.

    /usr/bin/python3 tests/data/stiff_solve_reference.py > tests/data/stiff_solve_reference.txt
"""
import numpy as np

rng = np.random.default_rng(20261215)


def emit(case, P, dmask, hel0, b):
    n = P.shape[0]
    s = np.where(dmask == 1.0, 1.0, 1.0 / hel0)
    x = np.linalg.solve(s[:, None] * P, b)
    print(f"# case {case}: n = {n}, h*el0 = {hel0!r}, cond = {np.linalg.cond(P):.3g}")
    print(case, n, float(hel0).hex())
    for i in range(n):
        print(" ".join(float(v).hex() for v in P[i]))
    print(" ".join(float(v).hex() for v in dmask))
    print(" ".join(float(v).hex() for v in b))
    print(" ".join(float(v).hex() for v in x))


# I - h*el0*J for a random J, every row differential.
n = 5
hel0 = 0.0125
J = rng.standard_normal((n, n)) * 40.0
emit(1, np.eye(n) - hel0 * J, np.ones(n), hel0, rng.standard_normal(n))

# A general matrix that needs pivoting, two algebraic rows.
n = 6
P = rng.standard_normal((n, n))
P[0, 0] = 1e-3
emit(2, P, np.array([1.0, 0.0, 1.0, 1.0, 0.0, 1.0]), 0.37, rng.standard_normal(n))

# A stiff iteration matrix of size 1.
emit(3, np.array([[1.0 + 0.01 * 2000.0]]), np.ones(1), 0.01, np.array([3.0]))
