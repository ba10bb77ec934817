"""The bounded least-squares minimum of the exponential fit of
GradientBoundMinimiser.PlateauOfAFitIsLeftForItsMinimum
(tests/optim/gradient_bound_minimiser_test.cpp): y = A exp(-k t) + C against twelve
values, A, k, C >= 0, by an independent route: scipy's least_squares (trust-region
reflective) from many starts, the least value kept, then its point polished with
mpmath at 40 digits (Newton on the free variables A, k with C held at its bound 0,
whose gradient element is checked to point out of the box).

Run: python3 exponential_fit.py > exponential_fit.txt
"""
import itertools

import mpmath as mp
import numpy as np
from scipy.optimize import least_squares

T = np.arange(12.0)
Y = np.array([5.02, 3.31, 2.24, 1.49, 0.98, 0.66, 0.42, 0.27, 0.17, 0.10, 0.05, 0.02])


def residuals(p):
    return p[0] * np.exp(-p[1] * T) + p[2] - Y


best = None
for start in itertools.product([1, 10, 100], [0.01, 0.1, 1, 10], [0, 1, 10]):
    r = least_squares(residuals, start, bounds=([0, 0, 0], [np.inf, np.inf, np.inf]), method="trf",
                      xtol=1e-15, ftol=1e-15, gtol=1e-15)
    f = float(np.sum(r.fun ** 2))
    if best is None or f < best[0]:
        best = (f, r.x)

mp.mp.dps = 40
Tm = [mp.mpf(int(t)) for t in T]
Ym = [mp.mpf(str(v)) for v in Y]


def f_of(a, k, c):
    return sum((a * mp.exp(-k * t) + c - y) ** 2 for t, y in zip(Tm, Ym))


a, k = mp.mpf(best[1][0]), mp.mpf(best[1][1])
assert best[1][2] < 1e-8, best[1]
ga = lambda a, k: mp.diff(lambda u: f_of(u, k, 0), a)
gk = lambda a, k: mp.diff(lambda u: f_of(a, u, 0), k)
a, k = mp.findroot([ga, gk], (a, k))
gc = mp.diff(lambda u: f_of(a, k, u), 0, direction=1)
print(f"f* {mp.nstr(f_of(a, k, 0), 20)} x* {mp.nstr(a, 17)} {mp.nstr(k, 17)} 0 dfdC {mp.nstr(gc, 6)} "
      f"scipy {best[0]!r}")
