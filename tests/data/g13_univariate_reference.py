#!/usr/bin/env python3
"""Reference values for the time-series tools and model auxiliaries.

Writes g13_univariate_reference.txt beside this script. Each row starts with
a tag:

  series NAME x...                      an input series
  diff NAME nd nds ns nxd xd...         differenced series (numpy.diff) and
                                        the undoing values after it
  acf NAME nk xm xv stat r...           mean, variance, autocorrelations and
                                        n * sum r^2 (mpmath, 50 digits)
  pacf NAME nk nl nvl p... v... ar...   Durbin-Levinson (mpmath, 50 digits),
                                        checked against Yule-Walker solves
  roots RESULT k c...                   1 - c1 z - ... - ck z^k: 1 when every
                                        root lies outside the unit circle,
                                        -1 when one lies inside (numpy.roots)
  filter R B NW ND n npre par... xpre... x... z...
                                        transfer-function response
                                        (scipy.signal.lfilter)
  arma S P Q BP BQ n par... w... u... a... dphi... dtheta... dsphi... dstheta...
                                        ARMA passes (lfilter) and derivatives
                                        of a by the complex step
  state NAME nseries n mr(7) mt(4 nin) c k par(tf rows, 6 each) xpre...
        arma... wpre... xxy(row-major, nseries columns)... resp... noise...
        nstate state...                 input responses, noise and state set
                                        of a model (lfilter, numpy.diff)
  ardet P S BP phi... sphi... D         the determinant factor of an
                                        autoregression: 1 / det of its P x P
                                        autocovariance matrix (unit
                                        innovations; mpmath)
  eval NAME nseries n cfixed cfix mr(7) mt(4 nin) nbeta beta... xxy... nres
        a... jac(nbeta rows)...         residuals of a model and their
                                        derivatives by the complex step
  fit NAME nseries n mr(7) mt(4 nin) npara start... xxy... S para...
                                        least-squares fit of a model
                                        (scipy.optimize.least_squares over
                                        the parameters and the pre-sample
                                        and pre-period values)

Run: python3 g13_univariate_reference.py
"""
import os

import mpmath as mp
import numpy as np
from scipy.signal import lfilter

mp.mp.dps = 50
rng = np.random.default_rng(20261215)
rows = []


def fmt(v):
    return repr(float(v))


def line(*fields):
    rows.append(" ".join(str(f) if isinstance(f, (int, str, np.integer)) else fmt(f) for f in fields))


# ---- series ----
series = {}
t = np.arange(40)
series["trend"] = 3.0 + 0.5 * t + 0.25 * ((t % 4) - 1.5) + rng.normal(0, 0.3, 40)
series["ar1"] = np.zeros(60)
for i in range(1, 60):
    series["ar1"][i] = 0.7 * series["ar1"][i - 1] + rng.normal()
series["seasonal"] = 10 + np.sin(2 * np.pi * np.arange(36) / 12) * 4 + rng.normal(0, 0.5, 36) + 0.1 * np.arange(36)
series["short"] = np.array([1.5, -2.0, 0.25])
series["offset"] = 1.0e6 + rng.normal(0, 1.0, 25)
for name, x in series.items():
    line("series", name, *x)


# ---- differencing ----
def differenced(x, nd, nds, ns):
    stages = [np.array(x, dtype=float)]
    for _ in range(nd):
        stages.append(np.diff(stages[-1]))
    for _ in range(nds):
        s = stages[-1]
        stages.append(s[ns:] - s[:-ns])
    out = list(stages[-1])
    for k in range(len(stages) - 1, 0, -1):
        lost = len(stages[k - 1]) - len(stages[k])
        out.extend(stages[k - 1][-lost:])
    return len(stages[-1]), out


for name, nd, nds, ns in [("trend", 0, 0, 0), ("trend", 1, 0, 0), ("trend", 2, 0, 3), ("seasonal", 1, 1, 12),
                          ("seasonal", 0, 2, 12), ("seasonal", 2, 1, 4), ("ar1", 3, 0, 5), ("short", 2, 0, 0),
                          ("short", 1, 1, 1)]:
    nxd, xd = differenced(series[name], nd, nds, ns)
    assert len(xd) == len(series[name])
    line("diff", name, nd, nds, ns, nxd, *xd)


# ---- autocorrelations ----
def acf(x, nk):
    x = [mp.mpf(float(v)) for v in x]
    n = len(x)
    m = mp.fsum(x) / n
    s = mp.fsum((v - m) ** 2 for v in x)
    r = [mp.fsum((x[i] - m) * (x[i + k] - m) for i in range(n - k)) / s for k in range(1, nk + 1)]
    return m, s / (n - 1), n * mp.fsum(v * v for v in r), r


for name, nk in [("trend", 10), ("ar1", 15), ("seasonal", 12), ("short", 2), ("offset", 24), ("ar1", 59)]:
    m, v, stat, r = acf(series[name], nk)
    line("acf", name, nk, m, v, stat, *r)


# ---- partial autocorrelations ----
def durbin_levinson(r, nl):
    r = [mp.mpf(v) for v in r]
    p, v, phi_prev = [], [], []
    var = mp.mpf(1)
    for k in range(nl):
        num = r[k] - mp.fsum(phi_prev[j] * r[k - 1 - j] for j in range(k))
        phi = num / var
        if abs(phi) >= 1:
            break
        new = [phi_prev[j] - phi * phi_prev[k - 1 - j] for j in range(k)] + [phi]
        var = var * (1 - phi) * (1 + phi)
        p.append(phi)
        v.append(var)
        phi_prev = new
    return p, v, phi_prev


def yule_walker(r, order):
    # Solves the Yule-Walker equations directly: an oracle apart from the
    # recursion.
    R = mp.matrix(order, order)
    for i in range(order):
        for j in range(order):
            R[i, j] = 1 if i == j else mp.mpf(r[abs(i - j) - 1])
    return mp.lu_solve(R, mp.matrix([mp.mpf(v) for v in r[:order]]))


pacf_cases = []
for name, nk in [("ar1", 12), ("seasonal", 12), ("trend", 8)]:
    _, _, _, r = acf(series[name], nk)
    pacf_cases.append((name, [float(v) for v in r], nk, nk))
    pacf_cases.append((name + "_part", [float(v) for v in r], nk, 5))
# An AR(2) process's exact autocorrelations, and a sequence that is not
# positive definite (the recursion stops at lag 3).
phi1, phi2 = 0.5, 0.3
rho = [phi1 / (1 - phi2)]
rho.append(phi1 * rho[0] + phi2)
for k in range(2, 8):
    rho.append(phi1 * rho[k - 1] + phi2 * rho[k - 2])
pacf_cases.append(("ar2_exact", rho, 8, 8))
pacf_cases.append(("not_pd", [0.9, 0.9, -0.9, 0.1], 4, 4))
pacf_cases.append(("odd_k", [0.6, 0.1, -0.2, 0.05, 0.3, -0.1, 0.02], 7, 7))
for name, r, nk, nl in pacf_cases:
    p, v, ar = durbin_levinson(r, nl)
    nvl = len(p)
    if nvl == nl:
        yw = yule_walker(r, nl)
        assert max(abs(yw[i] - ar[i]) for i in range(nl)) < mp.mpf(10) ** -30
    pad = lambda a: list(a) + [0.0] * (nl - len(a))
    line("pacf", name, nk, nl, nvl, *r, *pad(p), *pad(v), *pad(ar))


# ---- stationarity ----
def classify(c):
    roots = np.roots(([-x for x in c[::-1]]) + [1.0])
    mods = np.abs(roots)
    assert np.all(np.abs(mods - 1.0) > 1e-3), (c, mods)
    return 1 if np.all(mods > 1.0) else -1


for k in [1, 2, 3, 4, 5, 6, 7, 8]:
    for _ in range(12):
        c = list(rng.uniform(-1.2, 1.2, k) / (1 + 0.3 * np.arange(k)))
        try:
            res = classify(c)
        except AssertionError:
            continue
        line("roots", res, k, *c)


# ---- transfer-function filter ----
def response(r, b, nw, nd, par, xpre, x):
    if r == 1:
        return par[0] * np.asarray(x)
    e = np.concatenate([xpre, x]) if r == 3 else np.asarray(x)
    num = [0.0] * b + [par[0]] + [-w for w in par[1:nw + 1]]
    den = [1.0] + [-d for d in par[nw + 1:nw + 1 + nd]]
    return lfilter(num, den, e)


for r, b, nw, nd in [(1, 0, 0, 0), (2, 0, 0, 0), (2, 2, 1, 1), (2, 1, 2, 2), (3, 1, 1, 1), (3, 0, 2, 3),
                     (3, 4, 0, 1), (2, 30, 0, 0)]:
    n = 20
    x = rng.normal(0, 1, n)
    par = list(rng.uniform(-0.8, 0.8, 1 + (0 if r == 1 else nw + nd)))
    if r != 1 and nd > 0:
        par[nw + 1:] = [v * 0.4 for v in par[nw + 1:]]  # a stable denominator
    npre = max(b + nw, nd) if r == 3 else 0
    xpre = rng.normal(0, 1, npre)
    z = response(r, b, nw, nd, par, xpre, x)
    line("filter", r, b, nw, nd, n, npre, *par, *xpre, *x, *z)


# ---- ARMA passes and derivatives ----
def arma(par, p, q, bp, bq, s, w):
    phi, theta = par[:p], par[p:p + q]
    sphi, stheta = par[p + q:p + q + bp], par[p + q + bp:]
    snum = np.zeros(bp * s + 1, dtype=complex)
    sden = np.zeros(bq * s + 1, dtype=complex)
    snum[0] = sden[0] = 1
    for j in range(bp):
        snum[(j + 1) * s] = -sphi[j]
    for j in range(bq):
        sden[(j + 1) * s] = -stheta[j]
    u = lfilter(snum, sden, np.asarray(w, dtype=complex))
    a = lfilter(np.concatenate([[1], -np.asarray(phi, dtype=complex)]),
                np.concatenate([[1], -np.asarray(theta, dtype=complex)]), u)
    return u, a


for s, p, q, bp, bq in [(4, 1, 1, 1, 1), (3, 2, 1, 0, 2), (12, 0, 2, 1, 0), (0, 2, 2, 0, 0), (2, 1, 0, 2, 1),
                        (0, 0, 0, 0, 0)]:
    n = 30
    w = rng.normal(0, 1, n)
    npar = p + q + bp + bq
    par = list(rng.uniform(-0.5, 0.5, npar))
    u, a = arma(np.array(par, dtype=complex), p, q, bp, bq, s, w)
    ders = []
    h = 1e-30
    for j in range(npar):
        pc = np.array(par, dtype=complex)
        pc[j] += 1j * h
        _, ac = arma(pc, p, q, bp, bq, s, w)
        ders.extend(ac.imag / h)
    line("arma", s, p, q, bp, bq, n, *par, *w, *u.real, *a.real, *ders)



# ---- state set ----
def state_case(name, mr, inputs, n, c):
    p, d, q, bp, bd, bq, s = mr
    nin = len(inputs)
    x = rng.normal(0, 1, (n, nin + 1))
    x[:, nin] += np.cumsum(rng.normal(0, 1, n))  # an output that wanders
    tf = np.zeros((nin, 6))
    resp = np.zeros((n, nin))
    xpre_all = []
    state = []
    npres = []
    for i, (r, b, nw, nd) in enumerate(inputs):
        npar = 1 if r == 1 else nw + 1 + nd
        par = list(rng.uniform(-0.8, 0.8, npar))
        if r != 1:
            par[nw + 1:] = [v * 0.4 for v in par[nw + 1:]]
        tf[i, :npar] = par
        npre = max(b + nw, nd) if r == 3 else 0
        npres.append(npre)
        xpre = rng.normal(0, 1, npre)
        xpre_all.extend(xpre)
        ext = np.concatenate([xpre, x[:, i]])
        z = response(r, b, nw, nd, par, xpre, x[:, i])
        resp[:, i] = z[npre:]
        if r != 1:
            state.extend([ext[j] if j >= 0 else 0.0 for j in range(len(ext) - (b + nw), len(ext))])
            state.extend([z[j] if j >= 0 else 0.0 for j in range(len(z) - nd, len(z))])
    noise = x[:, nin] - resp.sum(axis=1) if nin else x[:, nin].copy()
    if nin:  # subtract in input order, as the library does
        noise = x[:, nin].copy()
        for i in range(nin):
            noise = noise - resp[:, i]
    nwd, xd = differenced(noise, d, bd, s)
    k = max(q + s * bq, max(npres) if npres else 0)
    wpre = rng.normal(0, 0.5, k)
    ndiff = d + s * bd
    for j in range(n - (s * bp + ndiff), n):
        if j >= 0:
            state.append(xd[j])
        else:
            state.append(wpre[k + j] + c if k + j >= 0 else c)
    ext = np.concatenate([wpre, np.asarray(xd[:nwd]) - c])
    arma_par = list(rng.uniform(-0.5, 0.5, p + q + bp + bq))
    u, a = arma(np.array(arma_par, dtype=complex), p, q, bp, bq, s, ext)
    u, a = u.real, a.real
    m = max(s * bq, p)
    state.extend([u[j] if j >= 0 else 0.0 for j in range(len(u) - m, len(u))])
    state.extend([a[j] if j >= 0 else 0.0 for j in range(len(a) - q, len(a))])
    mt = [f[1] for f in inputs] + [f[2] for f in inputs] + [f[3] for f in inputs] + [f[0] for f in inputs]
    line("state", name, nin + 1, n, *mr, *mt, c, k, *tf.ravel(), *xpre_all, *arma_par, *wpre, *x.ravel(),
         *resp.ravel(), *noise, len(state), *state)


state_case("full", (1, 1, 1, 1, 0, 1, 3), [(2, 1, 1, 1), (1, 0, 0, 0), (3, 2, 0, 1)], 24, 0.75)
state_case("noinputs", (2, 0, 1, 0, 1, 0, 4), [], 15, -0.5)
state_case("plain", (0, 0, 0, 0, 0, 0, 0), [(2, 0, 0, 0)], 10, 0.0)
state_case("longseason", (0, 0, 0, 2, 0, 1, 6), [(3, 0, 1, 2)], 9, 1.25)


# ---- determinant factor of an autoregression ----
def ar_det_factor(phi, sphi, s):
    P = len(phi) + s * len(sphi)
    c = [mp.mpf(0)] * (P + 1)
    for i, v in enumerate(phi, 1):
        c[i] += v
    for j, V in enumerate(sphi, 1):
        c[j * s] += V
        for i, v in enumerate(phi, 1):
            c[j * s + i] -= v * V
    # Autocovariances from the psi weights of 1 / (1 - c_1 B - ...), summed
    # far enough for 50 digits.
    N = 4000
    psi = [mp.mpf(1)] + [mp.mpf(0)] * N
    for t in range(1, N + 1):
        psi[t] = mp.fsum(c[j] * psi[t - j] for j in range(1, min(P, t) + 1))
    gamma = [mp.fsum(psi[t] * psi[t + h] for t in range(N + 1 - h)) for h in range(P)]
    G = mp.matrix(P, P)
    for i in range(P):
        for j in range(P):
            G[i, j] = gamma[abs(i - j)]
    return 1 / mp.det(G)


mp.mp.dps = 30
for phi, sphi, s in [([0.5, 0.3], [], 0), ([0.6], [], 0), ([-0.4, 0.2, 0.1], [], 0), ([0.3], [0.5], 4),
                     ([0.2, -0.3], [0.4], 3), ([], [0.6, -0.2], 2)]:
    D = ar_det_factor(phi, sphi, s)
    line("ardet", len(phi), s, len(sphi), *phi, *sphi, D)
mp.mp.dps = 50


# ---- residuals and derivatives of a model ----
def evaluate(beta, mr, inputs, xxy, cfixed, cfix):
    p, d, q, bp, bd, bq, s = mr
    n, nin = xxy.shape[0], len(inputs)
    nd = d + s * bd
    npres = [max(b + nw, ndl) if r == 3 else 0 for (r, b, nw, ndl) in inputs]
    k = max(q + s * bq, max(npres) if npres else 0)
    at = k
    c = cfix if cfixed else beta[at]
    at += 0 if cfixed else 1
    kind1 = {}
    for i, f in enumerate(inputs):
        if f[0] == 1:
            kind1[i] = beta[at]
            at += 1
    pre = {}
    for i, f in enumerate(inputs):
        if f[0] == 3:
            pre[i] = beta[at:at + npres[i]]
            at += npres[i]
    tfp = {}
    for i, (r, b, nw, ndl) in enumerate(inputs):
        if r != 1:
            tfp[i] = beta[at:at + nw + 1 + ndl]
            at += nw + 1 + ndl
    arma_par = beta[at:]
    noise = xxy[:, nin].astype(complex)
    for i, (r, b, nw, ndl) in enumerate(inputs):
        x = xxy[:, i].astype(complex)
        if r == 1:
            z = kind1[i] * x
        else:
            e = np.concatenate([pre[i], x]) if r == 3 else x
            num = np.concatenate([np.zeros(b, dtype=complex), [tfp[i][0]], -np.asarray(tfp[i][1:nw + 1])])
            den = np.concatenate([[1.0 + 0j], -np.asarray(tfp[i][nw + 1:])])
            z = lfilter(num, den, e)[len(e) - n:]
        noise = noise - z
    w = noise
    for _ in range(d):
        w = np.diff(w)
    for _ in range(bd):
        w = w[s:] - w[:-s]
    ext = np.concatenate([beta[:k], w - c])
    _, a = arma(arma_par, p, q, bp, bq, s, ext)
    return a


def eval_case(name, mr, inputs, n, cfixed, cfix):
    p, d, q, bp, bd, bq, s = mr
    nin = len(inputs)
    xxy = rng.normal(0, 1, (n, nin + 1))
    xxy[:, nin] += np.cumsum(rng.normal(0, 0.5, n))
    npres = [max(b + nw, ndl) if r == 3 else 0 for (r, b, nw, ndl) in inputs]
    k = max(q + s * bq, max(npres) if npres else 0)
    beta = list(rng.normal(0, 0.5, k))
    if not cfixed:
        beta.append(0.3)
    beta += [0.8 for f in inputs if f[0] == 1]
    for i, f in enumerate(inputs):
        if f[0] == 3:
            beta += list(rng.normal(0, 1, npres[i]))
    for (r, b, nw, ndl) in inputs:
        if r != 1:
            beta += list(rng.uniform(-0.8, 0.8, nw + 1)) + list(rng.uniform(-0.4, 0.4, ndl))
    beta += list(rng.uniform(-0.5, 0.5, p + q + bp + bq))
    beta = np.array(beta, dtype=complex)
    a = evaluate(beta, mr, inputs, xxy, cfixed, cfix)
    h = 1e-30
    jac = []
    for j in range(len(beta)):
        bj = beta.copy()
        bj[j] += 1j * h
        jac.extend(evaluate(bj, mr, inputs, xxy, cfixed, cfix).imag / h)
    mt = [f[1] for f in inputs] + [f[2] for f in inputs] + [f[3] for f in inputs] + [f[0] for f in inputs]
    line("eval", name, nin + 1, n, 1 if cfixed else 0, cfix, *mr, *mt, len(beta), *beta.real, *xxy.ravel(),
         len(a), *a.real, *jac)


eval_case("full", (1, 1, 1, 1, 0, 1, 3), [(2, 1, 1, 1), (1, 0, 0, 0), (3, 2, 0, 1)], 24, False, 0.0)
eval_case("fixed", (2, 0, 1, 0, 1, 0, 4), [(3, 0, 2, 2)], 20, True, 0.4)
eval_case("noinputs", (0, 1, 2, 1, 0, 0, 2), [], 16, False, 0.0)
eval_case("regression", (0, 0, 0, 0, 0, 0, 0), [(1, 0, 0, 0), (1, 0, 0, 0)], 12, False, 0.0)


# ---- least-squares fits ----
from scipy.optimize import least_squares
from scipy.signal import lfilter as _lf


def simulate(mr, inputs, n, truth_arma, truth_tf, c, burn=50):
    p, d, q, bp, bd, bq, s = mr
    nin = len(inputs)
    N = n + burn
    x = rng.normal(0, 1, (N, nin + 1))
    eps = rng.normal(0, 1, N)
    phi, theta = truth_arma[:p], truth_arma[p:p + q]
    sphi, stheta = truth_arma[p + q:p + q + bp], truth_arma[p + q + bp:]
    # ARMA noise: (1 - phi B)(1 - sphi B^s) w = (1 - theta B)(1 - stheta B^s) a
    ar = np.array([1.0] + [-v for v in phi])
    ma = np.array([1.0] + [-v for v in theta])
    sar = np.zeros(bp * s + 1); sar[0] = 1
    sma = np.zeros(bq * s + 1); sma[0] = 1
    for j, v in enumerate(sphi): sar[(j + 1) * s] = -v
    for j, v in enumerate(stheta): sma[(j + 1) * s] = -v
    w = _lf(np.convolve(ma, sma), np.convolve(ar, sar), eps) + c
    y = w.copy()
    for _ in range(d):
        y = np.cumsum(y)
    for i, (r, b, nw, ndl) in enumerate(inputs):
        par = truth_tf[i]
        y = y + response(r, b, nw, ndl, par, np.zeros(0), x[:, i])
    x[:, nin] = y
    return x[burn:]


def fit_case(name, mr, inputs, n, truth_arma, truth_tf, c, start):
    p, d, q, bp, bd, bq, s = mr
    xxy = simulate(mr, inputs, n, truth_arma, truth_tf, c)
    npres = [max(b + nw, ndl) if r == 3 else 0 for (r, b, nw, ndl) in inputs]
    k = max(q + s * bq, max(npres) if npres else 0)
    narima = p + q + bp + bq
    # start is in the order of para; the internal vector puts it in groups.
    arma0 = start[:narima]
    rest = start[narima:-1]
    const0 = start[-1]
    kind1, tfs = [], []
    at = 0
    for (r, b, nw, ndl) in inputs:
        cnt = 1 if r == 1 else nw + 1 + ndl
        (kind1 if r == 1 else tfs).extend(rest[at:at + cnt])
        at += cnt
    beta0 = [0.0] * k + [const0] + kind1 + [0.0] * sum(npres) + tfs + list(arma0)
    fun = lambda b: evaluate(np.asarray(b, dtype=complex), mr, inputs, xxy, False, 0.0).real
    res = least_squares(fun, beta0, xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
    b = res.x
    S = float(np.sum(res.fun ** 2))
    # back to the order of para
    at = k
    const = b[at]; at += 1
    k1 = list(b[at:at + len(kind1)]); at += len(kind1)
    at += sum(npres)
    tf_est = list(b[at:at + len(tfs)]); at += len(tfs)
    arma_est = list(b[at:])
    para = list(arma_est)
    i1 = it = 0
    for (r, bb, nw, ndl) in inputs:
        if r == 1:
            para.append(k1[i1]); i1 += 1
        else:
            cnt = nw + 1 + ndl
            para.extend(tf_est[it:it + cnt]); it += cnt
    para.append(const)
    mt = [f[1] for f in inputs] + [f[2] for f in inputs] + [f[3] for f in inputs] + [f[0] for f in inputs]
    line("fit", name, len(inputs) + 1, n, *mr, *mt, len(start), *start, *xxy.ravel(), S, *para)


fit_case("ar1", (1, 0, 0, 0, 0, 0, 0), [], 80, [0.6], [], 2.0, [0.1, 0.0])
fit_case("arma11", (1, 0, 1, 0, 0, 0, 0), [], 100, [0.5, -0.4], [], 1.0, [0.1, 0.1, 0.0])
fit_case("regression_ma", (0, 0, 1, 0, 0, 0, 0), [(1, 0, 0, 0)], 90, [0.5], [[1.5]], -1.0, [0.0, 0.0, 0.0])
fit_case("transfer_ar", (1, 0, 0, 0, 0, 0, 0), [(2, 1, 0, 1)], 120, [0.4], [[2.0, 0.5]], 0.5,
         [0.1, 1.0, 0.1, 0.0])
fit_case("seasonal", (0, 1, 1, 0, 0, 1, 4), [], 100, [0.3, 0.5], [], 0.0, [0.1, 0.1, 0.0])

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "g13_univariate_reference.txt"), "w") as f:
    f.write("# Made by g13_univariate_reference.py (numpy, scipy, mpmath); do not edit.\n")
    for row in rows:
        f.write(row + "\n")
