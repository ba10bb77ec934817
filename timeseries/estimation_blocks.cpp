// Building blocks of the estimation: the residuals of the model with their
// derivatives with respect to every internal parameter (g13bev, with the
// ARIMA groups through g13bfr), the sums of squares and products that form
// the normal equations (g13beu), the determinant of the leading block from
// its Cholesky factor (g13bet), the determinant factor of the
// autoregressive operator (g13bes: its coefficients from g13bfs, stepped
// down by g13bfu; derivatives g13bfv), the criterion (g13bft) and its terms
// in the right-hand side (g13bfw).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "timeseries/model_setup.h"
#include "zorvane/f01.h"
#include "zorvane/f04.h"
#include "zorvane/g13.h"

extern "C" ZOR_API void g13bfs(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s,
                               Integer v, double c[], double dc[]) {
    // (1 - phi(B))(1 - sphi(B^s)) = 1 - c_1 B - ... - c_P B^P.
    const int64_t sp = s > 0 ? static_cast<int64_t>(s) * bigp : 0;
    const int64_t order = p + sp;
    for (int64_t m = 0; m < order; ++m) c[m] = 0.0;
    if (dc != nullptr)
        for (int64_t m = 0; m < order; ++m) dc[m] = 0.0;
    for (Integer i = 1; i <= p; ++i) c[i - 1] += phi[i - 1];
    if (dc != nullptr && v >= 0 && v < p) dc[v] = 1.0;
    if (s > 0) {
        for (Integer j = 1; j <= bigp; ++j) {
            const int64_t at = static_cast<int64_t>(j) * s;
            const bool this_sphi = dc != nullptr && v == p + j - 1;
            c[at - 1] += sphi[j - 1];
            if (this_sphi) dc[at - 1] += 1.0;
            for (Integer i = 1; i <= p; ++i) {
                c[at + i - 1] -= phi[i - 1] * sphi[j - 1];
                if (this_sphi) dc[at + i - 1] -= phi[i - 1];
                if (dc != nullptr && v == i - 1) dc[at + i - 1] -= sphi[j - 1];
            }
        }
    }
}

extern "C" ZOR_API Integer g13bfu(int64_t k, double c[], double dc[], double *logf, double *dlogf) {
    const double r = c[k - 1];
    const double f = (1.0 + r) * (1.0 - r);
    if (!(f > 0.0)) {  // on or outside the boundary, or NaN
        *logf = -HUGE_VAL;
        if (dlogf != nullptr) *dlogf = 0.0;
        return 1;
    }
    *logf = std::log(f);
    const double dr = dc != nullptr ? dc[k - 1] : 0.0;
    const double df = -2.0 * r * dr;
    if (dlogf != nullptr) *dlogf = df / f;
    // c_j <- (c_j + r c_(k-j)) / f, both ends of each pair at once, with
    // the derivatives alongside when wanted.
    for (int64_t j = 1; j <= k - j; ++j) {
        const int64_t i = k - j;
        const double cj = c[j - 1], ci = c[i - 1];
        if (dc != nullptr) {
            const double dcj = dc[j - 1], dci = dc[i - 1];
            const double nj = cj + r * ci, ni = ci + r * cj;
            dc[j - 1] = (dcj + dr * ci + r * dci) / f - nj * df / (f * f);
            if (i != j) dc[i - 1] = (dci + dr * cj + r * dcj) / f - ni * df / (f * f);
        }
        if (i == j) {
            c[j - 1] = (1.0 + r) * cj / f;
        } else {
            c[j - 1] = (cj + r * ci) / f;
            c[i - 1] = (ci + r * cj) / f;
        }
    }
    return 0;
}

extern "C" ZOR_API double g13bes(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s,
                                 double work[], double *logd) {
    const int64_t order = p + (s > 0 ? static_cast<int64_t>(s) * bigp : 0);
    g13bfs(phi, p, sphi, bigp, s, -1, work, nullptr);
    // Step down: at order k the last coefficient r_k is the partial
    // autocorrelation; log D = sum of k log((1 + r_k)(1 - r_k)).
    double sum = 0.0;
    for (int64_t k = order; k >= 1; --k) {
        double logf = 0.0;
        if (g13bfu(k, work, nullptr, &logf, nullptr) != 0) {
            *logd = -HUGE_VAL;
            return 0.0;
        }
        sum += static_cast<double>(k) * logf;
    }
    *logd = sum;
    return std::exp(sum);
}

extern "C" ZOR_API double g13bet(const double rdiag[], Integer n, double *logdet) {
    double sum = 0.0;
    for (Integer i = 0; i < n; ++i) sum -= 2.0 * std::log(std::fabs(rdiag[i]));
    *logdet = sum;
    return std::exp(sum);
}

extern "C" ZOR_API void g13beu(const double a[], Integer nres, const double jac[], Integer npar, double m[],
                               Integer tdm, double g[], double *rss) {
    const std::ptrdiff_t len = nres, td = tdm;
    double s = 0.0;
    for (Integer t = 0; t < nres; ++t) s += a[t] * a[t];
    *rss = s;
    for (Integer i = 0; i < npar; ++i) {
        const double *ji = jac + i * len;
        double gi = 0.0;
        for (Integer t = 0; t < nres; ++t) gi -= ji[t] * a[t];
        g[i] = gi;
        for (Integer j = 0; j <= i; ++j) {
            const double *jj = jac + j * len;
            double mij = 0.0;
            for (Integer t = 0; t < nres; ++t) mij += ji[t] * jj[t];
            m[i * td + j] = m[j * td + i] = mij;
        }
        // A parameter that does not move the residuals: keep the system
        // solvable, its step 0.
        if (m[i * td + i] == 0.0) m[i * td + i] = 1.0;
    }
}

extern "C" ZOR_API void g13bfr(const double par[], const Integer mr[7], const double e[], Integer nres, double u[],
                               double a[], double d[], double work[]) {
    const Integer sizes[4] = {mr[0], mr[2], mr[3], mr[5]};
    double *rows = d;
    for (Integer g = 0; g < 4; ++g) {
        if (sizes[g] < 1) continue;
        // work takes the derivative of u for the seasonal groups.
        g13aeu(g + 1, par, mr, e, nres, u, a, rows, work);
        rows += static_cast<std::ptrdiff_t>(sizes[g]) * nres;
    }
}

extern "C" ZOR_API void g13bev(const Integer mr[7], Integer nseries, const Integer mt[], const double xxy[],
                               Integer n, Integer tdxxy, const double beta[], Zor_Boolean cfixed, double cfix,
                               double a[], double jac[], Integer *status) {
    using zor::Scratch;
    const Integer nin = nseries > 1 ? nseries - 1 : 0;
    const Integer d = mr[1], bigd = mr[4], s = mr[6];
    const std::ptrdiff_t td = tdxxy;
    const zor::timeseries::InternalLayout l = zor::timeseries::internal_layout(mr, mt, nin, cfixed != FALSE);
    const int64_t k = l.k;
    const int64_t nd = d + static_cast<int64_t>(s) * bigd;
    const int64_t nw = std::max<int64_t>(n - nd, 0);
    const int64_t nres = k + nw;
    const std::ptrdiff_t len = nres;

    int64_t longest = n, most_par = 1, most_pre = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        longest = std::max(longest, npre + n);
        most_par = std::max(most_par, npar);
        most_pre = std::max(most_pre, npre);
    }
    const auto sz = [](int64_t v) { return static_cast<std::size_t>(v); };
    Scratch<double> noise(sz(n)), z(sz(longest)), dz(sz(longest)), dn(sz(n)), dif(sz(n)), zero(sz(n));
    Scratch<double> unit(sz(most_pre)), tfp(sz(most_par)), e(sz(nres)), u(sz(nres)), v(sz(nres)), vu(sz(nres));
    if (!noise.ok() || !z.ok() || !dz.ok() || !dn.ok() || !dif.ok() || !zero.ok() || !unit.ok() || !tfp.ok() ||
        !e.ok() || !u.ok() || !v.ok() || !vu.ok()) {
        *status = 6;
        return;
    }
    const double *arma = beta + l.at_arima;

    // The series w of a derivative of the noise: differenced, with k zeros
    // in front (the pre-sample values do not depend on the parameter), then
    // through the residual passes into row `row` of jac.
    auto difference = [&](const double *x) {
        ZorError inner = zor::quiet_record();
        Integer nxd = 0;
        g13aac(x, n, d, bigd, s, dif.data(), &nxd, &inner);
        if (inner.code != ZE_NOERROR) std::fill(dif.data(), dif.data() + n, 0.0);
    };
    auto noise_row = [&](int64_t row, const double *dnoise) {
        difference(dnoise);
        for (int64_t t = 0; t < k; ++t) v[sz(t)] = 0.0;
        for (int64_t t = 0; t < nw; ++t) v[sz(k + t)] = dif[sz(t)];
        g13aeu(0, arma, mr, v.data(), static_cast<Integer>(nres), vu.data(), jac + row * len, nullptr, nullptr);
    };

    for (Integer t = 0; t < n; ++t) {
        noise[sz(t)] = xxy[t * td + nin];
        zero[sz(t)] = 0.0;
    }
    int64_t next_kind1 = l.at_kind1, next_pre = l.at_pre, next_transfer = l.at_transfer;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nwo, ndo, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nwo, &ndo, &r, &npar, &nomega, &npre);
        const double *x = xxy + i;
        const double *par = r == 1 ? beta + next_kind1 : beta + next_transfer;
        const double *pre = r == 3 ? beta + next_pre : nullptr;
        g13bel(r, b, nwo, ndo, par, x, tdxxy, n, pre, z.data());
        for (Integer t = 0; t < n; ++t) noise[sz(t)] -= z[sz(npre + t)];
        if (jac != nullptr) {
            // d noise / d parameter = - d response / d parameter.
            auto response_row = [&](int64_t row, const double *dresp) {
                for (Integer t = 0; t < n; ++t) dn[sz(t)] = -dresp[t];
                noise_row(row, dn.data());
            };
            if (r == 1) {
                for (Integer t = 0; t < n; ++t) dn[sz(t)] = -x[t * td];
                noise_row(next_kind1, dn.data());
            } else {
                // The response is linear in the pre-period values.
                for (int64_t m = 0; m < npre; ++m) {
                    for (int64_t j = 0; j < npre; ++j) unit[sz(j)] = j == m ? 1.0 : 0.0;
                    g13bel(r, b, nwo, ndo, par, zero.data(), 1, n, unit.data(), dz.data());
                    response_row(next_pre + m, dz.data() + npre);
                }
                // omega_j: the response with that omega alone set to 1.
                for (int64_t j = 0; j < nomega; ++j) {
                    for (int64_t m = 0; m < npar; ++m) tfp[sz(m)] = m < nomega ? (m == j ? 1.0 : 0.0) : par[m];
                    g13bel(r, b, nwo, ndo, tfp.data(), x, tdxxy, n, pre, dz.data());
                    response_row(next_transfer + j, dz.data() + npre);
                }
                // delta_m: z(t - m) through the denominator.
                tfp[0] = 1.0;
                for (int64_t m = 0; m < ndo; ++m) tfp[sz(1 + m)] = par[nomega + m];
                for (Integer m = 1; m <= ndo; ++m) {
                    g13bel(2, m, 0, ndo, tfp.data(), z.data(), 1, static_cast<Integer>(npre + n), nullptr,
                           dz.data());
                    response_row(next_transfer + nomega + m - 1, dz.data() + npre);
                }
            }
        }
        if (r == 1) {
            ++next_kind1;
        } else {
            next_transfer += npar;
            if (r == 3) next_pre += npre;
        }
    }

    // The residuals: the differenced noise less the constant, the
    // pre-sample values in front, through the two passes.
    const double c = cfixed != FALSE ? cfix : beta[l.at_const];
    difference(noise.data());
    for (int64_t t = 0; t < k; ++t) e[sz(t)] = beta[t];
    for (int64_t t = 0; t < nw; ++t) e[sz(k + t)] = dif[sz(t)] - c;
    g13aeu(0, arma, mr, e.data(), static_cast<Integer>(nres), u.data(), a, nullptr, nullptr);

    if (jac != nullptr) {
        for (int64_t j = 0; j < k; ++j) {
            for (int64_t t = 0; t < nres; ++t) v[sz(t)] = t == j ? 1.0 : 0.0;
            g13aeu(0, arma, mr, v.data(), static_cast<Integer>(nres), vu.data(), jac + j * len, nullptr, nullptr);
        }
        if (cfixed == FALSE) {
            for (int64_t t = 0; t < nres; ++t) v[sz(t)] = t < k ? 0.0 : -1.0;
            g13aeu(0, arma, mr, v.data(), static_cast<Integer>(nres), vu.data(), jac + l.at_const * len, nullptr,
                   nullptr);
        }
        g13bfr(arma, mr, e.data(), static_cast<Integer>(nres), u.data(), a, jac + l.at_arima * len, vu.data());
    }
    *status = 0;
}

extern "C" ZOR_API Integer g13bfv(const double phi[], Integer p, const double sphi[], Integer bigp, Integer s,
                                  double grad[], double work[]) {
    const int64_t order = p + (s > 0 ? static_cast<int64_t>(s) * bigp : 0);
    const Integer nparam = p + (s > 0 ? bigp : 0);
    double *c = work, *dc = work + order;
    for (Integer v = 0; v < nparam; ++v) grad[v] = 0.0;
    // Forward differentiation of log D along each parameter in turn: the
    // coefficients of the full operator and their derivatives are stepped
    // down together.
    for (Integer v = 0; v < nparam; ++v) {
        g13bfs(phi, p, sphi, bigp, s, v, c, dc);
        double sum = 0.0;
        for (int64_t k = order; k >= 1; --k) {
            double logf = 0.0, dlogf = 0.0;
            if (g13bfu(k, c, dc, &logf, &dlogf) != 0) {
                for (Integer w = 0; w < nparam; ++w) grad[w] = 0.0;
                return 1;
            }
            sum += static_cast<double>(k) * dlogf;
        }
        grad[v] = sum;
    }
    return 0;
}

extern "C" ZOR_API double g13bft(double rss, double loga, double logd, double m) {
    return rss * std::exp((loga - logd) / m);
}

extern "C" ZOR_API void g13bfw(double rss, double m, const Integer mr[7], const double grada[], const double gradd[],
                               double g[]) {
    // g holds -(1/2) dS. For objf = S (A / D)^(1/m) the step takes
    // -(1/2) d objf / (A / D)^(1/m) = -(1/2) (dS + S (d log A - d log D) / m).
    const Integer p = mr[0], q = mr[2], bigp = mr[3], bigq = mr[5];
    const Integer narima = p + q + bigp + bigq;
    for (Integer j = 0; j < narima; ++j) {
        double d = grada != nullptr ? grada[j] : 0.0;
        if (j < p) d -= gradd[j];
        if (j >= p + q && j < p + q + bigp) d -= gradd[p + (j - p - q)];
        g[j] -= 0.5 * rss * d / m;
    }
}

extern "C" ZOR_API void g13bew(const double beta[], const Integer mr[7], const Integer mt[], Integer nin,
                               Zor_Boolean cfixed, double para[], double wpre[], double *c, double tfpar[],
                               Integer tdtf, double xpre[]) {
    const zor::timeseries::InternalLayout l = zor::timeseries::internal_layout(mr, mt, nin, cfixed != FALSE);
    const int64_t narima = l.length - l.at_arima;
    std::ptrdiff_t at = 0;
    for (int64_t j = 0; j < narima; ++j) para[at++] = beta[l.at_arima + j];
    int64_t next_kind1 = l.at_kind1, next_transfer = l.at_transfer;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        const double *src = beta + (r == 1 ? next_kind1++ : next_transfer);
        if (r != 1) next_transfer += npar;
        for (int64_t j = 0; j < npar; ++j) {
            para[at++] = src[j];
            if (tfpar != nullptr) tfpar[static_cast<std::ptrdiff_t>(i) * tdtf + j] = src[j];
        }
    }
    if (cfixed == FALSE) {
        para[at] = beta[l.at_const];
        if (c != nullptr) *c = beta[l.at_const];
    }
    if (wpre != nullptr)
        for (int64_t j = 0; j < l.k; ++j) wpre[j] = beta[j];
    if (xpre != nullptr)
        for (int64_t j = l.at_pre; j < l.at_transfer; ++j) xpre[j - l.at_pre] = beta[j];
}

extern "C" ZOR_API Integer g13beq(const double par[], const Integer mr[7], const double v[], Integer nlead,
                                  Integer nres, double grad[], double *logdet) {
    using zor::Scratch;
    const Integer narima = mr[0] + mr[2] + mr[3] + mr[5];
    for (Integer m = 0; m < narima; ++m) grad[m] = 0.0;
    *logdet = 0.0;
    if (nlead < 1) return 0;
    const std::ptrdiff_t len = nres, nl = nlead;
    const auto sz = [](std::ptrdiff_t x) { return static_cast<std::size_t>(x); };
    Scratch<double> z(sz(nl * len)), u(sz(len)), a(sz(len)), dz(sz(narima * len)), work(sz(len));
    Scratch<double> g(sz((nl + 1) * nl)), f(sz(nl * nl)), rhs(sz(nl)), x(sz(nl)), rdiag(sz(nl)), r(sz(nl * nl));
    Scratch<double> res(sz(nl));
    if (!z.ok() || !u.ok() || !a.ok() || !dz.ok() || !work.ok() || !g.ok() || !f.ok() || !rhs.ok() || !x.ok() ||
        !rdiag.ok() || !r.ok() || !res.ok())
        return 6;
    // The columns Z_j: each leading series through the residual passes.
    for (std::ptrdiff_t j = 0; j < nl; ++j)
        g13aeu(0, par, mr, v + j * len, nres, u.data(), z.data() + j * len, nullptr, nullptr);
    // G = Z'Z in the upper triangle, a copy for the factor (log det).
    for (std::ptrdiff_t i = 0; i < nl; ++i)
        for (std::ptrdiff_t j = i; j < nl; ++j) {
            double sum = 0.0;
            for (std::ptrdiff_t t = 0; t < len; ++t) sum += z[sz(i * len + t)] * z[sz(j * len + t)];
            g[sz(i * nl + j)] = f[sz(i * nl + j)] = sum;
        }
    for (std::ptrdiff_t i = 0; i < nl; ++i) rhs[sz(i)] = 1.0;
    ZorError inner = zor::quiet_record();
    f04asc(f.data(), nlead, rhs.data(), nlead, x.data(), rdiag.data(), res.data(), &inner);
    if (inner.code != ZE_NOERROR) return 9;
    g13bet(rdiag.data(), nlead, logdet);
    Integer iter = 0;
    f01acc(nlead, g.data(), nlead, r.data(), nlead, res.data(), &iter, &inner);
    if (inner.code != ZE_NOERROR) return 9;
    // (G^-1)_jl, j >= l, one row down.
    auto ginv = [&](std::ptrdiff_t j, std::ptrdiff_t l) {
        return j >= l ? g[sz((j + 1) * nl + l)] : g[sz((l + 1) * nl + j)];
    };
    // d log det G = 2 trace(G^-1 Z' dZ) = 2 sum over j, l of
    // (G^-1)_jl <Z_l, dZ_j>.
    for (std::ptrdiff_t j = 0; j < nl; ++j) {
        g13aeu(0, par, mr, v + j * len, nres, u.data(), a.data(), nullptr, nullptr);
        g13bfr(par, mr, v + j * len, nres, u.data(), a.data(), dz.data(), work.data());
        for (Integer m = 0; m < narima; ++m) {
            double sum = 0.0;
            for (std::ptrdiff_t l = 0; l < nl; ++l) {
                double dot = 0.0;
                for (std::ptrdiff_t t = 0; t < len; ++t) dot += z[sz(l * len + t)] * dz[sz(m * len + t)];
                sum += ginv(j, l) * dot;
            }
            grad[m] += 2.0 * sum;
        }
    }
    return 0;
}
