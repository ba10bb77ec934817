// The order of the argument checks of the level-2 and level-3 kernels. The
// first failing check decides the position a caller sees, so for every pair
// of neighbouring checks both arguments are made invalid at once and the
// earlier position must be the one reported; each check alone reports its
// own position. The arrays are null, so any access would crash. The checks
// run in argument-list order: options, dimensions, trailing dimensions and
// increments as they come.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level2_support.h"
#include "zorvane/f06.h"

namespace {

// Typed null pointers stand in for each array argument. The sizes in the tables are positive and
// the scalars are 1, so a kernel that missed a bad argument would have real work to do and would
// run into the null arrays instead of returning quietly.
constexpr double *nul = nullptr;
constexpr Complex *cnul = nullptr;
const Complex one = {1.0, 0.0};

// The arguments of one call: those whose position is in mask get an invalid
// value of their kind (an option out of range, a negative dimension, a zero
// trailing dimension or increment), the others the valid value given.
struct Pick {
    // Bit q stands for argument position q, counted from 1, so bit 0 stays unused. Positions 6 and
    // 8 together give 64 + 256 = 320. The highest position in the tables is 13, well inside an
    // unsigned.
    unsigned mask;
    // With mask 320, shifting by 6 leaves 5, whose low bit is 1, so position 6 is bad; shifting by
    // 7 leaves 2, whose low bit is 0, so position 7 keeps its valid value.
    bool bad(int q) const { return (mask >> q) & 1u; }
    // 7 lies beyond the values of all the option kinds used here, so one number serves for each of
    // them; the valid value in the tables is 0.
    Integer opt(int q, Integer ok) const { return bad(q) ? 7 : ok; }
    // For the kernels that take their options as strings; "X" is none of the letters they are
    // given as valid options.
    const char *chr(int q, const char *ok) const { return bad(q) ? "X" : ok; }
    // The invalid value must be negative: 0 is a legal dimension that makes the kernel return with
    // nothing to do, so it would report nothing.
    Integer dim(int q, Integer ok) const { return bad(q) ? -1 : ok; }
    // A trailing dimension must be at least 1 even for an empty matrix, so 0 is refused whatever
    // the other arguments are. The valid value in the tables is 8, above every size they need (the
    // largest is 3), so a bad dimension elsewhere never makes this check fail as well.
    Integer ld(int q, Integer ok) const { return bad(q) ? 0 : ok; }
    // Negative increments are legal and walk the vector backwards, which leaves 0 as the invalid
    // one.
    Integer inc(int q, Integer ok) const { return bad(q) ? 0 : ok; }
};

// One kernel with the checks it is expected to make. The three members must agree: each position
// in order needs a Pick call with the same number in the lambda, otherwise no argument turns bad
// and the expected box never appears.
struct Checked {
    const char *name;        // the name the box shows
    // Positions missing from the list belong to scalars and array pointers, which have no check
    // here. For f06pac these are 4, 5, 7, 9 and 10: alpha, a, x, beta and y.
    std::vector<int> order;  // the positions checked, in check order
    // The lambda spells out the full argument list, with each valid value as the second argument
    // of its Pick call, so a Pick with mask 0 would describe a wholly valid call.
    std::function<void(const Pick &)> call;
};

// Runs 2n - 1 calls for a kernel with n checks: one for each position alone and one for each
// neighbouring pair, so 11 for the six of f06pac. Neighbours are enough to fix the whole order: if
// 1 is checked before 2 and 2 before 3, then 1 comes before 3 as well.
void expect_check_order(const std::vector<Checked> &family) {
    for (const Checked &c : family) {
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            const int first = c.order[i];
            // The call with a single bad argument proves that this check exists and that the other
            // arguments pass. The pairs alone could not show it for the last position, which is
            // never the expected one of a pair.
            l2test::expect_bad_param([&] { c.call(Pick{1u << first}); }, c.name, first,
                                     std::string(c.name) + " alone at " + std::to_string(first));
            // The last position has no successor to be paired with.
            if (i + 1 == c.order.size()) continue;
            const int next = c.order[i + 1];
            // Both arguments are bad and the earlier position must be named. For f06pac with first
            // = 6 and next = 8, tda and incx are both 0 and the box must say 6; a kernel that
            // tested the increments before tda would say 8.
            l2test::expect_bad_param([&] { c.call(Pick{(1u << first) | (1u << next)}); }, c.name, first,
                                     std::string(c.name) + " bad at " + std::to_string(first) + " and " +
                                         std::to_string(next));
        }
    }
}

// Positions follow each kernel's own argument list, so the place of the trailing dimension varies:
// f06pac takes its matrix before the vectors and checks tda at 6 ahead of the increments, while
// f06pmc, f06ppc and f06prc take the matrix last and check tda after them. For the band kernel
// f06pbc, tda must reach kl + ku + 1, here 1 + 1 + 1 = 3.
TEST(CheckOrder, RealLevel2) {
    // The real level-2 kernels.
    const std::vector<Checked> family = {
        {"f06pac/dgemv", {1, 2, 3, 6, 8, 11},
         [](const Pick &p) { f06pac(p.opt(1, 0), p.dim(2, 2), p.dim(3, 3), 1.0, nul, p.ld(6, 8), nul, p.inc(8, 1), 1.0, nul, p.inc(11, 1)); }},
        {"f06pbc/dgbmv", {1, 2, 3, 4, 5, 8, 10, 13},
         [](const Pick &p) { f06pbc(p.opt(1, 0), p.dim(2, 2), p.dim(3, 3), p.dim(4, 1), p.dim(5, 1), 1.0, nul, p.ld(8, 8), nul, p.inc(10, 1), 1.0, nul, p.inc(13, 1)); }},
        {"f06pcc/dsymv", {1, 2, 5, 7, 10},
         [](const Pick &p) { f06pcc(p.opt(1, 0), p.dim(2, 3), 1.0, nul, p.ld(5, 8), nul, p.inc(7, 1), 1.0, nul, p.inc(10, 1)); }},
        {"f06pdc/dsbmv", {1, 2, 3, 6, 8, 11},
         [](const Pick &p) { f06pdc(p.opt(1, 0), p.dim(2, 3), p.dim(3, 2), 1.0, nul, p.ld(6, 8), nul, p.inc(8, 1), 1.0, nul, p.inc(11, 1)); }},
        {"f06pec/dspmv", {1, 2, 6, 9},
         [](const Pick &p) { f06pec(p.opt(1, 0), p.dim(2, 3), 1.0, nul, nul, p.inc(6, 1), 1.0, nul, p.inc(9, 1)); }},
        {"f06pef/dspmv", {1, 2, 6, 9},
         [](const Pick &p) { f06pef(p.opt(1, 0), p.dim(2, 3), 1.0, nul, nul, p.inc(6, 1), 1.0, nul, p.inc(9, 1)); }},
        {"f06pfc/dtrmv", {1, 2, 3, 4, 6, 8},
         [](const Pick &p) { f06pfc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, p.ld(6, 8), nul, p.inc(8, 1)); }},
        {"f06pgc/dtbmv", {1, 2, 3, 4, 5, 7, 9},
         [](const Pick &p) { f06pgc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), p.dim(5, 2), nul, p.ld(7, 8), nul, p.inc(9, 1)); }},
        {"f06phc/dtpmv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06phc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, nul, p.inc(7, 1)); }},
        {"f06phf/dtpmv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06phf(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, nul, p.inc(7, 1)); }},
        {"f06pjc/dtrsv", {1, 2, 3, 4, 6, 8},
         [](const Pick &p) { f06pjc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, p.ld(6, 8), nul, p.inc(8, 1)); }},
        {"f06pkc/dtbsv", {1, 2, 3, 4, 5, 7, 9},
         [](const Pick &p) { f06pkc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), p.dim(5, 2), nul, p.ld(7, 8), nul, p.inc(9, 1)); }},
        {"f06pkf/dtbsv", {1, 2, 3, 4, 5, 7, 9},
         [](const Pick &p) { f06pkf(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), p.dim(5, 2), nul, p.ld(7, 8), nul, p.inc(9, 1)); }},
        {"f06plc/dtpsv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06plc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, nul, p.inc(7, 1)); }},
        {"f06plf/dtpsv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06plf(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), nul, nul, p.inc(7, 1)); }},
        {"f06pmc/dger", {1, 2, 5, 7, 9},
         [](const Pick &p) { f06pmc(p.dim(1, 2), p.dim(2, 3), 1.0, nul, p.inc(5, 1), nul, p.inc(7, 1), nul, p.ld(9, 8)); }},
        {"f06ppc/dsyr", {1, 2, 5, 7},
         [](const Pick &p) { f06ppc(p.opt(1, 0), p.dim(2, 3), 1.0, nul, p.inc(5, 1), nul, p.ld(7, 8)); }},
        {"f06pqc/dspr", {1, 2, 5},
         [](const Pick &p) { f06pqc(p.opt(1, 0), p.dim(2, 3), 1.0, nul, p.inc(5, 1), nul); }},
        {"f06prc/dsyr2", {1, 2, 5, 7, 9},
         [](const Pick &p) { f06prc(p.opt(1, 0), p.dim(2, 3), 1.0, nul, p.inc(5, 1), nul, p.inc(7, 1), nul, p.ld(9, 8)); }},
        {"f06psc/dspr2", {1, 2, 5, 7},
         [](const Pick &p) { f06psc(p.opt(1, 0), p.dim(2, 3), 1.0, nul, p.inc(5, 1), nul, p.inc(7, 1), nul); }},
    };
    expect_check_order(family);
}

// A complex scalar takes one argument place just as a real one does, so f06sac has the same
// positions as f06pac. f06spc and f06sqc take a real alpha, hence 1.0 there instead of one.
TEST(CheckOrder, ComplexLevel2) {
    // The complex level-2 kernels.
    const std::vector<Checked> family = {
        {"f06sac/zgemv", {1, 2, 3, 6, 8, 11},
         [](const Pick &p) { f06sac(p.opt(1, 0), p.dim(2, 2), p.dim(3, 3), one, cnul, p.ld(6, 8), cnul, p.inc(8, 1), one, cnul, p.inc(11, 1)); }},
        {"f06sbc/zgbmv", {1, 2, 3, 4, 5, 8, 10, 13},
         [](const Pick &p) { f06sbc(p.opt(1, 0), p.dim(2, 2), p.dim(3, 3), p.dim(4, 1), p.dim(5, 1), one, cnul, p.ld(8, 8), cnul, p.inc(10, 1), one, cnul, p.inc(13, 1)); }},
        {"f06scc/zhemv", {1, 2, 5, 7, 10},
         [](const Pick &p) { f06scc(p.opt(1, 0), p.dim(2, 3), one, cnul, p.ld(5, 8), cnul, p.inc(7, 1), one, cnul, p.inc(10, 1)); }},
        {"f06sdc/zhbmv", {1, 2, 3, 6, 8, 11},
         [](const Pick &p) { f06sdc(p.opt(1, 0), p.dim(2, 3), p.dim(3, 2), one, cnul, p.ld(6, 8), cnul, p.inc(8, 1), one, cnul, p.inc(11, 1)); }},
        {"f06sec/zhpmv", {1, 2, 6, 9},
         [](const Pick &p) { f06sec(p.opt(1, 0), p.dim(2, 3), one, cnul, cnul, p.inc(6, 1), one, cnul, p.inc(9, 1)); }},
        {"f06sfc/ztrmv", {1, 2, 3, 4, 6, 8},
         [](const Pick &p) { f06sfc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), cnul, p.ld(6, 8), cnul, p.inc(8, 1)); }},
        {"f06sgc/ztbmv", {1, 2, 3, 4, 5, 7, 9},
         [](const Pick &p) { f06sgc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), p.dim(5, 2), cnul, p.ld(7, 8), cnul, p.inc(9, 1)); }},
        {"f06shc/ztpmv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06shc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), cnul, cnul, p.inc(7, 1)); }},
        {"f06sjc/ztrsv", {1, 2, 3, 4, 6, 8},
         [](const Pick &p) { f06sjc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), cnul, p.ld(6, 8), cnul, p.inc(8, 1)); }},
        {"f06skc/ztbsv", {1, 2, 3, 4, 5, 7, 9},
         [](const Pick &p) { f06skc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), p.dim(5, 2), cnul, p.ld(7, 8), cnul, p.inc(9, 1)); }},
        {"f06slc/ztpsv", {1, 2, 3, 4, 7},
         [](const Pick &p) { f06slc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.dim(4, 3), cnul, cnul, p.inc(7, 1)); }},
        {"f06smc/zgeru", {1, 2, 5, 7, 9},
         [](const Pick &p) { f06smc(p.dim(1, 2), p.dim(2, 3), one, cnul, p.inc(5, 1), cnul, p.inc(7, 1), cnul, p.ld(9, 8)); }},
        {"f06snc/zgerc", {1, 2, 5, 7, 9},
         [](const Pick &p) { f06snc(p.dim(1, 2), p.dim(2, 3), one, cnul, p.inc(5, 1), cnul, p.inc(7, 1), cnul, p.ld(9, 8)); }},
        {"f06spc/zher", {1, 2, 5, 7},
         [](const Pick &p) { f06spc(p.opt(1, 0), p.dim(2, 3), 1.0, cnul, p.inc(5, 1), cnul, p.ld(7, 8)); }},
        {"f06sqc/zhpr", {1, 2, 5},
         [](const Pick &p) { f06sqc(p.opt(1, 0), p.dim(2, 3), 1.0, cnul, p.inc(5, 1), cnul); }},
        {"f06src/zher2", {1, 2, 5, 7, 9},
         [](const Pick &p) { f06src(p.opt(1, 0), p.dim(2, 3), one, cnul, p.inc(5, 1), cnul, p.inc(7, 1), cnul, p.ld(9, 8)); }},
        {"f06ssc/zhpr2", {1, 2, 5, 7},
         [](const Pick &p) { f06ssc(p.opt(1, 0), p.dim(2, 3), one, cnul, p.inc(5, 1), cnul, p.inc(7, 1), cnul); }},
    };
    expect_check_order(family);
}

// These lists have no increments; after the options and dimensions come two or three trailing
// dimensions, one for each matrix. A new entry must keep each ld value at least as large as any
// size the kernel may compare it with, or a call meant to have one bad argument would have two.
// f06yaf and f06yjf take their options as strings, so they use chr where the others use opt.
TEST(CheckOrder, RealLevel3) {
    // The real level-3 kernels and the column-ordered twins.
    const std::vector<Checked> family = {
        {"f06yac/dgemm", {1, 2, 3, 4, 5, 8, 10, 13},
         [](const Pick &p) { f06yac(p.opt(1, 0), p.opt(2, 0), p.dim(3, 2), p.dim(4, 3), p.dim(5, 2), 1.0, nul, p.ld(8, 8), nul, p.ld(10, 8), 1.0, nul, p.ld(13, 8)); }},
        {"f06ycc/dsymm", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06ycc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 2), p.dim(4, 3), 1.0, nul, p.ld(7, 8), nul, p.ld(9, 8), 1.0, nul, p.ld(12, 8)); }},
        {"f06yfc/dtrmm", {1, 2, 3, 4, 5, 6, 9, 11},
         [](const Pick &p) { f06yfc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.opt(4, 0), p.dim(5, 2), p.dim(6, 3), 1.0, nul, p.ld(9, 8), nul, p.ld(11, 8)); }},
        {"f06yjc/dtrsm", {1, 2, 3, 4, 5, 6, 9, 11},
         [](const Pick &p) { f06yjc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.opt(4, 0), p.dim(5, 2), p.dim(6, 3), 1.0, nul, p.ld(9, 8), nul, p.ld(11, 8)); }},
        {"f06ypc/dsyrk", {1, 2, 3, 4, 7, 10},
         [](const Pick &p) { f06ypc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), 1.0, nul, p.ld(7, 8), 1.0, nul, p.ld(10, 8)); }},
        {"f06yrc/dsyr2k", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06yrc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), 1.0, nul, p.ld(7, 8), nul, p.ld(9, 8), 1.0, nul, p.ld(12, 8)); }},
        {"f06yaf/dgemm", {1, 2, 3, 4, 5, 8, 10, 13},
         [](const Pick &p) { f06yaf(p.chr(1, "N"), p.chr(2, "N"), p.dim(3, 2), p.dim(4, 3), p.dim(5, 2), 1.0, nul, p.ld(8, 8), nul, p.ld(10, 8), 1.0, nul, p.ld(13, 8)); }},
        {"f06yjf/dtrsm", {1, 2, 3, 4, 5, 6, 9, 11},
         [](const Pick &p) { f06yjf(p.chr(1, "L"), p.chr(2, "U"), p.chr(3, "N"), p.chr(4, "N"), p.dim(5, 2), p.dim(6, 3), 1.0, nul, p.ld(9, 8), nul, p.ld(11, 8)); }},
    };
    expect_check_order(family);
}

// The scalar types differ between the kernels although the positions do not: f06zpc takes both
// scalars real, f06zrc a complex alpha and a real beta, and the others complex ones throughout.
TEST(CheckOrder, ComplexLevel3) {
    // The complex level-3 kernels.
    const std::vector<Checked> family = {
        {"f06zac/zgemm", {1, 2, 3, 4, 5, 8, 10, 13},
         [](const Pick &p) { f06zac(p.opt(1, 0), p.opt(2, 0), p.dim(3, 2), p.dim(4, 3), p.dim(5, 2), one, cnul, p.ld(8, 8), cnul, p.ld(10, 8), one, cnul, p.ld(13, 8)); }},
        {"f06zcc/zhemm", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06zcc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 2), p.dim(4, 3), one, cnul, p.ld(7, 8), cnul, p.ld(9, 8), one, cnul, p.ld(12, 8)); }},
        {"f06zfc/ztrmm", {1, 2, 3, 4, 5, 6, 9, 11},
         [](const Pick &p) { f06zfc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.opt(4, 0), p.dim(5, 2), p.dim(6, 3), one, cnul, p.ld(9, 8), cnul, p.ld(11, 8)); }},
        {"f06zjc/ztrsm", {1, 2, 3, 4, 5, 6, 9, 11},
         [](const Pick &p) { f06zjc(p.opt(1, 0), p.opt(2, 0), p.opt(3, 0), p.opt(4, 0), p.dim(5, 2), p.dim(6, 3), one, cnul, p.ld(9, 8), cnul, p.ld(11, 8)); }},
        {"f06zpc/zherk", {1, 2, 3, 4, 7, 10},
         [](const Pick &p) { f06zpc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), 1.0, cnul, p.ld(7, 8), 1.0, cnul, p.ld(10, 8)); }},
        {"f06zrc/zher2k", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06zrc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), one, cnul, p.ld(7, 8), cnul, p.ld(9, 8), 1.0, cnul, p.ld(12, 8)); }},
        {"f06ztc/zsymm", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06ztc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 2), p.dim(4, 3), one, cnul, p.ld(7, 8), cnul, p.ld(9, 8), one, cnul, p.ld(12, 8)); }},
        {"f06zuc/zsyrk", {1, 2, 3, 4, 7, 10},
         [](const Pick &p) { f06zuc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), one, cnul, p.ld(7, 8), one, cnul, p.ld(10, 8)); }},
        {"f06zwc/zsyr2k", {1, 2, 3, 4, 7, 9, 12},
         [](const Pick &p) { f06zwc(p.opt(1, 0), p.opt(2, 0), p.dim(3, 3), p.dim(4, 2), one, cnul, p.ld(7, 8), cnul, p.ld(9, 8), one, cnul, p.ld(12, 8)); }},
    };
    // For f06zrc the seven positions give 13 calls. The last pair sets bits 9 and 12, mask 512 +
    // 4096 = 4608, which makes two trailing dimensions 0, and the box must name 9.
    expect_check_order(family);
}

}  // namespace
