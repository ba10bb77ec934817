// The exact route of the triangulation's predicates (exact_predicates.h).
//
// Every finite double is an integer times a power of two, m 2^e with m odd
// (or zero) and -1074 <= e <= 971. With emin the least such e among the
// coordinates of one predicate, each coordinate is the integer m 2^(e -
// emin) times 2^emin, and the predicate's sign is that of the same
// polynomial in those integers. They have at most 53 + 2045 = 2098 bits,
// their differences 2099, products of two differences 4198 and products of
// four 8396 (a sum of two such adds one bit): fixed arrays of 64-bit limbs
// on the stack hold them, and the arithmetic runs over the limbs in use
// only, so that coordinates of like size cost a few limbs.
#include "fitting/exact_predicates.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zor::fitting {

namespace {

using Limb = std::uint64_t;

// A signed integer of up to N limbs, least significant first: magnitude in
// w[0..n-1] (w[n-1] != 0 when n > 0), sign -1, 0 or 1.
template <int N>
struct Big {
    Limb w[N];
    int n = 0;
    int sign = 0;
};

// Limbs for the coordinates and their differences (2099 bits), products
// of two and sums of them (4199 bits), products of two such sums and sums
// of them (8399 bits).
constexpr int kOne = 34, kTwo = 68, kFour = 136;

int compare_magnitudes(const Limb *a, int na, const Limb *b, int nb) noexcept {
    if (na != nb) return na < nb ? -1 : 1;
    for (int i = na - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// r = a + b (magnitudes); returns the limbs of r. r aliases neither.
int add_magnitudes(Limb *r, const Limb *a, int na, const Limb *b, int nb) noexcept {
    if (na < nb) {
        const Limb *t = a;
        a = b, b = t;
        const int tn = na;
        na = nb, nb = tn;
    }
    Limb carry = 0;
    for (int i = 0; i < na; ++i) {
        const Limb bi = i < nb ? b[i] : 0;
        const Limb s = a[i] + bi;
        const Limb c1 = s < a[i] ? 1 : 0;
        r[i] = s + carry;
        carry = c1 | (r[i] < s ? 1 : 0);
    }
    if (carry != 0) {
        r[na] = carry;
        return na + 1;
    }
    return na;
}

// r = a - b for magnitudes a >= b; returns the limbs of r.
int subtract_magnitudes(Limb *r, const Limb *a, int na, const Limb *b, int nb) noexcept {
    Limb borrow = 0;
    for (int i = 0; i < na; ++i) {
        const Limb bi = i < nb ? b[i] : 0;
        const Limb d = a[i] - bi;
        const Limb b1 = a[i] < bi ? 1 : 0;
        r[i] = d - borrow;
        borrow = b1 | (d < borrow ? 1 : 0);
    }
    int n = na;
    while (n > 0 && r[n - 1] == 0) --n;
    return n;
}

// r = a + sgn b.
template <int N, int A, int B>
void add(Big<N> &r, const Big<A> &a, const Big<B> &b, int sgn) noexcept {
    const int bs = b.sign * sgn;
    if (b.sign == 0) {
        std::memcpy(r.w, a.w, sizeof(Limb) * static_cast<unsigned>(a.n));
        r.n = a.n, r.sign = a.sign;
        return;
    }
    if (a.sign == 0) {
        std::memcpy(r.w, b.w, sizeof(Limb) * static_cast<unsigned>(b.n));
        r.n = b.n, r.sign = bs;
        return;
    }
    if (a.sign == bs) {
        r.n = add_magnitudes(r.w, a.w, a.n, b.w, b.n);
        r.sign = bs;
        return;
    }
    const int c = compare_magnitudes(a.w, a.n, b.w, b.n);
    if (c == 0) {
        r.n = 0, r.sign = 0;
    } else if (c > 0) {
        r.n = subtract_magnitudes(r.w, a.w, a.n, b.w, b.n);
        r.sign = a.sign;
    } else {
        r.n = subtract_magnitudes(r.w, b.w, b.n, a.w, a.n);
        r.sign = bs;
    }
}

// r = a b.
template <int N, int A, int B>
void multiply(Big<N> &r, const Big<A> &a, const Big<B> &b) noexcept {
    if (a.sign == 0 || b.sign == 0) {
        r.n = 0, r.sign = 0;
        return;
    }
    const int n = a.n + b.n;
    for (int i = 0; i < n; ++i) r.w[i] = 0;
    for (int i = 0; i < a.n; ++i) {
        Limb carry = 0;
        for (int j = 0; j < b.n; ++j) {
            const unsigned __int128 t =
                static_cast<unsigned __int128>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        r.w[i + b.n] = carry;
    }
    r.n = r.w[n - 1] == 0 ? n - 1 : n;
    r.sign = a.sign * b.sign;
}

// A double as sign, odd integer m and exponent e with v = sign m 2^e.
struct Split {
    Limb m;
    int e, sign;
};

Split split(double v) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    Limb m = bits & ((Limb{1} << 52) - 1);
    int e = -1074;
    if (field != 0) m |= Limb{1} << 52, e = field - 1075;
    if (m == 0) return Split{0, 0, 0};
    const int tz = std::countr_zero(m);
    return Split{m >> tz, e + tz, (bits >> 63) != 0 ? -1 : 1};
}

// The least exponent of the non-zero values among v[0..count-1].
int least_exponent(const Split s[], int count) noexcept {
    int emin = 1 << 20;
    for (int i = 0; i < count; ++i)
        if (s[i].sign != 0 && s[i].e < emin) emin = s[i].e;
    return emin;
}

// r = s.m 2^(s.e - emin), signed.
void load(Big<kOne> &r, const Split &s, int emin) noexcept {
    if (s.sign == 0) {
        r.n = 0, r.sign = 0;
        return;
    }
    const int shift = s.e - emin, limb = shift / 64, bit = shift % 64;
    for (int i = 0; i < limb; ++i) r.w[i] = 0;
    r.w[limb] = s.m << bit;
    const Limb high = bit == 0 ? 0 : s.m >> (64 - bit);
    r.w[limb + 1] = high;
    r.n = high != 0 ? limb + 2 : limb + 1;
    r.sign = s.sign;
}

}  // namespace

int product_pair_sign_exact(const double v[8], int sgn) noexcept {
    Split s[8];
    for (int i = 0; i < 8; ++i) s[i] = split(v[i]);
    const int emin = least_exponent(s, 8);
    Big<kOne> c[8], d[4];
    for (int i = 0; i < 8; ++i) load(c[i], s[i], emin);
    for (int i = 0; i < 4; ++i) add(d[i], c[2 * i], c[2 * i + 1], -1);
    Big<kTwo> p, q, sum;
    multiply(p, d[0], d[1]);
    multiply(q, d[2], d[3]);
    add(sum, p, q, sgn);
    return sum.sign;
}

Integer swap_decision_exact(const double x[4], const double y[4]) noexcept {
    // Coordinates in the order x(in1), x(in2), x(io1), x(io2), then y.
    Split s[8];
    for (int i = 0; i < 4; ++i) s[i] = split(x[i]), s[4 + i] = split(y[i]);
    const int emin = least_exponent(s, 8);
    Big<kOne> c[8];
    for (int i = 0; i < 8; ++i) load(c[i], s[i], emin);
    enum { in1 = 0, in2 = 1, io1 = 2, io2 = 3 };
    Big<kOne> dx11, dx12, dx22, dx21, dy11, dy12, dy22, dy21;
    add(dx11, c[io1], c[in1], -1), add(dx12, c[io2], c[in1], -1);
    add(dx22, c[io2], c[in2], -1), add(dx21, c[io1], c[in2], -1);
    add(dy11, c[4 + io1], c[4 + in1], -1), add(dy12, c[4 + io2], c[4 + in1], -1);
    add(dy22, c[4 + io2], c[4 + in2], -1), add(dy21, c[4 + io1], c[4 + in2], -1);
    Big<kTwo> p, q, cos1, cos2, sin1, sin2;
    multiply(p, dx11, dx12), multiply(q, dy11, dy12), add(cos1, p, q, 1);
    multiply(p, dx22, dx21), multiply(q, dy22, dy21), add(cos2, p, q, 1);
    if (cos1.sign >= 0 && cos2.sign >= 0) return 0;
    if (cos1.sign < 0 && cos2.sign < 0) return 1;
    multiply(p, dx11, dy12), multiply(q, dx12, dy11), add(sin1, p, q, -1);
    multiply(p, dx22, dy21), multiply(q, dx21, dy22), add(sin2, p, q, -1);
    Big<kFour> a, b, sum;
    multiply(a, sin1, cos2);
    multiply(b, cos1, sin2);
    add(sum, a, b, 1);
    return sum.sign < 0 ? 1 : 0;
}

}  // namespace zor::fitting
