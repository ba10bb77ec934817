#!/usr/bin/env python3
"""A family of sliver problems for e04mfc, and the comparison of its runs
with HiGHS (scipy, Debian's python3-scipy).

    lp_sliver_family.py write SEED COUNT [LO HI] > fam.txt
        dense random LPs (4 to 40 variables, 3 to 30 rows) whose last row
        repeats the first times a factor of 1e-3 to 3e2, its bounds those of
        the first times the factor, each moved by 10^U(LO, HI) (1 + |b|)
        (LO, HI = -12, -8 by default) and at times opened on one side.
    lp_sliver_family.py compare fam.txt runs.txt
        for each problem that lp_sliver_family.c ended with code 0: HiGHS's
        optimum (default tolerances; where it calls the problem infeasible,
        with every bound moved out by ftol = 2^-26.5), x against the bounds
        (ftol), and the code-0 endings more than 1e-6 relative above the
        minimum.
"""
import random
import sys

INF = 1e20
FTOL = 2.0 ** -26.5


def write(seed, count, lo_exp, hi_exp):
    rng = random.Random(seed)
    out = [str(count)]
    for _ in range(count):
        n = rng.randint(4, 40)
        m = rng.randint(3, 30)
        a = [[rng.gauss(0, 1) * 10 ** rng.uniform(0, 3) if rng.random() < 0.8 else 0.0 for _ in range(n)]
             for _ in range(m - 1)]
        x0 = [rng.gauss(0, 1) * 10 ** rng.uniform(-1, 2) for _ in range(n)]
        rows = []
        for i in range(m - 1):
            v = sum(a[i][j] * x0[j] for j in range(n))
            k = rng.random()
            if k < 0.3:
                lo, hi = v, v
            elif k < 0.6:
                lo, hi = v - abs(rng.gauss(0, 1)) * 10 ** rng.uniform(-1, 2), INF
            elif k < 0.8:
                lo, hi = -INF, v + abs(rng.gauss(0, 1)) * 10 ** rng.uniform(-1, 2)
            else:
                lo, hi = v - abs(rng.gauss(0, 1)) * 10, v + abs(rng.gauss(0, 1)) * 10
            rows.append((lo, hi))
        s = rng.choice([-1, 1]) * 10 ** rng.uniform(-3, 2.5)
        lo0, hi0 = rows[0]
        slo, shi = (s * lo0, s * hi0) if s > 0 else (s * hi0, s * lo0)

        def nudge(b):
            return b + rng.choice([-1, 1]) * 10 ** rng.uniform(lo_exp, hi_exp) * (1 + abs(b))

        lo = nudge(slo) if abs(slo) < 1e19 else -INF
        hi = nudge(shi) if abs(shi) < 1e19 else INF
        if rng.random() < 0.5:
            if abs(lo) < INF and rng.random() < 0.5:
                hi = hi + abs(rng.gauss(0, 1)) * 100 if abs(hi) < INF else INF
            elif abs(hi) < INF:
                lo = lo - abs(rng.gauss(0, 1)) * 100 if abs(lo) < INF else -INF
        if lo > hi:
            lo, hi = hi, lo
        a.append([s * v for v in a[0]])
        rows.append((lo, hi))
        xb = []
        for j in range(n):
            k = rng.random()
            if k < 0.25:
                xb.append((-INF, INF))
            elif k < 0.6:
                xb.append((min(0.0, x0[j]) - abs(rng.gauss(0, 1)) * 10 ** rng.uniform(0, 3),
                           max(0.0, x0[j]) + abs(rng.gauss(0, 1)) * 10 ** rng.uniform(0, 3)))
            elif k < 0.8:
                xb.append((min(0.0, x0[j]) - abs(rng.gauss(0, 1)) * 100, INF))
            else:
                xb.append((-INF, max(0.0, x0[j]) + abs(rng.gauss(0, 1)) * 100))
        c = [rng.gauss(0, 1) * 10 ** rng.uniform(0, 4) for _ in range(n)]
        out.append("%d %d" % (n, m))
        out.append(" ".join(repr(v) for r in a for v in r))
        out.append(" ".join("%r %r" % b for b in xb + rows))
        out.append(" ".join(repr(v) for v in c))
    print("\n".join(out))


def problems(path):
    import numpy as np
    t = open(path).read().split()
    k = 1
    for _ in range(int(t[0])):
        n, m = int(t[k]), int(t[k + 1])
        k += 2
        a = np.array(t[k:k + n * m], float).reshape(m, n)
        k += n * m
        b = np.array(t[k:k + 2 * (n + m)], float).reshape(n + m, 2)
        k += 2 * (n + m)
        c = np.array(t[k:k + n], float)
        k += n
        yield n, m, a, b[:, 0], b[:, 1], c


def highs(n, a, bl, bu, c, relax=0.0):
    import numpy as np
    from scipy.optimize import linprog
    big = 1e19
    bl = np.where(np.abs(bl) < big, bl - relax, bl)
    bu = np.where(np.abs(bu) < big, bu + relax, bu)
    bounds = [(None if bl[j] <= -big else bl[j], None if bu[j] >= big else bu[j]) for j in range(n)]
    b_ub = np.concatenate([np.where(bu[n:] >= big, np.inf, bu[n:]), np.where(bl[n:] <= -big, np.inf, -bl[n:])])
    keep = np.isfinite(b_ub)
    r = linprog(c, A_ub=np.vstack([a, -a])[keep], b_ub=b_ub[keep], bounds=bounds, method="highs")
    return r.status, r.fun


def compare(fam, runs):
    import numpy as np
    res = dict((int(l.split()[0]), l.split()) for l in open(runs))
    counts = dict(code0=0, above=0, x_outside_ftol=0, highs_infeasible=0, highs_other=0)
    for p, (n, m, a, bl, bu, c) in enumerate(problems(fam)):
        r = res[p]
        if r[1] != "0":
            continue
        counts["code0"] += 1
        st, f = highs(n, a, bl, bu, c)
        note = ""
        if st == 2:
            counts["highs_infeasible"] += 1
            st, f = highs(n, a, bl, bu, c, FTOL)
            note = " (bounds moved out by ftol)"
        if st != 0:
            counts["highs_other"] += 1
            continue
        x = np.array(r[4:], float)
        v = np.concatenate([x, a @ x])
        out = np.max(np.maximum(np.where(bl > -1e19, bl - v, -1), np.where(bu < 1e19, v - bu, -1)))
        if out > FTOL:
            counts["x_outside_ftol"] += 1
            print("%d: code 0 at x outside its bounds by %.3g" % (p, out))
        objf = float(r[3])
        if (objf - f) / max(1.0, abs(f)) > 1e-6:
            counts["above"] += 1
            print("%d: code 0 above the minimum: objf %.12g, HiGHS %.12g%s" % (p, objf, f, note))
    print(counts)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        lo, hi = (float(sys.argv[4]), float(sys.argv[5])) if len(sys.argv) > 5 else (-12.0, -8.0)
        write(int(sys.argv[2]), int(sys.argv[3]), lo, hi)
    else:
        compare(sys.argv[2], sys.argv[3])
