// The estimator of the multi-input time-series model: checks, output arrays,
// the option listing, the estimation engine and the final report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "frame/print_messages.h"
#include "frame/report.h"
#include "timeseries/model_setup.h"
#include "zorvane/g13.h"
#include "zorvane/x04.h"

namespace {

using namespace zor::timeseries;

constexpr const char *kName = "g13bec";

// Formats entry msg of the time-series print table, whole, and writes it.
template <class... A>
void print(Zor_PrintFile *file, zor::G13PrintMessage msg, A... args) {
    char text[zor::kReportBufferSize];
    zor::format_text(text, sizeof text, zor::g13_print_messages[msg], args...);
    x04baz(file, text, msg, nullptr);
}

// A caller's 80 characters, possibly unterminated, as a name of at most 79.
void bounded_name(char (&out)[80], const char (&in)[80]) noexcept {
    const std::size_t len = strnlen(in, sizeof in - 1);
    std::memcpy(out, in, len);
    out[len] = '\0';
}

void fresh_file(Zor_PrintFile &file, const char (&name)[80]) noexcept {
    std::memset(&file, 0, sizeof file);
    bounded_name(file.name, name);
    file.chapter = "G13";
}

const char *criteria_text(Integer c) noexcept {
    switch (c) {
        case Zor_LeastSquares: return "... Zor_LeastSquares";
        case Zor_Marginal: return "....... Zor_Marginal";
        default: return ".......... Zor_Exact";
    }
}

const char *print_level_text(Integer level) noexcept {
    switch (level) {
        case Zor_NoPrint: return "........ Zor_NoPrint";
        case Zor_Iter: return "........... Zor_Iter";
        case Zor_Soln_Iter: return "...... Zor_Soln_Iter";
        case Zor_Soln_Iter_Full: return ". Zor_Soln_Iter_Full";
        default: return "........... Zor_Soln";
    }
}

void option_listing(Zor_PrintFile *file, Integer nseries, const Zor_G13_Options &o) {
    print(file, zor::ZM_FUNCT_TITLE, kName);
    print(file, zor::ZM_NUM_NSERIES, nseries);
    print(file, zor::ZM_LIKELIHOOD, criteria_text(o.criteria));
    print(file, zor::ZM_CFIXED_G13BEC_VAL, o.cfixed != FALSE ? ". TRUE" : " FALSE");
    print(file, zor::ZM_G13BEC_ALPHA, o.alpha);
    print(file, zor::ZM_G13BEC_BETA, o.beta);
    print(file, zor::ZM_G13BEC_DELTA, o.delta);
    print(file, zor::ZM_G13BEC_GAMMA, o.gamma);
    print(file, zor::ZM_G13BEC_PRINT_LEVEL, print_level_text(o.print_level));
    if (o.print_level != Zor_NoPrint) print(file, zor::ZM_G13BEC_OUTFILE, o.outfile);
}

bool valid_print_level(Integer level) noexcept {
    return level == -1 || level == Zor_NoPrint || level == Zor_Soln || level == Zor_Iter ||
           level == Zor_Soln_Iter || level == Zor_Soln_Iter_Full;
}

// An infinite alpha, beta or delta passes its lower bound but breaks the
// iteration (beta = inf makes the step-control scalar 0 * inf, and the
// search for a reducing step never ends; alpha = inf or delta = inf end it
// at once with a code that names another cause), so each is refused by name
// right after its bound.
bool infinite_option(ZorError *fail, double value, const char *name) noexcept {
    if (!std::isinf(value)) return false;
    zor::report(fail, kName, ZE_BAD_PARAM, name);
    return true;
}

// The option checks; each is written so that a NaN fails the first test
// that names its field.
bool check_options(ZorError *fail, Zor_G13_Options &o) noexcept {
    if (!initialised(o)) {
        zor::report(fail, kName, ZE_G13_OPTIONS_NOT_INIT);
        return false;
    }
    if (!valid_print_level(o.print_level)) {
        zor::report(fail, kName, ZE_BAD_PARAM, "options.print_level");
        return false;
    }
    if (o.outfile[0] != '\0') {
        // Opened once for appending and closed again, so that the file
        // exists even when the call fails later; the streams pass.
        Zor_PrintFile probe;
        fresh_file(probe, o.outfile);
        x04baz(&probe, "", 0, nullptr);
        if (probe.error == ZE_NOT_APPEND_FILE || probe.error == ZE_NOT_CLOSE_FILE) {
            zor::report(fail, kName, probe.error, probe.name);
            return false;
        }
    }
    if (o.cfixed != FALSE && o.cfixed != TRUE) {
        zor::report(fail, kName, ZE_BAD_PARAM, "options.cfixed");
        return false;
    }
    if (o.criteria != kUnsetEnum && o.criteria != Zor_LeastSquares && o.criteria != Zor_Exact &&
        o.criteria != Zor_Marginal) {
        zor::report(fail, kName, ZE_BAD_PARAM, "options.criteria");
        return false;
    }
    if (o.max_iter < 0 && o.max_iter != kUnsetInt) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "options.max_iter", "0", "options.max_iter", o.max_iter);
        return false;
    }
    if (!(o.alpha > 0.0) && o.alpha != kUnsetReal) {
        zor::report(fail, kName, ZE_REAL_ARG_LE, "options.alpha", "0.0", "options.alpha", o.alpha);
        return false;
    }
    if (infinite_option(fail, o.alpha, "options.alpha")) return false;
    if (!(o.beta > 1.0) && o.beta != kUnsetReal) {
        zor::report(fail, kName, ZE_REAL_ARG_LE, "options.beta", "1.0", "options.beta", o.beta);
        return false;
    }
    if (infinite_option(fail, o.beta, "options.beta")) return false;
    if (!(o.delta >= 1.0) && o.delta != kUnsetReal) {
        zor::report(fail, kName, ZE_REAL_ARG_LT, "options.delta", "1.0", "options.delta", o.delta);
        return false;
    }
    if (infinite_option(fail, o.delta, "options.delta")) return false;
    if (!(o.gamma < 1.0) && o.gamma != kUnsetReal) {
        zor::report(fail, kName, ZE_REAL_ARG_GE, "options.gamma", "1.0", "options.gamma", o.gamma);
        return false;
    }
    if (o.gamma < 0.0 && o.gamma != kUnsetReal) {
        zor::report(fail, kName, ZE_REAL_ARG_LT, "options.gamma", "0.0", "options.gamma", o.gamma);
        return false;
    }
    return true;
}

// The output arrays of the internal record: released when the caller has no
// record, else they stay attached to the caller's.
void finish_outputs(Zor_G13_Options *options, Zor_G13_Options &internal) noexcept {
    if (options == nullptr) g13xzc(&internal);
}

}  // namespace

extern "C" ZOR_API void g13bec(const Zor_ArimaOrder *arimav, Integer nseries, const Zor_TransfOrders *transfv,
                               double para[], Integer npara, Integer nxxy, const double xxy[], Integer tdxxy,
                               double sd[], double *rss, double *objf, double *df, Zor_G13_Options *options,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (options != nullptr && !check_options(fail, *options)) return;
    if (!check_series_layout(fail, kName, nseries, tdxxy, *arimav, nxxy)) return;
    if (!check_transfer_orders(fail, kName, nseries, transfv)) return;
    const Integer nin = nseries - 1;
    zor::Scratch<Integer> mt(static_cast<std::size_t>(4) * static_cast<std::size_t>(nin) + 1);
    if (!mt.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    std::fill(mt.data(), mt.data() + mt.size(), 0);
    Integer mr[7];
    g13bxz(arimav, transfv, nseries, mr, mt.data());
    if (options != nullptr && nseries == 1 && mr[0] == 0 && mr[2] == 0 && mr[3] == 0 && mr[5] == 0 &&
        options->cfixed == TRUE) {
        zor::report(fail, kName, ZE_INVALID_NSER);
        return;
    }

    // The output arrays.
    const ModelCounts counts = count_model(mr, mt.data(), nin);
    Zor_G13_Options internal;
    estimator_defaults(internal);
    OutputNeeds need;
    need.corr = need.resid = need.input_resp = need.noise = need.state = true;
    need.npara = std::max<Integer>(npara, 0);  // a wrong npara is refused below, not here
    need.nresid = nxxy - counts.nd;
    need.nrows = nxxy;
    need.nin = nin;
    need.lenstate = counts.lenstate;
    if (!attach_outputs(fail, kName, options, internal, need)) {
        finish_outputs(options, internal);
        return;
    }

    // The internal options and the listing.
    if (options != nullptr) merge_estimator_options(*options, internal);
    Zor_PrintFile file;
    fresh_file(file, internal.outfile);
    if (internal.list != FALSE) option_listing(&file, nseries, internal);

    if (counts.npara != npara || counts.input_without_parameters) {
        zor::report(fail, kName, ZE_NPARA_MR_MT_INCONSIST);
        finish_outputs(options, internal);
        return;
    }
    const bool cfixed = internal.cfixed != FALSE;
    const double dof = static_cast<double>(static_cast<int64_t>(nxxy) - counts.nd - (npara - 1) - (cfixed ? 0 : 1) -
                                           counts.npre_sum);
    // No degrees of freedom left: too few observations for the parameters,
    // reported as for too short a series.
    if (!(dof > 0.0)) {
        *df = dof;
        zor::report(fail, kName, ZE_DIFORDER_LEN_INCONSIST, nxxy, arimav->d, arimav->s, arimav->bigd);
        finish_outputs(options, internal);
        return;
    }
    // A NaN or infinite value of the series, of the inputs' coefficients
    // and omega values or of the constant: named before anything is
    // written (the engine would meet it only as an unsolvable system).
    if (!check_finite_data(fail, kName, xxy, nxxy, nxxy, tdxxy, nseries, mt.data(), para, counts.narima, npara,
                           nullptr)) {
        finish_outputs(options, internal);
        return;
    }
    *df = dof;

    // Work: the inputs' parameters, one row per input, and the print lists.
    int64_t tdtf = 1;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, ndl, r;
        int64_t npar, nomega, npre;
        g13bex(mt.data(), nin, i, &b, &nw, &ndl, &r, &npar, &nomega, &npre);
        tdtf = std::max(tdtf, npar);
    }
    zor::Scratch<double> tfpar(static_cast<std::size_t>(std::max<Integer>(nin, 1)) * static_cast<std::size_t>(tdtf));
    zor::Scratch<Integer> lists(2 * static_cast<std::size_t>(npara));
    zor::Scratch<int64_t> pos(static_cast<std::size_t>(npara));
    if (!tfpar.ok() || !lists.ok() || !pos.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        finish_outputs(options, internal);
        return;
    }
    std::fill(tfpar.data(), tfpar.data() + tfpar.size(), 0.0);
    {
        int64_t at = counts.narima;
        for (Integer i = 0; i < nin; ++i) {
            Integer b, nw, ndl, r;
            int64_t npar, nomega, npre;
            g13bex(mt.data(), nin, i, &b, &nw, &ndl, &r, &npar, &nomega, &npre);
            for (int64_t j = 0; j < npar; ++j) tfpar[static_cast<std::size_t>(i * tdtf + j)] = para[at++];
        }
    }
    Integer *kind = lists.data(), *series = lists.data() + npara;
    int64_t nlist = 0, ninternal = 0;
    g13bem(mr, mt.data(), nin, internal.cfixed, kind, series, pos.data(), &nlist, &ninternal);

    // The engine, with the iteration count of the internal record.
    double params[4] = {internal.alpha, internal.beta, internal.delta, internal.gamma};
    Integer iter = internal.iter, status = 0, nstate = 0;
    Zor_Comm comm;
    std::memset(&comm, 0, sizeof comm);
    g13bfy(mr, npara, para, cfixed ? npara - 1 : npara, nxxy, xxy, tdxxy, nseries, mt.data(),
           internal.criteria + 1, internal.max_iter, params, &iter, sd, *df, internal.corr, internal.tdcorr, rss, objf,
           internal.resid, tfpar.data(), static_cast<Integer>(tdtf), nullptr, nullptr, para[npara - 1],
           internal.cfixed, internal.input_resp, std::max<Integer>(internal.tdinput_resp, 1), internal.noise,
           internal.state, internal.state != nullptr ? internal.lenstate : 0, &nstate, &status, &comm, &file,
           internal.print_level, internal.print_fun);

    switch (status) {
        case 0: break;
        case 3: zor::report(fail, kName, ZE_DELTA_TEST_FAILED); break;
        case 6: zor::report(fail, kName, ZE_ALLOC_FAIL); break;
        case 8: zor::report(fail, kName, ZE_SOLUTION_FAIL_CONV); break;
        case 9: zor::report(fail, kName, ZE_MAT_NOT_POS_DEF); break;
        case 10: zor::report(fail, kName, ZE_ARIMA_TEST_FAILED); break;
        case 12: zor::report(fail, kName, ZE_ITER_FAIL_NIT, internal.max_iter); break;
        default: zor::report(fail, kName, ZE_INTERNAL_ERROR); break;
    }
    if (status == 0 && (file.error == ZE_NOT_APPEND_FILE || file.error == ZE_NOT_CLOSE_FILE ||
                        file.error == ZE_WRITE_ERROR))
        zor::report(fail, kName, file.error, file.name);

    if (internal.print_level != Zor_NoPrint) {
        Zor_G13_MonitorState st{iter, *rss,  *objf, para, sd, *df, npara, static_cast<Integer>(nlist),
                                kind, series};
        g13bfx(2, &st, internal.print_level, internal.print_fun, &comm, &file);
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);

    if (options != nullptr) {
        options->iter = iter;
        options->nstate = nstate;
        if (internal.state != nullptr) options->lenstate = internal.lenstate;
    } else {
        g13xzc(&internal);
    }
}
