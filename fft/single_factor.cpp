// Factorisation of the length and the mixed-radix digit reversal shared by
// the transforms of one sequence.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "frame/alloc.h"
#include "frame/simd.h"
#include "zorvane/c06.h"

namespace zor::fft {
namespace {

// Largest number of prime factors, counted with multiplicity.
constexpr int kMaxFactors = 20;

// Square-free parts up to this many groups are permuted with a bitmap of
// visited groups on the stack (4 KB).
constexpr std::uint64_t kMarkedGroups = 32768;

// Positions of the fastest digits of the palindromic stage handled from a
// table of partner offsets (2 KB on the stack).
constexpr std::size_t kInner = 256;

// The digit reversal runs in two stages. Stage one exchanges pairs over the
// palindromic digits of sym (an involution); stage two permutes the groups
// of the square-free middle digit (the reversal over its primes).
//
// Tiles of the palindromic stage: the fastest digits whose product A
// reaches kTileMin (and stays within kTileMax) index the A elements of a
// tile row, the same digits mirrored at the top index its A rows. Rows lie
// n / A apart, often at the same cache set, so few rows serve best: for the
// element-by-element exchanges, 4 measured faster than 8 and 16 at n =
// 65536; the register blocks take 8 (a row per cache line), faster there
// than 4 and 16.
constexpr std::size_t kTileMin = 4;
constexpr std::size_t kTileMax = 32;

// Lengths up to which c06ecy moves the blocks of both arrays in one sweep.
// Their tile rows lie at most 2 KB apart, so the tiles of both arrays share
// the cache sets without overfilling them, and one sweep spares the second
// sweep's index work (24% less time at 1024, 18% at 2048). At 4096 the rows
// lie 4 KB apart, in one set, and one sweep took 3.7 times as long as two.
constexpr Integer kBothArraysMax = 2048;

// Lengths from which the register blocks take the partner tiles side by
// side (arrays beyond the first-level cache): 7% less time at 16384, 20% at
// 65536, 14% at 2^20; about 20% more at 4096 and 8192, where every line
// stays at hand anyway.
constexpr std::size_t kSlowDigitInnerFrom = 16384;

// The reversals of a tile's A = rad[0] ... rad[a-1] positions: P over the
// radices rad[0..a-1] (fastest first), Q over the mirrored rad[a-1..0],
// each digit given the weight of the reversed order. Built digit by digit
// from the shorter tables (one division per digit: the divisions of a
// digit-by-digit extraction cost more than the short tiles' moves).
void tile_reversals(const std::size_t *rad, int a, std::size_t A, std::size_t *P, std::size_t *Q) {
    P[0] = Q[0] = 0;
    std::size_t span = 1, wp = A;
    for (int k = 0; k < a; ++k) {
        wp /= rad[k];
        for (std::size_t d = 1; d < rad[k]; ++d)
            for (std::size_t u = 0; u < span; ++u) P[d * span + u] = P[u] + d * wp;
        span *= rad[k];
    }
    span = 1;
    std::size_t wq = A;
    for (int k = 0; k < a; ++k) {
        const std::size_t r = rad[a - 1 - k];
        wq /= r;
        for (std::size_t d = 1; d < r; ++d)
            for (std::size_t u = 0; u < span; ++u) Q[d * span + u] = Q[u] + d * wq;
        span *= r;
    }
}

// Swaps the 2 x 2 block at rows p, p + down with the one at q, q + down,
// transposing both; p == q transposes one block in place.
inline void trade_transposed(double *p, double *q, std::size_t down) {
    using v2 = VecOf<2>::type;
    v2 a0, a1, b0, b1;
    load(a0, p);
    load(a1, p + down);
    load(b0, q);
    load(b1, q + down);
    store(p, __builtin_shufflevector(b0, b1, 0, 2));
    store(p + down, __builtin_shufflevector(b0, b1, 1, 3));
    store(q, __builtin_shufflevector(a0, a1, 0, 2));
    store(q + down, __builtin_shufflevector(a0, a1, 1, 3));
}

// The palindromic stage of one array (or of x and y alike, y not null) in
// 2 x 2 blocks, when the fastest radix is 2; returns false (having done
// nothing) otherwise. The tiles are those of digit_reverse_tiled (A rows
// of A elements, A = 8 where the digits allow). With rad[0] = 2, lo and lo + 1 (lo even) have partners in
// rows P[lo] and P[lo] + A/2, and hi and hi + A/2 (hi < A/2) in columns
// Q[hi] and Q[hi] + 1 (Q[hi] even): two pairs of neighbours in two rows of
// one tile trade places with two pairs of neighbours in two rows of the
// partner tile, transposed. Each block is two loads, two shuffles and two
// stores per side instead of a swap per element.
bool reverse_palindromic_blocks(double *x, double *y, std::size_t n, const std::size_t *rad, int levels) {
    if (levels < 4 || rad[0] != 2) return false;
    std::size_t A = 1;
    int a = 0;
    while (2 * (a + 1) <= levels && A < 8 && A * rad[a] <= kTileMax) A *= rad[a++];
    if (A < kTileMin) return false;
    std::size_t P[kTileMax], Q[kTileMax];
    tile_reversals(rad, a, A, P, Q);
    const int dm = levels - 2 * a;
    std::size_t mr[kMaxFactors], w[kMaxFactors], g[kMaxFactors] = {};
    std::size_t M = 1;
    for (int k = dm - 1; k >= 0; --k) {
        mr[k] = rad[a + k];
        w[k] = M;
        M *= mr[k];
    }
    const std::size_t nA = n / A, h = A / 2, down = nA * h;
    auto trade = [down](double *p, double *q) { trade_transposed(p, q, down); };
    auto pair = [&](std::size_t mid, std::size_t rmid) {
        if (mid > rmid) return;
        double *tile = x + A * mid, *partner = x + A * rmid;
        for (std::size_t hi = 0; hi < h; ++hi) {
            double *row = tile + nA * hi, *col = partner + Q[hi];
            for (std::size_t lo = 0; lo < A; lo += 2) {
                // Within one tile each pair of blocks is traded once, from
                // the block of the lower position.
                if (mid == rmid && nA * P[lo] + Q[hi] < nA * hi + lo) continue;
                trade(row + lo, col + nA * P[lo]);
                if (y != nullptr) trade(y + (row - x) + lo, y + (col - x) + nA * P[lo]);
            }
        }
    };
    // From kSlowDigitInnerFrom on, the slowest middle digit (radix rs) runs
    // innermost: its tiles lie M / rs apart, their partners side by side,
    // so that a cache line the rows of two neighbouring partner tiles share
    // (rows not aligned to lines) serves both while it is at hand. The
    // odometer runs over the other digits.
    const bool slow_inner = dm > 0 && n >= kSlowDigitInnerFrom;
    const int outer = slow_inner ? dm - 1 : dm;
    const std::size_t rs = slow_inner ? mr[dm - 1] : 1, far = M / rs;
    std::size_t rbase = 0;
    for (std::size_t m = 0; m < far; ++m) {
        for (std::size_t j = 0; j < rs; ++j) pair(m + j * far, rbase + j);
        for (int k = 0; k < outer; ++k) {
            rbase += w[k];
            if (++g[k] < mr[k]) break;
            g[k] = 0;
            rbase -= mr[k] * w[k];
        }
    }
    return true;
}

// The palindromic stage of one array when the tiles are one digit wide:
// the fastest radix A = rad[0] alone reaches kTileMin (5 to 19). Then P
// and Q are the identity and a tile trades places with its partner
// transposed, element (hi, lo) with (lo, hi): 2 x 2 blocks go through
// registers and, for odd A, the last row and column element by element.
// Returns false (having done nothing) for other digits.
bool reverse_palindromic_transposes(double *x, std::size_t n, const std::size_t *rad, int levels) {
    const std::size_t A = rad[0];
    if (levels < 2 || A < kTileMin || A > kTileMax) return false;
    const int dm = levels - 2;
    std::size_t mr[kMaxFactors], w[kMaxFactors], g[kMaxFactors] = {};
    std::size_t M = 1;
    for (int k = dm - 1; k >= 0; --k) {
        mr[k] = rad[1 + k];
        w[k] = M;
        M *= mr[k];
    }
    const std::size_t nA = n / A, even = A & ~std::size_t{1};
    auto trade = [nA](double *p, double *q) { trade_transposed(p, q, nA); };
    std::size_t rmid = 0;
    for (std::size_t mid = 0; mid < M; ++mid) {
        if (mid <= rmid) {
            double *tile = x + A * mid, *partner = x + A * rmid;
            const bool self = mid == rmid;
            for (std::size_t hi = 0; hi < even; hi += 2)
                for (std::size_t lo = self ? hi : 0; lo < even; lo += 2)
                    trade(tile + nA * hi + lo, partner + nA * lo + hi);
            if (A != even) {
                // Row A - 1 against column A - 1 of the partner, then column
                // A - 1 (above that row) against row A - 1 of the partner.
                const std::size_t e = A - 1;
                for (std::size_t lo = 0; lo < A; ++lo) {
                    if (self && lo == e) continue;
                    std::swap(tile[nA * e + lo], partner[nA * lo + e]);
                }
                if (!self)
                    for (std::size_t hi = 0; hi < e; ++hi) std::swap(tile[nA * hi + e], partner[nA * e + hi]);
            }
        }
        for (int k = 0; k < dm; ++k) {
            rmid += w[k];
            if (++g[k] < mr[k]) break;
            g[k] = 0;
            rmid -= mr[k] * w[k];
        }
    }
    return true;
}

// Stage one of one array (or of x and y, y not null) in registers, for the
// digits of sym as c06eaz writes them: by blocks or by transposes; false
// (having done nothing) when neither applies, true also when there is no
// palindromic stage.
bool reverse_palindromic_in_registers(double *x, double *y, Integer n, const Integer sym[]) {
    std::size_t rad[kMaxFactors];
    int levels = 0;
    while (levels < kMaxFactors && sym[levels] != 0) {
        rad[levels] = static_cast<std::size_t>(sym[levels]);
        ++levels;
    }
    if (levels == 0 || reverse_palindromic_blocks(x, y, static_cast<std::size_t>(n), rad, levels)) return true;
    if (!reverse_palindromic_transposes(x, static_cast<std::size_t>(n), rad, levels)) return false;
    if (y != nullptr) reverse_palindromic_transposes(y, static_cast<std::size_t>(n), rad, levels);
    return true;
}

// The palindromic stage in tiles, when the digits allow it; returns false
// (having done nothing) otherwise. Position i = lo + A mid + (n / A) hi
// (lo the fastest digits, hi the mirrored slowest) has the partner
// j = Q(hi) + A rmid + (n / A) P(lo), with P, Q the reversals over the
// outer digits and rmid the reversal of mid over the middle digits. Each
// tile (A rows of A consecutive elements) is exchanged with its partner
// tile in one go, so that the few cache lines of the two tiles serve all
// their elements, instead of each element's partner lying in a line of its
// own.
template <class Swap>
bool digit_reverse_tiled(std::size_t n, const std::size_t *rad, int levels, Swap &swap) {
    std::size_t A = 1;
    int a = 0;
    while (a < levels && A < kTileMin) A *= rad[a++];
    if (A < kTileMin || A > kTileMax || 2 * a > levels) return false;
    // P(lo): lo's digits (radices rad[0..a-1], fastest first) with the
    // weights of the reversed order; Q the same over the mirrored radices
    // rad[a-1..0] of the top digits.
    std::size_t P[kTileMax], Q[kTileMax];
    tile_reversals(rad, a, A, P, Q);
    // Middle digits rad[a..levels-a-1]: mid counts up, rmid follows as an
    // odometer (weight w[k] of digit k in rmid is the product of the middle
    // radices after k).
    const int dm = levels - 2 * a;
    std::size_t mr[kMaxFactors], w[kMaxFactors], g[kMaxFactors] = {};
    std::size_t M = 1;
    for (int k = dm - 1; k >= 0; --k) {
        mr[k] = rad[a + k];
        w[k] = M;
        M *= mr[k];
    }
    const std::size_t nA = n / A;
    std::size_t rmid = 0;
    for (std::size_t mid = 0; mid < M; ++mid) {
        if (mid < rmid) {
            for (std::size_t hi = 0; hi < A; ++hi) {
                const std::size_t row = A * mid + nA * hi, col = Q[hi] + A * rmid;
                for (std::size_t lo = 0; lo < A; ++lo) swap(row + lo, col + nA * P[lo]);
            }
        } else if (mid == rmid) {
            for (std::size_t hi = 0; hi < A; ++hi) {
                const std::size_t row = A * mid + nA * hi, col = Q[hi] + A * rmid;
                for (std::size_t lo = 0; lo < A; ++lo) {
                    const std::size_t i = row + lo, j = col + nA * P[lo];
                    if (i < j) swap(i, j);
                }
            }
        }
        for (int k = 0; k < dm; ++k) {
            rmid += w[k];
            if (++g[k] < mr[k]) break;
            g[k] = 0;
            rmid -= mr[k] * w[k];
        }
    }
    return true;
}

// Stage one: exchanges the pairs of the palindromic digits of sym (an
// involution, so each pair is exchanged once).
template <class Swap>
void reverse_palindromic(Integer n, const Integer sym[], Swap &swap) {
    if (sym[0] != 0) {
        // Position i has digits d_k (k = 0 fastest) with weights w_k in i
        // (the product of the radices before k) and step_k in its partner j.
        std::size_t rad[kMaxFactors], step[kMaxFactors], digit[kMaxFactors] = {};
        int levels = 0;
        std::size_t rest = static_cast<std::size_t>(n);
        while (levels < kMaxFactors && sym[levels] != 0) {
            rad[levels] = static_cast<std::size_t>(sym[levels]);
            step[levels] = rest / rad[levels];
            rest = step[levels];
            ++levels;
        }
        if (!digit_reverse_tiled(static_cast<std::size_t>(n), rad, levels, swap)) {
            // The fastest levels, up to kInner positions, run from a table of
            // their partners' offsets; the outer levels form an odometer whose
            // reading jbase is the partner of ibase.
            std::size_t inner[kInner];
            std::size_t span = 1;
            int k0 = 0;
            inner[0] = 0;
            for (; k0 < levels && span * rad[k0] <= kInner; ++k0) {
                for (std::size_t d = 1; d < rad[k0]; ++d)
                    for (std::size_t u = 0; u < span; ++u) inner[d * span + u] = inner[u] + d * step[k0];
                span *= rad[k0];
            }
            std::size_t ibase = 0, jbase = 0;
            for (;;) {
                // Branch-free exchange: a position whose partner lies below it
                // was exchanged already and is swapped with itself.
                for (std::size_t u = 0; u < span; ++u) {
                    const std::size_t i = ibase + u, j = jbase + inner[u];
                    swap(i, i < j ? j : i);
                }
                ibase += span;
                int k = k0;
                for (; k < levels; ++k) {
                    jbase += step[k];
                    if (++digit[k] < rad[k]) break;
                    digit[k] = 0;
                    jbase -= rad[k] * step[k];
                }
                if (k >= levels) break;
            }
        }
    }
}

// Stage two in place: group c (K rows of K elements, F K apart) receives
// group rho(c), rho reversing c's digits over the primes of sqfree. Needs
// no workspace; used when the copy of reverse_square_free_copy is
// refused.
template <class Swap>
void reverse_square_free_in_place(Integer n, Integer sqprod, const Integer sqfree[], Swap &swap) {
    const std::size_t K = static_cast<std::size_t>(sqprod);
    const std::size_t F = static_cast<std::size_t>(n) / (K * K);
    // rho(c): the reversal of c over the primes, formed from the digits
    // of c (so no intermediate exceeds F). Digit k is (c / P_k) mod p_k
    // with P_k the product of the primes before p_k; the quotients come
    // from the high half of c M with M = floor(2^64 / d) + 1, exact for
    // c < 2^32 and d < 2^32, and all digits are extracted independently.
    std::uint64_t prime[kMaxFactors], weight[kMaxFactors], inv_prefix[kMaxFactors], inv_prime[kMaxFactors];
    int t = 0;
    std::uint64_t w = F, prefix = 1;
    auto reciprocal = [](std::uint64_t d) {
        return d == 1 ? 0 : static_cast<std::uint64_t>(~std::uint64_t{0} / d) + 1;
    };
    while (t < kMaxFactors && sqfree[t] != 0) {
        prime[t] = static_cast<std::uint64_t>(sqfree[t]);
        w /= prime[t];
        weight[t] = w;
        inv_prefix[t] = reciprocal(prefix);
        inv_prime[t] = reciprocal(prime[t]);
        prefix *= prime[t];
        ++t;
    }
    auto quotient = [](std::uint64_t c, std::uint64_t inv, bool by_one) {
        return by_one ? c : static_cast<std::uint64_t>((static_cast<unsigned __int128>(c) * inv) >> 64);
    };
    auto rho = [&](std::uint64_t c) {
        std::uint64_t r = 0;
        for (int k = 0; k < t; ++k) {
            const std::uint64_t q = quotient(c, inv_prefix[k], k == 0);
            const std::uint64_t d = q - prime[k] * quotient(q, inv_prime[k], false);
            r += d * weight[k];
        }
        return r;
    };
    const std::size_t stride = F * K;
    auto swap_groups = [&](std::uint64_t c, std::uint64_t e) {
        for (std::size_t b = 0; b < K; ++b) {
            const std::size_t pc = K * c + b * stride, pe = K * e + b * stride;
            for (std::size_t a = 0; a < K; ++a) swap(pc + a, pe + a);
        }
    };
    if (F <= kMarkedGroups) {
        // Small enough to mark visited groups in a fixed bitmap: each
        // cycle of rho is walked once from its least member, one rho per
        // group instead of a chain per group.
        std::uint64_t seen[kMarkedGroups / 64] = {};
        for (std::uint64_t c = 1; c + 1 < F; ++c) {
            if ((seen[c / 64] >> (c % 64)) & 1) continue;
            std::uint64_t cur = c, next = rho(c);
            while (next != c) {
                swap_groups(cur, next);
                seen[next / 64] |= std::uint64_t{1} << (next % 64);
                cur = next;
                next = rho(cur);
            }
        }
        return;
    }
    // Otherwise the group that belongs at c is found by following the
    // chain past the groups already placed.
    for (std::uint64_t c = 1; c + 3 <= F; ++c) {
        std::uint64_t e = rho(c);
        while (e < c) e = rho(e);
        if (e != c) swap_groups(c, e);
    }
}

// Stage two through a copy: each slab of F K consecutive elements (K
// rows of groups) is copied to tmp (F K elements) and every group of it
// gathered from the copy. c's digits count up as an odometer, its reversal
// rho(c) following in step, so no digit is ever divided out. The groups go
// in tiles: the fastest digits of c (product S) run along the written rows
// and its slowest digits (product E), the fastest of rho(c), along the
// rows read, so that the few cache lines of a tile serve all its elements
// on both sides. Offsets within a tile come from small tables.
constexpr std::size_t kGroupSide = 32;

void reverse_square_free_copy(double *x, Integer n, Integer sqprod, const Integer sqfree[], double *tmp) {
    using v2 = VecOf<2>::type;
    const std::size_t K = static_cast<std::size_t>(sqprod);
    const std::size_t F = static_cast<std::size_t>(n) / (K * K);
    const std::size_t slab = F * K;
    // Digit k of c has the weight place[k] in c and weight[k] in rho(c).
    std::size_t prime[kMaxFactors], weight[kMaxFactors], place[kMaxFactors], digit[kMaxFactors] = {};
    int t = 0;
    std::size_t w = F, pl = 1;
    while (t < kMaxFactors && sqfree[t] != 0) {
        prime[t] = static_cast<std::size_t>(sqfree[t]);
        w /= prime[t];
        weight[t] = w;
        place[t] = pl;
        pl *= prime[t];
        ++t;
    }
    // Digits 0..s-1 along the rows written (rin: their share of rho), digits
    // e..t-1 along the rows read (rlast: their share of rho, v P_e their
    // share of c); at least one digit on each side.
    std::size_t rin[kGroupSide], rlast[kGroupSide];
    std::size_t S = 1, E = 1;
    int s = 0, e = t;
    rin[0] = rlast[0] = 0;
    for (; s < t - 1; ++s) {
        if (s > 0 && S * prime[s] > kGroupSide) break;
        for (std::size_t d = 1; d < prime[s]; ++d)
            for (std::size_t u = 0; u < S; ++u) rin[d * S + u] = rin[u] + d * weight[s];
        S *= prime[s];
    }
    // rlast counts v over the digits e..t-1, fastest (digit e) first.
    for (; e - 1 >= s; --e) {
        if (e < t && E * prime[e - 1] > kGroupSide) break;
        // Digit e - 1 becomes the fastest of v: the earlier ones move up.
        const std::size_t p = prime[e - 1];
        for (std::size_t u = E; u-- > 0;)
            for (std::size_t d = p; d-- > 0;) rlast[u * p + d] = rlast[u] + d * weight[e - 1];
        E *= p;
    }
    const std::size_t Pe = place[e];
    for (std::size_t b = 0; b < K; ++b) {
        double *row = x + b * slab;
        std::memcpy(tmp, row, slab * sizeof(double));
        std::size_t cmid = 0, rmid = 0;
        for (;;) {
            for (std::size_t v = 0; v < E; ++v) {
                double *to = row + K * (cmid + v * Pe);
                const std::size_t from = rmid + rlast[v];
                if (K == 1) {
                    for (std::size_t u = 0; u < S; ++u) to[u] = tmp[from + rin[u]];
                } else {
                    // Rows of K elements, mostly short: copied in line, two
                    // at a time.
                    for (std::size_t u = 0; u < S; ++u) {
                        double *o = to + K * u;
                        const double *i = tmp + K * (from + rin[u]);
                        std::size_t a = 0;
                        for (; a + 2 <= K; a += 2) {
                            v2 vv;
                            load(vv, i + a);
                            store(o + a, vv);
                        }
                        if (a < K) o[a] = i[a];
                    }
                }
            }
            int k = s;
            for (; k < e; ++k) {
                cmid += place[k];
                rmid += weight[k];
                if (++digit[k] < prime[k]) break;
                digit[k] = 0;
                cmid -= prime[k] * place[k];
                rmid -= prime[k] * weight[k];
            }
            if (k >= e) break;
        }
    }
}

// True for the digits p, F, p: one squared prime p and a square-free part F
// of two primes or more.
bool one_square_beside_part(const Integer sym[], const Integer sqfree[]) {
    return sym[0] != 0 && sym[1] != 0 && sym[2] != 0 && sym[3] == 0 && sqfree[0] != 0;
}

// Both stages in one move from a copy of all n elements, for the digits p,
// F, p: element a + K c + K F b (a, b < K = p, c < F) receives the copy's
// element b + K rho(c) + K F a, so each group of K x K elements is its
// partner group transposed (the exchange of the outer digits reverses no
// middle digit, F being one). rho(c) follows c as an odometer; 2 x 2
// blocks go through registers and, for odd K, the last row and column
// element by element. Each element is copied once and moved once, instead
// of an exchange of tiles, a copy and a gather.
void reverse_square_beside_part(double *x, Integer n, Integer sqprod, const Integer sqfree[], double *tmp) {
    using v2 = VecOf<2>::type;
    const std::size_t K = static_cast<std::size_t>(sqprod);
    const std::size_t F = static_cast<std::size_t>(n) / (K * K), R = K * F, even = K & ~std::size_t{1};
    std::size_t prime[kMaxFactors], weight[kMaxFactors], digit[kMaxFactors] = {};
    int t = 0;
    std::size_t w = F;
    while (t < kMaxFactors && sqfree[t] != 0) {
        prime[t] = static_cast<std::size_t>(sqfree[t]);
        w /= prime[t];
        weight[t] = w;
        ++t;
    }
    std::memcpy(tmp, x, static_cast<std::size_t>(n) * sizeof(double));
    std::size_t r = 0;
    for (std::size_t c = 0; c < F; ++c) {
        double *to = x + K * c;
        const double *from = tmp + K * r;
        for (std::size_t b = 0; b < even; b += 2)
            for (std::size_t a = 0; a < even; a += 2) {
                // to[a + R b] = from[b + R a] for the 2 x 2 block at (b, a).
                v2 u0, u1;
                load(u0, from + R * a + b);
                load(u1, from + R * (a + 1) + b);
                store(to + R * b + a, __builtin_shufflevector(u0, u1, 0, 2));
                store(to + R * (b + 1) + a, __builtin_shufflevector(u0, u1, 1, 3));
            }
        if (even != K) {
            const std::size_t e = K - 1;
            for (std::size_t a = 0; a < K; ++a) to[R * e + a] = from[e + R * a];
            for (std::size_t b = 0; b < e; ++b) to[R * b + e] = from[b + R * e];
        }
        for (int k = 0; k < t; ++k) {
            r += weight[k];
            if (++digit[k] < prime[k]) break;
            digit[k] = 0;
            r -= prime[k] * weight[k];
        }
    }
}

// Length of the copy reverse_square_free_copy needs.
std::size_t square_free_slab(Integer n, Integer sqprod) {
    const std::size_t K = static_cast<std::size_t>(sqprod);
    return static_cast<std::size_t>(n) / K;
}

}  // namespace
}  // namespace zor::fft

extern "C" ZOR_API void c06eaz(Integer n, Integer maxprime, Integer maxpow2, Integer fac[], Integer sym[],
                               Integer *sqprod, Integer sqfree[], Integer *status) {
    constexpr int kMax = zor::fft::kMaxFactors;
    Integer square[kMax], single[kMax];
    int ns = 0, nt = 0;
    *sqprod = 1;
    Integer rem = n, d0 = 2;
    while (rem >= 2) {
        Integer d = d0;
        while (d <= maxprime && rem % d != 0) ++d;
        if (d > maxprime) {
            *status = ZE_C06_FACTOR_GT;
            return;
        }
        d0 = d;
        rem /= d;
        const bool twice = rem % d == 0;
        if (twice) rem /= d;
        // Count before recording, so that neither list overflows.
        if (2 * (ns + (twice ? 1 : 0)) + nt + (twice ? 0 : 1) > kMax) {
            *status = ZE_C06_TOO_MANY_FACTORS;
            return;
        }
        if (twice) {
            square[ns++] = d;
            *sqprod *= d;
        } else {
            single[nt++] = d;
        }
    }

    // Pass factors: squares descending, singles ascending, squares ascending.
    int nf = 0;
    for (int k = ns - 1; k >= 0; --k) fac[nf++] = square[k];
    for (int k = 0; k < nt; ++k) fac[nf++] = single[k];
    for (int k = 0; k < ns; ++k) fac[nf++] = square[k];
    fac[nf] = 0;

    // Symmetric digits with the square-free part as one middle digit.
    int nsym = 0;
    if (ns > 0) {
        for (int k = ns - 1; k >= 0; --k) sym[nsym++] = square[k];
        if (nt > 0) {
            Integer f = 1;
            for (int k = 0; k < nt; ++k) f *= single[k];
            sym[nsym++] = f;
        }
        for (int k = 0; k < ns; ++k) sym[nsym++] = square[k];
    }
    sym[nsym] = 0;

    int nq = 0;
    if (nt >= 2)
        for (int k = 0; k < nt; ++k) sqfree[nq++] = single[k];
    sqfree[nq] = 0;

    // Merge runs of 2s into 4s and 8s, cut from the left of each run.
    Integer power = 1;
    for (int k = 0; k < nf; ++k) {
        if (fac[k] != 2) continue;
        power *= 2;
        fac[k] = 1;
        if (power >= maxpow2 || fac[k + 1] != 2) {
            fac[k] = power;
            power = 1;
        }
    }
    *status = 0;
}

extern "C" ZOR_API void c06eay(double x[], Integer n, const Integer sym[], Integer sqprod,
                               const Integer sqfree[]) {
    if (zor::fft::one_square_beside_part(sym, sqfree)) {
        zor::Scratch<double> all(static_cast<std::size_t>(n));
        if (all.ok()) {
            zor::fft::reverse_square_beside_part(x, n, sqprod, sqfree, all.data());
            return;
        }
    }
    auto swap = [x](std::size_t i, std::size_t j) { std::swap(x[i], x[j]); };
    if (!zor::fft::reverse_palindromic_in_registers(x, nullptr, n, sym)) zor::fft::reverse_palindromic(n, sym, swap);
    if (sqfree[0] == 0) return;
    zor::Scratch<double> tmp(zor::fft::square_free_slab(n, sqprod));
    if (tmp.ok())
        zor::fft::reverse_square_free_copy(x, n, sqprod, sqfree, tmp.data());
    else
        zor::fft::reverse_square_free_in_place(n, sqprod, sqfree, swap);
}

extern "C" ZOR_API void c06ecy(double x[], double y[], Integer n, const Integer sym[], Integer sqprod,
                               const Integer sqfree[]) {
    if (zor::fft::one_square_beside_part(sym, sqfree)) {
        zor::Scratch<double> all(static_cast<std::size_t>(n));
        if (all.ok()) {
            zor::fft::reverse_square_beside_part(x, n, sqprod, sqfree, all.data());
            zor::fft::reverse_square_beside_part(y, n, sqprod, sqfree, all.data());
            return;
        }
    }
    auto swap = [x, y](std::size_t i, std::size_t j) {
        std::swap(x[i], x[j]);
        std::swap(y[i], y[j]);
    };
    // In registers array by array from kBothArraysMax on: the rows of a
    // tile lie n / A apart, in few cache sets, and the two arrays' tiles
    // together would overfill them. Element by element both arrays go
    // together, which measured faster at 3^9 and 2^8 9 (the swaps of one
    // array alone gain less than the second sweep costs).
    if (n <= zor::fft::kBothArraysMax) {
        if (!zor::fft::reverse_palindromic_in_registers(x, y, n, sym)) zor::fft::reverse_palindromic(n, sym, swap);
    } else if (zor::fft::reverse_palindromic_in_registers(x, nullptr, n, sym))
        zor::fft::reverse_palindromic_in_registers(y, nullptr, n, sym);
    else
        zor::fft::reverse_palindromic(n, sym, swap);
    if (sqfree[0] == 0) return;
    zor::Scratch<double> tmp(zor::fft::square_free_slab(n, sqprod));
    if (tmp.ok()) {
        zor::fft::reverse_square_free_copy(x, n, sqprod, sqfree, tmp.data());
        zor::fft::reverse_square_free_copy(y, n, sqprod, sqfree, tmp.data());
    } else {
        zor::fft::reverse_square_free_in_place(n, sqprod, sqfree, swap);
    }
}
