#!/usr/bin/env python3
"""Reference values for tests/stats/hostile_arguments_test.cpp (mpmath).

Run by hand; the printed values are copied into the test's tables.
"""
import mpmath as mp

mp.mp.dps = 50


def f_upper(f, d1, d2):
    # P(F > f) = I_y(d2/2, d1/2), y = d2 / (d1 f + d2)
    f, d1, d2 = mp.mpf(f), mp.mpf(d1), mp.mpf(d2)
    y = d2 / (d1 * f + d2)
    return mp.betainc(d2 / 2, d1 / 2, 0, y, regularized=True)


def f_deviate(p, d1, d2):
    p, d1, d2 = mp.mpf(p), mp.mpf(d1), mp.mpf(d2)
    lower = lambda f: mp.betainc(d1 / 2, d2 / 2, 0, d1 * f / (d1 * f + d2), regularized=True) - p
    # bisection in log f
    lo, hi = mp.mpf(-300), mp.mpf(300)
    for _ in range(400):
        mid = (lo + hi) / 2
        if lower(mp.e ** mid) > 0:
            hi = mid
        else:
            lo = mid
    return mp.e ** ((lo + hi) / 2)


def beta_deviate(p, a, b):
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(400):
        mid = (lo + hi) / 2
        if mp.betainc(a, b, 0, mid, regularized=True) > p:
            hi = mid
        else:
            lo = mid
    return (lo + hi) / 2


def t_deviate(p_upper, df):
    # the t > 0 with P(T > t) = p_upper
    p, df = mp.mpf(p_upper), mp.mpf(df)
    sf = lambda t: mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    lo, hi = mp.mpf(0), mp.mpf(1e10)
    for _ in range(400):
        mid = (lo + hi) / 2
        if sf(mid) > p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def show(label, v):
    print(f"{label}: {mp.nstr(v, 17)}")


show("g01edc upper f=1e20 df 0.01 0.01", f_upper(1e20, 0.01, 0.01))
show("g01edc upper f=1e17 df 1 1", f_upper(1e17, 1, 1))
show("g01edc upper f=DBL_MAX df 1 1", f_upper(mp.mpf(2) ** 1024 - mp.mpf(2) ** 971, 1, 1))
show("g01edc upper f=1e300 df 3 0.5", f_upper(1e300, 3, 0.5))
show("g01fdc p=0.98383256290724885 df 34.332297557386731 1.1418321818924235",
     f_deviate('0.98383256290724885', '34.332297557386731', '1.1418321818924235'))
show("g01fdc p=0.99 df 5000 0.5", f_deviate('0.99', 5000, '0.5'))
show("g01fdc p=0.9 df 3 1", f_deviate('0.9', 3, 1))
show("g01fec p=0.50039754873546505 a=0.30945 b=0.25811",
     beta_deviate('0.50039754873546505', '0.30945', '0.25811'))
show("g01fec p=0.5 a=0.6189/2 b=0.5162/2", beta_deviate('0.5', '0.30945', '0.2581'))
show("t upper 0.4999 df 1.5", t_deviate('0.4999', '1.5'))
show("t upper 0.45 df 2.5", t_deviate('0.45', '2.5'))
show("t upper 0.4999 df 0.5", t_deviate('0.4999', '0.5'))
show("normal upper deviate 0.025", -mp.sqrt(2) * mp.erfinv(2 * mp.mpf('0.025') - 1))
show("normal upper deviate 0.3", -mp.sqrt(2) * mp.erfinv(2 * mp.mpf('0.3') - 1))
show("normal lower prob 1.5", mp.ncdf(mp.mpf('1.5')))
show("normal lower prob -0.25", mp.ncdf(mp.mpf('-0.25')))
show("chi2 upper x=120 n=120", mp.gammainc(60, 60, mp.inf, regularized=True))
show("chi2 upper x=119 n=119", mp.gammainc(mp.mpf(119) / 2, mp.mpf(119) / 2, mp.inf, regularized=True))
show("t upper t=2.5 df=19.999",
     mp.betainc(mp.mpf('19.999') / 2, mp.mpf(1) / 2, 0, mp.mpf('19.999') / (mp.mpf('19.999') + mp.mpf('6.25')),
                regularized=True) / 2)
for df in (1, 2, 3):
    show(f"t upper deviate 0.05 df={df}", t_deviate('0.05', df))
show("normal lower prob 1.5 (check)", mp.ncdf(1.5))
show("g01eec I_0.45(10, 10)", mp.betainc(10, 10, 0, mp.mpf('0.45'), regularized=True))
show("g01eec I_0.45(10+, 10+)",
     mp.betainc(mp.mpf(10) + mp.mpf(2) ** -49, mp.mpf(10) + mp.mpf(2) ** -49, 0, mp.mpf('0.45'), regularized=True))
show("g01edc upper f=2.57e12 df 39.020642335557618 0.20782691775413492",
     f_upper('2.57e12', '39.020642335557618', '0.20782691775413492'))


# Student's t at the ends of its range: points next to 0 (the central
# probability from I_y(1/2, df/2), y = t^2 / (df + t^2), without forming
# 1 - y), far out in the tails, and degrees of freedom past 1e20 (the
# normal probability with its first correction, Q(t) + phi(t)(t^3 + t)/(4 df),
# exact to double precision there). Arguments are the doubles the test passes.
def t_central(t, df):
    t, df = mp.mpf(t), mp.mpf(df)
    if df > mp.mpf(10) ** 20:
        return mp.erf(t / mp.sqrt(2)) - mp.npdf(t) * (t ** 3 + t) / (2 * df)
    return mp.betainc(mp.mpf(1) / 2, df / 2, 0, t * t / (df + t * t), regularized=True)


def t_upper(t, df):
    t, df = mp.mpf(t), mp.mpf(df)
    if df > mp.mpf(10) ** 20:
        return mp.ncdf(-t) + mp.npdf(t) * (t ** 3 + t) / (4 * df)
    return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


for t, df in [(1e-10, 5.0), (1e-300, 30.0), (1e-10, 30.0), (1e-7, 19.999)]:
    show(f"t central t={t!r} df={df!r}", t_central(t, df))
show("t central t=1e-12 df=1e250", t_central(1e-12, 1e250))
show("t two-sided t=2e-9 df=15", 1 - t_central(2e-9, 15.0))
show("t upper t=3 df=1e200", t_upper(3.0, 1e200))
for t, df in [(1e3, 30.0), (1e10, 20.0), (1e6, 25.0)]:
    show(f"t upper t={t!r} df={df!r}", t_upper(t, df))


# The t deviate next to the centre: t = d / (2 f(0)) (1 + (df + 1)/(6 df) t^2 + ...)
# for d = |2P - 1|, f(0) = Gamma((df+1)/2) / (sqrt(df pi) Gamma(df/2));
# printed is 1 / (2 f(0)), the factor the first term puts on d.
def half_over_f0(df):
    df = mp.mpf(df)
    return mp.sqrt(df * mp.pi) * mp.gamma(df / 2) / (2 * mp.gamma((df + 1) / 2))


for df in ('1.5', '2.5', '3', '10', '50'):
    show(f"t deviate per unit d at the centre df={df}", half_over_f0(df))


# Far tails of the t deviate: the t > 0 whose two-sided tail
# I_x(df/2, 1/2), x = df / (df + t^2), is p, by bisection in ln t.
def t_deviate_two_sided(p, df):
    p, df = mp.mpf(p), mp.mpf(df)
    two = lambda t: mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True)
    lo, hi = mp.mpf(0), mp.mpf(800)
    for _ in range(300):
        mid = (lo + hi) / 2
        if two(mp.e ** mid) > p:
            lo = mid
        else:
            hi = mid
    return mp.e ** ((lo + hi) / 2)


for p, df in [(2e-300, '1.01'), (2e-300, '1.5'), (2e-100, '2.5'), (mp.mpf(2) ** -1074, '10'), (2 * mp.mpf(2) ** -1074, '3')]:
    show(f"t deviate two-sided {mp.nstr(p, 5)} df={df}", t_deviate_two_sided(p, df))


# Snedecor's F where df1 f or df2 / f underflows: both tails straight from
# their own points (x = df1 f / (df1 f + df2) and y = 1 - x formed
# exactly), at a precision that holds 1 - x; the chi-squared limits
# (df2 or df1 infinite) likewise from the incomplete gamma ratios.
def f_tails(f, d1, d2):
    with mp.workdps(1400):
        f, a, b = mp.mpf(f), mp.mpf(d1) / 2, mp.mpf(d2) / 2
        x, y = a * f / (a * f + b), b / (a * f + b)
        return (mp.betainc(a, b, 0, x, regularized=True), mp.betainc(b, a, 0, y, regularized=True))


def chi2_tails(x, df):
    with mp.workdps(1400):
        a, z = mp.mpf(df) / 2, mp.mpf(x) / 2
        return (mp.gammainc(a, 0, z, regularized=True), mp.gammainc(a, z, mp.inf, regularized=True))


for f, d1, d2 in [(1e-300, 1e-300, 0.01), (4e-320, 0.5, 1e5), (1e300, 1.0, 1e-300), (1e-10, 1e-10, 1e5), (1.0, 1e-7, 1e5)]:
    lo, up = f_tails(f, d1, d2)
    show(f"F lower f={f!r} df {d1!r} {d2!r}", lo)
    show(f"F upper f={f!r} df {d1!r} {d2!r}", up)
# df2 = +Inf: df1 F is chi-squared with df1; df1 = +Inf: df2 / F with df2.
lo, up = chi2_tails(mp.mpf(1e-300) * mp.mpf(1e-300), 1e-300)
show("F df2=Inf lower f=1e-300 df1=1e-300", lo)
show("F df2=Inf upper f=1e-300 df1=1e-300", up)
lo, up = chi2_tails(mp.mpf(1e-300) / mp.mpf(1e300), 1e-300)
show("F df1=Inf upper f=1e300 df2=1e-300 (chi2 lower)", lo)
show("F df1=Inf lower f=1e300 df2=1e-300 (chi2 upper)", up)


# Beta tails where a parameter is tiny: each tail from the integral from 0
# of its own orientation, the point's complement formed exactly, so that
# neither is a difference of numbers near 1.
def beta_tails(x, a, b):
    x, a, b = mp.mpf(x), mp.mpf(a), mp.mpf(b)
    cx = mp.fsub(1, x, exact=True)
    return (mp.betainc(a, b, 0, x, regularized=True), mp.betainc(b, a, 0, cx, regularized=True))


def beta_deviate_upper(q, a, b):
    # the x with 1 - I_x(a, b) = q, from the upper tail itself
    q, a, b = mp.mpf(q), mp.mpf(a), mp.mpf(b)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(200):
        mid = (lo + hi) / 2
        if mp.betainc(b, a, 0, 1 - mid, regularized=True) > q:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def incbeta_pair(a, b, x, y):
    # (I_x(a, b), I_y(b, a)) for y = 1 - x from the hypergeometric series in
    # the smaller of x and y (positive terms; mpmath's betainc gives up on
    # parameters near 1e5), the other tail as the complement: the caller
    # sets the precision so that the complement keeps the tail it needs.
    lb = mp.log(mp.beta(a, b))
    if x <= y:
        lower = mp.exp(a * mp.log(x) + b * mp.log(y) - mp.log(a) - lb) * mp.hyp2f1(a + b, 1, a + 1, x, maxterms=10**7)
        return lower, 1 - lower
    upper = mp.exp(b * mp.log(y) + a * mp.log(x) - mp.log(b) - lb) * mp.hyp2f1(a + b, 1, b + 1, y, maxterms=10**7)
    return 1 - upper, upper


def f_deviate_tails(p, d1, d2):
    # the f with P(F <= f) = p, p given exactly (it may lie next to 0 or 1),
    # by bisection in log f on whichever tail is the smaller, at a precision
    # that keeps that tail as the complement of the other
    p = mp.mpf(p)
    small = min(p, 1 - p)
    with mp.workdps(40 + int(-mp.log10(small))):
        a, b = mp.mpf(d1) / 2, mp.mpf(d2) / 2
        lo, hi = mp.mpf(-750), mp.mpf(750)
        for _ in range(110):
            mid = (lo + hi) / 2
            f = mp.e ** mid
            lower, upper = incbeta_pair(a, b, a * f / (a * f + b), b / (a * f + b))
            below = lower > p if p < mp.mpf(1) / 2 else upper < 1 - p
            if below:
                hi = mid
            else:
                lo = mid
        return +mp.e ** ((lo + hi) / 2)


def chi2_deviate_over_df(p, n):
    # chi-squared deviate of p on n degrees of freedom over n: F with df2 infinite
    p, k = mp.mpf(p), mp.mpf(n) / 2
    lo, hi = mp.mpf(0), mp.mpf(10)
    for _ in range(200):
        mid = (lo + hi) / 2
        # P(k, t) = t^k e^-t / Gamma(k + 1) 1F1(1; k + 1; t), positive terms
        t = k * mid
        lower = mp.exp(k * mp.log(t) - t - mp.loggamma(k + 1)) * mp.hyp1f1(1, k + 1, t, maxterms=10**7)
        if lower > p:
            hi = mid
        else:
            lo = mid
    return (lo + hi) / 2


mp.mp.dps = 60
for x, a, b in [(mp.mpf(2) ** -20, '1e-310', '1e-300'), (mp.mpf(2) ** -52, mp.mpf(2) ** -1074, '1e-300'),
                (1 - mp.mpf(2) ** -52, 1000, '1e-12'), (1 - mp.mpf(2) ** -53, 1000, '1e-12'),
                (mp.mpf(2) ** -52, '1e-12', 1000), ('0.5', '1e-310', '1e-300'), ('1e-11', '1e-310', '1e-300'),
                (1.1351425959808654e-240, 4.5933061256094604e-43, 0.12315864956089417),
                ('0.25', '1e-20', '3e-20')]:
    p, q = beta_tails(x, a, b)
    show(f"g01eec p x={mp.nstr(mp.mpf(x), 17)} a={a} b={b}", p)
    show(f"g01eec q x={mp.nstr(mp.mpf(x), 17)} a={a} b={b}", q)
mp.mp.dps = 50
for a, b in [(100, 100), ('0.5', 50), (30, 50)]:
    show(f"g01fec q=2^-53 a={a} b={b}", beta_deviate_upper(mp.mpf(2) ** -53, a, b))
show("g01fec q=1-0.999999999999 a=0.5 b=50", beta_deviate_upper(1 - mp.mpf(0.999999999999), '0.5', 50))
show("g01fdc p=1e-300 df 1e5 1", f_deviate_tails('1e-300', 100000, 1))
show("g01fdc p=1e-300 df 1 1e-300", f_deviate_tails('1e-300', 1, '1e-300'))
show("g01fdc p=1e-300 df 300 2e5", f_deviate_tails('1e-300', 300, 200000))
show("g01fdc p=1-2^-53 df 1 100", f_deviate_tails(1 - mp.mpf(2) ** -53, 1, 100))
show("g01fdc p=1e-10 df 1e5 1.5e5", f_deviate_tails('1e-10', 100000, 150000))
show("g01fdc p=1e-10 df 1.5e5 1e5", f_deviate_tails('1e-10', 150000, 100000))
show("g01fdc p=0.3 df 1e6 inf", chi2_deviate_over_df('0.3', 1000000))
show("g01fdc p=0.7 df 1e6 inf (1/f for p=0.3 df inf 1e6)", chi2_deviate_over_df('0.7', 1000000))
show("g01fdc p=1e-300 df 2e5 2e5", f_deviate_tails('1e-300', 200000, 200000))
show("g01fdc p=3.722338565061895e-10 df 34.38977117153183 2e5",
     f_deviate_tails(3.722338565061895e-10, 34.38977117153183, 200000))
show("g01fdc p=1e-15 df 60 2e5", f_deviate_tails('1e-15', 60, 200000))
show("g01fdc p=1e-17 df 2e5 10", f_deviate_tails('1e-17', 200000, 10))


# The t deviate where the caller's small tail (upper, two-sided or
# central) is taken as given, not from the rounded 1 - p: the t > 0 whose
# upper tail I_x(df/2, 1/2) / 2, x = df / (df + t^2), is that tail exactly
# (the double the test passes, turned into the upper tail in full precision).
# Bisection in ln x between e^lo and e^hi for the x where root_above(x)
# turns false.
def log_bisect(root_above, lo, hi, steps=200):
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    for _ in range(steps):
        mid = (lo + hi) / 2
        if root_above(mp.e ** mid):
            lo = mid
        else:
            hi = mid
    return mp.e ** ((lo + hi) / 2)


def t_deviate_upper_exact(q, df):
    q, df = mp.mpf(q), mp.mpf(df)
    sf = lambda t: mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    return log_bisect(lambda t: sf(t) > q, -50, 800)


for tail, p, df in [('two-sided', 1e-15, 5), ('upper', 1e-16, 7), ('upper', 1e-16, 1.5), ('upper', 1e-15, 2.5),
                    ('central', 1 - 1e-15, 30), ('two-sided', 1e-15, 1000), ('upper', 1e-13, 10)]:
    pp = mp.mpf(p)
    q = {'upper': pp, 'two-sided': pp / 2, 'central': (1 - pp) / 2}[tail]
    show(f"t deviate {tail} p={p!r} df={df}", t_deviate_upper_exact(q, df))


# The gamma deviate: the g with P(a, g) = p (scale 1), or with Q(a, g) = q
# for the upper tail q = 1 - p, exact for the doubles next to 1 the test
# passes; P from its series of positive terms, Q from mpmath's gammainc.
# Bisection in ln g; the chi-squared deviate on df is twice that of df/2.
def gamma_deviate(a, p=None, q=None):
    a = mp.mpf(a)
    lower = lambda x: mp.exp(a * mp.log(x) - x - mp.loggamma(a + 1)) * mp.hyp1f1(1, a + 1, x, maxterms=10**7)
    if p is not None:
        return log_bisect(lambda x: lower(x) <= mp.mpf(p), -800, 20)
    return log_bisect(lambda x: mp.gammainc(a, x, mp.inf, regularized=True) >= mp.mpf(q), -800, 20)


for p, a in [(1 - 2.0 ** -52, 0.5), (1 - 1e-15, 2.5), (1 - 1e-15, 10), (1 - 1e-12, 2.5), (1 - 1e-12, 1.25),
             (1 - 1e-14, 200)]:
    show(f"g01ffc upper q=1-{p!r} a={a}", gamma_deviate(a, q=1 - mp.mpf(p)))
for p, a in [(1e-100, 1000), (1e-30, 100), (1e-50, 300), (1e-100, 100), (1e-137, 100), (1e-300, 1000),
             (1e-50, 12), (1e-100, 1e6), (3.999955468730732e-320, 30), (3.999955468730732e-320, 150),
             (1e-15, 30), (3.722338565061895e-10, 34.38977117153183 / 2)]:
    show(f"g01ffc lower p={p!r} a={a}", gamma_deviate(a, p=p))
# F with df1 beyond 1e5 from the chi-squared upper tail p on df2: df2 / (2 g).
show("g01fdc p=1e-15 df 3e6 5 (5 / (2 g), Q(2.5, g) = 1e-15)", 5 / (2 * gamma_deviate('2.5', q='1e-15')))
