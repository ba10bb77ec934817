// The least-squares minimiser with residual values only: argument and
// option checks, the merged options and their listing, the arrays of
// singular values and vectors it returns, its core (the shared iteration
// with difference Jacobians, second differences and the value-only search)
// and the codes of its outcomes.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/lsq/driver_steps.h"
#include "optim/lsq/lsq_blocks.h"
#include "optim/lsq/iteration.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

namespace optim = zor::optim;

constexpr const char *kName = "e04fcc";
// s (n) and v (n by n) for the run: the caller's, or the library's attached
// to the records. False when one cannot be allocated.
bool e04fcc_alloc_arrays(Integer n, optim::Run &run) noexcept { return optim::lsq_attach_arrays(n, run); }

void e04fcc_copy_user_options(Zor_E04_Options &caller, Zor_E04_Options &in) noexcept {
    optim::merge_common(caller, in);  // routine name, outfile, list, print_fun
    optim::lsq_merge_values(caller, in);
}

void e04fcc_list_options(Integer m, Integer n, optim::Run &run) noexcept {
    const Zor_E04_Options &o = run.internal();
    Zor_PrintFile &file = run.file();
    optim::print_message(file, zor::ZM_PARAM_TITLE, o.routine_name);
    optim::print_message(file, zor::ZM_NUM_RESIDUALS, m);
    optim::print_message(file, zor::ZM_NUM_VAR, n);
    optim::print_message(file, zor::ZM_OPTIM_TOL, o.optim_tol);
    optim::print_message(file, zor::ZM_LINESEARCH_TOL, o.linesearch_tol);
    optim::print_message(file, zor::ZM_STEP_MAX, o.step_max);
    optim::print_message(file, zor::ZM_MAX_ITER, o.max_iter);
    optim::print_message(file, zor::ZM_PRINT_LEVEL, optim::print_level_text(o.print_level));
    optim::print_message(file, zor::ZM_MACH_PREC, x02ajc());
    optim::lsq_list_arrays(run);
}

void e04fcc_init_options(Integer m, Integer n, optim::Run &run) noexcept {
    Zor_E04_Options &in = run.internal();
    optim::lsq_default_values(n, in);
    in.linesearch_tol = n == 1 ? 0.0 : 0.5;
    in.deriv_check = FALSE;
    if (run.caller() != nullptr) e04fcc_copy_user_options(*run.caller(), in);
    run.set_report_file();
    if (in.list != FALSE) e04fcc_list_options(m, n, run);
}

// The choices of this minimiser: the value-only search, n counted
// evaluations per pass for the difference Jacobian, second differences for
// the Newton correction.
class ValueOnlyChoices final : public optim::LsqChoices {
public:
    explicit ValueOnlyChoices(Integer n) noexcept {
        lsearch = e04fcv;
        squared_gradient_test = false;
        pass_evaluations = n;
        skip_eval = false;
        row_product = false;
    }
    void newton_terms(const optim::LsqProblem &pb, const optim::LsqWork &wk,
                      const optim::LsqPass &pass, Integer *nf, Zor_Comm &comm) override {
        const Integer nr = pass.nr;
        const Zor_Boolean pzero = pass.grade == 0 ? TRUE : FALSE;
        e04fcy(pb.m, pb.n, nr, pass.eps, pb.ev, pass.grade, pb.x, pb.fvec, pass.f, pzero, pb.v,
               pb.tdv, wk.p, wk.l, wk.d, wk.b, wk.w, &comm);
        *nf += nr * (nr - 1) / 2 + 2 * nr + (pass.grade > 0 ? nr + 1 : 0);
    }
};

}  // namespace

extern "C" {

ZOR_API void e04fcz(Integer m, Integer n, const lsq_evaluator *ev, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_PrintFile *printfile, Zor_Comm *comm, Integer *status) {
    // Scratch (searches, decomposition, differences) m n + n + m, then b,
    // l, d, p, q, g and u.
    const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
    const std::size_t nl = n == 1 ? 1 : nn * (nn - 1) / 2;
    std::size_t mn = 0, total = 0;
    bool sized = zor::size_product(mm, nn, &mn);
    const std::size_t rest = 6 * nn + 2 * mm;  // n + m of the scratch, b d p q g, u
    sized = sized && mn <= SIZE_MAX - rest && mn + rest <= SIZE_MAX - nl;
    if (sized) total = mn + rest + nl;
    zor::Buffer<double> work(sized ? total : 0);
    if (!sized || !work.ok()) {
        *status = optim::kLsqNoMemory;
        return;
    }
    double *w = work.data();
    double *b = w + mn + nn + mm, *l = b + nn, *d = l + nl, *p = d + nn, *q = p + nn, *g = q + nn,
           *u = g + nn;
    comm->work = w;  // the difference Jacobian puts its residuals there
    const optim::LsqProblem pb{m, n, ev, x, fvec, fjac, tdj, options->s, options->v, options->tdv};
    const optim::LsqWork wk{w, b, l, d, p, q, g, u};
    ValueOnlyChoices choices(n);
    *status = optim::lsq_iterate(pb, wk, choices, *options, *printfile, *comm, fsumsq);
}

ZOR_API void e04fcc(Integer m, Integer n, Zor_LsqResFun resfun, double x[], double *fsumsq,
                    double fvec[], double fjac[], Integer tdj, Zor_E04_Options *options,
                    Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (!zor::optim::lsq_sizes_ok(fail, kName, m, n, &tdj)) return;
    if (options != nullptr && !optim::lsq_options_ok(fail, kName, *options, false)) return;

    optim::Run run(kName, options, comm);
    if (!e04fcc_alloc_arrays(n, run)) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    Zor_E04_Options &in = run.internal();
    if (in.tdv < n) {
        zor::report(fail, kName, ZE_2_INT_ARG_LT, "options.tdv", in.tdv, "n", n, "tdv", "n");
        return;
    }
    run.start_comm();
    e04fcc_init_options(m, n, run);
    const lsq_evaluator ev{1, e04fcw, resfun, nullptr, nullptr};
    Integer status = 0;
    e04fcz(m, n, &ev, x, fsumsq, fvec, fjac, tdj, &in, &run.file(), &run.comm(), &status);

    optim::lsq_report_outcome(fail, kName, status, run);
}

}  // extern "C"
