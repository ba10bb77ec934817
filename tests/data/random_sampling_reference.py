#!/usr/bin/env python3
"""References for the discrete and multivariate samplers, permutations,
samples and ARMA series, driven by the independent generator of
random_reference.py.

Two kinds of rows:
- exact replays: transcriptions of the set-up and sampling routines from
  their formulas, drawing from random_reference.Generator (vectors, variates,
  permutations, samples, multivariate normal vectors, ARMA series);
- independent references: scipy's Poisson and binomial distribution
  functions over each window, renormalised by the last entry; numpy's
  Cholesky factor of c + delta I; stationarity from the roots of
  1 - sum phi_i z^i (numpy.roots); the theoretical autocorrelation of ARMA
  models from their psi weights.

Run (numpy and scipy installed):

    python3 tests/data/random_sampling_reference.py > tests/data/random_sampling_reference.txt

Output as random_reference.txt: "name: v1 v2 ...", reals as exact
hexadecimal doubles, integers in decimal.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_reference import Generator, hexes  # noqa: E402

EPS = 2.0 ** -53 * (1.0 + 2.0 ** -10)
TWO_PI = 6.283185307179586


def stirling3(x):
    x2 = x * x
    return (0.0833333333333333 - (0.002777777777777778 - 0.0007936507936507937 / x2) / x2) / x


def stirling4(x):
    x2 = x * x
    return (0.0833333333333333 -
            (0.002777777777777778 - (0.0007936507936507937 - 0.0005952380952380952 / x2) / x2) / x2) / x


def complete(offset, first, r, nr):
    g = first - 3
    r[0] = float(g)
    r[1] = offset + 0.5
    if math.trunc(r[1]) > offset:
        r[1] -= 1.0
    total = r[nr - 1]
    for j in range(first, nr + 1):
        r[j - 1] = r[j - 1] / total
    step = 1.0 / g if g > 0 else math.inf
    v = 0.0
    j = first
    for k in range(2, first - 1):
        while r[j - 1] <= v:
            j += 1
        r[k] = j + 0.5
        v = v + step


def poisson_vector(t):
    """Vector, window (lo, hi) and offset of the Poisson set-up."""
    root = math.sqrt(t)
    nr = int(math.ceil(20.0 * root)) + 20
    r = [0.0] * nr
    w = root * 7.15
    hi = int(t + 8.5 + w)
    lo = max(int(t - w), 0)
    c = hi - nr
    s = lo - c

    def put(value, x):
        r[value - c - 1] = x

    def get(value):
        return r[value - c - 1]
    if lo > 0:
        m = int(t)
        M = float(m)
        pm = math.pow(t / M, float(m)) * math.exp((M - t) - stirling3(M)) / math.sqrt(TWO_PI * M)
        p, x = pm, M
        for value in range(m, lo - 1, -1):
            put(value, p)
            p = p * x / t
            x -= 1.0
        for value in range(lo + 1, m + 1):
            put(value, get(value) + get(value - 1))
        total = get(m)
        p, x = pm, M
        for value in range(m + 1, hi + 1):
            x += 1.0
            p = t * p / x
            total += p
            put(value, total)
    else:
        p, x, total = math.exp(-t), 0.0, 0.0
        for value in range(0, hi + 1):
            total += p
            put(value, total)
            x += 1.0
            p = t * p / x
    complete(c, s, r, nr)
    return r, lo, hi, c


def binomial_vector(n, p):
    dn = float(n)
    nr = int(math.ceil(20.0 * math.sqrt((1.0 - p) * dn * p))) + 20
    r = [0.0] * nr
    mu = dn * p
    w = math.sqrt((1.0 - p) * mu) * 7.15
    if p <= 0.5:
        upper, lower = w + mu + 8.5, mu - w
    else:
        upper, lower = mu + w + 1.0, mu - w - 7.5
    hi = int(min(upper, dn))
    lo = int(max(lower, 0.0))
    c = hi - nr
    s = lo - c
    n1 = dn + 1.0

    def put(value, x):
        r[value - c - 1] = x

    def get(value):
        return r[value - c - 1]
    if p <= 0.5 and lo == 0:
        q = p / (1.0 - p)
        pr, x, total = math.pow(1.0 - p, dn), 0.0, 0.0
        for value in range(0, hi + 1):
            total += pr
            put(value, total)
            x += 1.0
            pr = (n1 - x) * pr * q / x
        kind = "from 0"
    elif p > 0.5 and hi == n:
        q = (1.0 - p) / p
        pr, x = math.pow(p, dn), 0.0
        put(n, pr)
        for value in range(n - 1, lo - 1, -1):
            x += 1.0
            pr = (n1 - x) * pr * q / x
            put(value, pr)
        for value in range(lo + 1, hi + 1):
            put(value, get(value) + get(value - 1))
        kind = "from n"
    else:
        q = (1.0 - p) / p
        m = int(mu)
        M = float(m)
        K = dn - M
        d = stirling3(dn) - stirling4(M) - stirling4(K)
        series, term = 1.0, 1.0
        for k in range(1, 6):
            term = term * d / k
            series = series + term
        pm = (math.pow((1.0 - p) * dn / K, K) *
              (math.pow(mu / M, M) * math.sqrt(dn / (K * TWO_PI * M))) * series)
        pr, x = pm, M
        for value in range(m, lo - 1, -1):
            put(value, pr)
            pr = x * q * pr / (n1 - x)
            x -= 1.0
        for value in range(lo + 1, m + 1):
            put(value, get(value) + get(value - 1))
        total = get(m)
        pr, x = pm, M
        for value in range(m + 1, hi + 1):
            x += 1.0
            pr = (n1 - x) * pr / (x * q)
            total += pr
            put(value, total)
        kind = "from the mode"
    complete(c, s, r, nr)
    return r, lo, hi, c, kind


def table_vector(p, ix1, cumulative):
    np_ = len(p)
    nr = int(math.ceil(1.4 * np_ + 0.5)) + 5
    r = [0.0] * nr
    if cumulative:
        k = 0
        for i in range(np_):
            if p[i] < 1.0:
                k = i + 1
        if k < np_:
            k += 1
        for i in range(k):
            r[nr - k + i] = p[i]
        total = p[np_ - 1]
    else:
        k = 1
        for i in range(np_):
            if p[i] > EPS:
                k = i + 1
        total = 0.0
        for i in range(k):
            total += p[i]
            r[nr - k + i] = total
    c = ix1 - nr + k - 1
    s = nr
    for j in range(nr - k + 1, nr + 1):
        if r[j - 1] > EPS:
            s = j
            break
    complete(c, s, r, nr)
    return r, total


def discrete_variate(g, r):
    u = g.uniform()
    k = int(u * r[0])
    j = int(r[k + 2])
    while r[j - 1] < u:
        j += 1
    return j + int(r[1])


def permute(g, perm):
    perm = list(perm)
    n = len(perm)
    a = 1.0
    for i in range(2, n + 1):
        a += 1.0
        j = min(int(g.uniform() * a) + 1, i)
        perm[j - 1], perm[i - 1] = perm[i - 1], perm[j - 1]
    return perm


def select(g, population, m):
    M, N = float(m), float(len(population))
    out = []
    for x in population:
        if g.uniform() * N <= M:
            out.append(x)
            M -= 1.0
        N -= 1.0
    return out


def multinormal(g, r):
    n = int(r[0])
    x = list(r[1:1 + n])
    off = n + 1
    for i in range(n):
        z = g.normal(0.0, 1.0)
        for j in range(i, n):
            x[j] = r[off + j - i] * z + x[j]
        off += n - i
    return x


class Arma:
    """Transcription of the ARMA generator, its reference vector a list."""

    def __init__(self, p, q):
        self.p, self.q = p, q
        self.M = max(p, q + 1)
        self.K = self.M + p + q + 1
        self.r = [0.0] * (self.K + p + q + 5)

    def start(self, g, phi, theta, mean, vara, n):
        p, q, K, r = self.p, self.q, self.K, self.r
        sd = math.sqrt(vara)
        for i in range(p):
            r[i] = phi[i]
        v = 1.0
        pos = 2 * p + q - 1
        for k in range(p - 1, -1, -1):
            rho = r[k]
            d = 1.0 - rho * rho
            v = d * v
            h = k // 2
            if k % 2 == 1:
                r[h] = (rho + 1.0) * r[h] / d if d != 0.0 else math.copysign(math.inf, (rho + 1.0) * r[h])
            for l in range(h):
                f, gg = r[l], r[k - 1 - l]
                r[l] = (rho * gg + f) / d
                r[k - 1 - l] = (rho * f + gg) / d
            if v <= 0.0:
                return None
            r[pos] = g.normal(0.0, sd / math.sqrt(v))
            pos -= 1
        pos += 1
        for j in range(0, p - 1):
            pos += 1
            for l in range(j + 1):
                r[pos] = r[pos] + r[l] * r[pos - 1 - l]
            rho = r[j + 1]
            if j % 2 == 0:
                r[j // 2] = (1.0 - rho) * r[j // 2]
            for l in range((j + 1) // 2):
                f, gg = r[l], r[j - l]
                r[l] = f - rho * gg
                r[j - l] = gg - rho * f
        pos += 1
        for j in range(pos, K - 1):
            e = g.normal(0.0, sd)
            for l in range(p):
                e = e + r[j - 1 - l] * phi[l]
            r[j] = e
        self.P = K - 2
        return self.generate(g, phi, theta, mean, vara, n)

    def generate(self, g, phi, theta, mean, vara, n):
        p, q, K, r = self.p, self.q, self.K, self.r
        sd = math.sqrt(vara)
        P = self.P
        out = []
        for _ in range(n):
            e = g.normal(0.0, sd)
            m = P
            for l in range(p):
                e = r[m] * phi[l] + e
                m -= 1
                if m < p:
                    m = K - 2
            P += 1
            if P > K - 2:
                P = p
            r[P] = e
            y = e + mean
            m = P
            for l in range(q):
                m -= 1
                if m < p:
                    m = K - 2
                y = y - r[m] * theta[l]
            out.append(y)
        self.P = P
        return out


def stationary(phi):
    import numpy as np
    if not phi:
        return True
    # 1 - phi_1 z - ... - phi_p z^p; numpy.roots wants the highest power first
    coeffs = [-c for c in reversed(phi)] + [1.0]
    return bool(np.all(np.abs(np.roots(coeffs)) > 1.0))


def arma_acf(phi, theta, lags):
    """Autocorrelations of w = x - sum theta_j x(t-j), x AR(phi), from the
    psi weights of the ARMA form (w = a - sum theta_j a(t-j) filtered by AR)."""
    import numpy as np
    n = 4000
    psi = np.zeros(n)
    ma = [1.0] + [-t for t in theta]
    for k in range(n):
        s = ma[k] if k < len(ma) else 0.0
        for i, f in enumerate(phi):
            if k - 1 - i >= 0:
                s += f * psi[k - 1 - i]
        psi[k] = s
    g0 = float(np.dot(psi, psi))
    return [float(np.dot(psi[:n - h], psi[h:])) / g0 for h in range(lags + 1)]


def main():
    from scipy import stats
    import numpy as np
    out = []
    emit = lambda name, values: out.append(name + ": " + hexes(values))

    # Poisson vectors: from exp(-t) (window from 0) and from the mode.
    worst = 0.0
    for t in [0.0, 0.5, 3.5, 30.0, 53.0, 54.0, 60.0, 1000.0, 12345.6]:
        r, lo, hi, c = poisson_vector(t)
        emit("g05ecc %r vector" % t, r)
        exact = stats.poisson.cdf(np.arange(lo, hi + 1), t)
        exact = exact / exact[-1]
        emit("g05ecc %r window" % t, [lo, hi])
        emit("g05ecc %r exact" % t, [float(v) for v in exact])
        worst = max(worst, max(abs(a - b) for a, b in zip(r[len(r) - (hi - lo + 1):], exact)))
        g = Generator(); g.seed(17)
        emit("g05ecc %r draws seed 17" % t, [discrete_variate(g, r) for _ in range(300)])
    out.append("# Poisson tables: largest difference from the renormalised exact cdf %.3g" % worst)

    worst = 0.0
    for n, p in [(0, 0.4), (10, 0.0), (10, 1.0), (20, 0.3), (20, 0.8), (200, 0.5),
                 (1000, 0.3), (1000, 0.7), (10000, 0.5), (5, 0.999)]:
        r, lo, hi, c, kind = binomial_vector(n, p)
        emit("g05edc %d %r vector" % (n, p), r)
        exact = stats.binom.cdf(np.arange(lo, hi + 1), n, p)
        exact = exact / exact[-1]
        emit("g05edc %d %r window" % (n, p), [lo, hi])
        emit("g05edc %d %r exact" % (n, p), [float(v) for v in exact])
        out.append("# g05edc %d %r filled %s" % (n, p, kind))
        worst = max(worst, max(abs(a - b) for a, b in zip(r[len(r) - (hi - lo + 1):], exact)))
        g = Generator(); g.seed(17)
        emit("g05edc %d %r draws seed 17" % (n, p), [discrete_variate(g, r) for _ in range(300)])
    out.append("# binomial tables: largest difference from the renormalised exact cdf %.3g" % worst)

    tables = {
        "prob 0.2,0.3,0.5 ix1 10": ([0.2, 0.3, 0.5], 10, False),
        "prob 0.2,0.3 ix1 10": ([0.2, 0.3], 10, False),
        "prob 0,0,0.25,0.25,0,0.5,1e-17,0 ix1 -4": ([0.0, 0.0, 0.25, 0.25, 0.0, 0.5, 1e-17, 0.0], -4, False),
        "cum 0.1,0.4,1,1 ix1 -2147483648": ([0.1, 0.4, 1.0, 1.0], -2147483648, True),
        "cum 0,0,0.3,0.3,0.9,1 ix1 2147483642": ([0.0, 0.0, 0.3, 0.3, 0.9, 1.0], 2147483642, True),
    }
    for name, (p, ix1, cum) in tables.items():
        r, total = table_vector(p, ix1, cum)
        emit("g05exc %s vector" % name, r)
        emit("g05exc %s total" % name, [total])
        g = Generator(); g.seed(17)
        emit("g05exc %s draws seed 17" % name, [discrete_variate(g, r) for _ in range(300)])

    # Permutations and samples.
    g = Generator(); g.seed(23)
    emit("g05ehc seed 23 n 10 twice", permute(g, range(10)) + permute(g, range(10)))
    g = Generator(); g.seed(23)
    emit("g05ehc seed 23 n 200", permute(g, range(200)))
    g = Generator(); g.seed(23)
    emit("g05ejc seed 23 n 50 m 7, m 50, m 1",
         select(g, list(range(100, 150)), 7) + select(g, list(range(100, 150)), 50) +
         select(g, list(range(100, 150)), 1))

    # Multivariate normal vectors from a vector built by hand (exact R).
    r = [3.5, 1.0, -2.0, 0.5, 2.0, 0.5, -0.25, 1.5, 0.75, 0.125, 0.0]
    g = Generator(); g.seed(29)
    xs = []
    for _ in range(40):
        xs += multinormal(g, r)
    emit("g05ezc seed 29 handmade", xs)

    # Cholesky factors of c + delta I.
    for name, n, c, eps in [
            ("spd3", 3, [[4.0, 2.0, 0.6], [2.0, 5.0, 1.5], [0.6, 1.5, 3.0]], 0.0),
            ("singular3", 3, [[1.0, 1.0, 1.0], [1.0, 1.0, 1.0], [1.0, 1.0, 1.0]], 0.01),
            ("hilbert5", 5, [[1.0 / (i + j + 1) for j in range(5)] for i in range(5)], 0.0)]:
        cmax = max(0.0, max(c[i][i] for i in range(n)))
        delta = (max(EPS, eps) * n + (n + 3) * EPS / 2.0) * cmax
        R = np.linalg.cholesky(np.array(c) + delta * np.eye(n)).T
        emit("g05eac %s R" % name, [float(R[i][j]) for i in range(n) for j in range(i, n)])

    # Stationarity by the roots of the characteristic polynomial.
    cases = [[], [0.5], [1.0], [-0.999], [1.2, -0.5], [0.5, 1.0], [0.5, 0.49], [0.5, 0.5],
             [1.5, -0.56], [0.3, 0.2, 0.1], [0.3, 0.2, 0.6], [0.9, -0.5, 0.3, -0.2], [1.01]]
    for phi in cases:
        emit("stationary " + ",".join(repr(x) for x in phi), [1 if stationary(phi) else 0])

    # ARMA replays (start then continuations) and theoretical autocorrelations.
    for name, p, q, phi, theta, mean, vara in [
            ("p0 q0", 0, 0, [], [], 2.0, 0.25),
            ("p1 q0", 1, 0, [0.5], [], 0.0, 1.0),
            ("p2 q1", 2, 1, [1.2, -0.5], [0.4], -1.0, 2.0),
            ("p0 q3", 0, 3, [], [0.5, -0.3, 0.2], 1.0, 1.0),
            ("p3 q5", 3, 5, [0.3, 0.2, 0.1], [0.1, 0.2, -0.3, 0.4, -0.1], 0.5, 0.5)]:
        g = Generator(); g.seed(31)
        a = Arma(p, q)
        w = a.start(g, phi, theta, mean, vara, 40) + a.generate(g, phi, theta, mean, vara, 60)
        emit("g05hac %s seed 31" % name, w)
        emit("g05hac %s acf" % name, arma_acf(phi, theta, 5))

    print("# Generated by tests/data/random_sampling_reference.py; do not edit.")
    print("\n".join(out))


if __name__ == "__main__":
    main()
