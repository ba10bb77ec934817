// Checks that several routines of the Runge-Kutta suite make in the same
// words: each reports its refusal under the calling routine's name and
// answers true when it refuses.
#pragma once

#include <cmath>
#include <cstring>

#include "frame/report.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace zor::ode {

// d02ppc released the record's arrays (and no severe error stands).
inline bool refuse_released(Zor_RKState *comm, ZorError *fail, const char *name) noexcept {
    if (call_state_of(comm, kSlotFree) != 8) return false;
    zor::report(fail, name, ZE_MEMORY_FREED, kFreeLong, kSetupLong);
    return true;
}

// The caller's neq is not the set-up's.
inline bool refuse_other_neq(Integer neq, Zor_RKState *comm, ZorError *fail, const char *name) noexcept {
    if (neq == comm->problem.neq) return false;
    zor::report(fail, name, ZE_NEQ, kSetupLong, neq, kSetupLong, comm->problem.neq);
    return true;
}

// The breakdown of the global error assessment at the point reached t,
// after the step was taken back (h the step that broke it down): code
// ZE_RK_PDC_GLOBAL_ERROR_T, naming the point as point, or
// ZE_RK_PDC_GLOBAL_ERROR_S. Where the doubles near t are spaced more widely
// than tol |h|, f is evaluated at times rounded by a sizeable part of the
// tolerance over a step: an f that depends on t then changes in jumps at
// that spacing, which the assessment's shorter steps resolve, and the text
// says so and what to change.
inline void report_assessment_breakdown(ZorError *fail, const char *name, Integer code, const char *point,
                                        double t, double h, double tol) noexcept {
    const double a = std::fabs(t);
    const double spacing = std::nextafter(a, INFINITY) - a;
    if (!(spacing > tol * std::fabs(h))) {
        if (code == ZE_RK_PDC_GLOBAL_ERROR_T) {
            zor::report(fail, name, code, point, point, t);
        } else {
            zor::report(fail, name, code);
        }
        return;
    }
    // The table's text, then the cause.
    static constexpr const char *kCause =
        "  Far from t = 0 the times f is evaluated at are spaced %9.2e apart;\n"
        "  an f that depends on t changes in jumps there, which the assessment's\n"
        "  shorter steps resolve. Write f in the time elapsed since tstart and\n"
        "  integrate from 0, or use a larger tol.";
    char format[zor::kReportBufferSize];
    const char *table = zor::message_text(code);
    const std::size_t len = std::strlen(table);
    zor::format_text(format, sizeof format, len > 0 && table[len - 1] == '\n' ? "%s%s" : "%s\n%s", table, kCause);
    char text[zor::kReportBufferSize];
    if (code == ZE_RK_PDC_GLOBAL_ERROR_T) {
        zor::format_text(text, sizeof text, format, point, point, t, spacing);
    } else {
        zor::format_text(text, sizeof text, format, spacing);
    }
    p01acc(text, code, name, fail);
}

}  // namespace zor::ode
