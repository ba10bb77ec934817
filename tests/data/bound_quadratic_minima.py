"""Exact minima of the strictly convex box quadratics of
tests/optim/bound_quadratics_test.cpp, by an independent route: mpmath at 40
digits. A projected-gradient iteration in floats (for the scaled problem of
qp20_scaled_box.h, whose condition it cannot overcome, cvxopt's interior-point
QP solver) names which variables sit at which bound; the free variables then
solve their linear system exactly, and the point is accepted only where they
lie strictly inside the box and every held gradient points out of it (the
optimality conditions, which make it the unique minimum). The two scaled
quadratics of kScaledQuadratics (boxes of their own per variable, some bounds
infinite) are solved over every pattern of held variables. Prints f at the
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


def solve_free(n, h, c, pattern, xe):
    """The free variables (pattern F) of xe from their linear system, the
    held ones as given; returns the gradient there."""
    free = [i for i in range(n) if pattern[i] == "F"]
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
    return [c[i] + sum(h[i * n + j] * xe[j] for j in range(n)) for i in range(n)]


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
    xe = [mp.mpf(lo[i]) if p == "L" else mp.mpf(hi[i]) if p == "U" else mp.mpf(0) for i, p in enumerate(pattern)]
    g = solve_free(n, h, c, pattern, xe)
    for i in range(n):
        assert (pattern[i] == "F" and lo[i] < xe[i] < hi[i]) or (pattern[i] == "L" and g[i] >= 0) or (
            pattern[i] == "U" and g[i] <= 0), i
    f = sum(xe[i] * (h[i * n + j] * xe[j] / 2) for i in range(n) for j in range(n)) + sum(
        c[i] * xe[i] for i in range(n))
    return f, "".join(pattern)


def scaled_quadratics():
    """The two problems of kScaledQuadratics: n, H, c, o, s, bl, bu, fs (an
    infinite bound as None). The box in y = (x - o)/s is ((bl - o)/s,
    (bu - o)/s); f = fs (y'Hy/2 + c'y)."""
    src = (HERE.parent / "optim" / "bound_quadratics_test.cpp").read_text()
    block = src[src.index("const ScaledQuadratic kScaledQuadratics[] = {"):src.index("const ScaledQuadratic *g_scaled")]
    out = []
    for part in block.split("\n    {")[1:]:
        n = int(part.split(",")[0])
        groups = re.findall(r"\{([^{}]*)\}", part)
        def vals(text):
            items = []
            for t in text.split(","):
                t = t.strip()
                if not t:
                    continue
                items.append(None if "infinity" in t else mp.mpf(t))
            return items
        h, c, o, sc, bl, bu = (vals(g) for g in groups[:6])
        tail = part[part.index(groups[6]) + len(groups[6]) + 1:]
        fs = numbers(tail)[0]  # then the minimum the test states, not read here
        out.append((n, h, c, o, sc, bl, bu, fs))
    return out


def scaled_minimum(n, h, c, o, sc, bl, bu, fs):
    """Every pattern of held variables (L, U, F), each accepted only where
    the free variables lie strictly inside their boxes and every held
    gradient points out of the box; the minimum is unique."""
    lo = [None if bl[i] is None else (bl[i] - o[i]) / sc[i] for i in range(n)]
    hi = [None if bu[i] is None else (bu[i] - o[i]) / sc[i] for i in range(n)]
    found = []
    for code in range(3 ** n):
        pattern = []
        for i in range(n):
            pattern.append("LUF"[code % 3])
            code //= 3
        if any((p == "L" and lo[i] is None) or (p == "U" and hi[i] is None) for i, p in enumerate(pattern)):
            continue
        ye = [lo[i] if p == "L" else hi[i] if p == "U" else mp.mpf(0) for i, p in enumerate(pattern)]
        g = solve_free(n, h, c, pattern, ye)
        ok = True
        for i in range(n):
            if pattern[i] == "F":
                ok = ok and (lo[i] is None or ye[i] > lo[i]) and (hi[i] is None or ye[i] < hi[i])
            elif lo[i] == hi[i]:
                pass  # a fixed variable
            else:
                ok = ok and ((pattern[i] == "L" and g[i] >= 0) or (pattern[i] == "U" and g[i] <= 0))
        if ok:
            f = fs * (sum(ye[i] * (h[i * n + j] * ye[j] / 2) for i in range(n) for j in range(n)) +
                      sum(c[i] * ye[i] for i in range(n)))
            found.append((f, "".join(pattern)))
    values = sorted(set(mp.nstr(f, 25) for f, _ in found))
    assert len(values) == 1, values
    return found[0]


if __name__ == "__main__":
    for name, problem in (("qp5", qp5), ("qp20", qp20), ("qp20_scaled", qp20_scaled)):
        f, pattern = minimum(*problem())
        print(name, mp.nstr(f, 20), pattern)
    for k, problem in enumerate(scaled_quadratics()):
        f, pattern = scaled_minimum(*problem)
        print("scaled", k, mp.nstr(f, 20), pattern)
