// The pass drivers of the transforms of one sequence for one instruction
// set: included by one source file per level and kind of pass
// (fft/single_<kind>_<level>.cpp) after frame/isa_unit.h has named the
// level's namespace (ZOR_ISA_NS) and vector width (ZOR_ISA_WIDTH). Each of
// those files fills its kind's row of fft/single_levels.h with the drivers
// below on ZOR_ISA_WIDTH lanes. The tests compile the same drivers on one
// lane, for their own target, in a namespace they name.
#pragma once

#include <cstddef>

#include "fft/single_herm_passes.h"
#include "fft/single_levels.h"
#include "fft/single_passes.h"
#include "fft/single_real_passes.h"

namespace zor::fft::single::ZOR_ISA_NS {

// The real passes one by one through real_pass, without tile or scale; in
// plain loops when W = 1, the reference the tests compare the lane passes
// (run_real_passes below) with. m grows from 1: every entry f (an entry 1
// is a merged 2 and is skipped) runs its pass with the product of the
// factors before it as sub-length.
template <int W>
void run_real_passes_plain(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = 1;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        dispatch_radix(f, [&](const auto &kernel) { real_pass<W>(kernel, x, n, m); });
        m *= static_cast<std::size_t>(f);
    }
}

// The Hermitian passes in plain loops, one butterfly at a time (herm_pass),
// the reference the tests compare the lane passes (run_herm_passes below)
// with: m shrinks from n, every pass divides it by its factor first.
inline void run_herm_passes_plain(double *x, std::size_t n, const Integer *fac) {
    std::size_t m = n;
    for (int k = 0; fac[k] != 0; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        dispatch_radix(f, [&](const auto &kernel) { herm_pass(kernel, x, n, m); });
    }
}

// The real passes on W lanes, the first ones in a tile (see
// fft/single_real_passes.h), the outputs of the last divided by s when
// s > 0: x * (1 / s) when s is a power of two (then the same number), else
// x / s.
template <int W>
void run_real_passes(double *x, std::size_t n, const Integer *fac, double s) {
    if (s <= 0.0) {
        run_real_passes_lanes<W>(x, n, fac, ScaleNone{});
        return;
    }
    int e = 0;
    if (std::frexp(s, &e) == 0.5)
        run_real_passes_lanes<W>(x, n, fac, ScaleByProduct{1.0 / s});
    else
        run_real_passes_lanes<W>(x, n, fac, ScaleByQuotient{s});
}

// The Hermitian passes on W lanes, the outputs of the last divided by s
// when s > 0: x * (1 / s) when s is a power of two (then the same number),
// else x / s.
template <int W>
void run_herm_passes(double *x, std::size_t n, const Integer *fac, double s) {
    if (s <= 0.0) {
        run_herm_passes_lanes<W>(x, n, fac, ScaleNone{});
        return;
    }
    int e = 0;
    if (std::frexp(s, &e) == 0.5)
        run_herm_passes_lanes<W>(x, n, fac, ScaleByProduct{1.0 / s});
    else
        run_herm_passes_lanes<W>(x, n, fac, ScaleByQuotient{s});
}

// The real and Hermitian passes without a scale: the unscaled entries of
// the rows of fft/single_levels.h.
template <int W>
void run_real_passes_unscaled(double *x, std::size_t n, const Integer *fac) {
    run_real_passes<W>(x, n, fac, 0.0);
}
template <int W>
void run_herm_passes_unscaled(double *x, std::size_t n, const Integer *fac) {
    run_herm_passes<W>(x, n, fac, 0.0);
}

// The complex passes of the odd primes are the heaviest code of the
// transforms to compile (radix 19 on eight lanes alone takes about 1.2 GB):
// each level builds those of 7 to 17 and that of 19 in files of their own
// (fft/single_complex_primes_<level>.cpp, fft/single_complex_19_<level>.cpp)
// so that the build runs them side by side.
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m);
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m);

template <int W>
void run_complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    dispatch_prime_radix(f, [&](const auto &kernel) { complex_pass<W>(kernel, x, y, n, m); });
}

// The passes of fac[0 .. count - 1] (no entry 1, written radices only),
// the first with span m0, over W blocks at a time in one tile (see
// tile_pass); the outputs of the last pass scaled by sc.
template <int W, class Sc>
void complex_tail_tiled(double *x, double *y, std::size_t n, const Integer *fac, int count, std::size_t m0,
                        const Sc &sc) {
    using T = typename LaneType<W>::type;
    constexpr std::size_t kMaxL = 8 * kTileSpan<W>;
    const std::size_t L = static_cast<std::size_t>(fac[0]) * m0;
    const std::size_t nb = n / L;
    const std::size_t vecs = L / W;
    // The twiddles of pass i from row first[i] on; the spans at least halve
    // from pass to pass, so all passes take at most 2 m0 rows.
    std::size_t span[kTilePasses], first[kTilePasses];
    double c1[2 * kTileSpan<W>][8], s1[2 * kTileSpan<W>][8];
    std::size_t m = L, row = 0;
    for (int i = 0; i < count; ++i) {
        m /= static_cast<std::size_t>(fac[i]);
        span[i] = m;
        first[i] = row;
        dispatch_written_radix(fac[i], [&](const auto &k) { tile_twiddles(k, m, c1 + row, s1 + row); });
        row += m;
    }
    // Runs pass i with loads ld and stores st, T the lane type.
    auto passes = [&](auto tag, auto &&ld, auto &&st) __attribute__((always_inline)) {
        using V = decltype(tag);
        for (int i = 0; i < count; ++i)
            dispatch_written_radix(fac[i], [&](const auto &k) {
                if (i + 1 == count)
                    tile_pass<V>(k, L, span[i], c1 + first[i], s1 + first[i], sc, ld, st);
                else
                    tile_pass<V>(k, L, span[i], c1 + first[i], s1 + first[i], ScaleNone{}, ld, st);
            });
    };

    alignas(64) T tx[kMaxL], ty[kMaxL];
    std::size_t blk = 0;
    for (; blk + W <= nb; blk += W) {
        double *const px = x + blk * L, *const py = y + blk * L;
        for (std::size_t v = 0; v < vecs; ++v) {
            T *const rx = tx + v * W, *const ry = ty + v * W;
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) {
                rx[l] = load_lanes<T>(px + l * L + v * W);
                ry[l] = load_lanes<T>(py + l * L + v * W);
            }
            transpose_lanes(rx);
            transpose_lanes(ry);
        }
        passes(
            T{},
            [&](std::size_t t, T &re, T &im) __attribute__((always_inline)) {
                re = tx[t];
                im = ty[t];
            },
            [&](std::size_t t, T re, T im) __attribute__((always_inline)) {
                tx[t] = re;
                ty[t] = im;
            });
        for (std::size_t v = 0; v < vecs; ++v) {
            T *const rx = tx + v * W, *const ry = ty + v * W;
            transpose_lanes(rx);
            transpose_lanes(ry);
            ZOR_FFT_UNROLL
            for (int l = 0; l < W; ++l) {
                store_lanes(px + l * L + v * W, rx[l]);
                store_lanes(py + l * L + v * W, ry[l]);
            }
        }
    }
    // The blocks left over, one at a time, every pass in turn.
    for (; blk < nb; ++blk) {
        double *const px = x + blk * L, *const py = y + blk * L;
        passes(
            0.0,
            [&](std::size_t t, double &re, double &im) __attribute__((always_inline)) {
                re = px[t];
                im = py[t];
            },
            [&](std::size_t t, double re, double im) __attribute__((always_inline)) {
                px[t] = re;
                py[t] = im;
            });
    }
}

// Whether the passes fac[k ..] (entries 1 skipped) of which the first has
// span m can run in one tile: at most kTilePasses, written radices, the
// first pass short enough and its blocks whole vectors, W blocks at least.
template <int W>
bool tail_fits_tile(const Integer *fac, int k, int end, std::size_t n, std::size_t m) {
    if constexpr (W == 1) {
        return false;
    } else {
        const std::size_t L = static_cast<std::size_t>(fac[k]) * m;
        if (m > kTileSpan<W> || L % W != 0 || n / L < static_cast<std::size_t>(W)) return false;
        int count = 0;
        for (int i = k; i < end; ++i) {
            if (fac[i] == 1) continue;
            if (fac[i] != 2 && fac[i] != 3 && fac[i] != 4 && fac[i] != 5 && fac[i] != 8) return false;
            ++count;
        }
        return count <= kTilePasses;
    }
}

// The factors fac[k .. end - 1] without the entries 1.
inline int compact_factors(const Integer *fac, int k, int end, Integer *out) {
    int count = 0;
    for (int i = k; i < end; ++i)
        if (fac[i] != 1) out[count++] = fac[i];
    return count;
}

// The complex passes of the factors fac[0 .. stop - 1]; returns true when
// instead the passes fac[k .. end - 1] (the end of the factors), from the
// first of short span on, ran in one tile, the last scaled by tail.
template <int W, class Sc = ScaleNone>
bool run_complex_passes_to(double *x, double *y, std::size_t n, const Integer *fac, int stop, int end,
                           const Sc *tail) {
    std::size_t m = n;
    for (int k = 0; k < stop; ++k) {
        const Integer f = fac[k];
        if (f == 1) continue;
        m /= static_cast<std::size_t>(f);
        if (tail != nullptr && tail_fits_tile<W>(fac, k, end, n, m)) {
            Integer rest[kTilePasses];
            const int count = compact_factors(fac, k, end, rest);
            if constexpr (W == 4) {
                if (eight_eight_two_fit<W>(rest, count, n, m)) {
                    complex_pass_lanes_short<W>(Kernel8{}, x, y, n, m);
                    complex_eight_two(x, y, n, *tail);
                    return true;
                }
            }
            // Two radix-8 passes, spans 8 and 1, on short arrays: the first
            // with lanes over term indices on the arrays, the last
            // transposing in registers (complex_last_pass); no tile. Two
            // sweeps instead of one pay while the arrays stay in the
            // first-level cache: on four lanes 512 and 4096 measured 13 %
            // and 8 % faster than through the tile, 32768 5 % slower.
            if constexpr (W > 1 && W <= 8) {
                if (count == 2 && rest[0] == 8 && rest[1] == 8 && m == 8 && n <= 4096) {
                    complex_pass_lanes_short<W>(Kernel8{}, x, y, n, m);
                    complex_last_pass<W>(Kernel8{}, x, y, n, *tail);
                    return true;
                }
            }
            complex_tail_tiled<W>(x, y, n, rest, count, m, *tail);
            return true;
        }
        if constexpr (W > 1) {
            if (f == 8) {
                // A radix-8 pass followed by another runs fused with it
                // when the spans allow (complex_pass_eights).
                int k2 = k + 1;
                while (k2 < stop && fac[k2] == 1) ++k2;
                if (k2 < stop && fac[k2] == 8 && eights_fit<W>(n, m / 8)) {
                    m /= 8;
                    complex_pass_eights<W>(x, y, n, m);
                    k = k2;
                    continue;
                }
            }
        }
        if (dispatch_written_radix(f, [&](const auto &kernel) { complex_pass<W>(kernel, x, y, n, m); })) continue;
        if (f == 19)
            complex_pass_19(x, y, n, m);
        else
            complex_prime_pass(f, x, y, n, m);
    }
    return false;
}

template <int W>
void run_complex_passes(double *x, double *y, std::size_t n, const Integer *fac) {
    int end = 0;
    while (fac[end] != 0) ++end;
    const ScaleNone none;
    run_complex_passes_to<W>(x, y, n, fac, end, end, &none);
}

// The last pass of an odd prime radix with its outputs divided by s, in the
// files of the prime passes.
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s);
void complex_last_pass_19(double *x, double *y, std::size_t n, double s);

template <int W>
void run_complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    dispatch_prime_radix(f, [&](const auto &kernel) { complex_last_pass<W>(kernel, x, y, n, ScaleByQuotient{s}); });
}

// The complex passes with the outputs of the last one (span 1) divided by
// s as they are stored (see complex_last_pass).
template <int W>
void run_complex_passes_scaled(double *x, double *y, std::size_t n, const Integer *fac, double s) {
    int last = 0, end = 0;
    for (; fac[end] != 0; ++end)
        if (fac[end] != 1) last = end;
    int e = 0;
    const bool power_of_two = std::frexp(s, &e) == 0.5;
    const ScaleByProduct product{1.0 / s};
    const ScaleByQuotient quotient{s};
    if (power_of_two ? run_complex_passes_to<W>(x, y, n, fac, last, end, &product)
                     : run_complex_passes_to<W>(x, y, n, fac, last, end, &quotient))
        return;
    // No tile took the last passes: those before the last ran, the last
    // runs here.
    const Integer f = fac[last];
    const bool written = dispatch_written_radix(f, [&](const auto &kernel) {
        if (power_of_two)
            complex_last_pass<W>(kernel, x, y, n, ScaleByProduct{1.0 / s});
        else
            complex_last_pass<W>(kernel, x, y, n, ScaleByQuotient{s});
    });
    if (written) return;
    if (f == 19)
        complex_last_pass_19(x, y, n, s);
    else
        complex_prime_last_pass(f, x, y, n, s);
}

}  // namespace zor::fft::single::ZOR_ISA_NS
