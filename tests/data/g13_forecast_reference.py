"""Reference forecasts of multi-input time-series models for the forecaster's tests.

Each case simulates a series from a model with known parameters and works out,
independently of the library, what a forecast from those parameters gives:
the noise is the output less each input's response (scipy.signal.lfilter from
rest), the k pre-sample values of the differenced noise are solved by linear
least squares on the residuals of the combined ARMA filter, the differenced
noise is continued by the combined difference equation with zero future
innovations and the differencing undone through the full differencing
polynomial, the psi weights come from the impulse response of the full model
(numpy.polymul of the seasonal and ordinary operators), and a stochastic
input adds its own psi weights passed through its transfer function.

Writes g13_forecast_reference.txt beside this script. Row layout:
  case name nseries n nfv cfixed  mr[7]  mt[4*(nseries-1)]  npara para...
       rmsx[nseries-1]  mrx[7] per input  parx[2] per input
       xxy[(n+nfv)*nseries]  rms  fva[nfv]  fsd[nfv]
"""
import os

import numpy as np
from scipy.signal import lfilter

rng = np.random.default_rng(80)


def poly_seasonal(coef, s):
    out = np.zeros(len(coef) * s + 1)
    out[0] = 1.0
    for j, v in enumerate(coef):
        out[(j + 1) * s] = -v
    return out


def arma_polys(p_, th, sp, st, s):
    ar = np.polymul(np.r_[1.0, -np.asarray(p_, float)], poly_seasonal(sp, s) if s else [1.0])
    ma = np.polymul(np.r_[1.0, -np.asarray(th, float)], poly_seasonal(st, s) if s else [1.0])
    return ar, ma


def diff_poly(d, bigd, s):
    out = np.array([1.0])
    for _ in range(d):
        out = np.polymul(out, [1.0, -1.0])
    for _ in range(bigd):
        z = np.zeros(s + 1)
        z[0], z[s] = 1.0, -1.0
        out = np.polymul(out, z)
    return out


def transfer(b, omega, delta):
    num = np.r_[np.zeros(b), omega[0], -np.asarray(omega[1:], float)]
    den = np.r_[1.0, -np.asarray(delta, float)]
    return num, den


def psi_weights(ar, ma, dp, m):
    imp = np.zeros(m)
    imp[0] = 1.0
    return lfilter(ma, np.polymul(ar, dp), imp)


def simulate_arima(ar, ma, dp, c, n, sigma, burn=200):
    a = rng.normal(0.0, sigma, n + burn)
    wt = lfilter(ma, ar, a)[burn:] + c
    # integrate the differencing
    return lfilter([1.0], dp, wt)


def case(name, mr, arma, c, cfixed, n, nfv, inputs, sigma=1.0):
    p, d, q, bigp, bigd, bigq, s = mr
    phi = arma[:p]
    th = arma[p:p + q]
    sp = arma[p + q:p + q + bigp]
    st = arma[p + q + bigp:]
    ar, ma = arma_polys(phi, th, sp, st, s)
    dp = diff_poly(d, bigd, s)
    noise = simulate_arima(ar, ma, dp, c, n, sigma)
    cols, resp_full = [], []
    for inp in inputs:
        xar, xma = arma_polys(inp["xphi"], inp["xtheta"], [], [], 0)
        x = simulate_arima(xar, xma, diff_poly(inp["xd"], 0, 0), 0.0, n + nfv, 1.0) + inp.get("xmean", 0.0)
        num, den = transfer(inp["b"], inp["omega"], inp["delta"])
        resp_full.append(lfilter(num, den, x))
        cols.append(x)
    y = noise + sum(r[:n] for r in resp_full) if inputs else noise
    # --- the oracle: noise, differencing, pre-sample values, residuals
    nz = y - (sum(r[:n] for r in resp_full) if inputs else 0.0)
    w = np.asarray(nz, float)
    for _ in range(d):
        w = np.diff(w)
    for _ in range(bigd):
        w = w[s:] - w[:-s]
    k = q + s * bigq
    wt = w - c
    base = lfilter(ar, ma, np.r_[np.zeros(k), wt])
    if k:
        cols_m = []
        for j in range(k):
            e = np.zeros(k + len(wt))
            e[j] = 1.0
            cols_m.append(lfilter(ar, ma, e))
        M = np.array(cols_m).T
        pre = np.linalg.lstsq(M, -base, rcond=None)[0]
    else:
        pre = np.zeros(0)
    ext = np.r_[pre, wt]
    a = lfilter(ar, ma, ext)
    S = float(a @ a)
    npara = len(arma) + sum(1 + len(i["omega"]) - 1 + len(i["delta"]) for i in inputs) + 1
    npre = 0
    df = n - (d + s * bigd) - (npara - 1) - (0 if cfixed else 1) - npre
    rms = S / df
    # continue the combined equation: AR(B) wt = MA(B) a, future a = 0
    L = len(ext)
    wext = np.r_[ext, np.zeros(nfv)]
    aext = np.r_[a, np.zeros(nfv)]
    for t in range(L, L + nfv):
        v = 0.0
        for j in range(1, len(ar)):
            v -= ar[j] * (wext[t - j] if t - j >= 0 else 0.0)
        for j in range(1, len(ma)):
            v += ma[j] * (aext[t - j] if t - j >= 0 else 0.0)
        wext[t] = v
    wf = wext[L:] + c
    # undo the differencing: dp(B) level = w
    lev = list(nz)
    for h in range(nfv):
        v = wf[h]
        for j in range(1, len(dp)):
            v -= dp[j] * lev[n + h - j]
        lev.append(v)
    fva = np.array(lev[n:])
    psi = psi_weights(ar, ma, dp, nfv)
    var = rms * np.cumsum(psi ** 2)
    for inp, r in zip(inputs, resp_full):
        fva = fva + r[n:]
        if inp["rms"] > 0:
            xar, xma = arma_polys(inp["xphi"], inp["xtheta"], [], [], 0)
            px = psi_weights(xar, xma, diff_poly(inp["xd"], 0, 0), nfv)
            num, den = transfer(inp["b"], inp["omega"], inp["delta"])
            var = var + inp["rms"] * np.cumsum(lfilter(num, den, px) ** 2)
    fsd = np.sqrt(var)
    # --- the row
    nin = len(inputs)
    para = list(arma)
    for inp in inputs:
        para += list(inp["omega"]) + list(inp["delta"])
    para.append(c)
    mt = [i["b"] for i in inputs] + [len(i["omega"]) - 1 for i in inputs] + [len(i["delta"]) for i in inputs] + \
        [2] * nin
    xxy = []
    for t in range(n + nfv):
        for x in cols:
            xxy.append(x[t])
        xxy.append(y[t] if t < n else 0.0)
    f = [name, 1 + nin, n, nfv, int(cfixed)] + list(mr) + mt + [len(para)] + para
    f += [i["rms"] for i in inputs]
    for i in inputs:
        f += [len(i["xphi"]), i["xd"], len(i["xtheta"]), 0, 0, 0, 0]
    for i in inputs:
        pv = list(i["xphi"]) + list(i["xtheta"])
        f += pv + [0.0] * (2 - len(pv))
    f += xxy + [rms] + list(fva) + list(fsd)
    return "case " + " ".join(repr(float(v)) if isinstance(v, (float, np.floating)) else str(v) for v in f)


rows = [
    case("ar1", (1, 0, 0, 0, 0, 0, 0), [0.6], 0.5, True, 60, 8, []),
    case("ar1_free_constant", (1, 0, 0, 0, 0, 0, 0), [0.6], 0.5, False, 60, 8, []),
    case("ari110", (1, 1, 0, 0, 0, 0, 0), [0.4], 0.1, True, 80, 10, []),
    case("arma11", (1, 0, 1, 0, 0, 0, 0), [0.7, 0.4], -0.3, True, 100, 6, []),
    case("seasonal", (1, 0, 0, 1, 1, 1, 4), [0.5, 0.6, 0.3], 0.0, True, 80, 9, []),
    case("ima11_d1", (0, 1, 1, 0, 0, 0, 0), [0.5], 0.0, True, 70, 7, []),
    case("transfer", (1, 0, 0, 0, 0, 0, 0), [0.5], 1.0, True, 90, 8, [
        dict(b=1, omega=[2.0, 0.5], delta=[0.6], xphi=[0.7], xtheta=[], xd=0, rms=0.5),
        dict(b=0, omega=[-1.0], delta=[], xphi=[], xtheta=[0.4], xd=1, rms=0.0, xmean=3.0),
    ]),
    case("transfer_ma_input", (0, 0, 1, 0, 0, 0, 0), [0.3], 0.0, True, 90, 6, [
        dict(b=2, omega=[1.5], delta=[0.5], xphi=[], xtheta=[0.4], xd=1, rms=0.8),
    ]),
]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "g13_forecast_reference.txt"), "w") as f:
    f.write("# Made by g13_forecast_reference.py (numpy, scipy); do not edit.\n")
    for r in rows:
        f.write(r + "\n")
