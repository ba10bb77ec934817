// The options record (g13bxc, g13xzc) and the transfer-function orders record
// (g13byc, g13bzc) of the estimator and the forecaster, and the flat copy of
// the orders the model auxiliaries take (g13bxz).
#include <cstddef>
#include <cstring>

#include "frame/alloc.h"
#include "frame/report.h"
#include "timeseries/model_setup.h"
#include "zorvane/g13.h"

// Sets the pointers without freeing what they held, so calling this on a record that still owns
// result arrays loses them; such a record goes through g13xzc first. The options pointer is used
// unchecked and must not be null.
extern "C" ZOR_API void g13bxc(Zor_G13_Options *options) {
    using namespace zor::timeseries;
    Zor_G13_Options &o = *options;
    o.arrays_attached = 0;
    o.check_word1 = ZOR_CHECK_WORD1;
    o.check_word2 = ZOR_CHECK_WORD2;
    o.cfixed = FALSE;
    o.criteria = kUnsetEnum;
    o.max_iter = kUnsetInt;
    o.alpha = o.beta = o.delta = o.gamma = kUnsetReal;
    o.iter = 0;
    o.corr = o.corr_owner = nullptr;
    o.tdcorr = kUnsetInt;
    o.resid = o.resid_owner = nullptr;
    o.nresid = 0;
    o.input_resp = o.input_resp_owner = nullptr;
    o.tdinput_resp = kUnsetInt;
    o.noise = o.noise_owner = nullptr;
    o.lenstate = kUnsetInt;
    o.state = o.state_owner = nullptr;
    o.nstate = 0;
    o.print_level = kUnsetEnum;
    o.list = TRUE;
    o.print_fun = nullptr;
    std::memset(o.outfile, 0, sizeof o.outfile);
}

// Does nothing for a null pointer or for a record that fails the check. The null test has to come
// first, because the check takes a reference.
extern "C" ZOR_API void g13xzc(Zor_G13_Options *options) {
    if (options == nullptr || !zor::timeseries::initialised(*options)) return;
    zor::timeseries::release_outputs(*options);
}

extern "C" ZOR_API void g13byc(Integer nseries, Zor_TransfOrders *transfv, ZorError *fail) {
    static const char *const name = "g13byc";
    zor::clear_code(fail);
    if (nseries < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "nseries", "1", "nseries", nseries);
    if (transfv != nullptr) {
        Zor_TransfOrders &t = *transfv;
        if (nseries > 1) t.init_check = ZOR_CHECK_WORD2;
        // Nulled before the allocation, so that a failed one leaves a record with nothing for
        // g13bzc to free. With one series there are no inputs and the pointers stay null.
        t.delay = t.delay_owner = t.omega_order = t.omega_order_owner = nullptr;
        t.delta_order = t.delta_order_owner = t.r = t.r_owner = nullptr;
        if (nseries > 1) {
            const std::size_t nin = static_cast<std::size_t>(nseries) - 1;
            // One block serves all four arrays. For nseries = 4, nin is 3 and the block has 12
            // entries: delay takes 0 to 2, omega_order 3 to 5, delta_order 6 to 8 and r 9 to 11.
            zor::Buffer<Integer> block(4 * nin);
            if (!block.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
            // The record owns the block from here on; g13bzc frees it once, through delay, which
            // holds its start.
            Integer *b = block.release();
            t.delay = t.delay_owner = b;
            t.omega_order = t.omega_order_owner = b + nin;
            t.delta_order = t.delta_order_owner = b + 2 * nin;
            t.r = t.r_owner = b + 3 * nin;
        }
    }
    zor::report_success(fail, name);
}

// A second call is harmless: the first one nulls the pointers it released, and null owners are
// passed over.
extern "C" ZOR_API void g13bzc(Zor_TransfOrders *transfv) {
    if (transfv == nullptr || transfv->init_check != ZOR_CHECK_WORD2) return;
    Zor_TransfOrders &t = *transfv;
    // The three later blocks share the allocation of delay: dropping their
    // pointers is all their release takes.
    auto drop = [](Integer *&array, Integer *&owner) {
        // A pointer that no longer equals its owner was replaced by the caller, so it is left as
        // it stands.
        if (owner != nullptr && owner == array) array = owner = nullptr;
    };
    drop(t.r, t.r_owner);
    drop(t.delta_order, t.delta_order_owner);
    drop(t.omega_order, t.omega_order_owner);
    if (t.delay_owner != nullptr && t.delay_owner == t.delay) {
        zor::raw_free(t.delay);
        t.delay = t.delay_owner = nullptr;
    }
}

extern "C" ZOR_API void g13bxz(const Zor_ArimaOrder *arimav, const Zor_TransfOrders *transfv, Integer nseries,
                               Integer out7[7], Integer flat[]) {
    out7[0] = arimav->p;
    out7[1] = arimav->d;
    out7[2] = arimav->q;
    out7[3] = arimav->bigp;
    out7[4] = arimav->bigd;
    out7[5] = arimav->bigq;
    out7[6] = arimav->s;
    // Without inputs neither transfv nor flat is touched, so both may be null.
    if (nseries <= 1) return;
    const std::size_t nin = static_cast<std::size_t>(nseries) - 1;
    // Grouped by field, not by input: for two inputs flat holds both delays, both omega orders,
    // both delta orders, then both r values. It needs 4 * (nseries - 1) entries.
    for (std::size_t i = 0; i < nin; ++i) {
        flat[i] = transfv->delay[i];
        flat[nin + i] = transfv->omega_order[i];
        flat[2 * nin + i] = transfv->delta_order[i];
        flat[3 * nin + i] = transfv->r[i];
    }
}
