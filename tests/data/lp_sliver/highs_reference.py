"""The optimum of each sliver problem of this folder by an independent LP
solver (scipy's HiGHS with its default tolerances: feasibility to 1e-7,
within which the two copies of the repeated row are one constraint; with
the tolerance tightened to 1e-8 or 1e-9 it finds the copies inconsistent).
Writes highs_reference.txt: file, HiGHS status (0 optimal, 3 unbounded),
optimum (0 where there is none).
Run: python3 highs_reference.py > highs_reference.txt
"""
import numpy as np
from scipy.optimize import linprog

INF = 1e19
FILES = ["sliver3533.txt", "sliver5099.txt", "sliver716.txt", "sliver_s3_123.txt", "sliver_s2_1567.txt",
         "sliver_s3_1804.txt", "sliver15333.txt"]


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


print("# file, HiGHS status (0 optimal, 3 unbounded), optimum (0 where none); written by highs_reference.py")
for f in FILES:
    n, m, a, bl, bu, c = read(f)
    bounds = [(None if bl[j] <= -INF else bl[j], None if bu[j] >= INF else bu[j]) for j in range(n)]
    upper = np.where(bu[n:] >= INF, np.inf, bu[n:])
    lower = np.where(bl[n:] <= -INF, np.inf, -bl[n:])
    a_ub = np.vstack([a, -a])
    b_ub = np.concatenate([upper, lower])
    keep = np.isfinite(b_ub)
    r = linprog(c, A_ub=a_ub[keep], b_ub=b_ub[keep], bounds=bounds, method="highs")
    print("%s %d %.17g" % (f, r.status, r.fun if r.status == 0 else 0.0))
