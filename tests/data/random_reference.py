#!/usr/bin/env python3
"""Reference streams and variates of the basic generator, independent of the
C++ code.

The generator is recomputed from its closed recurrence in plain integer
arithmetic: x(k+1) = 13^13 x(k) mod 2^60, the number of x being x / 2^60
correctly rounded to double (Fraction -> float) and capped at 1 - 2^-53. The
class Generator below models the whole state that a caller can see (the
position in the block of 63, the spare values, the saved-state arrays) and
transcribes the variate routines from their formulas, drawing from that
stream. Other reference scripts import it:

    from random_reference import Generator, stream
    g = Generator(); g.seed(5); u = g.uniform(); v = g.normal(0.0, 1.0)

Distribution checks: for fixed parameters the script writes the edges of 20
equiprobable bins (scipy's ppf) and the exact mean and variance, which the
tests compare with samples drawn by the library.

Run with numpy, scipy and mpmath installed (Debian: python3-numpy,
python3-scipy, python3-mpmath):

    python3 tests/data/random_reference.py > tests/data/random_reference.txt

Output: one case per line, "name: v1 v2 ...", reals as exact hexadecimal
doubles, integers in decimal.
"""
import math
import sys
from fractions import Fraction

MULTIPLIER = 13 ** 13
MODULUS = 2 ** 60
DEFAULT_START = 1060485742695258666
BLOCK = 63
UPPER = 1.0 - 2.0 ** -53
NO_NORMAL_SPARE = 256.0
TWO_PI = 6.283185307179586

# The normal quantile table as the routine stores it (checked against mpmath
# in check_quantile_table).
QUANTILES = [0.0,
    0.0, 0.674489750196082, 1.150349380376008, 1.534120544352546,
    1.862731867421652, 2.153874694061456, 2.417559016236505, 2.66006746861746,
    2.885634912426757, 3.097269078198785, 3.297193345691964, 3.487104104114431,
    3.668329285121323, 3.841930685501911, 4.008772594168585, 4.169569323349106,
    4.324919040826046, 4.475328424654204, 4.621231001499247, 4.763001034267814,
    4.900964207963193, 5.035405969463927, 5.166578119728753, 5.294704084854598,
    5.419983174916868, 5.54259405780294, 5.662697617459439, 5.780439324478935,
    5.895951216739571, 6.009353565530745, 6.120756285971941, 6.230260137989044,
    6.33795775455379, 6.443934526538564, 6.548269367831731, 6.651035379893011,
    6.752300431407015, 6.852127665896068, 6.95057594791675, 7.047700256664409,
    7.14355203435219]

LN4 = 1.386294364929199
ONE_PLUS_LN5 = 2.609437942504883
DBL_MAX = sys.float_info.max
DBL_MIN = sys.float_info.min
EPS = 2.0 ** -53 * (1.0 + 2.0 ** -10)


def number(x):
    """The uniform that belongs to the sequence value x."""
    return min(float(Fraction(x, MODULUS)), UPPER)


def seed_value(seed):
    """x0 for a seed: 4|seed| + 2 mod 2^60, |seed| in 32 bits (the most
    negative seed unchanged)."""
    s = seed if seed == -2 ** 31 else abs(seed)
    return (4 * s + 2) % MODULUS


class Generator:
    """The visible state of the generator: the value of the last number taken,
    how many numbers of the current block are taken, and the spare values."""

    def __init__(self):
        self._start(DEFAULT_START, skip=False)
        self.reserved = 0

    def _start(self, x0, skip):
        self.x = x0
        self.taken = 0
        self.stored_uniform = 1.0
        self.gamma_spare = -1.0
        self.normal_spare = NO_NORMAL_SPARE
        if skip:
            self.uniform()

    def seed(self, seed):
        self._start(seed_value(seed), skip=True)

    def uniform(self):
        if self.taken == BLOCK:
            self.taken = 0
        self.x = self.x * MULTIPLIER % MODULUS
        self.taken += 1
        return number(self.x)

    def block_exhausted(self):
        return self.taken == BLOCK

    # ---- saving and restoring
    def save(self):
        y = self.x >> 1
        w = self.reserved
        def tq(a, b):  # truncating quotient
            q = abs(a) // b
            return q if a >= 0 else -q
        def tr(a, b):  # truncating remainder
            return a - b * tq(a, b)
        digits = [(y >> 48) & 2047, (y >> 36) & 4095, (y >> 24) & 4095,
                  (y >> 12) & 4095, y & 4095,
                  tr(tq(w, 4096 * 4096), 4096), tr(tq(w, 4096), 4096), tr(w, 4096)]
        total = sum(digits) % 2 ** 32
        if total >= 2 ** 31:
            total -= 2 ** 32
        values = [self.normal_spare, self.stored_uniform, self.gamma_spare]
        x0 = ((total / 4096.0 + values[0]) + values[1]) + values[2]
        return [total] + digits, [x0] + values

    def restore(self, istate, xstate):
        d = istate[1:]
        y = (d[0] << 48) + (d[1] << 36) + (d[2] << 24) + (d[3] << 12) + d[4]
        self.x = 2 * y
        self.taken = 0
        self.reserved = d[5] * 4096 * 4096 + d[6] * 4096 + d[7]
        self.normal_spare, self.stored_uniform, self.gamma_spare = xstate[1:]

    # ---- scalar variates
    def uniform_ab(self, a, b):
        u = self.uniform()
        lo, hi = min(a, b), max(a, b)
        v = (1.0 - u) * lo + hi * u
        return min(max(v, lo), hi)

    def exponential(self, a):
        u = self.uniform()
        return -(abs(a) * math.log(u))

    def normal(self, a, b):
        A = QUANTILES
        u = self.uniform()
        v = self.stored_uniform
        k = 1
        while k <= 39 and v <= 0.5:
            v = 2.0 * v
            k += 1
        while True:
            w = (A[k + 1] - A[k]) * u
            c = (w * 0.5 + A[k]) * w
            while True:
                u1 = self.uniform()
                if u1 >= c:
                    r = (u1 - c) / (1.0 - c)
                    if r <= 0.5:
                        self.stored_uniform = 2.0 * r
                        return a + (w + A[k]) * b
                    self.stored_uniform = 2.0 * r - 1.0
                    return a - (w + A[k]) * b
                u2 = self.uniform()
                if u2 >= u1:
                    u = (u2 - u1) / (1.0 - u1)
                    break
                c = u2

    def gamma_half_integral(self, g, h):
        n = int(2.0 * g + 0.5)
        s = 0.0
        m = n // 2
        if n % 2:
            if self.gamma_spare >= 0.0:
                s = self.gamma_spare
                self.gamma_spare = -1.0
            else:
                while True:
                    z1 = self.uniform()
                    z2 = self.uniform()
                    q1, q2 = z1 * z1, z2 * z2
                    r = q1 + q2
                    if r < 1.0:
                        break
                f = -math.log(r) / r
                self.gamma_spare = f * q2
                s = q1 * f
        while m > 0:
            j = min(m, 15)
            e = 1.0
            for _ in range(j):
                e = self.uniform() * e
            s = s - math.log(e)
            m -= j
        return h * s

    def uniform_integer(self, a, b):
        r = abs(float(b) - float(a)) + 1.0
        lo, hi = min(a, b), max(a, b)
        y = self.uniform() * r + lo
        k = math.floor(y)
        return min(max(k, lo), hi)

    # ---- vector variates
    def normal_vector(self, a, b, n):
        x = []
        if n <= 0:
            return x
        if self.normal_spare != NO_NORMAL_SPARE:
            x.append(self.normal_spare * b + a)
            self.normal_spare = NO_NORMAL_SPARE
        while len(x) < n:
            u1 = self.uniform()
            fresh = self.block_exhausted()
            u2 = self.uniform()
            r = math.sqrt(math.log(u1) * -2.0)
            theta = u2 * TWO_PI
            x.append((math.cos(theta) * b) * r + a)
            if len(x) < n:
                if not fresh:
                    x.append((math.sin(theta) * b) * r + a)
                else:
                    spare = math.sin(theta) * r
                    x.append(spare * b + a)
            else:
                self.normal_spare = math.sin(theta) * r
        return x

    def beta_vector(self, a, b, n):
        lo, hi = min(a, b), max(a, b)
        swapped = b < a
        out = []
        if a < 0.5 and b < 0.5:
            trial = lambda: self._johnk(a, b)
        elif lo > 1.0:
            trial = lambda: self._beta_bb(lo, hi, swapped)
        elif lo < 1.0 < hi:
            trial = lambda: self._beta_switching(lo, hi, swapped)
        else:
            trial = lambda: self._beta_bc(lo, hi, swapped)
        for _ in range(n):
            out.append(trial())
        return out

    def _johnk(self, a, b):
        while True:
            u1 = self.uniform()
            u2 = self.uniform()
            s1 = pow_(u1, 1.0 / a)
            s2 = pow_(u2, 1.0 / b)
            s = s1 + s2
            if 0.0 < s <= 1.0:
                return s1 / s
            if s == 0.0:
                # both powers underflow: decided from exact logarithms
                l1 = Fraction(math.log(u1)) / Fraction(a)
                l2 = Fraction(math.log(u2)) / Fraction(b)
                d = l2 - l1
                if d > 1000:
                    return 0.0
                if d < -1000:
                    return 1.0
                return 1.0 / (1.0 + exp_(float(d)))

    def _beta_bb(self, lo, hi, swapped):
        alpha = lo + hi
        beta = math.sqrt((alpha - 2.0) / (2.0 * lo * hi - alpha))
        gamma = lo + 1.0 / beta
        while True:
            u1 = self.uniform()
            u2 = self.uniform()
            v = beta * math.log(u1 / (1.0 - u1))
            w = lo * math.exp(v)
            z = u1 * u1 * u2
            r = gamma * v - LN4
            s = lo + r - w
            accept = s + ONE_PLUS_LN5 >= 5.0 * z
            if not accept:
                t = math.log(z)
                accept = s >= t or not (alpha * math.log(alpha / (hi + w)) + r < t)
            if accept:
                return hi / (hi + w) if swapped else w / (hi + w)

    def _beta_switching(self, lo, hi, swapped):
        t = (1.0 - lo) / (hi + 1.0 - lo)
        p = hi * t / (lo * pow_(1.0 - t, hi) + hi * t)
        while True:
            u1 = self.uniform()
            u2 = self.uniform()
            if u1 <= p:
                y = t * pow_(u1 / p, 1.0 / lo)
                accept = math.log(u2) <= (hi - 1.0) * math.log(1.0 - y)
            else:
                y = 1.0 - (1.0 - t) * pow_((1.0 - u1) / (1.0 - p), 1.0 / hi)
                accept = math.log(u2) <= (lo - 1.0) * math.log(y / t)
            if accept:
                return 1.0 - y if swapped else y

    def _beta_bc(self, lo, hi, swapped):
        alpha = lo + hi
        beta = 1.0 / lo
        delta = 1.0 + hi - lo
        k1 = delta * (0.0138889 + 0.0416667 * lo) / (hi * beta - 0.777778)
        k2 = 0.25 + (0.5 + 0.25 / delta) * lo
        ustar = 1.0 / (1.0 + pow_(hi / (DBL_MAX * lo), lo))
        limit = 1.0 if swapped else 0.0
        while True:
            u1 = self.uniform()
            u2 = self.uniform()
            y = u1 * u2
            z = u1 * y
            final = True
            if u1 < 0.5:
                if 0.25 * u2 + z - y >= k1:
                    continue
                if u1 >= ustar:
                    if 4.0 * z <= pow_(1.0 + lo / hi, alpha):
                        return limit
                    continue
            else:
                if z >= k2:
                    continue
                if z <= 0.25:
                    final = False
            v = beta * math.log(u1 / (1.0 - u1))
            w = hi * exp_(v)
            if final:
                t = alpha * log_(alpha / (lo + w)) + alpha * v - LN4
                if not (z - 1.0 <= t):
                    if t * z < z - 1.0:
                        continue
                    if not (math.log(z) <= t):
                        continue
            if math.isinf(w):
                return limit
            return w / (lo + w) if swapped else lo / (lo + w)

    def gamma_vector(self, a, b, n):
        out = []
        if a < 1.0:
            c = 1.0 - a
            p = c / (a * math.exp(-c) + c)
            ustar = p * pow_(DBL_MIN / c, a)
            for _ in range(n):
                while True:
                    u = self.uniform()
                    if u <= ustar:
                        y, e = 0.0, 0.0
                    elif u <= p:
                        y = c * pow_(u / p, 1.0 / a)
                        e = y
                    else:
                        y = c + math.log((1.0 - p) / (1.0 - u))
                        e = c * math.log(y / c)
                    u2 = self.uniform()
                    if 1.0 - u2 > e:
                        break
                    if 1.0 / u2 - 1.0 <= e:
                        continue
                    if -math.log(u2) > e:
                        break
                out.append(y * b)
        elif a == 1.0:
            for _ in range(n):
                out.append(-(math.log(self.uniform()) * b))
        else:
            d = a - 1.0
            e = 3.0 * a - 0.75
            for _ in range(n):
                while True:
                    u = self.uniform()
                    w = u - u * u
                    y = math.sqrt(e / w) * (u - 0.5)
                    s = d + y
                    if s <= 0.0:
                        continue
                    v = self.uniform()
                    z = 64.0 * w * w * w * v * v
                    if 1.0 - 2.0 * y * y / s > z:
                        break
                    if math.log(z) < 2.0 * (d * math.log(s / d) - y):
                        break
                out.append(s * b)
        return out


def pow_(x, y):
    """x**y as the C library's pow gives it, underflow to 0 and overflow to
    inf included."""
    try:
        return math.pow(x, y)
    except OverflowError:
        return math.inf


def exp_(x):
    try:
        return math.exp(x)
    except OverflowError:
        return math.inf


def log_(x):
    return -math.inf if x == 0.0 else math.log(x)


def stream(seed=None):
    """Yields the numbers of the generator after g05cbc(seed), or after the
    default start when seed is None."""
    g = Generator()
    if seed is not None:
        g.seed(seed)
    while True:
        yield g.uniform()


# ---------------------------------------------------------------------------
def check_quantile_table():
    import mpmath
    mpmath.mp.dps = 40
    worst = 0.0
    for j in range(1, 42):
        exact = mpmath.sqrt(2) * mpmath.erfinv(1 - mpmath.mpf(2) ** (1 - j))
        err = abs(QUANTILES[j] - exact)
        worst = max(worst, float(err / max(exact, 1)))
    assert worst < 5e-15, worst
    return worst


def hexes(values):
    return " ".join(float(v).hex() if isinstance(v, float) else str(v) for v in values)


def main():
    out = []
    emit = lambda name, values: out.append(name + ": " + hexes(values))
    worst = check_quantile_table()
    out.append("# quantile table: largest relative deviation from mpmath %.3g" % worst)

    # Streams: the default start and several seeds, across three block ends.
    g = Generator()
    emit("stream default", [g.uniform() for _ in range(200)])
    for seed in [0, 1, -1, 7, 11, 12345, 2147483647, -2147483647, -2147483648]:
        g = Generator()
        g.seed(seed)
        emit("stream seed %d" % seed, [g.uniform() for _ in range(130)])

    # Saved states: after seeding and k draws (also at block ends), with the
    # numbers that follow.
    for seed, k in [(7, 0), (7, 62), (7, 63), (7, 70), (-99, 125), (2147483647, 3)]:
        g = Generator()
        g.seed(seed)
        for _ in range(k):
            g.uniform()
        ist, xst = g.save()
        emit("save seed %d draw %d istate" % (seed, k), ist)
        emit("save seed %d draw %d xstate" % (seed, k), xst)
        emit("save seed %d draw %d next" % (seed, k), [g.uniform() for _ in range(70)])
    g = Generator()
    ist, xst = g.save()
    emit("save default istate", ist)
    emit("save default xstate", xst)
    # A state built by hand (odd y, a reserved word, spare values) and what
    # follows its restore.
    y = 0x5A5A5A5A5A5A5A5 | 1
    g.x = 2 * y
    g.reserved = -123456789
    g.normal_spare, g.stored_uniform, g.gamma_spare = 0.75, 0.3, 0.2
    ist, xst = g.save()
    emit("handmade istate", ist)
    emit("handmade xstate", xst)
    g.restore(ist, xst)
    emit("handmade next", [g.uniform() for _ in range(70)])

    # Scalar variates after seeding.
    g = Generator(); g.seed(11)
    emit("g05dac seed 11 (-3,5)", [g.uniform_ab(-3.0, 5.0) for _ in range(50)])
    g = Generator(); g.seed(11)
    emit("g05dbc seed 11 (2.5)", [g.exponential(2.5) for _ in range(50)])
    g = Generator(); g.seed(11)
    emit("g05ddc seed 11 (1,2)", [g.normal(1.0, 2.0) for _ in range(400)])
    # One deviate from each interval of the quantile table, chosen through
    # the stored uniform 2^-(k-1).
    values = []
    for k in range(1, 41):
        g = Generator(); g.seed(13)
        g.stored_uniform = 2.0 ** -(k - 1)
        values.append(g.normal(0.0, 1.0))
    emit("g05ddc seed 13 intervals 1..40", values)
    for shape in [0.0, 0.5, 1.0, 1.5, 2.0, 7.5, 20.0, 40.5]:
        g = Generator(); g.seed(11)
        emit("g05dgc seed 11 (%r,3)" % shape, [g.gamma_half_integral(shape, 3.0) for _ in range(40)])
    for a, b in [(-5, 12), (12, -5), (3, 3), (-2147483648, 2147483647)]:
        g = Generator(); g.seed(11)
        emit("g05dyc seed 11 (%d,%d)" % (a, b), [g.uniform_integer(a, b) for _ in range(50)])

    # Vector variates.
    g = Generator()
    emit("g05fdc default (0.5,3) 163", g.normal_vector(0.5, 3.0, 163))
    g = Generator(); g.seed(11)
    first = g.normal_vector(-1.0, 0.5, 1)
    second = g.normal_vector(-1.0, 0.5, 70)
    third = g.normal_vector(-1.0, 0.5, 5)
    emit("g05fdc seed 11 (-1,0.5) 1,70,5", first + second + third)
    for a, b in [(0.3, 0.4), (0.4, 0.3), (2.0, 3.5), (3.5, 2.0), (0.5, 3.0), (4.0, 0.3),
                 (0.7, 0.6), (0.5, 0.9), (1.0, 2.0), (1.0, 1.0), (0.02, 0.9), (0.9, 0.02)]:
        g = Generator(); g.seed(11)
        emit("g05fec seed 11 (%r,%r)" % (a, b), g.beta_vector(a, b, 150))
    for a, b in [(1e-300, 1e-300), (5e-324, 1e-310)]:
        g = Generator(); g.seed(11)
        emit("g05fec seed 11 (%r,%r)" % (a, b), g.beta_vector(a, b, 20))
    for a in [0.3, 1.0, 3.0, 1.0000001]:
        g = Generator(); g.seed(11)
        emit("g05ffc seed 11 (%r,2)" % a, g.gamma_vector(a, 2.0, 150))

    # Distribution checks: 20 equiprobable bins and exact mean and variance.
    from scipy import stats
    dists = {
        "uniform(-3,5)": stats.uniform(-3, 8),
        "expon(2.5)": stats.expon(scale=2.5),
        "norm(1,2)": stats.norm(1, 2),
    }
    for shape in [0.5, 1.5, 2.0, 7.5]:
        dists["gamma(%r,3)" % shape] = stats.gamma(shape, scale=3.0)
    for a, b in [(0.3, 0.4), (2.0, 3.5), (0.5, 3.0), (4.0, 0.3), (0.7, 0.6), (0.5, 0.9), (1.0, 2.0)]:
        dists["beta(%r,%r)" % (a, b)] = stats.beta(a, b)
    for a in [0.3, 1.0, 3.0]:
        dists["gamma(%r,2)" % a] = stats.gamma(a, scale=2.0)
    for name, d in dists.items():
        edges = [float(d.ppf(k / 20.0)) for k in range(1, 20)]
        emit("bins " + name, edges)
        emit("moments " + name, [float(d.mean()), float(d.var())])
    emit("chi2 19 df 1e-4", [float(stats.chi2.isf(1e-4, 19))])

    print("# Generated by tests/data/random_reference.py; do not edit.")
    print("\n".join(out))


if __name__ == "__main__":
    main()
