"""The bounded minimum of Watson's polynomial fit (n = 12, 31 residuals) of
tests/optim/bound_minimiser_test.cpp (FlatValleyEndsWithSuccessOnlyAtTheMinimum):
upper bounds on x_0, x_2, ..., x_10, the other bounds none; scipy's
least_squares (trust region reflective, every tolerance 1e-15) from the
test's starts 0, 10 and 100 in every component moved onto the bounds.
Prints f = r'r at each end point and the least (watson_bounded_minimum.txt).

Run: python3 watson_bounded_minimum.py
"""
import numpy as np
from scipy.optimize import least_squares

UPPER = [-0.010000007301866733, 1e10, -0.010620325420374992, 1e10, -0.18240465233733094, 1e10,
         -3.581998235940539, 1e10, -11.309032989669134, 1e10, -5.005512989669411, 1e10]
N = 12


def residuals(x):
    r = []
    for i in range(1, 30):
        t = i / 29.0
        s1 = sum(j * x[j] * t ** (j - 1) for j in range(1, N))
        s2 = sum(x[j] * t ** j for j in range(N))
        r.append(s1 - s2 * s2 - 1.0)
    r.append(x[0])
    r.append(x[1] - x[0] ** 2 - 1.0)
    return np.array(r)


if __name__ == "__main__":
    hi = np.array([b if b < 1e10 else np.inf for b in UPPER])
    lo = np.full(N, -np.inf)
    best = np.inf
    for start in (0.0, 10.0, 100.0):
        x0 = np.minimum(np.full(N, start), hi)
        sol = least_squares(residuals, x0, bounds=(lo, hi), method="trf", xtol=1e-15, ftol=1e-15, gtol=1e-15,
                            max_nfev=100000)
        r = residuals(sol.x)
        f = float(r @ r)
        best = min(best, f)
        print(f"start {start:5.1f}: f = {f!r}")
    print(f"least: {best!r}")
