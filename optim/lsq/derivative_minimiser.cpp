// The least-squares minimiser with the caller's Jacobian: argument and
// option checks, the merged options and their listing, the optional check
// of the caller's Jacobian, the quasi-Newton second-order term (its
// projections and its update) and the shared iteration with the search the
// options choose.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/lsq/driver_steps.h"
#include "optim/lsq/iteration.h"
#include "optim/lsq/lsq_blocks.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04gbc";
// s (n) and v (n by n) for the run: the caller's, or the library's attached
// to the records. False when one cannot be allocated.
bool e04gbc_alloc_arrays(Integer n, optim::Run &run) noexcept { return optim::lsq_attach_arrays(n, run); }

// The value-only search comes with its own default tolerance, which a
// caller's valid linesearch_tol still overrides; the Jacobian check is only
// switched off by an explicit FALSE.
void e04gbc_copy_user_options(Integer n, Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);  // routine name, outfile, list, print_fun
    if (caller.minlin == Zor_Lin_NoDeriv) {
        in.minlin = Zor_Lin_NoDeriv;
        if (n > 1) in.linesearch_tol = 0.5;
    }
    optim::lsq_merge_values(caller, in);
    optim::take_false(caller.deriv_check, in.deriv_check);
}

void e04gbc_list_options(Integer m, Integer n, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    optim::print_message(file, zor::ZM_NUM_RESIDUALS, m);
    optim::print_message(file, zor::ZM_NUM_VAR, n);
    optim::print_message(file, zor::ZM_MINLIN, optim::line_search_text(o.minlin));
    optim::print_message(file, zor::ZM_MACH_PREC, x02ajc());
    optim::print_message(file, zor::ZM_OPTIM_TOL, o.optim_tol);
    optim::print_message(file, zor::ZM_LINESEARCH_TOL, o.linesearch_tol);
    optim::print_message(file, zor::ZM_STEP_MAX, o.step_max);
    optim::print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, zor::ZM_PRINT_LEVEL, optim::print_level_text(o.print_level));
    optim::print_message(file, zor::ZM_DERIV_CHECK, optim::boolean_text(o.deriv_check));
    optim::lsq_list_arrays(run);
}

void e04gbc_init_options(Integer m, Integer n, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    optim::lsq_default_values(n, in);
    in.minlin = Zor_Lin_Deriv;
    in.linesearch_tol = n == 1 ? 0.0 : 0.9;
    in.deriv_check = TRUE;
    if (run.caller() != nullptr) e04gbc_copy_user_options(n, *run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) e04gbc_list_options(m, n, run);
}

// The choices of this minimiser: the search of the options, the squared
// gradient test, projections of the quasi-Newton matrix B (upper triangle
// packed by columns) for the Newton correction and its update after every
// successful step, from the gradient kept in d before the search.
class QuasiNewtonChoices final : public optim::LsqChoices {
public:
    QuasiNewtonChoices(Zor_LineSearchKind minlin, bool checked, double *b) noexcept : b_(b) {
        lsearch = minlin == Zor_Lin_NoDeriv ? e04fcv : e04hev;
        squared_gradient_test = true;
        pass_evaluations = 0;
        skip_eval = checked;
        row_product = true;
    }
    void newton_terms(const optim::LsqProblem &pb, const optim::LsqWork &wk,
                      const optim::LsqPass &pass, Integer *, Zor_Comm &) override {
        e04hey(pb.n, pass.nr, pass.grade, pb.v, pb.tdv, wk.p, wk.l, wk.d, wk.b, b_, wk.w);
    }
    void before_search(const optim::LsqProblem &pb, const optim::LsqWork &wk) override {
        for (Integer j = 0; j < pb.n; ++j) wk.d[j] = wk.g[j];
    }
    void after_success(const optim::LsqProblem &pb, const optim::LsqWork &wk, double alpha) override {
        e04gbz(pb.m, pb.n, b_, alpha, wk.p, wk.g, wk.d, pb.fjac, pb.tdj, wk.w);
    }

private:
    double *b_;
};

// 1/s is a usable finite multiplier.
bool usable_divisor(double s) noexcept {
    return s != 0.0 && std::isfinite(s) && std::isfinite(1.0 / s);
}

}  // namespace

extern "C" {

ZOR_API void e04gbx(Integer m, Integer n, Zor_LsqResJacFun resfun, double x[], double fvec[],
                    double fjac[], Integer tdj, Zor_Comm *comm) {
    comm->nf += 1;
    resfun(m, n, x, fvec, fjac, tdj, comm);
    comm->first = FALSE;
}

ZOR_API void e04hey(Integer n, Integer nr, Integer grade, const double v[], Integer tdv,
                    const double p[], double l[], double d[], double b[], const double bq[],
                    double w[]) {
    Integer pos = 0;
    for (Integer i = 0; i < nr; ++i) {
        const double *vi = v + grade + i;
        f06pef(Zor_Upper, n, 1.0, bq, vi, tdv, 0.0, w, 1);
        b[i] = f06eac(n, w, 1, p, 1);
        for (Integer k = 0; k <= i; ++k) {
            const double t = f06eac(n, w, 1, v + grade + k, tdv);
            if (k == i)
                d[i] = t;
            else
                l[pos++] = t;
        }
    }
}

ZOR_API void e04gbz(Integer m, Integer n, double bq[], double alpha, const double p[],
                    const double g[], const double gold[], const double fjac[], Integer tdj,
                    double w[]) {
    double *jp = w, *y = w + m, *z = w + m + n;
    for (Integer j = 0; j < n; ++j) y[j] = g[j] - gold[j];
    f06pac(Zor_NoTrans, m, n, 1.0, fjac, tdj, p, 1, 0.0, jp, 1);
    f06pac(Zor_Trans, m, n, 1.0, fjac, tdj, jp, 1, 0.0, z, 1);
    f06pef(Zor_Upper, n, 1.0, bq, p, 1, 1.0, z, 1);
    const double sigma1 = 2.0 * alpha * f06eac(n, y, 1, p, 1);
    const double sigma2 = f06eac(n, z, 1, p, 1);
    // A step along which the curvature vanishes or cannot be measured
    // leaves B as it was: the update would make it infinite.
    if (!usable_divisor(sigma1) || !usable_divisor(sigma2)) return;
    f06pqf(Zor_Upper, n, 1.0 / sigma1, y, 1, bq);
    f06pqf(Zor_Upper, n, -1.0 / sigma2, z, 1, bq);
}

ZOR_API void e04gbc(Integer m, Integer n, Zor_LsqResJacFun resfun, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (!zor::optim::lsq_sizes_ok(fail, kName, m, n, &tdj)) return;
    if (options != nullptr && !optim::lsq_options_ok(fail, kName, *options, true)) return;

    optim::Run run(kName, options, comm);
    if (!e04gbc_alloc_arrays(n, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    Zor_E04_Options &in = run.internal();
    if (in.tdv < n) {
        zor::report(fail, kName, ZE_2_INT_ARG_LT, "options.tdv", in.tdv, "n", n, "tdv", "n");
        return;
    }
    run.start_comm();
    e04gbc_init_options(m, n, run);
    const lsq_evaluator ev{0, nullptr, nullptr, e04gbx, resfun};
    in.iter = in.nf = in.grade = 0;

    const bool checked = in.deriv_check != FALSE;
    if (checked) {
        ZorError inner = zor::quiet_record();
        e04yac(m, n, resfun, x, fvec, fjac, tdj, &run.comm(), &inner);
        if (inner.code != ZE_NOERROR) {
            if (inner.code == ZE_USER_STOP && fail != nullptr) fail->errnum = inner.errnum;
            zor::report_inner(fail, kName, inner);
            return;
        }
    }

    // Scratch (searches, decomposition, the update) m n + 2n + m, then b,
    // l, d, p, q, g, u and B.
    const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
    const std::size_t nl = n == 1 ? 1 : nn * (nn - 1) / 2;
    std::size_t mn = 0, total = 0;
    const std::size_t nb = nn * (nn + 1) / 2;  // n <= m, so n^2 fits when m n does
    bool sized = zor::size_product(mm, nn, &mn);
    const std::size_t rest = 7 * nn + 2 * mm;  // 2n + m of the scratch, b d p q g, u
    sized = sized && mn <= SIZE_MAX - rest && mn + rest <= SIZE_MAX - nl - nb;
    if (sized) total = mn + rest + nl + nb;
    zor::Buffer<double> work(sized ? total : 0);
    if (!sized || !work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *w = work.data();
    double *b = w + mn + 2 * nn + mm, *l = b + nn, *d = l + nl, *p = d + nn, *q = p + nn,
           *g = q + nn, *u = g + nn, *bq = u + mm;
    for (std::size_t k = 0; k < nb; ++k) bq[k] = 0.0;
    const optim::LsqProblem pb{m, n, &ev, x, fvec, fjac, tdj, in.s, in.v, in.tdv};
    const optim::LsqWork wk{w, b, l, d, p, q, g, u};
    QuasiNewtonChoices choices(in.minlin, checked, bq);
    const Integer status = optim::lsq_iterate(pb, wk, choices, in, run.file(), run.comm(), fsumsq);

    optim::lsq_report_outcome(fail, kName, status, run);
}

}  // extern "C"
