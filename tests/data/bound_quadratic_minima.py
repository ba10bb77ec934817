"""Exact minima of the strictly convex box quadratics of
tests/optim/bound_quadratics_test.cpp, by an independent route: mpmath at 40
digits. A projected-gradient iteration in floats (for the scaled problem of
qp20_scaled_box.h, whose condition it cannot overcome, cvxopt's interior-point
QP solver) names which variables sit at which bound; the free variables then
solve their linear system exactly, and the point is accepted only where they
lie strictly inside the box and every held gradient points out of it (the
optimality conditions, which make it the unique minimum). Prints f at the
minimum and the pattern (L, U or F).

Run: python3 bound_quadratic_minima.py
"""
import re
from pathlib import Path

import mpmath as mp

mp.mp.dps = 40
HERE = Path(__file__).resolve().parent


def numbers(text):
    return [mp.mpf(v) for v in re.findall(r"-?\d+\.\d+(?:e-?\d+)?", text)]


def qp5():
    src = (HERE.parent / "optim" / "bound_quadratics_test.cpp").read_text()
    block = src[src.index("const Quadratic q{5,"):src.index("-1.0,\n", src.index("const Quadratic q{5,"))]
    v = numbers(block)
    return 5, v[:25], v[25:30]


def qp20():
    src = (HERE.parent / "optim" / "qp20_box.h").read_text()
    h = numbers(src[src.index("kH[400]"):src.index("kC[20]")])
    c = numbers(src[src.index("kC[20]"):])
    return 20, h, c


def qp20_scaled():
    src = (HERE.parent / "optim" / "qp20_scaled_box.h").read_text()
    h = numbers(src[src.index("kH[400]"):src.index("kC[20]")])
    c = numbers(src[src.index("kC[20]"):src.index("kU[20]")])
    u = numbers(src[src.index("kU[20]"):src.index("kStart[20]")])
    return 20, h, c, [-v for v in u], u


def cvxopt_pattern(n, h, c, lo, hi):
    from cvxopt import matrix, solvers
    solvers.options["show_progress"] = False
    solvers.options["abstol"] = solvers.options["reltol"] = solvers.options["feastol"] = 1e-12
    hm = matrix([[float(h[i * n + j]) for i in range(n)] for j in range(n)])
    g = matrix([[float(i == j) for i in range(2 * n)] for j in range(n)])
    for i in range(n):
        g[n + i, i] = -1.0
    b = matrix([float(v) for v in hi] + [-float(v) for v in lo])
    x = solvers.qp(hm, matrix([float(v) for v in c]), g, b)["x"]
    width = [float(hi[i] - lo[i]) for i in range(n)]
    return ["L" if x[i] - float(lo[i]) < 1e-7 * width[i] else "U" if float(hi[i]) - x[i] < 1e-7 * width[i]
            else "F" for i in range(n)]


def minimum(n, h, c, lo=-1, hi=1):
    if isinstance(lo, list):
        pattern = cvxopt_pattern(n, h, c, lo, hi)
    else:
        x = [0.0] * n
        hf = [float(v) for v in h]
        cf = [float(v) for v in c]
        step = 1.0 / sum(hf[i * n + i] for i in range(n))
        for _ in range(200000):
            g = [cf[i] + sum(hf[i * n + j] * x[j] for j in range(n)) for i in range(n)]
            x = [min(hi, max(lo, x[i] - step * g[i])) for i in range(n)]
        pattern = ["L" if v == lo else "U" if v == hi else "F" for v in x]
        lo, hi = [lo] * n, [hi] * n
    free = [i for i in range(n) if pattern[i] == "F"]
    xe = [mp.mpf(lo[i]) if p == "L" else mp.mpf(hi[i]) if p == "U" else mp.mpf(0) for i, p in enumerate(pattern)]
    if free:
        a = mp.matrix(len(free), len(free))
        b = mp.matrix(len(free), 1)
        for r, i in enumerate(free):
            b[r] = -c[i] - sum(h[i * n + j] * xe[j] for j in range(n) if pattern[j] != "F")
            for s, j in enumerate(free):
                a[r, s] = h[i * n + j]
        sol = mp.lu_solve(a, b)
        for r, i in enumerate(free):
            xe[i] = sol[r]
    g = [c[i] + sum(h[i * n + j] * xe[j] for j in range(n)) for i in range(n)]
    for i in range(n):
        assert (pattern[i] == "F" and lo[i] < xe[i] < hi[i]) or (pattern[i] == "L" and g[i] >= 0) or (
            pattern[i] == "U" and g[i] <= 0), i
    f = sum(xe[i] * (h[i * n + j] * xe[j] / 2) for i in range(n) for j in range(n)) + sum(
        c[i] * xe[i] for i in range(n))
    return f, "".join(pattern)


if __name__ == "__main__":
    for name, problem in (("qp5", qp5), ("qp20", qp20), ("qp20_scaled", qp20_scaled)):
        f, pattern = minimum(*problem())
        print(name, mp.nstr(f, 20), pattern)
