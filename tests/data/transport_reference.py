#!/usr/bin/python3
"""Reference optimal costs of balanced transportation problems.

Each row of transport_reference.txt holds one problem and its least total
cost as found by a linear-programming solver (scipy.optimize.linprog with
the HiGHS method) on the problem written as a linear program:

    navail nreq avail[navail] req[nreq] cost[navail*nreq, row-major] optimum

Amounts are small integers (some zero, for degenerate bases); costs are
either reals drawn from [0.5, 9.5] or integers from 1 to 4 (many ties).
The optimum is the exact sum of the solver's flows times the costs
(math.fsum), with the flows rounded to the integers they must be.

Run: /usr/bin/python3 transport_reference.py > transport_reference.txt
"""
import math

import numpy as np
from scipy.optimize import linprog


def split(total, parts, rng):
    """total as a sum of parts non-negative integers."""
    if parts == 1:
        return [total]
    cuts = sorted(rng.integers(0, total + 1, size=parts - 1))
    edges = [0] + list(cuts) + [total]
    return [int(edges[k + 1] - edges[k]) for k in range(parts)]


def solve(avail, req, cost):
    m, n = len(avail), len(req)
    a_eq = np.zeros((m + n, m * n))
    for i in range(m):
        a_eq[i, i * n:(i + 1) * n] = 1.0
    for j in range(n):
        a_eq[m + j, j::n] = 1.0
    b_eq = np.array(list(avail) + list(req), dtype=float)
    res = linprog(np.array(cost).ravel(), A_eq=a_eq, b_eq=b_eq, bounds=(0, None), method="highs")
    assert res.status == 0, res.message
    x = np.rint(res.x)
    assert np.allclose(x, res.x, atol=1e-7)
    return math.fsum(float(x[k]) * cost[k // n][k % n] for k in range(m * n))


def main():
    rng = np.random.default_rng(20261215)
    print("# navail nreq avail[navail] req[nreq] cost[navail*nreq] optimum; made by transport_reference.py")
    cases = []
    for case in range(400):
        if case < 40:
            m, n = 7, 3  # the shape on which rounding once let a basic cell re-enter
        else:
            m, n = int(rng.integers(1, 13)), int(rng.integers(1, 13))
        total = int(rng.integers(m + n, 20 * max(m, n) + 1))
        avail = split(total, m, rng)
        req = split(total, n, rng)
        if case % 2 == 0:
            cost = [[float(rng.uniform(0.5, 9.5)) for _ in range(n)] for _ in range(m)]
        else:
            cost = [[float(rng.integers(1, 5)) for _ in range(n)] for _ in range(m)]
        cases.append((m, n, avail, req, cost))
    for m, n, avail, req, cost in cases:
        best = solve(avail, req, cost)
        fields = [str(m), str(n)] + [str(a) for a in avail] + [str(r) for r in req]
        fields += [repr(c) for row in cost for c in row] + [repr(best)]
        print(" ".join(fields))


if __name__ == "__main__":
    main()
