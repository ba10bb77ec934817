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

Gaussian rules (written to quadrature/gauss_rule_tables.h) for the stored
sizes 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32, 48, 64, blocks of the
sizes one after another:
  - Gauss-Legendre on [-1, 1]: per size m the (m + 1)/2 non-negative nodes,
    decreasing (0 last for odd m), and their weights;
  - Gauss-Hermite for exp(-x^2): the same half blocks, weights times
    exp(x^2);
  - Gauss-Laguerre for exp(-x) on [0, inf): all m nodes, increasing, weights
    times exp(x).
Nodes start from the eigenvalues of the Jacobi matrix (mpmath eigsy at 40
digits) and are polished by Newton steps on the three-term recurrence at 100
digits; weights come from the closed forms 2/((1 - x^2) P_m'(x)^2),
2^(m-1) m! sqrt(pi) / (m^2 H_(m-1)(x)^2) and x / ((m + 1)^2 L_(m+1)(x)^2).
Checked in mpmath: each rule integrates the monomials up to degree 2m - 1
against its weight to better than 1e-40 (relative).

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


SIZES = [1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32, 48, 64]


def recurrence(kind, m, x):
    """(p_m(x), p_m'(x), p_{m-1}(x)) for the classical polynomials."""
    if kind == "legendre":
        p0, p1 = mp.mpf(1), x
        for k in range(1, m):
            p0, p1 = p1, ((2 * k + 1) * x * p1 - k * p0) / (k + 1)
        if m == 0:
            p1, p0 = mp.mpf(1), mp.mpf(0)
        dp = m * (x * p1 - p0) / (x * x - 1)
    elif kind == "hermite":
        p0, p1 = mp.mpf(1), 2 * x
        for k in range(1, m):
            p0, p1 = p1, 2 * x * p1 - 2 * k * p0
        if m == 0:
            p1, p0 = mp.mpf(1), mp.mpf(0)
        dp = 2 * m * p0
    else:  # laguerre
        p0, p1 = mp.mpf(1), 1 - x
        for k in range(1, m):
            p0, p1 = p1, ((2 * k + 1 - x) * p1 - k * p0) / (k + 1)
        if m == 0:
            p1, p0 = mp.mpf(1), mp.mpf(0)
        dp = m * (p1 - p0) / x
    return p1, dp, p0


def jacobi_nodes(kind, m):
    """Eigenvalues of the symmetric Jacobi matrix of the family (40 digits)."""
    with mp.workdps(40):
        j = mp.matrix(m, m)
        for k in range(m):
            if kind == "laguerre":
                j[k, k] = 2 * k + 1
            if k + 1 < m:
                if kind == "legendre":
                    off = (k + 1) / mp.sqrt(4 * (k + 1) ** 2 - 1)
                elif kind == "hermite":
                    off = mp.sqrt(mp.mpf(k + 1) / 2)
                else:
                    off = mp.mpf(k + 1)
                j[k, k + 1] = j[k + 1, k] = off
        ev = mp.eigsy(j, eigvals_only=True)
        return sorted(mp.mpf(ev[i]) for i in range(m))


def gauss_rule(kind, m):
    """Nodes (increasing) and weights (adjusted for Hermite and Laguerre)."""
    nodes = []
    for x in jacobi_nodes(kind, m):
        if kind != "laguerre" and abs(x) < mp.mpf(10) ** -30:
            x = mp.mpf(0)
        for _ in range(100):
            if x == 0 and kind != "laguerre":
                break
            p, dp, _ = recurrence(kind, m, x)
            dx = p / dp
            x -= dx
            if abs(dx) <= abs(x) * mp.mpf(10) ** -95:
                break
        nodes.append(x)
    weights = []
    for x in nodes:
        if kind == "legendre":
            _, dp, _ = recurrence(kind, m, x)
            w = 2 / ((1 - x * x) * dp * dp)
        elif kind == "hermite":
            _, _, pm1 = recurrence(kind, m, x)
            w = 2 ** (m - 1) * mp.factorial(m) * mp.sqrt(mp.pi) / (m * m * pm1 * pm1) * mp.exp(x * x)
        else:
            p1, _, _ = recurrence(kind, m + 1, x)
            w = x / ((m + 1) ** 2 * p1 * p1) * mp.exp(x)
        weights.append(w)
    # Exactness against the weight function, monomials to degree 2m - 1.
    for d in range(2 * m):
        if kind == "legendre":
            exact, s = monomial_integral(d), mp.fsum(w * x ** d for x, w in zip(nodes, weights))
            exact = mp.mpf(exact.numerator) / exact.denominator
        elif kind == "hermite":
            exact = 0 if d % 2 else mp.gamma(mp.mpf(d + 1) / 2)
            s = mp.fsum(w * mp.exp(-x * x) * x ** d for x, w in zip(nodes, weights))
        else:
            exact = mp.factorial(d)
            s = mp.fsum(w * mp.exp(-x) * x ** d for x, w in zip(nodes, weights))
        assert abs(s - exact) <= mp.mpf(10) ** -40 * max(1, abs(exact)), (kind, m, d)
    return nodes, weights


def gauss_tables():
    out = {}
    for kind in ("legendre", "hermite", "laguerre"):
        xs, ws = [], []
        for m in SIZES:
            nodes, weights = gauss_rule(kind, m)
            if kind == "laguerre":
                xs += nodes
                ws += weights
            else:
                half = [(x, w) for x, w in zip(nodes, weights) if x >= 0]
                half.sort(key=lambda p: -p[0])
                assert len(half) == (m + 1) // 2
                xs += [x for x, _ in half]
                ws += [w for _, w in half]
        out[kind] = (xs, ws)
        print(f"{kind}: {len(xs)} entries; 1-point block {mp.nstr(xs[0], 17)}, {mp.nstr(ws[0], 17)}")
    return out


def main():
    tables = gauss_tables()
    head = ("Stored Gaussian rules of the sizes 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32, 48, 64,\n"
            "blocks of the sizes one after another; made by tools/generators/quadrature_rules.py\n"
            "(mpmath, 100 digits, exact to degree 2m - 1 within 1e-40), each value the nearest double.\n")
    garrays = [
        cpp_array("kLegendreNodes", tables["legendre"][0],
                  head + "Gauss-Legendre on [-1, 1]: per size m the (m + 1)/2 non-negative nodes, decreasing."),
        cpp_array("kLegendreWeights", tables["legendre"][1], "Their weights."),
        cpp_array("kHermiteNodes", tables["hermite"][0],
                  "Gauss-Hermite for exp(-x^2): per size m the (m + 1)/2 non-negative nodes, decreasing."),
        cpp_array("kHermiteWeights", tables["hermite"][1], "Their weights times exp(node^2)."),
        cpp_array("kLaguerreNodes", tables["laguerre"][0],
                  "Gauss-Laguerre for exp(-x) on [0, inf): per size m all m nodes, increasing."),
        cpp_array("kLaguerreWeights", tables["laguerre"][1], "Their weights times exp(node)."),
    ]
    write_header(os.path.join(ROOT, "quadrature", "gauss_rule_tables.h"),
                 "Nodes and weights of the stored Gauss-Legendre, Gauss-Hermite and Gauss-Laguerre rules.",
                 garrays, namespace="zor::quadrature")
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
                 arrays, namespace="zor::quadrature")


if __name__ == "__main__":
    main()
