#!/usr/bin/env python3
"""Reference values of the elementary, gamma, error-function, incomplete gamma
and Carlson routines, computed with mpmath at 50 digits at exact double
arguments spread over each routine's domain (both sides of every branch
boundary). Writes tests/data/specfun_ref.csv:

    routine,arg1,arg2,arg3,arg4,value

Arguments are written so that they read back as the same doubles; values to
20 significant digits. Run from the repository root:
    python3 tests/data/specfun_ref.py
"""
import math
import os
import random

import mpmath as mp

mp.mp.dps = 50
rng = random.Random(20261214)
rows = []


def lin(a, b, n):
    return [a + (b - a) * i / (n - 1) for i in range(n)]


def logs(a, b, n):
    return [math.exp(math.log(a) + (math.log(b) - math.log(a)) * i / (n - 1)) for i in range(n)]


def around(points, rel=(1e-12, 1e-9, 1e-6, 1e-3)):
    out = []
    for p in points:
        out.append(p)
        for r in rel:
            d = abs(p) * r if p != 0 else r
            out += [p - d, p + d]
    return out


def add(name, args, value):
    args = list(args) + [0.0] * (4 - len(args))
    rows.append((name, args, value))


def one(name, f, xs):
    for x in xs:
        add(name, [x], f(mp.mpf(x)))


sym = lambda xs: xs + [-x for x in xs]

# s01bac: ln(1 + x), x > -1; branch at |x/(2+x)| = 3 - 2 sqrt 2.
xs = [-1 + 10.0 ** -k for k in range(1, 16)] + lin(-0.99, 2, 301) + logs(1e-300, 1e300, 121)
xs += [-x for x in logs(1e-300, 0.5, 61)] + around([-0.2928932188134524, 0.41421356237309503])
one("s01bac", mp.log1p, xs)

# s07aac: tan x; away from the poles the reduction keeps accuracy.
xs = lin(-20, 20, 801) + sym(logs(1e-300, 0.99999e10, 121)) + [1e10, -1e10] + [rng.uniform(-1e4, 1e4) for _ in range(200)]
xs += around([math.pi / 4, 3 * math.pi / 4], rel=(1e-9, 1e-6))
one("s07aac", mp.tan, xs)

# Hyperbolic functions.
xs = lin(-20, 20, 801) + sym(logs(1e-300, 30, 121)) + sym(around([1.0, 18.5]))
one("s10aac", mp.tanh, xs)
xs = lin(-708, 708, 709) + sym(logs(1e-300, 708, 121)) + sym(around([1.0, 708.0], rel=(1e-12, 1e-9, 1e-6)))[:-2]
xs = [x for x in xs if abs(x) <= 708]
one("s10abc", mp.sinh, xs)
one("s10acc", mp.cosh, xs)

# Inverse hyperbolic functions.
xs = lin(-0.999, 0.999, 601) + sym([1 - 10.0 ** -k for k in range(1, 16)]) + sym(logs(1e-300, 0.5, 61))
xs += sym(around([math.sqrt(0.5)], rel=(1e-12, 1e-9, 1e-6)))
one("s11aac", mp.atanh, xs)
xs = lin(-3, 3, 601) + sym(logs(1e-300, 1e300, 181)) + sym(around([1.0, 1e9]))
one("s11abc", mp.asinh, xs)
xs = [1.0] + [1 + 10.0 ** -k for k in range(1, 16)] + lin(1, 20, 381) + logs(1.5, 1e300, 181)
xs += around([1e9])
one("s11acc", mp.acosh, xs)

# Gamma and log-gamma.
xs = lin(-169.75, 170, 1600) + [rng.uniform(-170, 170) for _ in range(800)]
xs += sym(logs(3.1e-15, 1, 61)) + sym(logs(2.3e-308, 3e-15, 31)) + [3e-15, 3.1e-15]
xs = [x for x in xs if x != round(x) or x > 0]
one("s14aac", mp.gamma, xs)
xs = logs(1e-300, 2.5e305, 401) + lin(0.01, 20, 800) + around([15.0, 6800000.0])
xs = [x for x in xs if x > 0]
one("s14abc", mp.loggamma, xs)

# Error functions.
ndtr = lambda x: mp.ncdf(x)
xs = lin(-38, 9, 941) + around([-37.6, 8.84])
one("s15abc", ndtr, xs)
one("s15acc", lambda x: mp.ncdf(-x), [-x for x in xs])
xs = lin(-6.25, 26.6, 1315) + around([0.0, 3.75, 26.5]) + sym(logs(1e-300, 1, 41))
one("s15adc", mp.erfc, xs)
xs = lin(-6.25, 6.25, 1001) + sym(around([2.0])) + sym(logs(1e-300, 2, 61))
one("s15aec", mp.erf, xs)

# Incomplete gamma: P and Q in separate rows; arguments a, x, tol = 0.
pairs = []
for a in logs(1e-3, 1e4, 36):
    for r in [1e-3, 0.1, 0.5, 0.69, 0.7, 0.9, 0.99, 1.0, 1.01, 1.1, 1.4, 1.41, 2, 5, 20]:
        pairs.append((a, a * r))
for a in [0.3, 0.7, 2.0, 5.0, 19.99, 20.0, 30.0]:
    for x in [0.01, 0.1, 0.25, 0.5, 1.2, 1.5, 1.6, 2.0, 5.0, 10.0, 14.0, 20.0, 28.0, 40.0]:
        pairs.append((a, x))
for a, x in pairs:
    pa, px = mp.mpf(a), mp.mpf(x)
    p = q = None
    try:
        p = mp.gammainc(pa, 0, px, regularized=True)
    except (ValueError, mp.libmp.NoConvergence):
        pass
    try:
        q = mp.gammainc(pa, px, mp.inf, regularized=True)
    except (ValueError, mp.libmp.NoConvergence):
        pass
    if p is None and q is None:
        continue
    # Whichever failed is the complement of the other, formed at 50 digits.
    p = 1 - q if p is None else p
    q = 1 - p if q is None else q
    add("s14bac_p", [a, x], p)
    add("s14bac_q", [a, x], q)

# Carlson's integrals, including principal values (the real part).
def lgr(lo=1e-3, hi=1e3):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


for _ in range(300):
    x, y = lgr(), lgr()
    add("s21bac", [x, y], mp.re(mp.elliprc(x, y)))
    add("s21bac", [x, -y], mp.re(mp.elliprc(x, -y, pv=True)))
for x, y in [(0.0, 1.0), (1e-300, 1e-300), (1e300, 1.0), (1.0, 1e300), (1e300, 1e-300), (1e-300, 1e300)]:
    add("s21bac", [x, y], mp.elliprc(x, y))
for _ in range(300):
    x, y, z = lgr(), lgr(), lgr()
    add("s21bbc", [x, y, z], mp.elliprf(x, y, z))
for v in [(0.0, 1.0, 2.0), (1e-300, 1e-300, 1e-300), (1e300, 1e300, 1e300), (1.0, 2.0, 1e300), (1e-300, 1e-300, 1e300), (1.0, 1e-300, 1e300)]:
    add("s21bbc", list(v), mp.elliprf(*v))
for _ in range(300):
    x, y, z = lgr(), lgr(), lgr()
    add("s21bcc", [x, y, z], mp.elliprd(x, y, z))
for v in [(0.0, 1.0, 2.0), (1e-150, 1e-150, 1e-150), (1e150, 1e150, 1e150)]:
    add("s21bcc", list(v), mp.elliprd(*v))
for _ in range(200):
    x, y, z, r = lgr(), lgr(), lgr(), lgr()
    add("s21bdc", [x, y, z, r], mp.elliprj(x, y, z, r))
for _ in range(100):
    x, y, z, r = lgr(), lgr(), lgr(), lgr()
    add("s21bdc", [x, y, z, -r], mp.re(mp.elliprj(x, y, z, -r)))
for v in [(0.0, 1.0, 2.0, 3.0), (1e-50, 1e-50, 1e-50, 1e-50), (1e50, 1e50, 1e50, 1e50)]:
    add("s21bdc", list(v), mp.elliprj(*v))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "specfun_ref.csv")
with open(out, "w") as f:
    f.write("# routine,arg1,arg2,arg3,arg4,value  (mpmath, 50 digits; made by specfun_ref.py)\n")
    for name, args, value in rows:
        f.write(name + "," + ",".join(repr(float(a)) for a in args) + "," +
                mp.nstr(mp.mpf(value), 20, min_fixed=1, max_fixed=0) + "\n")
print(len(rows), "rows")
