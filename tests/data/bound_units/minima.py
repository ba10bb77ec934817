"""Reference minima of the problems of GradientBoundMinimiser.
ScaledVariablesEndAtTheUnscaledMinimum (tests/optim/gradient_bound_minimiser_test.cpp),
by an independent route: mpmath at 40 digits.

The two quadratics f = FS (0.5 y'Hy + c'y), y_i = (x_i - o_i) / s_i, are strictly
convex: every pattern of variables at their lower bound, upper bound or free is
tried; the free variables solve their linear system exactly, and the pattern is
taken where they lie within the box and every held gradient points out of it
(the optimality conditions, which make the point the unique minimum).

The chained Rosenbrock function FS sum 100 (y_{i+1} - y_i^2)^2 + (1 - y_i)^2 with
x0 at its upper bound and x2 at its lower bound is a quartic in y1 alone: its
stationary points come from the cubic's roots; the least of them is taken, and the
gradient elements of x0 and x2 are printed to show that both point out of the box
(x0 <= 1000 with df/dx0 < 0, x2 >= 1 with df/dx2 > 0), so that the point is a
local minimum of the bounded problem.

Run: python3 minima.py > minima.txt
"""
import itertools

import mpmath as mp

mp.mp.dps = 40
INF = mp.inf


def box_quadratic(name, H, c, o, s, bl, bu, fs):
    n = len(c)
    H = mp.matrix(H)
    best = None
    for pattern in itertools.product("LUF", repeat=n):
        y = [None] * n
        ok = True
        for i, p in enumerate(pattern):
            if p == "L":
                if bl[i] == -INF:
                    ok = False
                    break
                y[i] = (mp.mpf(bl[i]) - o[i]) / s[i]
            elif p == "U":
                if bu[i] == INF:
                    ok = False
                    break
                y[i] = (mp.mpf(bu[i]) - o[i]) / s[i]
        if not ok:
            continue
        free = [i for i in range(n) if pattern[i] == "F"]
        if free:
            A = mp.matrix(len(free), len(free))
            b = mp.matrix(len(free), 1)
            for a, i in enumerate(free):
                b[a] = -c[i]
                for j in range(n):
                    if pattern[j] != "F":
                        b[a] -= H[i, j] * y[j]
                for bb, j in enumerate(free):
                    A[a, bb] = H[i, j]
            sol = mp.lu_solve(A, b)
            for a, i in enumerate(free):
                y[i] = sol[a]
        x = [o[i] + s[i] * y[i] for i in range(n)]
        if any(x[i] < bl[i] or x[i] > bu[i] for i in range(n)):
            continue
        g = [fs * (sum(H[i, j] * y[j] for j in range(n)) + c[i]) / s[i] for i in range(n)]
        if any(pattern[i] == "L" and bl[i] != bu[i] and g[i] < 0 for i in range(n)):
            continue
        if any(pattern[i] == "U" and bl[i] != bu[i] and g[i] > 0 for i in range(n)):
            continue
        f = fs * sum(y[i] * (mp.mpf(1) / 2 * sum(H[i, j] * y[j] for j in range(n)) + c[i]) for i in range(n))
        if best is None or f < best[0]:
            best = (f, "".join(pattern), x)
    f, pattern, x = best
    print(f"{name} f* {mp.nstr(f, 17)} pattern {pattern} x* " + " ".join(mp.nstr(v, 17) for v in x))


# The five-variable quadratic: two free variables offset by 1000, three boxed.
box_quadratic(
    "quadratic5",
    [[7.7261577544567706, -3.0042966634460213, -5.226787937531291, -0.11896881522091893, 3.196794484845363],
     [-3.0042966634460213, 4.642780484240259, 2.875067724880288, -1.4788870898004716, -0.9712133467139581],
     [-5.226787937531291, 2.875067724880288, 11.662171354964764, 0.11481445576530866, 0.9129677948838424],
     [-0.11896881522091893, -1.4788870898004716, 0.11481445576530866, 2.4649482899178943, 0.6396777215925689],
     [3.196794484845363, -0.9712133467139581, 0.9129677948838424, 0.6396777215925689, 5.8281044007901714]],
    [-0.7642356736459407, -0.8967738387790825, -2.085758221115727, -3.7191573098622204, -0.014947533548928065],
    [-1000.7352244372349, -9.156593461215852, -0.006825797045701179, 999.9022682506279, 999.9964442440837],
    [8.88537309021409, 14.293285718815326, 0.010709391000377997, 0.13477092164218968, 0.004445350968516439],
    [-INF, -7.146642859407663, -0.005354695500188998, -INF, 999.9977773245157],
    [INF, 7.146642859407663, 0.005354695500188998, INF, 1000.0022226754843],
    3.1363554649931427)

# The three-variable quadratic: one variable fixed, one in a box of width 0.0062.
box_quadratic(
    "quadratic3",
    [[1.9871806554885516, -0.5224132554674992, -0.23031631693422974],
     [-0.5224132554674992, 3.811415553641715, -1.4456635592596454],
     [-0.23031631693422974, -1.4456635592596454, 2.023061538506784]],
    [-1.5677813608770266, 1.8040921735068904, -3.5136715822751263],
    [-0.0030386558626131262, -0.01936954532796135, -1.0016258830329754],
    [0.018217576027290856, 74.79282986793157, 0.006155569065137048],
    [-INF, mp.mpf(0), -1.0030777845325685],
    [mp.mpf(0), mp.mpf(0), -0.9969222154674314],
    15.230227405752714)

# The Rosenbrock vertex: x0 = 1000 (upper), x2 = 1 (lower), y1 free.
O = [mp.mpf(v) for v in (999.8798293209557, 999.9986654102527, -14.422165022509715)]
S = [mp.mpf(v) for v in (0.4128722020655945, 0.0027239632705169207, 35.44771896296921)]
FS = mp.mpf(13.087018708539494)
y0 = (1000 - O[0]) / S[0]
y2 = (1 - O[2]) / S[2]


def rosen(y):
    f = 0
    gy = [mp.mpf(0)] * 3
    for i in range(2):
        a, b = y[i + 1] - y[i] ** 2, 1 - y[i]
        f += 100 * a * a + b * b
        gy[i] += -400 * y[i] * a - 2 * b
        gy[i + 1] += 200 * a
    return FS * f, [FS * gy[i] / S[i] for i in range(3)]


# d/dy1 of 100 (y1 - y0^2)^2 + 100 (y2 - y1^2)^2 + (1 - y1)^2 = 0: a cubic in y1.
cubic = [400, 0, 200 - 400 * y2 + 2, -200 * y0 ** 2 - 2]  # 400 y1^3 + (202 - 400 y2) y1 - 200 y0^2 - 2
roots = [r for r in mp.polyroots(cubic, maxsteps=200, extraprec=200) if abs(mp.im(r)) < mp.mpf(10) ** -30]
stationary = sorted((rosen([y0, mp.re(r), y2])[0], mp.re(r)) for r in roots)
f, y1 = stationary[0]
_, g = rosen([y0, y1, y2])
x1 = O[1] + S[1] * y1
print(f"rosenbrock_vertex f* {mp.nstr(f, 17)} x* 1000 {mp.nstr(x1, 17)} 1 "
      f"g {mp.nstr(g[0], 6)} {mp.nstr(g[1], 3)} {mp.nstr(g[2], 6)} d2f/dy1^2 "
      f"{mp.nstr(FS * (1200 * y1 ** 2 - 400 * y2 + 202), 6)}")
