// Argument errors of the real level-2 kernels: the first invalid argument in
// list order is reported by position through f06aaz, and no array is read
// or written (the arrays passed are null, so any access would crash).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level2_support.h"
#include "support/capture.h"
#include "zorvane/f06.h"

using l2test::expect_bad_param;

TEST(F06aaz, ShowsTheBoxAndLeavesNoTraceForTheCaller) {
    zor::test::BoxCapture boxes;
    zor::test::Recorder rec;  // a handler that must not be called
    f06aaz("f06pac/dgemv", 6);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "ZOR_RUNTIME_ERROR");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine f06pac/dgemv: ZE_F06_BAD_PARAM:\n"
              "  On entry parameter number 6 had an illegal value.");
    EXPECT_TRUE(rec.calls().empty());
    // Positions are formatted as given, the negated status of the blocked
    // factorisations included.
    f06aaz("f07adc", -3);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, l2test::bad_param_box("f07adc", -3));
}

TEST(Level2Kernels, ArgumentErrorsInListOrder) {
    constexpr double *nul = nullptr;
    struct Case {
        const char *name;
        int position;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        // f06pac: trans, m, n, alpha, a, tda, x, incx, beta, y, incy
        {"f06pac/dgemv", 1, [] { f06pac(3, 2, 2, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pac/dgemv", 1, [] { f06pac(-1, 2, 2, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pac/dgemv", 2, [] { f06pac(0, -1, 2, 1.0, nul, 2, nul, 0, 0.0, nul, 1); }},
        {"f06pac/dgemv", 3, [] { f06pac(1, 2, -1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pac/dgemv", 6, [] { f06pac(0, 5, 3, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pac/dgemv", 6, [] { f06pac(0, 5, 0, 1.0, nul, 0, nul, 1, 0.0, nul, 1); }},
        {"f06pac/dgemv", 8, [] { f06pac(0, 0, 0, 1.0, nul, 1, nul, 0, 0.0, nul, 0); }},
        {"f06pac/dgemv", 11, [] { f06pac(2, 0, 0, 1.0, nul, 1, nul, -1, 0.0, nul, 0); }},
        // f06pbc: trans, m, n, kl, ku, alpha, a, tda, x, incx, beta, y, incy
        {"f06pbc/dgbmv", 1, [] { f06pbc(3, 2, 2, 0, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 2, [] { f06pbc(0, -1, 2, 0, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 3, [] { f06pbc(0, 2, -1, 0, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 4, [] { f06pbc(0, 2, 2, -1, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 5, [] { f06pbc(0, 2, 2, 0, -1, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 8, [] { f06pbc(0, 2, 2, 1, 1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 8, [] { f06pbc(0, 2, 2, 2147483647, 2147483647, 1.0, nul, 2147483647, nul, 1, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 10, [] { f06pbc(0, 2, 2, 1, 1, 1.0, nul, 3, nul, 0, 0.0, nul, 1); }},
        {"f06pbc/dgbmv", 13, [] { f06pbc(0, 2, 2, 1, 1, 1.0, nul, 3, nul, 1, 0.0, nul, 0); }},
        // f06pcc: uplo, n, alpha, a, tda, x, incx, beta, y, incy
        {"f06pcc/dsymv", 1, [] { f06pcc(2, 2, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pcc/dsymv", 2, [] { f06pcc(0, -1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pcc/dsymv", 5, [] { f06pcc(1, 3, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pcc/dsymv", 7, [] { f06pcc(1, 3, 1.0, nul, 3, nul, 0, 0.0, nul, 1); }},
        {"f06pcc/dsymv", 10, [] { f06pcc(1, 3, 1.0, nul, 3, nul, 1, 0.0, nul, 0); }},
        // f06pdc: uplo, n, k, alpha, a, tda, x, incx, beta, y, incy
        {"f06pdc/dsbmv", 1, [] { f06pdc(-1, 2, 1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pdc/dsbmv", 2, [] { f06pdc(0, -1, 1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pdc/dsbmv", 3, [] { f06pdc(0, 2, -1, 1.0, nul, 2, nul, 1, 0.0, nul, 1); }},
        {"f06pdc/dsbmv", 6, [] { f06pdc(0, 2, 1, 1.0, nul, 1, nul, 1, 0.0, nul, 1); }},
        {"f06pdc/dsbmv", 8, [] { f06pdc(0, 2, 1, 1.0, nul, 2, nul, 0, 0.0, nul, 1); }},
        {"f06pdc/dsbmv", 11, [] { f06pdc(0, 2, 1, 1.0, nul, 2, nul, 1, 0.0, nul, 0); }},
        // f06pec, f06pef: uplo, n, alpha, ap, x, incx, beta, y, incy
        {"f06pec/dspmv", 1, [] { f06pec(2, 2, 1.0, nul, nul, 1, 0.0, nul, 1); }},
        {"f06pec/dspmv", 2, [] { f06pec(0, -1, 1.0, nul, nul, 1, 0.0, nul, 1); }},
        {"f06pec/dspmv", 6, [] { f06pec(0, 2, 1.0, nul, nul, 0, 0.0, nul, 1); }},
        {"f06pec/dspmv", 9, [] { f06pec(1, 2, 1.0, nul, nul, 1, 0.0, nul, 0); }},
        {"f06pef/dspmv", 1, [] { f06pef(2, 2, 1.0, nul, nul, 1, 0.0, nul, 1); }},
        {"f06pef/dspmv", 2, [] { f06pef(1, -1, 1.0, nul, nul, 1, 0.0, nul, 1); }},
        {"f06pef/dspmv", 6, [] { f06pef(0, 2, 1.0, nul, nul, 0, 0.0, nul, 1); }},
        {"f06pef/dspmv", 9, [] { f06pef(0, 2, 1.0, nul, nul, 1, 0.0, nul, 0); }},
        // Full triangular: uplo, trans, diag, n, a, tda, x, incx
        {"f06pfc/dtrmv", 1, [] { f06pfc(2, 0, 0, 2, nul, 2, nul, 1); }},
        {"f06pfc/dtrmv", 2, [] { f06pfc(0, 3, 0, 2, nul, 2, nul, 1); }},
        {"f06pfc/dtrmv", 3, [] { f06pfc(0, 0, 2, 2, nul, 2, nul, 1); }},
        {"f06pfc/dtrmv", 4, [] { f06pfc(0, 0, 0, -1, nul, 2, nul, 0); }},
        {"f06pfc/dtrmv", 6, [] { f06pfc(0, 0, 0, 3, nul, 2, nul, 1); }},
        {"f06pfc/dtrmv", 8, [] { f06pfc(0, 0, 0, 0, nul, 1, nul, 0); }},
        {"f06pjc/dtrsv", 1, [] { f06pjc(2, 3, 2, -1, nul, 0, nul, 0); }},
        {"f06pjc/dtrsv", 2, [] { f06pjc(1, 3, 2, -1, nul, 0, nul, 0); }},
        {"f06pjc/dtrsv", 3, [] { f06pjc(1, 2, 2, -1, nul, 0, nul, 0); }},
        {"f06pjc/dtrsv", 4, [] { f06pjc(1, 2, 1, -1, nul, 0, nul, 0); }},
        {"f06pjc/dtrsv", 6, [] { f06pjc(1, 2, 1, 0, nul, 0, nul, 0); }},
        {"f06pjc/dtrsv", 8, [] { f06pjc(1, 2, 1, 0, nul, 1, nul, 0); }},
        // Band triangular: uplo, trans, diag, n, k, a, tda (lda), x, incx
        {"f06pgc/dtbmv", 1, [] { f06pgc(5, 0, 0, 2, 1, nul, 2, nul, 1); }},
        {"f06pgc/dtbmv", 4, [] { f06pgc(0, 0, 0, -2, 1, nul, 2, nul, 1); }},
        {"f06pgc/dtbmv", 5, [] { f06pgc(0, 0, 0, 2, -1, nul, 2, nul, 1); }},
        {"f06pgc/dtbmv", 7, [] { f06pgc(0, 0, 0, 2, 1, nul, 1, nul, 1); }},
        {"f06pgc/dtbmv", 9, [] { f06pgc(0, 0, 0, 2, 1, nul, 2, nul, 0); }},
        {"f06pkc/dtbsv", 2, [] { f06pkc(0, 7, 0, 2, 1, nul, 2, nul, 1); }},
        {"f06pkc/dtbsv", 3, [] { f06pkc(0, 0, -1, 2, 1, nul, 2, nul, 1); }},
        {"f06pkc/dtbsv", 7, [] { f06pkc(1, 1, 1, 2, 3, nul, 3, nul, 1); }},
        {"f06pkc/dtbsv", 9, [] { f06pkc(1, 1, 1, 2, 3, nul, 4, nul, 0); }},
        {"f06pkf/dtbsv", 1, [] { f06pkf(2, 0, 1, 4, 1, nul, 4, nul, 1); }},
        {"f06pkf/dtbsv", 5, [] { f06pkf(0, 0, 1, 4, -1, nul, 4, nul, 1); }},
        {"f06pkf/dtbsv", 7, [] { f06pkf(0, 0, 1, 4, 1, nul, 3, nul, 1); }},
        {"f06pkf/dtbsv", 7, [] { f06pkf(0, 0, 1, 0, 1, nul, 0, nul, 1); }},
        {"f06pkf/dtbsv", 9, [] { f06pkf(0, 0, 1, 2, 5, nul, 2, nul, 0); }},
        // Packed triangular: uplo, trans, diag, n, ap, x, incx
        {"f06phc/dtpmv", 1, [] { f06phc(2, 0, 0, 2, nul, nul, 1); }},
        {"f06phc/dtpmv", 7, [] { f06phc(0, 0, 0, 2, nul, nul, 0); }},
        {"f06phf/dtpmv", 3, [] { f06phf(0, 0, 7, 2, nul, nul, 1); }},
        {"f06phf/dtpmv", 7, [] { f06phf(0, 0, 0, 2, nul, nul, 0); }},
        {"f06plc/dtpsv", 4, [] { f06plc(0, 0, 0, -1, nul, nul, 1); }},
        {"f06plc/dtpsv", 7, [] { f06plc(0, 0, 0, 2, nul, nul, 0); }},
        {"f06plf/dtpsv", 2, [] { f06plf(0, -1, 0, 2, nul, nul, 0); }},
        {"f06plf/dtpsv", 7, [] { f06plf(0, 0, 0, 2, nul, nul, 0); }},
        // f06pmc: m, n, alpha, x, incx, y, incy, a, tda
        {"f06pmc/dger", 1, [] { f06pmc(-1, 2, 1.0, nul, 1, nul, 1, nul, 2); }},
        {"f06pmc/dger", 2, [] { f06pmc(2, -1, 1.0, nul, 1, nul, 1, nul, 2); }},
        {"f06pmc/dger", 5, [] { f06pmc(4, 2, 1.0, nul, 0, nul, 1, nul, 1); }},
        {"f06pmc/dger", 7, [] { f06pmc(4, 2, 1.0, nul, 1, nul, 0, nul, 2); }},
        {"f06pmc/dger", 9, [] { f06pmc(4, 2, 1.0, nul, 1, nul, 1, nul, 1); }},
        {"f06pmc/dger", 9, [] { f06pmc(0, 0, 1.0, nul, 1, nul, 1, nul, 0); }},
        // f06ppc: uplo, n, alpha, x, incx, a, tda
        {"f06ppc/dsyr", 1, [] { f06ppc(2, 2, 1.0, nul, 1, nul, 2); }},
        {"f06ppc/dsyr", 2, [] { f06ppc(0, -1, 1.0, nul, 1, nul, 2); }},
        {"f06ppc/dsyr", 5, [] { f06ppc(0, 2, 1.0, nul, 0, nul, 1); }},
        {"f06ppc/dsyr", 7, [] { f06ppc(0, 2, 1.0, nul, 1, nul, 1); }},
        // f06pqc, f06pqf: uplo, n, alpha, x, incx, ap
        {"f06pqc/dspr", 1, [] { f06pqc(2, 2, 1.0, nul, 1, nul); }},
        {"f06pqc/dspr", 2, [] { f06pqc(1, -1, 1.0, nul, 1, nul); }},
        {"f06pqc/dspr", 5, [] { f06pqc(1, 2, 1.0, nul, 0, nul); }},
        {"f06pqc/dspr  ", 1, [] { f06pqf(2, 2, 1.0, nul, 1, nul); }},
        {"f06pqc/dspr  ", 2, [] { f06pqf(0, -1, 1.0, nul, 1, nul); }},
        {"f06pqc/dspr  ", 5, [] { f06pqf(0, 2, 1.0, nul, 0, nul); }},
        // f06prc: uplo, n, alpha, x, incx, y, incy, a, tda; f06psc without tda
        {"f06prc/dsyr2", 1, [] { f06prc(-1, 2, 1.0, nul, 1, nul, 1, nul, 2); }},
        {"f06prc/dsyr2", 2, [] { f06prc(0, -1, 1.0, nul, 1, nul, 1, nul, 2); }},
        {"f06prc/dsyr2", 5, [] { f06prc(0, 2, 1.0, nul, 0, nul, 0, nul, 1); }},
        {"f06prc/dsyr2", 7, [] { f06prc(0, 2, 1.0, nul, 1, nul, 0, nul, 1); }},
        {"f06prc/dsyr2", 9, [] { f06prc(0, 2, 1.0, nul, 1, nul, 1, nul, 1); }},
        {"f06psc/dspr2", 1, [] { f06psc(2, 2, 1.0, nul, 1, nul, 1, nul); }},
        {"f06psc/dspr2", 2, [] { f06psc(0, -1, 1.0, nul, 1, nul, 1, nul); }},
        {"f06psc/dspr2", 5, [] { f06psc(0, 2, 1.0, nul, 0, nul, 1, nul); }},
        {"f06psc/dspr2", 7, [] { f06psc(0, 2, 1.0, nul, 1, nul, 0, nul); }},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
        expect_bad_param(cases[c].call, cases[c].name, cases[c].position,
                         "case " + std::to_string(c) + " (" + cases[c].name + ")");
}

// Valid arguments at the edges of the dimension rules, with nothing to do:
// no box, and (the arrays being null) nothing read.
TEST(Level2Kernels, EdgeDimensionsAreAcceptedWithoutReadingArrays) {
    constexpr double *nul = nullptr;
    zor::test::BoxCapture boxes;
    f06pac(0, 5, 0, 1.0, nul, 1, nul, 1, 2.0, nul, 1);       // n = 0: tda = max(1, n) = 1
    f06pac(1, 0, 3, 1.0, nul, 3, nul, 1, 0.0, nul, 1);       // m = 0, whatever beta
    f06pac(0, 5, 3, 0.0, nul, 3, nul, 1, 1.0, nul, 1);       // alpha = 0, beta = 1
    f06pbc(0, 2, 2, 0, 0, 0.0, nul, 1, nul, 1, 1.0, nul, 1);
    f06pcc(0, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 1);
    f06pdc(1, 3, 7, 0.0, nul, 8, nul, 1, 1.0, nul, 1);       // k > n-1 is accepted
    f06pec(0, 0, 1.0, nul, nul, 1, 0.0, nul, 1);
    f06pef(1, 4, 0.0, nul, nul, -1, 1.0, nul, 2);
    f06pfc(0, 2, 1, 0, nul, 1, nul, 1);
    f06pjc(1, 1, 0, 0, nul, 1, nul, -1);
    f06pgc(0, 0, 0, 0, 3, nul, 4, nul, 1);
    f06pkc(0, 0, 0, 0, 0, nul, 1, nul, 1);
    f06pkf(0, 0, 1, 0, 5, nul, 1, nul, 1);
    f06phc(0, 0, 0, 0, nul, nul, 1);
    f06phf(0, 0, 0, 0, nul, nul, 1);
    f06plc(0, 0, 0, 0, nul, nul, 1);
    f06plf(0, 0, 0, 0, nul, nul, 1);
    f06pmc(4, 2, 0.0, nul, 1, nul, 1, nul, 2);               // tda compared with n, not m
    f06pmc(0, 2, 1.0, nul, 1, nul, 1, nul, 2);
    f06ppc(0, 3, 0.0, nul, 1, nul, 3);
    f06pqc(0, 0, 1.0, nul, 1, nul);
    f06pqf(1, 3, 0.0, nul, 1, nul);
    f06prc(1, 0, 1.0, nul, 1, nul, 1, nul, 1);
    f06psc(1, 3, 0.0, nul, 1, nul, 1, nul);
    EXPECT_TRUE(boxes.boxes().empty());
}
