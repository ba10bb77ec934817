// Argument errors of the complex level-2 kernels: the first invalid argument
// in list order is reported by position through f06aaz, and no array is read
// or written (the arrays passed are null, so any access would crash).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level2_support.h"
#include "support/capture.h"
#include "zorvane/f06.h"

using l2test::expect_bad_param;

namespace {

constexpr Complex *nul = nullptr;
constexpr Complex one{1.0, 0.0};
constexpr Complex zero{0.0, 0.0};

struct Case {
    const char *name;
    int position;
    std::function<void()> call;
};

}  // namespace

TEST(ComplexLevel2Kernels, ArgumentErrorsInListOrder) {
    const std::vector<Case> cases = {
        // f06sac: trans, m, n, alpha, a, tda, x, incx, beta, y, incy
        {"f06sac/zgemv", 1, [] { f06sac(3, -1, 2, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sac/zgemv", 1, [] { f06sac(-1, 2, 2, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sac/zgemv", 2, [] { f06sac(0, -1, 2, one, nul, 2, nul, 0, zero, nul, 1); }},
        {"f06sac/zgemv", 3, [] { f06sac(2, 2, -1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sac/zgemv", 6, [] { f06sac(0, 5, 3, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sac/zgemv", 6, [] { f06sac(1, 5, 0, one, nul, 0, nul, 1, zero, nul, 1); }},
        {"f06sac/zgemv", 8, [] { f06sac(0, 0, 0, one, nul, 1, nul, 0, zero, nul, 0); }},
        {"f06sac/zgemv", 11, [] { f06sac(2, 0, 0, one, nul, 1, nul, -1, zero, nul, 0); }},
        // f06sbc: trans, m, n, kl, ku, alpha, a, tda, x, incx, beta, y, incy
        {"f06sbc/zgbmv", 1, [] { f06sbc(3, 2, 2, 0, 0, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 2, [] { f06sbc(0, -1, 2, 0, 0, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 3, [] { f06sbc(1, 2, -1, 0, 0, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 4, [] { f06sbc(2, 2, 2, -1, 0, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 5, [] { f06sbc(0, 2, 2, 0, -1, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 8, [] { f06sbc(0, 2, 2, 1, 1, one, nul, 2, nul, 1, zero, nul, 1); }},
        // kl + ku + 1 formed without overflow
        {"f06sbc/zgbmv", 8, [] { f06sbc(0, 2, 2, 2147483647, 2147483647, one, nul, 2147483647, nul, 1, zero, nul, 1); }},
        {"f06sbc/zgbmv", 10, [] { f06sbc(0, 2, 2, 1, 1, one, nul, 3, nul, 0, zero, nul, 1); }},
        {"f06sbc/zgbmv", 13, [] { f06sbc(0, 2, 2, 1, 1, one, nul, 3, nul, 1, zero, nul, 0); }},
        // f06scc: uplo, n, alpha, a, tda, x, incx, beta, y, incy
        {"f06scc/zhemv", 1, [] { f06scc(2, -1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06scc/zhemv", 2, [] { f06scc(0, -1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06scc/zhemv", 5, [] { f06scc(1, 3, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06scc/zhemv", 5, [] { f06scc(1, 0, one, nul, 0, nul, 1, zero, nul, 1); }},
        {"f06scc/zhemv", 7, [] { f06scc(1, 3, one, nul, 3, nul, 0, zero, nul, 1); }},
        {"f06scc/zhemv", 10, [] { f06scc(0, 3, one, nul, 3, nul, 1, zero, nul, 0); }},
        // f06sdc: uplo, n, k, alpha, a, tda, x, incx, beta, y, incy
        {"f06sdc/zhbmv", 1, [] { f06sdc(-1, 2, 1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sdc/zhbmv", 2, [] { f06sdc(0, -1, 1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sdc/zhbmv", 3, [] { f06sdc(1, 2, -1, one, nul, 2, nul, 1, zero, nul, 1); }},
        {"f06sdc/zhbmv", 6, [] { f06sdc(0, 2, 1, one, nul, 1, nul, 1, zero, nul, 1); }},
        {"f06sdc/zhbmv", 8, [] { f06sdc(0, 2, 1, one, nul, 2, nul, 0, zero, nul, 1); }},
        {"f06sdc/zhbmv", 11, [] { f06sdc(1, 2, 1, one, nul, 2, nul, 1, zero, nul, 0); }},
        // f06sec: uplo, n, alpha, ap, x, incx, beta, y, incy
        {"f06sec/zhpmv", 1, [] { f06sec(2, 2, one, nul, nul, 1, zero, nul, 1); }},
        {"f06sec/zhpmv", 2, [] { f06sec(0, -1, one, nul, nul, 1, zero, nul, 1); }},
        {"f06sec/zhpmv", 6, [] { f06sec(1, 2, one, nul, nul, 0, zero, nul, 1); }},
        {"f06sec/zhpmv", 9, [] { f06sec(0, 2, one, nul, nul, 1, zero, nul, 0); }},
        // Full triangular: uplo, trans, diag, n, a, tda, x, incx
        {"f06sfc/ztrmv", 1, [] { f06sfc(2, 0, 0, 2, nul, 2, nul, 0); }},
        {"f06sfc/ztrmv", 2, [] { f06sfc(0, 3, 0, 2, nul, 2, nul, 1); }},
        {"f06sfc/ztrmv", 3, [] { f06sfc(1, 2, 2, 2, nul, 2, nul, 1); }},
        {"f06sfc/ztrmv", 4, [] { f06sfc(0, 0, 1, -1, nul, 2, nul, 0); }},
        {"f06sfc/ztrmv", 6, [] { f06sfc(0, 1, 0, 3, nul, 2, nul, 1); }},
        {"f06sfc/ztrmv", 6, [] { f06sfc(0, 1, 0, 0, nul, 0, nul, 1); }},
        {"f06sfc/ztrmv", 8, [] { f06sfc(1, 0, 0, 0, nul, 1, nul, 0); }},
        {"f06sjc/ztrsv", 1, [] { f06sjc(-1, 3, 2, -1, nul, 0, nul, 0); }},
        {"f06sjc/ztrsv", 2, [] { f06sjc(1, -1, 2, -1, nul, 0, nul, 0); }},
        {"f06sjc/ztrsv", 3, [] { f06sjc(1, 2, 2, -1, nul, 0, nul, 0); }},
        {"f06sjc/ztrsv", 4, [] { f06sjc(1, 2, 1, -1, nul, 0, nul, 0); }},
        {"f06sjc/ztrsv", 6, [] { f06sjc(1, 2, 1, 0, nul, 0, nul, 0); }},
        {"f06sjc/ztrsv", 8, [] { f06sjc(1, 2, 1, 0, nul, 1, nul, 0); }},
        // Band triangular: uplo, trans, diag, n, k, a, tda, x, incx
        {"f06sgc/ztbmv", 1, [] { f06sgc(5, 0, 0, 2, 1, nul, 2, nul, 1); }},
        {"f06sgc/ztbmv", 2, [] { f06sgc(0, 4, 0, 2, 1, nul, 2, nul, 1); }},
        {"f06sgc/ztbmv", 3, [] { f06sgc(0, 1, -1, 2, 1, nul, 2, nul, 1); }},
        {"f06sgc/ztbmv", 4, [] { f06sgc(0, 0, 0, -2, 1, nul, 2, nul, 1); }},
        {"f06sgc/ztbmv", 5, [] { f06sgc(0, 0, 0, 2, -1, nul, 2, nul, 1); }},
        {"f06sgc/ztbmv", 7, [] { f06sgc(0, 0, 0, 2, 1, nul, 1, nul, 1); }},
        {"f06sgc/ztbmv", 7, [] { f06sgc(1, 2, 1, 0, 3, nul, 3, nul, 0); }},
        {"f06sgc/ztbmv", 9, [] { f06sgc(0, 0, 0, 2, 1, nul, 2, nul, 0); }},
        {"f06skc/ztbsv", 2, [] { f06skc(0, 7, 0, 2, 1, nul, 2, nul, 1); }},
        {"f06skc/ztbsv", 5, [] { f06skc(1, 1, 1, 2, -3, nul, 2, nul, 1); }},
        {"f06skc/ztbsv", 7, [] { f06skc(1, 1, 1, 2, 3, nul, 3, nul, 1); }},
        {"f06skc/ztbsv", 7, [] { f06skc(1, 1, 1, 2, 2147483647, nul, 2147483647, nul, 1); }},
        {"f06skc/ztbsv", 9, [] { f06skc(1, 1, 1, 2, 3, nul, 4, nul, 0); }},
        // Packed triangular: uplo, trans, diag, n, ap, x, incx
        {"f06shc/ztpmv", 1, [] { f06shc(2, 0, 0, 2, nul, nul, 1); }},
        {"f06shc/ztpmv", 3, [] { f06shc(0, 0, 7, 2, nul, nul, 1); }},
        {"f06shc/ztpmv", 4, [] { f06shc(0, 0, 1, -1, nul, nul, 0); }},
        {"f06shc/ztpmv", 7, [] { f06shc(0, 0, 0, 2, nul, nul, 0); }},
        {"f06slc/ztpsv", 2, [] { f06slc(0, -1, 0, 2, nul, nul, 0); }},
        {"f06slc/ztpsv", 4, [] { f06slc(0, 0, 0, -1, nul, nul, 1); }},
        {"f06slc/ztpsv", 7, [] { f06slc(1, 2, 1, 2, nul, nul, 0); }},
        // f06smc, f06snc: m, n, alpha, x, incx, y, incy, a, tda
        {"f06smc/zgeru", 1, [] { f06smc(-1, -1, one, nul, 0, nul, 1, nul, 2); }},
        {"f06smc/zgeru", 2, [] { f06smc(2, -1, one, nul, 1, nul, 1, nul, 2); }},
        {"f06smc/zgeru", 5, [] { f06smc(4, 2, one, nul, 0, nul, 1, nul, 1); }},
        {"f06smc/zgeru", 7, [] { f06smc(4, 2, one, nul, 1, nul, 0, nul, 1); }},
        {"f06smc/zgeru", 9, [] { f06smc(4, 2, one, nul, 1, nul, 1, nul, 1); }},
        {"f06snc/zgerc", 1, [] { f06snc(-1, 2, one, nul, 1, nul, 1, nul, 2); }},
        {"f06snc/zgerc", 2, [] { f06snc(2, -1, one, nul, 1, nul, 1, nul, 2); }},
        {"f06snc/zgerc", 5, [] { f06snc(2, 2, one, nul, 0, nul, 0, nul, 0); }},
        {"f06snc/zgerc", 7, [] { f06snc(2, 2, one, nul, -1, nul, 0, nul, 2); }},
        {"f06snc/zgerc", 9, [] { f06snc(0, 0, one, nul, 1, nul, 1, nul, 0); }},
        // f06spc: uplo, n, alpha, x, incx, a, tda; f06sqc without tda
        {"f06spc/zher", 1, [] { f06spc(2, -1, 1.0, nul, 1, nul, 2); }},
        {"f06spc/zher", 2, [] { f06spc(0, -1, 1.0, nul, 1, nul, 2); }},
        {"f06spc/zher", 5, [] { f06spc(1, 2, 1.0, nul, 0, nul, 1); }},
        {"f06spc/zher", 7, [] { f06spc(1, 2, 1.0, nul, 1, nul, 1); }},
        {"f06sqc/zhpr", 1, [] { f06sqc(-1, 2, 1.0, nul, 1, nul); }},
        {"f06sqc/zhpr", 2, [] { f06sqc(1, -1, 1.0, nul, 1, nul); }},
        {"f06sqc/zhpr", 5, [] { f06sqc(0, 2, 1.0, nul, 0, nul); }},
        // f06src: uplo, n, alpha, x, incx, y, incy, a, tda; f06ssc without tda
        {"f06src/zher2", 1, [] { f06src(2, 2, one, nul, 1, nul, 1, nul, 2); }},
        {"f06src/zher2", 2, [] { f06src(0, -1, one, nul, 1, nul, 1, nul, 2); }},
        {"f06src/zher2", 5, [] { f06src(0, 2, one, nul, 0, nul, 0, nul, 1); }},
        {"f06src/zher2", 7, [] { f06src(1, 2, one, nul, 1, nul, 0, nul, 1); }},
        {"f06src/zher2", 9, [] { f06src(1, 2, one, nul, 1, nul, 1, nul, 1); }},
        {"f06ssc/zhpr2", 1, [] { f06ssc(3, 2, one, nul, 1, nul, 1, nul); }},
        {"f06ssc/zhpr2", 2, [] { f06ssc(1, -1, one, nul, 1, nul, 1, nul); }},
        {"f06ssc/zhpr2", 5, [] { f06ssc(0, 2, one, nul, 0, nul, 1, nul); }},
        {"f06ssc/zhpr2", 7, [] { f06ssc(0, 2, one, nul, 1, nul, 0, nul); }},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
        expect_bad_param(cases[c].call, cases[c].name, cases[c].position,
                         "case " + std::to_string(c) + " (" + cases[c].name + ")");
}

// Valid arguments at the edges of the dimension rules, with nothing to do:
// no box, and (the arrays being null) nothing read.
TEST(ComplexLevel2Kernels, EdgeDimensionsAreAcceptedWithoutReadingArrays) {
    zor::test::BoxCapture boxes;
    f06sac(0, 5, 0, one, nul, 1, nul, 1, zero, nul, 1);       // n = 0: tda = max(1, n) = 1
    f06sac(1, 0, 3, one, nul, 3, nul, 1, zero, nul, 1);       // m = 0, whatever beta
    f06sbc(0, 4, 3, 0, 0, zero, nul, 1, nul, 1, one, nul, 1); // tda = kl + ku + 1
    f06sbc(2, 0, 3, 2, 1, one, nul, 4, nul, -1, zero, nul, 2);
    f06scc(0, 0, one, nul, 1, nul, 1, zero, nul, 1);
    f06sdc(1, 3, 7, zero, nul, 8, nul, 1, one, nul, 1);       // k > n-1 is accepted
    f06sdc(0, 0, 0, one, nul, 1, nul, 1, zero, nul, 1);
    f06sec(0, 0, one, nul, nul, 1, zero, nul, 1);
    f06sfc(0, 2, 1, 0, nul, 1, nul, 1);
    f06sjc(1, 1, 0, 0, nul, 1, nul, -1);
    f06sgc(0, 0, 0, 0, 3, nul, 4, nul, 1);                    // tda = k + 1
    f06skc(1, 2, 1, 0, 0, nul, 1, nul, 1);
    f06shc(0, 0, 0, 0, nul, nul, 1);
    f06slc(1, 1, 1, 0, nul, nul, -2);
    f06smc(4, 2, zero, nul, 1, nul, 1, nul, 2);               // tda compared with n, not m
    f06snc(0, 2, one, nul, 1, nul, 1, nul, 2);
    f06spc(0, 0, 1.0, nul, 1, nul, 1);
    f06sqc(1, 0, 1.0, nul, -1, nul);
    f06src(1, 0, one, nul, 1, nul, 1, nul, 1);
    f06ssc(0, 3, zero, nul, 1, nul, 1, nul);
    EXPECT_TRUE(boxes.boxes().empty());
}
