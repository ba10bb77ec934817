// The shared steps of the estimator and the forecaster before any
// computation: orders checks, model counts, option merging and output arrays.
#include "timeseries/model_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/x02.h"

namespace zor::timeseries {

namespace {

// One output array of the options record with its owner copy.
struct OutputField {
    // The address a computation writes to. A caller may put its own here, so this pointer alone
    // does not show who has to free it.
    double *Zor_G13_Options::*array;
    // A second copy of the address, written when the library allocates. Comparing the two settles
    // ownership without a separate flag.
    double *Zor_G13_Options::*owner;
};

// These five pairs let release, caller_supplied and attach work on a field passed as a value. A
// wrong pairing here would make the ownership test compare unrelated pointers.
constexpr OutputField kCorr{&Zor_G13_Options::corr, &Zor_G13_Options::corr_owner};
constexpr OutputField kResid{&Zor_G13_Options::resid, &Zor_G13_Options::resid_owner};
constexpr OutputField kInputResp{&Zor_G13_Options::input_resp, &Zor_G13_Options::input_resp_owner};
constexpr OutputField kNoise{&Zor_G13_Options::noise, &Zor_G13_Options::noise_owner};
constexpr OutputField kState{&Zor_G13_Options::state, &Zor_G13_Options::state_owner};

// Two null pointers also compare equal, so the owner copy is tested first; an empty field counts
// as nobody's. A caller that replaces the array pointer makes the two differ, which keeps its
// memory from being freed here.
bool library_owned(const Zor_G13_Options &o, OutputField f) noexcept {
    return o.*f.owner != nullptr && o.*f.array == o.*f.owner;
}

// Clearing both pointers makes a second call on the same record do nothing, since library_owned is
// then false.
void release(Zor_G13_Options &o, OutputField f) noexcept {
    if (!library_owned(o, f)) return;
    raw_free(o.*f.array);
    o.*f.array = nullptr;
    o.*f.owner = nullptr;
}

// An array the caller put there: not null and not the library's.
bool caller_supplied(const Zor_G13_Options &o, OutputField f) noexcept {
    return o.*f.array != nullptr && !library_owned(o, f);
}

// Gives internal the array field of n elements: the caller's own when the
// caller's record holds one, else a new one owned by the library in both
// records. False when it cannot be allocated.
bool attach(Zor_G13_Options *caller, Zor_G13_Options &internal, OutputField f, std::size_t n) noexcept {
    // Takes the array as it stands, whatever its size: n is not compared with anything here, so
    // dimension checks belong in attach_outputs before this call. Copying the owner too makes
    // library_owned give the same answer for both records.
    if (caller != nullptr && caller->*f.array != nullptr) {
        internal.*f.array = caller->*f.array;
        internal.*f.owner = caller->*f.owner;
        return true;
    }
    // A request for 0 elements becomes 1, so the field does not depend on what an empty allocation
    // returns.
    Buffer<double> b(n > 0 ? n : 1);
    if (!b.ok()) return false;
    double *p = b.release();
    // With a caller's record, both records now pass library_owned for the same block. It must be
    // released through one of them only, or it would be freed twice.
    internal.*f.array = internal.*f.owner = p;
    if (caller != nullptr) caller->*f.array = caller->*f.owner = p;
    return true;
}

// An Integer count written back to a record; sizes that reach this point
// were allocated, so they fit, but the clamp keeps the conversion defined.
Integer as_integer(int64_t v) noexcept { return static_cast<Integer>(std::min<int64_t>(v, INT32_MAX)); }

// The floor decides in double precision: with eps near 1e-16, 100 eps is about 1e-14, far below
// 1.0e-7.
double default_gamma() noexcept { return std::max(100.0 * x02ajc(), 1.0e-7); }

}  // namespace

void release_outputs(Zor_G13_Options &o) noexcept {
    for (OutputField f : {kCorr, kResid, kInputResp, kNoise, kState}) release(o, f);
}

// ---- the orders ----

bool check_arima_orders(ZorError *fail, const char *routine, const Zor_ArimaOrder &a) noexcept {
    // The table's order is the order of reporting: with p = -1 and s = -1 the error names
    // arimav.p.
    const struct {
        const char *name;
        Integer value;
    } orders[] = {{"arimav.p", a.p},       {"arimav.d", a.d},       {"arimav.q", a.q}, {"arimav.bigp", a.bigp},
                  {"arimav.bigd", a.bigd}, {"arimav.bigq", a.bigq}, {"arimav.s", a.s}};
    for (const auto &o : orders) {
        if (o.value < 0) {
            report(fail, routine, ZE_INT_ARG_LT, o.name, "0", o.name, o.value);
            return false;
        }
    }
    // Seasonal orders count multiples of s, so they mean nothing without a season length. The loop
    // above has ruled out negatives, so "not 0" below is the same as "greater than 0", as the rule
    // text says. With s = 0, bigd = 1 and bigq = 1 the report names arimav.bigd.
    if (a.s == 0) {
        const struct {
            const char *name, *rule;
            Integer value;
        } seasonal[] = {{"arimav.bigp", "arimav.bigp>0", a.bigp},
                        {"arimav.bigd", "arimav.bigd>0", a.bigd},
                        {"arimav.bigq", "arimav.bigq>0", a.bigq}};
        for (const auto &o : seasonal) {
            if (o.value != 0) {
                report(fail, routine, ZE_2_INT_ARG_CONS, "arimav.s", a.s, o.name, o.value, "arimav.s>0", o.rule);
                return false;
            }
        }
    }
    return true;
}

bool check_series_layout(ZorError *fail, const char *routine, Integer nseries, Integer tdxxy,
                         const Zor_ArimaOrder &arimav, Integer nxxy) noexcept {
    if (nseries < 1) {
        report(fail, routine, ZE_INT_ARG_LT, "nseries", "1", "nseries", nseries);
        return false;
    }
    // tdxxy is the distance between rows, so a value below nseries would make neighbouring rows
    // overlap.
    if (tdxxy < nseries) {
        report(fail, routine, ZE_2_INT_ARG_LT, "tdxxy", tdxxy, "nseries", nseries, "tdxxy", "nseries");
        return false;
    }
    // Has to come before the differencing count: a negative d or bigd would lower ndiff and let a
    // short series through.
    if (!check_arima_orders(fail, routine, arimav)) return false;
    // The cast widens s before the multiplication, so the product is formed in 64 bits. With d =
    // 1, s = 12 and bigd = 1, ndiff is 13: 13 observations are refused and 14 leave one.
    const int64_t ndiff = static_cast<int64_t>(arimav.d) + static_cast<int64_t>(arimav.s) * arimav.bigd;
    if (static_cast<int64_t>(nxxy) - ndiff < 1) {
        report(fail, routine, ZE_DIFORDER_LEN_INCONSIST, nxxy, arimav.d, arimav.s, arimav.bigd);
        return false;
    }
    return true;
}

bool check_transfer_record(ZorError *fail, const char *routine, Integer nseries,
                           const Zor_TransfOrders *t) noexcept {
    if (nseries <= 1) return true;
    // The null test stands first because the rest reads through t. Both owner copies are required
    // since the input count below is computed from them.
    if (t == nullptr || t->init_check != ZOR_CHECK_WORD2 || t->delay == nullptr || t->delay_owner == nullptr ||
        t->omega_order == nullptr || t->omega_order_owner == nullptr || t->delta_order == nullptr ||
        t->r == nullptr) {
        report(fail, routine, ZE_G13_ORDERS_NOT_INIT);
        return false;
    }
    // The number of inputs the record was made for: the distance between the
    // first two blocks of g13byc's allocation, read from the owner copies
    // (the arrays themselves may be the caller's) as plain addresses.
    const auto start = reinterpret_cast<std::uintptr_t>(t->delay_owner);
    const auto next = reinterpret_cast<std::uintptr_t>(t->omega_order_owner);
    // With a 4-byte Integer, owner copies 12 bytes apart give made = 3. That record serves up to
    // nseries = 4; a larger one serves too, as the test is "fewer than", not "different from".
    const int64_t made = static_cast<int64_t>(next - start) / static_cast<int64_t>(sizeof(Integer));
    const Integer nin = nseries - 1;
    if (made < nin) {
        // made + 1 turns inputs back into series, so both numbers in the message count the same
        // thing.
        report(fail, routine, ZE_NSER_INCONSIST, made + 1, nseries);
        return false;
    }
    return true;
}

bool check_transfer_kinds(ZorError *fail, const char *routine, Integer nseries,
                          const Zor_TransfOrders *t) noexcept {
    // The arrays are read below without null or length tests, so check_transfer_record must have
    // succeeded for the same nseries first.
    if (nseries <= 1) return true;
    const Integer nin = nseries - 1;
    // Kinds are checked for the whole set before any sign. With r = {2, 7} and delay[0] = -1, the
    // report is about r[1], not the delay.
    for (Integer i = 0; i < nin; ++i) {
        if (t->r[i] < 1 || t->r[i] > 3) {
            report(fail, routine, ZE_INT_ARRAY_2, t->r[i], "transfv.r", i, "transfv.r", 1, "<= r[i] <=", 3);
            return false;
        }
    }
    for (Integer i = 0; i < nin; ++i) {
        if (t->r[i] == 1) continue;  // a plain regressor: its other orders are ignored
        const struct {
            const char *name, *rule;
            Integer value;
        } orders[] = {{"transfv.delay", "transfv.delay[i] >=", t->delay[i]},
                      {"transfv.omega_order", "transfv.omega_order[i] >=", t->omega_order[i]},
                      {"transfv.delta_order", "transfv.delta_order[i] >=", t->delta_order[i]}};
        for (const auto &o : orders) {
            if (o.value < 0) {
                report(fail, routine, ZE_INT_ARRAY_1, o.value, o.name, i, o.name, o.rule, 0);
                return false;
            }
        }
    }
    return true;
}

bool check_transfer_orders(ZorError *fail, const char *routine, Integer nseries,
                           const Zor_TransfOrders *transfv) noexcept {
    // The short circuit matters: the second half reads the arrays that the first half has found to
    // be present.
    return check_transfer_record(fail, routine, nseries, transfv) &&
           check_transfer_kinds(fail, routine, nseries, transfv);
}

bool check_finite_data(ZorError *fail, const char *routine, const double *xxy, int64_t nrows, Integer nobs,
                       Integer tdxxy, Integer nseries, const Integer *mt, const double *para, int64_t narima,
                       Integer npara, const double *rmsxy) noexcept {
    // Used in the messages only; isfinite does the testing, and rejects NaN as well as both
    // infinities.
    const double largest = std::numeric_limits<double>::max();
    const Integer nin = nseries - 1;
    for (int64_t t = 0; t < nrows; ++t) {
        // The last column is the one dropped from row nobs on, so whatever stands there is not
        // looked at. With nseries = 3, earlier rows test columns 0 to 2 and future rows 0 and 1.
        const Integer cols = t < nobs ? nseries : nin;
        for (Integer j = 0; j < cols; ++j) {
            // Row stride tdxxy skips any padding between rows: t = 2, j = 1 and tdxxy = 5 give
            // position 11. The int64_t t keeps the product in 64 bits.
            const int64_t at = t * tdxxy + j;
            if (!std::isfinite(xxy[at])) {
                zor::report(fail, routine, ZE_REAL_ARRAY_INPUT, "xxy", at, xxy[at], "xxy", at, "in magnitude <=",
                            largest);
                return false;
            }
        }
    }
    // Starts past the narima noise-model values, which are not tested in this function.
    int64_t at = narima;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        // Covers the first nomega of this input's npar values. With narima = 2, npar = 3 and
        // nomega = 2, para[2] and para[3] are tested and the next input starts at para[5].
        for (int64_t j = at; j < at + nomega; ++j) {
            if (!std::isfinite(para[j])) {
                zor::report(fail, routine, ZE_REAL_ARRAY_INPUT, "para", j, para[j], "para", j, "in magnitude <=",
                            largest);
                return false;
            }
        }
        // Steps by npar, not nomega, so that the delta values just passed over are not taken for
        // the next input's omega values.
        at += npar;
    }
    const Integer last = npara - 1;
    if (!std::isfinite(para[last])) {
        zor::report(fail, routine, ZE_REAL_ARRAY_INPUT, "para", last, para[last], "para", last, "in magnitude <=",
                    largest);
        return false;
    }
    if (rmsxy != nullptr) {
        for (Integer i = 0; i < nin; ++i) {
            // isnan rather than isfinite, because an infinite variance is accepted here.
            if (std::isnan(rmsxy[i])) {
                zor::report(fail, routine, ZE_REAL_ARRAY_INPUT, "rmsxy", i, rmsxy[i], "rmsxy", i, "<=",
                            std::numeric_limits<double>::infinity());
                return false;
            }
        }
    }
    return true;
}

ModelCounts count_model(const Integer mr[7], const Integer *mt, Integer nin) noexcept {
    ModelCounts c;
    // Widened to 64 bits before any arithmetic, so the products with s are not formed in Integer.
    const int64_t p = mr[0], d = mr[1], q = mr[2], bigp = mr[3], bigd = mr[4], bigq = mr[5], s = mr[6];
    c.narima = p + q + bigp + bigq;
    c.nd = d + s * bigd;
    // Example: p = d = q = 1, bigp = 0, bigd = bigq = 1 and s = 12 give max(12, 1) + 0 + 12 + 1 +
    // 1 = 26. For the same orders narima is 3 and nd is 13.
    c.lenstate = std::max(s * bigq, p) + s * bigp + s * bigd + d + q;
    for (Integer i = 0; i < nin; ++i) {
        // This nd is one input's delta order and is separate from c.nd, the differencing count set
        // above.
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        c.ninput += npar;
        // Only recorded: counting goes on and nothing is reported, so the caller has to act on the
        // flag.
        if (npar < 1) c.input_without_parameters = true;
        c.npre_sum += npre;
        if (r == 1) {
            ++c.nkind1;
        } else {
            // Inputs of other kinds lengthen the state by delay, omega and delta orders; a kind-1
            // input adds nothing. Orders 1, 1 and 0 add 2.
            c.lenstate += static_cast<int64_t>(b) + nw + nd;
        }
    }
    // The constant is counted whether or not it is fixed, unlike in internal_layout, so npara and
    // the internal length are not interchangeable.
    c.npara = c.narima + c.ninput + 1;
    return c;
}

InternalLayout internal_layout(const Integer mr[7], const Integer *mt, Integer nin, bool cfixed) noexcept {
    InternalLayout l;
    int64_t nw, next, npre_sum, ntransfer = 0, nkind1 = 0;
    // k and npre_sum are the results used here; nw and next are received but play no part in the
    // layout.
    g13bez(mr, mt, nin, 0, &l.k, &nw, &next, &npre_sum);
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        if (r == 1) {
            ++nkind1;
        } else {
            ntransfer += npar;
        }
    }
    // Each offset is the previous one plus the size of the previous group, so an empty group
    // shares its offset with the next. With k = 13, a free constant, one kind-1 input, no
    // pre-period values, 3 transfer values and p = q = bigq = 1, bigp = 0, the offsets run 13, 14,
    // 15, 15, 18 and the length is 21.
    l.at_const = l.k;
    // With a fixed constant at_const equals at_kind1, so at_const must not be used as the
    // constant's position then.
    l.at_kind1 = l.at_const + (cfixed ? 0 : 1);
    l.at_pre = l.at_kind1 + nkind1;
    l.at_transfer = l.at_pre + npre_sum;
    l.at_arima = l.at_transfer + ntransfer;
    // Adds p, q, bigp and bigq. The differencing orders and s, at mr[1], mr[4] and mr[6], are not
    // parameters and are left out.
    l.length = l.at_arima + static_cast<int64_t>(mr[0]) + mr[2] + mr[3] + mr[5];
    return l;
}

// ---- the internal options record ----

void estimator_defaults(Zor_G13_Options &o) noexcept {
    // Runs first so that the defaults below are the values that remain.
    g13bxc(&o);
    o.routine_name = "g13bec";
    // sizeof counts the literal's terminating null, so 10 bytes are copied and the name ends
    // properly.
    std::memcpy(o.outfile, "g13bece.r", sizeof "g13bece.r");
    o.print_level = Zor_Soln;
    o.list = TRUE;
    o.cfixed = FALSE;
    o.criteria = Zor_Exact;
    o.max_iter = 50;
    o.alpha = 0.01;
    o.beta = 10.0;
    o.delta = 1000.0;
    o.gamma = default_gamma();
}

void forecaster_defaults(Zor_G13_Options &o) noexcept {
    // Must precede the assignments below, which replace the estimator's own choices. A new
    // estimator default also reaches the forecaster unless it is overridden here.
    estimator_defaults(o);  // alpha, beta, delta and gamma are shared
    o.routine_name = "g13bjc";
    std::memset(o.outfile, 0, sizeof o.outfile);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.criteria = Zor_LeastSquares;
    o.max_iter = 0;
}

void merge_estimator_options(Zor_G13_Options &caller, Zor_G13_Options &internal) noexcept {
    caller.routine_name = internal.routine_name;
    const Integer level = caller.print_level;
    // Any other level is ignored without an error, and the default from estimator_defaults stays
    // in force.
    if (level == Zor_NoPrint || level == Zor_Soln || level == Zor_Iter || level == Zor_Soln_Iter ||
        level == Zor_Soln_Iter_Full)
        internal.print_level = level;
    if (caller.outfile[0] != '\0') {
        // The caller's 80 characters may be unterminated: at most 79 are taken.
        const std::size_t len = strnlen(caller.outfile, sizeof caller.outfile - 1);
        // Clearing the field supplies the terminator after a 79-character name and removes the
        // default's tail: "out" copied over "g13bece.r" would otherwise read "outbece.r".
        std::memset(internal.outfile, 0, sizeof internal.outfile);
        std::memcpy(internal.outfile, caller.outfile, len);
    }
    if (caller.print_fun != nullptr) internal.print_fun = caller.print_fun;
    if (caller.list == FALSE) internal.list = FALSE;
    internal.cfixed = caller.cfixed;
    // Defaults are written into the caller's record too, so it shows the values in use. On a later
    // call with the same record they count as set.
    if (caller.criteria == kUnsetEnum) caller.criteria = internal.criteria;
    if (caller.max_iter == kUnsetInt) caller.max_iter = internal.max_iter;
    if (caller.alpha == kUnsetReal) caller.alpha = internal.alpha;
    if (caller.beta == kUnsetReal) caller.beta = internal.beta;
    if (caller.delta == kUnsetReal) caller.delta = internal.delta;
    if (caller.gamma == kUnsetReal) caller.gamma = internal.gamma;
    // These copies must follow the replacements above, or an unset marker would reach the
    // computation as a real value. Ranges are not checked here.
    internal.criteria = caller.criteria;
    internal.max_iter = caller.max_iter;
    internal.alpha = caller.alpha;
    internal.beta = caller.beta;
    internal.delta = caller.delta;
    internal.gamma = caller.gamma;
}

void merge_forecaster_options(Zor_G13_Options &caller, Zor_G13_Options &internal) noexcept {
    caller.routine_name = internal.routine_name;
    // The caller's other settings are not taken over; the internal record keeps what
    // forecaster_defaults gave it.
    internal.cfixed = caller.cfixed;
}

// ---- output arrays ----

bool attach_outputs(ZorError *fail, const char *routine, Zor_G13_Options *caller, Zor_G13_Options &internal,
                    const OutputNeeds &need) noexcept {
    const bool want_input_resp = need.input_resp && need.nin > 0;
    const bool want_state = need.state && need.lenstate >= 1;
    if (caller != nullptr) {
        // The caller's arrays are checked against their fields before
        // anything is freed, so a refused call changes nothing.
        if (need.corr && caller_supplied(*caller, kCorr) && caller->tdcorr < need.npara) {
            report(fail, routine, ZE_2_INT_ARG_LT, "options.tdcorr", caller->tdcorr, "npara", need.npara,
                   "options.tdcorr", "npara");
            return false;
        }
        if (want_input_resp && caller_supplied(*caller, kInputResp) && caller->tdinput_resp < need.nin) {
            report(fail, routine, ZE_2_INT_ARG_LT, "options.tdinput_resp", caller->tdinput_resp, "nseries - 1",
                   need.nin, "options.tdinput_resp", "nseries-1");
            return false;
        }
        if (want_state && caller_supplied(*caller, kState) && caller->lenstate < need.lenstate) {
            report(fail, routine, ZE_2_INT_ARG_LT, "options.lenstate", caller->lenstate, "state length",
                   need.lenstate, "options.lenstate", "state length");
            return false;
        }
        // Once freed, the library's fields are null, so attach allocates them afresh at this
        // call's sizes, while the caller's own arrays stay in place.
        if (caller->arrays_attached == 1) release_outputs(*caller);
        // Set before any allocation, so if a later one fails, the next call still frees the arrays
        // that were attached.
        caller->arrays_attached = 1;
        // A call that attaches no residuals (the forecaster) leaves none
        // behind: the count goes with the array.
        if (caller->resid == nullptr) caller->nresid = 0;
    }

    bool ok = true;
    std::size_t n = 0;
    if (need.corr) {
        const bool fits = size_product(static_cast<std::size_t>(need.npara), static_cast<std::size_t>(need.npara), &n);
        // Worked out before attach, which fills caller->corr and would make a new array look like
        // one that was already there.
        const bool own = caller == nullptr || caller->corr == nullptr;
        ok = ok && fits && attach(caller, internal, kCorr, n);
        if (ok) {
            // A new array is packed, while a caller's keeps its own stride. With npara = 4, row 2
            // starts at element 8 in a new array and at 20 in a caller's with tdcorr = 10.
            internal.tdcorr = own ? as_integer(need.npara) : caller->tdcorr;
            if (own && caller != nullptr) caller->tdcorr = internal.tdcorr;
        }
    }
    if (ok && need.resid) {
        ok = attach(caller, internal, kResid, static_cast<std::size_t>(need.nresid));
        if (ok) {
            // Written to both records even when the array is the caller's: it is the number of
            // residuals of this call.
            internal.nresid = as_integer(need.nresid);
            if (caller != nullptr) caller->nresid = internal.nresid;
        }
    }
    if (ok && want_input_resp) {
        const bool fits =
            size_product(static_cast<std::size_t>(need.nrows), static_cast<std::size_t>(need.nin), &n);
        const bool own = caller == nullptr || caller->input_resp == nullptr;
        // A size that size_product refuses skips attach and ends in the same ZE_ALLOC_FAIL as a
        // failed allocation.
        ok = fits && attach(caller, internal, kInputResp, n);
        if (ok) {
            internal.tdinput_resp = own ? as_integer(need.nin) : caller->tdinput_resp;
            if (own && caller != nullptr) caller->tdinput_resp = internal.tdinput_resp;
        }
    }
    if (ok && need.noise) ok = attach(caller, internal, kNoise, static_cast<std::size_t>(need.nrows));
    if (ok && want_state) {
        const bool own = caller == nullptr || caller->state == nullptr;
        ok = attach(caller, internal, kState, static_cast<std::size_t>(need.lenstate));
        if (ok) {
            // For a caller's array this is its full length, which can exceed need.lenstate; code
            // that needs the state length itself should not take it from here.
            internal.lenstate = own ? as_integer(need.lenstate) : caller->lenstate;
            if (own && caller != nullptr) caller->lenstate = internal.lenstate;
        }
    }
    // Nothing is undone on failure. With no caller's record, the arrays already attached are
    // reachable through internal alone, and release_outputs on it frees them.
    if (!ok) report(fail, routine, ZE_ALLOC_FAIL);
    return ok;
}

}  // namespace zor::timeseries
