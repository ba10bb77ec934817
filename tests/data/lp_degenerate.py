"""Degenerate LPs of tests/optim/pinned_paths_test.cpp with the optimum of an
independent solver (scipy's HiGHS).

min c.x subject to a x <= b and -10 <= x <= 10. Most rows of a pass through
one integer point, their right sides moved by less than 1e-6 (within the
feasibility tolerance of the solver under test, so that its growing
tolerance decides between nearly equal ratios); the others are slack by 1
to 3. Prints one C++ row per problem: n, m, a by rows, b, c, optimum. The
pinned ends of the solver under test (code, iterations, x) stand beside
them in the test, as the method fixes them.
"""
import numpy as np
from scipy.optimize import linprog

rng = np.random.default_rng(1092)
out = []
while len(out) < 24:
    n = int(rng.integers(3, 8))
    m = int(rng.integers(n + 2, 3 * n + 2))
    xs = rng.integers(0, 3, n).astype(float)
    A = rng.integers(-3, 4, (m, n)).astype(float)
    b = A @ xs
    slack = rng.random(m) < 0.3
    b = b + slack * rng.integers(1, 4, m) + (~slack) * np.round(rng.uniform(-8e-7, 8e-7, m), 9)
    c = rng.integers(-5, 6, n).astype(float)
    bl = -np.full(n, 10.0)
    bu = np.full(n, 10.0)
    res = linprog(c, A_ub=A, b_ub=b, bounds=list(zip(bl, bu)), method="highs")
    if res.status != 0:
        continue
    out.append((n, m, A, b, c, res.fun))
for n, m, A, b, c, f in out:
    print("    {%d, %d, {%s}, {%s}, {%s}, %.17g}," % (
        n, m, ", ".join("%g" % v for v in A.ravel()), ", ".join("%.9g" % v for v in b),
        ", ".join("%g" % v for v in c), f))
