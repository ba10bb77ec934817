"""Reference values for the complex arithmetic tests (complex_test.cpp).

Run by hand: python3 tests/data/complex_reference.py > tests/data/complex_reference.txt

Every input is a double; every reference is the exact function value at
those doubles, computed with mpmath at 300 bits and rounded once to the
nearest double (Fraction conversion, so subnormal results round correctly).
Points on branch cuts and other signed-zero cases are not listed here: the
tests check them by hand against the routines' own branch rules.

One line per case:
    name mode tol a.re a.im b.re b.im ref.re ref.im
with every value a hex float. A real second argument (x, or the integer n)
is in b.re. mode: c = each part within tol ulps of its own reference,
n = each part within tol ulps of the modulus of the reference, r = a real
result in ref.re. tol is the allowance in units of 2^-53 (plus tol units of
the smallest subnormal); where the formula's error grows with the size of
the data (powers, the tangent near its poles) tol is derived from it.
"""
import math
import random
from fractions import Fraction

import mpmath as mp

mp.mp.prec = 300
rng = random.Random(20240503)
lines = []


def to_double(x):
    """x (mpf) rounded once to the nearest double."""
    if mp.isinf(x) or mp.isnan(x):
        return float(x)
    if x == 0 or abs(x) < mp.mpf(2) ** -1100:
        return math.copysign(0.0, float(mp.sign(x)) if x != 0 else 1.0)
    if abs(x) > mp.mpf(2) ** 1100:
        return math.copysign(math.inf, float(mp.sign(x)))
    man, exp = mp.mpf(x).man_exp  # man is the magnitude
    f = Fraction(int(man)) * (Fraction(2) ** int(exp)) if exp >= 0 else Fraction(int(man), 2 ** int(-exp))
    if x < 0:
        f = -f
    try:
        return float(f)
    except OverflowError:
        return math.copysign(math.inf, f)


def h(v):
    return float(v).hex()


def emit(name, mode, tol, a, b, ref):
    ar, ai = a
    br, bi = b
    if isinstance(ref, mp.mpc):
        rr, ri = to_double(ref.real), to_double(ref.imag)
    else:
        rr, ri = to_double(mp.mpf(ref)), 0.0
    lines.append(" ".join([name, mode, "%g" % tol, h(ar), h(ai), h(br), h(bi), h(rr), h(ri)]))


def C(z):
    return mp.mpc(mp.mpf(z[0]), mp.mpf(z[1]))


def rnd_num(lo_exp, hi_exp):
    """A random double with random sign and magnitude 10^[lo_exp, hi_exp]."""
    m = 10 ** rng.uniform(lo_exp, hi_exp)
    return m if rng.random() < 0.5 else -m


def rnd_z(lo_exp=-3, hi_exp=3):
    return (rnd_num(lo_exp, hi_exp), rnd_num(lo_exp, hi_exp))


# Arithmetic.
for _ in range(40):
    a, b = rnd_z(-20, 20), rnd_z(-20, 20)
    emit("a02cac", "c", 1, a, b, C(a) + C(b))
    emit("a02cbc", "c", 1, a, b, C(a) - C(b))
for _ in range(60):
    a, b = rnd_z(-150, 150), rnd_z(-150, 150)
    emit("a02ccc", "n", 4, a, b, C(a) * C(b))
for _ in range(60):  # parts of like size: both products count, and cancel
    a, b = rnd_z(-1, 1), rnd_z(-1, 1)
    emit("a02ccc", "n", 4, a, b, C(a) * C(b))
for _ in range(80):
    a, b = rnd_z(-100, 100), rnd_z(-100, 100)
    emit("a02cdc", "n", 8, a, b, C(a) / C(b))
# Quotients whose divisor's parts lie far apart, or near the ends of the range.
for a, b in [((1.0, 2.0), (1e-300, 3.0)), ((1.0, 2.0), (3.0, 1e-300)), ((5.0, -7.0), (1e300, 2e300)),
             ((1e300, 1e300), (1e300, -1e300)), ((1e-300, 2e-300), (3e-300, 1e-300)),
             ((3.0, 4.0), (1e154, 1e154)), ((2.0, 1.0), (4.0, 4.0)), ((1.0, 0.5), (-4.0, 4.0))]:
    emit("a02cdc", "n", 8, a, b, C(a) / C(b))

# Modulus and argument.
for _ in range(40):
    z = rnd_z(-300, 300)
    emit("a02dbc", "r", 3, z, (0.0, 0.0), abs(C(z)))
    emit("a02dac", "r", 2, z, (0.0, 0.0), mp.arg(C(z)))
for z in [(3e-300, 4e-300), (1e308, 1e308), (1.5e308, 1e307), (-1e-5, 1e300), (1.0, 1e-8), (1e-200, 1e-190)]:
    emit("a02dbc", "r", 3, z, (0.0, 0.0), abs(C(z)))

# Square root, all quadrants, scaled and unscaled branches, and the top of
# the range (where the halved sum overflows).
for _ in range(60):
    z = rnd_z(-150, 150)
    emit("a02dcc", "c", 8, z, (0.0, 0.0), mp.sqrt(C(z)))
for _ in range(30):
    z = (rng.uniform(-1, 1), rng.uniform(-3, 3))
    emit("a02dcc", "c", 8, z, (0.0, 0.0), mp.sqrt(C(z)))
big = 1.7976931348623157e308
for z in [(big, big), (-big, big), (big, -big), (-big, -big), (1.5e308, 1.0e308), (-1.2e308, 1.6e308),
          (1e308, 1e308), (1.0, big), (0.5, -big), (-big, 1.0), (big, 1e-300), (1e-300, 1e-300),
          (-1e-300, 2e-300), (1e-300, -1.0), (-1.0, 1e-300), (1.0000000000000002, 1e-5)]:
    emit("a02dcc", "c", 8, z, (0.0, 0.0), mp.sqrt(C(z)))

def ipow(z, n):
    # exp(n log z) at 300 bits: exact powering of a 2^31 exponent is too big.
    return mp.exp(n * mp.log(C(z)))


# Integer powers: the error of repeated squaring grows with |n|.
for _ in range(40):
    n = rng.randint(-40, 40)
    z = rnd_z(-1, 1) if abs(n) < 20 else (rng.uniform(-1.2, 1.2), rng.uniform(-1.2, 1.2))
    if abs(C(z)) ** n > 1e300 or abs(C(z)) ** n < 1e-300:
        continue
    emit("a02ddc", "n", 4 * (abs(n) + 2), z, (float(n), 0.0), ipow(z, n))
for n in [1000, -1000, 65535, 2 ** 20 + 3, -(2 ** 20 + 3), 2147483647, -2147483647, -2147483648]:
    th = rng.uniform(-3, 3)
    z = (math.cos(th), math.sin(th))
    emit("a02ddc", "n", 4 * (abs(n) + 2), z, (float(n), 0.0), ipow(z, n))

# Logarithm, away from |z| = 1 where the real part is a small difference.
for _ in range(40):
    z = rnd_z(0.3, 300) if rng.random() < 0.5 else rnd_z(-300, -0.3)
    emit("a02dgc", "n", 4, z, (0.0, 0.0), mp.log(C(z)))
for _ in range(40):
    z = rnd_z(0.3, 2) if rng.random() < 0.5 else rnd_z(-2, -0.3)
    emit("a02dgc", "n", 4, z, (0.0, 0.0), mp.log(C(z)))

# Exponential, sine and cosine: each part a product of accurate factors.
for _ in range(40):
    z = (rng.uniform(-700, 700), rnd_num(-3, 3))
    emit("a02dhc", "c", 4, z, (0.0, 0.0), mp.exp(C(z)))
for _ in range(40):
    z = (rnd_num(-3, 2), rng.uniform(-700, 700) if rng.random() < 0.3 else rnd_num(-3, 1))
    emit("a02djc", "c", 4, z, (0.0, 0.0), mp.sin(C(z)))
    emit("a02dkc", "c", 4, z, (0.0, 0.0), mp.cos(C(z)))


# Tangent: cos 2x + cosh 2y cancels near the poles, so the allowance grows
# with (|cos 2x| + cosh 2y) / |cos 2x + cosh 2y|.
def tan_tol(z):
    x2, y2 = mp.mpf(2 * z[0]), mp.mpf(2 * z[1])
    if abs(y2) > 700:
        return 6
    c, ch = mp.cos(x2), mp.cosh(y2)
    return 6 + 4 * math.ceil(float((abs(c) + ch) / abs(c + ch)))


for _ in range(50):
    z = (rnd_num(-3, 1), rnd_num(-3, 2.3))
    emit("a02dlc", "c", tan_tol(z), z, (0.0, 0.0), mp.tan(C(z)))
# Large |y|: the plain quotient overflows from |y| of about 355.24 on.
for z in [(1.0, 355.0), (1.0, 355.2), (1.0, 355.3), (1.0, -355.3), (-2.0, 356.0), (0.5, 360.0),
          (3.0, -380.0), (1e-5, 356.0), (1.0, 400.0), (-1.0, -1e4), (1.0, 1e300), (0.7, -1e308),
          (1.5707963267948966, 355.5), (100.0, 355.4)]:
    emit("a02dlc", "c", tan_tol(z), z, (0.0, 0.0), mp.tan(C(z)))

# Real and complex powers: through the logarithm, so the error grows with
# |w| (1 + |log z|).
for _ in range(40):
    z = rnd_z(-2, 2)
    x = rnd_num(-2, 1.5)
    L = mp.log(C(z))
    if abs((x * L).real) > 650:
        continue
    emit("a02dec", "n", 8 + 8 * math.ceil(abs(x) * (1 + float(abs(L)))), z, (x, 0.0), mp.exp(x * L))
for _ in range(40):
    z = rnd_z(-2, 2)
    w = rnd_z(-2, 1)
    L = mp.log(C(z))
    if abs((C(w) * L).real) > 650:
        continue
    emit("a02dfc", "n", 8 + 8 * math.ceil(float(abs(C(w))) * (1 + float(abs(L)))), z, w, mp.exp(C(w) * L))

print("# generated by complex_reference.py; see there for the format")
print("\n".join(lines))
