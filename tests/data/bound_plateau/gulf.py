"""Reference values of the Gulf research-and-development fit (More, Garbow and Hillstrom, problem 11,
m = 10) for BoundPlateaus in tests/optim/bound_flat_ground_test.cpp, by an independent route: scipy's
least_squares (trust region reflective, tolerances 1e-15) from several starts.

f(x) = sum_i (exp(-|y_i - x2|^x3 / x1) - t_i)^2, t_i = i / 100, y_i = 25 + (-50 ln t_i)^(2/3).
Where the exponentials vanish f is the plateau sum t_i^2 = 0.0385 (printed exactly from the t_i).
With the lower bound x2 >= 27.6 the least value is printed with its point and the projected gradient
(x2 held at its bound with df/dx2 > 0, the other elements near 0), which make it a local minimum of the
bounded problem. Without bounds the minimum is 0 at (50, 25, 1.5).

Run: python3 gulf.py > gulf.txt
"""
import numpy as np
from scipy.optimize import least_squares

t = np.arange(1, 11) / 100.0
y = 25 + (-50 * np.log(t)) ** (2.0 / 3.0)


def res(x):
    return np.exp(-np.abs(y - x[1]) ** x[2] / x[0]) - t


def jac(x):
    d = y - x[1]
    a = np.abs(d)
    q = a ** x[2]
    e = np.exp(-q / x[0])
    J = np.empty((10, 3))
    J[:, 0] = e * q / x[0] ** 2
    J[:, 1] = e * x[2] * a ** (x[2] - 1) * np.sign(d) / x[0]
    J[:, 2] = -e * q * np.log(a) / x[0]
    return J


print("plateau", repr(float(np.sum(t * t))))
best = None
for s in ([5, 27.6, 0.15], [27, 27.6, 1.4], [20, 30, 1.2], [40, 28, 1.5], [10, 27.6, 1.0]):
    r = least_squares(res, s, jac=jac, bounds=([-np.inf, 27.6, -np.inf], [np.inf, np.inf, np.inf]),
                      method="trf", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
    f = float(np.sum(r.fun ** 2))
    if best is None or f < best[0]:
        best = (f, r.x)
f, x = best
g = 2 * jac(x).T @ res(x)
print("bounded_minimum", repr(f), "x", " ".join(repr(float(v)) for v in x), "g", " ".join("%.3g" % v for v in g))
