// The block-size tuning tables of the blocked LU and Cholesky
// factorisations and of their column-ordered copies.
//
// A table is indexed by a routine name: the two letters after "f07" (or
// the first two letters of a short name) pick one of 28 slots, of which 17
// hold values. Each slot has three values (1 the block size, 2 a minimum
// block size, 3 a crossover size); only the block size is read inside the
// library. The values are process-wide, start from the shipped ones and
// change only when a caller sets them; a set value stays for the life of
// the process. Nothing is locked: each value is read and written as a relaxed atomic, so a read
// racing a write sees either value and never a torn one.
#pragma once

#include <atomic>

#include "zorvane/types.h"

namespace zor::linalg {

// The index 1..28 of a routine name, or 0. The letters are read only up to
// the terminator, so a short or null name gives 0. upper selects the letter
// case the table accepts (the other case gives 0).
inline Integer tuning_index(const char *name, bool upper) noexcept {
    if (name == nullptr) return 0;
    char c[5];
    int len = 0;
    while (len < 5 && name[len] != '\0') {
        c[len] = name[len];
        ++len;
    }
    char first, second;
    if (len >= 3 && c[2] == '7') {
        if (len < 5) return 0;
        first = c[3];
        second = c[4];
    } else {
        if (len < 2) return 0;
        first = c[0];
        second = c[1];
    }
    const char *firsts = upper ? "ABFHMNT" : "abfhmnt";
    const char *seconds = upper ? "DJRW" : "djrw";
    Integer f = -1, s = -1;
    for (Integer i = 0; i < 7; ++i)
        if (firsts[i] == first) f = i;
    for (Integer i = 0; i < 4; ++i)
        if (seconds[i] == second) s = i;
    if (f < 0 || s < 0) return 0;
    return s + 1 + 4 * f;
}

// One table. The values are plain Integers, constant-initialised in the
// static image and read and written through std::atomic_ref with relaxed
// order.
struct TuningTable {
    bool held[29] = {};
    Integer value[3][29] = {};

    // ispec outside 1..3 gives -1; an index with no values gives -2;
    // otherwise set = 0 reads the value into *ival and set != 0 stores *ival.
    void access(Integer ispec, Integer idx, Integer *ival, Integer set) noexcept {
        if (ispec < 1 || ispec > 3) {
            *ival = -1;
            return;
        }
        if (idx < 1 || idx > 28 || !held[idx]) {
            *ival = -2;
            return;
        }
        std::atomic_ref<Integer> v(value[ispec - 1][idx]);
        if (set == 0)
            *ival = v.load(std::memory_order_relaxed);
        else
            v.store(*ival, std::memory_order_relaxed);
    }
};

// The shipped values: block size 1 in every slot that has values (so the
// unblocked paths run), minimum block size 1 for aj, aw, md, mr and nr and 0
// elsewhere, crossover 0.
constexpr TuningTable shipped_tuning_table() noexcept {
    TuningTable t;
    // Slots with values: ad aj ar aw bd br fd fj fr fw hd hr md mr nr tj tw.
    constexpr Integer held[] = {1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 15, 17, 19, 23, 26, 28};
    constexpr Integer min_one[] = {2, 4, 17, 19, 23};
    for (Integer idx : held) {
        t.held[idx] = true;
        t.value[0][idx] = 1;
    }
    for (Integer idx : min_one) t.value[1][idx] = 1;
    return t;
}

}  // namespace zor::linalg
