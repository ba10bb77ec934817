#!/usr/bin/env python3
"""Evaluation counts and achieved global errors of scipy's solve_ivp with
RK23 (the 3(2) pair of Bogacki and Shampine) on the problems of
bench/ode_rk.cpp: the Kepler orbit of eccentricity 0.5 over one period and
the chain of 100 oscillators over [0, 20], rtol = atol = tol, ten output
points by dense output. The error is the largest |y_i - exact_i| /
max(1, |exact_i|) over the outputs (Kepler: at the end only), as the
benchmark measures it.

Run by hand:  python3 bench/ode_rk_scipy.py > bench/ode_rk_scipy.txt
"""
import math

import numpy as np
from scipy.integrate import solve_ivp

ECC = 0.5
N = 100
MODES = [(1, 1.0), (7, 0.5), (40, 0.1)]
TOLS = [1e-4, 1e-6, 1e-8, 1e-10]


def kepler(t, y):
    r3 = math.hypot(y[0], y[1]) ** 3
    return [y[2], y[3], -y[0] / r3, -y[1] / r3]


def chain(t, y):
    x = y[:N]
    v = y[N:]
    xp = np.concatenate(([0.0], x, [0.0]))
    return np.concatenate((v, xp[:-2] - 2.0 * x + xp[2:]))


def chain_exact(t):
    i = np.arange(1, N + 1)
    x = np.zeros(N)
    v = np.zeros(N)
    for k, a in MODES:
        w = 2.0 * math.sin(k * math.pi / (2.0 * (N + 1)))
        s = a * np.sin(i * k * math.pi / (N + 1))
        x += s * math.cos(w * t)
        v -= s * w * math.sin(w * t)
    return np.concatenate((x, v))


def run(name, f, y0, tend, exact):
    ts = [tend * k / 10.0 for k in range(1, 10)] + [tend]
    for tol in TOLS:
        sol = solve_ivp(f, (0.0, tend), y0, method="RK23", rtol=tol, atol=tol, t_eval=ts)
        err = 0.0
        for j, t in enumerate(ts):
            ex = exact(t)
            if ex is None:
                continue
            y = sol.y[:, j]
            err = max(err, float(np.max(np.abs(y - ex) / np.maximum(1.0, np.abs(ex)))))
        print(f"{name:8s} tol {tol:7.0e} nfev {sol.nfev:7d} error {err:.3e}")


def main():
    y0k = np.array([1.0 - ECC, 0.0, 0.0, math.sqrt((1.0 + ECC) / (1.0 - ECC))])
    tk = 2.0 * math.pi
    run("kepler", kepler, y0k, tk, lambda t: y0k if t == tk else None)
    run("chain100", chain, chain_exact(0.0), 20.0, chain_exact)


if __name__ == "__main__":
    main()
