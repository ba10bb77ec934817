#!/usr/bin/env python3
"""Reference triangular factors of QR and RQ factorisations, by LAPACK
through scipy.linalg.qr (dgeqrf) and scipy.linalg.rq (dgerqf), for matrices
that are hard on a Householder factorisation: graded rows and columns,
rank-deficient, with a zero column, and scaled to tiny and huge magnitudes.

The diagonal of R has no fixed sign, so the table holds |R|: row i of R may
differ from LAPACK's by its sign only.

Writes qr_rq_reference.txt beside this script. Each case is three lines:
    kind m n                  (kind qr: m >= n, R n x n; kind rq: m <= n, R m x m)
    a (m*n, row-major)
    |R| (row-major, k*k with k = min(m, n); zeros below the diagonal)
Values are written with repr(), which round-trips.
Run by hand: /usr/bin/python3 tests/data/qr_rq_reference.py
"""
import os

import numpy as np
import scipy.linalg


def cases():
    rng = np.random.default_rng(20261214)
    out = []
    for m, n in [(6, 4), (9, 9), (12, 5)]:
        g = np.logspace(0, -12, m)[:, None] * rng.standard_normal((m, n))
        out.append(("graded rows", g))
        g = rng.standard_normal((m, n)) * np.logspace(0, -12, n)[None, :]
        out.append(("graded columns", g))
    # rank 2 in a 8 x 6 matrix, and a zero column in the middle
    u = rng.standard_normal((8, 2))
    v = rng.standard_normal((2, 6))
    out.append(("rank 2", u @ v))
    z = rng.standard_normal((7, 5))
    z[:, 2] = 0.0
    out.append(("zero column", z))
    out.append(("tiny", rng.standard_normal((6, 5)) * 1e-300))
    out.append(("huge", rng.standard_normal((6, 5)) * 1e300))
    return out


def write_case(f, kind, a, r):
    m, n = a.shape
    k = min(m, n)
    f.write(f"{kind} {m} {n}\n")
    f.write(" ".join(repr(float(x)) for x in a.ravel()) + "\n")
    r = np.abs(np.triu(r[:k, :k]))
    f.write(" ".join(repr(float(x)) for x in r.ravel()) + "\n")


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qr_rq_reference.txt")
    with open(path, "w") as f:
        for label, a in cases():
            r = scipy.linalg.qr(a, mode="r")[0]
            write_case(f, "qr", a, r)
            # A zero row leaves the rows of R above it undetermined in an
            # RQ factorisation (the row of Q it would fix is arbitrary).
            if label == "zero column":
                continue
            at = np.ascontiguousarray(a.T)
            r, _ = scipy.linalg.rq(at, mode="economic")
            write_case(f, "rq", at, r)


if __name__ == "__main__":
    main()
