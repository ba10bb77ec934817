// Matrix layout utilities: the in-place change from column to row order
// against an out-of-place transpose and its own inverse, the exact examples,
// its reports; the gathers, scatters and block copies.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "factor_fixtures.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane.h"

namespace {

using Real = std::vector<double>;

Real iota(std::size_t n) {
    Real v(n);
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

// Column order to row order out of place.
Real to_rows(const Real &a, int m, int n) {
    Real out(a.size());
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) out[static_cast<std::size_t>(i) * n + j] = a[i + static_cast<std::size_t>(j) * m];
    return out;
}

TEST(InPlaceTranspose, Examples) {
    Real a = {10, 11, 12, 13, 14, 15};
    zor::test::Recorder rec;
    rec.record().code = ZE_SINGULAR;  // cleared at entry
    f01crc(a.data(), 2, 3, rec.fail());
    EXPECT_EQ(a, (Real{10, 12, 14, 11, 13, 15}));
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_TRUE(rec.calls().empty());  // success is not reported
    // 4 x 7: positions 0, 9, 18 and 27 stay; everything else moves.
    a = iota(28);
    f01crc(a.data(), 4, 7, rec.fail());
    EXPECT_EQ(a, to_rows(iota(28), 4, 7));
    for (int p : {0, 9, 18, 27}) EXPECT_EQ(a[p], p);
    EXPECT_TRUE(rec.calls().empty());
}

TEST(InPlaceTranspose, AgreesWithAnOutOfPlaceTransposeAndUndoesItself) {
    std::vector<std::pair<int, int>> shapes;
    for (int m = 1; m <= 13; ++m)
        for (int n = 1; n <= 13; ++n) shapes.emplace_back(m, n);
    for (auto s : {std::pair{37, 53}, {64, 48}, {1, 100}, {101, 2}, {97, 97}, {30, 91}}) shapes.push_back(s);
    for (auto [m, n] : shapes) {
        const Real orig = iota(static_cast<std::size_t>(m) * n);
        Real a = orig;
        ZorError fail{};
        f01crc(a.data(), m, n, &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR) << m << "x" << n;
        ASSERT_EQ(a, to_rows(orig, m, n)) << m << "x" << n;
        f01crc(a.data(), n, m, &fail);
        ASSERT_EQ(a, orig) << m << "x" << n;
    }
}

TEST(InPlaceTranspose, Failures) {
    Real a = {1, 2, 3, 4};
    factor_test::Outcome o = factor_test::run([&](ZorError *f) { f01crc(a.data(), 0, 2, f); });
    factor_test::expect_report(o, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0.", "f01crc");
    o = factor_test::run([&](ZorError *f) { f01crc(a.data(), 0, -1, f); });  // m is checked first
    EXPECT_EQ(o.routine, "f01crc");
    EXPECT_EQ(o.text, "ZE_INT_ARG_LT:\n  On entry, m must not be less than 1: m = 0.");
    o = factor_test::run([&](ZorError *f) { f01crc(a.data(), 2, -3, f); });
    factor_test::expect_report(o, ZE_INT_ARG_LT, "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = -3.", "f01crc");
    // The flags are had before the quick returns, so even 1 x 4 can fail.
    for (const auto &shape : {std::pair{2, 2}, {1, 4}, {2, 3}}) {
        const Integer m = shape.first, n = shape.second;
        zor::test::AllocationFailure fail_next(1);
        o = factor_test::run([&](ZorError *f) { f01crc(a.data(), m, n, f); });
        factor_test::expect_report(o, ZE_ALLOC_FAIL, factor_test::kAllocFail, "f01crc");
    }
    EXPECT_EQ(a, (Real{1, 2, 3, 4}));
    // One row or one column: nothing moves, nothing is reported.
    {
        zor::test::Recorder rec;
        f01crc(a.data(), 1, 4, rec.fail());
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    }
    EXPECT_EQ(a, (Real{1, 2, 3, 4}));
}

TEST(InPlaceTranspose, ChecksInOrder) {
    using zor::test::BadArgs;
    zor::test::expect_record_check_order({
        {"f01crc", 2, [](BadArgs b, ZorError *f) { f01crc(nullptr, b[0] ? 0 : 2, b[1] ? -1 : 3, f); }},
    });
}

TEST(ColumnGather, WholeColumnsThenAPartOne) {
    // 3 x 3 with trailing dimension 4 (column 3 is padding).
    Real a = {0, 1, 2, -1, 10, 11, 12, -1, 20, 21, 22, -1};
    Real v(7, 0.0);
    f01brg(a.data(), 1, 3, 4, v.data(), 7);
    EXPECT_EQ(v, (Real{0, 10, 20, 1, 11, 21, 2}));
    Real b(12, 9.0);
    f01brh(b.data(), 1, 3, 4, v.data(), 7);
    EXPECT_EQ(b, (Real{0, 1, 2, 9, 10, 11, 9, 9, 20, 21, 9, 9}));
    // From column 2, one whole column and one element.
    Real w(4, 0.0);
    f01brg(a.data(), 2, 3, 4, w.data(), 4);
    EXPECT_EQ(w, (Real{1, 11, 21, 2}));
    // Nothing without rows or elements.
    w.assign(4, 5.0);
    f01brg(a.data(), 1, 0, 4, w.data(), 7);
    f01brg(a.data(), 1, -2, 4, w.data(), 7);
    f01brg(a.data(), 1, 3, 4, w.data(), 0);
    f01brh(b.data(), 1, 0, 4, w.data(), 7);
    EXPECT_EQ(w, Real(4, 5.0));
    EXPECT_EQ(b, (Real{0, 1, 2, 9, 10, 11, 9, 9, 20, 21, 9, 9}));
    // The Integer pair.
    const std::vector<Integer> ia = {1, 2, 3, 4, 5, 6};  // 3 x 2
    std::vector<Integer> iv(5, 0), ib(6, 0);
    f01brk(ia.data(), 1, 3, 2, iv.data(), 5);
    EXPECT_EQ(iv, (std::vector<Integer>{1, 3, 5, 2, 4}));
    f01brl(ib.data(), 1, 3, 2, iv.data(), 5);
    EXPECT_EQ(ib, (std::vector<Integer>{1, 2, 3, 4, 5, 0}));
    f01brl(ib.data(), 1, 0, 2, iv.data(), 5);
    EXPECT_EQ(ib, (std::vector<Integer>{1, 2, 3, 4, 5, 0}));
}

TEST(BlockCopy, ThereAndBackLeavesTheRestAlone) {
    const Real v = {1, 2, 3, 4, 5, 6};  // 2 x 3
    Real a(2 * 5, -1.0);
    f01bri(v.data(), a.data(), 2, 3, 99, 5);
    EXPECT_EQ(a, (Real{1, 2, 3, -1, -1, 4, 5, 6, -1, -1}));
    Real back(6, 0.0);
    f01brj(back.data(), a.data(), 2, 3, 99, 5);
    EXPECT_EQ(back, v);
}

}  // namespace
