#!/usr/bin/env python3
"""Exact-bit reference table for the complex vector, rotation, matrix-vector
and matrix-matrix kernels.

Every kernel is modelled here in plain Python floats (IEEE doubles, every
operation rounded once) in the kernel's defined loop order, with the complex
operations written out in the library's own formulas:
    mul(a, b) = (a.re*b.re - a.im*b.im, a.re*b.im + a.im*b.re)
    div(a, b) = Smith's quotient, ties |b.re| == |b.im| taking the b.re/b.im form
    scale(z, x) = (x*z.re, x*z.im)
and the level-1 / rotation kernels with their parts written out as they are
defined. Nothing here calls the library.

The models run on tracked arrays that record which positions a kernel reads.
For about half of the cases every position the model did not read (stride
gaps, trailing-dimension padding, the unnamed triangle, a unit diagonal, the
rows a zero multiplier skips, y under beta = 0, ...) is then filled with NaN
or infinity and the model is run again: such positions must come out either
untouched or overwritten. The imaginary parts of Hermitian diagonals, which
the kernels never read, are poisoned the same way.

Output: complex_kernels_bits.txt beside this script. A case is a block of
lines:
    @ kernel index
    I ints...                   Integer arguments in call order
    S hex...                    scalars in call order (a Complex as two values)
    Z name count hex...         Complex array (count elements, re im pairs)
    D name count hex...         double array
    G name count seed           Complex array from the generator below
    P name index re im          patch one element of a generated array
    z name count hex...         expected Complex array after the call
    d name count hex...         expected double array after the call
                                ("=" for a part that keeps its input bits)
    r hex...                    expected return value (a Complex as two)
Values are float.hex() with trailing zero digits dropped ("nan", "inf" as
such). An expected NaN only requires a NaN.

Generated arrays (the large general products): splitmix64 from the seed;
per element one draw u: u % 8 == 0 gives (+-0, +-0) with the signs from bits
3 and 4; otherwise each part takes a draw v: v % 16 == 0 gives +-0 (sign from
bit 4), else (v >> 11) * 2**-51 - 2.

Run by hand: python3 tests/data/complex_kernels_bits.py
"""
import math
import os
import random

NAN = float("nan")
INF = float("inf")
Z = (0.0, 0.0)
ONE = (1.0, 0.0)
EPS = 2.0 ** -53 + 2.0 ** -63  # the library's machine precision
FLMAX = 2.0 ** 1022
FLMAX_HALF = 2.0 ** 1021


# ---------------------------------------------------------------- IEEE helpers
def fdiv(a, b):
    """a / b with IEEE semantics for a zero divisor."""
    if b != 0.0 or math.isnan(b):
        return a / b
    if a != a or a == 0.0:
        return NAN
    neg = (math.copysign(1.0, a) < 0) != (math.copysign(1.0, b) < 0)
    return -INF if neg else INF


def fsqrt(x):
    if x != x:
        return NAN
    if x < 0.0:
        return NAN
    return math.sqrt(x)


def hx(v):
    if v != v:
        return "nan"
    if v in (INF, -INF):
        return "inf" if v > 0 else "-inf"
    s = v.hex()
    mant, exp = s.split("p")
    if "." in mant:
        mant = mant.rstrip("0").rstrip(".")
    return mant + "p" + exp


def same_or_hex(v, old):
    """"=" for a value that is the input value unchanged (same bits, or NaN)."""
    if v != v:
        return "=" if old != old else "nan"
    if hx(v) == hx(old) and math.copysign(1.0, v) == math.copysign(1.0, old):
        return "="
    return hx(v)


# --------------------------------------------------------- complex arithmetic
def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, b):
    return (a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0])


def conj(a):
    return (a[0], -a[1])


def neg(a):
    return (-a[0], -a[1])


def scale(z, x):  # complex times real, complex first
    return (x * z[0], x * z[1])


def div(a, b):
    if abs(b[0]) <= abs(b[1]):
        r = fdiv(b[0], b[1])
        d = fdiv(1.0, r * b[0] + b[1])
        return ((a[0] * r + a[1]) * d, (a[1] * r - a[0]) * d)
    r = fdiv(b[1], b[0])
    d = fdiv(1.0, r * b[1] + b[0])
    return ((a[1] * r + a[0]) * d, (a[1] - a[0] * r) * d)


def eq(a, b):
    return a[0] == b[0] and a[1] == b[1]


def cabs(z):
    p, q = abs(z[0]), abs(z[1])
    big, small = (q, p) if p < q else (p, q)
    if small == 0.0:
        return big
    t = fdiv(small, big)
    return big * fsqrt(t * t + 1.0)


# ------------------------------------------------------------ tracked arrays
class Arr:
    """A list that records the positions read through []."""

    def __init__(self, data):
        self.v = list(data)
        self.read = set()

    def __getitem__(self, i):
        self.read.add(i)
        return self.v[i]

    def __setitem__(self, i, x):
        self.v[i] = x

    def __len__(self):
        return len(self.v)


def vpos(p, n, inc):
    """Logical element p of a vector of length n under the start rule."""
    return p * inc if inc > 0 else (n - 1 - p) * (-inc)


# ================================================================ level 1
def m_gbc(n, x, incx, y, incy):
    re = 0.0
    im = 0.0
    for k in range(n):
        xv = x[vpos(k, n, incx)]
        yv = y[vpos(k, n, incy)]
        re = re + (yv[0] * xv[0] + yv[1] * xv[1])
        im = im + (yv[1] * xv[0] - yv[0] * xv[1])
    return (re, im)


def m_gcc(n, al, x, incx, y, incy):
    if n < 1 or (al[0] == 0.0 and al[1] == 0.0):
        return
    for k in range(n):
        xv = x[vpos(k, n, incx)]
        p = vpos(k, n, incy)
        yv = y[p]
        y[p] = (yv[0] + (xv[0] * al[0] - xv[1] * al[1]), yv[1] + (xv[1] * al[0] + xv[0] * al[1]))


# The origin-rule kernels address element k at base + k*inc; the table
# passes the base as the position of element 0 in the array.
def obase(n, inc):
    return 0 if inc > 0 else (n - 1) * (-inc)


def m_gdc(n, al, x, incx):
    b = obase(n, incx)
    for k in range(n):
        p = b + k * incx
        if al[0] == 0.0 and al[1] == 0.0:
            x[p] = (0.0, 0.0)
        else:
            xv = x[p]
            x[p] = (xv[0] * al[0] - xv[1] * al[1], xv[1] * al[0] + xv[0] * al[1])


def m_jdc(n, al, x, incx):
    if n < 1 or al == 1.0:
        return
    b = obase(n, incx)
    for k in range(n):
        p = b + k * incx
        if al == 0.0:
            x[p] = (0.0, 0.0)
        elif al == -1.0:
            xv = x[p]
            x[p] = (-xv[0], -xv[1])
        else:
            xv = x[p]
            x[p] = (al * xv[0], al * xv[1])


def ssq_add(v, sc, sq):
    if v != 0.0:
        t = abs(v)
        if sc < t:
            r = fdiv(sc, t)
            sq = (r * r) * sq + 1.0
            sc = t
        elif t == sc:
            # (t/scale)^2 is exactly 1 for finite values; for a second
            # infinite part it would be NaN, and the norm of infinite data
            # is flmax, not NaN.
            sq = sq + 1.0
        else:
            r = fdiv(t, sc)
            sq = sq + r * r
    return sc, sq


def m_kjc(n, x, incx, sc, sq):
    b = obase(n, incx)
    for k in range(n):
        xv = x[b + k * incx]
        sc, sq = ssq_add(xv[0], sc, sq)
        sc, sq = ssq_add(xv[1], sc, sq)
    return sc, sq


def f06bmc(sc, sq):
    # A NaN in the pair is invalid data and gives NaN, never flmax.
    if sc != sc or sq != sq:
        return NAN
    q = fsqrt(sq)
    return sc * q if sc < fdiv(FLMAX, q) else FLMAX


def m_jjc(n, x, incx):
    if n < 1:
        return 0.0
    sc, sq = m_kjc(n, x, incx, 0.0, 1.0)
    return f06bmc(sc, sq)


def m_jkc(n, x, incx):
    if n < 1:
        return 0.0
    b = obase(n, incx)
    s = 0.0
    for k in range(n):
        xv = x[b + k * incx]
        s = s + (abs(xv[0]) + abs(xv[1]))
    return s


def m_jmc(n, x, incx):
    if n < 1:
        return 0
    if n == 1:
        return 1
    b = obase(n, incx)
    xv = x[b]
    best = abs(xv[0]) + abs(xv[1])
    idx = 1
    for k in range(1, n):
        xv = x[b + k * incx]
        v = abs(xv[0]) + abs(xv[1])
        if v > best:
            best = v
            idx = k + 1
    return idx


def m_hgc(n, x, incx):
    b = obase(n, incx)
    for k in range(n):
        p = b + k * incx
        xv = x[p]
        x[p] = (-xv[0], -xv[1])


def m_hbc(n, al, x, incx):
    b = obase(n, incx)
    v = (0.0, 0.0) if (al[0] == 0.0 and al[1] == 0.0) else al
    for k in range(n):
        x[b + k * incx] = v


def m_hpc(n, x, incx, y, incy, c, s):
    if n < 1 or (eq(s, Z) and eq(c, ONE)):
        return
    for k in range(n):
        px = vpos(k, n, incx)
        py = vpos(k, n, incy)
        xv = x[px]
        yv = y[py]
        if c[1] == 0.0:
            nx = add(scale(xv, c[0]), mul(s, yv))
            ny = sub(scale(yv, c[0]), mul(conj(s), xv))
        elif s[1] == 0.0:
            nx = add(mul(c, xv), scale(yv, s[0]))
            ny = sub(mul(conj(c), yv), scale(xv, s[0]))
        else:
            nx = add(mul(c, xv), mul(s, yv))
            ny = sub(mul(conj(c), yv), mul(conj(s), xv))
        x[px] = nx
        y[py] = ny


# ============================================================ rotations
def m_clc(a, b):
    """Guarded quotient a/b; returns (value, fail)."""
    if a[0] == 0.0 and a[1] == 0.0:
        return (0.0, 0.0), (1 if (b[0] == 0.0 and b[1] == 0.0) else 0)
    ar, ai, br, bi = a[0], a[1], b[0], b[1]
    if max(abs(ar), abs(ai), abs(br), abs(bi)) >= FLMAX_HALF:
        ar, ai, br, bi = ar / 2.0, ai / 2.0, br / 2.0, bi / 2.0
    if br == 0.0 and bi == 0.0:
        return ((-FLMAX if ar <= 0.0 else FLMAX), (-FLMAX if ai <= 0.0 else FLMAX)), 1
    if abs(br) >= abs(bi):
        r = bi / br
        d = r * bi + br
        p = ai * r + ar
        q = ai - ar * r
    else:
        r = br / bi
        d = r * br + bi
        p = ar * r + ai
        q = ai * r - ar
    if abs(d) >= 1.0:
        return (p / d, q / d), 0
    lim = abs(d) * FLMAX
    if abs(p) <= lim and abs(q) <= lim:
        return (fdiv(p, d), fdiv(q, d)), 0

    def big(num):
        return FLMAX if (num != 0.0 and (num > 0.0) == (d > 0.0)) else -FLMAX

    return (big(p), big(q)), 1


SQRT_EPS = math.sqrt(EPS)
RSQRT_EPS = 1.0 / SQRT_EPS


def m_ccc(t):
    m = cabs(t)
    if m < SQRT_EPS:
        return 1.0, t
    if m > RSQRT_EPS:
        return 1.0 / m, (t[0] / m, t[1] / m)
    c = 1.0 / math.sqrt(1.0 + m * m)
    return c, (c * t[0], c * t[1])


def m_cac(a, b):
    """Returns (new a, new b, c, s)."""
    if b[0] == 0.0 and b[1] == 0.0:
        return a, b, 1.0, (0.0, 0.0)
    t, bounded = m_clc(b, a)
    if bounded:
        # b/a is out of range (a zero or negligible): the bounded quotient
        # has lost the phase, so the tangent is flmax times the unit
        # b/|b| * conj(a/|a|) (a = 0 counting as a = 1).
        mb = cabs(b)
        u = (b[0] / mb, b[1] / mb)
        if not (a[0] == 0.0 and a[1] == 0.0):
            ma = cabs(a)
            u = mul(u, (a[0] / ma, -(a[1] / ma)))
        t = (FLMAX * u[0], FLMAX * u[1])
    c, s = m_ccc(t)
    if a[0] == 0.0 and a[1] == 0.0:
        return (cabs(b), 0.0), t, c, s
    re = a[0] * c + (b[0] * s[0] + b[1] * s[1])
    im = a[1] * c + (b[1] * s[0] - b[0] * s[1])
    if a[1] == 0.0:
        im = 0.0
    return (re, im), t, c, s


def m_hqc(piv, dr, n, alpha, x, incx, c, s):
    """alpha: one-element Arr; c, s: Arr of n."""
    if n <= 0 or piv not in (2, 3) or dr not in (0, 1):
        return
    X = lambda k: k * incx
    ks = range(n) if dr == 0 else range(n - 1, -1, -1)
    for k in ks:
        if piv == 2:
            if dr == 1:
                ua, ub = (X(k - 1), x) if k >= 1 else (0, alpha)
            else:
                ua, ub = (X(k + 1), x) if k <= n - 2 else (0, alpha)
            a, b, ck, sk = m_cac(ub[ua], x[X(k)])
            ub[ua] = a
        else:
            a, b, ck, sk = m_cac(alpha[0], x[X(k)])
            alpha[0] = a
        x[X(k)] = b
        c[k] = ck
        s[k] = sk
        if (piv == 2 and dr == 0) or (piv == 3 and dr == 1):
            s[k] = (-s[k][0], s[k][1])
            v = x[X(k)]
            x[X(k)] = (-v[0], v[1])


def rot_pair(c, s, u, v, real):
    """(c u + conj(s) v, c v - s u); s real when real is set."""
    if real:
        return add(scale(u, c), scale(v, s)), sub(scale(v, c), scale(u, s))
    return add(scale(u, c), mul(conj(s), v)), sub(scale(v, c), mul(s, u))


def m_seq(real, side, piv, dr, m, n, k1, k2, c, s, a, tda):
    """f06txc (complex s) and f06vxc (real s)."""
    if side not in (0, 1) or piv not in (0, 1, 2) or dr not in (0, 1):
        return
    if m < 1 or n < 1 or k1 < 1 or k2 <= k1 or (k2 > m if side == 0 else k2 > n):
        return
    ks = list(range(k1, k2)) if dr == 0 else list(range(k2 - 1, k1 - 1, -1))
    E = lambda i, j: (i - 1) * tda + (j - 1)

    def plane(k):
        if piv == 2:
            return k, k + 1
        if piv == 1:
            return k1, k + 1
        return k, k2

    if side == 0:
        for j in range(1, n + 1):
            for k in ks:
                p, q = plane(k)
                a[E(p, j)], a[E(q, j)] = rot_pair(c[k - 1], s[k - 1], a[E(p, j)], a[E(q, j)], real)
    else:
        for k in ks:
            ck, sk = c[k - 1], s[k - 1]
            if ck == 1.0 and (sk == 0.0 if real else eq(sk, Z)):
                continue
            p, q = plane(k)
            for i in range(1, m + 1):
                # (c x_p + s x_q, c x_q - conj(s) x_p)
                a[E(i, p)], a[E(i, q)] = rot_pair(ck, sk if real else conj(sk), a[E(i, p)],
                                                  a[E(i, q)], real)


def m_ttc(side, n, k1, k2, c, s, a, tda):
    if side not in (0, 1) or k1 < 1 or k1 >= k2 or k2 > n:
        return
    E = lambda i, j: (i - 1) * tda + (j - 1)

    def rcols(k, ck, sk):
        for i in range(1, k + 1):
            a[E(i, k)], a[E(i, k + 1)] = rot_pair(ck, conj(sk), a[E(i, k)], a[E(i, k + 1)], False)

    if side == 0:
        for j in range(k1 + 1, n + 1):
            r = a[E(k1, j)]
            for k in range(k1, min(j, k2)):
                old = a[E(k + 1, j)]
                a[E(k, j)] = add(scale(r, c[k - 1]), mul(conj(s[k - 1]), old))
                r = sub(scale(old, c[k - 1]), mul(s[k - 1], r))
            a[E(min(j, k2), j)] = r
        for k in range(k1, k2):
            t = neg(mul(s[k - 1], a[E(k, k)]))
            a[E(k, k)] = scale(a[E(k, k)], c[k - 1])
            nv, _, cn, sn = m_cac(a[E(k + 1, k + 1)], t)
            a[E(k + 1, k + 1)] = nv
            c[k - 1] = cn
            s[k - 1] = neg(sn)
            if cn == 1.0 and sn[0] == 0.0 and sn[1] == 0.0:
                continue
            rcols(k, c[k - 1], s[k - 1])
    else:
        for k in range(k2 - 1, k1 - 1, -1):
            if c[k - 1] == 1.0 and s[k - 1][0] == 0.0 and s[k - 1][1] == 0.0:
                continue
            rcols(k, c[k - 1], s[k - 1])
            t = mul(s[k - 1], a[E(k + 1, k + 1)])
            a[E(k + 1, k + 1)] = scale(a[E(k + 1, k + 1)], c[k - 1])
            nv, _, cn, sn = m_cac(a[E(k, k)], t)
            a[E(k, k)] = nv
            c[k - 1] = cn
            s[k - 1] = sn
        for j in range(n, k1, -1):
            r = a[E(min(j, k2), j)]
            for k in range(min(j, k2) - 1, k1 - 1, -1):
                old = a[E(k, j)]
                a[E(k + 1, j)] = sub(scale(r, c[k - 1]), mul(s[k - 1], old))
                r = add(scale(old, c[k - 1]), mul(conj(s[k - 1]), r))
            a[E(k1, j)] = r


# ========================================================== level 2
def beta_scale(ly, be, y, incy):
    if not eq(be, ONE):
        for p in range(ly):
            q = vpos(p, ly, incy)
            y[q] = Z if eq(be, Z) else mul(y[q], be)


def m_gbmv(band, tr, m, n, kl, ku, al, a, tda, x, incx, be, y, incy):
    """f06sac (band False) and f06sbc."""
    if m == 0 or n == 0 or (eq(al, Z) and eq(be, ONE)):
        return
    lx, ly = (n, m) if tr == 0 else (m, n)
    beta_scale(ly, be, y, incy)
    if eq(al, Z):
        return
    for i in range(m):
        if band:
            js = range(max(0, i - kl), min(n - 1, i + ku) + 1)
            A = lambda j: a[i * tda + kl + j - i]
        else:
            js = range(n)
            A = lambda j: a[i * tda + j]
        if tr == 0:
            t = Z
            for j in js:
                t = add(t, mul(x[vpos(j, lx, incx)], A(j)))
            q = vpos(i, ly, incy)
            y[q] = add(y[q], mul(t, al))
        else:
            xi = x[vpos(i, lx, incx)]
            if eq(xi, Z):
                continue
            t = mul(al, xi)
            for j in js:
                e = A(j)
                e = conj(e) if tr == 2 else e
                q = vpos(j, ly, incy)
                y[q] = add(y[q], mul(t, e))


def m_hemv(uplo, n, k, al, pos, a, x, incx, be, y, incy, packed):
    if n == 0 or (eq(al, Z) and eq(be, ONE)):
        return
    X = lambda p: x[vpos(p, n, incx)]
    Y = lambda p: vpos(p, n, incy)
    beta_scale(n, be, y, incy)
    if eq(al, Z):
        return
    for i in range(n):
        t1 = mul(al, X(i))
        t2 = Z
        js = range(i + 1, min(n - 1, i + k) + 1) if uplo == 0 else range(max(0, i - k), i)
        for j in js:
            e = a[pos(i, j)]
            y[Y(j)] = add(y[Y(j)], mul(t1, conj(e)))
            t2 = add(t2, mul(e, X(j)))
        dre = a[pos(i, i)][0]
        d = mul(t1, (dre, 0.0)) if packed else scale(t1, dre)
        y[Y(i)] = add(y[Y(i)], add(d, mul(al, t2)))


def m_tr(solve, uplo, tr, diag, n, k, pos, a, x, incx):
    if n == 0:
        return
    Xi = lambda p: vpos(p, n, incx)
    A = lambda i, j: a[pos(i, j)]
    op = (lambda e: conj(e)) if tr == 2 else (lambda e: e)
    nonu = diag == 1
    jmax = lambda i: min(n - 1, i + k)
    jmin = lambda i: max(0, i - k)
    if not solve:
        if tr == 0:
            order = range(n) if uplo == 0 else range(n - 1, -1, -1)
            for i in order:
                if nonu:
                    x[Xi(i)] = mul(x[Xi(i)], A(i, i))
                js = range(i + 1, jmax(i) + 1) if uplo == 0 else range(jmin(i), i)
                for j in js:
                    x[Xi(i)] = add(x[Xi(i)], mul(A(i, j), x[Xi(j)]))
        else:
            order = range(n - 1, -1, -1) if uplo == 0 else range(n)
            for i in order:
                if eq(x[Xi(i)], Z):
                    continue
                t = x[Xi(i)]
                js = range(jmax(i), i, -1) if uplo == 0 else range(jmin(i), i)
                for j in js:
                    x[Xi(j)] = add(x[Xi(j)], mul(op(A(i, j)), t))
                if nonu:
                    x[Xi(i)] = mul(x[Xi(i)], op(A(i, i)))
    else:
        if tr == 0:
            order = range(n - 1, -1, -1) if uplo == 0 else range(n)
            for i in order:
                t = x[Xi(i)]
                js = range(i + 1, jmax(i) + 1) if uplo == 0 else range(jmin(i), i)
                for j in js:
                    t = sub(t, mul(A(i, j), x[Xi(j)]))
                if nonu:
                    t = div(t, A(i, i))
                x[Xi(i)] = t
        else:
            order = range(n) if uplo == 0 else range(n - 1, -1, -1)
            for i in order:
                if eq(x[Xi(i)], Z):
                    continue
                if nonu:
                    x[Xi(i)] = div(x[Xi(i)], op(A(i, i)))
                t = x[Xi(i)]
                js = range(i + 1, jmax(i) + 1) if uplo == 0 else range(jmin(i), i)
                for j in js:
                    x[Xi(j)] = sub(x[Xi(j)], mul(op(A(i, j)), t))


def m_ger(cj, m, n, al, x, incx, y, incy, a, tda):
    if m == 0 or n == 0 or eq(al, Z):
        return
    for i in range(m):
        xi = x[vpos(i, m, incx)]
        if eq(xi, Z):
            continue
        t = mul(al, xi)
        for j in range(n):
            w = y[vpos(j, n, incy)]
            w = conj(w) if cj else w
            a[i * tda + j] = add(a[i * tda + j], mul(t, w))


def clear_diag_im(a, p):
    # Writes the real part back without reading the imaginary one.
    re = a.v[p][0]
    a.read.add(p)
    a[p] = (re, 0.0)


def m_her(uplo, n, al, x, incx, a, row):
    if n == 0 or al == 0.0:
        return
    for i in range(n):
        r = row(i)
        clear_diag_im(a, r + i)
        xi = x[vpos(i, n, incx)]
        if eq(xi, Z):
            continue
        t = scale(xi, al)
        js = range(i, n) if uplo == 0 else range(0, i + 1)
        for j in js:
            a[r + j] = add(a[r + j], mul(conj(x[vpos(j, n, incx)]), t))


def m_her2(uplo, n, al, x, incx, y, incy, a, row):
    if n == 0 or eq(al, Z):
        return
    for i in range(n):
        r = row(i)
        clear_diag_im(a, r + i)
        xi = x[vpos(i, n, incx)]
        yi = y[vpos(i, n, incy)]
        if eq(xi, Z) and eq(yi, Z):
            continue
        t1 = mul(al, xi)
        t2 = mul(conj(al), yi)
        js = range(i, n) if uplo == 0 else range(0, i + 1)
        for j in js:
            p = add(mul(t1, conj(y[vpos(j, n, incy)])), mul(t2, conj(x[vpos(j, n, incx)])))
            a[r + j] = add(a[r + j], p)


# ========================================================== level 3
def m_gemm(ta, tb, m, n, k, al, a, tda, b, tdb, be, c, tdc):
    if m == 0 or n == 0 or (eq(be, ONE) and (eq(al, Z) or k == 0)):
        return
    if eq(al, Z):
        for i in range(m):
            for j in range(n):
                c[i * tdc + j] = Z if eq(be, Z) else mul(be, c[i * tdc + j])
        return
    E = (lambda i, l: a[i * tda + l]) if ta == 0 else (lambda i, l: a[l * tda + i])
    opa = (lambda e: conj(e)) if ta == 2 else (lambda e: e)
    opb = (lambda e: conj(e)) if tb == 2 else (lambda e: e)
    if tb == 0:
        for i in range(m):
            for j in range(n):
                if eq(be, Z):
                    c[i * tdc + j] = Z
                elif not eq(be, ONE):
                    c[i * tdc + j] = mul(be, c[i * tdc + j])
            for l in range(k):
                e = E(i, l)
                if eq(e, Z):
                    continue
                t = mul(al, opa(e))
                for j in range(n):
                    c[i * tdc + j] = add(c[i * tdc + j], mul(t, b[l * tdb + j]))
    else:
        for i in range(m):
            for j in range(n):
                s = Z
                for l in range(k):
                    s = add(s, mul(opa(E(i, l)), opb(b[j * tdb + l])))
                if eq(be, Z):
                    c[i * tdc + j] = mul(al, s)
                else:
                    c[i * tdc + j] = add(mul(al, s), mul(be, c[i * tdc + j]))


def m_hemm(herm, side, uplo, m, n, al, a, tda, b, tdb, be, c, tdc):
    """f06zcc (herm) and f06ztc."""
    if m == 0 or n == 0 or (eq(al, Z) and eq(be, ONE)):
        return
    if eq(al, Z):
        for i in range(m):
            for j in range(n):
                c[i * tdc + j] = Z if eq(be, Z) else mul(be, c[i * tdc + j])
        return
    A = lambda i, j: a[i * tda + j]
    cj = (lambda e: conj(e)) if herm else (lambda e: e)
    bz = eq(be, Z)
    if side == 0:
        for i in range(m):
            t = scale(al, A(i, i)[0]) if herm else mul(A(i, i), al)
            for j in range(n):
                tb = mul(t, b[i * tdb + j])
                c[i * tdc + j] = tb if bz else add(tb, mul(be, c[i * tdc + j]))
            col = range(0, i) if uplo == 0 else range(i + 1, m)
            row = range(i + 1, m) if uplo == 0 else range(0, i)
            for l in col:
                t = mul(al, cj(A(l, i)))
                for j in range(n):
                    c[i * tdc + j] = add(c[i * tdc + j], mul(t, b[l * tdb + j]))
            for l in row:
                t = mul(al, A(i, l))
                for j in range(n):
                    c[i * tdc + j] = add(c[i * tdc + j], mul(t, b[l * tdb + j]))
    else:
        for i in range(m):
            js = range(n - 1, -1, -1) if uplo == 0 else range(n)
            for j in js:
                t1 = mul(al, b[i * tdb + j])
                t2 = Z
                ls = range(j + 1, n) if uplo == 0 else range(0, j)
                for l in ls:
                    c[i * tdc + l] = add(c[i * tdc + l], mul(t1, A(j, l)))
                    t2 = add(t2, mul(b[i * tdb + l], cj(A(j, l))))
                d = scale(t1, A(j, j)[0]) if herm else mul(t1, A(j, j))
                d = add(d, mul(t2, al))
                c[i * tdc + j] = d if bz else add(d, mul(be, c[i * tdc + j]))


def m_trmm(solve, side, uplo, ta, diag, m, n, al, a, tda, b, tdb):
    """f06zfc and f06zjc (solve)."""
    if (not solve and m == 0) or n == 0:
        return
    if eq(al, Z):
        for i in range(m):
            for j in range(n):
                b[i * tdb + j] = Z
        return
    A = lambda i, j: a[i * tda + j]
    op = (lambda e: conj(e)) if ta == 2 else (lambda e: e)
    nonu = diag == 1
    B = lambda i, j: b[i * tdb + j]

    def setb(i, j, v):
        b[i * tdb + j] = v

    up = uplo == 0
    nt = ta == 0
    if not solve:
        if side == 0:
            if nt == up:
                R, K = range(m), (lambda i: range(i + 1, m))
            else:
                R, K = range(m - 1, -1, -1), (lambda i: range(0, i))
            for i in R:
                t = mul(al, op(A(i, i))) if nonu else al
                if not eq(t, ONE):
                    for j in range(n):
                        setb(i, j, mul(B(i, j), t))
                for kk in K(i):
                    e = A(i, kk) if nt else A(kk, i)
                    if eq(e, Z):
                        continue
                    t2 = mul(op(e), al)
                    for j in range(n):
                        setb(i, j, add(B(i, j), mul(t2, B(kk, j))))
        else:
            if nt and up:
                J, K = range(n - 1, -1, -1), (lambda j: range(j + 1, n))
            elif nt:
                J, K = range(n), (lambda j: range(0, j))
            elif up:
                J, K = range(n), (lambda j: range(j + 1, n))
            else:
                J, K = range(n - 1, -1, -1), (lambda j: range(0, j))
            for i in range(m):
                for j in J:
                    if nt:
                        if eq(B(i, j), Z):
                            continue
                        t = mul(B(i, j), al)
                        setb(i, j, mul(t, A(j, j)) if nonu else t)
                        for kk in K(j):
                            setb(i, kk, add(B(i, kk), mul(t, A(j, kk))))
                    else:
                        s = B(i, j)
                        if nonu:
                            s = mul(s, op(A(j, j)))
                        for kk in K(j):
                            s = add(s, mul(B(i, kk), op(A(j, kk))))
                        setb(i, j, mul(s, al))
    else:
        if side == 0:
            if nt == up:
                R, K = range(m - 1, -1, -1), (lambda i: range(i + 1, m))
            else:
                R, K = range(m), (lambda i: range(0, i))
            for i in R:
                if not eq(al, ONE):
                    for j in range(n):
                        setb(i, j, mul(B(i, j), al))
                for kk in K(i):
                    e = A(i, kk) if nt else A(kk, i)
                    if eq(e, Z):
                        continue
                    t = op(e)
                    for j in range(n):
                        setb(i, j, sub(B(i, j), mul(t, B(kk, j))))
                if nonu:
                    r = div(ONE, op(A(i, i)))
                    for j in range(n):
                        setb(i, j, mul(B(i, j), r))
        else:
            if nt and up:
                J, K = range(n), (lambda j: range(j + 1, n))
            elif nt:
                J, K = range(n - 1, -1, -1), (lambda j: range(0, j))
            elif up:
                J, K = range(n - 1, -1, -1), (lambda j: range(j + 1, n))
            else:
                J, K = range(n), (lambda j: range(0, j))
            for i in range(m):
                if nt:
                    if not eq(al, ONE):
                        for j in range(n):
                            setb(i, j, mul(B(i, j), al))
                    for j in J:
                        if eq(B(i, j), Z):
                            continue
                        if nonu:
                            setb(i, j, div(B(i, j), A(j, j)))
                        t = B(i, j)
                        for kk in K(j):
                            setb(i, kk, sub(B(i, kk), mul(t, A(j, kk))))
                else:
                    for j in J:
                        s = mul(B(i, j), al)
                        for kk in K(j):
                            s = sub(s, mul(B(i, kk), op(A(j, kk))))
                        setb(i, j, s)
                        if nonu:
                            setb(i, j, mul(B(i, j), div(ONE, op(A(j, j)))))


def m_rk(kind, uplo, tr, n, k, al, a, tda, b, tdb, be, c, tdc):
    """herk (f06zpc), her2k (f06zrc), syrk (f06zuc), syr2k (f06zwc)."""
    herm = kind in ("herk", "her2k")
    two = kind in ("her2k", "syr2k")
    rb_one = (be == 1.0) if herm else eq(be, ONE)
    rb_zero = (be == 0.0) if herm else eq(be, Z)
    al_zero = (al == 0.0) if kind == "herk" else eq(al, Z)
    if n == 0 or ((al_zero or k == 0) and rb_one):
        return
    part = (lambda i: range(i, n)) if uplo == 0 else (lambda i: range(0, i + 1))

    def rd(i):  # (beta * Re C(i,i), 0), the imaginary part not read
        re = c.v[i * tdc + i][0]
        c.read.add(i * tdc + i)
        return (be * re, 0.0)

    def bscale(i, j):
        if herm:
            return rd(i) if j == i else scale(c[i * tdc + j], be)
        return mul(be, c[i * tdc + j])

    if al_zero:
        for i in range(n):
            for j in part(i):
                c[i * tdc + j] = Z if rb_zero else bscale(i, j)
        return
    A = lambda i, j: a[i * tda + j]
    B = lambda i, j: b[i * tdb + j]
    if tr == 0:
        for i in range(n):
            for j in part(i):
                if not two:
                    s = Z
                    for l in range(k):
                        s = add(s, mul(A(i, l), conj(A(j, l)) if herm else A(j, l)))
                    sa = scale(s, al) if herm else mul(al, s)
                    c[i * tdc + j] = sa if rb_zero else add(sa, bscale(i, j))
                else:
                    s1 = Z
                    s2 = Z
                    for l in range(k):
                        s1 = add(s1, mul(A(i, l), conj(B(j, l)) if herm else B(j, l)))
                        s2 = add(s2, mul(B(i, l), conj(A(j, l)) if herm else A(j, l)))
                    t1 = mul(al, s1)
                    t2 = mul(conj(al) if herm else al, s2)
                    if rb_zero:
                        c[i * tdc + j] = add(t1, t2)
                    else:
                        bc = bscale(i, j)
                        c[i * tdc + j] = add(add(t1, t2), bc) if uplo == 0 else add(t1, add(t2, bc))
    else:
        for i in range(n):
            for j in part(i):
                if rb_zero:
                    c[i * tdc + j] = Z
                elif herm:
                    if j == i:
                        c[i * tdc + j] = rd(i)
                    elif be != 1.0:
                        c[i * tdc + j] = scale(c[i * tdc + j], be)
                elif not rb_one:
                    c[i * tdc + j] = mul(be, c[i * tdc + j])
            for l in range(k):
                if not two:
                    if eq(A(l, i), Z):
                        continue
                    t = scale(conj(A(l, i)), al) if herm else mul(al, A(l, i))
                    for j in part(i):
                        c[i * tdc + j] = add(c[i * tdc + j], mul(t, A(l, j)))
                else:
                    if eq(A(l, i), Z) and eq(B(l, i), Z):
                        continue
                    if herm:
                        t1 = mul(al, conj(A(l, i)))
                        t2 = mul(conj(al), conj(B(l, i)))
                    else:
                        t1 = mul(al, A(l, i))
                        t2 = mul(al, B(l, i))
                    for j in part(i):
                        c[i * tdc + j] = add(c[i * tdc + j], add(mul(t1, B(l, j)), mul(t2, A(l, j))))


# ================================================================ case table
M64 = (1 << 64) - 1


class SplitMix:
    def __init__(self, seed):
        self.s = seed & M64

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & M64
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M64
        return z ^ (z >> 31)


def generated(count, seed):
    g = SplitMix(seed)
    out = []

    def part():
        v = g.next()
        if v % 16 == 0:
            return -0.0 if (v >> 4) & 1 else 0.0
        return (v >> 11) * 2.0 ** -51 - 2.0

    for _ in range(count):
        u = g.next()
        if u % 8 == 0:
            out.append((-0.0 if (u >> 3) & 1 else 0.0, -0.0 if (u >> 4) & 1 else 0.0))
        else:
            re = part()
            out.append((re, part()))
    return out


class Table:
    def __init__(self):
        self.lines = []
        self.counts = {}

    def emit(self, kernel, ints, scalars, inputs, outputs, result=None):
        """inputs: list of (kind, name, data) with kind 'Z', 'D' or ('G', seed, patches);
        outputs: list of (kind, name, data) with kind 'z' or 'd'."""
        idx = self.counts.get(kernel, 0)
        self.counts[kernel] = idx + 1
        L = self.lines
        L.append("@ %s %d" % (kernel, idx))
        L.append("I " + " ".join(str(v) for v in ints))
        L.append("S " + " ".join(hx(v) for v in scalars))
        for kind, name, data in inputs:
            if isinstance(kind, tuple):
                L.append("G %s %d %d" % (name, len(data), kind[1]))
                for p, v in kind[2]:
                    L.append("P %s %d %s %s" % (name, p, hx(v[0]), hx(v[1])))
            elif kind == "Z":
                L.append("Z %s %d %s" % (name, len(data), " ".join(hx(p) for v in data for p in v)))
            else:
                L.append("D %s %d %s" % (name, len(data), " ".join(hx(v) for v in data)))
        given = {name: data for _, name, data in inputs}
        for kind, name, data in outputs:
            old = given[name]
            if kind == "z":
                words = [same_or_hex(p, q) for v, w in zip(data, old) for p, q in zip(v, w)]
            else:
                words = [same_or_hex(v, w) for v, w in zip(data, old)]
            L.append("%s %s %d %s" % (kind, name, len(data), " ".join(words)))
        if result is not None:
            L.append("r " + " ".join(hx(v) for v in result))


T = Table()


def flat(s):
    out = []
    for v in s:
        out.extend(v if isinstance(v, tuple) else (v,))
    return out


def run(kernel, ints, scalars, inputs, model, outs, rng, poison=None, imag_unread=None,
        special=None, gen=None, pre=None):
    """inputs: dict name -> (kind 'Z'/'D', list); model(arrs) -> result tuple or None;
    outs: names of arrays written; poison: fill unread positions (None: random);
    imag_unread: dict name -> positions whose imaginary part is never read;
    special: number of referenced parts to turn into inf/nan; gen: name -> seed."""
    data = {k: list(v[1]) for k, v in inputs.items()}
    patches = {}
    for k, lst in (pre or {}).items():
        for p, v in lst:
            data[k][p] = v
            patches.setdefault(k, []).append(p)

    def once():
        arrs = {k: Arr(v) for k, v in data.items()}
        res = model(arrs)
        return arrs, res

    arrs, res = once()
    if special:
        for _ in range(special):
            cand = [(k, p) for k in sorted(arrs) for p in sorted(arrs[k].read)]
            if not cand:
                break
            k, p = rng.choice(cand)
            v = rng.choice([INF, -INF, NAN])
            if inputs[k][0] == "Z":
                old = data[k][p]
                data[k][p] = (v, old[1]) if rng.random() < 0.5 else (old[0], v)
            else:
                data[k][p] = v
        arrs, res = once()
    if poison is None:
        poison = rng.random() < 0.5
    if poison:
        for k in sorted(arrs):
            read = arrs[k].read
            for p in range(len(data[k])):
                if p in read:
                    continue
                v = rng.choice([NAN, INF, -INF, 2.0 ** 1000])
                if inputs[k][0] == "Z":
                    data[k][p] = (v, rng.choice([NAN, -v]))
                else:
                    data[k][p] = v
                patches.setdefault(k, []).append(p)
        for k, ps in (imag_unread or {}).items():
            for p in ps:
                data[k][p] = (data[k][p][0], NAN)
                patches.setdefault(k, []).append(p)
        before = {k: set(a.read) for k, a in arrs.items()}
        arrs, res = once()
        assert all(before[k] == arrs[k].read for k in arrs), kernel
    ins = []
    for k, v in inputs.items():
        if gen and k in gen:
            ins.append((("G", gen[k], [(p, data[k][p]) for p in sorted(set(patches.get(k, [])))]),
                        k, data[k]))
        else:
            ins.append((v[0], k, data[k]))
    outputs = [(inputs[k][0].lower(), k, arrs[k].v) for k in outs]
    T.emit(kernel, ints, flat(scalars), ins, outputs, None if res is None else flat(res))


# ------------------------------------------------------------ random values
def make_rng(name):
    return random.Random("complex-kernels-" + name)


def rval(rng):
    u = rng.random()
    if u < 0.12:
        return rng.choice([0.0, -0.0])
    if u < 0.3:
        return float(rng.randint(-3, 3))
    # Full precision over a spread of binades, so that sums round and their
    # order shows in the last bits.
    return rng.uniform(-2, 2) * 2.0 ** rng.randint(-8, 8)


def rc(rng, zs=0.2):
    if rng.random() < zs:
        return (rng.choice([0.0, -0.0]), rng.choice([0.0, -0.0]))
    return (rval(rng), rval(rng))


def rscal(rng):
    if rng.random() < 0.5:
        return rc(rng, 0)
    return rng.choice([Z, ONE, (-0.0, 0.0), (1.0, -0.0), (0.0, -0.0), (2.0, 0.0), (0.0, 1.0)])


def rreal(rng):
    return rng.choice([0.0, -0.0, 1.0, -1.0, 2.0, -0.5, rng.uniform(-2, 2), rng.uniform(-2, 2)])


def rvec(rng, n, inc):
    return [rc(rng) for _ in range(max(1, (n - 1) * abs(inc) + 1) if n > 0 else 1)]


def rmat(rng, rows, td):
    return [rc(rng) for _ in range(max(1, rows * td))]


def special_count(rng):
    return 1 if rng.random() < 0.15 else 0


# ---------------------------------------------------------------- level 1
def gen_level1():
    rng = make_rng("level1")
    for it in range(32):
        n = rng.choice([0, 1, 2, 3, 4, 5, 7])
        incx = rng.choice([1, 1, 2, -1, -2, 0])
        incy = rng.choice([1, 1, 3, -1, 0])
        x = rvec(rng, n, incx)
        y = rvec(rng, n, incy)
        sp = special_count(rng)
        run("f06gbc", [n, incx, incy], [], {"x": ("Z", x), "y": ("Z", y)},
            lambda A: (m_gbc(n, A["x"], incx, A["y"], incy),), [], rng, special=sp)
        al = rscal(rng)
        run("f06gcc", [n, incx, incy], [al], {"x": ("Z", x), "y": ("Z", y)},
            lambda A: m_gcc(n, al, A["x"], incx, A["y"], incy), ["y"], rng, special=sp)
        c = rng.choice([ONE, (1.0, -0.0), rc(rng, 0), (rng.uniform(-1, 1), 0.0), (0.0, 0.6)])
        s = rng.choice([Z, (-0.0, 0.0), rc(rng, 0), (rng.uniform(-1, 1), 0.0), (0.0, 0.8)])
        run("f06hpc", [n, incx, incy], [c, s], {"x": ("Z", x), "y": ("Z", y)},
            lambda A: m_hpc(n, A["x"], incx, A["y"], incy, c, s), ["x", "y"], rng, special=sp)
        # Origin-rule kernels: no zero stride.
        ox = incx if incx != 0 else rng.choice([1, -3])
        x = rvec(rng, n, ox)
        run("f06gdc", [n, ox], [al], {"x": ("Z", x)},
            lambda A: m_gdc(n, al, A["x"], ox), ["x"], rng, special=sp)
        ral = rreal(rng)
        run("f06jdc", [n, ox], [ral], {"x": ("Z", x)},
            lambda A: m_jdc(n, ral, A["x"], ox), ["x"], rng, special=sp)
        sc0, sq0 = rng.choice([(0.0, 1.0), (0.0, 1.0), (1.5, 2.0), (3.0, 1.25)])
        run("f06kjc", [n, ox], [], {"x": ("Z", x), "ssq": ("D", [sc0, sq0])},
            lambda A: kjc_model(n, A["x"], ox, A["ssq"]), ["ssq"], rng, special=sp)
        run("f06jjc", [n, ox], [], {"x": ("Z", x)},
            lambda A: (m_jjc(n, A["x"], ox),), [], rng)
        run("f06jkc", [n, ox], [], {"x": ("Z", x)},
            lambda A: (m_jkc(n, A["x"], ox),), [], rng, special=sp)
        run("f06jmc", [n, ox], [], {"x": ("Z", x)},
            lambda A: (float(m_jmc(n, A["x"], ox)),), [], rng)
        run("f06hgc", [n, ox], [], {"x": ("Z", x)},
            lambda A: m_hgc(n, A["x"], ox), ["x"], rng)
        run("f06hbc", [n, ox], [al], {"x": ("Z", x)},
            lambda A: m_hbc(n, al, A["x"], ox), ["x"], rng)


    # The norm and the sum of squares with infinite and NaN parts: one or
    # more infinities give flmax, a NaN gives NaN.
    I = INF
    fixed = [[(I, 0.0)], [(-I, 1.0), (2.0, 0.0)], [(I, -I)], [(1.0, I), (3.0, -I)],
             [(NAN, 0.0)], [(1.0, 2.0), (0.0, NAN)], [(I, 0.0), (NAN, 1.0)], [(NAN, I)],
             [(3.0, 4.0), (-I, 0.0), (5.0, I)], [(2.0 ** 1000, 2.0 ** 1000), (2.0 ** 1023, 0.0)]]
    for x in fixed:
        n = len(x)
        run("f06jjc", [n, 1], [], {"x": ("Z", x)}, lambda A: (m_jjc(n, A["x"], 1),), [], rng,
            poison=False)
        run("f06kjc", [n, 1], [], {"x": ("Z", x), "ssq": ("D", [0.0, 1.0])},
            lambda A: kjc_model(n, A["x"], 1, A["ssq"]), ["ssq"], rng, poison=False)
    rng = make_rng("level1-special")
    for it in range(16):
        n = rng.choice([1, 2, 3, 5])
        ox = rng.choice([1, 2, -1, -3])
        x = rvec(rng, n, ox)
        sp = rng.choice([1, 2, 3])
        run("f06jjc", [n, ox], [], {"x": ("Z", x)}, lambda A: (m_jjc(n, A["x"], ox),), [], rng,
            special=sp)
        sc0, sq0 = rng.choice([(0.0, 1.0), (1.5, 2.0), (INF, 1.0), (NAN, 1.0)])
        run("f06kjc", [n, ox], [], {"x": ("Z", x), "ssq": ("D", [sc0, sq0])},
            lambda A: kjc_model(n, A["x"], ox, A["ssq"]), ["ssq"], rng, special=sp)


def kjc_model(n, x, inc, ssq):
    sc, sq = m_kjc(n, x, inc, ssq[0], ssq[1])
    ssq[0] = sc
    ssq[1] = sq


# -------------------------------------------------------------- rotations
def gen_rotations():
    rng = make_rng("rotations")
    # Guarded quotient, rotation from a tangent, rotation generator.
    pairs = [((1.0, 2.0), (3.0, 4.0)), (Z, Z), (Z, (1.0, 1.0)), ((1.0, 0.0), Z),
             ((1e300, 1e300), (1e-10, 0.0)), ((1.0, 1.0), (1.0, 1.0)), ((3.0, 0.0), (-0.0, 2.0)),
             ((1e308, -1e308), (1e-300, 2e-300)), ((-5.0, 1e-300), (0.0, -0.0)),
             ((2.0 ** 1021, 1.0), (3.0, -2.0))]
    for _ in range(22):
        pairs.append((rc(rng, 0.1), rc(rng, 0.1)))
    for a, b in pairs:
        run("f06clc", [], [a, b], {}, lambda A: m_clc_flat(a, b), [], rng, poison=False)
    tans = [(0.75, 0.0), (1e9, 0.0), (0.0, 1e-9), Z, (3.0, -4.0), (-1e-8, 1e-9), (1e8, 1e8)]
    for _ in range(12):
        tans.append(rc(rng, 0.1))
    for t in tans:
        run("f06ccc", [], [t], {}, lambda A: m_ccc_flat(t), [], rng, poison=False)
    cac = [((4.0, 0.0), (3.0, 0.0)), ((0.0, 1.0), (1.0, 0.0)), ((2.0, 3.0), Z), (Z, (3.0, 0.0)),
           (Z, (0.0, -3.0)), ((1.0, -0.0), (2.0, 5.0))]
    for _ in range(18):
        cac.append((rc(rng, 0.15), rc(rng, 0.1)))
    # a negligible beside b: b/a out of range with a != 0.
    cac += [((1e-300, -2e-300), (1e300, 3e299)), ((-0.0, 5e-310), (2.0, -7.0)),
            ((1e-310, 0.0), (3.0, 4.0)), ((-3e-308, 1e-320), (-1e300, -1e300)),
            (Z, (-1e-300, 2e-300)), ((0.0, -0.0), (2.0 ** 1022, -(2.0 ** 1022)))]
    for a, b in cac:
        check_rotation(a, b)
        run("f06cac", [], [], {"ab": ("Z", [a, b])}, lambda A: cac_model(A["ab"]), ["ab"], rng,
            poison=False)
    for it in range(30):
        piv = rng.choice([2, 2, 3, 3, 1])
        dr = rng.choice([0, 1])
        n = rng.choice([0, 1, 2, 3, 4, 5])
        incx = rng.choice([1, 1, 2])
        x = rvec(rng, n, incx)
        al = rc(rng, 0.15)
        run("f06hqc", [piv, dr, n, incx], [], {"alpha": ("Z", [al]), "x": ("Z", x),
                                               "c": ("D", [rval(rng) for _ in range(max(n, 1))]),
                                               "s": ("Z", [rc(rng) for _ in range(max(n, 1))])},
            lambda A: m_hqc(piv, dr, n, A["alpha"], A["x"], incx, A["c"], A["s"]),
            ["alpha", "x", "c", "s"], rng)
    # Rotation sequences on a matrix.
    for it in range(36):
        side = rng.choice([0, 1])
        piv = rng.choice([0, 1, 2])
        dr = rng.choice([0, 1])
        m = rng.randint(1, 5)
        n = rng.randint(1, 5)
        lim = m if side == 0 else n
        k1 = rng.randint(1, max(1, lim - 1))
        k2 = rng.randint(k1 + 1, lim + 1) if rng.random() < 0.9 else rng.randint(0, lim + 1)
        tda = n + rng.randint(0, 1)
        nk = max(k1, k2, 1)
        c = [rng.choice([1.0, 0.0, rng.uniform(-1, 1), rng.uniform(-1, 1)]) for _ in range(nk)]
        s = [rng.choice([Z, (0.0, -0.0), rc(rng, 0), rc(rng, 0)]) for _ in range(nk)]
        sr = [rng.choice([0.0, -0.0, rng.uniform(-1, 1), rng.uniform(-1, 1)]) for _ in range(nk)]
        a = rmat(rng, m, tda)
        sp = special_count(rng)
        run("f06txc", [side, piv, dr, m, n, k1, k2, tda], [],
            {"c": ("D", c), "s": ("Z", s), "a": ("Z", a)},
            lambda A: m_seq(False, side, piv, dr, m, n, k1, k2, A["c"], A["s"], A["a"], tda),
            ["a"], rng, special=sp)
        run("f06vxc", [side, piv, dr, m, n, k1, k2, tda], [],
            {"c": ("D", c), "s": ("D", sr), "a": ("Z", a)},
            lambda A: m_seq(True, side, piv, dr, m, n, k1, k2, A["c"], A["s"], A["a"], tda),
            ["a"], rng, special=sp)
    for it in range(24):
        side = rng.choice([0, 1])
        n = rng.randint(2, 5)
        tda = n + rng.randint(0, 1)
        k1 = rng.randint(1, n - 1)
        k2 = rng.randint(k1 + 1, n)
        c = [rng.choice([1.0, rng.uniform(0, 1), rng.uniform(0, 1)]) for _ in range(n)]
        s = [rng.choice([Z, rc(rng, 0), rc(rng, 0)]) for _ in range(n)]
        a = rmat(rng, n, tda)
        run("f06ttc", [side, n, k1, k2, tda], [],
            {"c": ("D", c), "s": ("Z", s), "a": ("Z", a)},
            lambda A: m_ttc(side, n, k1, k2, A["c"], A["s"], A["a"], tda), ["a", "c", "s"], rng)


def m_clc_flat(a, b):
    v, f = m_clc(a, b)
    return (v, float(f))


def m_ccc_flat(t):
    c, s = m_ccc(t)
    return (c, s)


def check_rotation(a, b):
    """The generated rotation is unitary and takes (a, b) to (a', 0) with
    |a'| = |(a, b)|, checked in exact rationals on the model's own output."""
    from fractions import Fraction as F
    na, t, c, s = m_cac(a, b)
    if b[0] == 0.0 and b[1] == 0.0:
        return
    c, sr, si = F(c), F(s[0]), F(s[1])
    ar, ai, br, bi = F(a[0]), F(a[1]), F(b[0]), F(b[1])
    assert abs(c * c + sr * sr + si * si - 1) < F(1, 2 ** 50), (a, b)
    # (c a + conj(s) b, c b - s a)
    ur = c * ar + (sr * br + si * bi)
    ui = c * ai + (sr * bi - si * br)
    vr = c * br - (sr * ar - si * ai)
    vi = c * bi - (sr * ai + si * ar)
    norm2 = ar * ar + ai * ai + br * br + bi * bi
    tol = norm2 / 2 ** 96
    assert vr * vr + vi * vi <= tol, (a, b)
    assert (ur - F(na[0])) ** 2 + (ui - F(na[1])) ** 2 <= tol, (a, b)
    assert abs(F(na[0]) ** 2 + F(na[1]) ** 2 - norm2) <= norm2 / 2 ** 48, (a, b)
    if a[0] == 0.0 and a[1] == 0.0:
        # a = 0: c vanishes (1/flmax), the new a is the real value |b|.
        assert c < F(1, 2 ** 1000) and na[1] == 0.0 and na[0] > 0.0, (a, b)


def cac_model(ab):
    a, b, c, s = m_cac(ab[0], ab[1])
    ab[0] = a
    ab[1] = b
    return (c, s)


# ---------------------------------------------------------------- level 2
INCS = [1, 1, -1, 2, -3]


def gen_level2():
    rng = make_rng("level2")
    for it in range(24):
        tr = rng.choice([0, 1, 2])
        m = rng.randint(0, 5)
        n = rng.randint(0, 5)
        tda = max(1, n) + rng.randint(0, 1)
        al = rscal(rng)
        be = rscal(rng)
        incx = rng.choice(INCS)
        incy = rng.choice(INCS)
        lx, ly = (n, m) if tr == 0 else (m, n)
        a = rmat(rng, m, tda)
        x = rvec(rng, lx, incx)
        y = rvec(rng, ly, incy)
        sp = special_count(rng)
        run("f06sac", [tr, m, n, tda, incx, incy], [al, be],
            {"a": ("Z", a), "x": ("Z", x), "y": ("Z", y)},
            lambda A: m_gbmv(False, tr, m, n, 0, 0, al, A["a"], tda, A["x"], incx, be, A["y"], incy),
            ["y"], rng, special=sp)
        kl = rng.randint(0, 3)
        ku = rng.randint(0, 3)
        tdb = kl + ku + 1 + rng.randint(0, 1)
        ab = rmat(rng, m, tdb)
        run("f06sbc", [tr, m, n, kl, ku, tdb, incx, incy], [al, be],
            {"a": ("Z", ab), "x": ("Z", x), "y": ("Z", y)},
            lambda A: m_gbmv(True, tr, m, n, kl, ku, al, A["a"], tdb, A["x"], incx, be, A["y"], incy),
            ["y"], rng, special=sp)
        uplo = rng.choice([0, 1])
        x = rvec(rng, n, incx)
        y = rvec(rng, n, incy)
        a = rmat(rng, n, tda)
        diag = {"a": [i * tda + i for i in range(n)]}
        run("f06scc", [uplo, n, tda, incx, incy], [al, be],
            {"a": ("Z", a), "x": ("Z", x), "y": ("Z", y)},
            lambda A: m_hemv(uplo, n, n, al, lambda i, j: i * tda + j, A["a"], A["x"], incx, be,
                             A["y"], incy, False), ["y"], rng, imag_unread=diag, special=sp)
        k = rng.randint(0, 3)
        tdk = k + 1 + rng.randint(0, 1)
        ak = rmat(rng, n, tdk)
        pos = (lambda i, j: i * tdk + j - i) if uplo == 0 else (lambda i, j: i * tdk + k + j - i)
        run("f06sdc", [uplo, n, k, tdk, incx, incy], [al, be],
            {"a": ("Z", ak), "x": ("Z", x), "y": ("Z", y)},
            lambda A: m_hemv(uplo, n, k, al, pos, A["a"], A["x"], incx, be, A["y"], incy, False),
            ["y"], rng, imag_unread={"a": [pos(i, i) for i in range(n)]}, special=sp)
        ap = [rc(rng) for _ in range(max(1, n * (n + 1) // 2))]
        ppos = (lambda i, j: i * (2 * n - i - 1) // 2 + j) if uplo == 0 else \
            (lambda i, j: i * (i + 1) // 2 + j)
        run("f06sec", [uplo, n, incx, incy], [al, be],
            {"ap": ("Z", ap), "x": ("Z", x), "y": ("Z", y)},
            lambda A: m_hemv(uplo, n, n, al, ppos, A["ap"], A["x"], incx, be, A["y"], incy, True),
            ["y"], rng, imag_unread={"ap": [ppos(i, i) for i in range(n)]}, special=sp)
    # Triangular products and solves.
    for it in range(24):
        uplo = rng.choice([0, 1])
        tr = rng.choice([0, 1, 2])
        diag = rng.choice([0, 1])
        n = rng.randint(0, 5)
        incx = rng.choice(INCS)
        x = rvec(rng, n, incx)
        tda = max(1, n) + rng.randint(0, 1)
        a = rmat(rng, n, tda)
        sp = special_count(rng)
        for solve, f in [(False, "f06sfc"), (True, "f06sjc")]:
            run(f, [uplo, tr, diag, n, tda, incx], [], {"a": ("Z", a), "x": ("Z", x)},
                lambda A: m_tr(solve, uplo, tr, diag, n, max(0, n - 1), lambda i, j: i * tda + j,
                               A["a"], A["x"], incx), ["x"], rng, special=sp)
        k = rng.randint(0, 3)
        tdk = k + 1 + rng.randint(0, 1)
        ab = rmat(rng, n, tdk)
        pos = (lambda i, j: i * tdk + j - i) if uplo == 0 else (lambda i, j: i * tdk + k + j - i)
        for solve, f in [(False, "f06sgc"), (True, "f06skc")]:
            run(f, [uplo, tr, diag, n, k, tdk, incx], [], {"a": ("Z", ab), "x": ("Z", x)},
                lambda A: m_tr(solve, uplo, tr, diag, n, k, pos, A["a"], A["x"], incx), ["x"], rng,
                special=sp)
        ap = [rc(rng) for _ in range(max(1, n * (n + 1) // 2))]
        ppos = (lambda i, j: i * (2 * n - i - 1) // 2 + j) if uplo == 0 else \
            (lambda i, j: i * (i + 1) // 2 + j)
        for solve, f in [(False, "f06shc"), (True, "f06slc")]:
            run(f, [uplo, tr, diag, n, incx], [], {"ap": ("Z", ap), "x": ("Z", x)},
                lambda A: m_tr(solve, uplo, tr, diag, n, max(0, n - 1), ppos, A["ap"], A["x"], incx),
                ["x"], rng, special=sp)
    # Rank-one and rank-two updates.
    for it in range(24):
        m = rng.randint(0, 5)
        n = rng.randint(0, 5)
        incx = rng.choice(INCS)
        incy = rng.choice(INCS)
        al = rscal(rng)
        tda = max(1, n) + rng.randint(0, 1)
        x = rvec(rng, m, incx)
        y = rvec(rng, n, incy)
        a = rmat(rng, m, tda)
        sp = special_count(rng)
        for cj, f in [(False, "f06smc"), (True, "f06snc")]:
            run(f, [m, n, incx, incy, tda], [al], {"x": ("Z", x), "y": ("Z", y), "a": ("Z", a)},
                lambda A: m_ger(cj, m, n, al, A["x"], incx, A["y"], incy, A["a"], tda), ["a"], rng,
                special=sp)
        uplo = rng.choice([0, 1])
        x = rvec(rng, n, incx)
        y = rvec(rng, n, incy)
        a = rmat(rng, n, tda)
        ral = rreal(rng)
        dg = {"a": [i * tda + i for i in range(n)]}
        run("f06spc", [uplo, n, incx, tda], [ral], {"x": ("Z", x), "a": ("Z", a)},
            lambda A: m_her(uplo, n, ral, A["x"], incx, A["a"], lambda i: i * tda), ["a"], rng,
            imag_unread=dg if ral != 0.0 and n > 0 else None, special=sp)
        ap = [rc(rng) for _ in range(max(1, n * (n + 1) // 2))]
        row = (lambda i: i * (2 * n - i - 1) // 2) if uplo == 0 else (lambda i: i * (i + 1) // 2)
        dgp = {"ap": [row(i) + i for i in range(n)]}
        run("f06sqc", [uplo, n, incx], [ral], {"x": ("Z", x), "ap": ("Z", ap)},
            lambda A: m_her(uplo, n, ral, A["x"], incx, A["ap"], row), ["ap"], rng,
            imag_unread=dgp if ral != 0.0 and n > 0 else None, special=sp)
        live = not eq(al, Z) and n > 0
        run("f06src", [uplo, n, incx, incy, tda], [al],
            {"x": ("Z", x), "y": ("Z", y), "a": ("Z", a)},
            lambda A: m_her2(uplo, n, al, A["x"], incx, A["y"], incy, A["a"], lambda i: i * tda),
            ["a"], rng, imag_unread=dg if live else None, special=sp)
        run("f06ssc", [uplo, n, incx, incy], [al], {"x": ("Z", x), "y": ("Z", y), "ap": ("Z", ap)},
            lambda A: m_her2(uplo, n, al, A["x"], incx, A["y"], incy, A["ap"], row), ["ap"], rng,
            imag_unread=dgp if live else None, special=sp)


# ---------------------------------------------------------------- level 3
def gen_level3():
    rng = make_rng("level3")
    sizes = [0, 1, 2, 3, 4, 5]
    for it in range(32):
        ta = rng.choice([0, 1, 2])
        tb = rng.choice([0, 1, 2])
        m, n, k = rng.choice(sizes), rng.choice(sizes), rng.choice(sizes)
        al = rscal(rng)
        be = rscal(rng)
        tda = max(1, k if ta == 0 else m) + rng.randint(0, 1)
        tdb = max(1, n if tb == 0 else k) + rng.randint(0, 1)
        tdc = max(1, n) + rng.randint(0, 1)
        a = rmat(rng, m if ta == 0 else k, tda)
        b = rmat(rng, k if tb == 0 else n, tdb)
        c = rmat(rng, m, tdc)
        run("f06zac", [ta, tb, m, n, k, tda, tdb, tdc], [al, be],
            {"a": ("Z", a), "b": ("Z", b), "c": ("Z", c)},
            lambda A: m_gemm(ta, tb, m, n, k, al, A["a"], tda, A["b"], tdb, be, A["c"], tdc), ["c"],
            rng, special=special_count(rng))
    for it in range(24):
        side = rng.choice([0, 1])
        uplo = rng.choice([0, 1])
        m, n = rng.choice(sizes), rng.choice(sizes)
        al = rscal(rng)
        be = rscal(rng)
        od = m if side == 0 else n
        tda = max(1, od) + rng.randint(0, 1)
        tdb = max(1, n) + rng.randint(0, 1)
        tdc = max(1, n) + rng.randint(0, 1)
        a = rmat(rng, od, tda)
        b = rmat(rng, m, tdb)
        c = rmat(rng, m, tdc)
        sp = special_count(rng)
        for herm, f in [(True, "f06zcc"), (False, "f06ztc")]:
            run(f, [side, uplo, m, n, tda, tdb, tdc], [al, be],
                {"a": ("Z", a), "b": ("Z", b), "c": ("Z", c)},
                lambda A: m_hemm(herm, side, uplo, m, n, al, A["a"], tda, A["b"], tdb, be, A["c"],
                                 tdc), ["c"], rng, special=sp,
                imag_unread={"a": [i * tda + i for i in range(od)]} if herm else None)
        ta = rng.choice([0, 1, 2])
        diag = rng.choice([0, 1])
        for solve, f in [(False, "f06zfc"), (True, "f06zjc")]:
            run(f, [side, uplo, ta, diag, m, n, tda, tdb], [al],
                {"a": ("Z", a), "b": ("Z", b)},
                lambda A: m_trmm(solve, side, uplo, ta, diag, m, n, al, A["a"], tda, A["b"], tdb),
                ["b"], rng, special=sp)
    for it in range(56):
        kind = ["herk", "her2k", "syrk", "syr2k"][it % 4]
        f = {"herk": "f06zpc", "her2k": "f06zrc", "syrk": "f06zuc", "syr2k": "f06zwc"}[kind]
        uplo = rng.choice([0, 1])
        herm = kind.startswith("her")
        tr = rng.choice([0, 2] if herm else [0, 1])
        n, k = rng.choice(sizes), rng.choice(sizes)
        ka = max(1, k if tr == 0 else n)
        tda = ka + rng.randint(0, 1)
        tdb = ka + rng.randint(0, 1)
        tdc = max(1, n) + rng.randint(0, 1)
        rows = n if tr == 0 else k
        a = rmat(rng, rows, tda)
        b = rmat(rng, rows, tdb)
        c = rmat(rng, n, tdc)
        al = rreal(rng) if kind == "herk" else rscal(rng)
        be = rreal(rng) if herm else rscal(rng)
        ins = {"a": ("Z", a)}
        if kind in ("her2k", "syr2k"):
            ins["b"] = ("Z", b)
        ins["c"] = ("Z", c)
        run(f, [uplo, tr, n, k, tda] + ([tdb] if "b" in ins else []) + [tdc], [al, be], ins,
            lambda A: m_rk(kind, uplo, tr, n, k, al, A["a"], tda, A.get("b"), tdb, be, A["c"], tdc),
            ["c"], rng, special=special_count(rng),
            imag_unread={"c": [i * tdc + i for i in range(n)]} if herm else None)


def gen_gemm_blocked():
    """General products large enough for the blocked path, with generated data."""
    rng = make_rng("gemm-blocked")
    shapes = [
        (0, 0, 40, 40, 40, (1.25, -0.5), (0.75, 0.25)),
        (2, 1, 20, 20, 20, (-0.5, 1.5), (0.0, 0.0)),
        (1, 0, 17, 19, 13, (0.0, 1.0), (1.0, 0.0)),
        (0, 2, 16, 16, 16, (1.0, 0.0), (-2.0, 0.5)),
        (2, 0, 4, 6, 200, (0.5, -0.25), (0.0, 0.0)),
        (0, 1, 5, 4, 205, (1.5, 0.5), (1.0, -0.0)),
        (1, 2, 9, 11, 45, (-1.0, 0.0), (0.5, 0.5)),
    ]
    for idx, (ta, tb, m, n, k, al, be) in enumerate(shapes):
        tda = (k if ta == 0 else m) + (1 if idx % 2 else 0)
        tdb = (n if tb == 0 else k)
        tdc = n + (1 if idx % 3 == 0 else 0)
        ra, rb = (m, k) if ta == 0 else (k, m)
        na = ra * tda
        nb = (k if tb == 0 else n) * tdb
        nc = m * tdc
        seeds = {"a": 1000 + 3 * idx, "b": 1001 + 3 * idx, "c": 1002 + 3 * idx}
        pre = {}
        if eq(be, Z):
            # beta zero: the old C is never read.
            pre["c"] = [(rng.randrange(nc), (NAN, NAN)), (rng.randrange(nc), (INF, 1.0))]
        if tb == 0:
            # A zero element of A keeps its row of B out: an infinity there
            # must not reach that row of C (and reaches the others).
            i, l = rng.randrange(m), rng.randrange(k)
            pa = i * tda + l if ta == 0 else l * tda + i
            pre["a"] = [(pa, (0.0, -0.0))]
            pre["b"] = [(l * tdb + rng.randrange(n), (INF, 0.5))]
        run("f06zac", [ta, tb, m, n, k, tda, tdb, tdc], [al, be],
            {"a": ("Z", generated(na, seeds["a"])), "b": ("Z", generated(nb, seeds["b"])),
             "c": ("Z", generated(nc, seeds["c"]))},
            lambda A: m_gemm(ta, tb, m, n, k, al, A["a"], tda, A["b"], tdb, be, A["c"], tdc), ["c"],
            rng, poison=False, gen=seeds, pre=pre)


def main():
    gen_level1()
    gen_rotations()
    gen_level2()
    gen_level3()
    gen_gemm_blocked()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "complex_kernels_bits.txt"), "w") as f:
        f.write("# Exact-bit reference for the complex kernels; made by complex_kernels_bits.py.\n")
        for line in T.lines:
            f.write(line + "\n")
    for k in sorted(T.counts):
        print(k, T.counts[k])


if __name__ == "__main__":
    main()
