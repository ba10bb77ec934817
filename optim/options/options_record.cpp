// The options record of the minimisers: initialisation (e04xxc), release of
// the arrays the library attached (e04xzc), and the clearing of the
// monitoring record handed to a caller's print function (e04paz).
#include <cstring>

#include "optim/options/minimiser_scheme.h"

namespace optim = zor::optim;

extern "C" ZOR_API void e04xxc(Zor_E04_Options *options) {
    if (options == nullptr) return;
    Zor_E04_Options &o = *options;
    // unitq, nfree and nactiv are outputs of the last linear or quadratic
    // solve and stay as they are.
    o.routine_name = nullptr;
    o.check_word1 = ZOR_CHECK_WORD1;
    o.check_word2 = ZOR_CHECK_WORD2;
    o.minlin = optim::kUnsetEnum;
    o.grade = optim::kUnsetInt;
    o.nf = 0;
    o.iter = 0;
    o.max_iter = optim::kUnsetInt;
    o.f_est = optim::kUnsetReal;
    o.step_max = optim::kUnsetReal;
    o.max_line_step = optim::kUnsetReal;
    o.f_prec = optim::kUnsetReal;
    o.linesearch_tol = optim::kUnsetReal;
    o.optim_tol = optim::kUnsetReal;
    o.s = o.s_owner = nullptr;
    o.v = o.v_owner = nullptr;
    o.tdv = optim::kUnsetInt;
    o.delta = o.delta_owner = nullptr;
    o.hesl = o.hesl_owner = nullptr;
    o.hesd = o.hesd_owner = nullptr;
    o.state = o.state_owner = nullptr;
    o.init_state = optim::kUnsetEnum;
    o.obj_check_start = optim::kUnsetInt;
    o.obj_check_stop = optim::kUnsetInt;
    o.verify_grad = optim::kUnsetEnum;
    o.local_search = TRUE;
    o.deriv_check = optim::kUnsetDerivCheck;
    o.list = TRUE;
    o.print_gcheck = TRUE;
    o.print_level = optim::kUnsetEnum;
    std::memset(o.outfile, 0, sizeof o.outfile);
    o.print_fun = nullptr;
    o.ax = o.ax_owner = nullptr;
    o.lambda = o.lambda_owner = nullptr;
    o.fcheck = optim::kUnsetInt;
    o.crash_tol = optim::kUnsetReal;
    o.reset_ftol = optim::kUnsetInt;
    o.fmax_iter = optim::kUnsetInt;
    o.ftol = optim::kUnsetReal;
    o.hrows = optim::kUnsetInt;
    o.inf_bound = optim::kUnsetReal;
    o.inf_step = optim::kUnsetReal;
    o.max_df = optim::kUnsetInt;
    o.prob = optim::kUnsetEnum;
    o.rank_tol = optim::kUnsetReal;
    o.start = optim::kUnsetEnum;
    o.debug_iter = optim::kUnsetInt;
    o.debug = FALSE;
    o.arrays_allocated = FALSE;
}

extern "C" ZOR_API void e04xzc(Zor_E04_Options *options, const char *name, ZorError *fail) {
    static const char routine[] = "e04xzc";
    zor::clear_code(fail);
    // A record that was never initialised holds no array of the library's
    // that could be told from garbage: it is left alone.
    if (options == nullptr || options->check_word1 != ZOR_CHECK_WORD1) {
        zor::report_success(fail, routine);
        return;
    }
    if (name == nullptr) {
        zor::report(fail, routine, ZE_STR_UNKNOWN, "NULL");
        return;
    }
    const bool all = name[0] == '\0' || std::strcmp(name, "all") == 0;
    bool known = all;
    optim::for_each_array([&](auto field) {
        if (all || std::strcmp(name, field.name) == 0) {
            optim::release_array(*options, field);
            known = true;
        }
    });
    if (!known) {
        zor::report(fail, routine, ZE_STR_UNKNOWN, name);
        return;
    }
    zor::report_success(fail, routine);
}

extern "C" ZOR_API void e04paz(Zor_MonitorState *st) {
    if (st == nullptr) return;
    std::memset(st, 0, sizeof *st);
    st->endstate = -1;
}
