"""The optimum of each sliver problem of this folder by an independent LP
solver (scipy's HiGHS with its default tolerances: feasibility to 1e-7,
within which the two copies of the repeated row are one constraint; with
the tolerance tightened to 1e-8 or 1e-9 it finds the copies inconsistent). Where it calls
a problem infeasible even so (the copies further apart than its tolerance
allows, but not further than e04mfc's ftol = 2^-26.5), the optimum is that
of the problem with every bound moved out by ftol, marked "relaxed".
Writes highs_reference.txt: file, HiGHS status (0 optimal, 3 unbounded),
optimum (0 where there is none), and "relaxed" where the bounds were moved.
Run: python3 highs_reference.py > highs_reference.txt
"""
import numpy as np
from scipy.optimize import linprog

INF = 1e19
FTOL = 2.0 ** -26.5
FILES = ["sliver3533.txt", "sliver5099.txt", "sliver716.txt", "sliver_s3_123.txt", "sliver_s2_1567.txt",
         "sliver_s3_1804.txt", "sliver15333.txt", "sliver26533.txt"]


def read(path):
    t = open(path).read().split()
    n, m = int(t[0]), int(t[1])
    k = 2
    a = np.array(t[k:k + n * m], float).reshape(m, n)
    k += n * m
    b = np.array(t[k:k + 2 * (n + m)], float).reshape(n + m, 2)
    k += 2 * (n + m)
    c = np.array(t[k:k + n], float)
    return n, m, a, b[:, 0], b[:, 1], c


def solve(n, a, bl, bu, c, relax):
    bl = np.where(bl > -INF, bl - relax, bl)
    bu = np.where(bu < INF, bu + relax, bu)
    bounds = [(None if bl[j] <= -INF else bl[j], None if bu[j] >= INF else bu[j]) for j in range(n)]
    upper = np.where(bu[n:] >= INF, np.inf, bu[n:])
    lower = np.where(bl[n:] <= -INF, np.inf, -bl[n:])
    a_ub = np.vstack([a, -a])
    b_ub = np.concatenate([upper, lower])
    keep = np.isfinite(b_ub)
    return linprog(c, A_ub=a_ub[keep], b_ub=b_ub[keep], bounds=bounds, method="highs")


print("# file, HiGHS status (0 optimal, 3 unbounded), optimum (0 where none), relaxed where every bound was "
      "moved out by ftol; written by highs_reference.py")
for f in FILES:
    n, m, a, bl, bu, c = read(f)
    r = solve(n, a, bl, bu, c, 0.0)
    note = ""
    if r.status == 2:
        r = solve(n, a, bl, bu, c, FTOL)
        note = " relaxed"
    print("%s %d %.17g%s" % (f, r.status, r.fun if r.status == 0 else 0.0, note))
