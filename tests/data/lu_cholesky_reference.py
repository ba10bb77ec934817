"""Reference solutions, determinants and inverses for the LU, Cholesky and
refinement tests (tests/linalg/*_test.cpp).

Run by hand: python3 tests/data/lu_cholesky_reference.py > tests/data/lu_cholesky_reference.txt

Every matrix is made here from a seeded generator and written as doubles, so
the references are those of exactly the matrices the tests read. mpmath at
50 significant digits solves the systems (lu_solve), takes determinants
(det) and inverses (inverse); each reference is then rounded to the nearest
double. Determinants are written as a mantissa m in [1/2, 1) (for complex
ones, the part of larger magnitude) and an exponent e, det = m * 2^e, so
that values beyond the double range fit.

Kinds:
    general  real n x n matrix A, right-hand sides B (n x nrhs), X = A^-1 B,
             det(A)
    spd      real symmetric positive-definite A, B, X, det(A), A^-1
    complex  complex A, B, X, det(A)
    hpd      complex Hermitian positive-definite A, B, X, det(A)

Format, every number a hex float:
    case <kind> <name> <n> <nrhs>
    n lines of A (complex values as re im pairs)
    n lines of B
    n lines of X
    det <m> [<m_im>] <e>        (complex: det = (m + i m_im) 2^e)
    spd only: n lines of A^-1
"""
import random

import mpmath

mpmath.mp.dps = 50
rng = random.Random(15015)


def hexf(x):
    return float(x).hex()


def uniform():
    return rng.uniform(-1.0, 1.0)


def general(n, row_scales=None):
    a = [[uniform() for _ in range(n)] for _ in range(n)]
    for i in range(n):
        a[i][i] += 2.0 * (1 if a[i][i] >= 0 else -1)  # keep it well conditioned
    if row_scales:
        for i in range(n):
            a[i] = [v * row_scales[i] for v in a[i]]
    return a


def spd(n, scale=1.0):
    m = [[uniform() for _ in range(n)] for _ in range(n)]
    a = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            s = sum(m[k][i] * m[k][j] for k in range(n))
            a[i][j] = s
    for i in range(n):
        a[i][i] += n
    # Symmetric exactly: use the upper triangle for both halves.
    for i in range(n):
        for j in range(i):
            a[i][j] = a[j][i]
    return [[float(v) * scale for v in row] for row in a]


def cgeneral(n):
    a = [[complex(uniform(), uniform()) for _ in range(n)] for _ in range(n)]
    for i in range(n):
        a[i][i] += 3.0
    return a


def hpd(n):
    m = [[complex(uniform(), uniform()) for _ in range(n)] for _ in range(n)]
    a = [[0j] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            a[i][j] = sum(m[k][i].conjugate() * m[k][j] for k in range(n))
    for i in range(n):
        a[i][i] = complex(a[i][i].real + n, 0.0)
        for j in range(i):
            a[i][j] = a[j][i].conjugate()
    return a


def rhs(n, nrhs, cplx=False):
    if cplx:
        return [[complex(uniform(), uniform()) for _ in range(nrhs)] for _ in range(n)]
    return [[uniform() for _ in range(nrhs)] for _ in range(n)]


def to_mp(a, cplx):
    if cplx:
        return mpmath.matrix([[mpmath.mpc(v.real, v.imag) for v in row] for row in a])
    return mpmath.matrix([[mpmath.mpf(v) for v in row] for row in a])


def split_exp(x):
    """x = m 2^e with |m| in [1/2, 1); 0 gives (0, 0)."""
    if x == 0:
        return mpmath.mpf(0), 0
    m, e = mpmath.frexp(x)
    return m, int(e)


def row_text(row, cplx):
    if cplx:
        return " ".join(hexf(v.real) + " " + hexf(v.imag) for v in row)
    return " ".join(hexf(v) for v in row)


def emit(kind, name, a, b):
    cplx = kind in ("complex", "hpd")
    n, nrhs = len(a), len(b[0])
    A = to_mp(a, cplx)
    # mpmath's LU has an absolute singularity threshold, so rows of very
    # different size are solved after dividing each by its largest entry
    # (at 50 digits; the solution is the same).
    scales = [max(abs(A[i, j]) for j in range(n)) for i in range(n)]
    As = mpmath.matrix(n, n)
    for i in range(n):
        for j in range(n):
            As[i, j] = A[i, j] / scales[i]
    X = mpmath.matrix(n, nrhs)
    for j in range(nrhs):
        col = to_mp([[row[j]] for row in b], cplx)
        for i in range(n):
            col[i] = col[i] / scales[i]
        xj = mpmath.lu_solve(As, col)
        for i in range(n):
            X[i, j] = xj[i]
    print(f"case {kind} {name} {n} {nrhs}")
    for row in a:
        print(row_text(row, cplx))
    for row in b:
        print(row_text(row, cplx))
    for i in range(n):
        if cplx:
            print(row_text([complex(X[i, j]) for j in range(nrhs)], True))
        else:
            print(row_text([float(X[i, j]) for j in range(nrhs)], False))
    d = mpmath.det(As)
    for sc in scales:
        d *= sc
    if cplx:
        big = max(abs(d.real), abs(d.imag))
        _, e = split_exp(big)
        m = d / mpmath.mpf(2) ** e
        print(f"det {hexf(m.real)} {hexf(m.imag)} {e}")
    else:
        m, e = split_exp(d)
        print(f"det {hexf(m)} {e}")
    if kind == "spd":
        inv = mpmath.inverse(A)
        for i in range(n):
            print(row_text([float(inv[i, j]) for j in range(n)], False))


def main():
    print("# generated by lu_cholesky_reference.py; see there for the format")
    for n, nrhs in [(1, 1), (2, 2), (3, 1), (5, 3), (8, 2), (13, 1), (24, 2), (40, 1)]:
        emit("general", f"random{n}", general(n), rhs(n, nrhs))
    # Rows of very different size: the implicit row scaling picks the pivots.
    emit("general", "rowscaled6", general(6, [1e150, 1e-150, 1.0, 1e100, 1e-100, 3.0]), rhs(6, 2))
    # Entries above 1e154: the plain sums of squares of these rows overflow
    # (the products A x of a residual stay in range).
    emit("general", "huge4", general(4, [1e200, 1.0, 1e290, 3.0]), rhs(4, 1))
    for n, nrhs in [(1, 1), (2, 1), (4, 2), (7, 1), (12, 3), (30, 1)]:
        emit("spd", f"random{n}", spd(n), rhs(n, nrhs))
    # Determinants beyond the double range (scaled determinant only).
    emit("spd", "big20", spd(20, 2.0 ** 60), rhs(20, 1))
    emit("spd", "small20", spd(20, 2.0 ** -60), rhs(20, 1))
    for n, nrhs in [(1, 1), (2, 2), (4, 1), (9, 2), (20, 1)]:
        emit("complex", f"random{n}", cgeneral(n), rhs(n, nrhs, True))
    for n, nrhs in [(1, 1), (3, 2), (6, 1), (15, 2)]:
        emit("hpd", f"random{n}", hpd(n), rhs(n, nrhs, True))


if __name__ == "__main__":
    main()
