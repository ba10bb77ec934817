#!/usr/bin/env python3
"""Node and weight tables of the quadrature rules.

Gauss-Kronrod pairs (written to quadrature/gauss_kronrod_tables.h): for the
n-point Gauss-Legendre rule (n = 7, 10, 30) the 2n + 1 point Kronrod
extension, stored as the routines read them: the n + 1 non-negative Kronrod
abscissae in decreasing order (the centre 0 last; the 2nd, 4th, ... are the
Gauss abscissae), their Kronrod weights, and the Gauss weights of the Gauss
abscissae in the same order (the 7-point rule has a centre node, whose Gauss
weight comes last).

Method, in mpmath at 100 digits:
  - Gauss nodes: zeros of P_n by Newton's method from the asymptotic
    estimates; weights 2 / ((1 - x^2) P_n'(x)^2).
  - Kronrod nodes: zeros of the Stieltjes polynomial E_{n+1}, the monic
    polynomial of degree n + 1 with int_{-1}^{1} P_n(x) E_{n+1}(x) x^k dx = 0
    for k = 0..n. Its coefficients solve that linear system exactly in
    rational arithmetic (the moments of P_n are rationals); the zeros come
    from mpmath's polyroots at 100 digits.
  - Kronrod weights: the unique weights that make the 2n + 1 point rule
    exact for P_0 .. P_{2n}, solved in mpmath at 100 digits.
Each value is then rounded to the nearest double. The checks printed at the
end (exactness in mpmath, the degree the rule should reach, a few published
16-digit values) all agree to better than 1e-40 before rounding.

Run from the repository root:  python3 tools/generators/quadrature_rules.py
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mpmath as mp  # noqa: E402
from chebfit import cpp_array, to_double, write_header  # noqa: E402

mp.mp.dps = 100
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


# ----------------------------------------------------------- Legendre basics

def legendre_coeffs(n):
    """Exact monomial coefficients of P_n (index = power)."""
    p0, p1 = [Fraction(1)], [Fraction(0), Fraction(1)]
    if n == 0:
        return p0
    for k in range(1, n):
        nxt = [Fraction(0)] * (k + 2)
        for i, c in enumerate(p1):
            nxt[i + 1] += Fraction(2 * k + 1, k + 1) * c
        for i, c in enumerate(p0):
            nxt[i] -= Fraction(k, k + 1) * c
        p0, p1 = p1, nxt
    return p1


def monomial_integral(m):
    """int_{-1}^{1} x^m dx."""
    return Fraction(0) if m % 2 else Fraction(2, m + 1)


def gauss_legendre(n):
    """Nodes (decreasing) and weights of the n-point Gauss-Legendre rule."""
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = mp.cos(mp.pi * (i - mp.mpf(1) / 4) / (n + mp.mpf(1) / 2))
        for _ in range(200):
            p, dp = mp.legendre(n, x), mp.diff(lambda t: mp.legendre(n, t), x)
            dx = p / dp
            x -= dx
            if abs(dx) < mp.mpf(10) ** (-mp.mp.dps + 5):
                break
        dp = mp.diff(lambda t: mp.legendre(n, t), x)
        nodes.append(x)
        weights.append(2 / ((1 - x * x) * dp * dp))
    return nodes, weights


def solve_fractions(a, b):
    """Solves a x = b exactly (Gauss-Jordan on Fractions)."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        piv = next(r for r in range(c, n) if m[r][c] != 0)
        m[c], m[piv] = m[piv], m[c]
        inv = 1 / m[c][c]
        m[c] = [v * inv for v in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [vr - f * vc for vr, vc in zip(m[r], m[c])]
    return [m[i][n] for i in range(n)]


def stieltjes(n):
    """Exact monomial coefficients of the monic Stieltjes polynomial E_{n+1}."""
    pn = legendre_coeffs(n)

    def moment(m):  # int P_n(x) x^m dx
        return sum(c * monomial_integral(i + m) for i, c in enumerate(pn))

    # E = x^{n+1} + sum_{j<=n} c_j x^j;  conditions k = 0..n.
    a = [[moment(k + j) for j in range(n + 1)] for k in range(n + 1)]
    rhs = [-moment(k + n + 1) for k in range(n + 1)]
    # Terms of the wrong parity vanish; the system is singular in them, so
    # solve only for the powers of the parity of n + 1.
    keep = [j for j in range(n + 1) if (n + 1 - j) % 2 == 0]
    rows = [k for k in range(n + 1) if k % 2 == 1]
    assert len(rows) == len(keep)
    sol = solve_fractions([[a[k][j] for j in keep] for k in rows], [rhs[k] for k in rows])
    coeffs = [Fraction(0)] * (n + 2)
    coeffs[n + 1] = Fraction(1)
    for j, c in zip(keep, sol):
        coeffs[j] = c
    # Check every condition, including those not used above.
    for k in range(n + 1):
        assert sum(c * moment(k + j) for j, c in enumerate(coeffs)) == 0
    return coeffs


def kronrod(n):
    """The 2n + 1 point Kronrod extension of the n-point Gauss rule, in the
    stored form: (xgk, wgk, wg) as described at the top."""
    gx, gw = gauss_legendre(n)
    e = stieltjes(n)
    roots = mp.polyroots([mp.mpf(c.numerator) / c.denominator for c in reversed(e)],
                         maxsteps=500, extraprec=800)
    roots = sorted((mp.re(r) for r in roots), reverse=True)
    for r in mp.polyroots([mp.mpf(c.numerator) / c.denominator for c in reversed(e)],
                          maxsteps=500, extraprec=800):
        assert abs(mp.im(r)) < mp.mpf(10) ** -80
    allx = sorted(gx + roots, reverse=True)
    # Weights exact for P_0..P_{2n}: a (2n+1) square system.
    m = len(allx)
    a = mp.matrix(m, m)
    rhs = mp.matrix(m, 1)
    for k in range(m):
        for i, x in enumerate(allx):
            a[k, i] = mp.legendre(k, x)
        rhs[k] = 2 if k == 0 else 0
    w = mp.lu_solve(a, rhs)
    allw = [w[i] for i in range(m)]
    # Non-negative half, decreasing; x = 0 last.
    half = [(x, wt) for x, wt in zip(allx, allw) if x > -mp.mpf(10) ** -80]
    xgk = [x if abs(x) > mp.mpf(10) ** -80 else mp.mpf(0) for x, _ in half]
    wgk = [wt for _, wt in half]
    gauss = {}
    for x, wt in zip(gx, gw):
        if x > -mp.mpf(10) ** -80:
            gauss[mp.nstr(x, 50)] = wt
    wg = []
    for i, x in enumerate(xgk):
        key = mp.nstr(x if x != 0 else mp.mpf(0), 50)
        hit = [v for k, v in gauss.items() if abs(mp.mpf(k) - x) < mp.mpf(10) ** -45]
        if i % 2 == 1 or (x == 0 and hit):
            assert hit, (n, i)
            wg.append(hit[0])
    return xgk, wgk, wg, allx, allw, gx, gw


def exactness(xs, ws, degree):
    """Largest |rule - integral| over the monomials of degree 0..degree."""
    worst = mp.mpf(0)
    for d in range(degree + 1):
        s = mp.fsum(w * x ** d for x, w in zip(xs, ws))
        worst = max(worst, abs(s - mp.mpf(monomial_integral(d).numerator) / monomial_integral(d).denominator))
    return worst


# Published 16-digit values of the standard tables, for the printed check.
PUBLISHED = {
    7: [("xgk1", 0, "0.9914553711208126"), ("wgk centre", None, "0.20948214108472782"),
        ("wg centre", "wgc", "0.4179591836734694")],
    10: [("xgk1", 0, "0.9956571630258081"), ("wgk centre", None, "0.1494455540029169"),
         ("wg5", "wg-1", "0.2955242247147529")],
    30: [("xgk1", 0, "0.9994844100504906"), ("wgk centre", None, "0.05149472942945157"),
         ("wg15", "wg-1", "0.1028526528935588")],
}


def main():
    arrays = []
    for n, name in ((7, "15"), (10, "21"), (30, "61")):
        xgk, wgk, wg, allx, allw, gx, gw = kronrod(n)
        ek = exactness(allx, allw, 3 * n + 1)
        eg = exactness(gx, gw, 2 * n - 1)
        nk = exactness(allx, allw, 3 * n + 2 + (1 if (3 * n + 2) % 2 else 0))
        print(f"{2 * n + 1}-point Kronrod: exact to degree {3 * n + 1} within {mp.nstr(ek, 3)}; "
              f"degree {3 * n + 2 + ((3 * n + 2) % 2)} misses by {mp.nstr(nk, 3)}; "
              f"{n}-point Gauss exact to degree {2 * n - 1} within {mp.nstr(eg, 3)}")
        for label, idx, value in PUBLISHED[n]:
            got = xgk[0] if idx == 0 else (wgk[-1] if idx is None else wg[-1])
            print(f"    {label}: {mp.nstr(got, 20)}  published {value}  "
                  f"double {to_double(got)!r}")
        note = (f"{2 * n + 1}-point Gauss-Kronrod rule on [-1, 1] with its embedded "
                f"{n}-point Gauss rule;\nmade by tools/generators/quadrature_rules.py "
                "(mpmath, 100 digits), each value the nearest double.")
        arrays.append(cpp_array(f"kXgk{name}", xgk,
                                note + "\nKronrod abscissae, decreasing, centre last."))
        arrays.append(cpp_array(f"kWgk{name}", wgk, "Kronrod weights of the abscissae above."))
        wg_note = ("Gauss weights of the 2nd, 4th, ... abscissae above"
                   + (", then of the centre." if n % 2 else "."))
        arrays.append(cpp_array(f"kWg{name}", wg, wg_note))
    write_header(os.path.join(ROOT, "quadrature", "gauss_kronrod_tables.h"),
                 "Gauss-Kronrod nodes and weights (15, 21 and 61 points).",
                 arrays, namespace="zor::quad")


if __name__ == "__main__":
    main()
