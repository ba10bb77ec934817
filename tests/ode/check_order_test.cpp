// The order of the argument checks of the chapter's routines that report
// through the error record.
#include <gtest/gtest.h>

#include "adams_support.h"
#include "ode/rk_support.h"
#include "ode/rk_problems.h"
#include "support/check_order.h"
#include "zorvane/d02.h"

namespace {

// d02pvc: task, neq, errass, method, tstart = tend, tol, thres.
TEST(CheckOrder, RungeKuttaSetUp) {
    static double bad_thres[1] = {0.0};
    const std::vector<zor::test::RecordChecks> family = {
        {"d02pvc", 7,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             d02pvc(b[1] ? 0 : 1, 0.0, nullptr, b[4] ? 0.0 : 1.0, b[5] ? 0.5 : 1e-4, b[6] ? bad_thres : nullptr,
                    b[3] ? 4 : Zor_RK_2_3, b[0] ? -1 : Zor_RK_OneStep, b[2] ? -1 : TRUE, 0.0, r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02qwc at a new start: neqf, crit, atol, rtol, a zero atol with rtol
// below 4 eps.
TEST(CheckOrder, AdamsSetUpNewStart) {
    const std::vector<zor::test::RecordChecks> family = {
        {"d02qwc", 5,
         [](zor::test::BadArgs b, ZorError *f) {
             adams_test::Record r;
             Zor_StartKind state = Zor_NewStart;
             Zor_Boolean alter_g = FALSE;
             const double atol[2] = {b[2] ? -1.0 : (b[4] ? 0.0 : 1e-8), 1e-8};
             const double rtol[2] = {b[3] ? -1.0 : (b[4] ? 1e-17 : 1e-6), 1e-6};
             d02qwc(&state, b[0] ? 0 : 2, TRUE, atol, rtol, FALSE, b[1] ? 2 : FALSE, 0.0, 0.0, 0, 0, &alter_g,
                    FALSE, r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02qwc on a set-up record: the start kind on a record never set up,
// neqf, vectol and neqg changed, then crit and the tolerances; a start
// kind out of range comes after the record's own check.
TEST(CheckOrder, AdamsSetUpReStart) {
    auto prepared = [](adams_test::Record &r, bool set_up) {
        if (!set_up) return;
        const double tol[2] = {1e-6, 1e-6};
        Zor_StartKind state = Zor_NewStart;
        Zor_Boolean alter_g = FALSE;
        d02qwc(&state, 2, TRUE, tol, tol, FALSE, FALSE, 0.0, 0.0, 0, 1, &alter_g, FALSE, r.get(), nullptr);
    };
    const std::vector<zor::test::RecordChecks> family = {
        {"d02qwc", 7,
         [&](zor::test::BadArgs b, ZorError *f) {
             adams_test::Record r;
             prepared(r, !b[0]);
             Zor_StartKind state = Zor_ReStart;
             Zor_Boolean alter_g = FALSE;
             const double atol[3] = {b[5] ? -1.0 : 1e-8, 1e-8, 1e-8};
             const double rtol[3] = {b[6] ? -1.0 : 1e-6, 1e-6, 1e-6};
             d02qwc(&state, b[1] ? 3 : 2, b[2] ? FALSE : TRUE, atol, rtol, FALSE, b[4] ? -1 : TRUE, 1.0, 0.0, 0,
                    b[3] ? 2 : 1, &alter_g, FALSE, r.get(), f);
         }},
        {"d02qwc", 2,
         [&](zor::test::BadArgs b, ZorError *f) {
             adams_test::Record r;
             prepared(r, !b[0]);
             Zor_StartKind state = b[1] ? 6 : Zor_Continue;
             Zor_Boolean alter_g = FALSE;
             const double tol[2] = {1e-6, 1e-6};
             d02qwc(&state, 2, TRUE, tol, tol, FALSE, FALSE, 0.0, 0.0, 0, 1, &alter_g, FALSE, r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02qzc: not integrated, neqf, nwant above neqf; then neqf, nwant below
// 1, no successful step (nwant cannot be both above neqf and below 1).
TEST(CheckOrder, AdamsInterpolation) {
    auto call = [](bool integrated, Integer nsucc, Integer neqf, Integer nwant, ZorError *f) {
        adams_test::Record r;
        const double tol[1] = {1e-6};
        Zor_StartKind state = Zor_NewStart;
        Zor_Boolean alter_g = FALSE;
        d02qwc(&state, 2, FALSE, tol, tol, FALSE, FALSE, 0.0, 0.0, 0, 0, &alter_g, FALSE, r.get(), nullptr);
        if (integrated) r->integ_status = 1;
        r->nsucc = nsucc;
        double y[3], yp[3];
        d02qzc(neqf, 0.0, nwant, y, yp, r.get(), f);
    };
    const std::vector<zor::test::RecordChecks> family = {
        {"d02qzc", 3,
         [&](zor::test::BadArgs b, ZorError *f) { call(!b[0], 1, b[1] ? 3 : 2, b[2] ? 3 : 2, f); }},
        {"d02qzc", 3,
         [&](zor::test::BadArgs b, ZorError *f) { call(true, b[2] ? 0 : 1, b[0] ? 1 : 2, b[1] ? 0 : 2, f); }},
    };
    zor::test::expect_record_check_order(family);
}

// A record stepped once (or, for the range routine, set up for it), with
// the pair given: the argument checks come after the call-state checks.
void stepped(rk_test::Record &r, Zor_RK_method m, Zor_RK_Task task) {
    static const double y0[2] = {0.0, 1.0}, thres[2] = {1.0, 1.0};
    d02pvc(2, 0.0, y0, 1.0, 1e-4, thres, m, task, FALSE, 0.0, r.get(), nullptr);
    if (task == Zor_RK_Range) return;
    double t, y[2], yp[2];
    d02pdc(2, rk_test::oscillator, &t, y, yp, r.get(), nullptr, nullptr);
}

// d02pxc: neq, reqest, nwant > neq (or, in the second row, nwant < 1), the
// pair without interpolant. d02pcc: neq, then twant. d02pwc: direction,
// then the distance from t.
TEST(CheckOrder, RungeKuttaRangeResetInterpolation) {
    const std::vector<zor::test::RecordChecks> family = {
        {"d02pxc", 4,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, b[3] ? Zor_RK_7_8 : Zor_RK_4_5, Zor_RK_OneStep);
             d02pxc(b[0] ? 3 : 2, 0.01, b[1] ? 5 : Zor_Sol, b[2] ? 3 : 1, nullptr, nullptr, rk_test::oscillator,
                    r.get(), nullptr, f);
         }},
        {"d02pxc", 3,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, b[2] ? Zor_RK_7_8 : Zor_RK_2_3, Zor_RK_OneStep);
             d02pxc(2, 0.01, b[0] ? -1 : Zor_Der, b[1] ? 0 : 1, nullptr, nullptr, rk_test::oscillator, r.get(),
                    nullptr, f);
         }},
        {"d02pcc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, Zor_RK_4_5, Zor_RK_Range);
             double tgot, y[2], yp[2], ymax[2];
             d02pcc(b[0] ? 1 : 2, rk_test::oscillator, b[1] ? -1.0 : 0.5, &tgot, y, yp, ymax, r.get(), nullptr,
                    f);
         }},
        {"d02pwc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             rk_test::Record r;
             stepped(r, Zor_RK_2_3, Zor_RK_OneStep);
             const double t = r->step_state.t;
             d02pwc(b[0] ? (b[1] ? t - 1e-17 : t - 0.5) : (b[1] ? t * (1 + 1e-15) : 2.0), r.get(), f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02qfc on a record integrated once to t = 1 (crit, tcrit 4, one event
// function): no set-up, failed set-up, neqf, g null, tout = t, t changed,
// tout behind, tout beyond tcrit.
TEST(CheckOrder, AdamsIntegration) {
    static auto f = [](Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -y[0]; };
    static auto g = [](Integer, double t, const double *, const double *, Integer, Zor_User *) { return t + 9.0; };
    const std::vector<zor::test::RecordChecks> family = {
        {"d02qfc", 8,
         [](zor::test::BadArgs b, ZorError *fail) {
             adams_test::Record r;
             const double tol[1] = {1e-8};
             Zor_StartKind state = Zor_NewStart;
             Zor_Boolean alter_g = FALSE;
             d02qwc(&state, 1, FALSE, tol, tol, FALSE, TRUE, 4.0, 0.0, 0, 1, &alter_g, FALSE, r.get(), nullptr);
             double t = 0.0, y[1] = {1.0};
             d02qfc(1, f, &t, y, 1.0, g, nullptr, r.get(), nullptr);
             if (b[1]) {
                 ZorError quiet{};
                 d02qwc(&state, 1, FALSE, tol, tol, FALSE, 7, 4.0, 0.0, 0, 1, &alter_g, FALSE, r.get(), &quiet);
             }
             if (b[0]) d02qyc(r.get());
             if (b[5]) t = 1.5;
             const double tout = b[4] ? t : (b[6] ? 0.5 : (b[7] ? 5.0 : 2.0));
             const Zor_AdamsEventFn gfn = b[3] ? nullptr : static_cast<Zor_AdamsEventFn>(g);
             d02qfc(b[2] ? 2 : 1, f, &t, y, tout, gfn, nullptr, r.get(), fail);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02cjc: neq, tol, t = tend, err_c.
TEST(CheckOrder, SimpleAdamsDriver) {
    static auto f = [](Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -y[0]; };
    const std::vector<zor::test::RecordChecks> family = {
        {"d02cjc", 4,
         [](zor::test::BadArgs b, ZorError *fail) {
             double t = 0.0, y[1] = {1.0};
             const double tend = b[2] ? 0.0 : 1.0, tol = b[1] ? -1.0 : 1e-6;
             d02cjc(b[0] ? 0 : 1, f, &t, y, tend, tol, b[3] ? 5 : Zor_Relative, nullptr, nullptr, nullptr, fail);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// d02ejc: neq, tol, t = tend, err_c.
TEST(CheckOrder, SimpleBdfDriver) {
    static auto f = [](Integer, double, const double y[], double yp[], Zor_User *) { yp[0] = -y[0]; };
    const std::vector<zor::test::RecordChecks> family = {
        {"d02ejc", 4,
         [](zor::test::BadArgs b, ZorError *fail) {
             double t = 0.0, y[1] = {1.0};
             const double tend = b[2] ? 0.0 : 1.0, tol = b[1] ? -1.0 : 1e-6;
             d02ejc(b[0] ? 0 : 1, f, nullptr, &t, y, tend, tol, b[3] ? 5 : Zor_Relative, nullptr, nullptr, nullptr,
                    fail);
         }},
    };
    zor::test::expect_record_check_order(family);
}

// ---- boundary-value drivers ----

void bvp_check_jacobf(Integer, double, double, const double[], double[], Zor_User *) {}

// d02gac: neq, tol, mnp, b > a, np, known values, x[0] = a, increasing mesh.
// d02gbc: neq, tol, mnp, b > a, np, a zero condition row, increasing mesh;
// its two mesh-end checks both report.
// d02rac: neq, tol, mnp, np, numbeg, nummix, both zero, init, mesh,
// Jacobian functions.
TEST(CheckOrder, BoundaryValueDrivers) {
    const std::vector<zor::test::RecordChecks> family = {
        {"d02gac", 8,
         [](zor::test::BadArgs b, ZorError *f) {
             const double u[4] = {0, 1, 0, 0};
             const Integer v[4] = {0, 0, b[5] ? 0 : 1, 1};
             double x[32] = {b[6] ? -0.5 : 0.0, 0.5, b[7] ? 0.5 : 0.75, 1.0}, y[64] = {};
             Integer np = b[4] ? 3 : 4;
             d02gac(b[0] ? 1 : 2, nullptr, 0.0, b[3] ? -1.0 : 1.0, u, v, b[2] ? 31 : 32, &np, x, y,
                    b[1] ? 0.0 : 1e-4, nullptr, f);
         }},
        {"d02gbc", 7,
         [](zor::test::BadArgs b, ZorError *f) {
             double c[4] = {1, 0, 0, 0}, d[4] = {0, 0, b[5] ? 0.0 : 1.0, 0}, gam[2] = {0, 0};
             double x[32] = {0.0, 0.5, b[6] ? 0.5 : 0.75, 1.0}, y[64] = {};
             Integer np = b[4] ? 3 : 4;
             d02gbc(b[0] ? 1 : 2, nullptr, nullptr, 0.0, b[3] ? -1.0 : 1.0, c, d, gam, b[2] ? 31 : 32, &np, x, y,
                    b[1] ? 0.0 : 1e-4, nullptr, f);
         }},
        {"d02gbc", 2,
         [](zor::test::BadArgs b, ZorError *f) {
             double c[4] = {1, 0, 0, 0}, d[4] = {0, 0, 1, 0}, gam[2] = {0, 0};
             double x[32] = {b[0] ? 0.1 : 0.0, 0.5, 0.75, b[1] ? 0.9 : 1.0}, y[64] = {};
             Integer np = 4;
             d02gbc(2, nullptr, nullptr, 0.0, 1.0, c, d, gam, 32, &np, x, y, 1e-4, nullptr, f);
         },
         true},
        {"d02rac", 10,
         [](zor::test::BadArgs b, ZorError *f) {
             double x[32] = {0.0, 0.5, b[8] ? 0.5 : 0.75, 1.0}, y[64] = {}, abt[2] = {};
             Integer np = b[3] ? 3 : 4;
             double deleps = 0.0;
             const Integer numbeg = b[4] ? -1 : (b[6] ? 0 : 1), nummix = b[5] ? -1 : 0;
             d02rac(b[0] ? 0 : 2, &deleps, nullptr, numbeg, nummix, nullptr, b[7] ? 7 : Zor_GivenInitMesh,
                    b[2] ? 31 : 32, &np, x, y, b[1] ? -1.0 : 1e-4, abt, b[9] ? bvp_check_jacobf : nullptr, nullptr,
                    nullptr, nullptr, nullptr, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
