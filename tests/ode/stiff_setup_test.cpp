// Set-ups of the stiff integrator: the slots of rwork they write, the
// step-control constants they default and check, and the failure
// indicator, which carries no detail.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace {

using stiff_test::Arrays;
// A slot that still holds this value after a call was not written by it.
constexpr double kUnset = Arrays::kSentinel;

// The defaults form a valid call, so a test changes just the arguments it is about. The zeros in
// con ask for the built-in constants.
struct MethodArgs {
    // The history needs maxord + 1 columns, so 6 is the smallest ny2dim that goes with order 5.
    Integer neqmax = 3, ny2dim = 6, maxord = 5;
    std::string method = "Newton";
    Integer petzld = 0;
    std::array<double, 6> con{};
    double tcrit = 7.5, hmin = 1e-10, hmax = 0.25, h0 = -0.01;
    Integer mxstep = 500, mxhnil = 4;
    std::string norm = "Average";
};

// The arguments come in by non-const reference because the set-up writes defaulted constants back
// into con, which the tests read afterwards.
Integer run_d02nvc(MethodArgs &a, Arrays &w) {
    // Not a value the set-up returns, so a call that forgot to set the indicator would be noticed.
    Integer ifail = -99;
    d02nvc(a.neqmax, a.ny2dim, a.maxord, a.method.c_str(), a.petzld, a.con.data(), a.tcrit, a.hmin, a.hmax,
           a.h0, a.mxstep, a.mxhnil, a.norm.c_str(), w.rwork.data(), &ifail);
    return ifail;
}

TEST(StiffSetup, MethodSlotsAfterSuccess) {
    Arrays w(3);
    MethodArgs a;
    // Set so that slot 29 has to become 1; with the default it would be 0, as slot 28 is.
    a.petzld = 1;
    ASSERT_EQ(run_d02nvc(a, w), 0);
    const double *r = w.rwork.data();
    EXPECT_EQ(r[0], 7.5);
    EXPECT_EQ(r[1], 500.0);
    EXPECT_EQ(r[2], 4.0);
    // The slots do not follow the argument order: h0 comes before hmax, and hmin is last.
    EXPECT_EQ(r[4], -0.01);
    EXPECT_EQ(r[5], 0.25);
    EXPECT_EQ(r[6], 1e-10);
    EXPECT_EQ(r[7], 1.0);
    EXPECT_EQ(r[20], 1.0);
    EXPECT_EQ(r[21], 1.0);
    // All six come from zeros in con. The first three must not decrease and the last three must be
    // at least 1, which these values satisfy.
    const double defaults[6] = {2.0, 10.0, 1000.0, 1.2, 1.3, 1.4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a.con[i], defaults[i]) << i;  // written back into the caller's array
        EXPECT_EQ(r[22 + i], defaults[i]) << i;
    }
    // Slot 28 marks functional iteration and slot 29 the Petzold test; 30 is the method family, 31
    // and 32 are maxord and ny2dim, and 48 is the kind of norm.
    EXPECT_EQ(r[28], 0.0);
    EXPECT_EQ(r[29], 1.0);
    EXPECT_EQ(r[30], 2.0);
    EXPECT_EQ(r[31], 5.0);
    EXPECT_EQ(r[32], 6.0);
    EXPECT_EQ(r[39], 0.0);
    EXPECT_EQ(r[48], 1.0);
    // Slots of the linear algebra, of the integrator and unused slots stay.
    for (int s : {3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 33, 34, 35, 36, 37, 38, 40, 45, 46, 47, 49})
        EXPECT_EQ(r[s], kUnset) << s;
    for (std::size_t s = 50; s < w.rwork.size(); ++s) EXPECT_EQ(w.rwork[s], kUnset) << s;
}

TEST(StiffSetup, MethodTable) {
    struct Case {
        const char *what;
        std::array<double, 6> con;
        Integer maxord, ny2dim;
        const char *method;
        Integer petzld;
        const char *norm;
        Integer mxhnil;
        Integer ifail;
        // These four slots trace how far a failing call got. A bad method letter leaves slot 2
        // unset, a bad norm or constant leaves 28 and 29 unset, and a bad maxord or ny2dim is
        // found only after those are written.
        double slot2, slot28, slot29, slot48;
    };
    // Only the first letter of a name counts, in either case, so "max" selects the root mean
    // square through its m, while "RMS" fails on its R. Zeros in con are replaced before the order
    // check: {0, 20, 15} becomes 2, 20, 15 and fails because 15 < 20.
    const Case cases[] = {
        {"defaults, lower-case letters", {}, 5, 6, "newton", 1, "average", 4, 0, 4.0, 0.0, 1.0, 1.0},
        {"D and d", {}, 3, 4, "DIRECT", 0, "default", 4, 0, 4.0, 0.0, 0.0, 1.0},
        {"M is the rms norm", {}, 1, 2, "N", 0, "M", 4, 0, 4.0, 0.0, 0.0, 2.0},
        {"m is the rms norm", {}, 2, 3, "n", 0, "max", 4, 0, 4.0, 0.0, 0.0, 2.0},
        {"functional ignores petzld", {}, 5, 6, "functional", 1, "A", 4, 0, 4.0, 1.0, 0.0, 1.0},
        {"mxhnil 0 means 10", {}, 5, 6, "F", 0, "a", 0, 0, 10.0, 1.0, 0.0, 1.0},
        {"mxhnil negative means 10", {}, 5, 6, "N", 0, "a", -3, 0, 10.0, 0.0, 0.0, 1.0},
        {"con[0] below 1 accepted", {0.5, 0, 0, 0, 0, 0}, 5, 6, "N", 0, "a", 1, 0, 1.0, 0.0, 0.0, 1.0},
        {"con given", {1.5, 4.0, 4.0, 1.0, 2.0, 3.0}, 5, 6, "N", 0, "a", 1, 0, 1.0, 0.0, 0.0, 1.0},
        {"con[1] < con[0]", {3.0, 2.0, 1000.0, 0, 0, 0}, 5, 6, "N", 0, "a", 1, 1, 1.0, kUnset, kUnset, 1.0},
        {"con[2] < con[1]", {0, 20.0, 15.0, 0, 0, 0}, 5, 6, "N", 0, "a", 1, 1, 1.0, kUnset, kUnset, 1.0},
        {"con[4] below 1", {0, 0, 0, 0, 0.5, 0}, 5, 6, "N", 0, "a", 1, 1, 1.0, kUnset, kUnset, 1.0},
        {"con[0] negative", {-1.0, 0, 0, 0, 0, 0}, 5, 6, "N", 0, "a", 1, 1, 1.0, kUnset, kUnset, 1.0},
        {"maxord 6", {}, 6, 7, "N", 0, "a", 1, 1, 1.0, 0.0, 0.0, 1.0},
        {"maxord 0", {}, 0, 6, "N", 0, "a", 1, 1, 1.0, 0.0, 0.0, 1.0},
        {"ny2dim too small", {}, 5, 5, "N", 0, "a", 1, 1, 1.0, 0.0, 0.0, 1.0},
        {"norm letter", {}, 5, 6, "N", 0, "RMS", 1, 1, 1.0, kUnset, kUnset, kUnset},
        {"empty norm", {}, 5, 6, "N", 0, "", 1, 1, 1.0, kUnset, kUnset, kUnset},
        {"method letter", {}, 5, 6, "BDF", 0, "a", 1, 1, kUnset, kUnset, kUnset, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh arrays for each row, so slots written by an earlier row cannot pass for output of
        // this one.
        Arrays w(3);
        MethodArgs a;
        a.con = c.con;
        a.maxord = c.maxord;
        a.ny2dim = c.ny2dim;
        a.method = c.method;
        a.petzld = c.petzld;
        a.norm = c.norm;
        a.mxhnil = c.mxhnil;
        EXPECT_EQ(run_d02nvc(a, w), c.ifail);
        const double *r = w.rwork.data();
        EXPECT_EQ(r[2], c.slot2);
        EXPECT_EQ(r[28], c.slot28);
        EXPECT_EQ(r[29], c.slot29);
        EXPECT_EQ(r[48], c.slot48);
        // Written whatever the outcome: the method, the first-call flag and
        // maxord; con[0] always, after its default.
        EXPECT_EQ(r[20], 1.0);
        EXPECT_EQ(r[21], 1.0);
        EXPECT_EQ(r[31], static_cast<double>(c.maxord));
        EXPECT_EQ(r[22], a.con[0]);
        // ny2dim is stored on success alone, unlike maxord, which is stored even when it is out of
        // range.
        EXPECT_EQ(r[32], c.ifail == 0 ? static_cast<double>(c.ny2dim) : kUnset);
        if (c.ifail == 0) {
            EXPECT_EQ(r[30], 2.0);
            for (int i = 0; i < 6; ++i) EXPECT_EQ(r[22 + i], a.con[i]) << i;
        }
    }
}

TEST(StiffSetup, StepTwoSkippedAfterEarlyFailure) {
    // neqmax < 1 and a bad method letter fail before the parameter slots.
    for (const char *m : {"N", "X"}) {
        Arrays w(1);
        MethodArgs a;
        a.method = m;
        // Each pass has exactly one fault: a valid letter with neqmax 0, then a bad letter with
        // neqmax 1.
        a.neqmax = m[0] == 'N' ? 0 : 1;
        EXPECT_EQ(run_d02nvc(a, w), 1) << m;
        for (int s : {0, 1, 2, 4, 5, 6, 7, 39}) EXPECT_EQ(w.rwork[s], kUnset) << m << " slot " << s;
        // The first-call flag and the norm are still stored, although the parameter slots above
        // are not.
        EXPECT_EQ(w.rwork[20], 1.0);
        EXPECT_EQ(w.rwork[48], 1.0);
    }
}

TEST(StiffSetup, NullLettersFail) {
    Arrays w(2);
    MethodArgs a;
    std::array<double, 6> con{};
    Integer ifail = 0;
    // A null name is treated as an unknown letter and reported with 1, so the call must return
    // instead of reading through the pointer.
    d02nvc(2, 6, 5, nullptr, 0, con.data(), 0, 0, 0, 0, 0, 0, "A", w.rwork.data(), &ifail);
    EXPECT_EQ(ifail, 1);
    d02nvc(2, 6, 5, "N", 0, con.data(), 0, 0, 0, 0, 0, 0, nullptr, w.rwork.data(), &ifail);
    EXPECT_EQ(ifail, 1);
    d02nsc(2, 2, nullptr, 6, w.rwork.data(), &ifail);
    EXPECT_EQ(ifail, 1);
}

TEST(StiffSetup, CommonSetUpCodes) {
    struct Case {
        Integer code_in, code_out, maxord, fail;
        double family, functional;
    };
    // Codes 2 and 20 are family 2, limited to order 5; 1 and 10 are family 1, limited to order 12.
    // The codes 20 and 10 add functional iteration. The unknown codes, 7 and -4, are replaced by 1
    // in the caller's variable and are not an error.
    const Case cases[] = {
        {2, 2, 5, 0, 2.0, 0.0},   {20, 20, 5, 0, 2.0, 1.0},  {20, 20, 6, 1, 2.0, 1.0},
        {10, 10, 12, 0, 1.0, 1.0}, {1, 1, 12, 0, 1.0, 0.0}, {1, 1, 13, 1, 1.0, 0.0},
        {7, 1, 12, 0, 1.0, 0.0},  {-4, 1, 8, 0, 1.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code_in);
        Arrays w(2);
        std::array<double, 6> con{};
        Integer code = c.code_in, fail = 0, flag2 = 12345;
        // Passing maxord + 1 columns keeps the column check satisfied, so the order limit alone
        // decides the failing rows.
        d02nvz(2, c.maxord + 1, c.maxord, &code, 1, con.data(), 0.0, 0.0, 0.0, 0.0, 10, 10, "D",
               w.rwork.data(), &fail, &flag2);
        EXPECT_EQ(code, c.code_out);
        EXPECT_EQ(fail, c.fail);
        EXPECT_EQ(flag2, 12345);
        // Family and iteration are stored before the order is checked, so the rows that fail must
        // show them too.
        EXPECT_EQ(w.rwork[30], c.family);
        EXPECT_EQ(w.rwork[28], c.functional);
        // petzld is 1 in every call, but functional iteration overrides it with 0.
        EXPECT_EQ(w.rwork[29], c.functional == 1.0 ? 0.0 : 1.0);
    }
}

TEST(StiffSetup, CommonSetUpNeverClearsFailure) {
    Arrays w(2);
    std::array<double, 6> con{};
    // Entering with fail = 1 stands for an earlier check that failed; the call has to pass the
    // failure on rather than reset it.
    Integer code = 5, fail = 1, flag2 = 0;
    d02nvz(2, 6, 5, &code, 0, con.data(), 1.0, 0.0, 0.0, 0.0, 10, 10, "M", w.rwork.data(), &fail, &flag2);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(code, 5);  // not read after a failure
    EXPECT_EQ(w.rwork[0], kUnset);
    EXPECT_EQ(w.rwork[30], kUnset);
    EXPECT_EQ(w.rwork[32], kUnset);
    // The norm and the step constants are still processed after an earlier failure, including the
    // defaults written back to con.
    EXPECT_EQ(w.rwork[48], 2.0);
    EXPECT_EQ(w.rwork[27], 1.4);
    EXPECT_EQ(con[2], 1000.0);
}

TEST(StiffSetup, LinearAlgebraTable) {
    struct Case {
        const char *what;
        Integer neq, neqmax;
        const char *jceval;
        Integer nwkjac, ifail;
        double slot37;
    };
    // The workspace must hold neqmax * (neqmax + 1) entries: 20 for 4, 6 for 2, 2 for 1. For 46341
    // the product is 2147534622, above the 32-bit maximum 2147483647, so a wrapped product could
    // wrongly accept the row.
    const Case cases[] = {
        {"nwkjac 20 for neqmax 4", 3, 4, "Numerical", 20, 0, 0.0},
        {"nwkjac 19 for neqmax 4", 3, 4, "numerical", 19, 1, 0.0},
        {"analytic", 4, 4, "Analytic", 20, 0, 1.0},
        {"a", 1, 1, "a", 2, 0, 1.0},
        {"default", 2, 2, "d", 6, 0, 0.0},
        {"Q", 2, 2, "Q", 6, 1, kUnset},
        {"neq 0 after A", 0, 4, "A", 20, 1, 1.0},
        {"neqmax below neq", 5, 4, "N", 100, 1, 0.0},
        {"neqmax 0", 0, 0, "N", 100, 1, 0.0},
        {"product beyond 32 bits", 46341, 46341, "N", std::numeric_limits<Integer>::max(), 1, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A small array is enough even for the row with neqmax 46341, because the set-up touches
        // just a few fixed slots.
        Arrays w(1);
        Integer ifail = -5;
        d02nsc(c.neq, c.neqmax, c.jceval, c.nwkjac, w.rwork.data(), &ifail);
        EXPECT_EQ(ifail, c.ifail);
        const double *r = w.rwork.data();
        // The choice of Jacobian is stored as soon as its letter is accepted, before the sizes are
        // checked, so failing rows other than "Q" have it set.
        EXPECT_EQ(r[37], c.slot37);
        if (c.ifail == 0) {
            EXPECT_EQ(r[33], 1.0);
            EXPECT_EQ(r[34], 1.0);
            EXPECT_EQ(r[45], static_cast<double>(c.nwkjac));
            EXPECT_EQ(r[46], 1.0);
        } else {
            for (int s : {33, 34, 45, 46}) EXPECT_EQ(r[s], kUnset) << s;
        }
        // No other slot among the first 50 may change, so this set-up does not disturb what the
        // method set-up stores.
        for (int s = 0; s < 50; ++s) {
            if (s != 33 && s != 34 && s != 37 && s != 45 && s != 46) {
                EXPECT_EQ(r[s], kUnset) << s;
            }
        }
    }
}

TEST(StiffSetup, MethodSetUpRestartsTheProblem) {
    Arrays w(2);
    MethodArgs a;
    a.neqmax = 2;
    // Starting from 1 makes the check meaningful: the set-up has to write the 0 itself for the
    // next integration to begin afresh.
    w.rwork[39] = 1.0;  // as the integrator leaves it after a normal call
    ASSERT_EQ(run_d02nvc(a, w), 0);
    EXPECT_EQ(w.rwork[39], 0.0);
}

}  // namespace
