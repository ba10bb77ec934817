// The two in-place quicksorts: m01cac on doubles and m01csc on strided
// elements of any size through the caller's comparison function.
//
// Both run one scheme: median-of-three pivots, an explicit stack of pending
// segments (smaller part on top, so the depth stays logarithmic), a
// pseudo-random pivot for a segment that came out of a badly unbalanced
// split, segments of t elements or fewer left alone, and one insertion sort
// over the whole vector at the end.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "frame/sort_checks.h"
#include "frame/report.h"
#include "zorvane/m01.h"

namespace zor {
namespace {

// The pivot seeds, one per sort, carried from call to call. They decide only
// which pivots are drawn after unbalanced splits, never the sorted result
// (though they do decide where equal keys end up).
std::uint32_t g_seed_doubles = 123456789u;
std::uint32_t g_seed_elements = 123456789u;

struct Segment {
    std::uint32_t first, last;
    bool random_pivot;
};

// The quicksort phase on positions 0 .. n-1 (n > t). Ops gives the element
// operations:
//   after(a, b)    element a sorts after element b
//   before(a, b)   element a sorts before element b
//   set_pivot(m)   copies element m as the pivot
//   pivot_before(i), pivot_after(i): element i sorts before / after the pivot
//   swap(a, b)
// With Ops::kBounded the partition scans also stop at the ends of their
// segment: the sentinels left by the median of three stop them only when the
// comparison is a consistent order, which a caller's function may not be.
template <class Ops, int kStackSize>
void quick_phase(Ops &ops, std::uint32_t n, std::uint32_t t, std::uint32_t *seed) {
    Segment stack[kStackSize];
    int top = 0;
    stack[top++] = {0, n - 1, false};
    while (top > 0) {
        const Segment seg = stack[--top];
        const std::uint32_t l = seg.first, h = seg.last;
        if (seg.random_pivot) {
            *seed = *seed * 0x7FF8A3EDu + 0x2AA01D31u;
            const double spread = static_cast<double>(h - l) * static_cast<double>(*seed >> 1) / 2147483648.0;
            const auto r = static_cast<std::uint32_t>(static_cast<double>(l) + spread);
            ops.swap(l, r);
            ops.swap(h, h + l - r);
        }
        const std::uint32_t m = (l + h) / 2;
        if (ops.after(l, h)) ops.swap(l, h);
        if (ops.before(m, l)) {
            ops.swap(m, l);
        } else if (ops.after(m, h)) {
            ops.swap(m, h);
        }
        ops.set_pivot(m);

        std::uint32_t i = l, j = h;
        for (;;) {
            ++i;
            if constexpr (Ops::kBounded) {
                while (ops.pivot_before(i) && i < h) ++i;
            } else {
                while (ops.pivot_before(i)) ++i;
            }
            --j;
            if constexpr (Ops::kBounded) {
                while (ops.pivot_after(j) && j > l) --j;
            } else {
                while (ops.pivot_after(j)) --j;
            }
            if (j <= i) break;
            ops.swap(i, j);
        }
        // A consistent order leaves j at i or i - 1. Scans that went further
        // (only an inconsistent comparison does that) would make the parts
        // overlap; keep them disjoint so that the stack bound still holds.
        if (j + 1 < i) j = i - 1;

        const std::uint32_t left = i - l, right = h - j;
        if (right > left) {
            if (right > t) {
                stack[top++] = {h - right + 1, h, right > 5 * left + 25};
                if (left > t) stack[top++] = {l, l + left - 1, false};
            }
        } else if (left > t) {
            stack[top++] = {l, l + left - 1, left > 5 * right + 25};
            if (right > t) stack[top++] = {h - right + 1, h, false};
        }
    }
}

// Insertion sort over positions 0 .. n-1. Ops also gives save(i) (copies
// element i aside), saved_before(i) (element i sorts after the saved one),
// move(to, from) and restore(to).
template <class Ops>
void insertion_sort(Ops &ops, std::uint32_t n) {
    for (std::uint32_t i = 1; i < n; ++i) {
        if (!ops.after(i - 1, i)) continue;
        ops.save(i);
        ops.move(i, i - 1);
        std::uint32_t hole = i - 1;
        while (hole > 0 && ops.after_saved(hole - 1)) {
            ops.move(hole, hole - 1);
            --hole;
        }
        ops.restore(hole);
    }
}

// Doubles compared directly. The comparisons are pure, so the sentinels
// always stop the scans (NaNs included: no comparison with one holds).
struct DoubleOps {
    static constexpr bool kBounded = false;
    double *d;
    double pivot = 0.0, saved = 0.0;

    bool after(std::size_t a, std::size_t b) const { return d[a] > d[b]; }
    bool before(std::size_t a, std::size_t b) const { return d[a] < d[b]; }
    void set_pivot(std::size_t m) { pivot = d[m]; }
    bool pivot_before(std::size_t i) const { return d[i] < pivot; }
    bool pivot_after(std::size_t j) const { return d[j] > pivot; }
    void swap(std::size_t a, std::size_t b) {
        const double x = d[a];
        d[a] = d[b];
        d[b] = x;
    }
    void save(std::size_t i) { saved = d[i]; }
    bool after_saved(std::size_t i) const { return d[i] > saved; }
    void move(std::size_t to, std::size_t from) { d[to] = d[from]; }
    void restore(std::size_t to) { d[to] = saved; }
};

// Strided elements of size bytes compared by the caller's function.
struct ElementOps {
    static constexpr bool kBounded = true;
    Strided<unsigned char> v;
    std::size_t size;
    Zor_CompareFn compare;
    unsigned char *slot;   // swaps and the saved element of the insertion sort
    unsigned char *pivot;  // the pivot copy

    bool after(std::size_t a, std::size_t b) const { return compare(v.at(a), v.at(b)) > 0; }
    bool before(std::size_t a, std::size_t b) const { return compare(v.at(a), v.at(b)) < 0; }
    void set_pivot(std::size_t m) { std::memcpy(pivot, v.at(m), size); }
    bool pivot_before(std::size_t i) const { return compare(v.at(i), pivot) < 0; }
    bool pivot_after(std::size_t j) const { return compare(v.at(j), pivot) > 0; }
    void swap(std::size_t a, std::size_t b) {
        if (a == b) return;
        std::memcpy(slot, v.at(a), size);
        std::memcpy(v.at(a), v.at(b), size);
        std::memcpy(v.at(b), slot, size);
    }
    void save(std::size_t i) { std::memcpy(slot, v.at(i), size); }
    bool after_saved(std::size_t i) const { return compare(v.at(i), slot) > 0; }
    void move(std::size_t to, std::size_t from) { std::memcpy(v.at(to), v.at(from), size); }
    void restore(std::size_t to) { std::memcpy(v.at(to), slot, size); }
};

}  // namespace
}  // namespace zor

extern "C" ZOR_API void m01cac(double data[], uint32_t n, Zor_SortOrder order, ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01cac";
    zor::clear_code(fail);
    if (n == 1) {
        zor::report_success(fail, name);
        return;
    }
    if (!check_order(order, fail, name)) return;
    if (n == 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", static_cast<Integer>(n));
        return;
    }
    if (!check_count(n, fail, name)) return;

    // No comparison with a NaN holds, so a NaN among the values would leave
    // those around it unsorted. The NaNs are set apart first, at the end
    // (ascending) or the start (descending), and the other m values sorted as
    // if the NaNs were not there; with no NaN present nothing moves here and
    // the sort is the same as ever.
    const bool descending = order == Zor_SortDescending;
    std::uint32_t nans = 0;
    for (std::uint32_t i = 0; i < n; ++i) nans += std::isnan(data[i]) ? 1 : 0;
    double *values = data;
    if (nans > 0) {
        // Values to the front (ascending) or NaNs to the front (descending).
        std::uint32_t to = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (std::isnan(data[i]) != descending) continue;
            if (i != to) std::swap(data[to], data[i]);
            ++to;
        }
        if (descending) values = data + nans;
    }
    const std::uint32_t m = n - nans;
    DoubleOps ops{values};
    if (m > 15) quick_phase<DoubleOps, 31>(ops, m, 15, &g_seed_doubles);
    if (m > 1) insertion_sort(ops, m);
    if (descending && m > 1) {
        for (std::uint32_t lo = 0, hi = m - 1; lo < hi; ++lo, --hi) ops.swap(lo, hi);
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void m01csc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                               Zor_SortOrder order, ZorError *fail) {
    using namespace zor;
    static const char *const name = "m01csc";
    zor::clear_code(fail);
    if (!check_order(order, fail, name)) return;
    if (!check_count(n, fail, name)) return;
    if (!check_size_stride(n, size, stride, fail, name)) return;
    if (n < 2) {
        zor::report_success(fail, name);
        return;
    }

    // Two element slots: on the stack for elements of up to 256 bytes.
    unsigned char local[512];
    zor::Buffer<unsigned char> heap;
    unsigned char *work = local;
    if (size > 256) {
        heap = zor::Buffer<unsigned char>(2 * static_cast<std::size_t>(size));
        if (!heap.ok()) {
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        work = heap.data();
    }

    // Descending order sorts ascending over the reversed view.
    auto *bytes = static_cast<unsigned char *>(data);
    Strided<unsigned char> view{bytes, stride};
    if (order == Zor_SortDescending) view = {view.at(n - 1), -static_cast<std::ptrdiff_t>(stride)};

    ElementOps ops{view, size, compare, work, work + size};
    if (n > 10) quick_phase<ElementOps, 32>(ops, n, 10, &g_seed_elements);
    insertion_sort(ops, n);
    zor::report_success(fail, name);
}
