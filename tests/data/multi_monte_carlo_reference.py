#!/usr/bin/env python3
"""Replays of the adaptive Monte Carlo quadrature (d01gbc and its core
d01gbz), transcribed from the method's description step by step and driven
by the independent model of the basic generator in random_reference.py.

Every arithmetic step is a double operation in the order the method fixes,
so a case replays the library bit for bit: same integrand calls, same
result, relative error, call count and status. The integrands below use
only +, -, *, / (correctly rounded in both languages); the core itself uses
sqrt (correctly rounded) and pow (Python's math.pow is the C library's).

Run from the repository root (no packages needed):

    python3 tests/data/multi_monte_carlo_reference.py > tests/data/multi_monte_carlo_reference.inc

Output: C++ initialisers, one case per line: integrand, ndim, method,
maxcls, mincls, eps (all calls of the case), seed, the list of calls (cont,
maxcls) and per call the expected calls made, status, result, relerr, the
number of integrand calls and a trace of the points (sum over calls k of
(k + 1) times the sum of the coordinates); last, the generator's next
number after the case.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_reference import Generator  # noqa: E402

EM = 2.0 ** -53  # x02ajc
LEAST_CALLS = 4000  # the fewest calls after which a met accuracy is accepted


def tdiv(a, b):
    """Integer quotient truncated toward zero, as in C."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def cmax(a, b):
    """std::max(a, b): a unless a < b."""
    return b if a < b else a


def cmin(a, b):
    """std::min(a, b): a unless b < a."""
    return b if b < a else a


def cclamp(v, lo, hi):
    """std::clamp(v, lo, hi)."""
    return lo if v < lo else (hi if hi < v else v)


class Counter:
    def __init__(self, fn):
        self.fn = fn
        self.calls = 0
        self.trace = 0.0

    def __call__(self, n, x):
        self.calls += 1
        sx = 0.0
        for v in x:
            sx = sx + v
        self.trace = self.trace + float(self.calls) * sx
        return self.fn(n, x)


def poly(n, x):
    g = 1.0
    for v in x:
        g = g * (v * v + 0.5 * v + 1.0)
    return g


def peak(n, x):
    s = 0.1
    for v in x:
        s = s + v * v
    return 1.0 / s


def holes(n, x):
    """NaN on a corner of the box: the importances become NaN."""
    return math.nan if x[0] > 0.8 else x[0] + 1.0


def corner(n, x):
    """1 on a small corner of the unit box, 0 elsewhere: a first pass that
    misses the corner sees only zeros."""
    return 1.0 if x[0] < 0.06 and x[1] < 0.25 else 0.0


INTEGRANDS = {"poly": poly, "peak": peak, "holes": holes, "corner": corner}


class Workspace:
    def __init__(self, n, length):
        self.n = n
        self.len = length
        self.v = [0.0] * length


def core(ws, n, a, b, mincls, maxcls, f, eps, result, relerr, gen):
    """The core on workspace ws; returns (calls, result, relerr, status)."""
    v = ws.v
    area_len = ws.len - 7 * n
    A = 7 * n
    nstr = lambda i: int(v[i])  # noqa: E731
    status = 0
    npts = tdiv(maxcls, 2) if area_len == 3 * n else 2
    N = 2 * npts
    W = 0.0
    vol = 1.0
    count = 0
    side = [b[i] - a[i] for i in range(n)]
    kept = False
    # A minimum below LEAST_CALLS is raised to it, for the stop test and,
    # when maxcls exceeds LEAST_CALLS, for the first grid.
    minimum = max(mincls, LEAST_CALLS)
    grid_minimum = minimum if maxcls > LEAST_CALLS else mincls
    if mincls < 0:
        W = v[A + area_len - 1]
        for i in range(n):
            vol = vol * side[i]
            N = N * nstr(i)
        minstrata = v[A + area_len - 2]
        T = tdiv(N, 2 * npts)
        if maxcls >= N:
            kept = True
        else:
            vol = 1.0
            N = 2 * npts
            W = 0.0
    if not kept:
        for i in range(n):
            v[i] = 1.0
            vol = vol * side[i]
        S = n
        i = 0
        while True:
            if tdiv(area_len, 3) < S + 1:
                break
            m = nstr(i)
            N = tdiv((m + 1) * N, m)
            S += 1
            v[i] = float(m + 1)
            if tdiv(grid_minimum, 2) < N:
                break
            i = (i + 1) % n
        pos = 0
        for i in range(n):
            for _ in range(nstr(i)):
                v[A + pos] = 1.0 / float(nstr(i))
                pos += 1
        minstrata = cmin(v[n - 1], 2.0)
        T = tdiv(N, 2 * npts)
        result = 0.0
        relerr = 0.0

    while True:
        if vol == 0.0:
            break
        count += N
        m = [nstr(i) for i in range(n)]
        S = sum(m)
        start = [sum(m[:i]) for i in range(n)]
        width = lambda k: v[A + k]  # noqa: E731
        est = [0.0] * S
        var = [0.0] * S
        cur = [1] * n
        lower = [0.0] * n
        wcur = [width(start[i]) for i in range(n)]
        x = [(b[i] + a[i]) / 2.0 for i in range(n)]
        dn = float(npts)
        for i in range(n):
            vv = 0.0
            if m[i] <= 1 and npts <= 2:
                count += 2 * npts
                s = q = 0.0
                for _ in range(npts):
                    u = gen.uniform()
                    x[i] = u * side[i] + a[i]
                    f1 = f(n, x)
                    x[i] = (side[i] * 0.5 + a[i]) * 2.0 - x[i]
                    f2 = f(n, x)
                    g = (f2 + f1) * 0.5
                    s = s + g
                    q = q + g * g
                t = vol / dn
                vv = t * t * (dn * q - s * s)
                x[i] = (b[i] + a[i]) / 2.0
            for k in range(m[i]):
                est[start[i] + k] = 0.0
                var[start[i] + k] = vv
        while True:
            cellvol = vol
            for i in range(n):
                cellvol = cellvol * wcur[i]
            s = q = 0.0
            for _ in range(npts):
                for i in range(n):
                    u = gen.uniform()
                    x[i] = (u * wcur[i] + lower[i]) * side[i] + a[i]
                f1 = f(n, x)
                for i in range(n):
                    x[i] = ((wcur[i] * 0.5 + lower[i]) * side[i] + a[i]) * 2.0 - x[i]
                f2 = f(n, x)
                g = (f2 + f1) * 0.5
                s = s + g
                q = q + g * g
            e = s * cellvol / dn
            t = cellvol / dn
            vv = t * t * (dn * q - s * s)
            for i in range(n):
                k = start[i] + cur[i] - 1
                est[k] = est[k] + e
                var[k] = var[k] + vv
            i = 0
            while i < n:
                if cur[i] == m[i]:
                    cur[i] = 1
                    lower[i] = 0.0
                    wcur[i] = width(start[i])
                    i += 1
                    continue
                lower[i] = lower[i] + wcur[i]
                cur[i] += 1
                wcur[i] = width(start[i] + cur[i] - 1)
                break
            if i == n:
                break
        E = 0.0
        V = 0.0
        for k in range(m[0]):
            E = E + est[k]
            V = V + var[k]
        V = V / (dn - 1.0)
        t = V * W
        result = (t * result + E) / (t + 1.0)
        V = cmax(V, 0.0)
        rel = math.sqrt(V / (t + 1.0)) * 2.0 / cmax(abs(result), EM)
        if rel > 1.0:
            rel = 1.0
        relerr = rel
        V = cmax(V, EM)
        W = (t + 1.0) / V
        if relerr < eps and count > minimum:
            break

        G = 1.0
        c = [0.0] * n
        adapted = [0.0] * S
        for i in range(n):
            mm = float(m[i])
            sa = sb = sd = 0.0
            for k in range(m[i]):
                j = start[i] + k
                ek, wk = est[j], width(j)
                vk = cmax(var[j], EM / mm)
                rk = cclamp(math.sqrt(V * (dn - 1.0) / (mm * vk)), 0.5, 2.0)
                adapted[j] = rk * wk
                sa = sa + ek * ek / wk
                sb = sb + vk / wk
                sd = sd + adapted[j]
            c[i] = math.sqrt(cmax(sb + sa - E * E, EM)) / mm
            G = G * math.pow(c[i], 1.0 / n)
            for k in range(m[i]):
                adapted[start[i] + k] = adapted[start[i] + k] / sd

        left = maxcls - count
        g = cmin(float(left) / float(N), 2.0)
        T = int(float(T) * g)
        if 2 * npts * T > left:
            T = int(float(tdiv(N, 2 * npts)) * g)
        if 2 * npts * T < N:
            status = 2
            break

        s = g / G
        while True:
            mnew = []
            for i in range(n):
                y = c[i] * s
                y = 0.5 if not (y >= 0.5) else (2.0 if y > 2.0 else y)
                mnew.append(max(int(y * float(m[i])), int(minstrata)))
            S2 = sum(mnew)
            P2 = 1
            for mi in mnew:
                P2 *= mi
            if T < P2:
                s = s * math.pow(float(T) / float(P2), 1.0 / n)
            elif 3 * S2 > area_len:
                s = s * math.pow(float(area_len) / float(3 * S2), 1.0 / n)
            else:
                break

        out = []
        for i in range(n):
            mm, mn = m[i], mnew[i]
            old = adapted[start[i]:start[i] + mm]
            j = 1
            lo = 1.0
            for k in range(1, mn + 1):
                hi = float(mm * k) / float(mn) + 1.0
                wd = 0.0
                while float(j + 1) <= hi and j <= mm:
                    wd = wd + (float(j + 1) - lo) * old[j - 1]
                    lo = float(j + 1)
                    j += 1
                if hi > lo and j <= mm:
                    wd = wd + (hi - lo) * old[j - 1]
                    lo = hi
                out.append(wd)
        for k, wd in enumerate(out):
            v[A + k] = wd
        for i in range(n):
            v[i] = float(mnew[i])
        P = 1
        for mi in mnew:
            P *= mi
        N = 2 * npts * P

    v[A + area_len - 1] = W
    v[A + area_len - 2] = minstrata
    return count, result, relerr, status


def length(n, method, maxcls):
    if method == 0:
        return 10 * n
    k = math.ceil(math.pow(float(tdiv(maxcls, 4)), 1.0 / n))
    return max(10 * n, (3 * k + 7) * n)


def driver(ws, n, f, method, cont, a, b, mincls, maxcls, eps, result, gen):
    """The entry point on valid arguments; returns (ws, calls, result,
    relerr, status)."""
    relerr = 1.0
    if cont == 0:
        ws = Workspace(n, length(n, method, maxcls))
        mincls = max(mincls, 0)
    else:
        mincls = -1
        if cont == 1:
            ws.v[ws.len - 1] = 0.0
    out = core(ws, n, a, b, mincls, maxcls, f, eps, result, relerr, gen)
    return (ws,) + out


# name, integrand, ndim, method, mincls, eps, seed, a, b, calls [(cont, maxcls)]
CASES = [
    ("smallest_grid", "poly", 2, 1, 0, 1e-3, 7, [0.0, 0.0], [1.0, 1.0], [(0, 12)]),
    ("poly_3d", "poly", 3, 1, 0, 1e-3, 11, [0.0, -1.0, 0.5], [1.0, 1.0, 2.0], [(0, 3000)]),
    ("whole_box", "poly", 2, 0, 0, 1e-2, 5, [0.0, 0.0], [1.0, 2.0], [(0, 101)]),
    ("peak_4d", "peak", 4, 1, 0, 1e-2, 3, [0.0] * 4, [1.0] * 4, [(0, 6000)]),
    ("wide_first_grid", "peak", 1, 1, 400, 1e-4, 19, [-1.0], [2.0], [(0, 1000)]),
    ("continued", "poly", 2, 1, 0, 1e-7, 23, [0.0, 0.0], [1.0, 1.0],
     [(0, 500), (2, 500), (1, 300), (2, 40)]),
    ("method0_continued", "peak", 3, 0, 0, 1e-6, 29, [0.0] * 3, [1.0] * 3,
     [(0, 200), (2, 200), (1, 100)]),
    ("grown_budget", "peak", 2, 1, 0, 1e-9, 37, [0.0, 0.0], [1.0, 1.0], [(0, 12), (2, 1000)]),
    ("nan_values", "holes", 2, 1, 0, 1e-3, 31, [0.0, 0.0], [1.0, 1.0], [(0, 2000)]),
    ("corner_missed_at_first", "corner", 2, 1, 0, 1e-2, 47, [0.0, 0.0], [1.0, 1.0], [(0, 200000)]),
    ("minimum_above_least", "peak", 2, 1, 5000, 1e-2, 43, [0.0, 0.0], [1.0, 1.0], [(0, 20000)]),
    ("budget_below_least", "poly", 2, 1, 0, 1e-2, 53, [0.0, 0.0], [1.0, 1.0], [(0, 300)]),
]


def hx(v):
    """A double as a C++ literal (NAN for a NaN)."""
    return "NAN" if math.isnan(v) else float(v).hex()


def main():
    print("// Generated by multi_monte_carlo_reference.py; do not edit.")
    for name, fname, n, method, mincls, eps, seed, a, b, calls in CASES:
        gen = Generator()
        gen.seed(seed)
        ws = None
        result = 0.0
        outs = []
        for cont, maxcls in calls:
            fn = Counter(INTEGRANDS[fname])
            ws, made, result, relerr, status = driver(ws, n, fn, method, cont, a, b, mincls,
                                                      maxcls, eps, result, gen)
            outs.append("{%d, %d, %d, %d, %s, %s, %d, %s}" % (
                cont, maxcls, made, status, hx(result), hx(relerr), fn.calls, hx(fn.trace)))
        print('{"%s", "%s", %d, %d, %d, %s, %d, {%s}, {%s}, {%s}, %s},' % (
            name, fname, n, method, mincls, hx(eps), seed,
            ", ".join(map(hx, a)), ", ".join(map(hx, b)),
            ", ".join(outs), hx(gen.uniform())))


if __name__ == "__main__":
    main()
