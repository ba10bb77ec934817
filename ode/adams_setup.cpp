// Set-up and release of the Adams integrator's options record.
//
// The record is the caller's and outlives every call, so the arrays the
// integrator needs are allocated here and kept in it until the release.
// Three rules keep the record releasable whatever happens: a new start
// nulls every array pointer before anything can fail; a change of the
// event arrays allocates the new ones completely before it frees the old;
// and the release clears the check words, so a released record is refused
// until the next new start.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "d02qwc";

// Every array pointer of the record, owned or pointing into owned arrays.
void null_pointers(Zor_AdamsOptions *opt) noexcept {
    opt->atol = nullptr;
    opt->rtol = nullptr;
    opt->event_kind = nullptr;
    opt->g_values = nullptr;
    opt->yp = nullptr;
    opt->y_curr = nullptr;
    opt->y_prev = nullptr;
    opt->phi = nullptr;
    opt->event_kind_array = nullptr;
    opt->event_extra_int = nullptr;
    opt->work = nullptr;
    opt->event_values = nullptr;
    opt->event_extra_real = nullptr;
}

const char *kind_name(Zor_StartKind s) noexcept { return s == Zor_ReStart ? "Zor_ReStart" : "Zor_Continue"; }

// The event arrays for neqg functions (the careful arrays when careful),
// all allocated or none.
struct EventArrays {
    double *values = nullptr, *extra_real = nullptr;
    Integer *kind = nullptr, *extra_int = nullptr;

    void free_all() noexcept {
        zor::raw_free(values);
        zor::raw_free(extra_real);
        zor::raw_free(kind);
        zor::raw_free(extra_int);
        *this = EventArrays{};
    }
};

// Allocates 5 neqg and neqg entries when base, 9 neqg and 3 neqg when
// careful. Returns false (with nothing left allocated) on a failure.
bool allocate_events(EventArrays *a, Integer neqg, bool base, bool careful) noexcept {
    const std::size_t m = static_cast<std::size_t>(neqg);
    if (base) {
        a->values = zor::alloc_array<double>(5 * m);
        if (a->values == nullptr) return false;
    }
    if (careful) {
        a->extra_real = zor::alloc_array<double>(9 * m);
        if (a->extra_real == nullptr) return a->free_all(), false;
    }
    if (base) {
        a->kind = zor::alloc_array<Integer>(m);
        if (a->kind == nullptr) return a->free_all(), false;
    }
    if (careful) {
        a->extra_int = zor::alloc_array<Integer>(3 * m);
        if (a->extra_int == nullptr) return a->free_all(), false;
    }
    return true;
}

// Steps of a new start after the pointers were nulled and the check words
// stored. Returns false after a reported failure.
bool new_start(Integer neqf, Zor_Boolean vectol, Integer neqg, Zor_Boolean careful_roots,
               Zor_AdamsOptions *opt, ZorError *fail) noexcept {
    if (neqf < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "neqf", "1", "neqf", neqf);
        return false;
    }
    opt->neqf = neqf;
    opt->alter_g = FALSE;
    if (neqg < 1) {
        opt->neqg = 0;
        opt->careful_roots = FALSE;
    } else {
        opt->neqg = neqg;
        opt->careful_roots = careful_roots != 0 ? TRUE : FALSE;
    }
    opt->vectol = vectol != 0 ? TRUE : FALSE;

    const std::size_t n = static_cast<std::size_t>(neqf);
    const std::size_t ntol = opt->vectol != 0 ? n : 1;
    opt->work = zor::alloc_array<double>(21 * n + 2 * ntol);
    if (opt->work == nullptr) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return false;
    }
    if (opt->neqg > 0) {
        EventArrays a;
        if (!allocate_events(&a, opt->neqg, true, opt->careful_roots != 0)) {
            opt->free_fun(opt);
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return false;
        }
        opt->event_values = a.values;
        opt->event_extra_real = a.extra_real;
        opt->event_kind_array = a.kind;
        opt->event_extra_int = a.extra_int;
    }
    return true;
}

// Steps of a re-start or continuation. Every check is made before anything
// about the event functions is stored; new event arrays replace the old
// ones only once all of them were allocated.
bool re_start(Zor_StartKind state, Integer neqf, Zor_Boolean vectol, Integer neqg, const Zor_Boolean *alter_g,
              Zor_Boolean careful_roots, Zor_AdamsOptions *opt, ZorError *fail) noexcept {
    opt->state = state;
    if (neqf != opt->neqf) {
        zor::report(fail, kName, ZE_NEQF_CHANGED, kind_name(state), opt->neqf, neqf);
        return false;
    }
    if (vectol != 0 && opt->vectol == FALSE) {
        zor::report(fail, kName, ZE_VECTOL_CHANGED, kind_name(state), "FALSE", "TRUE");
        return false;
    }
    if (vectol == 0 && opt->vectol == TRUE) {
        zor::report(fail, kName, ZE_VECTOL_CHANGED, kind_name(state), "TRUE", "FALSE");
        return false;
    }
    if (neqg < 1) {
        opt->neqg = 0;
        return true;
    }
    const Zor_Boolean careful = careful_roots != 0 ? TRUE : FALSE;
    const bool careful_changed = careful != opt->careful_roots;
    const bool neqg_changed = neqg != opt->neqg;
    // The caller's alter_g is read only when there are event functions.
    if (*alter_g == 0) {
        opt->alter_g = FALSE;
        if (neqg_changed) {
            zor::report(fail, kName, ZE_NEQG_CHANGED, opt->neqg, neqg);
            return false;
        }
    } else {
        opt->alter_g = TRUE;
    }
    if (neqg_changed || careful_changed) {
        EventArrays a;
        if (!allocate_events(&a, neqg, neqg_changed, true)) {
            zor::report(fail, kName, ZE_ALLOC_FAIL);
            return false;
        }
        if (neqg_changed) {
            zor::raw_free(opt->event_values);
            zor::raw_free(opt->event_kind_array);
            opt->event_values = a.values;
            opt->event_kind_array = a.kind;
        }
        zor::raw_free(opt->event_extra_real);
        zor::raw_free(opt->event_extra_int);
        opt->event_extra_real = a.extra_real;
        opt->event_extra_int = a.extra_int;
        // The integration points these into the new arrays on its next
        // call; until then they must not point into freed ones.
        opt->event_kind = nullptr;
        opt->g_values = nullptr;
    }
    opt->neqg = neqg;
    opt->careful_roots = careful;
    return true;
}

// The tolerance checks and the private copies. A NaN or infinite tolerance
// is refused with the test for a negative one (an infinite one makes the
// weight of a zero component NaN).
bool tolerances(Zor_Boolean vectol, const double atol[], const double rtol[], Zor_AdamsOptions *opt,
                ZorError *fail) noexcept {
    const Integer ntol = vectol != 0 ? opt->neqf : 1;
    constexpr double kMaxTol = std::numeric_limits<double>::max();
    char name[40], cond[48];
    for (Integer i = 0; i < ntol; ++i) {
        if (!(atol[i] >= 0.0 && atol[i] <= kMaxTol)) {
            zor::format_text(name, sizeof name, "a_tol[%1ld]", i);
            zor::report(fail, kName, ZE_REAL_ARG_LT, name, "0.0", name, atol[i]);
            return false;
        }
    }
    for (Integer i = 0; i < ntol; ++i) {
        if (!(rtol[i] >= 0.0 && rtol[i] <= kMaxTol)) {
            zor::format_text(name, sizeof name, "rtol[%1ld]", i);
            zor::report(fail, kName, ZE_REAL_ARG_LT, name, "0.0", name, rtol[i]);
            return false;
        }
    }
    const double four_eps = 4.0 * x02ajc();
    for (Integer i = 0; i < ntol; ++i) {
        if (atol[i] == 0.0 && rtol[i] < four_eps) {
            zor::format_text(cond, sizeof cond, "a_tol[%1ld] = 0.0", i);
            zor::format_text(name, sizeof name, "rtol[%1ld]", i);
            zor::report(fail, kName, ZE_REAL_LT_COND, cond, name, "4*eps", name, rtol[i], "4*eps",
                        four_eps);
            return false;
        }
    }
    const std::size_t n21 = static_cast<std::size_t>(opt->neqf) * 21;
    opt->rtol = opt->work + n21;
    opt->atol = opt->work + n21 + static_cast<std::size_t>(ntol);
    for (Integer i = 0; i < ntol; ++i) {
        opt->rtol[i] = rtol[i];
        opt->atol[i] = atol[i];
    }
    return true;
}

bool set_up(Zor_StartKind *state, Integer neqf, Zor_Boolean vectol, const double atol[], const double rtol[],
            Zor_Boolean one_step, Zor_Boolean crit, double tcrit, double hmax, Integer max_step, Integer neqg,
            const Zor_Boolean *alter_g, Zor_Boolean careful_roots, Zor_AdamsOptions *opt,
            ZorError *fail) noexcept {
    const bool set = opt->check_word1 == ZOR_CHECK_WORD1 && opt->check_word2 == ZOR_CHECK_WORD2;
    if (*state != Zor_NewStart && !set) {
        zor::report(fail, kName, ZE_STATE);
        return false;
    }
    if (*state == Zor_NewStart) {
        null_pointers(opt);
        opt->check_word1 = ZOR_CHECK_WORD1;
        opt->check_word2 = ZOR_CHECK_WORD2;
        opt->state = Zor_NewStart;
        opt->integ_status = -11111;
        opt->free_fun = d02qyc;
        if (!new_start(neqf, vectol, neqg, careful_roots, opt, fail)) return false;
    } else if (*state == Zor_ReStart || *state == Zor_Continue) {
        if (!re_start(*state, neqf, vectol, neqg, alter_g, careful_roots, opt, fail)) return false;
    } else {
        zor::report(fail, kName, ZE_BAD_PARAM, "state");
        return false;
    }
    if (crit == 1) {
        opt->crit = TRUE;
        opt->tcrit = tcrit;
    } else if (crit == 0) {
        opt->crit = FALSE;
    } else {
        zor::report(fail, kName, ZE_BOOL_NOT_SET, "crit");
        return false;
    }
    opt->one_step = one_step;
    opt->hmax = std::fabs(hmax);
    opt->max_step = max_step < 1 ? 1000 : max_step;
    return tolerances(vectol, atol, rtol, opt, fail);
}

}  // namespace

extern "C" ZOR_API void d02qwc(Zor_StartKind *state, Integer neqf, Zor_Boolean vectol, const double atol[],
                               const double rtol[], Zor_Boolean one_step, Zor_Boolean crit, double tcrit,
                               double hmax, Integer max_step, Integer neqg, Zor_Boolean *alter_g,
                               Zor_Boolean careful_roots, Zor_AdamsOptions *opt, ZorError *fail) {
    zor::clear_code(fail);
    const bool ok = set_up(state, neqf, vectol, atol, rtol, one_step, crit, tcrit, hmax, max_step, neqg,
                           alter_g, careful_roots, opt, fail);
    opt->setup_status = ok ? 1 : 2;
    if (ok) {
        *state = Zor_Continue;
        if (neqg > 0) *alter_g = FALSE;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}

// Acts only on a record a new start has marked: the pointers of any other
// record are whatever its memory held.
extern "C" ZOR_API void d02qyc(Zor_AdamsOptions *opt) {
    if (opt == nullptr || opt->check_word1 != ZOR_CHECK_WORD1 || opt->check_word2 != ZOR_CHECK_WORD2) return;
    zor::raw_free(opt->work);
    zor::raw_free(opt->event_values);
    zor::raw_free(opt->event_extra_real);
    zor::raw_free(opt->event_extra_int);
    zor::raw_free(opt->event_kind_array);
    null_pointers(opt);
    opt->check_word1 = 0;
    opt->check_word2 = 0;
    opt->integ_status = -11111;
}
