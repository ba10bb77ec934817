#!/usr/bin/env python3
"""Reference eigenvalues for the symmetric, symmetric-definite and Hermitian
eigenvalue tests (tests/linalg/sym_eigen_test.cpp).

The matrices are drawn here, rounded to doubles and written exactly (hex);
their eigenvalues are computed by mpmath at 60 digits (eigsy / eighe; a
pencil through its Cholesky reduction carried out in the same precision)
and rounded to doubles. Every case is a header line "kind n n" and three
lines: the n x n matrix A row by row (complex kinds: re im pairs), the
matrix B of a pencil (a single 0 for the other kinds) and the n eigenvalues
in ascending order.

Run: python3 sym_eigen_reference.py > sym_eigen_reference.txt
"""
import random

import mpmath as mp

mp.mp.dps = 60
rng = random.Random(20261214)


def hexs(vals):
    return " ".join(float(v).hex() for v in vals)


def sym_from(f, n):
    a = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1):
            a[i][j] = a[j][i] = float(f(i, j))
    return a


def random_sym(n, scale=1.0):
    return sym_from(lambda i, j: scale * rng.uniform(-1, 1), n)


def with_spectrum(lams):
    # Q diag(lams) Q^T for a random orthogonal Q (from mpmath QR), rounded.
    n = len(lams)
    m = mp.matrix([[rng.gauss(0, 1) for _ in range(n)] for _ in range(n)])
    q, _ = mp.qr(m)
    d = mp.diag([mp.mpf(x) for x in lams])
    s = q * d * q.T
    return sym_from(lambda i, j: s[i, j], n)


def eig_sym(a):
    n = len(a)
    e = mp.eigsy(mp.matrix(a), eigvals_only=True)
    return sorted(float(e[i]) for i in range(n))


def eig_herm(a):
    n = len(a)
    m = mp.matrix(n, n)
    for i in range(n):
        for j in range(n):
            m[i, j] = mp.mpc(a[i][j][0], a[i][j][1])
    e = mp.eighe(m, eigvals_only=True)
    return sorted(float(mp.re(e[i])) for i in range(n))


def eig_pencil(a, b):
    n = len(a)
    l = mp.cholesky(mp.matrix(b))
    li = mp.inverse(l)
    s = li * mp.matrix(a) * li.T
    s = (s + s.T) / 2
    e = mp.eigsy(s, eigvals_only=True)
    return sorted(float(e[i]) for i in range(n))


def spd(n, cond):
    # A positive-definite B with eigenvalues spread geometrically over cond.
    lams = [cond ** (-(k / max(n - 1, 1))) for k in range(n)]
    return with_spectrum(lams)


def emit(kind, a, b, lam):
    n = len(a)
    print(kind, n, n)
    if kind.startswith("herm"):
        print(" ".join(float(x).hex() for row in a for z in row for x in z))
    else:
        print(hexs(x for row in a for x in row))
    print(hexs(x for row in b for x in row) if b else "0")
    print(hexs(lam))


cases = []
for n in (3, 7, 16, 40):
    cases.append(("sym-random", random_sym(n)))
cases.append(("sym-clustered", with_spectrum([1.0, 1.0 + 1e-13, 1.0 + 2e-13, 2.0, 2.0, 3.0, -1.0, -1.0 + 1e-14])))
cases.append(("sym-graded", sym_from(lambda i, j: rng.uniform(0.5, 1) * 10.0 ** (-(i + j)), 9)))
cases.append(("sym-graded-up", sym_from(lambda i, j: rng.uniform(0.5, 1) * 10.0 ** (i + j - 16), 9)))
cases.append(("sym-tiny", random_sym(12, 1e-300)))
cases.append(("sym-huge", random_sym(12, 1e300)))
cases.append(("sym-wilkinson", sym_from(lambda i, j: abs(10 - i) if i == j else (1.0 if i - j == 1 else 0.0), 21)))
cases.append(("sym-zero-rows", sym_from(lambda i, j: 0.0 if (i in (2, 5) and i != j) or (j in (2, 5) and i != j) else rng.uniform(-1, 1), 8)))

for kind, a in cases:
    emit(kind, a, None, eig_sym(a))

for n, cond in ((4, 10.0), (10, 1e3), (25, 1e6)):
    a = random_sym(n)
    b = spd(n, cond)
    emit("pencil", a, b, eig_pencil(a, b))


def random_herm(n, scale=1.0):
    a = [[(0.0, 0.0)] * n for _ in range(n)]
    for i in range(n):
        for j in range(i):
            z = (scale * rng.uniform(-1, 1), scale * rng.uniform(-1, 1))
            a[i][j] = z
            a[j][i] = (z[0], -z[1])
        a[i][i] = (scale * rng.uniform(-1, 1), 0.0)
    return a


for kind, a in (("herm-random", random_herm(5)), ("herm-random", random_herm(17)),
                ("herm-random", random_herm(30)), ("herm-tiny", random_herm(9, 1e-300)),
                ("herm-huge", random_herm(9, 1e300))):
    emit(kind, a, None, eig_herm(a))
