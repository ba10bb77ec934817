// Argument errors of the complex matrix-matrix kernels: the first invalid
// argument in check order is reported by position under the kernel's name,
// and no array is read or written (the arrays are null, so any access would
// crash).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level2_support.h"
#include "support/capture.h"
#include "zorvane/f06.h"

namespace {

constexpr Complex *nul = nullptr;
constexpr Complex one{1.0, 0.0}, zero{0.0, 0.0};

TEST(ComplexLevel3Kernels, ArgumentErrorsInCheckOrder) {
    struct Case {
        const char *name;
        int position;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        // f06zac: transa, transb, m, n, k, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06zac/zgemm", 1, [] { f06zac(3, 0, 2, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 2, [] { f06zac(2, 5, 2, 2, -1, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 3, [] { f06zac(0, 0, -1, 2, 2, one, nul, 2, nul, 2, zero, nul, 0); }},
        {"f06zac/zgemm", 4, [] { f06zac(0, 0, 2, -1, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 5, [] { f06zac(0, 0, 2, 2, -1, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 8, [] { f06zac(0, 0, 5, 2, 3, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 8, [] { f06zac(1, 0, 5, 2, 3, one, nul, 3, nul, 2, zero, nul, 2); }},
        {"f06zac/zgemm", 10, [] { f06zac(0, 0, 5, 4, 3, one, nul, 3, nul, 3, zero, nul, 4); }},
        {"f06zac/zgemm", 10, [] { f06zac(0, 2, 5, 4, 3, one, nul, 3, nul, 2, zero, nul, 4); }},
        {"f06zac/zgemm", 13, [] { f06zac(0, 0, 0, 0, 0, one, nul, 1, nul, 1, zero, nul, 0); }},
        // f06zcc: side, uplo, m, n, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06zcc/zhemm", 1, [] { f06zcc(2, 0, -1, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zcc/zhemm", 2, [] { f06zcc(0, 2, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zcc/zhemm", 3, [] { f06zcc(0, 0, -1, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zcc/zhemm", 4, [] { f06zcc(1, 1, 2, -1, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zcc/zhemm", 7, [] { f06zcc(0, 0, 0, 2, one, nul, 0, nul, 2, zero, nul, 2); }},
        {"f06zcc/zhemm", 7, [] { f06zcc(1, 0, 5, 3, one, nul, 2, nul, 3, zero, nul, 3); }},
        {"f06zcc/zhemm", 9, [] { f06zcc(0, 0, 2, 3, one, nul, 2, nul, 2, zero, nul, 3); }},
        {"f06zcc/zhemm", 12, [] { f06zcc(0, 0, 2, 3, one, nul, 2, nul, 3, zero, nul, 2); }},
        // f06zfc: side, uplo, transa, diag, m, n, alpha, a, tda, b, tdb
        {"f06zfc/ztrmm", 1, [] { f06zfc(2, 0, 0, 0, -1, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 2, [] { f06zfc(0, -1, 0, 0, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 3, [] { f06zfc(0, 0, 3, 0, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 4, [] { f06zfc(0, 0, 0, 2, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 5, [] { f06zfc(0, 0, 0, 0, -1, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 6, [] { f06zfc(0, 0, 0, 0, 2, -1, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 9, [] { f06zfc(0, 0, 0, 0, 3, 2, one, nul, 2, nul, 2); }},
        {"f06zfc/ztrmm", 9, [] { f06zfc(1, 0, 0, 0, 2, 3, one, nul, 2, nul, 3); }},
        {"f06zfc/ztrmm", 11, [] { f06zfc(0, 1, 2, 1, 2, 3, one, nul, 2, nul, 2); }},
        // f06zjc: the same checks and positions
        {"f06zjc/ztrsm", 1, [] { f06zjc(-1, 0, 0, 0, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 2, [] { f06zjc(0, 2, 0, 0, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 3, [] { f06zjc(0, 0, -1, 0, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 4, [] { f06zjc(0, 0, 0, 3, 2, 2, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 5, [] { f06zjc(0, 0, 0, 0, -1, 2, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 6, [] { f06zjc(0, 0, 0, 0, 2, -1, one, nul, 2, nul, 2); }},
        {"f06zjc/ztrsm", 9, [] { f06zjc(0, 0, 0, 0, 0, 2, one, nul, 0, nul, 2); }},
        {"f06zjc/ztrsm", 11, [] { f06zjc(1, 0, 0, 0, 2, 2, one, nul, 2, nul, 1); }},
        // f06zpc: uplo, trans (0 or 2), n, k, alpha, a, tda, beta, c, tdc
        {"f06zpc/zherk", 1, [] { f06zpc(2, 1, 2, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06zpc/zherk", 2, [] { f06zpc(0, 1, 2, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06zpc/zherk", 2, [] { f06zpc(0, 3, 2, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06zpc/zherk", 3, [] { f06zpc(0, 0, -1, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06zpc/zherk", 4, [] { f06zpc(1, 2, 2, -1, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06zpc/zherk", 7, [] { f06zpc(0, 0, 3, 0, 1.0, nul, 0, 1.0, nul, 3); }},
        {"f06zpc/zherk", 7, [] { f06zpc(0, 2, 3, 4, 1.0, nul, 2, 1.0, nul, 3); }},
        {"f06zpc/zherk", 10, [] { f06zpc(0, 0, 0, 0, 1.0, nul, 1, 1.0, nul, 0); }},
        // f06zrc: uplo, trans (0 or 2), n, k, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06zrc/zher2k", 1, [] { f06zrc(-1, 5, 2, 2, one, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06zrc/zher2k", 2, [] { f06zrc(0, 1, 2, 2, one, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06zrc/zher2k", 3, [] { f06zrc(0, 0, -1, 2, one, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06zrc/zher2k", 4, [] { f06zrc(0, 0, 2, -1, one, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06zrc/zher2k", 7, [] { f06zrc(0, 0, 2, 3, one, nul, 2, nul, 3, 0.0, nul, 2); }},
        {"f06zrc/zher2k", 9, [] { f06zrc(0, 2, 4, 3, one, nul, 4, nul, 3, 0.0, nul, 4); }},
        {"f06zrc/zher2k", 12, [] { f06zrc(1, 0, 0, 0, one, nul, 1, nul, 1, 0.0, nul, 0); }},
        // f06ztc: side, uplo, m, n, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06ztc/zsymm", 1, [] { f06ztc(2, 2, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06ztc/zsymm", 2, [] { f06ztc(1, 2, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06ztc/zsymm", 3, [] { f06ztc(0, 0, -1, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06ztc/zsymm", 4, [] { f06ztc(0, 0, 2, -1, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06ztc/zsymm", 7, [] { f06ztc(0, 0, 3, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06ztc/zsymm", 7, [] { f06ztc(1, 1, 3, 4, one, nul, 3, nul, 4, zero, nul, 4); }},
        {"f06ztc/zsymm", 9, [] { f06ztc(0, 0, 0, 5, one, nul, 1, nul, 4, zero, nul, 5); }},
        {"f06ztc/zsymm", 12, [] { f06ztc(0, 0, 2, 5, one, nul, 2, nul, 5, zero, nul, 4); }},
        // f06zuc: uplo, trans (0 or 1), n, k, alpha, a, tda, beta, c, tdc
        {"f06zuc/zsyrk", 1, [] { f06zuc(2, 2, 2, 2, one, nul, 2, zero, nul, 2); }},
        {"f06zuc/zsyrk", 2, [] { f06zuc(0, 2, 2, 2, one, nul, 2, zero, nul, 2); }},
        {"f06zuc/zsyrk", 3, [] { f06zuc(0, 1, -1, 2, one, nul, 2, zero, nul, 2); }},
        {"f06zuc/zsyrk", 4, [] { f06zuc(0, 1, 2, -1, one, nul, 2, zero, nul, 2); }},
        {"f06zuc/zsyrk", 7, [] { f06zuc(1, 0, 3, 0, one, nul, 0, one, nul, 3); }},
        {"f06zuc/zsyrk", 10, [] { f06zuc(0, 0, 0, 0, one, nul, 1, one, nul, 0); }},
        // f06zwc: uplo, trans (0 or 1), n, k, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06zwc/zsyr2k", 1, [] { f06zwc(3, 0, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zwc/zsyr2k", 2, [] { f06zwc(1, 2, 2, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zwc/zsyr2k", 3, [] { f06zwc(1, 0, -1, 2, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zwc/zsyr2k", 4, [] { f06zwc(1, 0, 2, -1, one, nul, 2, nul, 2, zero, nul, 2); }},
        {"f06zwc/zsyr2k", 7, [] { f06zwc(1, 1, 4, 2, one, nul, 3, nul, 4, zero, nul, 4); }},
        {"f06zwc/zsyr2k", 9, [] { f06zwc(1, 0, 4, 2, one, nul, 2, nul, 1, zero, nul, 4); }},
        {"f06zwc/zsyr2k", 12, [] { f06zwc(0, 0, 0, 2, one, nul, 2, nul, 2, zero, nul, 0); }},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
        l2test::expect_bad_param(cases[c].call, cases[c].name, cases[c].position,
                                 "case " + std::to_string(c) + " (" + cases[c].name + ")");
}

// Valid arguments with nothing to do: no box and (the arrays being null)
// nothing read or written.
TEST(ComplexLevel3Kernels, QuickReturnsReadNothing) {
    zor::test::BoxCapture boxes;
    const Complex two{2.0, 0.0};
    f06zac(0, 0, 0, 3, 2, zero, nul, 2, nul, 3, zero, nul, 3);   // m = 0, even alpha = beta = 0
    f06zac(1, 2, 3, 0, 2, one, nul, 3, nul, 2, two, nul, 1);     // n = 0
    f06zac(0, 0, 3, 3, 2, zero, nul, 2, nul, 3, one, nul, 3);    // alpha 0, beta 1
    f06zac(2, 1, 3, 3, 0, two, nul, 3, nul, 1, one, nul, 3);     // k = 0, beta 1
    f06zcc(0, 0, 0, 3, one, nul, 1, nul, 3, zero, nul, 3);
    f06zcc(1, 1, 3, 3, zero, nul, 3, nul, 3, one, nul, 3);
    f06zfc(0, 0, 0, 0, 0, 3, zero, nul, 1, nul, 3);
    f06zfc(1, 1, 2, 1, 3, 0, zero, nul, 1, nul, 1);
    f06zjc(0, 0, 0, 0, 3, 0, zero, nul, 3, nul, 1);
    f06zjc(1, 0, 2, 1, 0, 3, zero, nul, 3, nul, 3);              // m = 0: every loop empty
    f06zjc(0, 1, 1, 1, 0, 3, two, nul, 1, nul, 3);
    f06zpc(0, 0, 0, 2, 1.0, nul, 2, 0.0, nul, 1);
    f06zpc(1, 0, 3, 0, 2.0, nul, 1, 1.0, nul, 3);                // k = 0, beta 1, any alpha
    f06zpc(1, 2, 3, 4, 0.0, nul, 3, 1.0, nul, 3);
    f06zrc(0, 2, 3, 0, two, nul, 3, nul, 3, 1.0, nul, 3);
    f06zuc(0, 1, 3, 2, zero, nul, 3, one, nul, 3);
    f06zwc(1, 0, 3, 0, two, nul, 1, nul, 1, one, nul, 3);
    f06ztc(1, 0, 0, 5, zero, nul, 5, nul, 5, zero, nul, 5);
    f06ztc(0, 1, 3, 2, zero, nul, 3, nul, 2, one, nul, 2);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
