"""Degenerate transportation problems of tests/optim/pinned_paths_test.cpp
with their optimal total costs from an independent solver (scipy's HiGHS).

The requirements are cut from partial sums of the availabilities, so that
zero flows and ties in the leaving cell occur. Prints one C++ row per
problem: m, n, costs by rows, availabilities, requirements, optimum (the
step counts and bases in the test are the method's own, pinned beside).
"""
import numpy as np
from scipy.optimize import linprog

rng = np.random.default_rng(109)
probs = [([[7, 5, 4, 9], [3, 8, 4, 4], [7, 4, 7, 2]], [1, 3, 2], [3, 1, 2, 0])]
while len(probs) < 9:
    m = int(rng.integers(2, 5))
    n = int(rng.integers(2, 5))
    avail = [int(v) for v in rng.integers(0, 5, m)]
    if sum(avail) == 0:
        continue
    cuts = sorted(rng.choice(np.arange(0, sum(avail) + 1), n - 1))
    req = [int(b - a) for a, b in zip([0] + list(cuts), list(cuts) + [sum(avail)])]
    cost = [[int(v) for v in rng.integers(1, 10, n)] for _ in range(m)]
    probs.append((cost, avail, req))
for cost, avail, req in probs:
    m, n = len(avail), len(req)
    c = np.array(cost, float).ravel()
    rows, rhs = [], []
    for i in range(m):
        r = np.zeros(m * n)
        r[i * n:(i + 1) * n] = 1
        rows.append(r)
        rhs.append(avail[i])
    for j in range(n):
        r = np.zeros(m * n)
        r[j::n] = 1
        rows.append(r)
        rhs.append(req[j])
    res = linprog(c, A_eq=np.array(rows), b_eq=np.array(rhs), bounds=(0, None), method="highs")
    print("    {%d, %d, {%s}, {%s}, {%s}, %.17g}," % (
        m, n, ", ".join(str(v) for row in cost for v in row), ", ".join(map(str, avail)),
        ", ".join(map(str, req)), res.fun))
