// Lane helpers of the transforms of one sequence: the vector of W doubles
// the passes run their butterflies on, loads and stores in either direction
// and with a stride, and the cosine and sine of the real passes computed on
// all lanes at once.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "frame/simd.h"

// Every header included by a per-level file lives in that level's namespace
// (ZOR_ISA_NS, named by frame/isa_unit.h), so that the instantiations
// compiled for one target never stand in for those of another at link time.
// A test that compiles these headers for its own target names a namespace
// of its own.
#ifndef ZOR_ISA_NS
#error "fft/single_lanes.h is compiled once per level: include frame/isa_unit.h first"
#endif

namespace zor::fft::single::ZOR_ISA_NS {

#define ZOR_FFT_INLINE [[gnu::always_inline]] inline
// Loops over the points of one butterfly unroll completely, so that the
// points live in registers and the sub-block order folds to constants.
#define ZOR_FFT_UNROLL _Pragma("GCC unroll 19")

// ------------------------------------------------------------ lane helpers
// The passes run their butterflies on W lanes at once (W = 1, 2, 4 or 8), each
// lane a separate (term index, block) pair with its own twiddle factors
// computed exactly as for one lane, so the results do not depend on W.
// Lanes either run over W neighbouring term indices of one block
// (contiguous loads) or over W blocks at one term index (strided loads).
// One lane is a plain double; wider lanes are the library's vector types.
template <int W>
struct LaneType {
    using type = typename VecOf<W>::type;
};
template <>
struct LaneType<1> {
    using type = double;
};

template <class T>
inline constexpr int kLanes = static_cast<int>(sizeof(T) / sizeof(double));

// W consecutive doubles from p, lane l from p[l].
template <class T>
ZOR_FFT_INLINE T load_lanes(const double *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
ZOR_FFT_INLINE void store_lanes(double *p, T v) {
    std::memcpy(p, &v, sizeof v);
}
// W consecutive doubles ending at p, lane l from p[-l].
template <class T>
ZOR_FFT_INLINE T load_lanes_down(const double *p) {
    if constexpr (kLanes<T> == 1) {
        return *p;
    } else if constexpr (kLanes<T> == 2) {
        const T v = load_lanes<T>(p - 1);
        return __builtin_shufflevector(v, v, 1, 0);
    } else if constexpr (kLanes<T> == 4) {
        const T v = load_lanes<T>(p - 3);
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
    } else {
        const T v = load_lanes<T>(p - 7);
        return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
    }
}
template <class T>
ZOR_FFT_INLINE void store_lanes_down(double *p, T v) {
    if constexpr (kLanes<T> == 1) {
        *p = v;
    } else if constexpr (kLanes<T> == 2) {
        store_lanes(p - 1, __builtin_shufflevector(v, v, 1, 0));
    } else if constexpr (kLanes<T> == 4) {
        store_lanes(p - 3, __builtin_shufflevector(v, v, 3, 2, 1, 0));
    } else {
        store_lanes(p - 7, __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0));
    }
}
// Lane l from p[l * stride].
template <class T>
ZOR_FFT_INLINE T gather_lanes(const double *p, std::size_t stride) {
    if constexpr (kLanes<T> == 1) {
        return *p;
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = p[l * stride];
        return v;
    }
}
template <class T>
ZOR_FFT_INLINE void scatter_lanes(double *p, std::size_t stride, T v) {
    if constexpr (kLanes<T> == 1) {
        *p = v;
    } else {
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) p[l * stride] = v[l];
    }
}
// Transposes the W by W block of doubles held in v[0..W-1] (row i in v[i])
// so that v[j] holds column j: W contiguous loads then stand in for W
// strided gathers. Pairs of rows are interleaved at distances 1, 2, 4.
template <class T>
ZOR_FFT_INLINE void transpose_lanes(T *v) {
    if constexpr (kLanes<T> == 2) {
        const T a = v[0], b = v[1];
        v[0] = __builtin_shufflevector(a, b, 0, 2);
        v[1] = __builtin_shufflevector(a, b, 1, 3);
    } else if constexpr (kLanes<T> == 4) {
        T t[4];
        for (int i = 0; i < 4; i += 2) {
            t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 4, 2, 6);
            t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 5, 3, 7);
        }
        for (int i = 0; i < 2; ++i) {
            v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 4, 5);
            v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 6, 7);
        }
    } else if constexpr (kLanes<T> == 8) {
        T t[8], u[8];
        for (int i = 0; i < 8; i += 2) {
            t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
            t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
        }
        for (int h = 0; h < 4; ++h) {
            const int i = h + (h & 2);  // 0, 1, 4, 5
            u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
        for (int i = 0; i < 4; ++i) {
            v[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            v[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    }
}
// v with the elements of each pair (2i, 2i + 1) exchanged.
template <class T>
ZOR_FFT_INLINE T swap_pairs(T v) {
    if constexpr (kLanes<T> == 4) {
        return __builtin_shufflevector(v, v, 1, 0, 3, 2);
    } else if constexpr (kLanes<T> == 8) {
        return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    } else {
        static_assert(kLanes<T> == 2);
        return __builtin_shufflevector(v, v, 1, 0);
    }
}
// The even elements of a with the odd elements of b.
template <class T>
ZOR_FFT_INLINE T blend_pairs(T a, T b) {
    if constexpr (kLanes<T> == 4) {
        return __builtin_shufflevector(a, b, 0, 5, 2, 7);
    } else if constexpr (kLanes<T> == 8) {
        return __builtin_shufflevector(a, b, 0, 9, 2, 11, 4, 13, 6, 15);
    } else {
        static_assert(kLanes<T> == 2);
        return __builtin_shufflevector(a, b, 0, 3);
    }
}
// v with its lanes in the reverse order.
template <class T>
ZOR_FFT_INLINE T reverse_lanes(T v) {
    if constexpr (kLanes<T> == 1) {
        return v;
    } else if constexpr (kLanes<T> == 2) {
        return __builtin_shufflevector(v, v, 1, 0);
    } else if constexpr (kLanes<T> == 4) {
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
    } else {
        return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
    }
}
// Lane l from a[l][q] (twiddles of W term indices).
template <class T, int R>
ZOR_FFT_INLINE T pack_lanes(const double (*a)[R], int q) {
    if constexpr (kLanes<T> == 1) {
        return a[0][q];
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = a[l][q];
        return v;
    }
}
template <class T>
ZOR_FFT_INLINE T splat_lanes(double a) {
    if constexpr (kLanes<T> == 1) {
        return a;
    } else {
        T v;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) v[l] = a;
        return v;
    }
}

// ------------------------------------------ twiddles of the real passes
// The real passes take their cosines and sines from the polynomial below
// rather than the run-time library: it runs on all lanes at once, gives the
// same bits on every path and stays within one unit in the last place.

// The bits of the lanes of T are LaneBits<T>::type (frame/simd.h).
template <class T>
ZOR_FFT_INLINE typename LaneBits<T>::type bits_of(T v) {
    typename LaneBits<T>::type b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
template <class T>
ZOR_FFT_INLINE T from_bits(typename LaneBits<T>::type b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}
// All ones in the lanes where a < b, zero elsewhere.
template <class T>
ZOR_FFT_INLINE typename LaneBits<T>::type less_mask(T a, T b) {
    if constexpr (kLanes<T> == 1)
        return a < b ? -1LL : 0LL;
    else
        return a < b;
}
// a where mask is set, else b.
template <class T>
ZOR_FFT_INLINE T lane_select(typename LaneBits<T>::type mask, T a, T b) {
    return from_bits<T>((mask & bits_of(a)) | (~mask & bits_of(b)));
}

// Lower ends of the bands of reduced_sincos: 0.3 as cut, and just above
// 0.78125.
inline constexpr long long kSincosBand1 = 0x3FD3333300000000LL;
inline constexpr long long kSincosBand2 = 0x3FE9000100000000LL;

// Sine and cosine of x + y for |x| <= pi/4 and |y| at most half an ulp of
// x: minimax polynomials in x^2 of degree 13 (sine) and 14 (cosine), with
// the tail y entering to first order. Above |x| = 0.3 the cosine subtracts
// a short part of x^2/2 from 1 first, so that 1 - x^2/2 loses nothing to
// cancellation.
//
// Band (0, 1, 2: below 0.3, up to 0.78125, above) says which of the three
// values of q every lane takes when the caller knows it; -1 picks per lane.
template <class T, int Band = -1>
ZOR_FFT_INLINE void reduced_sincos(T x, T y, T *sn, T *cs) {
    using B = typename LaneBits<T>::type;
    constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                     kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                     kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
    constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                     kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                     kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;
    const T z = x * x;
    const T v = z * x;
    const T rs = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    *sn = x - ((z * (0.5 * y - v * rs) - y) - v * kS1);
    const T rc = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    // q = x^2/4 cut to its high 32 bits for 0.3 <= x <= 0.78125, 0.28125
    // above, 0 below (x >= 0 here).
    const B xb = bits_of(x);
    const T quarter = from_bits<T>((xb - 0x0020000000000000LL) & static_cast<long long>(0xFFFFFFFF00000000ULL));
    T qx;
    if constexpr (Band == 0) {
        qx = T{} + 0.0;
    } else if constexpr (Band == 1) {
        qx = quarter;
    } else if constexpr (Band == 2) {
        qx = T{} + 0.28125;
    } else {
        const T lo_bound = from_bits<T>(B{} + kSincosBand1);
        const T hi_bound = from_bits<T>(B{} + kSincosBand2);
        qx = lane_select<T>(less_mask<T>(x, lo_bound), T{} + 0.0,
                            lane_select<T>(less_mask<T>(x, hi_bound), quarter, T{} + 0.28125));
    }
    const T hz = 0.5 * z - qx;
    const T a = 1.0 - qx;
    *cs = a - (hz - (z * rc - x * y));
}

// Cosine and sine of theta, 0 <= theta <= pi/2. Above pi/4 the argument is
// reflected to pi/2 - theta, whose leading part is exact (the two numbers
// are within a factor of two) and whose tail carries the rest of pi/2.
inline constexpr double kPio2Hi = 1.57079632679489655800e+00;  // pi/2 rounded
inline constexpr double kPio2Lo = 6.12323399573676603587e-17;  // pi/2 - kPio2Hi
template <class T>
ZOR_FFT_INLINE void twiddle_sincos(T theta, T *c, T *s) {
    const auto big = less_mask<T>(T{} + 0.5 * kPio2Hi, theta);
    const T d = kPio2Hi - theta;
    const T hi = d + kPio2Lo;
    const T lo = kPio2Lo - (hi - d);
    T sn, cs;
    reduced_sincos<T>(lane_select<T>(big, hi, theta), lane_select<T>(big, lo, T{} + 0.0), &sn, &cs);
    *s = lane_select<T>(big, cs, sn);
    *c = lane_select<T>(big, sn, cs);
}

// Whether every lane, or no lane, of a mask is set.
template <class T>
ZOR_FFT_INLINE bool every_lane(typename LaneBits<T>::type m) {
    if constexpr (kLanes<T> == 1) {
        return m != 0;
    } else {
        bool all = true;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) all = all && m[l] != 0;
        return all;
    }
}
template <class T>
ZOR_FFT_INLINE bool no_lane(typename LaneBits<T>::type m) {
    if constexpr (kLanes<T> == 1) {
        return m == 0;
    } else {
        bool none = true;
        ZOR_FFT_UNROLL
        for (int l = 0; l < kLanes<T>; ++l) none = none && m[l] == 0;
        return none;
    }
}

// reduced_sincos(x, y) with its band chosen once when all lanes share it.
template <class T>
ZOR_FFT_INLINE void reduced_sincos_banded(T x, T y, T *sn, T *cs) {
    using B = typename LaneBits<T>::type;
    const auto below1 = less_mask<T>(x, from_bits<T>(B{} + kSincosBand1));
    const auto below2 = less_mask<T>(x, from_bits<T>(B{} + kSincosBand2));
    if (every_lane<T>(below1))
        reduced_sincos<T, 0>(x, y, sn, cs);
    else if (no_lane<T>(below1) && every_lane<T>(below2))
        reduced_sincos<T, 1>(x, y, sn, cs);
    else if (no_lane<T>(below2))
        reduced_sincos<T, 2>(x, y, sn, cs);
    else
        reduced_sincos<T>(x, y, sn, cs);
}

// twiddle_sincos with the choices that are the same on every lane made once
// for all of them: the lanes of a run of neighbouring term indices mostly
// share the reflection and the band, and a choice made once saves its
// selections. Each lane gets the operations twiddle_sincos gives it.
template <class T>
ZOR_FFT_INLINE void twiddle_sincos_uniform(T theta, T *c, T *s) {
    const auto big = less_mask<T>(T{} + 0.5 * kPio2Hi, theta);
    if (no_lane<T>(big)) {
        reduced_sincos_banded<T>(theta, T{} + 0.0, s, c);
    } else if (every_lane<T>(big)) {
        const T d = kPio2Hi - theta;
        const T hi = d + kPio2Lo;
        const T lo = kPio2Lo - (hi - d);
        reduced_sincos_banded<T>(hi, lo, c, s);
    } else {
        twiddle_sincos<T>(theta, c, s);
    }
}

}  // namespace zor::fft::single::ZOR_ISA_NS
