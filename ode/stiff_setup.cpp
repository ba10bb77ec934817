// Set-ups of the stiff integrator: the method and step-control parameters
// (d02nvc over the common d02nvz) and the full-matrix linear algebra
// (d02nsc). They only write parameter slots of the caller's rwork and report
// through a failure indicator; each check is written as the negation of its
// acceptance test where a NaN could reach it.
#include <cstddef>

#include "ode/stiff_work.h"
#include "zorvane/d02.h"

namespace {

namespace st = zor::ode::stiff;

// Defaults of the six step-control constants, taken for zero entries.
constexpr double kConDefault[6] = {2.0, 10.0, 1000.0, 1.2, 1.3, 1.4};

// Largest order of each method family: 1 (index 0) and 2 (BDF).
constexpr Integer kFamilyMaxOrder[2] = {12, 5};

}  // namespace

extern "C" ZOR_API void d02nvz(Integer neqmax, Integer ny2dim, Integer maxord, Integer *method_code,
                               Integer petzld, double con[], double tcrit, double hmin, double hmax,
                               double h0, Integer mxstep, Integer mxhnil, const char *norm, double rwork[],
                               Integer *fail_flag, Integer * /*flag2*/) {
    if (neqmax < 1) *fail_flag = 1;
    if (*fail_flag == 0) {
        rwork[st::kTcrit] = tcrit;
        rwork[st::kMxstep] = mxstep;
        rwork[st::kMxhnil] = mxhnil < 1 ? 10.0 : static_cast<double>(mxhnil);
        rwork[st::kH0] = h0;
        rwork[st::kHmax] = hmax;
        rwork[st::kHmin] = hmin;
        rwork[st::kStepRequest] = 1.0;
        rwork[st::kContinuation] = 0.0;
    }

    // 'M' is the root-mean-square norm; 'A' and 'D' the maximum norm.
    switch (st::letter(norm)) {
        case 'M': rwork[st::kNorm] = 2.0; break;
        case 'A':
        case 'D': rwork[st::kNorm] = 1.0; break;
        default: *fail_flag = 1;
    }
    rwork[st::kMethod] = 1.0;
    rwork[st::kStepFirstCall] = 1.0;

    for (int i = 0; i < 6; ++i) {
        if (con[i] < 0.0) *fail_flag = 1;
        if (con[i] == 0.0) con[i] = kConDefault[i];
        if (i == 0)
            rwork[st::kCon] = con[0];
        else if (con[i] >= 1.0)
            rwork[st::kCon + i] = con[i];
        else
            *fail_flag = 1;
    }
    if (con[1] < con[0] || con[2] < con[1]) *fail_flag = 1;

    if (*fail_flag == 0) {
        Integer family;
        if (*method_code == 10 || *method_code == 20) {
            family = *method_code / 10;
            rwork[st::kFunctional] = 1.0;
            rwork[st::kPetzold] = 0.0;
        } else {
            if (*method_code != 2) *method_code = 1;
            family = *method_code;
            rwork[st::kPetzold] = petzld != 0 ? 1.0 : 0.0;
            rwork[st::kFunctional] = 0.0;
        }
        rwork[st::kFamily] = family;
        if (maxord < 1 || maxord > kFamilyMaxOrder[family - 1]) *fail_flag = 1;
    }
    rwork[st::kMaxord] = maxord;
    if (ny2dim < maxord + std::int64_t{1}) *fail_flag = 1;
    if (*fail_flag == 0) rwork[st::kNy2dim] = ny2dim;
}

extern "C" ZOR_API void d02nvc(Integer neqmax, Integer ny2dim, Integer maxord, const char *method,
                               Integer petzld, double con[], double tcrit, double hmin, double hmax,
                               double h0, Integer mxstep, Integer mxhnil, const char *norm, double rwork[],
                               Integer *ifail) {
    // The method code and the flags live on the stack: nothing of them is
    // kept between calls.
    Integer fail = neqmax < 1 ? 1 : 0;
    Integer code = 2;
    switch (st::letter(method)) {
        case 'F': code = 20; break;
        case 'N':
        case 'D': code = 2; break;
        default: fail = 1;
    }
    Integer flag2 = 0;
    d02nvz(neqmax, ny2dim, maxord, &code, petzld, con, tcrit, hmin, hmax, h0, mxstep, mxhnil, norm, rwork,
           &fail, &flag2);
    *ifail = fail;
}

extern "C" ZOR_API void d02nsc(Integer neq, Integer neqmax, const char *jceval, Integer nwkjac, double rwork[],
                               Integer *ifail) {
    bool failed = false;
    switch (st::letter(jceval)) {
        case 'A': rwork[st::kJceval] = 1.0; break;
        case 'N':
        case 'D': rwork[st::kJceval] = 0.0; break;
        default: failed = true;
    }
    const std::int64_t need = std::int64_t{neqmax} * (std::int64_t{neqmax} + 1);
    if (neq < 1 || neqmax < 1 || neqmax < neq || nwkjac < need) failed = true;
    if (!failed) {
        rwork[st::kLinearAlgebra] = 1.0;
        rwork[st::kMatrixFirstCall] = 1.0;
        rwork[st::kNwkjac] = nwkjac;
        rwork[st::kNjcpvt] = 1.0;
    }
    *ifail = failed ? 1 : 0;
}
