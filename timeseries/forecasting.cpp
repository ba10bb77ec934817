// Forecasts of a multi-input model: the driver (g13bjc), the forecasts and
// their variances (g13bhz), the forecasts and psi weights of one ARIMA
// model (g13bhy), one transfer function over the horizon (g13bhx), loading
// the noise part of the state set (g13ahy) and undoing the differencing of
// one new value (g13ahx).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "frame/alloc.h"
#include "frame/report.h"
#include "timeseries/engine.h"
#include "timeseries/model_setup.h"
#include "timeseries/series_scaling.h"
#include "zorvane/g13.h"

namespace {

using zor::Scratch;

std::size_t sz(int64_t n) { return static_cast<std::size_t>(n > 0 ? n : 0); }

// The lengths of the four parts of the noise state: differenced values
// kept for the seasonal autoregression, values that undo the differencing,
// values after the seasonal pass and residuals.
struct NoiseState {
    int64_t nw, nundo, nu, na;
};
NoiseState noise_state(const Integer mr[7]) {
    const int64_t p = mr[0], d = mr[1], q = mr[2], bigp = mr[3], bigd = mr[4], bigq = mr[5], s = mr[6];
    return {s * bigp, d + s * bigd, std::max(s * bigq, p), q};
}

// Continues the recursions of a noise model over nfv steps from the
// loaded state: w holds nw + nfv values, u nu + nfv, a na + nfv, undo
// nundo; the state fills the leading places and the rest is written. The
// innovation is `first` at the first step and 0 after it.
void continue_noise(const Integer mr[7], const double arma[], double c, double w[], double undo[], double u[],
                    double a[], double first, Integer nfv, double out[]) {
    const Integer p = mr[0], d = mr[1], q = mr[2], bigp = mr[3], bigd = mr[4], bigq = mr[5], s = mr[6];
    const NoiseState ns = noise_state(mr);
    const double *phi = arma, *theta = arma + p, *sphi = theta + q, *stheta = sphi + bigp;
    for (Integer h = 0; h < nfv; ++h) {
        const int64_t tw = ns.nw + h, tu = ns.nu + h, ta = ns.na + h;
        const double e = h == 0 ? first : 0.0;
        double un = e;
        for (Integer j = 1; j <= p; ++j) un += phi[j - 1] * u[tu - j];
        for (Integer j = 1; j <= q; ++j) un -= theta[j - 1] * a[ta - j];
        double wn = c + un;
        if (s > 0) {
            for (Integer j = 1; j <= bigp; ++j) wn += sphi[j - 1] * (w[tw - static_cast<int64_t>(j) * s] - c);
            for (Integer j = 1; j <= bigq; ++j) wn -= stheta[j - 1] * u[tu - static_cast<int64_t>(j) * s];
        }
        w[tw] = wn;
        u[tu] = un;
        a[ta] = e;
        out[h] = g13ahx(d, s > 0 ? bigd : 0, s, undo, wn);
    }
}

// The start of the noise part of the state set: past the inputs' values.
int64_t noise_state_offset(const Integer mt[], Integer nin) {
    int64_t at = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        if (r != 1) at += static_cast<int64_t>(b) + nw + nd;
    }
    return at;
}

// p + q + bigp + bigq of column i of mrx (row stride tdmrx).
int64_t input_model_size(const Integer mrx[], Integer tdmrx, Integer i) {
    const std::ptrdiff_t td = tdmrx;
    return static_cast<int64_t>(mrx[i]) + mrx[2 * td + i] + mrx[3 * td + i] + mrx[5 * td + i];
}

// Engine statuses and the codes the driver reports for them.
Integer code_of_status(Integer status) {
    switch (status) {
        case 3: return ZE_DELTA_TEST_FAILED;
        case 6: return ZE_ALLOC_FAIL;
        case 8: return ZE_SOLUTION_FAIL_CONV;
        case 9: return ZE_MAT_NOT_POS_DEF;
        case 10: return ZE_ARIMA_TEST_FAILED;
        default: return ZE_INTERNAL_ERROR;
    }
}

}  // namespace

extern "C" ZOR_API void g13ahy(const Integer mr[7], const double st[], double w[], double undo[], double u[],
                               double a[]) {
    const NoiseState ns = noise_state(mr);
    const double *from = st;
    std::copy(from, from + ns.nw, w);
    from += ns.nw;
    std::copy(from, from + ns.nundo, undo);
    from += ns.nundo;
    std::copy(from, from + ns.nu, u);
    from += ns.nu;
    std::copy(from, from + ns.na, a);
}

extern "C" ZOR_API double g13ahx(Integer d, Integer bigd, Integer s, double undo[], double w) {
    // The last pass is undone first: its stored values come first.
    double v = w;
    double *block = undo;
    for (Integer k = 0; k < bigd; ++k, block += s) {
        v += block[0];
        std::copy(block + 1, block + s, block);
        block[s - 1] = v;
    }
    for (Integer k = 0; k < d; ++k, ++block) {
        v += block[0];
        block[0] = v;
    }
    return v;
}

extern "C" ZOR_API Integer g13bhy(const Integer mr[7], const double arma[], double c, const double st[],
                                  Integer nfv, double fv[], double psi[]) {
    if (nfv < 1) return 0;
    const NoiseState ns = noise_state(mr);
    Scratch<double> w(sz(ns.nw + nfv)), undo(sz(ns.nundo)), u(sz(ns.nu + nfv)), a(sz(ns.na + nfv));
    if (!w.ok() || !undo.ok() || !u.ok() || !a.ok()) return 6;
    if (st != nullptr && fv != nullptr) {
        g13ahy(mr, st, w.data(), undo.data(), u.data(), a.data());
        continue_noise(mr, arma, c, w.data(), undo.data(), u.data(), a.data(), 0.0, nfv, fv);
    }
    if (psi != nullptr) {
        std::fill(w.data(), w.data() + ns.nw, 0.0);
        std::fill(undo.data(), undo.data() + ns.nundo, 0.0);
        std::fill(u.data(), u.data() + ns.nu, 0.0);
        std::fill(a.data(), a.data() + ns.na, 0.0);
        continue_noise(mr, arma, 0.0, w.data(), undo.data(), u.data(), a.data(), 1.0, nfv, psi);
    }
    return 0;
}

extern "C" ZOR_API void g13bhx(Integer r, Integer b, Integer nw, Integer nd, const double par[],
                               const double xlast[], const double zlast[], const double xf[], Integer incx,
                               Integer nfv, double z[]) {
    const std::ptrdiff_t inc = incx;
    if (r == 1) {
        for (Integer h = 0; h < nfv; ++h) z[h] = par[0] * xf[h * inc];
        return;
    }
    const int64_t nx = static_cast<int64_t>(b) + nw;
    // Values at horizon step j (< 0: before the horizon, from the last ones).
    auto x = [&](int64_t j) { return j >= 0 ? xf[j * inc] : xlast != nullptr ? xlast[nx + j] : 0.0; };
    for (Integer h = 0; h < nfv; ++h) {
        double v = par[0] * x(static_cast<int64_t>(h) - b);
        for (Integer j = 1; j <= nw; ++j) v -= par[j] * x(static_cast<int64_t>(h) - b - j);
        for (Integer j = 1; j <= nd; ++j) {
            const int64_t at = static_cast<int64_t>(h) - j;
            v += par[nw + j] * (at >= 0 ? z[at] : zlast != nullptr ? zlast[nd + at] : 0.0);
        }
        z[h] = v;
    }
}

extern "C" ZOR_API Integer g13bhz(const Integer mr[7], Integer nseries, const Integer mt[], const double tfpar[],
                                  Integer tdtf, const double arma[], double c, const double state[], Integer nfv,
                                  const double xf[], Integer tdxxy, const double rmsxy[], const Integer mrx[],
                                  Integer tdmrx, const double parx[], Integer tdparx, double fva[], double fsd[],
                                  double resp[], Integer tdresp, double noise[]) {
    if (nfv < 1) return 0;
    const Integer nin = nseries > 1 ? nseries - 1 : 0;
    const std::ptrdiff_t tdm = tdmrx, tdp = tdparx;
    int64_t most = 1;
    for (Integer i = 0; i < nin; ++i) most = std::max(most, input_model_size(mrx, tdmrx, i));
    Scratch<double> var(sz(nfv)), psi(sz(nfv)), filt(sz(nfv)), xpar(sz(most));
    if (!var.ok() || !psi.ok() || !filt.ok() || !xpar.ok()) return 6;

    // The noise: forecasts and psi weights.
    const double *noise_st = state != nullptr ? state + noise_state_offset(mt, nin) : nullptr;
    static const double none = 0.0;
    if (noise_st == nullptr) noise_st = &none;  // an empty state set: nothing is read
    if (g13bhy(mr, arma, c, noise_st, nfv, fva, psi.data()) != 0) return 6;
    const double rms = rmsxy[nseries - 1];
    double sum = 0.0;
    for (Integer h = 0; h < nfv; ++h) {
        sum += psi[sz(h)] * psi[sz(h)];
        var[sz(h)] = rms * sum;
        noise[h] = fva[h];
    }

    // The inputs: their responses and, for a stochastic input, its share
    // of the variance.
    const double *st = state;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        const double *par = tfpar + static_cast<std::ptrdiff_t>(i) * tdtf;
        const double *xlast = nullptr, *zlast = nullptr;
        if (r != 1) {
            xlast = st;
            zlast = st + b + nw;
            st += static_cast<int64_t>(b) + nw + nd;
        }
        g13bhx(r, b, nw, nd, par, xlast, zlast, xf + i, tdxxy, nfv, filt.data());
        for (Integer h = 0; h < nfv; ++h) {
            fva[h] += filt[sz(h)];
            resp[h * static_cast<std::ptrdiff_t>(tdresp) + i] = filt[sz(h)];
        }
        if (!(rmsxy[i] > 0.0)) continue;
        Integer mi[7];
        for (int j = 0; j < 7; ++j) mi[j] = mrx[j * tdm + i];
        const int64_t ni = input_model_size(mrx, tdmrx, i);
        for (int64_t j = 0; j < ni; ++j) xpar[sz(j)] = parx[j * tdp + i];
        if (g13bhy(mi, xpar.data(), 0.0, nullptr, nfv, nullptr, psi.data()) != 0) return 6;
        g13bhx(r, b, nw, nd, par, nullptr, nullptr, psi.data(), 1, nfv, filt.data());
        sum = 0.0;
        for (Integer h = 0; h < nfv; ++h) {
            sum += filt[sz(h)] * filt[sz(h)];
            var[sz(h)] += rmsxy[i] * sum;
        }
    }
    for (Integer h = 0; h < nfv; ++h) fsd[h] = std::sqrt(var[sz(h)]);
    return 0;
}

namespace {

constexpr const char *kName = "g13bjc";

// The rules of the noise model's orders, applied to column i of mrx: a
// negative order, or a seasonal order with s = 0.
bool check_input_orders(ZorError *fail, const Integer mrx[], Integer tdmrx, Integer i) {
    char name[40], other[40], rule[48], other_rule[48];
    auto at = [&](int row) { return mrx[row * static_cast<std::ptrdiff_t>(tdmrx) + i]; };
    for (int row = 0; row < 7; ++row) {
        if (at(row) < 0) {
            std::snprintf(name, sizeof name, "mrx[%1ld][%1ld]", static_cast<long>(row), static_cast<long>(i));
            zor::report(fail, kName, ZE_INT_ARG_LT, name, "0", name, at(row));
            return false;
        }
    }
    if (at(6) != 0) return true;
    for (int row : {3, 4, 5}) {
        if (at(row) != 0) {
            std::snprintf(name, sizeof name, "mrx[6][%1ld]", static_cast<long>(i));
            std::snprintf(other, sizeof other, "mrx[%1ld][%1ld]", static_cast<long>(row), static_cast<long>(i));
            std::snprintf(rule, sizeof rule, "%s>0", name);
            std::snprintf(other_rule, sizeof other_rule, "%s>0", other);
            zor::report(fail, kName, ZE_2_INT_ARG_CONS, name, at(6), other, at(row), rule, other_rule);
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" ZOR_API void g13bjc(const Zor_ArimaOrder *arimav, Integer nseries, const Zor_TransfOrders *transfv,
                               double para[], Integer npara, Integer nxxy, Integer nfv, const double xxy[],
                               Integer tdxxy, double rmsxy[], const Integer mrx[], Integer tdmrx,
                               const double parx[], Integer ldparx, Integer tdparx, double fva[], double fsd[],
                               Zor_G13_Options *options, ZorError *fail) {
    namespace ts = zor::timeseries;
    zor::clear_code(fail);
    if (options != nullptr && !ts::initialised(*options)) {
        zor::report(fail, kName, ZE_G13_OPTIONS_NOT_INIT);
        return;
    }
    if (options != nullptr && options->cfixed != FALSE && options->cfixed != TRUE) {
        zor::report(fail, kName, ZE_BAD_PARAM, "options.cfixed");
        return;
    }
    if (nfv < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "nfv", "0", "nfv", nfv);
        return;
    }
    if (!ts::check_series_layout(fail, kName, nseries, tdxxy, *arimav, nxxy)) return;
    const Integer nin = nseries - 1;
    if (nseries > 1) {
        if (!ts::check_transfer_record(fail, kName, nseries, transfv)) return;
        if (tdmrx < nin) {
            zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdmrx", tdmrx, "nseries - 1", nin, "tdmrx", "nseries-1");
            return;
        }
        int64_t nce = 1;
        for (Integer i = 0; i < nin; ++i) {
            if (!check_input_orders(fail, mrx, tdmrx, i)) return;
            nce = std::max(nce, input_model_size(mrx, tdmrx, i));
        }
        if (ldparx < nce) {
            zor::report(fail, kName, ZE_2_INT_ARG_LT, "ldparx", ldparx, "nce", nce, "ldparx", "nce");
            return;
        }
        if (tdparx < nin) {
            zor::report(fail, kName, ZE_2_INT_ARG_LT, "tdparx", tdparx, "nseries - 1", nin, "tdparx",
                        "nseries - 1");
            return;
        }
        if (!ts::check_transfer_kinds(fail, kName, nseries, transfv)) return;
    }
    Integer mr[7];
    Scratch<Integer> mt(sz(4 * static_cast<int64_t>(nin)));
    if (!mt.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    g13bxz(arimav, transfv, nseries, mr, mt.data());
    const ts::ModelCounts counts = ts::count_model(mr, mt.data(), nin);
    const int64_t nrows = static_cast<int64_t>(nxxy) + nfv;

    // The output arrays; without a record of the caller's they are freed
    // on every way out.
    Zor_G13_Options internal;
    ts::forecaster_defaults(internal);
    struct Release {
        Zor_G13_Options &o;
        bool own;
        ~Release() {
            if (own) g13xzc(&o);
        }
    } release{internal, options == nullptr};
    ts::OutputNeeds need;
    need.input_resp = true;
    need.noise = true;
    need.state = true;
    need.nrows = nrows;
    need.nin = nin;
    need.lenstate = counts.lenstate;
    if (!ts::attach_outputs(fail, kName, options, internal, need)) return;
    if (options != nullptr) ts::merge_forecaster_options(*options, internal);
    const bool cfixed = internal.cfixed == TRUE;

    if (nseries == 1 && counts.narima == 0 && cfixed) {
        zor::report(fail, kName, ZE_INVALID_NSER);
        return;
    }
    int64_t k, nw, next, npre_sum;
    g13bez(mr, mt.data(), nin, 0, &k, &nw, &next, &npre_sum);
    // The largest pre-period count, and the row length of the inputs'
    // parameters for the engine.
    int64_t most_pre = 0, tdtf = 1;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt.data(), nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        most_pre = std::max(most_pre, npre);
        tdtf = std::max(tdtf, npar);
    }
    const int64_t bound = nrows + counts.nd +
                          6 * std::max(static_cast<int64_t>(mr[2]) + static_cast<int64_t>(mr[6]) * mr[5], most_pre);
    for (Integer i = 0; i < nin; ++i) {
        if (input_model_size(mrx, tdmrx, i) > bound) {
            zor::report(fail, kName, ZE_NPARA_MR_MT_INCONSIST);
            return;
        }
    }
    if (counts.npara != npara || counts.input_without_parameters) {
        zor::report(fail, kName, ZE_NPARA_MR_MT_INCONSIST);
        return;
    }
    // No degrees of freedom left for the residual variance: too few
    // observations for the parameters, reported as for too short a series.
    const double df = static_cast<double>(static_cast<int64_t>(nxxy) - counts.nd - (npara - 1) - (cfixed ? 0 : 1) -
                                          counts.npre_sum);
    if (!(df > 0.0)) {
        zor::report(fail, kName, ZE_DIFORDER_LEN_INCONSIST, nxxy, arimav->d, arimav->s, arimav->bigd);
        return;
    }
    // The data the estimator would refuse, named: a non-finite value of
    // the series (the observations and the future inputs), of the constant
    // or of an input's parameters, or a NaN variance of an input (neither a
    // variance nor the mark of an input known exactly, <= 0). A non-finite
    // parameter of an input's own ARIMA model fails that model's test. The
    // noise model's parameters go to the engine's test.
    if (!ts::check_finite_data(fail, kName, xxy, nrows, nxxy, tdxxy, nseries, mt.data(), para, counts.narima, npara,
                               rmsxy))
        return;
    {
        bool finite = true;
        for (Integer i = 0; i < nin; ++i) {
            if (!(rmsxy[i] > 0.0)) continue;
            const int64_t ni = input_model_size(mrx, tdmrx, i);
            for (int64_t j = 0; j < ni; ++j)
                if (!std::isfinite(parx[j * static_cast<std::ptrdiff_t>(tdparx) + i])) finite = false;
        }
        if (!finite) {
            zor::report(fail, kName, ZE_ARIMA_TEST_FAILED);
            return;
        }
    }

    // Series far from unit magnitude, or a model whose values are, are
    // brought near it by powers of two (series_scaling.h), looked at
    // without allocating anything: ordinary ones take exactly the steps
    // they always took.
    const bool far = ts::forecaster_exponents(xxy, nrows, nxxy, tdxxy, nseries, mt.data(), para, counts.narima,
                                              npara, nullptr);

    // Work arrays: the inputs' parameters one row each; with far series,
    // the scaled series, parameters and variances.
    Scratch<double> sd(sz(npara)), corr(sz(npara)), resid(sz(nxxy)), tfpar(sz(std::max<int64_t>(nin, 1) * tdtf));
    Scratch<double> fv(sz(nfv)), fs(sz(nfv));
    if (!sd.ok() || !corr.ok() || !resid.ok() || !tfpar.ok() || !fv.ok() || !fs.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    Scratch<int> e(sz(far ? nseries : 0)), pe(sz(far ? npara : 0));
    Scratch<double> xs(sz(far ? nrows * nseries : 0)), ps(sz(far ? npara : 0)), ps0(sz(far ? npara : 0)),
        rs(sz(far ? nseries : 0));
    if (!e.ok() || !pe.ok() || !xs.ok() || !ps.ok() || !ps0.ok() || !rs.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    const double *xw = xxy;
    Integer tdw = tdxxy;
    double *pw = para, *rw = rmsxy;
    int ey = 0;
    if (far) {
        ts::forecaster_exponents(xxy, nrows, nxxy, tdxxy, nseries, mt.data(), para, counts.narima, npara, e.data());
        ey = e[sz(nin)];
        for (int64_t t = 0; t < nrows; ++t)
            for (Integer j = 0; j < nseries; ++j)
                xs[sz(t * nseries + j)] = std::ldexp(xxy[t * static_cast<std::ptrdiff_t>(tdxxy) + j], -e[sz(j)]);
        ts::parameter_exponents(mt.data(), nin, counts.narima, npara, e.data(), pe.data());
        bool over = false;
        for (Integer j = 0; j < npara; ++j) ps[sz(j)] = ps0[sz(j)] = ts::rescaled(para[j], -pe[sz(j)], &over);
        for (Integer i = 0; i < nin; ++i) rs[sz(i)] = ts::rescaled(rmsxy[i], -2 * e[sz(i)], &over);
        rs[sz(nin)] = rmsxy[nin];
        xw = xs.data();
        tdw = nseries;
        pw = ps.data();
        rw = rs.data();
    }
    // The parameters, the responses and noise of the first rows_written
    // rows and the state set back in the caller's units once the engine has
    // written them (once, on the way out); false when one overflows.
    ts::EngineOutcome outcome;
    auto back_to_units = [&](int64_t rows_written) {
        bool over = false;
        if (!far || !outcome.finished) return true;
        for (Integer j = 0; j < npara; ++j)
            if (ps[sz(j)] != ps0[sz(j)]) para[j] = ts::rescaled(ps[sz(j)], pe[sz(j)], &over);
        if (!outcome.series_written) return !over;
        for (int64_t t = 0; t < rows_written; ++t) {
            internal.noise[t] = ts::rescaled(internal.noise[t], ey, &over);
            for (Integer i = 0; i < nin; ++i) {
                double &v = internal.input_resp[t * static_cast<std::ptrdiff_t>(internal.tdinput_resp) + i];
                v = ts::rescaled(v, ey, &over);
            }
        }
        ts::rescale_state(internal.state, internal.nstate, mt.data(), nin, e.data(), 1, &over);
        return !over;
    };

    // One forecast-mode run of the engine: least squares, no iteration,
    // the constant held at its value.
    double params[4] = {internal.alpha, internal.beta, internal.delta, internal.gamma};
    Integer iter = -nxxy, nstate = 0, status = 0;
    double rss = 0.0, objf = 0.0;
    const Integer lenstate = internal.state != nullptr ? internal.lenstate : 0;
    ts::run_engine(mr, npara, pw, npara - 1, 1, xw, tdw, nseries, mt.data(), 1, 0, params, &iter, sd.data(), df,
                   corr.data(), 1, &rss, &objf, resid.data(), tfpar.data(), static_cast<Integer>(tdtf), nullptr,
                   nullptr, pw[npara - 1], TRUE, internal.input_resp, internal.tdinput_resp, internal.noise,
                   internal.state, lenstate, &nstate, &status, nullptr, nullptr, Zor_NoPrint, nullptr, nullptr,
                   &outcome);
    internal.nstate = nstate;
    if (options != nullptr) options->nstate = nstate;
    if (status != 0) {
        back_to_units(nxxy);
        zor::report(fail, kName, code_of_status(status));
        return;
    }
    // Finite data whose residual variance overflows (values near the top
    // of the range) leave no forecast to stand on.
    bool over = false;
    const double rss_units = far ? ts::rescaled(rss, 2 * ey, &over) : rss;
    if (!std::isfinite(rss_units)) {
        back_to_units(nxxy);
        zor::report(fail, kName, ZE_SOLUTION_FAIL_CONV);
        return;
    }
    const double rms_in = rw[nseries - 1];
    rw[nseries - 1] = rss;

    const std::ptrdiff_t rows = nxxy;
    const Integer st = g13bhz(mr, nseries, mt.data(), tfpar.data(), static_cast<Integer>(tdtf), pw,
                              pw[npara - 1], internal.state, nfv, xw + rows * tdw, tdw, rw, mrx, tdmrx,
                              parx, tdparx, fv.data(), fs.data(),
                              internal.input_resp != nullptr ? internal.input_resp + rows * internal.tdinput_resp
                                                             : nullptr,
                              internal.tdinput_resp, internal.noise + rows);
    rw[nseries - 1] = rms_in;
    const bool in_units = back_to_units(st == 0 ? nrows : nxxy);
    if (st != 0) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    for (Integer h = 0; h < nfv && far; ++h) {
        fv[sz(h)] = ts::rescaled(fv[sz(h)], ey, &over);
        fs[sz(h)] = ts::rescaled(fs[sz(h)], ey, &over);
    }
    // Forecasts or variances that overflow (an infinite input variance, or
    // finite values too large to combine) are not handed out.
    bool finite = in_units;
    for (Integer h = 0; h < nfv; ++h) finite = finite && std::isfinite(fv[sz(h)]) && std::isfinite(fs[sz(h)]);
    if (!finite) {
        zor::report(fail, kName, ZE_SOLUTION_FAIL_CONV);
        return;
    }
    rmsxy[nseries - 1] = rss_units;
    std::copy(fv.data(), fv.data() + nfv, fva);
    std::copy(fs.data(), fs.data() + nfv, fsd);
    zor::report_success(fail, kName);
}
