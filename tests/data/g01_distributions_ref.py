#!/usr/bin/env python3
"""Reference values of the distribution routines of chapter g01: the beta,
gamma, chi-squared, t and F probabilities, the standard normal deviate, the
bivariate normal probability and the three auxiliaries of the beta
probabilities. Computed with mpmath at 40 digits, at exact double arguments.
Writes tests/data/g01_distributions_ref.txt, one row per value:

    name arg1 arg2 arg3 arg4 value

name        arguments                value
beta_p      x a b                    P(X <= x), X ~ beta(a, b)
beta_q      x a b                    P(X >= x)
beta_pdf    x a b                    the density at x
beta_logpdf x a b                    its logarithm (g01bjw)
log1p       t                        ln(1 + t) (g01bju)
stirling    z                        ln Gamma(z + 1) + z - z ln z (g01bjv)
gamma       tail g a b               P(G <= g) (tail 0) or P(G >= g) (tail 1), shape a, scale b
chi2_int    x n                      P(X >= x), chi-squared with integer n
chi2        tail x df                chi-squared with real df
t           tail t df                Student's t: tail 0 lower, 1 upper, 2 two-sided, 3 central
f           tail f df1 df2           Snedecor's F
ndtri       p                        the standard normal deviate
binorm      x y rho                  P(X <= x, Y <= y), correlation rho

Unused arguments are 0. The regularized incomplete beta function comes from
a continued fraction summed at 40 digits (mpmath's own hypergeometric route
does not converge for parameters near 1e6); rows where mpmath's betainc
does converge are checked against it before they are written. Run from the
repository root:
    python3 tests/data/g01_distributions_ref.py
"""
import math
import os
import random

import mpmath as mp

from incomplete_beta_cf import ibeta_cf, ibeta_pq, log_beta

mp.mp.dps = 40
rng = random.Random(20261215)
rows = []


def add(name, args, value):
    args = list(args) + [0.0] * (4 - len(args))
    rows.append((name, args, mp.mpf(value)))


def beta_tails(x, a, b):
    """(P, Q) at 40 digits, checked against mpmath's betainc where it converges."""
    X, A, B = mp.mpf(x), mp.mpf(a), mp.mpf(b)
    p, q = ibeta_pq(A, B, X)
    if a + b < 200:  # mpmath's own value as a check where it converges
        check = mp.betainc(A, B, 0, X, regularized=True)
        assert abs(check - p) <= mp.mpf(10) ** -30 * max(abs(p), mp.mpf(10) ** -300), (x, a, b)
    return p, q


def beta_logpdf(x, a, b):
    X, A, B = mp.mpf(x), mp.mpf(a), mp.mpf(b)
    return (A - 1) * mp.log(X) + (B - 1) * mp.log1p(-X) - log_beta(A, B)


# Beta: parameters from 0.05 to 1e6; points about the mean by standard
# deviations and fixed points, so that both orientations and both forms of
# the prefactor (parameters above 10 or not) are met.
params = [0.05, 0.5, 1.0, 2.5, 10.0, 11.0, 30.0, 100.0, 1e3, 1e4, 1e5, 1e6]
for a in params:
    for b in params:
        mean = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        xs = {1e-6, 0.01, 0.3, 0.5, 0.7, 0.99}
        for k in (-6, -3, -1, -0.2, 0.0, 0.2, 1, 3, 6):
            x = mean + k * sd
            if 0.0 < x < 1.0:
                xs.add(x)
        for x in sorted(xs):
            p, q = beta_tails(x, a, b)
            if p < mp.mpf(10) ** -290 or q < mp.mpf(10) ** -290:
                continue  # the prefactor underflows: tested separately
            add("beta_p", [x, a, b], p)
            add("beta_q", [x, a, b], q)
            add("beta_pdf", [x, a, b], mp.exp(beta_logpdf(x, a, b)))
            if a > 10 and b > 10:
                add("beta_logpdf", [x, a, b], beta_logpdf(x, a, b))

# ln(1 + t) on both sides of t = 1, and Stirling's remainder on both sides
# of z = 2.
for t in [-0.9, -0.5, -1e-8, 0.0, 1e-12, 1e-5, 0.1, 0.5, 0.9, 0.999999, 1.0 - 2.0 ** -52, 1.0, 1.5, 10.0, 1e6]:
    add("log1p", [t], mp.log1p(mp.mpf(t)))
for _ in range(40):
    t = math.exp(rng.uniform(math.log(1e-10), math.log(1e3)))
    add("log1p", [t], mp.log1p(mp.mpf(t)))
for z in [0.0, 1e-10, 0.5, 1.0, 2.0, 2.0 + 2.0 ** -51, 2.5, 11.0, 100.0, 1e4, 1e6, 2e6, 1e7]:
    Z = mp.mpf(z)
    v = mp.mpf(0) if z == 0.0 else mp.loggamma(Z + 1) + Z - Z * mp.log(Z)
    add("stirling", [z], v)

# Gamma with shape a and scale b.
for a in [0.1, 0.5, 1.0, 3.0, 10.0, 50.0, 1e3]:
    for b in [0.25, 1.0, 7.0]:
        for f in [1e-3, 0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 5.0]:
            g = f * a * b
            G = mp.mpf(g) / mp.mpf(b)
            add("gamma", [0, g, a, b], mp.gammainc(mp.mpf(a), 0, G, regularized=True))
            add("gamma", [1, g, a, b], mp.gammainc(mp.mpf(a), G, mp.inf, regularized=True))

# Chi-squared with integer degrees of freedom: the sum up to 119, the
# approximation from 120; x on both sides of 50.
for n in [1, 2, 3, 4, 5, 10, 11, 30, 51, 100, 119, 120, 121, 200, 500, 1000, 10000]:
    for f in [1e-3, 0.1, 0.5, 0.8, 1.0, 1.2, 1.5, 2.0, 3.0]:
        x = f * n
        X = mp.mpf(x)
        add("chi2_int", [x, n], mp.gammainc(mp.mpf(n) / 2, X / 2, mp.inf, regularized=True))
    for x in [49.0, 50.0, 51.0, 120.0, 400.0]:
        add("chi2_int", [x, n], mp.gammainc(mp.mpf(n) / 2, mp.mpf(x) / 2, mp.inf, regularized=True))

# Chi-squared with real degrees of freedom.
for df in [0.1, 0.5, 1.0, 2.5, 7.0, 30.0, 250.0, 1e4]:
    for f in [1e-3, 0.1, 0.5, 1.0, 1.5, 2.0, 4.0]:
        x = f * df
        P = mp.gammainc(mp.mpf(df) / 2, 0, mp.mpf(x) / 2, regularized=True)
        Q = mp.gammainc(mp.mpf(df) / 2, mp.mpf(x) / 2, mp.inf, regularized=True)
        add("chi2", [0, x, df], P)
        add("chi2", [1, x, df], Q)


# Student's t: P(|T| >= |t|) = I_{df/(df + t^2)}(df/2, 1/2).
def t_two_sided(t, df):
    T, D = mp.mpf(t), mp.mpf(df)
    return ibeta_pq(D / 2, mp.mpf(0.5), D / (D + T * T))[0]


for df in [1.0, 1.5, 3.0, 7.0, 19.999, 20.0, 25.0, 60.0, 500.0, 1e5]:
    for t in [-30.0, -6.0, -2.5, -1.0, -0.3, 0.0, 0.3, 1.0, 2.5, 6.0, 30.0]:
        two = t_two_sided(t, df)
        one = two / 2
        add("t", [2, t, df], two)
        add("t", [3, t, df], 1 - two)
        add("t", [0, t, df], one if t < 0 else 1 - one)
        add("t", [1, t, df], 1 - one if t < 0 else one)

# Snedecor's F: P(F <= f) = I_{df1 f / (df1 f + df2)}(df1/2, df2/2), on the
# beta route and the three routes for degrees of freedom beyond 1e5.
for df1, df2 in [(1.0, 1.0), (2.0, 5.0), (7.5, 3.0), (30.0, 40.0), (1e3, 1e5), (3.0, 2e5),
                 (1e5, 1e5), (2e5, 10.0), (2e5, 2e5), (1e6, 5e5), (50.0, 1e7)]:
    for f in [1e-3, 0.2, 0.5, 0.9, 1.0, 1.1, 2.0, 5.0, 30.0]:
        F, A, B = mp.mpf(f), mp.mpf(df1) / 2, mp.mpf(df2) / 2
        x = mp.mpf(df1) * F / (mp.mpf(df1) * F + mp.mpf(df2))
        p, q = ibeta_pq(A, B, x)
        add("f", [0, f, df1, df2], p)
        add("f", [1, f, df1, df2], q)

# The normal deviate: the root of Phi(x) = p (or Phi(-x) = 1 - p, formed
# exactly, above 1/2), by Newton's method on
# ln Phi at 40 digits.
ps = [1e-300, 1e-100, 1e-20, 1e-10, 1e-6, 1e-3, 0.01, 0.05, 0.08, 0.0800001, 0.1, 0.19, 0.2, 0.2000001,
      0.25, 0.3, 0.4, 0.49, 0.4999999, 0.5, 0.5000001, 0.51, 0.6, 0.7, 0.79, 0.8, 0.8000001, 0.9,
      0.92, 0.95, 0.99, 0.999, 1 - 1e-6, 1 - 1e-10]
for _ in range(60):
    ps.append(math.exp(rng.uniform(math.log(1e-20), math.log(0.5))))
    ps.append(rng.uniform(0.5, 1 - 1e-6))
def lower_deviate(P):
    """The x <= 0 with Phi(x) = P <= 1/2: Newton's method on ln Phi(x)."""
    x = -mp.sqrt(-2 * mp.log(P)) if P < mp.mpf(0.1) else mp.mpf(0)
    for _ in range(200):
        c = mp.ncdf(x)
        step = (mp.log(c) - mp.log(P)) * c / mp.npdf(x)
        x -= step
        if abs(step) < mp.mpf(10) ** -32 * max(1, abs(x)):
            return x
    raise RuntimeError("Newton's method did not converge")


for p in ps:
    P = mp.mpf(p)
    x = lower_deviate(P) if P <= 0.5 else -lower_deviate(1 - P)
    add("ndtri", [p], x)

# The bivariate normal: the integral of phi(t) Phi((y - rho t) / sqrt(1 - rho^2))
# from -inf to x; at |rho| = 1 the limit.
mp.mp.dps = 30


def binorm(x, y, rho):
    X, Y, R = mp.mpf(x), mp.mpf(y), mp.mpf(rho)
    if R == 1:
        return mp.ncdf(min(X, Y))
    if R == -1:
        return max(mp.mpf(0), mp.ncdf(X) + mp.ncdf(Y) - 1)
    s = mp.sqrt(1 - R * R)
    f = lambda t: mp.npdf(t) * mp.ncdf((Y - R * t) / s)
    pts = [-mp.inf] + sorted({min(X, mp.mpf(-8)), mp.mpf(-4), mp.mpf(0)} | ({Y / R} if R != 0 else set()))
    pts = [p for p in pts if p < X] + [X]
    return mp.quad(f, pts)


pts = [-40.0, -8.0, -3.0, -1.0, -0.2, 0.0, 0.5, 1.5, 4.0, 9.0]
for rho in [-1.0, -0.999, -0.9, -0.5, -0.1, 0.0, 0.1, 0.5, 0.9, 0.999, 1.0]:
    for x in pts:
        for y in pts:
            if rng.random() < 0.35 or (x == 0.0 and y == 0.0):
                add("binorm", [x, y, rho], binorm(x, y, rho))
for _ in range(150):
    x, y = rng.uniform(-6, 6), rng.uniform(-6, 6)
    rho = rng.uniform(-1, 1)
    add("binorm", [x, y, rho], binorm(x, y, rho))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01_distributions_ref.txt")
with open(out, "w") as fh:
    fh.write("# name arg1 arg2 arg3 arg4 value  (mpmath; made by g01_distributions_ref.py)\n")
    for name, args, value in rows:
        fh.write(name + " " + " ".join(repr(float(a)) for a in args) + " " +
                 mp.nstr(value, 25, min_fixed=1, max_fixed=0) + "\n")
print(len(rows), "rows")
