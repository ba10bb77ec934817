// The workspace layout of the boundary-value problem kinds: the total
// lengths against their closed forms, the sections in order and without
// gaps, the kind-1 corrections in the place of the gradient, the pattern
// arrays only where Jacobians are differenced, lengths beyond 2^31, and the
// refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ode/bvp_layout.h"

namespace {

using zor::ode::BvpLayout;

// Offset and length count elements of the section's own block, doubles or Integers, not bytes.
struct Section {
    std::size_t offset;
    std::size_t length;
};

TEST(BvpLayout, LengthsFollowTheClosedForms) {
    for (Integer kind = 1; kind <= 4; ++kind) {
        for (const Integer n : {1, 2, 3, 7}) {
            for (const Integer M : {1, 2, 20, 1000}) {
                SCOPED_TRACE(testing::Message() << "kind=" << kind << " n=" << n << " M=" << M);
                BvpLayout L{};
                ASSERT_TRUE(zor::ode::bvp_layout(kind, n, M, &L));
                // Widened before any multiplication, so the expected lengths are formed in 64 bits
                // whatever the width of Integer.
                const std::uint64_t nn = n, mm = M;
                // For n = 2 and M = 20 this gives 24 * 20 + 14 = 494 for kind 1 and 26 * 20 + 14 =
                // 534 otherwise. The difference of 40 is the N = nM elements of a separate
                // gradient.
                const std::uint64_t lw = kind == 1 ? (3 * nn * nn + 5 * nn + 2) * mm + 2 * nn * nn + 3 * nn
                                                   : (3 * nn * nn + 6 * nn + 2) * mm + 2 * nn * nn + 3 * nn;
                const std::uint64_t liw = (kind == 2 || kind == 4) ? (2 * nn + 1) * mm + nn * nn + 4 * nn + 2
                                                                   : (2 * nn + 1) * mm + nn;
                EXPECT_EQ(L.lw, lw);
                EXPECT_EQ(L.liw, liw);

                // The real sections, in order, each starting where the one
                // before ends.
                const std::uint64_t N = nn * mm, blk = nn * nn * mm;
                std::vector<Section> real = {{L.bcres, nn},   {L.monitor, mm}, {L.diagblk, blk},
                                             {L.coupblk, blk}, {L.border, blk}, {L.rhs, N},
                                             {L.defect, N},   {L.fval, N},     {L.hmesh, mm},
                                             {L.corr, N}};
                // Must be pushed before the tail below, because the loop compares each offset with
                // the running sum. For kind 1 an entry here would count the shared elements twice.
                if (kind != 1) real.push_back({L.grad, N});
                real.insert(real.end(), {{L.factwk, 2 * nn * nn}, {L.solvewk, N}, {L.dyinc, nn}, {L.yscale, nn}});
                std::size_t at = 0;
                for (const Section &s : real) {
                    // Exact equality catches a gap and an overlap alike, and the check after the
                    // loop rules out unused space at the end.
                    EXPECT_EQ(s.offset, at);
                    at += s.length;
                }
                EXPECT_EQ(at, L.lw);
                if (kind == 1) {
                    EXPECT_EQ(L.grad, L.corr);
                }

                const bool pattern = kind == 2 || kind == 4;
                // Without a pattern the last three lengths are 0, yet their offsets are still
                // checked: each must equal liw, one past the end of the block.
                const std::vector<Section> ints = {{L.colperm, N},
                                                   {L.rowperm, N},
                                                   {L.nadd, mm},
                                                   {L.permwk, nn},
                                                   {L.igrp, pattern ? 2 * nn + 1 : 0},
                                                   {L.icolp, pattern ? nn + 1 : 0},
                                                   {L.irow, pattern ? nn * nn : 0}};
                at = 0;
                for (const Section &s : ints) {
                    EXPECT_EQ(s.offset, at);
                    at += s.length;
                }
                EXPECT_EQ(at, L.liw);
            }
        }
    }
}

TEST(BvpLayout, SectionsPointIntoTheTwoBlocks) {
    BvpLayout L{};
    for (Integer kind = 1; kind <= 4; ++kind) {
        // L is carried over from one kind to the next, so a field this call left unset would keep
        // the previous kind's value.
        ASSERT_TRUE(zor::ode::bvp_layout(kind, 3, 10, &L));
        std::vector<double> rw(L.lw);
        std::vector<Integer> iw(L.liw);
        const zor::ode::BvpSections s = zor::ode::bvp_sections(L, kind, rw.data(), iw.data());
        EXPECT_EQ(s.bcres, rw.data());
        // yscale is the last real section and has n = 3 elements, so its end must be the end of
        // the block. The integer block is checked likewise below, through irow (n * n = 9) or
        // permwk (3).
        EXPECT_EQ(s.yscale + 3, rw.data() + L.lw);
        EXPECT_EQ(s.diagblk, rw.data() + L.diagblk);
        EXPECT_EQ(s.grad, rw.data() + L.grad);
        EXPECT_EQ(s.colperm, iw.data());
        if (kind == 2 || kind == 4) {
            EXPECT_EQ(s.irow + 9, iw.data() + L.liw);
        } else {
            EXPECT_EQ(s.igrp, nullptr);
            EXPECT_EQ(s.icolp, nullptr);
            EXPECT_EQ(s.irow, nullptr);
            EXPECT_EQ(s.permwk + 3, iw.data() + L.liw);
        }
    }
}

TEST(BvpLayout, LengthsBeyondThirtyTwoBitsAndRefusals) {
    // n = 100, M = 10^5: the real length passes 2^31.
    BvpLayout L{};
    ASSERT_TRUE(zor::ode::bvp_layout(4, 100, 100000, &L));
    // 3 * 100^2 + 6 * 100 + 2 = 30602 and 2 * 100^2 + 3 * 100 = 20300, together 3060220300. The
    // 64-bit first factor keeps the product from overflowing int.
    EXPECT_EQ(L.lw, std::uint64_t{30602} * 100000 + 20300);
    EXPECT_EQ(L.border, 100 + 100000 + std::uint64_t{2} * 100 * 100 * 100000);
    EXPECT_GT(L.lw, std::uint64_t{1} << 31);

    BvpLayout untouched{};
    // A marker value: the final check shows that none of the refused calls below changed lw.
    untouched.lw = 12345;
    BvpLayout out = untouched;
    EXPECT_FALSE(zor::ode::bvp_layout(0, 2, 10, &out));
    EXPECT_FALSE(zor::ode::bvp_layout(5, 2, 10, &out));
    EXPECT_FALSE(zor::ode::bvp_layout(1, 0, 10, &out));
    EXPECT_FALSE(zor::ode::bvp_layout(1, 2, 0, &out));
    EXPECT_FALSE(zor::ode::bvp_layout(1, -3, 10, &out));
    // n^2 M overflows 64 bits.
    EXPECT_FALSE(zor::ode::bvp_layout(2, 2147483647, 2147483647, &out));
    EXPECT_EQ(out.lw, 12345u);
}

}  // namespace
