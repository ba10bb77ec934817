#!/usr/bin/env python3
"""Reference generalized eigenvalues of real pencils A x = lambda B x.

scipy.linalg.eig(a, b, homogeneous_eigvals=True) (LAPACK dggev) gives the
eigenvalues as pairs (alpha, beta); the table holds, per eigenvalue,
re(lambda) im(lambda) for a finite one and "inf inf" where beta is
negligible (|beta| <= 1e-12 |alpha|), sorted by (infinite, re, im) so the
test can match multisets. Cases are random, graded, with a singular B (an
infinite eigenvalue), with complex pairs, and symmetric-definite.

Writes qz_reference.txt beside this script. Each case is four lines:
    qz n n
    a (n*n, row-major)
    b (n*n, row-major)
    eigenvalues: 2n numbers (re im for each)
Values are written with repr(), which round-trips.
Run by hand: /usr/bin/python3 tests/data/qz_reference.py
"""
import os

import numpy as np
import scipy.linalg


def cases():
    rng = np.random.default_rng(20261216)
    out = []
    for n in (3, 5, 8):
        out.append((rng.standard_normal((n, n)), rng.standard_normal((n, n))))
    # complex pairs: rotations blocks in A, B near the identity
    a = scipy.linalg.block_diag([[0.5, -2.0], [2.0, 0.5]], [[1.0, 3.0], [-1.0, 1.0]], [[4.0]])
    q1, _ = np.linalg.qr(rng.standard_normal((5, 5)))
    q2, _ = np.linalg.qr(rng.standard_normal((5, 5)))
    b = np.eye(5) + 0.1 * rng.standard_normal((5, 5))
    out.append((q1 @ a @ q2, q1 @ b @ q2))
    # singular B: rank n - 1 and n - 2
    b = rng.standard_normal((6, 6))
    b[:, 2] = 0.0
    out.append((rng.standard_normal((6, 6)), b))
    u = rng.standard_normal((5, 3))
    out.append((rng.standard_normal((5, 5)), u @ rng.standard_normal((3, 5))))
    # graded
    d = np.logspace(0, -8, 6)
    out.append((d[:, None] * rng.standard_normal((6, 6)), rng.standard_normal((6, 6)) * d[None, :]))
    # symmetric-definite
    m = rng.standard_normal((7, 7))
    s = rng.standard_normal((7, 7))
    out.append((m + m.T, s @ s.T + 7 * np.eye(7)))
    out.append((rng.standard_normal((10, 10)), rng.standard_normal((10, 10))))
    return out


def main():
    lines = []
    for a, b in cases():
        n = a.shape[0]
        w = scipy.linalg.eig(a, b, right=False, homogeneous_eigvals=True)
        al, be = w[0], w[1]
        vals = []
        for x, y in zip(al, be):
            if abs(y) <= 1e-12 * abs(x):
                vals.append((1, float("inf"), float("inf")))
            else:
                lam = x / y
                vals.append((0, lam.real, lam.imag))
        vals.sort()
        lines.append(f"qz {n} {n}")
        lines.append(" ".join(repr(float(v)) for v in a.ravel()))
        lines.append(" ".join(repr(float(v)) for v in b.ravel()))
        lines.append(" ".join(f"{v[1]!r} {v[2]!r}" for v in vals))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qz_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
