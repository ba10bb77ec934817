"""The regularised incomplete beta function at mpmath's working precision,
for the reference scripts of chapter g01 (g01_distributions_ref.py,
g01_tails_sweep_ref.py): a continued fraction summed on the side of the
mean where it converges, since mpmath's own hypergeometric route does not
converge for parameters near 1e6.
"""
import mpmath as mp


def ibeta_cf(a, b, x):
    """I_x(a, b) by the continued fraction (modified Lentz), x below the mean."""
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    tiny = mp.mpf(10) ** -200
    c, d = mp.mpf(1), 1 - (a + b) * x / (a + 1)
    d = 1 / (d if abs(d) > tiny else tiny)
    h = d
    m = 1
    while True:
        num = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
        d = 1 + num * d
        d = 1 / (d if abs(d) > tiny else tiny)
        c = 1 + num / c
        h *= d * c
        num = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))
        d = 1 + num * d
        d = 1 / (d if abs(d) > tiny else tiny)
        c = 1 + num / c
        delta = d * c
        h *= delta
        if abs(delta - 1) < mp.mpf(10) ** -(mp.mp.dps - 3):
            break
        m += 1
        if m > 10 ** 6:
            raise RuntimeError("continued fraction did not converge")
    lnpre = a * mp.log(x) + b * mp.log1p(-x) - mp.log(a) - log_beta(a, b)
    return mp.exp(lnpre) * h


def log_beta(a, b):
    return mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)


def ibeta_pq(A, B, X):
    """(I_X(A, B), 1 - I_X(A, B)): the continued fraction on the side of the
    mean where it converges, the other tail as the complement."""
    if X < (A + 1) / (A + B + 2):
        p = ibeta_cf(A, B, X)
        return p, 1 - p
    q = ibeta_cf(B, A, 1 - X)
    return 1 - q, q
