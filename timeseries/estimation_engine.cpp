// The estimation engine (g13bfy): a Marquardt-damped Gauss-Newton iteration
// on the residual sum of squares or on the exact or marginal criterion,
// standard deviations and correlations of the estimates, and the state set.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "timeseries/engine.h"
#include "timeseries/model_setup.h"
#include "timeseries/series_scaling.h"
#include "zorvane/f01.h"
#include "zorvane/f04.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

namespace {

using zor::Scratch;

std::size_t sz(int64_t v) { return static_cast<std::size_t>(v); }

// Everything one evaluation needs and gives.
struct Engine {
    const Integer *mr;
    Integer nseries, n, tdxxy;
    const Integer *mt;
    const double *xxy;
    Zor_Boolean cfixed;
    double cfix;
    Integer criterion;  // 1 least squares, 2 exact, 3 marginal
    double delta;
    zor::timeseries::InternalLayout l;
    int64_t nres, nb, nlead;
    double m_count;  // m of the criterion
    Integer narima;
    // work
    double *a, *jac, *m, *g, *lead_v, *gradq, *gradd, *dwork;

    // S, M, g and the criterion at beta; false on a scratch failure.
    bool evaluate(const double *beta, double *rss, double *objf) const {
        Integer status = 0;
        g13bev(mr, nseries, mt, xxy, n, tdxxy, beta, cfixed, cfix, a, jac, &status);
        if (status != 0) return false;
        g13beu(a, static_cast<Integer>(nres), jac, static_cast<Integer>(nb), m, static_cast<Integer>(nb), g, rss);
        *objf = *rss;
        if (criterion == 1) return true;
        const double *arma = beta + l.at_arima;
        double loga = 0.0, logd = 0.0;
        if (nlead > 0) {
            // The leading columns before the residual passes: rows of jac
            // are after them; the passes are linear, so the leading series
            // are rebuilt from the unit and noise-derivative series.
            const Integer st = g13beq(arma, mr, lead_v, static_cast<Integer>(nlead), static_cast<Integer>(nres),
                                      gradq, &loga);
            if (st == 6) return false;
            if (st != 0) loga = 0.0;
        }
        const Integer p = mr[0], q = mr[2], bigp = mr[3], s = mr[6];
        if (narima > 0) {
            g13bes(arma, p, arma + p + q, bigp, s, dwork, &logd);
            g13bfv(arma, p, arma + p + q, bigp, s, gradd, dwork);
        }
        // The determinant terms in the right-hand side, then the criterion.
        const double mm = std::max(m_count, 1.0);
        if (narima > 0) g13bfw(*rss, mm, mr, nlead > 0 ? gradq : nullptr, gradd, g + l.at_arima);
        *objf = g13bft(*rss, loga, logd, mm);
        return true;
    }
};

// Solves the block [from, to) of m with right-hand side g (the diagonal of
// [damp_from, to) times 1 + alpha) into x; false when f04asc fails.
bool solve_block(const double *m, int64_t nb, const double *g, int64_t from, int64_t to, int64_t damp_from,
                 double alpha, double *mc, double *x, double *rdiag, double *r) {
    const int64_t k = to - from;
    if (k < 1) return true;
    for (int64_t i = 0; i < k; ++i) {
        for (int64_t j = 0; j < k; ++j) mc[i * k + j] = m[(from + i) * nb + from + j];
        if (from + i >= damp_from) mc[i * k + i] *= 1.0 + alpha;
    }
    ZorError inner = zor::quiet_record();
    f04asc(mc, static_cast<Integer>(k), g + from, static_cast<Integer>(k), x, rdiag, r, &inner);
    return inner.code == ZE_NOERROR;
}

}  // namespace

namespace zor::timeseries {

void run_engine(const Integer mr[7], Integer npara, double para[], Integer nparest, Integer nxxy,
                const double xxy[], Integer tdxxy, Integer nseries, const Integer mt[], Integer criterion,
                Integer max_iter, double params[4], Integer *iter, double sd[], double df, double corr[],
                Integer tdcorr, double *rss, double *objf, double resid[], double tfpar[], Integer tdtf,
                double wpre[], double xpre[], double c, Zor_Boolean cfixed, double input_resp[],
                Integer tdinput_resp, double noise[], double state[], Integer lenstate, Integer *nstate,
                Integer *status, Zor_Comm *comm, Zor_PrintFile *file, Zor_PrintLevel print_level,
                void (*print_fun)(const Zor_G13_MonitorState *, Zor_Comm *), const ReportUnits *units,
                EngineOutcome *outcome) {
    *status = 0;
    *outcome = EngineOutcome{};
    const bool forecast = nxxy == 1 && *iter < 0;
    const Integer n = forecast ? -*iter : nxxy;
    const Integer nin = nseries > 1 ? nseries - 1 : 0;
    const double eps = x02ajc();
    const double alpha_in = params[0], beta_f = params[1], delta = params[2], gamma = params[3];
    const double amin = 2.0 * beta_f * eps;
    (void)nparest;

    Engine e{};
    e.mr = mr;
    e.nseries = nseries;
    e.n = n;
    e.tdxxy = tdxxy;
    e.mt = mt;
    e.xxy = xxy;
    e.cfixed = cfixed;
    e.cfix = c;
    e.criterion = criterion;
    e.delta = delta;
    e.l = zor::timeseries::internal_layout(mr, mt, nin, cfixed != FALSE);
    const zor::timeseries::ModelCounts counts = zor::timeseries::count_model(mr, mt, nin);
    const int64_t nw = n - counts.nd;
    e.nres = e.l.k + nw;
    e.nb = e.l.length;
    e.nlead = criterion == 3 ? e.l.at_pre : e.l.k;
    e.narima = static_cast<Integer>(counts.narima);
    e.m_count = static_cast<double>(criterion == 3 ? nw - (cfixed ? 0 : 1) - counts.nkind1 : nw);
    const int64_t nb = e.nb, nres = e.nres;

    // Lists and work space.
    Scratch<Integer> kind(sz(npara)), series(sz(npara));
    Scratch<int64_t> pos(sz(npara)), ilag(sz(nb));
    Scratch<Integer> ikind(sz(nb)), iseries(sz(nb)), isign(sz(nb));
    Scratch<double> beta(sz(nb)), trial(sz(nb)), a(sz(nres)), jac(sz(nb * nres)), m(sz(nb * nb)), g(sz(nb));
    Scratch<double> mc(sz(nb * nb)), x(sz(nb)), rdiag(sz(nb)), r(sz(nb)), lead(sz(e.nlead * nres));
    // dwork serves the determinant factor and its derivatives (2 P), and the
    // tests of the ARIMA groups and of the inputs' delta values.
    Scratch<double> gradq(sz(counts.narima)), gradd(sz(counts.narima));
    Scratch<double> dwork(sz(2 * (mr[0] + static_cast<int64_t>(mr[6]) * mr[3]) + counts.narima + counts.ninput + 1));
    Scratch<double> tf(sz(std::max<int64_t>(nin, 1) * std::max<int64_t>(counts.ninput, 1)));
    Scratch<double> inv(sz((nb + 1) * nb)), rr(sz(nb * nb)), zz(sz(nb)), m2(sz(nb * nb)), g2(sz(nb));
    if (!m2.ok() || !g2.ok() || !ilag.ok() || !ikind.ok() || !iseries.ok() || !isign.ok() || !kind.ok() || !series.ok() || !pos.ok() || !beta.ok() || !trial.ok() || !a.ok() ||
        !jac.ok() || !m.ok() || !g.ok() || !mc.ok() || !x.ok() || !rdiag.ok() || !r.ok() || !lead.ok() ||
        !gradq.ok() || !gradd.ok() || !dwork.ok() || !tf.ok() || !inv.ok() || !rr.ok() || !zz.ok()) {
        *status = 6;
        return;
    }
    e.a = a.data();
    e.jac = jac.data();
    e.m = m.data();
    e.g = g.data();
    e.lead_v = lead.data();
    e.gradq = gradq.data();
    e.gradd = gradd.data();
    e.dwork = dwork.data();
    Engine trial_engine = e;
    trial_engine.m = m2.data();
    trial_engine.g = g2.data();
    // The internal list (kind, series, lag, sign of every entry), then the
    // print lists of para.
    {
        int64_t got = 0, at = 0;
        g13bep(mr, mt, nin, cfixed, ikind.data(), iseries.data(), ilag.data(), isign.data(), &got);
        at += got;
        g13ben(mr, mt, nin, ikind.data() + at, iseries.data() + at, ilag.data() + at, isign.data() + at, &got);
        at += got;
        g13bey(mr, ikind.data() + at, iseries.data() + at, ilag.data() + at, isign.data() + at, &got);
    }
    int64_t nlist = 0, ninternal = 0;
    g13bem(mr, mt, nin, cfixed, kind.data(), series.data(), pos.data(), &nlist, &ninternal);

    *iter = -1;
    double alpha = alpha_in * beta_f;

    // The internal vector from the structured arrays: the entries of para
    // through the position list, the pre-sample values, the constant and
    // the pre-period values by the kinds of the internal list.
    for (int64_t j = 0; j < nlist; ++j) beta[sz(pos[sz(j)])] = para[j];
    {
        int64_t next_wpre = 0, next_xpre = 0;
        for (int64_t j = 0; j < nb; ++j) {
            if (ikind[sz(j)] == 9) beta[sz(j)] = wpre != nullptr ? wpre[next_wpre] : 0.0;
            if (ikind[sz(j)] == 9) ++next_wpre;
            if (ikind[sz(j)] == 8) beta[sz(j)] = c;
            if (ikind[sz(j)] == 10) beta[sz(j)] = xpre != nullptr ? xpre[next_xpre] : 0.0;
            if (ikind[sz(j)] == 10) ++next_xpre;
        }
    }

    // The stationarity and invertibility tests of a point.
    const int64_t tdtf_own = std::max<int64_t>(counts.ninput, 1);
    auto tests = [&](const double *b) -> Integer {
        if (counts.narima > 0) {
            const Integer st = g13aey(b + e.l.at_arima, mr, delta, dwork.data());
            if (st != 0) return st;
        }
        if (nin > 0) {
            g13bew(b, mr, mt, nin, cfixed, mc.data(), nullptr, nullptr, tf.data(), static_cast<Integer>(tdtf_own),
                   nullptr);
            return g13ber(tf.data(), static_cast<Integer>(tdtf_own), mt, nin, delta, dwork.data());
        }
        return 0;
    };
    const Integer start = tests(beta.data());
    if (start != 0) {
        *status = start;
        return;
    }

    // The series of the leading columns before the residual passes.
    if (criterion != 1 && e.nlead > 0) {
        for (int64_t j = 0; j < e.nlead; ++j)
            for (int64_t t = 0; t < nres; ++t) lead[sz(j * nres + t)] = 0.0;
        for (int64_t j = 0; j < std::min(e.l.k, e.nlead); ++j) lead[sz(j * nres + j)] = 1.0;
        if (e.nlead > e.l.k) {
            // Marginal: the constant and the kind-1 coefficients, from the
            // derivatives g13bev forms with every ARIMA parameter zero (the
            // residual passes are then the identity).
            Scratch<double> b0(sz(nb)), a0(sz(nres)), j0(sz(nb * nres));
            if (!b0.ok() || !a0.ok() || !j0.ok()) {
                *status = 6;
                return;
            }
            for (int64_t j = 0; j < nb; ++j) b0[sz(j)] = j < e.l.at_arima ? beta[sz(j)] : 0.0;
            Integer st = 0;
            g13bev(mr, nseries, mt, xxy, n, tdxxy, b0.data(), cfixed, c, a0.data(), j0.data(), &st);
            if (st != 0) {
                *status = 6;
                return;
            }
            for (int64_t j = e.l.k; j < e.nlead; ++j)
                for (int64_t t = 0; t < nres; ++t) lead[sz(j * nres + t)] = j0[sz(j * nres + t)];
        }
    }

    double s_cur = 0.0, f_cur = 0.0;
    auto lead_solve = [&](double *b) -> bool {
        if (e.nlead < 1) return true;
        if (!solve_block(m.data(), nb, g.data(), 0, e.nlead, e.nlead, 0.0, mc.data(), x.data(), rdiag.data(),
                         r.data()))
            return false;
        for (int64_t j = 0; j < e.nlead; ++j) b[sz(j)] += x[sz(j)];
        return true;
    };
    // Step 7: the leading block solved once at the starting values.
    if (!e.evaluate(beta.data(), &s_cur, &f_cur)) {
        *status = 6;
        return;
    }
    if (!lead_solve(beta.data())) {
        *status = 8;
        return;
    }

    auto report = [&](Integer count, double s, double f) {
        if (print_level == -1 || print_level == Zor_NoPrint || count > max_iter) return;
        g13bew(beta.data(), mr, mt, nin, cfixed, para, nullptr, nullptr, nullptr, 0, nullptr);
        double *shown = para;
        if (units != nullptr) {
            // The report in the caller's units.
            bool over = false;
            for (Integer j = 0; j < npara; ++j)
                units->para[j] = para[j] == units->start_scaled[j] ? units->start[j]
                                                                   : rescaled(para[j], units->para_e[j], &over);
            shown = units->para;
            s = rescaled(s, units->rss_e, &over);
            f = units->objf(f, &over);
        }
        Zor_G13_MonitorState st{count, s, f, shown, sd, df, npara, static_cast<Integer>(nlist), kind.data(),
                                series.data()};
        g13bfx(1, &st, print_level, print_fun, comm, file);
    };

    const bool prelim = e.l.at_transfer > e.nlead;
    const bool damped = e.l.at_transfer < nb;
    Integer count = -1;
    if (!prelim) {
        alpha /= beta_f;
        count = 0;
    }
    bool converged = false;
    for (;;) {
        if (!e.evaluate(beta.data(), &s_cur, &f_cur)) {
            *status = 6;
            break;
        }
        report(count, s_cur, f_cur);
        if (count >= 0) {
            if (max_iter == 0 || !damped || converged) break;
            if (count > max_iter) {
                if (*status == 0) *status = 12;
                --count;
                break;
            }
        }
        if (count == -1) {
            // The preliminary step: the linear groups outside the leading
            // block, undamped, accepted whatever it gives.
            if (!solve_block(m.data(), nb, g.data(), e.nlead, e.l.at_transfer, nb, 0.0, mc.data(), x.data(),
                             rdiag.data(), r.data())) {
                *status = 8;
                break;
            }
            for (int64_t j = e.nlead; j < e.l.at_transfer; ++j) beta[sz(j)] += x[sz(j - e.nlead)];
            if (e.nlead > 0) {
                if (!e.evaluate(beta.data(), &s_cur, &f_cur)) {
                    *status = 6;
                    break;
                }
                if (!lead_solve(beta.data())) {
                    *status = 8;
                    break;
                }
            }
            alpha /= beta_f;
            count = 0;
            continue;
        }
        // A damped step, retried with more damping until it lowers objf.
        const double f_accepted = f_cur;
        bool accepted = false, finish = false;
        Integer trial_status = 0;
        while (!accepted) {
            trial_status = 0;
            for (int64_t j = 0; j < nb; ++j) trial[sz(j)] = beta[sz(j)];
            double s_try = 0.0, f_try = 0.0;
            if (!solve_block(m.data(), nb, g.data(), e.nlead, nb, e.l.at_transfer, alpha, mc.data(), x.data(),
                             rdiag.data(), r.data())) {
                trial_status = 8;
            } else {
                for (int64_t j = e.nlead; j < nb; ++j) trial[sz(j)] += x[sz(j - e.nlead)];
                trial_status = tests(trial.data());
            }
            if (trial_status == 0) {
                // The trial point goes to its own M and g: those of the
                // accepted point serve again after a refused trial.
                if (!trial_engine.evaluate(trial.data(), &s_try, &f_try)) {
                    *status = 6;
                    finish = true;
                    break;
                }
                // The leading block re-solved at the trial point.
                if (e.nlead > 0) {
                    if (!solve_block(m2.data(), nb, g2.data(), 0, e.nlead, e.nlead, 0.0, mc.data(), x.data(),
                                     rdiag.data(), r.data())) {
                        trial_status = 8;
                    } else {
                        for (int64_t j = 0; j < e.nlead; ++j) trial[sz(j)] += x[sz(j)];
                        if (!trial_engine.evaluate(trial.data(), &s_try, &f_try)) {
                            *status = 6;
                            finish = true;
                            break;
                        }
                    }
                }
            }
            if (trial_status == 0 && f_try < f_accepted) {
                accepted = true;
                converged = 1.0 - f_try / f_accepted < gamma && alpha < 1.0;
                for (int64_t j = 0; j < nb; ++j) beta[sz(j)] = trial[sz(j)];
                if (alpha > amin) alpha /= beta_f;
                *status = 0;
                ++count;
                break;
            }
            if (trial_status != 0) *status = trial_status;
            alpha *= beta_f;
            if (alpha >= 1.0e9) {
                finish = true;
                break;
            }
        }
        if (finish) break;
    }

    // Finishing at the last accepted point.
    outcome->finished = true;
    *iter = count;
    Integer st = 0;
    double s_fin = 0.0, f_fin = 0.0;
    if (!e.evaluate(beta.data(), &s_fin, &f_fin)) {
        if (*status == 0) *status = 6;
    }
    *objf = f_fin;
    const double s2 = s_fin / df;
    g13bew(beta.data(), mr, mt, nin, cfixed, para, wpre, nullptr, tfpar, tdtf, xpre);
    if (forecast) {
        *rss = s2;
    } else {
        *rss = s_fin;
        for (int64_t t = 0; t < nw; ++t) resid[t] = a[sz(e.l.k + t)];
        for (int64_t i = 0; i < nb; ++i)
            for (int64_t j = i; j < nb; ++j) inv[sz(i * nb + j)] = m[sz(i * nb + j)];
        ZorError inner = zor::quiet_record();
        Integer its = 0;
        f01acc(static_cast<Integer>(nb), inv.data(), static_cast<Integer>(nb), rr.data(), static_cast<Integer>(nb),
               zz.data(), &its, &inner);
        if (inner.code != ZE_NOERROR) {
            if (*status == 0) *status = 9;
        } else {
            auto v = [&](int64_t i, int64_t j) {
                return i >= j ? inv[sz((i + 1) * nb + j)] : inv[sz((j + 1) * nb + i)];
            };
            outcome->sd_written = true;
            const double root_s2 = std::sqrt(s2);
            for (int64_t i = 0; i < nlist; ++i) {
                const int64_t pi = pos[sz(i)];
                sd[i] = std::sqrt(v(pi, pi)) * root_s2;
                for (int64_t j = 0; j < nlist; ++j) {
                    const int64_t pj = pos[sz(j)];
                    corr[i * tdcorr + j] = i == j ? 1.0 : v(pi, pj) / (std::sqrt(v(pi, pi)) * std::sqrt(v(pj, pj)));
                }
            }
            if (cfixed != FALSE) {
                sd[npara - 1] = 0.0;
                for (Integer j = 0; j < npara; ++j) corr[(npara - 1) * static_cast<std::ptrdiff_t>(tdcorr) + j] =
                    corr[j * static_cast<std::ptrdiff_t>(tdcorr) + npara - 1] = 0.0;
            }
        }
    }
    // Responses, noise and the state set.
    {
        const double cc = cfixed != FALSE ? c : beta[sz(e.l.at_const)];
        g13bew(beta.data(), mr, mt, nin, cfixed, mc.data(), nullptr, nullptr, tf.data(),
               static_cast<Integer>(tdtf_own), nullptr);
        g13bej(mr, nseries, mt, xxy, n, tdxxy, tf.data(), static_cast<Integer>(tdtf_own),
               beta.data() + e.l.at_pre, beta.data() + e.l.at_arima, cc, beta.data(), input_resp, tdinput_resp,
               noise, state, lenstate, nstate, &st);
        outcome->series_written = st != 6;
        if (st == 11 && (*status == 0 || *status == 12)) *status = 11;
        if (st == 6 && *status == 0) *status = 6;
    }
    params[0] = alpha_in;
}

}  // namespace zor::timeseries

// The engine on series brought near unit magnitude: ordinary series (every
// one inside the window of series_scaling.h) run as they are; the others
// are scaled by powers of two, the parameters and the pre-sample and
// pre-period values with them, and everything that comes back is scaled
// back by its units. A result whose value in the caller's units overflows
// (the squares of a series near the top of the range) cannot be handed
// out: status 8 then, unless another status is set.
extern "C" ZOR_API void g13bfy(const Integer mr[7], Integer npara, double para[], Integer nparest, Integer nxxy,
                               const double xxy[], Integer tdxxy, Integer nseries, const Integer mt[],
                               Integer criterion, Integer max_iter, double params[4], Integer *iter, double sd[],
                               double df, double corr[], Integer tdcorr, double *rss, double *objf, double resid[],
                               double tfpar[], Integer tdtf, double wpre[], double xpre[], double c,
                               Zor_Boolean cfixed, double input_resp[], Integer tdinput_resp, double noise[],
                               double state[], Integer lenstate, Integer *nstate, Integer *status, Zor_Comm *comm,
                               Zor_PrintFile *file, Zor_PrintLevel print_level,
                               void (*print_fun)(const Zor_G13_MonitorState *, Zor_Comm *)) {
    namespace ts = zor::timeseries;
    ts::EngineOutcome outcome;
    const bool forecast = nxxy == 1 && *iter < 0;
    const int64_t n = forecast ? -static_cast<int64_t>(*iter) : nxxy;
    const Integer nin = nseries > 1 ? nseries - 1 : 0;
    // Looked at without allocating anything: ordinary series take exactly
    // the steps they always took.
    bool far = false;
    for (Integer j = 0; j < nseries && n >= 1 && npara >= 1 && !far; ++j)
        far = ts::series_exponent(xxy + j, n, tdxxy) != 0;
    if (!far) {
        ts::run_engine(mr, npara, para, nparest, nxxy, xxy, tdxxy, nseries, mt, criterion, max_iter, params, iter,
                       sd, df, corr, tdcorr, rss, objf, resid, tfpar, tdtf, wpre, xpre, c, cfixed, input_resp,
                       tdinput_resp, noise, state, lenstate, nstate, status, comm, file, print_level, print_fun,
                       nullptr, &outcome);
        return;
    }

    const zor::timeseries::ModelCounts counts = zor::timeseries::count_model(mr, mt, nin);
    int64_t k, nw, next, npre_sum;
    g13bez(mr, mt, nin, static_cast<Integer>(n), &k, &nw, &next, &npre_sum);
    Scratch<int> e(sz(nseries)), pe(sz(npara));
    Scratch<double> xs(sz(n * nseries)), ps(sz(npara)), ps0(sz(npara)), p_in(sz(npara)),
        ws(sz(wpre != nullptr ? k : 0)), xps(sz(xpre != nullptr ? npre_sum : 0));
    if (!e.ok() || !pe.ok() || !xs.ok() || !ps.ok() || !ps0.ok() || !p_in.ok() || !ws.ok() || !xps.ok()) {
        *status = 6;
        return;
    }
    ts::series_exponents(xxy, n, n, tdxxy, nseries, e.data());
    const int ey = e[sz(nin)];
    bool over = false;
    for (int64_t t = 0; t < n; ++t)
        for (Integer j = 0; j < nseries; ++j)
            xs[sz(t * nseries + j)] = std::ldexp(xxy[t * static_cast<std::ptrdiff_t>(tdxxy) + j], -e[sz(j)]);
    ts::parameter_exponents(mt, nin, counts.narima, npara, e.data(), pe.data());
    std::copy(para, para + npara, p_in.data());
    for (Integer j = 0; j < npara; ++j) ps[sz(j)] = ps0[sz(j)] = ts::rescaled(para[j], -pe[sz(j)], &over);
    if (wpre != nullptr)
        for (int64_t j = 0; j < k; ++j) ws[sz(j)] = std::ldexp(wpre[j], -ey);
    if (xpre != nullptr) {
        std::copy(xpre, xpre + npre_sum, xps.data());
        ts::rescale_pre_period(xps.data(), mt, nin, e.data(), -1, &over);
    }

    // The units of the criterion: those of S, and for the marginal one
    // those of the kind-1 inputs' columns in the determinant, to 1/m.
    ts::ReportUnits units;
    units.para_e = pe.data();
    units.para = para;
    units.start_scaled = ps0.data();
    units.start = p_in.data();
    units.rss_e = 2 * ey;
    units.objf_e = 2 * ey;
    if (criterion == 3 && counts.nkind1 > 0) {
        int64_t sum = 0;
        for (Integer i = 0; i < nin; ++i) {
            Integer b, o, dl, r;
            int64_t npar, nomega, npre;
            g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
            if (r == 1) sum += e[sz(i)];
        }
        const double m = std::max(static_cast<double>(nw - (cfixed != FALSE ? 0 : 1) - counts.nkind1), 1.0);
        const double q = 2.0 * static_cast<double>(sum) / m, whole = std::floor(q);
        units.objf_e += static_cast<int>(whole);
        units.objf_frac = q - whole;
    }

    ts::run_engine(mr, npara, ps.data(), nparest, nxxy, xs.data(), nseries, nseries, mt, criterion, max_iter, params,
                   iter, sd, df, corr, tdcorr, rss, objf, resid, tfpar, tdtf, wpre != nullptr ? ws.data() : nullptr,
                   xpre != nullptr ? xps.data() : nullptr, std::ldexp(c, -ey), cfixed, input_resp, tdinput_resp,
                   noise, state, lenstate, nstate, status, comm, file, print_level, print_fun, &units, &outcome);
    if (!outcome.finished) {
        std::copy(p_in.data(), p_in.data() + npara, para);  // para unchanged
        return;
    }

    // Back to the caller's units; parameters the run left alone keep the
    // caller's bits (whatever the reports showed on the way).
    over = false;
    for (Integer j = 0; j < npara; ++j)
        para[j] = ps[sz(j)] != ps0[sz(j)] ? ts::rescaled(ps[sz(j)], pe[sz(j)], &over) : p_in[sz(j)];
    if (outcome.sd_written)
        for (Integer j = 0; j < npara; ++j) sd[j] = ts::rescaled(sd[j], pe[sz(j)], &over);
    *rss = ts::rescaled(*rss, 2 * ey, &over);
    *objf = units.objf(*objf, &over);
    if (!forecast)
        for (int64_t t = 0; t < nw; ++t) resid[t] = ts::rescaled(resid[t], ey, &over);
    ts::rescale_transfer_rows(tfpar, tdtf, mt, nin, e.data(), 1, &over);
    if (wpre != nullptr)
        for (int64_t j = 0; j < k; ++j) wpre[j] = ts::rescaled(ws[sz(j)], ey, &over);
    if (xpre != nullptr) {
        ts::rescale_pre_period(xps.data(), mt, nin, e.data(), 1, &over);
        std::copy(xps.data(), xps.data() + npre_sum, xpre);
    }
    for (int64_t t = 0; t < n && outcome.series_written; ++t) {
        noise[t] = ts::rescaled(noise[t], ey, &over);
        for (Integer i = 0; i < nin; ++i) {
            double &v = input_resp[t * static_cast<std::ptrdiff_t>(tdinput_resp) + i];
            v = ts::rescaled(v, ey, &over);
        }
    }
    if (outcome.series_written) ts::rescale_state(state, *nstate, mt, nin, e.data(), 1, &over);
    if (over && *status == 0) *status = 8;
}
