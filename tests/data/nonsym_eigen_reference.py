#!/usr/bin/env python3
"""Reference eigenvalues of real general matrices, for the nonsymmetric
eigenproblem tests. Run: python3 nonsym_eigen_reference.py > nonsym_eigen_reference.txt

Each case is three lines:
  kind n order       order: the largest Jordan block of a repeated eigenvalue
                     (1 when all eigenvalues are simple); the tests widen
                     their tolerance to eps^(1/order) for it
  the n*n elements of A, row by row, as decimal doubles (exact round trip)
  the n eigenvalues as re im pairs, sorted by (re, im), from mpmath's eig at
  60 digits on the exact double elements.
The matrices are built here from fixed seeds, so the table is reproducible.
"""
import random

import mpmath

mpmath.mp.dps = 60


def rnd_matrix(n, seed, scale=1.0):
    g = random.Random(seed)
    return [[scale * g.uniform(-1.0, 1.0) for _ in range(n)] for _ in range(n)]


def companion(coeffs):
    """Companion matrix of the monic polynomial x^n + c[0] x^(n-1) + ... + c[n-1]."""
    n = len(coeffs)
    a = [[0.0] * n for _ in range(n)]
    for j in range(n):
        a[0][j] = -float(coeffs[j])
    for i in range(1, n):
        a[i][i - 1] = 1.0
    return a


def poly_from_roots(roots):
    c = [1]
    for r in roots:
        nc = c + [0]
        for k in range(len(c)):
            nc[k + 1] -= r * c[k]
        c = nc
    return c[1:]


def similar(jordan, s):
    """S J S^-1 with an integer S of determinant 1, so the elements are
    exact small integers and A is exactly defective."""
    n = len(jordan)
    sm = mpmath.matrix(s)
    a = sm * mpmath.matrix(jordan) * sm ** -1
    out = [[float(mpmath.nint(a[i, j])) for j in range(n)] for i in range(n)]
    assert all(abs(a[i, j] - out[i][j]) < 1e-40 for i in range(n) for j in range(n))
    return out


def cases():
    yield "random", rnd_matrix(8, 11), 1
    yield "random", rnd_matrix(13, 12), 1
    # Graded: element (i, j) scaled by 10^(-(i+j)), so the rows and columns
    # span many orders and the balancing matters.
    g = rnd_matrix(7, 13)
    yield "graded", [[g[i][j] * 10.0 ** (-(i + j)) for j in range(7)] for i in range(7)], 1
    g = rnd_matrix(6, 14)
    yield "graded_up", [[g[i][j] * 8.0 ** (2 * i - j) for j in range(6)] for i in range(6)], 1
    # Companion matrices: real roots, roots of unity (complex pairs), roots
    # spread over six orders.
    yield "companion_1to6", companion(poly_from_roots([1, 2, 3, 4, 5, 6])), 1
    yield "companion_unity", companion([0, 0, 0, 0, 0, 0, -1]), 1
    yield "companion_spread", companion(poly_from_roots([mpmath.mpf(1) / 1000, 1, 1000])), 1
    # Defective: a Jordan block of order 3 for 2 and one of order 2 for -1.
    j = [[2, 1, 0, 0, 0], [0, 2, 1, 0, 0], [0, 0, 2, 0, 0], [0, 0, 0, -1, 1], [0, 0, 0, 0, -1]]
    u = [[1, 1, 0, 2, 0], [0, 1, 1, 0, 1], [0, 0, 1, 1, 0], [0, 0, 0, 1, 1], [0, 0, 0, 0, 1]]
    lo = [[1, 0, 0, 0, 0], [1, 1, 0, 0, 0], [0, 2, 1, 0, 0], [1, 0, 1, 1, 0], [0, 1, 0, 1, 1]]
    s = [[sum(lo[i][k] * u[k][j] for k in range(5)) for j in range(5)] for i in range(5)]
    yield "defective", similar(j, s), 3
    # Rotation blocks with a real eigenvalue between them.
    yield "rotations", [[0.0, -2.0, 1.0, 0.5], [2.0, 0.0, 0.25, 1.0], [0.0, 0.0, 3.0, -1.0],
                        [0.0, 0.0, 1.0, 3.0]], 1
    # Tiny and huge scales.
    yield "tiny", rnd_matrix(6, 15, 1e-300), 1
    yield "huge", rnd_matrix(6, 16, 1e300), 1
    yield "tiny_edge", rnd_matrix(6, 17, 1e-305), 1
    yield "huge_edge", rnd_matrix(6, 18, 1e305), 1
    yield "moderate_small", rnd_matrix(5, 19, 1e-170), 1
    # A permuted triangular matrix with one coupled block: the balancing
    # isolates some eigenvalues by permutations.
    yield "isolating", [[1.0, 0.0, 0.0, 0.0, 0.0], [2.0, 3.0, 0.0, 4.0, 0.0],
                        [5.0, 6.0, 7.0, 8.0, 9.0], [0.5, -4.0, 0.0, 3.0, 0.0],
                        [1.0, 2.0, 0.0, 3.0, 4.0]], 1


def main():
    for kind, a, order in cases():
        n = len(a)
        vals = mpmath.eig(mpmath.matrix([[mpmath.mpf(x) for x in row] for row in a]),
                          left=False, right=False)
        vals = sorted((complex(v) for v in vals), key=lambda z: (z.real, z.imag))
        print(kind, n, order)
        print(" ".join(repr(float(x)) for row in a for x in row))
        print(" ".join("%r %r" % (z.real, z.imag) for z in vals))


if __name__ == "__main__":
    main()
