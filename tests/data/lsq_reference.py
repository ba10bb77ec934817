#!/usr/bin/env python3
"""Reference least-squares solutions and bidiagonal singular values.

Least squares: numpy.linalg.lstsq (LAPACK dgelsd) with rcond = tol', the
effective tolerance (tol when eps <= tol < 1, else eps, with the library's
eps = 2^-53 (1 + 2^-10)), gives the minimal-norm solution over the
numerical rank; numpy.linalg.svd the singular values; the residual standard
deviation is ||b - A x|| / sqrt(m - rank) (0 when rank = m); the condition
number is ||A||_F ||pinv(A)||_F, which equals ||R||_F ||R^-1||_F for a
full-rank A = Q R.

Bidiagonal singular values: numpy.linalg.svd of the dense bidiagonal
matrix (LAPACK dgesdd).

Writes lsq_reference.txt beside this script. Cases:
    lsq m n        then 6 lines: tol; a (m*n, row-major); b (m); x (n);
                   rank sigma cond; singular values (n)
    bidiag n n     then 3 lines: d (n); e (e[0] = 0, then B(i-1, i)); sv (n)
Values are written with repr(), which round-trips.
Run by hand: /usr/bin/python3 tests/data/lsq_reference.py
"""
import math
import os

import numpy as np

EPS = 2.0 ** -53 * (1.0 + 2.0 ** -10)


def effective(tol):
    return tol if EPS <= tol < 1.0 else EPS


def lsq_cases():
    rng = np.random.default_rng(20261215)
    out = []
    rt = math.sqrt(EPS)
    out.append(("random", rng.standard_normal((7, 4)), rt))
    out.append(("square", rng.standard_normal((5, 5)) + 4 * np.eye(5), rt))
    a = rng.standard_normal((6, 3))
    a[:, 2] = a[:, 0]
    out.append(("equal columns", a, rt))
    out.append(("rank two", rng.standard_normal((8, 2)) @ rng.standard_normal((2, 5)), rt))
    g = rng.standard_normal((9, 5)) * np.logspace(0, -14, 5)[None, :]
    out.append(("graded 1e-8", g, 1e-8))
    out.append(("graded tol 0", g, 0.0))
    out.append(("graded tol 2", g, 2.0))
    out.append(("graded rows", np.logspace(0, -10, 7)[:, None] * rng.standard_normal((7, 4)), rt))
    out.append(("zero", np.zeros((4, 3)), rt))
    out.append(("one by one", np.array([[-3.0]]), rt))
    out.append(("huge", rng.standard_normal((6, 4)) * 1e150, rt))
    out.append(("tiny", rng.standard_normal((6, 4)) * 1e-150, rt))
    z = rng.standard_normal((6, 4))
    z[:, 1] = 0.0
    out.append(("zero column", z, rt))
    return out


def bidiag_cases():
    rng = np.random.default_rng(7)
    out = []
    for n in (2, 5, 12):
        out.append((rng.standard_normal(n), np.concatenate(([0.0], rng.standard_normal(n - 1)))))
    n = 8
    out.append((np.logspace(0, -12, n), np.concatenate(([0.0], np.logspace(0, -12, n - 1)))))
    d = rng.standard_normal(6)
    d[2] = 0.0
    d[5] = 0.0
    out.append((d, np.concatenate(([0.0], rng.standard_normal(5)))))
    out.append((np.array([3.0, -1.0, 2.0, 2.0, 0.5]), np.zeros(5)))
    out.append((np.ones(6), np.concatenate(([0.0], np.ones(5)))))
    return out


def line(v):
    return " ".join(repr(float(x)) for x in np.ravel(v))


def main():
    out = []
    for kind, a, tol in lsq_cases():
        m, n = a.shape
        b = np.random.default_rng(m * 100 + n).standard_normal(m)
        if kind == "huge":
            b *= 1e150
        if kind == "tiny":
            b *= 1e-150
        tolp = effective(tol)
        x, _, rank, sv = np.linalg.lstsq(a, b, rcond=tolp)
        sv = np.linalg.svd(a, compute_uv=False)
        rank = int(np.sum(sv > tolp * sv[0])) if sv[0] > 0 else 0
        if rank == 0:
            x = np.zeros(n)
        r = b - a @ x
        sigma = 0.0 if rank == m else float(np.linalg.norm(r)) / math.sqrt(m - rank)
        cond = 0.0
        if rank == n:
            cond = float(np.linalg.norm(a, "fro") * np.linalg.norm(np.linalg.pinv(a), "fro"))
        out.append(f"lsq {m} {n}")
        out.append(repr(float(tol)))
        out.append(line(a))
        out.append(line(b))
        out.append(line(x))
        out.append(f"{rank} {sigma!r} {cond!r}")
        out.append(line(sv))
    for d, e in bidiag_cases():
        n = len(d)
        bmat = np.diag(d) + np.diag(e[1:], 1)
        sv = np.linalg.svd(bmat, compute_uv=False)
        out.append(f"bidiag {n} {n}")
        out.append(line(d))
        out.append(line(e))
        out.append(line(sv))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsq_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
