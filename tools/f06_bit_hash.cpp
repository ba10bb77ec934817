// Result-bit fingerprint of the matrix kernels: calls every exported f06
// routine over a fixed set of deterministic inputs (shapes, strides,
// options, scalars 0 and 1, NaN and infinite elements) on every instruction
// set this processor runs, and prints two hashes per routine and level:
// of all output bits, and of the same with every NaN read as one pattern.
// Two builds that print the same lines give the same bits on these inputs;
// a restructuring of the kernels is checked by running it before and after.
// Optional arguments: a routine name (or "all") and a level name;
// F06_HASH_TRACE=1 prints a running hash per output array and
// F06_HASH_DUMP=N the bits of the N-th one, to find where two builds part.
//
// Not part of the test suite (it proves nothing by itself); build it against
// a release tree and run it:
//   g++ -std=c++20 -O2 -ffp-contract=off -I include -I . tools/f06_bit_hash.cpp \
//       build/libzorvane_internal.a -lm -o f06_bit_hash && ./f06_bit_hash
// f06aaz is left out: it only prints a message box.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "zorvane/f06.h"

namespace {

using Vec = std::vector<double>;
using CVec = std::vector<Complex>;

// Two hashes of the same outputs: h of every bit, and h_nan with every NaN
// read as one pattern, which tells a change of value from a change of the
// sign or payload a NaN result carries (IEEE 754 leaves those open where two
// NaNs meet, and compilers order commutative operands as they like).
struct Hasher {
    // Both hashes start from the same value and receive the same bytes for integers and ordinary
    // doubles. They part only when a NaN arrives whose bits differ from the canonical pattern, so
    // changing one start value and not the other would lose that reading of the printout.
    std::uint64_t h = 1469598103934665603ull;
    std::uint64_t h_nan = 1469598103934665603ull;
    // Folds n bytes into the running state x, which is both input and result. The xor comes before
    // the multiplication, and the product wraps modulo 2^64, so the order of the bytes counts:
    // from a state of 0, the bytes 1, 0 give the multiplier squared, while 0, 1 give the
    // multiplier itself. The length n is not mixed in; arr() does that for arrays.
    static void mix(std::uint64_t &x, const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; ++i) {
            x ^= b[i];
            x *= 1099511628211ull;
        }
    }
    // Feeds only the bit-exact hash. Each caller must pair it with canonical_bytes() for the same
    // data, or h and h_nan would describe different outputs.
    void bytes(const void *p, std::size_t n) { mix(h, p, n); }
    // Replaces a NaN of any sign or payload by one quiet NaN and passes every other value through.
    // The two zeros stay distinct, so a result that changes from 0.0 to -0.0 alters both hashes.
    static double canonical(double d) { return std::isnan(d) ? std::numeric_limits<double>::quiet_NaN() : d; }
    // The copy is needed because mix() reads memory: the bytes hashed are those of the replaced
    // value, not those of the output element itself.
    void canonical_bytes(const double &d) {
        const double c = canonical(d);
        mix(h_nan, &c, sizeof c);
    }
    // A complex value goes in as its two parts, real part first, each replaced on its own, so
    // {NaN, 1} still records the 1. Without this overload the template below would take the struct
    // and hash its raw NaN bits.
    void canonical_bytes(const Complex &z) {
        canonical_bytes(z.re);
        canonical_bytes(z.im);
    }
    // Catches the types with no NaN to replace, such as array sizes, Integer elements and
    // Zor_Boolean flags. For double and Complex the two plain overloads win, since a non-template
    // function is preferred at an equal match.
    template <class T>
    void canonical_bytes(const T &v) {
        mix(h_nan, &v, sizeof v);
    }
    // Adds one scalar output to both hashes. It does not call trace(), so a difference in a scalar
    // first shows in the trace at the next array hashed, through the running value of h.
    template <class T>
    void val(const T &v) {
        bytes(&v, sizeof v);
        canonical_bytes(v);
    }
    // Adds a whole buffer, including the gaps between strided elements and the spare rows and
    // columns, so a kernel that writes outside its operand but inside the buffer changes the hash.
    // The size goes in first, which keeps two arrays of 2 and 3 elements apart from arrays of 3
    // and 2 holding the same bytes in a row.
    template <class T>
    void arr(const std::vector<T> &v) {
        val(v.size());
        // h takes the storage in one run while h_nan goes element by element below, since only the
        // latter has to look at each value. An empty vector contributes its size alone.
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
        for (const T &e : v) canonical_bytes(e);
        trace();
        // F06_HASH_DUMP=N writes the bits of the N-th output array.
        static const char *dump = std::getenv("F06_HASH_DUMP");
        // The count compared here is advanced by trace(), just above, and only while
        // F06_HASH_TRACE is set, so the two variables are used together. It starts anew with each
        // Hasher, that is for each routine and level; the command-line filters narrow the dump to
        // a single pair.
        if (dump && std::strtoull(dump, nullptr, 10) == calls) {
            // The buffer is printed as 64-bit words, so the index on a D line counts words and not
            // elements: for a double array word i is element i, for a Complex array words 2i and
            // 2i + 1 are the real and imaginary parts of element i.
            const auto *w = reinterpret_cast<const std::uint64_t *>(v.data());
            for (std::size_t i = 0; i < v.size() * sizeof(T) / 8; ++i)
                std::fprintf(stderr, "D %zu %016llx\n", i, static_cast<unsigned long long>(w[i]));
        }
    }
    // With F06_HASH_TRACE set, every output array's running hash goes to
    // stderr, so that two runs can be compared call by call.
    void trace() {
        // The environment is read once, at the first call, and the answer is kept for the rest of
        // the run.
        static const bool on = std::getenv("F06_HASH_TRACE") != nullptr;
        // The increment sits inside the guarded call, so arrays are numbered from 1 and only while
        // tracing. The hash printed covers everything since the Hasher was made, so the first line
        // that differs between two runs marks the first array, or a scalar just before it, that
        // changed.
        if (on) std::fprintf(stderr, "%zu %016llx\n", ++calls, static_cast<unsigned long long>(h));
        dump_call = calls;
    }
    std::size_t dump_call = 0;
    // Number of the array last traced. It belongs to the Hasher, so it returns to 0 when main
    // makes a new one for the next routine or level.
    std::size_t calls = 0;
};

// Deterministic values in [-2, 2] with exact zeros and ones; flavour 1 also
// plants a NaN and an infinity, flavour 2 tiny and huge values.
struct Gen {
    // The whole state of the generator. It must not be 0: next() is made of shifts and xors only,
    // and would then return 0 for ever.
    std::uint64_t s;
    // Spreads small consecutive seeds over 64 bits, with wraparound. The added constant gives seed
    // 0 the state 12345 instead of the stuck state 0.
    explicit Gen(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 12345) {}
    // One xorshift step; the new state is also the result. It uses 64-bit integer operations
    // alone, so the inputs do not depend on floating-point settings or on a library's random
    // generator. Changing a shift changes every input drawn after it and with it the printed
    // hashes.
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double value() {
        // A single draw serves two purposes: its low four bits choose the case and its top 53 bits
        // make the number, and these bits do not overlap. Three of the sixteen cases are special
        // values, so roughly one element in five is an exact 0, 1 or -0.
        const std::uint64_t r = next();
        switch (r % 16) {
            case 0: return 0.0;
            case 1: return 1.0;
            case 2: return -0.0;
            // r >> 11 keeps 53 bits, which a double holds exactly, and the scaling gives a number
            // in [0, 1), then in [-2, 2). For example r >> 11 = 2^52 gives 0.5, then 0.5 * 4 - 2 =
            // 0, and r >> 11 = 0 gives -2.
            default: return (static_cast<double>(r >> 11) * 0x1p-53) * 4.0 - 2.0;
        }
    }
};

// Advanced by every rvec() call, so each buffer gets its own values. The data of a call therefore
// depends on how many buffers were drawn before it in the same routine: adding, removing or
// reordering a draw changes the hashes from that point on.
int g_seed = 1;
// Kind of values rvec() plants, set by the loops around the calls and not passed as an argument. A
// routine that sets nothing runs at the value main resets it to, which is 0.
int g_flavour = 0;

// Makes n values from a fresh generator. The first buffer of a routine uses seed 2 * 7919 +
// flavour, the next 3 * 7919 + flavour, so neighbouring buffers and flavours never share a seed.
// Callers draw buffers in declarations, whose order is defined; draws placed in the arguments of
// one call could be evaluated in either order and give compiler-dependent inputs.
Vec rvec(std::size_t n) {
    Gen g(static_cast<std::uint64_t>(++g_seed) * 7919 + static_cast<std::uint64_t>(g_flavour));
    Vec v(n);
    for (auto &x : v) x = g.value();
    // The two positions are distinct from n = 4 on: n = 4 puts the NaN at 1 and the infinity at 2,
    // n = 100 puts them at 33 and 66. With a stride other than 1 a position may fall in a gap,
    // where the kernel should neither read nor change it.
    if (g_flavour == 1 && n > 3) {
        v[n / 3] = std::numeric_limits<double>::quiet_NaN();
        v[(2 * n) / 3] = -std::numeric_limits<double>::infinity();
    } else if (g_flavour == 2) {
        // Every third element is scaled, in turn up and down: 0 and 6 by 2^1000, 3 and 9 by
        // 2^-1000. The product of two large ones overflows to infinity and that of two small ones
        // underflows to zero, which shows whether a changed order of operations changes the
        // result. The factors are powers of two, so the scaling itself rounds nothing.
        for (std::size_t i = 0; i < n; i += 3) v[i] *= (i % 2) ? 0x1p-1000 : 0x1p+1000;
    }
    return v;
}

// Draws 2n reals with one step of the seed and pairs them up. The special values of rvec() thus
// land in single parts: for n = 5, flavour 1 puts the NaN at real 3, the imaginary part of element
// 1, and the infinity at real 6, the real part of element 3.
CVec cvec(std::size_t n) {
    const Vec r = rvec(2 * n);
    CVec v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = Complex{r[2 * i], r[2 * i + 1]};
    return v;
}

// A square-ish matrix buffer with td columns (or rows) per line and a
// diagonal kept away from zero, so that solves stay finite.
Vec rmat(int rows, int td) {
    // The cast comes before the product so that it is formed in std::size_t. The one extra element
    // lies past the last line, where arr() sees a stray write when the matrix is an output.
    Vec a = rvec(static_cast<std::size_t>(rows) * td + 1);
    // The entry i * td + i is on the diagonal whether lines are rows or columns, so one helper
    // serves both storage orders. For band and packed storage it is some other entry, which is why
    // the triangular tests treat those matrices again.
    for (int i = 0; i < rows && i < td; ++i) {
        double &d = a[static_cast<std::size_t>(i) * td + i];
        // Pushes the entry away from zero on its own side: 0.5 becomes 3.5 and -0.5 becomes -3.5,
        // so ordinary values end with a magnitude from 3 to 5. Zeros of either sign become 3. NaN
        // and infinite entries are left alone, so that flavour 1 still reaches the diagonal.
        if (std::isfinite(d)) d = (d < 0 ? -3.0 : 3.0) + d;
    }
    return a;
}
// Complex counterpart of rmat(). Moving the real part alone is enough, since the modulus is at
// least that of the real part; the imaginary part keeps its value, so divisions by the diagonal
// stay truly complex.
CVec cmat(int rows, int td) {
    CVec a = cvec(static_cast<std::size_t>(rows) * td + 1);
    for (int i = 0; i < rows && i < td; ++i) {
        Complex &d = a[static_cast<std::size_t>(i) * td + i];
        if (std::isfinite(d.re)) d.re = (d.re < 0 ? -3.0 : 3.0) + d.re;
    }
    return a;
}

// Buffer length for n elements at stride inc, of either sign: n = 5 and inc = -3 need 4 * 3 + 1 =
// 13. A length of 0 still gives 1, so that data() is a real address and the untouched element can
// be hashed.
std::size_t span(int n, int inc) {
    const int a = inc < 0 ? -inc : inc;
    return n < 1 ? 1 : static_cast<std::size_t>(n - 1) * a + 1;
}

// The origin rule puts element k at x[k*inc]: with a negative stride the
// pointer handed over is the highest element.
template <class T>
T *org(std::vector<T> &v, int n, int inc) {
    // For n = 5 and inc = -3 the offset is 4 * 3 = 12, the last of the 13 elements span() allots,
    // and element 4 falls on index 0. With n = 0 the start is returned, as n - 1 would otherwise
    // give an offset before the buffer.
    return v.data() + (inc < 0 && n > 0 ? static_cast<std::ptrdiff_t>(n - 1) * -inc : 0);
}
template <class T>
const T *org(const std::vector<T> &v, int n, int inc) {
    // Same offset for read-only vectors, where the pointer handed out has to be const.
    return v.data() + (inc < 0 && n > 0 ? static_cast<std::ptrdiff_t>(n - 1) * -inc : 0);
}

// Named forms of the special values for the scalar tables below, which must come after them:
// namespace-scope objects in one file are initialised in order of definition.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Lengths on both sides of the vector widths: registers hold two, four or eight doubles at the
// three levels. 8 and 16 leave no remainder at any of them, 9 and 257 leave one element, and 31
// leaves seven after three groups of eight. 0 and 1 cover the empty and the single-element call.
const int kLens[] = {0, 1, 2, 5, 8, 9, 16, 31, 100, 257};
// Used for both vectors of a pair, giving 16 combinations. Strides 1 and 1 are the contiguous
// case; 1 with -1 runs the two vectors in opposite directions.
const int kIncs[] = {1, 2, -1, -3};
// Includes 0, 1 and -1, the values for which kernels commonly have shortcuts. Met with a NaN or
// infinite element, a zero factor gives NaN when it is multiplied and something else when the
// product is skipped, so the hash tells the two apart.
const double kAlphas[] = {0.0, 1.0, -1.0, 0.75, -2.5};
const double kBetas[] = {0.0, 1.0, 0.5};
// The last two entries have a nonzero imaginary part, the last one with a zero real part; the
// first two are the complex 0 and 1. Callers that need a real scalar take only the re part.
const Complex kCAlphas[] = {{0.0, 0.0}, {1.0, 0.0}, {0.5, -1.25}, {0.0, 1.0}};
const Complex kCBetas[] = {{0.0, 0.0}, {1.0, 0.0}, {-0.75, 0.5}};
// Arguments for the scalar routines, run as 11 x 11 pairs. Besides both zeros, they hold 3 and -4,
// whose root of squares is exactly 5; 2^-1030, which is subnormal; 2^1020, whose square overflows;
// and 1e-300, whose square underflows to 0.
const double kScalars[] = {0.0, -0.0, 1.0, -1.0, 3.0, -4.0, 0x1p-1030, 0x1p+1020, 1e-300, kInf, kNaN};
const int kFlavours = 3;

// Turns the loop index of the transpose option into the letter the text-option routines take: 0 is
// N, 1 is T, anything else C.
const char *tch(int t) { return t == 0 ? "N" : t == 1 ? "T" : "C"; }

// One fingerprint test: the name is both the first printed field and the key for the command-line
// filter, and run feeds the outputs of its calls to the Hasher it is given.
struct Routine {
    const char *name;
    std::function<void(Hasher &)> run;
};

// Filled by the registration functions at the start of main and then only read. Its order is the
// order of the printed lines, so it has to stay put for two outputs to compare line by line.
std::vector<Routine> g_routines;

// Moves the callable into the list but keeps the bare name pointer, so the name must live as long
// as the list; the callers pass string literals.
void add(const char *name, std::function<void(Hasher &)> f) { g_routines.push_back({name, std::move(f)}); }

// Runs body(n, incx, incy) for every flavour, length and pair of strides.
// Routines whose vectors follow no stated placement rule take positive
// strides only.
void each_vec2(const std::function<void(int, int, int)> &body, bool positive = false) {
    // That makes 3 * 10 * 16 = 480 calls of body, or 3 * 10 * 4 = 120 with positive strides only.
    // The flavour must be set before body runs, because rvec() reads it when the body draws its
    // buffers.
    for (int f = 0; f < kFlavours; ++f) {
        g_flavour = f;
        for (int n : kLens)
            for (int ix : kIncs)
                for (int iy : kIncs)
                    if (!positive || (ix > 0 && iy > 0)) body(n, ix, iy);
    }
}
// One-stride form of the loop: 3 * 10 * 4 = 120 calls of body, or 60 when positive is set, since
// two of the four strides are positive.
void each_vec1(const std::function<void(int, int)> &body, bool positive = false) {
    for (int f = 0; f < kFlavours; ++f) {
        g_flavour = f;
        for (int n : kLens)
            for (int ix : kIncs)
                if (!positive || ix > 0) body(n, ix);
    }
}

// Dimensions for matrix-vector and matrix-matrix calls.
const int kDims[] = {0, 1, 4, 13, 40};
// Sizes of one matrix case. The tables for two-dimension cases reuse it and leave the unused
// member at 0.
struct Shape3 {
    int m, n, k;
};
// Small, plain-loop, blocked with edge tiles, several passes of terms.
const Shape3 kShapes3[] = {{0, 3, 4}, {3, 5, 7}, {5, 7, 0}, {37, 53, 29}, {64, 64, 64}, {70, 90, 400}, {41, 17, 300}};

// Registers the real vector and scalar routines; no kernel is called until main runs the stored
// lambdas. Inputs are drawn afresh inside the innermost loop, so one call's output never becomes
// the next call's input and a difference stays with the call that caused it, apart from its mark
// on the running hash.
void real_level1() {
    add("f06eac", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
            // With two vectors the start of each buffer is passed even for a negative stride,
            // whereas the one-vector calls pass org(). span() covers only addresses from data()
            // upward, so the choice between the two must follow where the routine looks for its
            // first element.
            h.val(f06eac(n, x.data(), ix, y.data(), iy));
        });
    });
    add("f06ecc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (double a : kAlphas) {
                const Vec x = rvec(span(n, ix));
                Vec y = rvec(span(n, iy));
                // y goes in with random content and comes back updated, so its old values take
                // part in the result. Both vectors are redrawn for each factor, which gives the
                // five factors different data as well.
                f06ecc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06edc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double a : kAlphas) {
                Vec x = rvec(span(n, ix));
                // With a negative stride the pointer is the highest element and the routine walks
                // down from it; passing data() here would send it below the buffer.
                f06edc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06efc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const Vec x = rvec(span(n, ix));
            Vec y = rvec(span(n, iy));
            f06efc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    add("f06egc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
            // Both vectors are outputs and both are hashed, so an element lost from one side shows
            // even if the other side received it.
            f06egc(n, x.data(), ix, y.data(), iy);
            h.arr(x);
            h.arr(y);
        });
    });
    add("f06ejc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06ejc(n, org(x, n, ix), ix));
        });
    });
    add("f06ekc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06ekc(n, org(x, n, ix), ix));
        });
    });
    add("f06epc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // Each pair satisfies c^2 + s^2 = 1, as in 0.36 + 0.64 and 0.0784 + 0.9216. The first
            // is the identity, the third a quarter turn, and the last has a negative first member.
            const double cs[][2] = {{1.0, 0.0}, {0.6, 0.8}, {0.0, 1.0}, {-0.28, 0.96}};
            for (const auto &r : cs) {
                Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
                f06epc(n, x.data(), ix, y.data(), iy, r[0], r[1]);
                h.arr(x);
                h.arr(y);
            }
        });
    });
    add("f06jlc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06jlc(n, org(x, n, ix), ix));
        });
    });
    add("f06fbc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double a : kAlphas) {
                Vec x = rvec(span(n, ix));
                f06fbc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06fcc", [](Hasher &h) {
        each_vec2([&](int n, int id, int ix) {
            // The first stride of the pair goes to d here. Only x is hashed, as d is passed
            // read-only.
            const Vec d = rvec(span(n, id));
            Vec x = rvec(span(n, ix));
            f06fcc(n, d.data(), id, x.data(), ix);
            h.arr(x);
        });
    });
    add("f06fdc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (double a : kAlphas) {
                const Vec x = rvec(span(n, ix));
                Vec y = rvec(span(n, iy));
                f06fdc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06fgc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            Vec x = rvec(span(n, ix));
            f06fgc(n, org(x, n, ix), ix);
            h.arr(x);
        });
    });
    add("f06dbc", [](Hasher &h) {
        for (int n : kLens)
            for (int ix : kIncs) {
                // The buffer starts at 7 throughout, so a gap or an element the routine skips
                // keeps a known value. The loops are written out because integer data has no
                // flavours.
                std::vector<Integer> x(span(n, ix), 7);
                // The value stored follows the length, from -3 for n = 0 to 254 for n = 257. It
                // equals the prefill 7 only for n = 10, which is not among the lengths, so stored
                // and untouched elements always differ.
                f06dbc(n, -3 + n, org(x, n, ix), ix);
                h.arr(x);
            }
    });
    add("f06dfc", [](Hasher &h) {
        for (int n : kLens)
            for (int ix : kIncs)
                for (int iy : kIncs) {
                    std::vector<Integer> x(span(n, ix)), y(span(n, iy), -1);
                    // Gives 1, 4, 7 and so on: the values are distinct, so a copy in the wrong
                    // order is seen, and never -1, the prefill of y, so a slot that was not
                    // written is seen too.
                    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<Integer>(i * 3 + 1);
                    f06dfc(n, x.data(), ix, y.data(), iy);
                    h.arr(y);
                }
    });
    add("f06flc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            // The outputs start at two different marks. If the routine leaves them alone, for
            // instance on an empty vector, the marks are hashed, and an exchange of the two would
            // show.
            double mx = 5.0, mn = 6.0;
            f06flc(n, org(x, n, ix), ix, &mx, &mn);
            h.val(mx);
            h.val(mn);
        });
    });
    add("f06fjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // Start pairs for the two values the routine takes and returns by address. The last
            // one has a first member whose square, 1e600, is beyond a double, so arithmetic that
            // squares it directly overflows.
            const double starts[][2] = {{0.0, 1.0}, {1.0, 1.0}, {0.5, 2.0}, {1e300, 1.0}};
            for (const auto &st : starts) {
                const Vec x = rvec(span(n, ix));
                // Copied inside the loop because the call receives their addresses; reusing the
                // variables would carry one result into the next case.
                double scale = st[0], sumsq = st[1];
                f06fjc(n, org(x, n, ix), ix, &scale, &sumsq);
                h.val(scale);
                h.val(sumsq);
            }
        });
    });
    add("f06bmc", [](Hasher &h) {
        // Magnitudes only are passed here, while the next routine gets the signed values. Some
        // pairs therefore repeat, such as 0.0 and -0.0, which costs time but changes nothing else.
        for (double a : kScalars)
            for (double b : kScalars) h.val(f06bmc(std::fabs(a), std::fabs(b)));
    });
    add("f06bnc", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) h.val(f06bnc(a, b));
    });
    add("f06blc", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                // 7 is neither of the usual truth values, so the hash records whether the flag was
                // written at all and not just what it holds.
                Zor_Boolean fail = 7;
                h.val(f06blc(a, b, &fail));
                h.val(fail);
            }
    });
    add("f06aac", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                // The first two are working copies, as the routine gets their addresses and the
                // table is const. The 9s mark the pure outputs: without a start value, an output
                // left unwritten would put indeterminate bytes into the hash and make runs differ.
                double aa = a, bb = b, c = 9, s = 9;
                f06aac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06bac", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                double aa = a, bb = b, c = 9, s = 9;
                f06bac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06bcc", [](Hasher &h) {
        for (double t : kScalars) {
            // Reset for each t, so that a value left unwritten shows as 9 and not as the result of
            // the previous t.
            double c = 9, s = 9;
            f06bcc(t, &c, &s);
            h.val(c), h.val(s);
        }
    });
    add("f06fqc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (int piv = 0; piv < 4; ++piv)
                for (int dir = 0; dir < 2; ++dir) {
                    double alpha = 1.5;
                    // c and s have one element more than n. The spare 9 shows a write one past the
                    // end and gives the call a valid address when n is 0. x can be passed from
                    // data() because this loop asks for positive strides only.
                    Vec x = rvec(span(n, ix)), c(n + 1, 9.0), s(n + 1, 9.0);
                    f06fqc(piv, dir, n, &alpha, x.data(), ix, c.data(), s.data());
                    h.val(alpha), h.arr(x), h.arr(c), h.arr(s);
                }
        }, true);
    });
    add("f06frc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // A negative, a zero and a positive tolerance, each with a zero and a nonzero alpha:
            // six calls for each length and stride.
            for (double tol : {-1.0, 0.0, 0.25})
                for (double a0 : {0.0, 1.5}) {
                    double alpha = a0, zeta = 9;
                    Vec x = rvec(span(n, ix));
                    f06frc(n, &alpha, x.data(), ix, tol, &zeta);
                    h.val(alpha), h.val(zeta), h.arr(x);
                }
        }, true);
    });
    add("f06fsc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // Same grid as for the routine before, but with a negative nonzero alpha, so the sign
            // handling is covered from both sides.
            for (double tol : {-1.0, 0.0, 0.25})
                for (double a0 : {0.0, -1.5}) {
                    double alpha = a0, z1 = 9;
                    Vec x = rvec(span(n, ix));
                    f06fsc(n, &alpha, x.data(), ix, tol, &z1);
                    h.val(alpha), h.val(z1), h.arr(x);
                }
        }, true);
    });
    add("f06ftc", [](Hasher &h) {
        each_vec2([&](int n, int iy, int iz) {
            for (double zeta : {0.0, 0.5, 1.25}) {
                // Set again for each zeta because the call updates it through its address.
                double delta = 0.75;
                Vec y = rvec(span(n, iy));
                const Vec z = rvec(span(n, iz));
                f06ftc(n, &delta, y.data(), iy, zeta, z.data(), iz);
                h.val(delta), h.arr(y);
            }
        }, true);
    });
    add("f06fuc", [](Hasher &h) {
        // The first stride belongs to z here and to y in the routine above, following the argument
        // order of each call. y is still drawn before z in both, which fixes the data each one
        // gets.
        each_vec2([&](int n, int iz, int iy) {
            for (double z1 : {0.0, 1.0, 1.5}) {
                double delta = 0.75;
                Vec y = rvec(span(n, iy));
                const Vec z = rvec(span(n, iz));
                f06fuc(n, z.data(), iz, z1, &delta, y.data(), iy);
                h.val(delta), h.arr(y);
            }
        }, true);
    });
}

// Level-2 loops over flavour, sizes and strides; the matrix holds rows
// lines of td elements.
const int kInc2[] = {1, 2, -1, -2};

// Registers the real matrix-vector routines, again without calling them. Families that differ only
// in storage share a factory lambda whose number picks the call. Within a family the members with
// the same storage draw the same buffers in the same order, because main resets the seed before
// each routine.
void real_level2() {
    add("f06pac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (double a : {0.0, 1.0, -0.75})
                                for (double b : kBetas) {
                                    // Two more than the row needs, so a kernel that uses n in
                                    // place of the line length reads the wrong elements and
                                    // changes the result.
                                    const int td = n + 2;
                                    const Vec A = rmat(m + 1, td);
                                    // The transpose swaps the lengths: for m = 4 and n = 13, x has
                                    // 13 and y 4 elements when t is 0, and the other way round for
                                    // the two transposed forms. Getting this wrong would run past
                                    // the shorter buffer.
                                    const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                    const Vec x = rvec(span(lx, inc));
                                    // y takes the opposite stride to x, so each case walks the
                                    // vectors in opposite directions. span() uses the magnitude
                                    // only, hence the same spacing.
                                    Vec y = rvec(span(ly, -inc));
                                    f06pac(t, m, n, a, A.data(), td, x.data(), inc, b, y.data(), -inc);
                                    h.arr(y);
                                }
        }
    });
    add("f06pbc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int kl : {0, 1, 3})
                            for (int ku : {0, 2})
                                for (int inc : kInc2)
                                    for (double b : kBetas) {
                                        // A band row holds kl + ku + 1 entries and one spare: kl =
                                        // 3 and ku = 2 give a line of 7.
                                        const int td = kl + ku + 2;
                                        const Vec A = rmat(m + 1, td);
                                        const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                        const Vec x = rvec(span(lx, inc));
                                        Vec y = rvec(span(ly, inc));
                                        // The first factor is held at 1.25 to limit the work. The
                                        // loops already make 3 * 3 * 5 * 5 * 3 * 2 * 4 * 3 = 16200
                                        // calls for this routine.
                                        f06pbc(t, m, n, kl, ku, 1.25, A.data(), td, x.data(), inc, b, y.data(), inc);
                                        h.arr(y);
                                    }
        }
    });
    auto sym_mv = [](const char *name, int which) {
        // which is captured by value because the stored lambda runs long after this function has
        // returned; a reference would dangle. The same holds for the other factories.
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int k : {0, 1, 3})
                            for (int inc : kInc2)
                                for (double a : {0.0, 1.0, -0.75})
                                    for (double b : kBetas) {
                                        // Only the band routine has a k. The others run for k = 0
                                        // alone, or they would do the same work three times. The
                                        // test comes before any buffer is drawn, so skipped rounds
                                        // do not move the seed.
                                        if (which != 1 && k != 0) continue;
                                        const int td = which == 1 ? k + 2 : n + 1;
                                        // Packed storage holds one triangle, n (n + 1) / 2
                                        // entries, plus a spare: n = 13 needs 91 and gets 92. The
                                        // full and band cases take one spare line instead.
                                        const Vec A = which >= 2 ? rvec(n * (n + 1) / 2 + 1) : rmat(n + 1, td);
                                        const Vec x = rvec(span(n, inc));
                                        Vec y = rvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06pcc(u, n, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 1: f06pdc(u, n, k, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 2: f06pec(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                            default: f06pef(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                        }
                                        h.arr(y);
                                    }
            }
        });
    };
    sym_mv("f06pcc", 0);
    sym_mv("f06pdc", 1);
    sym_mv("f06pec", 2);
    sym_mv("f06pef", 3);
    // Triangular products and solves: full, band, packed storage.
    auto tri = [](const char *name, int which) {
        // Same scheme as sym_mv, with three options u, t and d giving 12 combinations for each
        // size. The routine works on x in place, so x is both the input and the hashed output.
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (int d = 0; d < 2; ++d)
                            for (int n : kDims)
                                for (int k : {0, 1, 3})
                                    for (int inc : kInc2) {
                                        // These two flags must agree with the switch below: they
                                        // decide the line length, the buffer size and how the
                                        // diagonal is kept from zero. Numbers 0 and 8 are in
                                        // neither group and use full storage.
                                        const bool band = which == 1 || which == 4 || which == 5;
                                        const bool packed = which == 2 || which == 3 || which == 6 || which == 7;
                                        if (!band && k != 0) continue;
                                        // The column-major band solve wants lda >= n.
                                        const int td = which == 5 ? n + k + 2 : band ? k + 2 : n + 1;
                                        // The number of lines covers a layout with n lines as well
                                        // as one with k + 1, whichever the routine uses, and so
                                        // holds for n = 0 with k = 3 too.
                                        Vec A = packed ? rvec(n * (n + 1) / 2 + 1) : rmat(std::max(n, k) + 1, td);
                                        // Here the diagonal is not at i * td + i, so every finite
                                        // entry is moved out to a magnitude of at least 1: 2
                                        // becomes 1.5, 0 becomes 1 and -2 becomes -1.5. Whichever
                                        // entry serves as a divisor is then nonzero. The factor
                                        // 0.25 keeps the other entries small, which slows the
                                        // growth of the solution.
                                        if (band || packed)
                                            for (auto &v : A)
                                                if (std::isfinite(v)) v = v * 0.25 + (v < 0 ? -1.0 : 1.0);
                                        Vec x = rvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06pfc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 1: f06pgc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 2: f06phc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 3: f06phf(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 4: f06pkc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 5: f06pkf(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 6: f06plc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 7: f06plf(u, t, d, n, A.data(), x.data(), inc); break;
                                            default: f06pjc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                        }
                                        h.arr(x);
                                    }
            }
        });
    };
    tri("f06pfc", 0);
    tri("f06pgc", 1);
    tri("f06phc", 2);
    tri("f06phf", 3);
    tri("f06pkc", 4);
    tri("f06pkf", 5);
    tri("f06plc", 6);
    tri("f06plf", 7);
    tri("f06pjc", 8);
    add("f06pmc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int m : kDims)
                for (int n : kDims)
                    for (int inc : kInc2)
                        for (double a : {0.0, 1.0, -0.75}) {
                            const int td = n + 2;
                            Vec A = rmat(m + 1, td);
                            // x runs over the m rows and y over the n columns, with opposite
                            // strides.
                            const Vec x = rvec(span(m, inc)), y = rvec(span(n, -inc));
                            f06pmc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                            // The whole buffer is hashed, with the two spare columns and the spare
                            // row, so an update that strays past column n is seen.
                            h.arr(A);
                        }
        }
    });
    auto rank = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (double a : {0.0, 1.0, -0.75}) {
                                const int td = n + 1;
                                // Must match the calls in the switch that take no td: 1, 2 and 4.
                                const bool packed = which == 1 || which == 2 || which == 4;
                                Vec A = packed ? rvec(n * (n + 1) / 2 + 1) : rmat(n + 1, td);
                                // y is drawn also for the updates that use x alone. It is not idle
                                // as far as the hashes go: it moves the seed, so leaving it out
                                // for those would change the matrices of every later case.
                                const Vec x = rvec(span(n, inc)), y = rvec(span(n, inc));
                                switch (which) {
                                    case 0: f06ppc(u, n, a, x.data(), inc, A.data(), td); break;
                                    case 1: f06pqc(u, n, a, x.data(), inc, A.data()); break;
                                    case 2: f06pqf(u, n, a, x.data(), inc, A.data()); break;
                                    case 3: f06prc(u, n, a, x.data(), inc, y.data(), inc, A.data(), td); break;
                                    default: f06psc(u, n, a, x.data(), inc, y.data(), inc, A.data()); break;
                                }
                                h.arr(A);
                            }
            }
        });
    };
    rank("f06ppc", 0);
    rank("f06pqc", 1);
    rank("f06pqf", 2);
    rank("f06prc", 3);
    rank("f06psc", 4);
}

// Registers the real matrix-matrix routines. Sizes are chosen by shape table and not by a full
// grid, as the cost grows with the product of three dimensions. Each output matrix starts with
// random content, so beta has something to act on and parts that are not written can be
// recognised.
void real_level3() {
    add("f06yac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : kShapes3)
                        for (double a : {0.0, 1.0, -0.75})
                            for (double b : kBetas) {
                                // Large shapes run with ordinary values only. 37 * 53 * 29 = 56869
                                // stays under the limit, while 262144, 2520000 and 209100 for the
                                // last three exceed it and are skipped when f is 1 or 2.
                                if (f != 0 && s.m * s.n * s.k > 200000) continue;
                                // Row-major line lengths are the stored column counts: A is m by k
                                // when not transposed and k by m otherwise. The spares 1, 3 and 2
                                // differ, so a mix-up of two line lengths shows even for the
                                // square 64 by 64 by 64 case.
                                const int tda = (ta == 0 ? s.k : s.m) + 1, tdb = (tb == 0 ? s.n : s.k) + 3,
                                          tdc = s.n + 2;
                                const Vec A = rmat((ta == 0 ? s.m : s.k) + 1, tda);
                                const Vec B = rmat((tb == 0 ? s.k : s.n) + 1, tdb);
                                Vec C = rvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06yac(ta, tb, s.m, s.n, s.k, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
    });
    add("f06yaf", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : kShapes3)
                        for (double b : kBetas) {
                            // Unlike the row-major loop, this skips the large shapes for every
                            // flavour, which leaves the first four.
                            if (s.m * s.n * s.k > 200000) continue;
                            // In column-major storage the line length is the stored row count, so
                            // the two choices are the reverse of the row-major ones. rmat() then
                            // gets the number of columns as its line count.
                            const int lda = (ta == 0 ? s.m : s.k) + 1, ldb = (tb == 0 ? s.k : s.n) + 2,
                                      ldc = s.m + 3;
                            const Vec A = rmat((ta == 0 ? s.k : s.m) + 1, lda);
                            const Vec B = rmat((tb == 0 ? s.n : s.k) + 1, ldb);
                            Vec C = rvec(static_cast<std::size_t>(s.n + 1) * ldc);
                            f06yaf(tch(ta), tch(tb), s.m, s.n, s.k, -1.5, A.data(), lda, B.data(), ldb, b, C.data(),
                                   ldc);
                            h.arr(C);
                        }
        }
    });
    // Only m and n are used here. The list has nearly square, tall and wide cases, such as 200 by
    // 50 and 9 by 120, because the triangular or symmetric matrix takes its order from one or the
    // other.
    const Shape3 sq[] = {{0, 4, 0}, {3, 5, 0}, {13, 7, 0}, {40, 33, 0}, {70, 90, 0}, {200, 50, 0}, {9, 120, 0}};
    // The table is local, so it is copied into the lambda, which is run after this function has
    // returned.
    add("f06ycc", [sq](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int u = 0; u < 2; ++u)
                    for (const Shape3 &s : sq)
                        for (double a : {0.0, 1.0, -0.75})
                            for (double b : kBetas) {
                                // Order of the square matrix: m when it stands on the left, n on
                                // the right. For the 3 by 5 shape that is 3 or 5, and B and C keep
                                // the shape m by n.
                                const int ka = side == 0 ? s.m : s.n;
                                const int tda = ka + 1, tdb = s.n + 2, tdc = s.n + 1;
                                const Vec A = rmat(ka + 1, tda), B = rmat(s.m + 1, tdb);
                                Vec C = rvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06ycc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
    });
    auto trmm = [sq](const char *name, int which) {
        // Numbers 0 and 1 draw the same buffers, so the two row-major routines work on identical A
        // and B. Number 2 takes text options and column-major storage, hence its own branch.
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (int t = 0; t < 3; ++t)
                            for (int d = 0; d < 2; ++d)
                                for (const Shape3 &s : sq)
                                    for (double a : {0.0, 1.0, -0.75}) {
                                        const int ka = side == 0 ? s.m : s.n;
                                        const int tda = ka + 2, tdb = s.n + 1;
                                        const Vec A = rmat(ka + 1, tda);
                                        // B is overwritten by the result and is therefore drawn in
                                        // each branch, where its layout is known. A is common to
                                        // both, since a square matrix with its line length ka + 2
                                        // fits either storage order.
                                        if (which < 2) {
                                            Vec B = rmat(s.m + 1, tdb);
                                            if (which == 0)
                                                f06yfc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                            else
                                                f06yjc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                            h.arr(B);
                                        } else {
                                            // Column-major: B is m by n with ldb >= m.
                                            const int ldb = s.m + 1;
                                            // n + 1 lines of ldb elements, one line for each
                                            // column and a spare one.
                                            Vec B = rvec(static_cast<std::size_t>(s.n + 1) * ldb);
                                            f06yjf(side == 0 ? "L" : "R", u == 0 ? "U" : "L", tch(t), d == 0 ? "U" : "N",
                                                   s.m, s.n, a, A.data(), tda, B.data(), ldb);
                                            h.arr(B);
                                        }
                                    }
            }
        });
    };
    trmm("f06yfc", 0);
    trmm("f06yjc", 1);
    trmm("f06yjf", 2);
    // n sits in the member m and the inner size in k; the middle 0 is unused. {13, 0, 0} has an
    // empty inner sum, so only the scaling of C is left, and {70, 0, 400} has an inner size far
    // above its order.
    const Shape3 nk[] = {{0, 0, 3}, {3, 0, 5}, {13, 0, 0}, {40, 0, 17}, {100, 0, 60}, {70, 0, 400}, {129, 0, 9}};
    auto rankk = [nk](const char *name, int which) {
        add(name, [nk, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (const Shape3 &s : nk)
                            for (double a : {0.0, 1.0, -0.75})
                                for (double b : kBetas) {
                                    const int n = s.m, k = s.k;
                                    // A is n by k when t is 0 and k by n otherwise: {40, 0, 17}
                                    // gives 40 by 17, then 17 by 40. C is n by n in both cases.
                                    const int rows = t == 0 ? n : k, cols = t == 0 ? k : n;
                                    const int tda = cols + 1, tdc = n + 2;
                                    // B is drawn even for the routine that takes A alone, so both
                                    // routines see the same A and C in each case.
                                    const Vec A = rmat(rows + 1, tda), B = rmat(rows + 1, tda);
                                    Vec C = rvec(static_cast<std::size_t>(n + 1) * tdc);
                                    if (which == 0)
                                        f06ypc(u, t, n, k, a, A.data(), tda, b, C.data(), tdc);
                                    else
                                        f06yrc(u, t, n, k, a, A.data(), tda, B.data(), tda, b, C.data(), tdc);
                                    // The full square is hashed although u selects a triangle, so
                                    // a write to the other triangle is noticed.
                                    h.arr(C);
                                }
            }
        });
    };
    rankk("f06ypc", 0);
    rankk("f06yrc", 1);
}

// Every m is paired with every n, so empty, single-row, tall and wide shapes all occur.
const int kMDims[] = {0, 1, 5, 40, 150};

// Registers the routines that fill, copy, measure and permute matrices or apply sequences of
// rotations to them. Several do not loop over flavours and so run with ordinary values, relying on
// main to have reset the flavour.
void real_matrix_utils() {
    add("f06qhc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1;
                    Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                    // Two different constants, neither of which is 0 or 1, so they can be told
                    // apart from each other and from the special values that rvec() plants.
                    f06qhc(mt, m, n, 0.5, -2.0, A.data(), td);
                    h.arr(A);
                }
    });
    add("f06qfc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1, tdb = n + 3;
                    const Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                    // The target is filled with random values first. A copy limited to part of the
                    // matrix leaves the rest as it was, and the hash then confirms which part was
                    // touched.
                    Vec B = rvec(static_cast<std::size_t>(m + 1) * tdb);
                    f06qfc(mt, m, n, A.data(), td, B.data(), tdb);
                    h.arr(B);
                }
    });
    add("f06qgc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int nt = 0; nt < 3; ++nt)
                for (int mt = 0; mt < 5; ++mt)
                    for (int m : kMDims)
                        for (int n : kMDims) {
                            const int td = n + 1;
                            // The row count follows the larger dimension: m = 5 with n = 40 gets
                            // 41 rows of 41 elements.
                            const Vec A = rvec(static_cast<std::size_t>(std::max(m, n) + 1) * td);
                            h.val(f06qgc(nt, mt, m, n, A.data(), td));
                        }
        }
    });
    add("f06qkc", [](Hasher &h) {
        for (int side = 0; side < 2; ++side)
            for (int t = 0; t < 2; ++t)
                for (int n : {0, 1, 5, 30})
                    for (int k : {0, 1, 7, 140}) {
                        // Lines are n by k for side 0 and k by n for side 1, so that the n entries
                        // of perm always match the dimension being permuted.
                        const int rows = side == 0 ? n : k, cols = side == 0 ? k : n;
                        const int td = cols + 1;
                        Vec perm(n + 1);
                        // A generator of its own, seeded from n and k, leaves the global seed
                        // alone and gives both sides and both values of t the same permutation.
                        Gen g(static_cast<std::uint64_t>(n * 31 + k));
                        for (int j = 0; j < n; ++j)
                            perm[j] = j + 1 + static_cast<double>(g.next() % static_cast<std::uint64_t>(n - j)) + 0.25;
                        Vec B = rvec(static_cast<std::size_t>(rows + 1) * td);
                        f06qkc(side, t, n, perm.data(), k, B.data(), td);
                        h.arr(B);
                    }
    });
    add("f06qxc", [](Hasher &h) {
        // Only flavours 0 and 1 are used, without the very large and very small values.
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int piv = 0; piv < 4; ++piv)
                    for (int dir = 0; dir < 2; ++dir)
                        for (int m : {1, 6, 40})
                            for (int n : {1, 7, 150}) {
                                const int lim = side == 0 ? m : n;
                                // The whole range, the range without its ends, and a single index.
                                // For lim = 6 these are 1 to 6, 2 to 5 and 1 to 1; for lim = 1 the
                                // second becomes 2 to 0, an empty range with its ends reversed.
                                const int ks[][2] = {{1, lim}, {2, lim - 1}, {1, 1}};
                                for (const auto &kk : ks) {
                                    const int td = n + 1;
                                    Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                                    // Plain random numbers, with no c^2 + s^2 = 1. The hash needs
                                    // the same input each time and not a true rotation. Each has
                                    // lim + 1 elements, enough for one per index of the dimension
                                    // acted on.
                                    const Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                    f06qxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                    h.arr(A);
                                }
                            }
        }
    });
    // Updates of triangular factors.
    auto upd = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < 2; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int n : {1, 2, 6, 40}) {
                        // Adds the upper half to the three usual ranges: n = 40 gives 21 to 40.
                        // For n = 2 the second range is 2 to 1, which is empty.
                        const int ks[][2] = {{1, n}, {2, n - 1}, {1, 1}, {n / 2 + 1, n}};
                        for (const auto &kk : ks) {
                            const int td = n + 1;
                            Vec A = rmat(n + 1, td);
                            Vec c = rvec(n + 1), s = rvec(n + 1);
                            for (std::size_t i = 0; i < c.size(); ++i) {
                                // Builds a proper pair from one random number t: t = 0.5 gives c =
                                // 0.894 and s = 0.447, with c^2 + s^2 = 1 up to rounding. A NaN or
                                // infinity is replaced by 0.5, as an infinite t would give c = 0
                                // and s = NaN. In flavour 1 the special values thus remain in A
                                // only.
                                const double t = std::isfinite(s[i]) ? s[i] : 0.5;
                                c[i] = 1.0 / std::sqrt(1.0 + t * t);
                                s[i] = t * c[i];
                            }
                            switch (which) {
                                case 0: f06qvc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                case 1: f06qrc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                case 2: f06qtc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                // This one takes s but no c. c is still built and hashed below,
                                // where it adds the same bytes on every run.
                                default: f06qnc(side, n, kk[0], kk[1], s.data(), A.data(), td); break;
                            }
                            // c and s are passed as writable pointers, so they are hashed along
                            // with A in case the routine returns values in them.
                            h.arr(A), h.arr(c), h.arr(s);
                        }
                    }
            }
        });
    };
    upd("f06qvc", 0);
    upd("f06qrc", 1);
    upd("f06qtc", 2);
    upd("f06qnc", 3);
    add("f06qqc", [](Hasher &h) {
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int n : {0, 1, 5, 40})
                for (int inc : kInc2)
                    for (double a : {0.0, 1.0, -0.75}) {
                        const int td = n + 1;
                        // A and x are drawn in this order within one declaration, while c and s
                        // start as 9s and count as outputs. x goes in through org(), as its stride
                        // may be negative.
                        Vec A = rmat(n + 1, td), x = rvec(span(n, inc)), c(n + 1, 9.0), s(n + 1, 9.0);
                        f06qqc(n, a, org(x, n, inc), inc, A.data(), td, c.data(), s.data());
                        h.arr(A), h.arr(x), h.arr(c), h.arr(s);
                    }
        }
    });
}

// Ten values, used as 100 pairs where a routine takes two. {3, 4} has modulus 5 exactly, the pair
// near 1e-310 is subnormal, and {1e300, -1e300} overflows when its parts are squared. The last two
// have a NaN in one part only, which tests that the other part is treated the same way each time.
const Complex kCScalars[] = {{0.0, 0.0}, {-0.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {3.0, 4.0}, {-1e-310, 2e-310},
                             {1e300, -1e300}, {kInf, 0.0}, {kNaN, 1.0}, {0.5, kNaN}};

// Registers the complex vector and scalar routines, following the pattern of the real ones:
// two-vector calls get the buffer start, one-vector calls get org(), and outputs are hashed whole.
void complex_level1() {
    add("f06gbc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
            h.val(f06gbc(n, x.data(), ix, y.data(), iy));
        });
    });
    add("f06gcc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (const Complex &a : kCAlphas) {
                const CVec x = cvec(span(n, ix));
                CVec y = cvec(span(n, iy));
                f06gcc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06gdc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (const Complex &a : kCAlphas) {
                CVec x = cvec(span(n, ix));
                f06gdc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06jdc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // A real factor on a complex vector, so the real table is used. Treating the factor as
            // complex with a zero imaginary part could give other signs of zero and extra NaNs,
            // which the hash would show.
            for (double a : kAlphas) {
                CVec x = cvec(span(n, ix));
                f06jdc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06gfc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const CVec x = cvec(span(n, ix));
            CVec y = cvec(span(n, iy));
            f06gfc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    add("f06ggc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
            f06ggc(n, x.data(), ix, y.data(), iy);
            h.arr(x), h.arr(y);
        });
    });
    add("f06jjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jjc(n, org(x, n, ix), ix));
        });
    });
    add("f06jkc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jkc(n, org(x, n, ix), ix));
        });
    });
    add("f06jmc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jmc(n, org(x, n, ix), ix));
        });
    });
    add("f06hbc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (const Complex &a : kCAlphas) {
                CVec x = cvec(span(n, ix));
                f06hbc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06hgc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            CVec x = cvec(span(n, ix));
            f06hgc(n, org(x, n, ix), ix);
            h.arr(x);
        });
    });
    add("f06kfc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // The source is real and the target complex, so the two buffers have different element
            // sizes at the same stride. The random imaginary parts of y show what the copy does
            // with them.
            const Vec x = rvec(span(n, ix));
            CVec y = cvec(span(n, iy));
            f06kfc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    add("f06kjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // The 1e300 start makes the first value far larger than ordinary elements; its square
            // is out of range for a double.
            for (double sc : {0.0, 1.0, 1e300}) {
                const CVec x = cvec(span(n, ix));
                double scale = sc, sumsq = 1.0;
                f06kjc(n, org(x, n, ix), ix, &scale, &sumsq);
                h.val(scale), h.val(sumsq);
            }
        });
    });
    add("f06clc", [](Hasher &h) {
        for (const Complex &a : kCScalars)
            for (const Complex &b : kCScalars) {
                Zor_Boolean fail = 7;
                h.val(f06clc(a, b, &fail));
                h.val(fail);
            }
    });
    add("f06ccc", [](Hasher &h) {
        for (const Complex &t : kCScalars) {
            double c = 9;
            // Both parts start at 9, so a routine that sets only the real part leaves a visible
            // mark in the other.
            Complex s{9, 9};
            f06ccc(t, &c, &s);
            h.val(c), h.val(s);
        }
    });
    add("f06cac", [](Hasher &h) {
        for (const Complex &a : kCScalars)
            for (const Complex &b : kCScalars) {
                Complex aa = a, bb = b, s{9, 9};
                double c = 9;
                f06cac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06hqc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (int piv = 0; piv < 4; ++piv)
                for (int dir = 0; dir < 2; ++dir) {
                    Complex alpha{1.5, -0.5};
                    CVec x = cvec(span(n, ix)), s(n + 1, Complex{9, 9});
                    // c is real while s is complex in this routine, hence two declarations; both
                    // keep a spare element beyond n.
                    Vec c(n + 1, 9.0);
                    f06hqc(piv, dir, n, &alpha, x.data(), ix, c.data(), s.data());
                    h.val(alpha), h.arr(x), h.arr(c), h.arr(s);
                }
        }, true);
    });
    add("f06hpc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // The first pair is the identity and the second has moduli 0.6 and 0.8, whose squares
            // add to 1. The third has four nonzero parts and squares adding to 1.26, so no term of
            // the complex products drops out.
            const Complex cs[][2] = {{{1.0, 0.0}, {0.0, 0.0}}, {{0.6, 0.0}, {0.0, 0.8}}, {{0.28, 0.5}, {-0.96, 0.1}}};
            for (const auto &r : cs) {
                CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
                f06hpc(n, x.data(), ix, y.data(), iy, r[0], r[1]);
                h.arr(x), h.arr(y);
            }
        });
    });
    add("f06hrc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double tol : {-1.0, 0.0, 0.25})
                for (Complex a0 : {Complex{0.0, 0.0}, Complex{1.5, -0.5}}) {
                    Complex alpha = a0, theta{9, 9};
                    CVec x = cvec(span(n, ix));
                    f06hrc(n, &alpha, x.data(), ix, tol, &theta);
                    h.val(alpha), h.val(theta), h.arr(x);
                }
        }, true);
    });
}

// Registers the complex matrix-vector routines with the same size, stride and option loops as the
// real ones. The transpose index 2 matters more here, since conjugation changes complex data while
// it leaves real data as it is.
void complex_level2() {
    add("f06sac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    const int td = n + 2;
                                    const CVec A = cmat(m + 1, td);
                                    // Both transposed forms swap the lengths of x and y;
                                    // conjugation has no effect on the shape.
                                    const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                    const CVec x = cvec(span(lx, inc));
                                    CVec y = cvec(span(ly, -inc));
                                    f06sac(t, m, n, a, A.data(), td, x.data(), inc, b, y.data(), -inc);
                                    h.arr(y);
                                }
        }
    });
    add("f06sbc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int kl : {0, 1, 3})
                            for (int ku : {0, 2})
                                for (int inc : kInc2)
                                    for (const Complex &b : kCBetas) {
                                        const int td = kl + ku + 2;
                                        const CVec A = cmat(m + 1, td);
                                        const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                        const CVec x = cvec(span(lx, inc));
                                        CVec y = cvec(span(ly, inc));
                                        // The first factor is fixed and has two nonzero parts, so
                                        // its products use the full complex multiplication.
                                        f06sbc(t, m, n, kl, ku, Complex{1.25, -0.5}, A.data(), td, x.data(), inc, b,
                                               y.data(), inc);
                                        h.arr(y);
                                    }
        }
    });
    auto herm_mv = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int k : {0, 1, 3})
                            for (int inc : kInc2)
                                for (const Complex &a : kCAlphas)
                                    for (const Complex &b : kCBetas) {
                                        if (which != 1 && k != 0) continue;
                                        const int td = which == 1 ? k + 2 : n + 1;
                                        // Only number 2 is packed in this family; the real factory
                                        // has two packed members and tests for 2 and above.
                                        const CVec A = which == 2 ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                        const CVec x = cvec(span(n, inc));
                                        CVec y = cvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06scc(u, n, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 1: f06sdc(u, n, k, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            default: f06sec(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                        }
                                        h.arr(y);
                                    }
            }
        });
    };
    herm_mv("f06scc", 0);
    herm_mv("f06sdc", 1);
    herm_mv("f06sec", 2);
    auto tri = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (int d = 0; d < 2; ++d)
                            for (int n : kDims)
                                for (int k : {0, 1, 3})
                                    for (int inc : kInc2) {
                                        // These numbers differ from those of the real factory,
                                        // which has three more members. They must be kept in step
                                        // with the switch below.
                                        const bool band = which == 1 || which == 4;
                                        const bool packed = which == 2 || which == 5;
                                        if (!band && k != 0) continue;
                                        const int td = band ? k + 2 : n + 1;
                                        CVec A = packed ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                        // Only the real part is moved, to a magnitude of at least
                                        // 1, which bounds the modulus from below for every entry
                                        // with a finite real part. The imaginary part is neither
                                        // scaled nor tested.
                                        if (band || packed)
                                            for (auto &v : A)
                                                if (std::isfinite(v.re)) v.re = v.re * 0.25 + (v.re < 0 ? -1.0 : 1.0);
                                        CVec x = cvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06sfc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 1: f06sgc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 2: f06shc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 3: f06sjc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 4: f06skc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            default: f06slc(u, t, d, n, A.data(), x.data(), inc); break;
                                        }
                                        h.arr(x);
                                    }
            }
        });
    };
    tri("f06sfc", 0);
    tri("f06sgc", 1);
    tri("f06shc", 2);
    tri("f06sjc", 3);
    tri("f06skc", 4);
    tri("f06slc", 5);
    auto ger = [](const char *name, int which) {
        // The two rank-one updates run on identical matrices and vectors. Their hashes can
        // therefore differ only through what the routines do with them.
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas) {
                                const int td = n + 2;
                                CVec A = cmat(m + 1, td);
                                const CVec x = cvec(span(m, inc)), y = cvec(span(n, -inc));
                                if (which == 0)
                                    f06smc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                                else
                                    f06snc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                                h.arr(A);
                            }
            }
        });
    };
    ger("f06smc", 0);
    ger("f06snc", 1);
    auto rank = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas) {
                                const int td = n + 1;
                                const bool packed = which == 1 || which == 3;
                                CVec A = packed ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                const CVec x = cvec(span(n, inc)), y = cvec(span(n, inc));
                                switch (which) {
                                    // This update takes a real factor. Subtracting 0.5 turns the
                                    // real parts 0, 1, 0.5 and 0 into -0.5, 0.5, 0 and -0.5, so
                                    // both signs and a zero occur.
                                    case 0: f06spc(u, n, a.re - 0.5, x.data(), inc, A.data(), td); break;
                                    case 1: f06sqc(u, n, a.re - 0.5, x.data(), inc, A.data()); break;
                                    case 2: f06src(u, n, a, x.data(), inc, y.data(), inc, A.data(), td); break;
                                    default: f06ssc(u, n, a, x.data(), inc, y.data(), inc, A.data()); break;
                                }
                                h.arr(A);
                            }
            }
        });
    };
    rank("f06spc", 0);
    rank("f06sqc", 1);
    rank("f06src", 2);
    rank("f06ssc", 3);
}

// Registers the complex fill, copy, norm and rotation-sequence routines. The copy and fill tests
// run without a flavour loop; the others choose their own flavours.
void complex_matrix_utils() {
    add("f06tfc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1, tdb = n + 3;
                    const CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                    CVec B = cvec(static_cast<std::size_t>(m + 1) * tdb);
                    f06tfc(mt, m, n, A.data(), td, B.data(), tdb);
                    h.arr(B);
                }
    });
    add("f06thc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1;
                    CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                    f06thc(mt, m, n, Complex{0.5, 1.0}, Complex{-2.0, 0.0}, A.data(), td);
                    h.arr(A);
                }
    });
    add("f06vgc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int nt = 0; nt < 3; ++nt)
                for (int mt = 0; mt < 7; ++mt)
                    for (int m : kMDims)
                        for (int n : kMDims) {
                            const int td = n + 1;
                            const CVec A = cvec(static_cast<std::size_t>(std::max(m, n) + 1) * td);
                            h.val(f06vgc(nt, mt, m, n, A.data(), td));
                        }
        }
    });
    auto seq = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < 2; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int piv = 0; piv < 4; ++piv)
                        for (int dir = 0; dir < 2; ++dir)
                            for (int m : {1, 6, 40})
                                for (int n : {1, 7, 150}) {
                                    const int lim = side == 0 ? m : n;
                                    const int ks[][2] = {{1, lim}, {2, lim - 1}, {1, 1}};
                                    for (const auto &kk : ks) {
                                        const int td = n + 1;
                                        CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                                        // c, s and cs are drawn in every case although each
                                        // routine takes only two of them. Both therefore get the
                                        // same A and the same c, and drawing only what is used
                                        // would shift the data of all later cases.
                                        const Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                        const CVec cs = cvec(lim + 1);
                                        if (which == 0)
                                            f06txc(side, piv, dir, m, n, kk[0], kk[1], c.data(), cs.data(), A.data(), td);
                                        else
                                            f06vxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                        h.arr(A);
                                    }
                                }
            }
        });
    };
    seq("f06txc", 0);
    seq("f06vxc", 1);
    add("f06ttc", [](Hasher &h) {
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int n : {1, 2, 6, 40}) {
                    const int ks[][2] = {{1, n}, {2, n - 1}, {1, 1}, {n / 2 + 1, n}};
                    for (const auto &kk : ks) {
                        const int td = n + 1;
                        CVec A = cmat(n + 1, td), s = cvec(n + 1);
                        // c is not an input with data of its own here: it starts as 9s and is
                        // hashed afterwards, while s brings the random values in.
                        Vec c(n + 1, 9.0);
                        f06ttc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                        h.arr(A), h.arr(c), h.arr(s);
                    }
                }
        }
    });
}

// Registers the complex matrix-matrix routines. The shapes are smaller than the real ones, as a
// complex product costs several real operations for each term.
void complex_level3() {
    const Shape3 shapes[] = {{0, 3, 4}, {3, 5, 7}, {5, 7, 0}, {37, 29, 23}, {48, 40, 36}, {41, 17, 300}};
    add("f06zac", [shapes](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : shapes)
                        for (const Complex &a : kCAlphas)
                            for (const Complex &b : kCBetas) {
                                // The inner size is tested and not the product of the three, so
                                // only the last shape, with k = 300, is left to ordinary values.
                                if (f != 0 && s.k > 100) continue;
                                const int tda = (ta == 0 ? s.k : s.m) + 1, tdb = (tb == 0 ? s.n : s.k) + 3,
                                          tdc = s.n + 2;
                                const CVec A = cmat((ta == 0 ? s.m : s.k) + 1, tda);
                                const CVec B = cmat((tb == 0 ? s.k : s.n) + 1, tdb);
                                CVec C = cvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06zac(ta, tb, s.m, s.n, s.k, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
    });
    const Shape3 sq[] = {{0, 4, 0}, {3, 5, 0}, {13, 7, 0}, {40, 33, 0}, {70, 45, 0}, {9, 120, 0}};
    auto symm = [sq](const char *name, int which) {
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (const Shape3 &s : sq)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    // As in the real case, the side decides whether A has order m
                                    // or n, and its line length follows from that.
                                    const int ka = side == 0 ? s.m : s.n;
                                    const int tda = ka + 1, tdb = s.n + 2, tdc = s.n + 1;
                                    const CVec A = cmat(ka + 1, tda), B = cmat(s.m + 1, tdb);
                                    CVec C = cvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                    if (which == 0)
                                        f06zcc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                    else
                                        f06ztc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                    h.arr(C);
                                }
            }
        });
    };
    symm("f06zcc", 0);
    symm("f06ztc", 1);
    auto trmm = [sq](const char *name, int which) {
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (int t = 0; t < 3; ++t)
                            for (int d = 0; d < 2; ++d)
                                for (const Shape3 &s : sq)
                                    for (const Complex &a : {Complex{0, 0}, Complex{1, 0}, Complex{-0.5, 0.75}}) {
                                        const int ka = side == 0 ? s.m : s.n;
                                        const int tda = ka + 2, tdb = s.n + 1;
                                        const CVec A = cmat(ka + 1, tda);
                                        CVec B = cmat(s.m + 1, tdb);
                                        if (which == 0)
                                            f06zfc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        else
                                            f06zjc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        h.arr(B);
                                    }
            }
        });
    };
    trmm("f06zfc", 0);
    trmm("f06zjc", 1);
    const Shape3 nk[] = {{0, 0, 3}, {3, 0, 5}, {13, 0, 0}, {40, 0, 17}, {60, 0, 45}, {33, 0, 200}};
    // One factory serves four routines that differ in their scalar types and in which transpose
    // options they accept. A and B are drawn for each of them, used or not.
    auto rankk = [nk](const char *name, int which) {
        add(name, [nk, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (const Shape3 &s : nk)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    const int n = s.m, k = s.k;
                                    const int rows = t == 0 ? n : k, cols = t == 0 ? k : n;
                                    const int tda = cols + 1, tdc = n + 2;
                                    const CVec A = cmat(rows + 1, tda), B = cmat(rows + 1, tda);
                                    CVec C = cvec(static_cast<std::size_t>(n + 1) * tdc);
                                    // The Hermitian forms take Trans as no
                                    // option; they run N and C only.
                                    const bool herm = which == 0 || which == 1;
                                    if (herm && t == 1) continue;
                                    // The other two forms are the reverse: they skip the conjugate
                                    // option and run for t = 0 and 1. Each family thus makes two
                                    // of the three passes.
                                    if (!herm && t == 2) continue;
                                    switch (which) {
                                        // Both scalars are real in this call, so the re parts are
                                        // taken. The factors are then 0, 1, 0.5 and 0 again, and b
                                        // becomes 0, 1 or -0.75.
                                        case 0: f06zpc(u, t, n, k, a.re, A.data(), tda, b.re, C.data(), tdc); break;
                                        // Here the first scalar stays complex and only the second
                                        // is real.
                                        case 1: f06zrc(u, t, n, k, a, A.data(), tda, B.data(), tda, b.re, C.data(), tdc); break;
                                        case 2: f06zuc(u, t, n, k, a, A.data(), tda, b, C.data(), tdc); break;
                                        default: f06zwc(u, t, n, k, a, A.data(), tda, B.data(), tda, b, C.data(), tdc); break;
                                    }
                                    h.arr(C);
                                }
            }
        });
    };
    rankk("f06zpc", 0);
    rankk("f06zrc", 1);
    rankk("f06zuc", 2);
    rankk("f06zwc", 3);
}

}  // namespace

// Registers the tests, then runs them level by level and prints one line for each routine and
// level. The registration calls must come first, and their order sets the order of the lines.
int main(int argc, char **argv) {
    real_level1();
    real_level2();
    real_level3();
    real_matrix_utils();
    complex_level1();
    complex_level2();
    complex_matrix_utils();
    complex_level3();
    // Optional filters: a routine name (or "all") and a level name.
    const char *only = argc > 1 && std::strcmp(argv[1], "all") != 0 ? argv[1] : nullptr;
    // Taken as given and compared with the names below, so a level that matches none of them
    // prints nothing. To choose a level for all routines, the first argument has to be "all".
    const char *only_level = argc > 2 ? argv[2] : nullptr;
    const zor::SimdLevel levels[] = {zor::SimdLevel::sse2, zor::SimdLevel::avx2, zor::SimdLevel::avx512};
    // Runs parallel to levels: entry i here is the printed name and the filter key for entry i
    // there, so both must be changed together.
    const char *names[] = {"sse2", "avx2", "avx512"};
    for (int li = 0; li < 3; ++li) {
        if (only_level && std::strcmp(only_level, names[li]) != 0) continue;
        // A return value other than the level asked for means that it is not in force, and the
        // level is skipped without output. Without the test, another level's results would be
        // printed under this name.
        if (zor::force_simd_level(levels[li]) != levels[li]) continue;
        for (const Routine &r : g_routines) {
            if (only && std::strcmp(only, r.name) != 0) continue;
            // Puts the input stream back to its start for each routine and level. The levels then
            // work on equal data, and a routine gives the same line when run alone through the
            // filter as in a full run. Without the reset its data would depend on the routines
            // before it.
            g_seed = 1;
            g_flavour = 0;
            // A new Hasher for each line keeps a difference in one routine from spreading to the
            // lines after it, and restarts the numbering of traced arrays.
            Hasher h;
            r.run(h);
            // The first hash covers the exact bits and the second treats NaNs alike. When two
            // builds differ in the first column only, the sign or payload of some NaN changed;
            // when they differ in the second as well, a value changed.
            std::printf("%s %-6s %016llx %016llx\n", r.name, names[li], static_cast<unsigned long long>(h.h),
                        static_cast<unsigned long long>(h.h_nan));
        }
    }
    return 0;
}
