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
    EXPECT_TRUE(boxes.boxes().empty());
}
