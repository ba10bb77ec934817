// Cases of the dense linear algebra chapters (f01, f02, f03, f04, f07): every
// exported routine, auxiliaries included, over argument errors, edge cases
// (n = 0 or 1, zero, singular, near-overflow, near-underflow and NaN
// matrices) and ordinary matrices of orders that cross the blocked paths'
// block sizes. Every output array is hashed whole, the parts a routine
// should leave alone included (inputs are filled beyond the matrix with
// values of their own), with the scalar results, pivots and the record.
//
// The blocked factorisations (f07adg, f07fdc, f07ad0 and f04aac through
// f07adg) run on the unblocked path as shipped; their cases run once more
// with block sizes 8 and 32 set in the tuning tables, which are put back to
// the values they held before.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "frame/matrix.h"
#include "frame/platform.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {
namespace {

using Vec = std::vector<double>;
using CVec = std::vector<Complex>;
using IVec = std::vector<Integer>;

// Negating kNaN flips only its sign bit, which is how the cases below plant NaNs of both signs
// from this one constant; -kInf does the same for the infinities.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Orders of the ordinary cases: small ones, and ones either side of the
// block sizes the blocked paths are run with (8 and 32).
constexpr Integer kOrders[] = {1, 2, 3, 7, 16, 33, 65, 130};
// Orders of the edge cases (33 crosses the block size 32), and of routines
// whose cost grows fast.
constexpr Integer kEdgeOrders[] = {1, 2, 3, 7, 33};
// Ends at 65 where kOrders goes on to 130, and still has orders on both sides of the block sizes 8
// and 32: 7 and 16 around the first, 16 and 33 around the second.
constexpr Integer kModestOrders[] = {1, 2, 3, 7, 16, 33, 65};

// The number of the enumerator goes into the hash (over_cases, over_shapes and lu_shapes cast it
// to Integer), so a new edge belongs at the end: inserting one in the middle renumbers those
// behind it and changes fingerprints whose outputs are the same.
enum class Edge { ordinary, zero, singular, huge, tiny, nan };
// Leaves out Edge::ordinary, because the drivers run that one in a loop of its own over larger
// orders. An edge added to the enum but not here is skipped by over_cases, over_shapes and
// lu_shapes.
constexpr Edge kEdges[] = {Edge::zero, Edge::singular, Edge::huge, Edge::tiny, Edge::nan};

// Only the elements are handed over, without a separate length. What keeps neighbouring cases
// apart is the order or shape that the drivers hash before they call the case.
void put(Hash &h, const Vec &v) { h.array(v.data(), v.size()); }
void put(Hash &h, const CVec &v) { h.array(v.data(), v.size()); }
void put(Hash &h, const IVec &v) { h.array(v.data(), v.size()); }
// Several arrays, in the order given.
template <class First, class... Rest>
void put(Hash &h, const First &first, const Rest &...rest) {
    // For one array the plain overloads above win over this template, which ends the recursion. A
    // type without an overload of its own would come back to this same template without end, so
    // add the overload first. The fold below then takes the rest from left to right, so the
    // argument order is part of the hash.
    put(h, first);
    (put(h, rest), ...);
}

// Size of a row-major buffer of rows lines of td cells, tolerant of the bad shapes the error cases
// ask for. Negative rows count as none and a td below 1 counts as 1: cells(3, 4) is 13, cells(-1,
// 3) is 1 and cells(3, 0) is 4.
std::size_t cells(Integer rows, Integer td) {
    const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
    const std::size_t t = td > 0 ? static_cast<std::size_t>(td) : 1;
    // The spare cell is filled and hashed like the rest, so a write just past the last row changes
    // the fingerprint.
    return r * t + 1;  // one more cell, so that no array is ever empty
}

// A rows x td array of values in [-1, 1), padding included.
Vec random_vec(std::size_t n, std::uint64_t seed) {
    // The generator is built anew from the seed on every call, so the contents depend on n and
    // seed alone and not on what ran before. Cases can therefore be added or removed without
    // changing the inputs of the others.
    Vec v(n);
    Lcg g(seed);
    g.fill(v.data(), n);
    return v;
}
CVec random_cvec(std::size_t n, std::uint64_t seed) {
    CVec v(n);
    Lcg g(seed);
    g.fill(v.data(), n);
    return v;
}
// Element (i, j) lies at i * td + j. Columns from the used width up to td are padding with random
// values, and they take part in the hash along with the matrix.
Vec general(Integer rows, Integer td, std::uint64_t seed) {
    return random_vec(cells(rows, td), seed);
}
CVec cgeneral(Integer rows, Integer td, std::uint64_t seed) {
    return random_cvec(cells(rows, td), seed);
}

// Symmetric n x n (both triangles), padding random.
Vec symmetric(Integer n, Integer td, std::uint64_t seed) {
    // The lower triangle is the source and the upper one is overwritten with it, so the two agree
    // bit for bit. The diagonal keeps its random values in [-1, 1), which leaves the matrix
    // indefinite in general; use spd where a Cholesky factorisation has to succeed.
    Vec a = general(n, td, seed);
    // A is a view of the storage of a with row stride td; its const covers the view and not the
    // elements, which are assigned through it. It must not be used once a has been resized, as
    // that can move the storage.
    const zor::Matrix<double> A(a.data(), td);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < i; ++j) A(j, i) = A(i, j);
    return a;
}

// Symmetric orders past the reductions' tiles and blocks, with specials
// placed where they flow through the reduction's fused passes and the
// formation of Q: kind 0 plain, 1 NaNs of both signs (and a payload), 2
// infinities of both signs, 3 a decoupled zero row and a row of subnormal
// size, 4 NaNs in the last row (the first reflection). The padding is random.
constexpr Integer kSymLargeOrders[] = {200, 263};
// Must equal the number of kinds that sym_special tells apart, 0 to 4, since over_sym_large counts
// up to it. A kind added to the switch alone would not be run.
constexpr int kSymKinds = 5;

// The places follow from n, so they move with the order: for n = 200 kind 1 marks (100, 66), (198,
// 50) and (40, 3) and their mirror places. The third NaN there is built from its bits so that its
// payload differs from that of quiet_NaN().
Vec sym_special(Integer n, Integer td, std::uint64_t seed, int kind) {
    Vec a = symmetric(n, td, seed);
    const zor::Matrix<double> A(a.data(), td);
    // Writes both mirror places at once; a special set on one side only would leave a matrix that
    // is no longer symmetric.
    const auto set = [&](Integer i, Integer j, double v) { A(i, j) = A(j, i) = v; };
    switch (kind) {
    case 1:
        set(n / 2, n / 3, kNaN);
        set(n - 2, n / 4, -kNaN);
        set(n / 5, 3, std::bit_cast<double>(std::uint64_t{0xfff0000000012345}));
        break;
    case 2:
        set(n / 3, n / 5, kInf);
        set(2 * n / 3, n / 2, -kInf);
        break;
    case 3:
        // Zeroes row and column n/2 except the diagonal, and shrinks row and column n/3 by 1e-310,
        // which takes values below 1 into the subnormal range. The crossing of the two is zeroed
        // when j reaches n/3 and is still zero when j = n/2 multiplies it, so row n/2 stays
        // decoupled.
        for (Integer j = 0; j < n; ++j) {
            if (j != n / 2) set(n / 2, j, 0.0);
            if (j != n / 3) set(n / 3, j, A(n / 3, j) * 1e-310);
        }
        break;
    case 4:
        set(n - 1, 0, -kNaN);
        set(n - 1, n - 2, kNaN);
        break;
    default: break;
    }
    return a;
}

// Runs f(n, kind) over the large symmetric cases, the order and kind hashed
// first.
template <class F>
void over_sym_large(Hash &h, const Integer (&orders)[2], F f) {
    // The parameter is a reference to an array of exactly two orders, which lets callers pass a
    // named array or a braced pair such as {150, 211}. Each order runs with all the kinds, so one
    // call makes ten cases.
    for (Integer n : orders)
        for (int kind = 0; kind < kSymKinds; ++kind) {
            h.num(n);
            h.num(static_cast<Integer>(kind));
            f(n, kind);
        }
}

// Symmetric positive definite M M^T + n I, padding random.
Vec spd(Integer n, Integer td, std::uint64_t seed) {
    Vec a = general(n, td, seed), m = general(n, n, seed + 7777);
    const zor::Matrix<double> A(a.data(), td), M(m.data(), n);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            double s = i == j ? n : 0.0;
            for (Integer k = 0; k < n; ++k) s += M(i, k) * M(j, k);
            A(i, j) = s;
        }
    return a;
}

// Hermitian n x n (both triangles, real diagonal), padding random.
CVec hermitian(Integer n, Integer td, std::uint64_t seed) {
    // The lower triangle is kept and its conjugate is written above the diagonal, so callers may
    // hand the array to routines that read either half.
    CVec a = cgeneral(n, td, seed);
    const zor::Matrix<Complex> A(a.data(), td);
    for (Integer i = 0; i < n; ++i) {
        // A Hermitian matrix has a real diagonal. The random fill gives it imaginary parts, which
        // have to go here; some cases of f01bnc, f01bcc and f02axc put one back on purpose.
        A(i, i).im = 0.0;
        for (Integer j = 0; j < i; ++j) A(j, i) = Complex{A(i, j).re, -A(i, j).im};
    }
    return a;
}

// Hermitian positive definite M M^H + n I.
CVec hpd(Integer n, Integer td, std::uint64_t seed) {
    CVec a = cgeneral(n, td, seed), m = cgeneral(n, n, seed + 5555);
    const zor::Matrix<Complex> A(a.data(), td), M(m.data(), n);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j <= i; ++j) {
            double re = i == j ? n : 0.0, im = 0.0;
            for (Integer k = 0; k < n; ++k) {
                re += M(i, k).re * M(j, k).re + M(i, k).im * M(j, k).im;
                im += M(i, k).im * M(j, k).re - M(i, k).re * M(j, k).im;
            }
            // On the diagonal both assignments hit the same element, so both give an exact +0 for
            // the imaginary part: negating im there would leave -0, and a fused multiply-add could
            // leave a rounding residue in the sum.
            A(i, j) = Complex{re, i == j ? 0.0 : im};
            A(j, i) = Complex{re, i == j ? 0.0 : -im};
        }
    return a;
}

// The padding and the spare cell are zero here rather than random, unlike in the other generators,
// so anything a routine writes there shows up as a change from zero.
Vec identity(Integer n, Integer td) {
    Vec a(cells(n, td), 0.0);
    const zor::Matrix<double> A(a.data(), td);
    for (Integer i = 0; i < n; ++i) A(i, i) = 1.0;
    return a;
}
CVec cidentity(Integer n, Integer td) {
    CVec a(cells(n, td), Complex{0.0, 0.0});
    const zor::Matrix<Complex> A(a.data(), td);
    for (Integer i = 0; i < n; ++i) A(i, i) = Complex{1.0, 0.0};
    return a;
}

// Turns the rows x cols matrix in a into an edge case: all zero; singular
// (row 0 copied into the last row, column 0 into the last column, which
// keeps a symmetric matrix symmetric); scaled towards overflow or
// underflow; or one NaN element.
double edge_scale(Edge e) { return e == Edge::huge ? 0x1p1000 : 0x1p-1000; }

// Overloads for real and complex elements let apply work on both types; the complex one scales
// both parts, so an element keeps its direction in the plane.
void scale_element(double &x, double s) { x *= s; }
void scale_element(Complex &x, double s) {
    x.re *= s;
    x.im *= s;
}
// The complex version spoils only the real part and leaves a finite imaginary part, so a case can
// tell how a NaN in one part spreads to the other.
void poison_element(double &x) { x = kNaN; }
void poison_element(Complex &x) { x.re = kNaN; }
// Sets an element to v (a complex one to v + v i for the real part and -v
// for the imaginary part, so both signs flow).
void mark_element(double &x, double v) { x = v; }
void mark_element(Complex &x, double v) { x = Complex{v, -v}; }
// NaNs of both signs and infinities of both signs at four spread places of
// the rows x cols matrix in a.
template <class T>
void mark_specials(std::vector<T> &a, Integer rows, Integer cols, Integer td) {
    // Smaller matrices, and the empty ones of variants that ask for no vectors, are left
    // unchanged. At 4 x 4 the four places are still distinct: (1, 1), (2, 2), (1, 3) and (2, 1).
    // For 97 x 37 they are (32, 9), (95, 24), (1, 36) and (64, 1).
    if (rows < 4 || cols < 4) return;
    const zor::Matrix<T> A(a.data(), td);
    mark_element(A(rows / 3, cols / 4), kNaN);
    mark_element(A(rows - 2, 2 * cols / 3), -kNaN);
    mark_element(A(1, cols - 1), kInf);
    mark_element(A(2 * rows / 3, 1), -kInf);
}

template <class T>
void apply(std::vector<T> &a, Integer rows, Integer cols, Integer td, Edge e) {
    // Changes only the leading rows x cols part; the padding and the spare cell keep their random
    // values whatever the edge, so they remain a check on stray writes.
    const zor::Matrix<T> A(a.data(), td);
    switch (e) {
    case Edge::ordinary: break;
    case Edge::zero:
        for (Integer i = 0; i < rows; ++i)
            for (Integer j = 0; j < cols; ++j) A(i, j) = T{};
        break;
    case Edge::singular:
        // The rows are copied before the columns, and the column step reads the new last row, so
        // the corner ends up equal to A(0, 0). For a symmetric 2 x 2 matrix with first row (p, q)
        // all four elements become p.
        if (rows > 1)
            for (Integer j = 0; j < cols; ++j) A(rows - 1, j) = A(0, j);
        if (cols > 1)
            for (Integer i = 0; i < rows; ++i) A(i, cols - 1) = A(i, 0);
        // A single element has no other row or column to repeat, so it is set to zero to make the
        // matrix singular.
        if (rows == 1 && cols == 1) A(0, 0) = T{};
        break;
    case Edge::huge:
    case Edge::tiny:
        // The factors are 2^1000 and 2^-1000. A scaled element of ordinary size is still finite,
        // but its square is not representable: 0.5 becomes 2^999, whose square overflows to
        // infinity, while on the tiny side squares near 2^-2000 underflow to zero.
        for (Integer i = 0; i < rows; ++i)
            for (Integer j = 0; j < cols; ++j) scale_element(A(i, j), edge_scale(e));
        break;
    case Edge::nan:
        // For a square matrix the middle element lies on the diagonal, so a symmetric input stays
        // symmetric and a triangular one is hit inside the part that is read. For n = 7 it is (3,
        // 3).
        if (rows > 0 && cols > 0) poison_element(A(rows / 2, cols / 2));
        break;
    }
}

// Runs f(n, edge) over the ordinary orders, then every edge on the small
// orders; h receives the order and edge first so that cases cannot shift
// into each other.
template <class F>
void over_cases(Hash &h, F f, const Integer *orders = kOrders,
                std::size_t norders = std::size(kOrders)) {
    // An ordinary case hashes only its order. With the default kOrders this loop makes 8 calls and
    // the edge loop below another 25.
    for (std::size_t k = 0; k < norders; ++k) {
        h.num(orders[k]);
        f(orders[k], Edge::ordinary);
    }
    // The edge cases run on kEdgeOrders whatever list was passed in, so a caller choosing
    // kModestOrders shortens only the ordinary part.
    for (Edge e : kEdges)
        for (Integer n : kEdgeOrders) {
            h.num(n);
            h.num(static_cast<Integer>(e));
            f(n, e);
        }
}
template <std::size_t N>
void over_cases(Hash &h, const Integer (&orders)[N], auto f) {
    // Takes the length from the array type, so a caller cannot pass a count that disagrees with
    // its list. The orders come before f here, while the pointer form takes them after it; that
    // difference keeps the two overloads apart.
    over_cases(h, f, orders, N);
}

// Message boxes (the routines that report bad arguments by position show
// one whatever the record) go into the hash of the entry that shows them.
void hash_box(void *context, const char *text, const char *title, unsigned flags) {
    // The context is the Hash that boxed registered, handed back as an untyped pointer. The title
    // goes in before the text, then the flags.
    Hash &h = *static_cast<Hash *>(context);
    h.text(title);
    h.text(text);
    h.num(static_cast<Integer>(flags));
}

// The routine to run is a template argument, so every boxed<run_x> is a plain function taking a
// Hash and can stand in the table of entries. The hook is set for the length of one run and then
// cleared, as it holds a pointer to a Hash that belongs to the caller.
template <void (*Run)(Hash &)>
void boxed(Hash &h) {
    zor::platform::set_box_hook(hash_box, &h);
    Run(h);
    zor::platform::set_box_hook(nullptr, nullptr);
}

// Scalars that probe the guards of the auxiliaries.
constexpr double kProbe[] = {0.0,     -0.0,  1.0,    -1.0,      0.5,  3.0,   -7.25, 1e-300,
                             -1e-310, 1e300, -1e308, 0x1p-1022, kInf, -kInf, kNaN};

// ----------------------------------------------------------------------------
// f01: inverses, factorisations, reductions, layout utilities
// ----------------------------------------------------------------------------

void run_f01adc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 2;
        Vec a = spd(n, td, 11 + n);
        apply(a, n, n, td, e);
        // Appends one more row of known cells after the edge has been applied: for n = 3 and td =
        // 5 the buffer grows from 16 to 21 cells. The whole buffer is hashed, so it also records
        // whatever the routine does in that extra row.
        a.resize(cells(n + 1, td), 0.25);
        ZorError rec = fresh();
        f01adc(n, a.data(), td, &rec);
        put(h, a);
        h.record(rec);
    });
    Vec a = spd(3, 3, 5);
    a.resize(cells(4, 3), 0.5);
    // Both calls pass no error record, the first with order 0 and the second with a proper 3 x 3
    // matrix, and a single hash covers what they leave. A message box shown on the way enters the
    // hash through the hook that boxed installed.
    f01adc(0, a.data(), 3, nullptr);
    f01adc(3, a.data(), 3, nullptr);
    put(h, a);
}

void run_f01acc(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = spd(n, td, 21 + n);
        apply(a, n, n, td, e);
        a.resize(cells(n + 1, td), -0.5);
        Vec r = general(n, td, 3), z = random_vec(n + 1, 4);
        // Output scalars start at a value that stands out, here -5. A routine that returns early
        // without setting one then leaves a known number in the hash instead of an indeterminate
        // one.
        Integer iter = -5;
        ZorError rec = fresh();
        f01acc(n, a.data(), td, r.data(), td, z.data(), &iter, &rec);
        put(h, a, r);
        h.num(iter);
        h.record(rec);
    });
    // An ill-conditioned matrix (Hilbert) that the refinement cannot fix.
    for (Integer n : {8, 12}) {
        // Element (i, j) is 1 / (i + j + 1). The condition number of this matrix is about 1e10 at
        // order 8 and above 1e16 at order 12, which is beyond what double precision can resolve.
        Vec a(cells(n + 1, n), 0.0), r(cells(n, n)), z(n);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j)
                zor::Matrix<double>(a.data(), n)(i, j) = 1.0 / (i + j + 1);
        Integer iter = -5;
        ZorError rec = fresh();
        f01acc(n, a.data(), n, r.data(), n, z.data(), &iter, &rec);
        put(h, a, r);
        h.num(iter);
        h.record(rec);
    }
}

void run_f01bnc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = hpd(n, td, 31 + n);
        apply(a, n, n, td, e);
        Vec rdiag = random_vec(n + 1, 9);
        ZorError rec = fresh();
        f01bnc(n, a.data(), td, rdiag.data(), &rec);
        put(h, a, rdiag);
        h.record(rec);
    });
    // The array stays 4 x 4 while n and tda are passed as listed, so the values under test can be
    // too small without the buffer being so. An imag_at of -1 leaves the diagonal real; otherwise
    // that diagonal element gets the imaginary part 1e-20, small enough to show whether the check
    // is exact.
    struct Bad {
        Integer n, tda, imag_at;
    };
    for (Bad b : {Bad{0, 3, -1}, Bad{-2, 3, -1}, Bad{3, 2, -1}, Bad{4, 4, 2}, Bad{4, 4, 0}}) {
        CVec a = hpd(4, 4, 7);
        if (b.imag_at >= 0) zor::Matrix<Complex>(a.data(), 4)(b.imag_at, b.imag_at).im = 1e-20;
        Vec rdiag(5, 0.125);
        ZorError rec = fresh();
        f01bnc(b.n, a.data(), b.tda, rdiag.data(), &rec);
        put(h, a, rdiag);
        h.record(rec);
    }
}

// Shapes m x n (m >= n) of the QR cases.
struct Shape {
    Integer m, n;
};
// Pairs on both sides of the block sizes 8 and 32, tall and square, and at the end a matrix with
// five rows and no columns.
constexpr Shape kTallShapes[] = {{1, 1},   {2, 1},   {3, 2},   {3, 3},    {7, 7}, {16, 7},
                                 {33, 33}, {40, 16}, {65, 65}, {130, 65}, {5, 0}};
constexpr Shape kEdgeShapes[] = {{1, 1}, {3, 2}, {4, 4}, {7, 3}};

template <class F>
void over_shapes(Hash &h, F f) {
    // The counterpart of over_cases for shapes: 11 ordinary calls, then five edges on four small
    // shapes. The shape is hashed before f runs, so a case that returns at once still leaves its
    // mark.
    for (Shape s : kTallShapes) {
        h.num(s.m);
        h.num(s.n);
        f(s.m, s.n, Edge::ordinary);
    }
    for (Edge e : kEdges)
        for (Shape s : kEdgeShapes) {
            h.num(s.m);
            h.num(s.n);
            h.num(static_cast<Integer>(e));
            f(s.m, s.n, e);
        }
}

// The real and complex QR families share their cases: the factorisation,
// the application of Q or its (conjugate) transpose, and the forming of Q.
template <class T>
std::vector<T> dense(Integer rows, Integer td, std::uint64_t seed) {
    // The branch not taken is dropped at compile time; it has to be, as it returns a vector of the
    // other element type. With td = 1 this also serves as a vector generator: dense<T>(n, 1, seed)
    // has n + 1 elements.
    if constexpr (std::is_same_v<T, double>)
        return general(rows, td, seed);
    else
        return cgeneral(rows, td, seed);
}
template <class T>
std::vector<T> unit(Integer n, Integer td) {
    if constexpr (std::is_same_v<T, double>)
        return identity(n, td);
    else
        return cidentity(n, td);
}
void add_real(double &x, double v) { x += v; }
void add_real(Complex &x, double v) { x.re += v; }

// An upper triangular matrix with a strong alternating diagonal, the strict
// lower triangle random (it must not be read), turned into the edge case.
template <class T>
std::vector<T> triangle(Integer n, Integer td, std::uint64_t seed, Edge e) {
    // The random diagonal lies in [-1, 1), so adding 2 at even and -2 at odd rows gives real parts
    // in [1, 3) and [-3, -1). No diagonal element is near zero, so the matrix is nonsingular until
    // apply turns it into an edge case.
    std::vector<T> a = dense<T>(n, td, seed);
    const zor::Matrix<T> A(a.data(), td);
    for (Integer i = 0; i < n && i < td; ++i) add_real(A(i, i), i % 2 ? -2.0 : 2.0);
    apply(a, n, n, td, e);
    return a;
}

// These pointer types fit the real and the complex routine alike. The callers name T explicitly,
// as in qr_factor_cases<double>, and pass the routine by name.
template <class T>
using QrFactor = void (*)(Integer, Integer, T[], Integer, T[], ZorError *);
template <class T>
using QrApply = void (*)(Integer, Integer, Integer, Integer, T[], Integer, const T[], Integer, T[],
                         Integer, ZorError *);
template <class T>
using QrForm = void (*)(Integer, Integer, Integer, Integer, T[], Integer, const T[], ZorError *);

// Puts the scalars on the diagonal, where Zor_ScalarsOnDiagonal reads them.
template <class T>
void scalars_on_diagonal(std::vector<T> &a, Integer n, Integer td, const std::vector<T> &zeta) {
    // Overwrites the diagonal of a, so callers do it on a copy: the same factor is used afterwards
    // with the scalars kept apart.
    const zor::Matrix<T> A(a.data(), td);
    for (Integer i = 0; i < n; ++i) A(i, i) = zeta[i];
}

template <class T>
void qr_factor_cases(Hash &h, QrFactor<T> factor, std::uint64_t seed) {
    // zeta gets one element more than n and starts with random values, so the hash also shows
    // which of its elements the factorisation leaves alone.
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        const Integer td = n + 1;
        std::vector<T> a = dense<T>(m, td, seed + m + n), zeta = dense<T>(n, 1, seed + 1);
        apply(a, m, n, td, e);
        ZorError rec = fresh();
        factor(m, n, a.data(), td, zeta.data(), &rec);
        put(h, a, zeta);
        h.record(rec);
    });
    // A column already zero below its diagonal: no reflection (a unit
    // scalar in the complex case).
    {
        std::vector<T> a = dense<T>(3, 2, seed + 2), zeta = dense<T>(2, 1, seed + 3);
        // With two columns per row a[2] and a[4] are elements (1, 0) and (2, 0), the part of
        // column 0 below its diagonal.
        a[2] = T{};
        a[4] = T{};
        ZorError rec = fresh();
        factor(3, 2, a.data(), 2, zeta.data(), &rec);
        put(h, a, zeta);
        h.record(rec);
    }
    struct Bad {
        Integer m, n, tda;
    };
    // In turn m below n, a negative n, and tda below n. The array is always 4 x 4, large enough
    // for every one of these calls.
    for (Bad b : {Bad{2, 3, 3}, Bad{3, -1, 3}, Bad{4, 3, 2}}) {
        std::vector<T> a = dense<T>(4, 4, 1), zeta = dense<T>(4, 1, 2);
        ZorError rec = fresh();
        factor(b.m, b.n, a.data(), b.tda, zeta.data(), &rec);
        put(h, a, zeta);
        h.record(rec);
    }
}

template <class T>
void qr_apply_cases(Hash &h, QrFactor<T> factor, QrApply<T> apply_q, std::uint64_t seed) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        const Integer td = n + 1;
        std::vector<T> a = dense<T>(m, td, seed + m + n), zeta = dense<T>(n, 1, seed + 1);
        apply(a, m, n, td, e);
        ZorError rec = fresh();
        // The record of this factorisation is not hashed, as qr_factor_cases covers it. One factor
        // serves the 12 applications below: two places for the scalars, three transposition
        // settings and two widths of b.
        factor(m, n, a.data(), td, zeta.data(), &rec);
        for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal})
            for (Integer trans : {Zor_NoTrans, Zor_Trans, Zor_ConjTrans})
                for (Integer ncolb : {1, 3}) {
                    // Every application starts from its own copy, because the scalars may be
                    // written onto the diagonal and aa is hashed after the call. Without the copy
                    // one variant would change the input of the next.
                    std::vector<T> aa = a;
                    if (wheret == Zor_ScalarsOnDiagonal) scalars_on_diagonal(aa, n, td, zeta);
                    const Integer tdb = ncolb + 1;
                    std::vector<T> b = dense<T>(m, tdb, seed + 2 + ncolb);
                    ZorError r2 = fresh();
                    apply_q(trans, wheret, m, n, aa.data(), td, zeta.data(), ncolb, b.data(), tdb,
                            &r2);
                    put(h, aa, b);
                    h.record(r2);
                }
    });
    struct Bad {
        Integer trans, wheret, m, n, tda, ncolb, tdb;
    };
    // Most rows break one value of a valid call. The rows with n or ncolb of 0 have nothing to
    // apply, and {3, 1, 4, 0, 3, 2, 2} joins the trans value of the first row to n = 0, so the
    // hash records which of the two checks comes first.
    for (Bad b : {Bad{3, 1, 4, 3, 3, 2, 2}, Bad{-1, 1, 4, 3, 3, 2, 2}, Bad{0, 2, 4, 3, 3, 2, 2},
                  Bad{0, 1, 4, 0, 3, 2, 2}, Bad{0, 1, 4, 3, 3, 0, 0}, Bad{3, 1, 4, 0, 3, 2, 2},
                  Bad{0, 1, 2, 3, 3, 2, 2}, Bad{0, 1, 4, -1, 3, 2, 2}, Bad{0, 1, 4, 3, 2, 2, 2},
                  Bad{0, 1, 4, 3, 3, -1, 2}, Bad{0, 1, 4, 3, 3, 2, 1}}) {
        std::vector<T> a = dense<T>(4, 4, 1), zeta = dense<T>(4, 1, 3), bb = dense<T>(4, 4, 2);
        ZorError rec = fresh();
        apply_q(b.trans, b.wheret, b.m, b.n, a.data(), b.tda, zeta.data(), b.ncolb, bb.data(),
                b.tdb, &rec);
        put(h, a, bb);
        h.record(rec);
    }
}

template <class T>
void qr_form_cases(Hash &h, QrFactor<T> factor, QrForm<T> form, std::uint64_t seed) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        // The stride follows m here and not n as in the other QR cases, since up to m columns of Q
        // are formed in the same array.
        const Integer td = m + 1;
        std::vector<T> a = dense<T>(m, td, seed + m + n), zeta = dense<T>(n, 1, seed + 1);
        apply(a, m, n, td, e);
        ZorError rec = fresh();
        factor(m, n, a.data(), td, zeta.data(), &rec);
        for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal})
            for (Integer ncolq : {n, m, n / 2, 0}) {
                std::vector<T> aa = a;
                if (wheret == Zor_ScalarsOnDiagonal) scalars_on_diagonal(aa, n, td, zeta);
                ZorError r2 = fresh();
                form(wheret, m, n, ncolq, aa.data(), td, zeta.data(), &r2);
                put(h, aa);
                h.record(r2);
            }
    });
    struct Bad {
        Integer wheret, m, n, ncolq, tda;
    };
    // The second and third rows both ask for no columns, one with wheret -1 and one with 1, which
    // records whether wheret is checked before the call returns early. The others try m below n,
    // negative counts, ncolq above m, and a tda too small for n or ncolq.
    for (Bad b : {Bad{2, 4, 3, 3, 4}, Bad{-1, 4, 3, 0, 4}, Bad{1, 4, 3, 0, 4}, Bad{1, 2, 3, 3, 4},
                  Bad{1, 4, -1, 3, 4}, Bad{1, 4, 3, -1, 4}, Bad{1, 4, 3, 5, 5}, Bad{1, 4, 3, 4, 3},
                  Bad{1, 4, 3, 2, 2}}) {
        std::vector<T> a = dense<T>(5, 5, 1), zeta = dense<T>(5, 1, 3);
        ZorError rec = fresh();
        form(b.wheret, b.m, b.n, b.ncolq, a.data(), b.tda, zeta.data(), &rec);
        put(h, a);
        h.record(rec);
    }
}

// Larger QR cases, past the panel and column-block sizes of the blocked
// paths: rows of +0 and -0 (multipliers that are skipped), a zero column
// (no reflection), then NaNs of both signs or infinities of both signs.
void set_value(double &x, double v) { x = v; }
// Only the real part is replaced, unlike in mark_element, so a complex element set to -0.0 or NaN
// keeps its random imaginary part.
void set_value(Complex &x, double v) { x.re = v; }

template <class T>
std::vector<T> qr_block_input(Integer m, Integer n, Integer td, std::uint64_t seed, int variant) {
    std::vector<T> a = dense<T>(m, td, seed);
    const zor::Matrix<T> A(a.data(), td);
    // Rows 5 and 9 get the signed zeros, which needs at least ten rows, hence the guard inside the
    // loop.
    for (Integer j = 0; j < n; ++j) {
        if (m > 9) {
            A(5, j) = T{};
            set_value(A(9, j), -0.0);
        }
    }
    // Runs after the signed zeros, so column n/2 is +0 throughout, and before the specials, which
    // lie in other columns and survive. For 300 x 203 the zero column is 101 and the NaNs go to
    // (150, 67) and (100, 135).
    for (Integer i = 0; i < m; ++i) A(i, n / 2) = T{};
    if (variant == 1) {
        set_value(A(m / 2, n / 3), kNaN);
        set_value(A(m / 3, 2 * n / 3), -kNaN);
    } else if (variant == 2) {
        set_value(A(m - 1, n / 4), kInf);
        set_value(A(m / 4, n - 1), -kInf);
    }
    return a;
}

struct QrBlockShape {
    Integer m, n;
};
// A tall shape, an exactly square one, a middling one, and one with many more rows than columns.
// Each runs with all three variants of qr_block_input, so there are 12 factorisations.
constexpr QrBlockShape kQrBlockShapes[] = {{300, 203}, {161, 161}, {97, 70}, {260, 37}};

template <class T>
void qr_block_factor_cases(Hash &h, QrFactor<T> factor, std::uint64_t seed) {
    for (QrBlockShape s : kQrBlockShapes)
        for (int variant = 0; variant < 3; ++variant) {
            const Integer td = s.n + 3;
            std::vector<T> a = qr_block_input<T>(s.m, s.n, td, seed + s.m, variant);
            std::vector<T> zeta = dense<T>(s.n, 1, seed + 1);
            ZorError rec = fresh();
            factor(s.m, s.n, a.data(), td, zeta.data(), &rec);
            put(h, a, zeta);
            h.record(rec);
        }
}

// The factorisation the application and forming cases start from.
template <class T>
std::vector<T> qr_block_factored(QrFactor<T> factor, QrBlockShape s, Integer td,
                                 std::uint64_t seed, int variant, std::vector<T> &zeta) {
    // Returns the factored matrix and hands the scalars back through zeta. The error record is
    // dropped, since the same kind of factorisation is hashed in qr_block_factor_cases.
    std::vector<T> a = qr_block_input<T>(s.m, s.n, td, seed + s.m, variant);
    zeta = dense<T>(s.n, 1, seed + 1);
    ZorError rec = fresh();
    factor(s.m, s.n, a.data(), td, zeta.data(), &rec);
    return a;
}

template <class T>
void qr_block_apply_cases(Hash &h, QrFactor<T> factor, QrApply<T> apply_q, std::uint64_t seed) {
    for (QrBlockShape s : {QrBlockShape{250, 150}, QrBlockShape{130, 130}})
        for (int variant = 0; variant < 3; ++variant) {
            const Integer td = s.n + 1;
            std::vector<T> zeta;
            // Factored once per shape and variant and kept const; the 12 applications that follow
            // each copy it.
            const std::vector<T> a = qr_block_factored(factor, s, td, seed, variant, zeta);
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal})
                for (Integer trans : {Zor_NoTrans, Zor_Trans})
                    for (Integer ncolb : {1, 77, 140}) {
                        std::vector<T> aa = a;
                        if (wheret == Zor_ScalarsOnDiagonal) scalars_on_diagonal(aa, s.n, td, zeta);
                        const Integer tdb = ncolb + 2;
                        std::vector<T> b = dense<T>(s.m, tdb, seed + 2 + ncolb);
                        // Element (3, 0) of b. In the NaN variant the right-hand side brings a NaN
                        // of its own, so NaNs from the factor and from b meet in the same
                        // products.
                        if (variant == 1) set_value(b[static_cast<std::size_t>(tdb) * 3], -kNaN);
                        ZorError r2 = fresh();
                        apply_q(trans, wheret, s.m, s.n, aa.data(), td, zeta.data(), ncolb,
                                b.data(), tdb, &r2);
                        put(h, aa, b);
                        h.record(r2);
                    }
        }
}

template <class T>
void qr_block_form_cases(Hash &h, QrFactor<T> factor, QrForm<T> form, std::uint64_t seed) {
    for (QrBlockShape s : {QrBlockShape{250, 150}, QrBlockShape{130, 130}})
        for (int variant = 0; variant < 3; ++variant) {
            // As in the small forming cases the stride has to hold m columns, since one of the
            // counts below is s.m.
            const Integer td = s.m + 1;
            std::vector<T> zeta;
            const std::vector<T> a = qr_block_factored(factor, s, td, seed, variant, zeta);
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal})
                for (Integer ncolq : {s.n, s.m, Integer{71}}) {
                    std::vector<T> aa = a;
                    if (wheret == Zor_ScalarsOnDiagonal) scalars_on_diagonal(aa, s.n, td, zeta);
                    ZorError r2 = fresh();
                    form(wheret, s.m, s.n, ncolq, aa.data(), td, zeta.data(), &r2);
                    put(h, aa);
                    h.record(r2);
                }
        }
}

void run_f01qcc(Hash &h) {
    // The small cases and the large ones go into one hash in this order. The numbers are seeds,
    // which give each routine and each group inputs of its own.
    qr_factor_cases<double>(h, f01qcc, 41);
    qr_block_factor_cases<double>(h, f01qcc, 43);
}
void run_f01qdc(Hash &h) {
    qr_apply_cases<double>(h, f01qcc, f01qdc, 51);
    qr_block_apply_cases<double>(h, f01qcc, f01qdc, 53);
}
void run_f01qec(Hash &h) {
    qr_form_cases<double>(h, f01qcc, f01qec, 71);
    qr_block_form_cases<double>(h, f01qcc, f01qec, 73);
}
void run_f01rcc(Hash &h) {
    qr_factor_cases<Complex>(h, f01rcc, 291);
    qr_block_factor_cases<Complex>(h, f01rcc, 293);
}
void run_f01rdc(Hash &h) {
    qr_apply_cases<Complex>(h, f01rcc, f01rdc, 301);
    qr_block_apply_cases<Complex>(h, f01rcc, f01rdc, 303);
}
void run_f01rec(Hash &h) {
    qr_form_cases<Complex>(h, f01rcc, f01rec, 311);
    qr_block_form_cases<Complex>(h, f01rcc, f01rec, 313);
}

void run_f01lzz(Hash &h) {
    // With real machine limits only the extreme members of kProbe come near the bounds. The 15
    // values are tried in both positions, 225 pairs in all, so each is seen as first and as second
    // argument.
    const double small = x02amc(), big = 1.0 / small;
    for (double a : kProbe)
        for (double b : kProbe) h.num(f01lzz(a, b, small, big));
    // Limits of 0.25 and 4 bring the bounds down to where ordinary arguments lie.
    h.num(f01lzz(2.0, 1.0, 0.25, 4.0));
    h.num(f01lzz(0.5, 3.0, 0.25, 4.0));
}

void run_f01qaw(Hash &h) {
    for (Integer n : {0, 1, 2, 7, 33})
        for (double alpha : {0.0, 1.0, -0.75, 1e-300, 3e-10, 1e200})
            for (Integer guard : {0, 1}) {
                Vec y = random_vec(n + 1, 81), x = random_vec(n + 1, 82);
                // Every third element becomes tiny, so products with alpha differ by place:
                // against an alpha of 1e-300 they underflow to zero, against 1e200 they are near
                // 1e-100 and survive.
                for (Integer i = 0; i < n; i += 3) x[i] *= 1e-300;
                f01qaw(n, y.data(), alpha, x.data(), guard);
                put(h, y);
            }
}

void run_f01qax(Hash &h) {
    for (Integer n : {-1, 0, 1, 2, 7, 33})
        for (Integer add : {0, 1})
            for (Integer guard : {0, 1}) {
                Vec x = random_vec(n + 1, 91), y = random_vec(n + 1, 92);
                for (Integer i = 0; i < n; i += 2) y[i] *= 1e-305;
                if (n > 3) x[3] = kNaN;
                h.num(f01qax(5, n, 0.375, add, x.data(), y.data(), guard));
                // Takes the NaN out again for the second call, which would otherwise repeat a NaN
                // case. The very small value in its place and the scaled elements of y keep
                // underflow in play.
                if (n > 3) x[3] = 1e-200;
                h.num(f01qax(5, n, -2.0, add, x.data(), y.data(), guard));
            }
}

void run_f01qay(Hash &h) {
    const double sfmin = x02amc();
    for (Integer n : {1, 2, 3, 7, 33, 130})
        for (int kind = 0; kind < 6; ++kind)
            for (Zor_Boolean given : {FALSE, TRUE}) {
                // The kinds are 0 plain, 1 a first element that is not negative, 2 a first element
                // of -0.5 or below, 3 all zero, 4 near overflow and 5 near underflow. The sign of
                // the first element is fixed for two of them so that both signs occur at every
                // order.
                Vec x = random_vec(n + 1, 101 + kind);
                if (kind == 1) x[0] = std::fabs(x[0]);
                if (kind == 2) x[0] = -std::fabs(x[0]) - 0.5;
                if (kind == 3)
                    for (Integer i = 0; i < n; ++i) x[i] = 0.0;
                if (kind == 4)
                    for (Integer i = 0; i < n; ++i) x[i] *= 1e300;
                if (kind == 5)
                    for (Integer i = 0; i < n; ++i) x[i] *= 1e-300;
                // When given is set, zeta goes in holding what f04jgw returns for the same x. It
                // has to be computed before f01qay, which may overwrite x. Otherwise it starts at
                // -3 as a mark that can be told from a result.
                double zeta = given ? f04jgw(n, x.data()) : -3.0;
                f01qay(n, x.data(), given, &zeta, sfmin, std::sqrt(sfmin), 1.0 / sfmin);
                put(h, x);
                h.num(zeta);
            }
    // A 3-4-5 triangle: the Euclidean norm is exactly 5, so the result can be checked by hand.
    Vec x{3.0, 4.0};
    double zeta = 0.0;
    f01qay(2, x.data(), FALSE, &zeta, sfmin, std::sqrt(sfmin), 1.0 / sfmin);
    put(h, x);
    h.num(zeta);
}

void run_f01qaz(Hash &h) {
    for (Integer n : {0, 1, 2, 3, 7, 33})
        for (double zeta : {1.0, 1.5, 2.0}) {
            Vec z = random_vec(n + 1, 111), b = random_vec(n + 1, 112);
            f01qaz(n, z.data(), zeta, b.data());
            put(h, b);
        }
}

void run_f01qac(Hash &h) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(m, td, 121 + m + n);
        apply(a, m, n, td, e);
        // c gets a stride of its own, n + 2 against n + 1 for a, so that a mix-up of the two would
        // show in the output.
        const Integer tdc = n + 2;
        Vec c = general(m, tdc, 122), zeta = random_vec(n + 1, 123);
        ZorError rec = fresh();
        f01qac(m, n, a.data(), td, c.data(), tdc, zeta.data(), &rec);
        put(h, c, zeta);
        h.record(rec);
        // In place: c is a.
        Vec a2 = a, zeta2 = random_vec(n + 1, 124);
        ZorError r2 = fresh();
        f01qac(m, n, a2.data(), td, a2.data(), td, zeta2.data(), &r2);
        put(h, a2, zeta2);
        h.record(r2);
    });
    struct Bad {
        Integer m, n, tda, tdc;
    };
    for (Bad b : {Bad{3, 0, 3, 3}, Bad{2, 3, 3, 3}, Bad{4, 3, 2, 3}, Bad{4, 3, 3, 2}}) {
        Vec a = general(4, 4, 1), c = general(4, 4, 2), zeta(4, 0.5);
        ZorError rec = fresh();
        f01qac(b.m, b.n, a.data(), b.tda, c.data(), b.tdc, zeta.data(), &rec);
        put(h, c, zeta);
        h.record(rec);
    }
}

void run_f01lzw(Hash &h) {
    const double eps = x02ajc(), sfmin = x02amc();
    for (double t : kProbe) {
        double c = -9.0, s = -9.0;
        f01lzw(t, &c, &s, std::sqrt(eps), 1.0 / std::sqrt(eps), 1.0 / sfmin);
        h.num(c);
        h.num(s);
        c = s = -9.0;
        // Thresholds this near to 1 make ordinary probes such as 0.5, 1 and 3 fall on different
        // sides of them, which the limits derived from the machine constants do not.
        f01lzw(t, &c, &s, 0.75, 2.0, 10.0);
        h.num(c);
        h.num(s);
    }
}

void run_f01lzy(Hash &h) {
    for (Integer n : {0, 1, 2, 7, 33})
        for (double c : {1.0, 0.6, 0.0, kNaN}) {
            Vec x = random_vec(n + 1, 131), y = random_vec(n + 1, 132);
            f01lzy(n, c, c == 1.0 ? 0.0 : 0.8, x.data(), y.data());
            put(h, x, y);
        }
}

void run_f01lzx(Hash &h) {
    for (Integer n : {0, 1, 2, 7, 33}) {
        // c and s are independent random values and do not satisfy c^2 + s^2 = 1. That is enough
        // here, as the fingerprint records the arithmetic and not the geometry.
        Vec c = random_vec(n + 1, 141), s = random_vec(n + 1, 142), x = random_vec(n + 1, 143);
        f01lzx(n, c.data(), s.data(), x.data());
        put(h, x);
    }
}

// An upper triangular matrix from a general one (the strict lower triangle
// keeps its values: routines must not read it).
Vec upper_triangular(Integer n, Integer td, std::uint64_t seed) {
    // The diagonal is moved away from zero as in triangle. The test i < td matters when there are
    // more rows than columns, as in run_f04jgz with n + 3 rows and a stride of n + 1: past the
    // last column there is no diagonal, and the index would run into the next row.
    Vec a = general(n, td, seed);
    for (Integer i = 0; i < n && i < td; ++i)
        zor::Matrix<double>(a.data(), td)(i, i) += (i % 2 ? -2.0 : 2.0);
    return a;
}

void run_f01lzc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = upper_triangular(n, td, 151 + n);
        apply(a, n, n, td, e);
        for (int want = 0; want < 8; ++want) {
            // The three low bits of want are three independent switches, so the loop covers all
            // eight combinations: want = 5 asks for b and z but not q.
            const Zor_Boolean wantb = want & 1, wantq = (want >> 1) & 1, wantz = (want >> 2) & 1;
            const Integer ncz = 2, tdz = 3;
            // c, b, z and the rest are made anew for each combination, and a itself is only read
            // from, so the eight calls do not see each other's results.
            Vec c = general(n, td, 152), b = random_vec(n + 1, 153), y = random_vec(4, 154),
                z = general(n, tdz, 155);
            Vec d = random_vec(n + 1, 156), ee = random_vec(n + 1, 157);
            ZorError rec = fresh();
            f01lzc(n, a.data(), td, c.data(), td, wantb, b.data(), wantq, FALSE, y.data(), 1, 1,
                   wantz, z.data(), tdz, ncz, d.data(), ee.data(), &rec);
            put(h, c, b, z, d, ee);
            h.record(rec);
        }
        // c is a; wanty only checked.
        Vec a2 = a, b = random_vec(n + 1, 158), y = random_vec(cells(1, n), 159), z(1), d(n + 1),
            ee(n + 1);
        ZorError rec = fresh();
        f01lzc(n, a2.data(), td, a2.data(), td, TRUE, b.data(), TRUE, TRUE, y.data(), n, 1, FALSE,
               z.data(), 1, 1, d.data(), ee.data(), &rec);
        put(h, a2, b, d, ee);
        h.record(rec);
    });
    struct Bad {
        Integer n, tda, tdc;
        Zor_Boolean wanty;
        Integer tdy, ly;
        Zor_Boolean wantz;
        Integer tdz, ncz;
    };
    // The rows that vary tdy or ly have wanty set, and those that vary tdz or ncz have wantz set,
    // so the value under test belongs to an array that was asked for. The last row asks for two
    // columns of z with a stride of one.
    for (Bad b : {Bad{0, 3, 3, 0, 3, 1, 0, 1, 1}, Bad{3, 2, 3, 0, 3, 1, 0, 1, 1},
                  Bad{3, 3, 2, 0, 3, 1, 0, 1, 1}, Bad{3, 3, 3, 1, 3, 0, 0, 1, 1},
                  Bad{3, 3, 3, 1, 2, 1, 0, 1, 1}, Bad{3, 3, 3, 0, 3, 1, 1, 1, 0},
                  Bad{3, 3, 3, 0, 3, 1, 1, 1, 2}}) {
        Vec a = upper_triangular(4, 4, 1), c = general(4, 4, 2), bb = random_vec(4, 3),
            y = general(4, 4, 4), z = general(4, 4, 5);
        Vec d(4, 0.5), ee(4, 0.5);
        ZorError rec = fresh();
        f01lzc(b.n, a.data(), b.tda, c.data(), b.tdc, TRUE, bb.data(), TRUE, b.wanty, y.data(),
               b.tdy, b.ly, b.wantz, z.data(), b.tdz, b.ncz, d.data(), ee.data(), &rec);
        put(h, c, d);
        h.record(rec);
    }
}

// The strict lower triangle of a symmetric n x n matrix packed row by row,
// and its diagonal.
void packed_lower(const Vec &a, Integer n, Integer td, Vec &l, Vec &d) {
    // Row i starts at i (i - 1) / 2, the number of elements in the rows above it, so (2, 0), (2,
    // 1) and (3, 0) go to places 1, 2 and 3. Order 4 has 6 elements; the extra one keeps the
    // vector non-empty at order 1.
    l.assign(static_cast<std::size_t>(n) * (n - 1) / 2 + 1, 0.0);
    d.assign(n + 1, 0.0);
    for (Integer i = 0; i < n; ++i) {
        d[i] = zor::Matrix<const double>(a.data(), td)(i, i);
        for (Integer j = 0; j < i; ++j)
            l[static_cast<std::size_t>(i) * (i - 1) / 2 + j] =
                zor::Matrix<const double>(a.data(), td)(i, j);
    }
}

void run_f01bqc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (int indefinite = 0; indefinite < 2; ++indefinite) {
            // The plain symmetric matrix is in general indefinite, which makes the factorisation
            // find out that it has to alter the diagonal or stop; the definite one should need no
            // such step.
            Vec a = indefinite ? symmetric(n, n, 161 + n) : spd(n, n, 162 + n);
            apply(a, n, n, n, e);
            Vec l, d;
            packed_lower(a, n, n, l, d);
            for (double tol0 : {1e-8, 0.5}) {
                // Factored from copies, because l and d are both input and output and serve two
                // tolerances. The tolerance is passed by address, so it is copied too and hashed
                // afterwards in case the routine replaces it.
                Vec ll = l, dd = d;
                double tol = tol0;
                Integer irow = -3;
                ZorError rec = fresh();
                f01bqc(n, &tol, ll.data(), dd.data(), &irow, &rec);
                put(h, ll, dd);
                h.num(tol);
                h.num(irow);
                h.record(rec);
            }
        }
    });
}

// A symmetric matrix in envelope storage: row lengths row[i] in 1..i+1,
// off-diagonal elements in [-1, 1) and the given diagonal.
struct Envelope {
    // A row's length counts its diagonal element, which is stored last. The rows follow one
    // another in a without gaps, so a row can be found only by adding up the lengths before it.
    IVec row;
    Vec a;
};
Envelope envelope(Integer n, std::uint64_t seed, double diag) {
    Envelope env;
    Lcg g(seed);
    env.row.resize(n + 1, 99);
    for (Integer i = 0; i < n; ++i) {
        // Maps the generator's [-1, 1) to [0, 1), so the length falls in 1 to i + 1. For i = 3 and
        // u = 0.6 it is 1 + 2 = 3: columns 1 and 2 and the diagonal.
        const double u = 0.5 * (g.next() + 1.0);
        Integer len = 1 + static_cast<Integer>(u * (i + 1));
        // Catches a product that rounds up to i + 1, which would make the row longer than the
        // triangle allows.
        if (len > i + 1) len = i + 1;
        if (i % 5 == 4) len = i + 1;  // some full rows
        env.row[i] = len;
        for (Integer k = 0; k + 1 < len; ++k) env.a.push_back(g.next());
        env.a.push_back(diag + g.next());
    }
    env.a.push_back(-42.0);  // beyond lal: must not be touched
    return env;
}

// The length that is passed as lal. It leaves out the marker at the end of a, which lies one place
// beyond.
Integer envelope_length(const IVec &row, Integer n) {
    Integer s = 0;
    for (Integer i = 0; i < n; ++i) s += row[i];
    return s;
}

void run_f01mcc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        // A diagonal near n + 2 is larger than the sum of the other elements in its row, at most n
        // - 1 values no larger than 1, so the matrix is positive definite. Around 0.25 the
        // diagonal may be negative, which leads to the failing path.
        for (double diag : {static_cast<double>(n) + 2.0, 0.25}) {
            Envelope env = envelope(n, 171 + n, diag);
            const Integer lal = envelope_length(env.row, n);
            // The envelope is not a rectangle that apply could address, so each edge is made by
            // hand on the first lal elements.
            if (e == Edge::zero)
                for (Integer k = 0; k < lal; ++k) env.a[k] = 0.0;
            // Each row ends with its diagonal, so the last of the lal elements is the diagonal of
            // the last row.
            if (e == Edge::singular && lal > 0) env.a[lal - 1] = 0.0;
            if (e == Edge::huge || e == Edge::tiny)
                for (Integer k = 0; k < lal; ++k) env.a[k] *= edge_scale(e);
            if (e == Edge::nan && lal > 0) env.a[lal / 2] = kNaN;
            Vec al(env.a.size(), 7.0), d = random_vec(n + 1, 172);
            ZorError rec = fresh();
            f01mcc(n, env.a.data(), lal, env.row.data(), al.data(), d.data(), &rec);
            put(h, al, d, env.row);
            h.record(rec);
            // al the same array as a.
            Vec a2 = env.a;
            ZorError r2 = fresh();
            f01mcc(n, a2.data(), lal, env.row.data(), a2.data(), d.data(), &r2);
            put(h, a2, d);
            h.record(r2);
        }
    });
    // Argument errors: n, a row length below 1, above i + 1, lal short.
    for (int bad = 0; bad < 5; ++bad) {
        Envelope env = envelope(5, 173, 6.0);
        // lal is taken before the damage below, so in the cases that alter a row length the
        // lengths no longer add up to it either. That matches what a caller with one wrong length
        // would pass.
        Integer n = 5, lal = envelope_length(env.row, 5);
        if (bad == 0) n = 0;
        if (bad == 1) env.row[3] = 0;
        if (bad == 2) env.row[2] = 4;
        if (bad == 3) lal -= 1;
        if (bad == 4) env.row[0] = -1;
        Vec al(env.a.size() + 8, 7.0), d(6, 3.0);
        ZorError rec = fresh();
        f01mcc(n, env.a.data(), lal, env.row.data(), al.data(), d.data(), &rec);
        put(h, al, d, env.row);
        h.record(rec);
    }
}

// A badly scaled general matrix with a few isolated rows and columns, which
// gives the balancing both permutations and scalings to do.
Vec unbalanced(Integer n, Integer td, std::uint64_t seed) {
    // The exponents run from -15 to 15 in steps of 3, following a pattern in i and j, so
    // neighbouring elements differ by factors of up to 2^30. As powers of two they change the
    // exponent and not the digits.
    Vec a = general(n, td, seed);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j)
            zor::Matrix<double>(a.data(), td)(i, j) *=
                std::ldexp(1.0, 3 * ((i * 7 + j * 3) % 11) - 15);
    // From order 4 on, index 1 and index n - 2 are different, so the isolated row and the isolated
    // column do not fall on the same eigenvalue.
    if (n > 3) {
        for (Integer j = 0; j < n; ++j)
            if (j != 1)
                zor::Matrix<double>(a.data(), td)(1, j) = 0.0;  // row 2 isolates an eigenvalue
        for (Integer i = 0; i < n; ++i)
            if (i != n - 2)
                zor::Matrix<double>(a.data(), td)(i, n - 2) = 0.0;  // so does column n-1
    }
    return a;
}

// The output of f01atc, kept together as later stages need it: the balanced matrix, the scale
// vector, and the window low to high, counted from 1.
struct Balanced {
    Vec a, scale;
    Integer low, high;
};

// Sets up the cases of f01atc and also the inputs of f01akc, f01apc and f01auc, which must receive
// low, high and scale from the same balancing as the matrix. The edge is applied after the scaling
// of unbalanced and so overrides it.
Balanced balance(Integer n, Integer td, std::uint64_t seed, Edge e, Integer radix) {
    Balanced b{unbalanced(n, td, seed), random_vec(n + 1, seed + 1), -7, -7};
    apply(b.a, n, n, td, e);
    f01atc(n, radix, b.a.data(), td, &b.low, &b.high, b.scale.data());
    return b;
}

void run_f01atc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (Integer radix : {2, 1, 16}) {
            const Balanced b = balance(n, n + 1, 181 + n, e, radix);
            put(h, b.a, b.scale);
            h.num(b.low);
            h.num(b.high);
        }
        // An upper triangular matrix: permutations alone.
        Vec a = upper_triangular(n, n, 182);
        // The strict lower triangle has to be truly zero here: upper_triangular leaves random
        // values there, and a balancing routine handed a general matrix would see them as part of
        // it.
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < i; ++j) zor::Matrix<double>(a.data(), n)(i, j) = 0.0;
        apply(a, n, n, n, e);
        Vec scale(n + 1, -1.0);
        Integer low = -7, high = -7;
        f01atc(n, 2, a.data(), n, &low, &high, scale.data());
        put(h, a, scale);
        h.num(low);
        h.num(high);
    });
    // A 2 x 2 matrix with an infinity off the diagonal, so the row and column sums used for
    // scaling are infinite from the start.
    Vec a{1.0, kInf, 2.0, 3.0}, scale(2);
    Integer low = 0, high = 0;
    f01atc(2, 2, a.data(), 2, &low, &high, scale.data());
    put(h, a, scale);
    h.num(low);
    h.num(high);
}

void run_f01akc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Balanced b = balance(n, td, 191 + n, e, 2);
        IVec pivot(n + 1, -9);
        f01akc(n, b.low, b.high, b.a.data(), td, pivot.data());
        put(h, b.a, pivot);
        Vec a = general(n, td, 192);
        apply(a, n, n, td, e);
        // The second run gives the full window 1 to n on an unbalanced matrix, so every row and
        // column takes part whatever the balancing above has isolated.
        IVec p2(n + 1, -9);
        f01akc(n, 1, n, a.data(), td, p2.data());
        put(h, a, p2);
    });
}

void run_f01apc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Balanced b = balance(n, td, 201 + n, e, 2);
        IVec pivot(n + 1, 1);
        // Starts as the identity permutation, so an entry that f01akc leaves untouched outside low
        // to high still names a valid row when f01apc reads the vector.
        for (Integer i = 0; i < n; ++i) pivot[i] = i + 1;
        f01akc(n, b.low, b.high, b.a.data(), td, pivot.data());
        Vec v = general(n, n + 2, 202);
        f01apc(n, b.low, b.high, pivot.data(), b.a.data(), td, v.data(), n + 2);
        put(h, v, b.a);
    });
}

void run_f01auc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Balanced b = balance(n, n, 211 + n, e, 2);
        // Back-transforms n vectors, one, and none; the stride m + 1 leaves a padding column,
        // which is the only content at m = 0.
        for (Integer m : {n, 1, 0}) {
            const Integer tdz = m + 1;
            Vec z = general(n, tdz, 212);
            f01auc(n, b.low, b.high, m, b.scale.data(), z.data(), tdz);
            put(h, z);
        }
    });
}

void run_f01agc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 221 + n);
        apply(a, n, n, td, e);
        Vec d = random_vec(n + 1, 222), ee = random_vec(n + 1, 223), e2 = random_vec(n + 1, 224);
        // Copied before the first call, which overwrites a, so that the second call starts from
        // the same matrix. d and ee are not reset and enter the second call with the results of
        // the first.
        Vec a2 = a;
        f01agc(n, a.data(), td, d.data(), ee.data(), e2.data());
        put(h, a, d, ee, e2);
        // e2 the same array as e.
        f01agc(n, a2.data(), td, d.data(), ee.data(), ee.data());
        put(h, a2, d, ee);
    });
    over_sym_large(h, kSymLargeOrders, [&](Integer n, int kind) {
        const Integer td = n + 3;
        Vec a = sym_special(n, td, 225 + n, kind);
        Vec d = random_vec(n + 1, 226), ee = random_vec(n + 1, 227), e2 = random_vec(n + 1, 228);
        Vec a2 = a;
        f01agc(n, a.data(), td, d.data(), ee.data(), e2.data());
        put(h, a, d, ee, e2);
        f01agc(n, a2.data(), td, d.data(), ee.data(), ee.data());
        put(h, a2, d, ee);
    });
}

void run_f01ajc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 231 + n);
        apply(a, n, n, td, e);
        Vec d = random_vec(n + 1, 232), ee = random_vec(n + 1, 233), z = general(n, n + 2, 234);
        f01ajc(n, a.data(), td, d.data(), ee.data(), z.data(), n + 2);
        put(h, a, d, ee, z);
    });
    over_sym_large(h, kSymLargeOrders, [&](Integer n, int kind) {
        const Integer td = n + 3;
        Vec a = sym_special(n, td, 235 + n, kind);
        Vec d = random_vec(n + 1, 236), ee = random_vec(n + 1, 237), z = general(n, n + 5, 238);
        f01ajc(n, a.data(), td, d.data(), ee.data(), z.data(), n + 5);
        put(h, a, d, ee, z);
    });
}

void run_f01aec(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 241 + n), b = spd(n, td, 242 + n), dl = random_vec(n + 1, 243);
        // The edge goes to b, the matrix that has to be positive definite, while a stays ordinary.
        // A zero, singular or NaN b thus reaches the path on which its factorisation fails.
        apply(b, n, n, td, e);
        ZorError rec = fresh();
        f01aec(n, a.data(), td, b.data(), td, dl.data(), &rec);
        put(h, a, b, dl);
        h.record(rec);
        // One more pair for the ordinary orders: a near overflow with a well-behaved b, which
        // strains the reduction after the factorisation has gone through.
        if (e == Edge::ordinary) {
            Vec a2 = symmetric(n, td, 244 + n), b2 = spd(n, td, 245 + n);
            apply(a2, n, n, td, Edge::huge);
            ZorError r2 = fresh();
            f01aec(n, a2.data(), td, b2.data(), td, dl.data(), &r2);
            put(h, a2, b2, dl);
            h.record(r2);
        }
    });
}

void run_f01afc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 251 + n), b = spd(n, td, 252 + n), dl = random_vec(n + 1, 253);
        // f01afc works from the factor that f01aec leaves in b and dl. An edge that would make b
        // zero or singular is therefore replaced by the ordinary matrix, while the scaled and NaN
        // ones pass through.
        apply(b, n, n, td, e == Edge::singular || e == Edge::zero ? Edge::ordinary : e);
        ZorError rec = fresh();
        f01aec(n, a.data(), td, b.data(), td, dl.data(), &rec);
        struct Range {
            Integer m1, m2;
        };
        // Ranges of vectors counted from 1: all of them, all but the first and last, the last
        // alone, and the empty range 3 to 2. For small n the second is empty as well: at n = 1 it
        // is 2 to 0.
        for (Range r : {Range{1, n}, Range{2, n - 1}, Range{n, n}, Range{3, 2}}) {
            Vec z = general(n, n + 1, 254);
            f01afc(n, r.m1, r.m2, b.data(), td, dl.data(), z.data(), n + 1);
            put(h, z, b, dl);
        }
    });
}

void run_f01bcc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = hermitian(n, td, 261 + n);
        apply(a, n, n, td, e);
        Vec d = random_vec(n + 1, 262), ee = random_vec(n + 1, 263), wr = random_vec(n + 1, 264),
            wi = random_vec(n + 1, 265);
        f01bcc(n, a.data(), td, d.data(), ee.data(), wr.data(), wi.data());
        put(h, a, d, ee, wr, wi);
        // A diagonal with imaginary parts.
        if (e == Edge::ordinary && n > 1) {
            // Breaks the Hermitian form on purpose by giving every diagonal element the imaginary
            // part 0.5, to record whether the routine reads it.
            CVec a2 = hermitian(n, td, 266 + n);
            for (Integer i = 0; i < n; ++i) zor::Matrix<Complex>(a2.data(), td)(i, i).im = 0.5;
            f01bcc(n, a2.data(), td, d.data(), ee.data(), wr.data(), wi.data());
            put(h, a2, d, ee);
        }
    });
}

void run_f01bcz(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = cgeneral(n, td, 271 + n);
        apply(a, n, n, td, e);
        Vec xr = random_vec(n + 1, 272), xi = random_vec(n + 1, 273), yr = random_vec(n + 1, 274),
            yi = random_vec(n + 1, 275);
        f01bcz(n, a.data(), td, xr.data(), xi.data(), yr.data(), yi.data());
        put(h, yr, yi);
    });
}

void run_f01bcy(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (Integer m : {n, n / 2 + 1, 0})
            for (Integer incx : {1, 3}) {
                const Integer td = n + 1;
                CVec a = cgeneral(m, td, 281 + n);
                apply(a, m, n, td, e);
                // The m elements used lie incx apart and the cells between them are random: for m
                // = 3 and incx = 3 places 0, 3 and 6 are used out of 10.
                CVec x = random_cvec(static_cast<std::size_t>(m) * incx + 1, 282);
                Vec yr = random_vec(n + 1, 283), yi = random_vec(n + 1, 284);
                f01bcy(m, n, a.data(), td, x.data(), incx, yr.data(), yi.data());
                put(h, yr, yi);
            }
    });
}

void run_f01crc(Hash &h) {
    struct Dims {
        Integer m, n;
    };
    // Square, single-row and single-column shapes, shapes whose sides share no factor, and sides
    // of 0 and below, for which cells gives a buffer of one element.
    for (Dims d : {Dims{1, 1}, Dims{1, 5}, Dims{5, 1}, Dims{2, 3}, Dims{3, 2}, Dims{7, 7},
                   Dims{16, 33}, Dims{65, 130}, Dims{0, 3}, Dims{3, 0}, Dims{-1, 2}}) {
        Vec a = random_vec(cells(d.m, d.n), 321 + d.m);
        ZorError rec = fresh();
        f01crc(a.data(), d.m, d.n, &rec);
        put(h, a);
        h.record(rec);
    }
}

// The gather and scatter utilities: whole columns, a part column, counts
// and row numbers of 0 and below.
struct Gather {
    Integer col, nrow, tda, count;
};
// count over nrow gives the number of columns touched: 12 over 3 is four whole ones, 7 over 3 is
// two and a part of a third, 528 over 33 is sixteen, the full width of the array.
constexpr Gather kGathers[] = {{1, 3, 4, 12}, {2, 3, 4, 7}, {1, 1, 5, 5},  {3, 5, 6, 11},
                               {1, 0, 4, 4},  {1, 3, 4, 0}, {2, 4, 4, -1}, {1, 33, 16, 528}};

void run_f01brg(Hash &h) {
    for (Gather g : kGathers) {
        const Vec a = random_vec(cells(g.nrow + 1, g.tda), 331);
        // One element longer than count, so a copy that runs one too far changes the hash; a count
        // of 0 or below still gets a vector of one element.
        Vec v = random_vec(g.count > 0 ? g.count + 1 : 1, 332);
        f01brg(a.data(), g.col, g.nrow, g.tda, v.data(), g.count);
        put(h, v);
    }
}

void run_f01brh(Hash &h) {
    for (Gather g : kGathers) {
        Vec a = random_vec(cells(g.nrow + 1, g.tda), 341);
        const Vec v = random_vec(g.count > 0 ? g.count + 1 : 1, 342);
        f01brh(a.data(), g.col, g.nrow, g.tda, v.data(), g.count);
        put(h, a);
    }
}

IVec random_ints(std::size_t n, std::uint64_t seed) {
    // Scales the generator's [-1, 1) by 1000 and cuts off the fraction, which gives integers of
    // both signs from -1000 to 999.
    IVec v(n);
    Lcg g(seed);
    for (auto &x : v) x = static_cast<Integer>(g.next() * 1000.0);
    return v;
}

void run_f01brk(Hash &h) {
    for (Gather g : kGathers) {
        const IVec a = random_ints(cells(g.nrow + 1, g.tda), 351);
        IVec v = random_ints(g.count > 0 ? g.count + 1 : 1, 352);
        f01brk(a.data(), g.col, g.nrow, g.tda, v.data(), g.count);
        put(h, v);
    }
}

void run_f01brl(Hash &h) {
    for (Gather g : kGathers) {
        IVec a = random_ints(cells(g.nrow + 1, g.tda), 361);
        const IVec v = random_ints(g.count > 0 ? g.count + 1 : 1, 362);
        f01brl(a.data(), g.col, g.nrow, g.tda, v.data(), g.count);
        put(h, a);
    }
}

struct Block {
    Integer nrow, ncol, tda;
};
constexpr Block kBlocks[] = {{1, 1, 1}, {3, 2, 4}, {2, 5, 5},   {7, 7, 9},
                             {0, 3, 3}, {3, 0, 2}, {33, 16, 20}};

void run_f01bri(Hash &h) {
    for (Block b : kBlocks) {
        // v is packed without padding, ncol cells per row, while a has the stride tda. The source
        // is const, and only the destination is hashed, its padding columns with it.
        const Vec v = random_vec(cells(b.nrow, b.ncol), 371);
        Vec a = random_vec(cells(b.nrow, b.tda), 372);
        f01bri(v.data(), a.data(), b.nrow, b.ncol, 1, b.tda);
        put(h, a);
    }
}

void run_f01brj(Hash &h) {
    for (Block b : kBlocks) {
        Vec v = random_vec(cells(b.nrow, b.ncol), 381);
        const Vec a = random_vec(cells(b.nrow, b.tda), 382);
        f01brj(v.data(), a.data(), b.nrow, b.ncol, 2, b.tda);
        put(h, v);
    }
}

// ----------------------------------------------------------------------------
// f02: singular values and eigenproblems
// ----------------------------------------------------------------------------

// A bidiagonal matrix (d, e) of order n, edge applied to both.
void bidiagonal(Integer n, std::uint64_t seed, Edge e, Vec &d, Vec &ee) {
    // Interleaves d and ee into one row of 2n cells, applies the edge there and splits them again,
    // so that one call of apply covers both diagonals. The NaN lands on cell n: for n = 2 that is
    // d[1], for n = 7 it is ee[3]. The last element of each vector lies outside and stays random.
    d = random_vec(n + 1, seed);
    ee = random_vec(n + 1, seed + 1);
    Vec both(2 * (n + 1));
    for (Integer i = 0; i <= n; ++i) {
        both[2 * i] = d[i];
        both[2 * i + 1] = ee[i];
    }
    apply(both, 1, 2 * n, 2 * n + 2, e);
    for (Integer i = 0; i <= n; ++i) {
        d[i] = both[2 * i];
        ee[i] = both[2 * i + 1];
    }
}

// The real and complex singular value decompositions share their cases:
// the bidiagonal iteration, the triangular and the general decomposition.
template <class T>
using BidiagSvd = void (*)(Integer, double[], double[], Integer, T[], Integer, Integer, T[],
                           Integer, Integer, T[], Integer, Integer *, Integer *, ZorError *);
template <class T>
using TriangleSvd = void (*)(Integer, T[], Integer, Integer, T[], Integer, Zor_Boolean, T[],
                             Integer, double[], Zor_Boolean, Integer *, double[], Integer *,
                             ZorError *);
template <class T>
using GeneralSvd = void (*)(Integer, Integer, T[], Integer, Integer, T[], Integer, Zor_Boolean, T[],
                            Integer, double[], Zor_Boolean, T[], Integer, Integer *, double[],
                            Integer *, ZorError *);

template <class T>
void bidiagonal_svd_cases(Hash &h, BidiagSvd<T> svd, std::uint64_t seed) {
    over_cases(h, [&](Integer n, Edge e) {
        for (int want = 0; want < 4; ++want) {
            Vec d, ee;
            bidiagonal(n, seed + n, e, d, ee);
            // want picks which arrays take part: 0 the values alone, 1 two columns of b and one of
            // z, 2 the n rows of y, 3 all three with z at full width. Arrays that are not asked
            // for are still hashed, to show that they are left alone.
            const Integer ncolb = want & 1 ? 2 : 0, nrowy = want & 2 ? n : 0,
                          ncolz = want == 3 ? n : (want == 1 ? 1 : 0);
            std::vector<T> b = dense<T>(n, 3, seed + 1), y = unit<T>(n, n + 1),
                           z = dense<T>(n, n + 1, seed + 2);
            Integer iter = -1, failinfo = -1;
            ZorError rec = fresh();
            svd(n, d.data(), ee.data(), ncolb, b.data(), 3, nrowy, y.data(), n + 1, ncolz, z.data(),
                n + 1, &iter, &failinfo, &rec);
            put(h, d, ee, b, y, z);
            h.num(iter);
            h.num(failinfo);
            h.record(rec);
        }
    });
    // Orders at which the rotations of many steps are applied together,
    // with NaNs and infinities of both signs in the vector matrices.
    for (Integer n : {97, 150, 211})
        for (int want = 0; want < 5; ++want) {
            h.num(n);
            Vec d, ee;
            bidiagonal(n, seed + 7 * n, Edge::ordinary, d, ee);
            // want 0 to 3 combine the arrays as above but with larger and unequal sizes; want 4
            // asks for z alone, with n + 5 columns.
            const Integer ncolb = want & 1 ? 37 : 0, nrowy = want & 2 ? n + 3 : 0,
                          ncolz = want >= 3 ? n + 5 : (want == 1 ? 41 : 0);
            const Integer tdb = 39, tdy = n + 1, tdz = n + 7;
            std::vector<T> b = dense<T>(n, tdb, seed + 11), y = dense<T>(n + 3, tdy, seed + 12),
                           z = dense<T>(n, tdz, seed + 13);
            // With want 4 the sizes of b and y are 0, at which mark_specials returns without a
            // change, so the NaNs and infinities go into z.
            if (want == 4) {
                mark_specials(b, n, ncolb, tdb);
                mark_specials(y, nrowy, n, tdy);
                mark_specials(z, n, ncolz, tdz);
            }
            Integer iter = -1, failinfo = -1;
            ZorError rec = fresh();
            svd(n, d.data(), ee.data(), ncolb, b.data(), tdb, nrowy, y.data(), tdy, ncolz,
                z.data(), tdz, &iter, &failinfo, &rec);
            put(h, d, ee, b, y, z);
            h.num(iter);
            h.num(failinfo);
            h.record(rec);
        }
    struct Bad {
        Integer n, ncolb, tdb, nrowy, tdy, ncolz, tdz;
    };
    for (Bad b : {Bad{-1, 1, 1, 1, 3, 1, 1}, Bad{3, -1, 1, 1, 3, 1, 1}, Bad{3, 1, 1, -1, 3, 1, 1},
                  Bad{3, 1, 1, 1, 3, -1, 1}, Bad{3, 2, 1, 1, 3, 1, 1}, Bad{3, 1, 1, 1, 2, 1, 1},
                  Bad{3, 1, 1, 1, 3, 2, 1}, Bad{0, 1, 1, 1, 3, 1, 1}}) {
        Vec d = random_vec(4, 1), ee = random_vec(4, 2);
        std::vector<T> bb = dense<T>(4, 4, 3), y = dense<T>(4, 4, 4), z = dense<T>(4, 4, 5);
        Integer iter = -1, failinfo = -1;
        ZorError rec = fresh();
        svd(b.n, d.data(), ee.data(), b.ncolb, bb.data(), b.tdb, b.nrowy, y.data(), b.tdy, b.ncolz,
            z.data(), b.tdz, &iter, &failinfo, &rec);
        put(h, d, bb);
        h.num(iter);
        h.num(failinfo);
        h.record(rec);
    }
}

template <class T>
void triangle_svd_cases(Hash &h, TriangleSvd<T> svd, std::uint64_t seed) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        for (int want = 0; want < 4; ++want) {
            const Integer td = n + 1;
            std::vector<T> a = triangle<T>(n, td, seed + n, e), b = dense<T>(n, 3, seed + 1),
                           q = dense<T>(n, td, seed + 2);
            // Bit 0 of want asks for q and bit 1 for the vectors left in a; b takes part only when
            // both are set.
            const Zor_Boolean wantq = want & 1, wantp = (want >> 1) & 1;
            const Integer ncolb = want == 3 ? 2 : 0;
            Vec sv = random_vec(n + 1, seed + 3), ee = random_vec(n + 1, seed + 4);
            Integer iter = -1, failinfo = -1;
            ZorError rec = fresh();
            svd(n, a.data(), td, ncolb, b.data(), 3, wantq, q.data(), td, sv.data(), wantp, &iter,
                ee.data(), &failinfo, &rec);
            put(h, a, b, q, sv);
            h.num(iter);
            h.num(failinfo);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, ncolb, tdb, tdq;
    };
    for (Bad b : {Bad{0, 0, 0, 0, 0}, Bad{-1, 3, 0, 0, 3}, Bad{3, 2, 0, 0, 3}, Bad{3, 3, -1, 0, 3},
                  Bad{3, 3, 2, 1, 3}, Bad{3, 3, 0, -1, 3}, Bad{3, 3, 0, 0, 2}}) {
        std::vector<T> a = triangle<T>(4, 4, 1, Edge::ordinary), bb = dense<T>(4, 4, 2),
                       q = dense<T>(4, 4, 3);
        Vec sv(4, 0.5), ee(4, 0.5);
        Integer iter = -1, failinfo = -1;
        ZorError rec = fresh();
        svd(b.n, a.data(), b.tda, b.ncolb, bb.data(), b.tdb, TRUE, q.data(), b.tdq, sv.data(), TRUE,
            &iter, ee.data(), &failinfo, &rec);
        put(h, a, sv);
        h.num(iter);
        h.record(rec);
    }
}

constexpr Shape kSvdShapes[] = {{1, 1},  {2, 1},  {1, 2},   {3, 3},   {7, 3}, {3, 7}, {16, 16},
                                {33, 7}, {7, 33}, {40, 40}, {65, 33}, {0, 3}, {3, 0}};

template <class T>
void general_svd_cases(Hash &h, GeneralSvd<T> svd, std::uint64_t seed) {
    for (Shape s : kSvdShapes)
        for (Edge e :
             {Edge::ordinary, Edge::zero, Edge::singular, Edge::huge, Edge::tiny, Edge::nan}) {
            // The edges run only on shapes with both sides at most 7, which keeps the number of
            // cases down; the ordinary case runs on all shapes.
            if (e != Edge::ordinary && (s.m > 7 || s.n > 7)) continue;
            // big is the longer side. sv and ee are sized by it, so they are long enough for wide
            // and tall matrices alike.
            const Integer m = s.m, n = s.n, td = n + 1, big = m > n ? m : n;
            for (int want = 0; want < 4; ++want) {
                std::vector<T> a = dense<T>(m, td, seed + m + n);
                apply(a, m, n, td, e);
                const Zor_Boolean wantq = want & 1, wantp = (want >> 1) & 1;
                // The right-hand sides are left out only when no vectors are asked for. With b, q
                // and pt at different strides and widths a mix-up between them would show.
                const Integer ncolb = want == 0 ? 0 : 2;
                std::vector<T> b = dense<T>(m, 3, seed + 1), q = dense<T>(m, m + 1, seed + 2),
                               pt = dense<T>(n, td, seed + 3);
                Vec sv = random_vec(big + 1, seed + 4), ee = random_vec(big + 1, seed + 5);
                Integer iter = -1, failinfo = -1;
                ZorError rec = fresh();
                svd(m, n, a.data(), td, ncolb, b.data(), 3, wantq, q.data(), m + 1, sv.data(),
                    wantp, pt.data(), td, &iter, ee.data(), &failinfo, &rec);
                put(h, a, b, q, pt, sv);
                h.num(iter);
                h.num(failinfo);
                h.record(rec);
            }
        }
    // Shapes at which the blocked and tiled paths engage: taller, square
    // and wider, ordinary and with NaNs and infinities of both signs.
    constexpr Shape kLarge[] = {{173, 131}, {140, 140}, {119, 166}};
    for (Shape s : kLarge)
        for (int special = 0; special < 2; ++special) {
            const Integer m = s.m, n = s.n, td = n + 3, big = m > n ? m : n;
            h.num(m);
            h.num(n);
            for (int want = 0; want < 4; ++want) {
                std::vector<T> a = dense<T>(m, td, seed + 5 * m + n);
                // The same random matrix runs twice, first as it is and then with the four marks
                // of mark_specials, so the two differ in nothing else.
                if (special) mark_specials(a, m, n, td);
                const Zor_Boolean wantq = want & 1, wantp = (want >> 1) & 1;
                const Integer ncolb = want == 0 ? 0 : 5;
                std::vector<T> b = dense<T>(m, 7, seed + 6), q = dense<T>(m, m + 2, seed + 7),
                               pt = dense<T>(n, n + 1, seed + 8);
                Vec sv = random_vec(big + 1, seed + 9), ee = random_vec(big + 1, seed + 10);
                Integer iter = -1, failinfo = -1;
                ZorError rec = fresh();
                svd(m, n, a.data(), td, ncolb, b.data(), 7, wantq, q.data(), m + 2, sv.data(),
                    wantp, pt.data(), n + 1, &iter, ee.data(), &failinfo, &rec);
                put(h, a, b, q, pt, sv);
                h.num(iter);
                h.num(failinfo);
                h.record(rec);
            }
        }
    struct Bad {
        Integer m, n, tda, ncolb, tdb, tdq, tdpt;
    };
    for (Bad b : {Bad{-1, 3, 3, 0, 0, 3, 3}, Bad{3, -1, 3, 0, 0, 3, 3}, Bad{3, 3, 2, 0, 0, 3, 3},
                  Bad{3, 3, 3, -1, 0, 3, 3}, Bad{3, 3, 3, 2, 1, 3, 3}, Bad{2, 3, 3, 0, 0, 1, 3},
                  Bad{3, 3, 3, 0, 0, 3, 2}}) {
        std::vector<T> a = dense<T>(4, 4, 1), bb = dense<T>(4, 4, 2), q = dense<T>(4, 4, 3),
                       pt = dense<T>(4, 4, 4);
        Vec sv(5, 0.5), ee(5, 0.5);
        Integer iter = -1, failinfo = -1;
        ZorError rec = fresh();
        svd(b.m, b.n, a.data(), b.tda, b.ncolb, bb.data(), b.tdb, TRUE, q.data(), b.tdq, sv.data(),
            TRUE, pt.data(), b.tdpt, &iter, ee.data(), &failinfo, &rec);
        put(h, a, sv);
        h.record(rec);
    }
}

void run_f02syc(Hash &h) { bidiagonal_svd_cases<double>(h, f02syc, 401); }
void run_f02wuc(Hash &h) { triangle_svd_cases<double>(h, f02wuc, 411); }
void run_f02wec(Hash &h) { general_svd_cases<double>(h, f02wec, 421); }
void run_f02uyc(Hash &h) { bidiagonal_svd_cases<Complex>(h, f02uyc, 701); }
void run_f02xuc(Hash &h) { triangle_svd_cases<Complex>(h, f02xuc, 711); }
void run_f02xec(Hash &h) { general_svd_cases<Complex>(h, f02xec, 721); }

void run_f02waz(Hash &h) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        // Skips the shape with no columns. The shape has already been hashed by over_shapes, so
        // the skipped case still counts in the fingerprint.
        if (n < 1) return;
        const Integer td = n + 1;
        Vec a = general(m, td, 431 + m), c = general(m, td, 432), zeta = random_vec(n + 1, 433);
        apply(a, m, n, td, e);
        ZorError rec = fresh();
        // f02waz works on the reflections that f01qac leaves in c and zeta, so this call has to
        // come first; a itself is not needed afterwards.
        f01qac(m, n, a.data(), td, c.data(), td, zeta.data(), &rec);
        Vec b = random_vec(m + 1, 434), out = random_vec(m + 1, 435);
        Integer ifail = -4;
        f02waz(m, n, c.data(), td, zeta.data(), b.data(), out.data(), &ifail);
        put(h, out);
        h.num(ifail);
        f02waz(m, n, c.data(), td, zeta.data(), b.data(), b.data(), &ifail);
        put(h, b);
        h.num(ifail);
    });
}

void run_f02szz(Hash &h) {
    for (Integer n : {0, 1, 2, 7, 33}) {
        Vec c = random_vec(n + 1, 441), s = random_vec(n + 1, 442), x = random_vec(n + 1, 443);
        f02szz(n, c.data(), s.data(), x.data());
        put(h, x);
    }
}

// R reduced by f01lzc with the left tangents kept.
Vec bidiagonalised(Integer n, Integer td, std::uint64_t seed, Edge e) {
    // wantq is the only option set, so that c keeps what f02way and f02wcy need. The arrays for b,
    // y and z are not asked for and get a token size with strides of 1.
    Vec a = upper_triangular(n, td, seed), c = general(n, td, seed + 1), b(n + 1), z(1), d(n + 1),
        ee(n + 1), y(1);
    apply(a, n, n, td, e);
    ZorError rec = fresh();
    f01lzc(n, a.data(), td, c.data(), td, FALSE, b.data(), TRUE, FALSE, y.data(), 1, 1, FALSE,
           z.data(), 1, 1, d.data(), ee.data(), &rec);
    return c;
}

void run_f02way(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec c = bidiagonalised(n, td, 451 + n, e), pt = general(n, td, 452);
        Integer ifail = -4;
        f02way(n, c.data(), td, pt.data(), td, &ifail);
        put(h, pt);
        h.num(ifail);
        // In place: the result overwrites c. It has to be the last call, since it destroys the
        // reduced matrix that the first one read.
        f02way(n, c.data(), td, c.data(), td, &ifail);
        put(h, c);
        h.num(ifail);
    });
}

void run_f02wcy(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec c = bidiagonalised(n, td, 461 + n, e), q = general(n, td, 462),
            cw = random_vec(n + 1, 463), sw = random_vec(n + 1, 464);
        Integer ifail = -4;
        f02wcy(n, c.data(), td, q.data(), td, cw.data(), sw.data(), &ifail);
        put(h, q);
        h.num(ifail);
    });
}

void run_f02szc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (int want = 0; want < 8; ++want) {
            Vec d, ee;
            bidiagonal(n, 471 + n, e, d, ee);
            const Zor_Boolean wantb = want & 1, wanty = (want >> 1) & 1, wantz = (want >> 2) & 1;
            // y and z start as the identity, so afterwards they hold just the transformations
            // applied to them, without the mixing a random matrix would bring.
            Vec sv = random_vec(n + 1, 472), b = random_vec(n + 1, 473), y = identity(n, n + 1),
                z = identity(n, n + 1);
            Vec work = random_vec(n + 1, 474);
            ZorError rec = fresh();
            f02szc(n, d.data(), ee.data(), sv.data(), wantb, b.data(), wanty, y.data(), n + 1, n,
                   wantz, z.data(), n + 1, n, work.data(), &rec);
            put(h, sv, b, y, z, work);
            h.record(rec);
        }
        // d the same array as sv, e the same as work.
        Vec d, ee, b(1), y(1), z(1);
        // The in-place run asks for no vectors, so b, y and z are single elements, and the input d
        // and ee serve as the output and the workspace.
        bidiagonal(n, 475 + n, e, d, ee);
        ZorError rec = fresh();
        f02szc(n, d.data(), ee.data(), d.data(), FALSE, b.data(), FALSE, y.data(), 1, 1, FALSE,
               z.data(), 1, 1, ee.data(), &rec);
        put(h, d, ee);
        h.record(rec);
    });
    struct Bad {
        Integer n;
        Zor_Boolean wanty;
        Integer tdy, ly;
        Zor_Boolean wantz;
        Integer tdz, ncz;
    };
    for (Bad b : {Bad{0, 0, 3, 1, 0, 1, 1}, Bad{3, 1, 3, 0, 0, 1, 1}, Bad{3, 1, 2, 1, 0, 1, 1},
                  Bad{3, 0, 3, 1, 1, 1, 0}, Bad{3, 0, 3, 1, 1, 1, 2}}) {
        Vec d = random_vec(4, 1), ee = random_vec(4, 2), sv(4, 0.5), bb(4, 0.5),
            y = general(4, 4, 3), z = general(4, 4, 4), work(4, 0.5);
        ZorError rec = fresh();
        f02szc(b.n, d.data(), ee.data(), sv.data(), TRUE, bb.data(), b.wanty, y.data(), b.tdy, b.ly,
               b.wantz, z.data(), b.tdz, b.ncz, work.data(), &rec);
        put(h, sv, work);
        h.record(rec);
    }
}

void run_f02wdy(Hash &h) {
    // In decreasing order with a gap of many powers of ten after the second value. The tolerances
    // lie on both sides of that gap, and the negative one and the NaN record what the routine does
    // with values that make no sense as a limit.
    const Vec sv{4.0, 2.0, 1e-20, 1e-30, 0.0};
    for (Integer n : {-1, 0, 1, 3, 5})
        for (double tol : {0.0, 1e-10, 0.3, 1.0, 2.0, -1.0, kNaN}) h.num(f02wdy(n, sv.data(), tol));
    // Here the leading value is zero, and below it is NaN, while later ones are ordinary.
    const Vec zero{0.0, 1.0};
    h.num(f02wdy(2, zero.data(), 0.1));
    const Vec nan{kNaN, 1.0, 0.5};
    h.num(f02wdy(3, nan.data(), 0.1));
}

void run_f02wdz(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec r = upper_triangular(n, td, 481 + n), w = random_vec(n + 1, 482);
        apply(r, n, n, td, e);
        Integer ind = 0;
        h.num(f02wdz(n, r.data(), td, w.data(), &ind));
        h.num(ind);
        put(h, w);
    });
}

void run_f02wdc(Hash &h) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        if (n > 65) return;
        const Integer td = n + 1;
        for (int want = 0; want < 6; ++want) {
            Vec a = general(m, td, 491 + m + n);
            apply(a, m, n, td, e);
            if (want >= 4 && n > 2) {  // rank deficient by two columns
                for (Integer i = 0; i < m; ++i) {
                    zor::Matrix<double>(a.data(), td)(i, n - 1) =
                        zor::Matrix<double>(a.data(), td)(i, 0);
                    zor::Matrix<double>(a.data(), td)(i, n - 2) =
                        2.0 * zor::Matrix<double>(a.data(), td)(i, 1);
                }
            }
            // want 0 to 5 combine the options: the low bit asks for the singular values, b is left
            // out only at 2, r is asked for at 2 and 3, pt is left out only at 1. Cases 4 and 5
            // use dependent columns, 5 with the coarse tolerance 0.5. svd goes in by address and
            // may come back changed, so it is hashed.
            Zor_Boolean svd = want & 1;
            const Zor_Boolean wantb = want != 2, wantr = (want >> 1) & 1, wantpt = want != 1;
            Integer rank = -1;
            Vec b = random_vec(m + 1, 492), z = random_vec(n + 1, 493), sv = random_vec(n + 1, 494),
                r = general(n, td, 495), pt = general(n, td, 496),
                work = random_vec(3 * n + 1, 497);
            ZorError rec = fresh();
            f02wdc(m, n, a.data(), td, wantb, b.data(), want == 5 ? 0.5 : 1e-10, &svd, &rank,
                   z.data(), sv.data(), wantr, r.data(), td, wantpt, pt.data(), td, work.data(),
                   3 * n, &rec);
            put(h, a, b, z, sv, r, pt, work);
            h.num(svd);
            h.num(rank);
            h.record(rec);
        }
    });
    struct Bad {
        Integer m, n, tda, tdpt, tdr;
    };
    for (Bad b : {Bad{3, 0, 3, 3, 3}, Bad{2, 3, 3, 3, 3}, Bad{4, 3, 2, 3, 3}, Bad{4, 3, 3, 2, 3},
                  Bad{4, 3, 3, 3, 2}}) {
        Vec a = general(4, 4, 1), bb(5, 0.5), z(4, 0.5), sv(4, 0.5), r = general(4, 4, 2),
            pt = general(4, 4, 3), work(12, 0.5);
        Zor_Boolean svd = TRUE;
        Integer rank = -1;
        ZorError rec = fresh();
        f02wdc(b.m, b.n, a.data(), b.tda, TRUE, bb.data(), 0.0, &svd, &rank, z.data(), sv.data(),
               TRUE, r.data(), b.tdr, TRUE, pt.data(), b.tdpt, work.data(), 12, &rec);
        put(h, a, work);
        h.num(svd);
        h.num(rank);
        h.record(rec);
    }
}

// A pencil (A, B) of order n with B upper triangular when asked (so that
// f02bjw leaves it), singular when the edge asks.
void pencil(Integer n, Integer td, std::uint64_t seed, Edge e, Vec &a, Vec &b) {
    a = general(n, td, seed);
    b = general(n, td, seed + 1);
    // apply always turns a into the edge case; what happens to b depends on the edge. With a NaN
    // edge b stays ordinary.
    apply(a, n, n, td, e);
    if (e == Edge::singular) {
        apply(b, n, n, td, e);  // A and B share a null vector: a singular pencil
    } else if (e == Edge::huge || e == Edge::tiny) {
        // Both matrices are scaled by the same factor, so the eigenvalues, which are ratios
        // between them, stay the same in exact arithmetic and only the range of the numbers is
        // tested.
        apply(b, n, n, td, e);
    } else if (e == Edge::zero && n > 1) {
        // These are elements (0, 0) and (1, 0) of b, the top of its first column; a is entirely
        // zero in this case.
        b[0] = 0.0;  // an infinite eigenvalue
        b[static_cast<std::size_t>(td) + 0] = 0.0;
    }
}

void run_f02bjw(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (Zor_Boolean wantv : {FALSE, TRUE}) {
            Vec a, b;
            pencil(n, td, 501 + n, e, a, b);
            Vec v = general(n, td, 502);
            f02bjw(n, a.data(), td, b.data(), td, wantv, v.data(), td);
            put(h, a, b, v);
        }
    });
}

void run_f02bjx(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (Zor_Boolean wantv : {FALSE, TRUE})
            for (double tol : {0.0, 1e-6}) {
                Vec a, b;
                pencil(n, td, 511 + n, e, a, b);
                Vec v = general(n, td, 512);
                // f02bjx expects the form that f02bjw produces, so the first stage runs here as
                // well, with the same wantv and the same v.
                f02bjw(n, a.data(), td, b.data(), td, wantv, v.data(), td);
                IVec iter(n + 1, -1);
                Integer ierr = -1;
                f02bjx(n, a.data(), td, b.data(), td, tol, wantv, v.data(), td, iter.data(), &ierr);
                put(h, a, b, v, iter);
                h.num(ierr);
            }
    });
}

// The pencil after the first two stages of the QZ method.
void qz_reduced(Integer n, Integer td, std::uint64_t seed, Edge e, Zor_Boolean wantv, Vec &a,
                Vec &b, Vec &v) {
    // The random v is carried through both stages, which is what the later stage expects when
    // vectors are wanted. The iteration counts and the error number are dropped, as run_f02bjx
    // hashes them.
    pencil(n, td, seed, e, a, b);
    v = general(n, td, seed + 2);
    f02bjw(n, a.data(), td, b.data(), td, wantv, v.data(), td);
    IVec iter(n + 1);
    Integer ierr = 0;
    f02bjx(n, a.data(), td, b.data(), td, 0.0, wantv, v.data(), td, iter.data(), &ierr);
}

void run_f02bjy(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (Zor_Boolean wantv : {FALSE, TRUE}) {
            Vec a, b, v;
            qz_reduced(n, td, 521 + n, e, wantv, a, b, v);
            CVec alfa = random_cvec(n + 1, 522);
            Vec beta = random_vec(n + 1, 523);
            f02bjy(n, a.data(), td, b.data(), td, alfa.data(), beta.data(), wantv, v.data(), td);
            put(h, a, b, v, alfa, beta);
        }
    });
}

void run_f02bjz(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a, b, v;
        qz_reduced(n, td, 531 + n, e, TRUE, a, b, v);
        CVec alfa(n + 1);
        Vec beta(n + 1);
        // Vectors are always wanted here, since f02bjz needs v from all the earlier stages and
        // alfa and beta from this one.
        f02bjy(n, a.data(), td, b.data(), td, alfa.data(), beta.data(), TRUE, v.data(), td);
        f02bjz(n, a.data(), td, b.data(), td, alfa.data(), beta.data(), v.data(), td);
        put(h, b, v);
    });
}

void run_f02bjc(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        // The 5 is a flag that is neither FALSE nor TRUE, to record whether any nonzero value
        // counts as yes. Zero tolerance goes with FALSE and 1e-12 with the other two.
        for (Zor_Boolean wantv : {FALSE, TRUE, 5}) {
            Vec a, b;
            pencil(n, td, 541 + n, e, a, b);
            Vec v = general(n, td, 542), beta = random_vec(n + 1, 543);
            CVec alfa = random_cvec(n + 1, 544);
            IVec iter(n + 1, -1);
            ZorError rec = fresh();
            f02bjc(n, a.data(), td, b.data(), td, wantv == FALSE ? 0.0 : 1e-12, alfa.data(),
                   beta.data(), wantv, v.data(), td, iter.data(), &rec);
            put(h, a, b, v, alfa, beta, iter);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, tdb;
        Zor_Boolean wantv;
        Integer tdv;
    };
    // In the last row tdv is 0 but no vectors are wanted, so it records whether the stride is
    // checked even when it is not used.
    for (Bad b : {Bad{0, 3, 3, 1, 3}, Bad{3, 2, 3, 1, 3}, Bad{3, 3, 2, 1, 3}, Bad{3, 3, 3, 1, 2},
                  Bad{3, 3, 3, 0, 0}}) {
        Vec a = general(4, 4, 1), bb = general(4, 4, 2), v = general(4, 4, 3), beta(4, 0.5);
        CVec alfa(4, Complex{0.5, 0.5});
        IVec iter(4, -1);
        ZorError rec = fresh();
        f02bjc(b.n, a.data(), b.tda, bb.data(), b.tdb, 0.0, alfa.data(), beta.data(), b.wantv,
               v.data(), b.tdv, iter.data(), &rec);
        put(h, a, v, beta);
        h.record(rec);
    }
}

// Larger pencils, so that the blocked and reordered passes of the QZ
// stages run over several blocks and their ragged ends: ordinary, with
// NaNs and infinities of both signs, and with B singular (zero columns and
// a zero row, infinite eigenvalues). Each stage is hashed on its own too.
enum class BigPencil { ordinary, nans, infs, singular_b, nan_in_b };

// The places depend on n, and the specials sit in the middle of the matrix and near its edges, so
// that they meet the blocked passes at different stages.
void big_pencil(Integer n, Integer td, std::uint64_t seed, BigPencil kind, Vec &a, Vec &b) {
    a = general(n, td, seed);
    b = general(n, td, seed + 1);
    const zor::Matrix<double> A(a.data(), td), B(b.data(), td);
    switch (kind) {
    case BigPencil::ordinary: break;
    case BigPencil::nans:
        A(n / 3, n / 2) = kNaN;
        A(n - 2, 1) = -kNaN;
        break;
    case BigPencil::infs:
        A(n / 2, n / 3) = kInf;
        A(1, n - 1) = -kInf;
        break;
    case BigPencil::singular_b:
        // Two zero columns and a zero last row make B singular in more than one place, at its
        // start, in its middle and at its end.
        for (Integer i = 0; i < n; ++i) {
            B(i, 0) = 0.0;
            B(i, n / 2) = 0.0;
        }
        for (Integer j = 0; j < n; ++j) B(n - 1, j) = 0.0;
        break;
    case BigPencil::nan_in_b:
        B(n / 2, n / 4) = -kNaN;
        B(2, n - 3) = kNaN;
        break;
    }
}

constexpr Integer kBigPencilOrders[] = {40, 97, 150};
constexpr BigPencil kBigPencils[] = {BigPencil::ordinary, BigPencil::nans, BigPencil::infs,
                                     BigPencil::singular_b, BigPencil::nan_in_b};

void run_qz_big(Hash &h) {
    for (Integer n : kBigPencilOrders)
        for (BigPencil kind : kBigPencils)
            for (Zor_Boolean wantv : {FALSE, TRUE}) {
                // NaNs and infinities spend the whole sweep budget: kept to
                // the smaller orders.
                const bool spends = kind == BigPencil::nans || kind == BigPencil::infs ||
                                    kind == BigPencil::nan_in_b;
                // Three of the five kinds stop at order 97. Together with the two that also run at
                // 150, and with both settings of wantv, that makes 24 cases.
                if (spends && n > 100) continue;
                h.num(n);
                h.num(static_cast<Integer>(kind));
                const Integer td = n + 3;
                Vec a, b;
                big_pencil(n, td, 551 + n, kind, a, b);
                Vec v = general(n, td, 552);
                f02bjw(n, a.data(), td, b.data(), td, wantv, v.data(), td);
                put(h, a, b, v);
                IVec iter(n + 1, -1);
                Integer ierr = -1;
                f02bjx(n, a.data(), td, b.data(), td, 0.0, wantv, v.data(), td, iter.data(), &ierr);
                put(h, a, b, v, iter);
                h.num(ierr);
                CVec alfa = random_cvec(n + 1, 553);
                Vec beta = random_vec(n + 1, 554);
                f02bjy(n, a.data(), td, b.data(), td, alfa.data(), beta.data(), wantv, v.data(), td);
                put(h, a, b, v, alfa, beta);
                // The vectors are formed only when they were asked for and the iteration
                // converged; otherwise f02bjz would start from a form that was never reached.
                if (wantv != FALSE && ierr == 0) {
                    f02bjz(n, a.data(), td, b.data(), td, alfa.data(), beta.data(), v.data(), td);
                    put(h, b, v);
                }
                // The stages have overwritten a and b, so the driver that does all of them gets a
                // new pencil from another seed. v, alfa, beta and iter are not reset and go in
                // with the results of the stages.
                big_pencil(n, td, 561 + n, kind, a, b);
                ZorError rec = fresh();
                f02bjc(n, a.data(), td, b.data(), td, 0.0, alfa.data(), beta.data(), wantv, v.data(),
                       td, iter.data(), &rec);
                put(h, a, b, v, alfa, beta, iter);
                h.record(rec);
            }
}

// An upper Hessenberg matrix: random, with the part below the subdiagonal
// left random too (it must be ignored).
Vec hessenberg(Integer n, Integer td, std::uint64_t seed, Edge e) {
    Vec a = general(n, td, seed);
    apply(a, n, n, td, e);
    return a;
}

// Larger cases of the general eigenproblem, past the row and column blocks
// of the sweeps: random matrices (many complex pairs), a perturbed cyclic
// shift (the exceptional shifts), a perturbed Jordan block (nearly
// defective), one with a window isolated by the balancing, and NaNs of both
// signs (nothing converges then).
constexpr Integer kEigenOrders[] = {97, 200, 263};

enum class EigenKind { random, cyclic, jordan, window, nans };
constexpr EigenKind kEigenKinds[] = {EigenKind::random, EigenKind::cyclic, EigenKind::jordan,
                                     EigenKind::window, EigenKind::nans};

// Starts from a random matrix, which the kinds then use as it is, as noise, or as the carrier of
// the marks.
Vec eigen_case(Integer n, Integer td, EigenKind kind, std::uint64_t seed) {
    Vec a = general(n, td, seed);
    const zor::Matrix<double> A(a.data(), td);
    switch (kind) {
    case EigenKind::random: break;
    case EigenKind::cyclic:
        // Ones on the subdiagonal and in the top right corner, with noise of 1e-9 elsewhere. The
        // eigenvalues lie close to the n-th roots of unity, all of nearly the same size, which is
        // where plain QR steps make no headway.
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) A(i, j) = (i == (j + 1) % n) ? 1.0 : 1e-9 * A(i, j);
        break;
    case EigenKind::jordan:
        // 2 on the diagonal and 1 just above it, with noise of 1e-12 below and 1e-3 further up.
        // Exactly, all eigenvalues would be 2 with a single eigenvector; the small noise spreads
        // them into a cluster.
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j)
                A(i, j) = (i == j) ? 2.0 : (j == i + 1) ? 1.0 : (i > j ? 1e-12 : 1e-3) * A(i, j);
        break;
    case EigenKind::window: {
        // Replaces the whole buffer, padding included, by one from the next seed, scaled and with
        // an isolated row and column. The view A is not used after this.
        const Vec b = unbalanced(n, td, seed + 1);
        a = b;
        break;
    }
    case EigenKind::nans:
        A(n / 3, n / 2) = kNaN;
        A(2 * n / 3, n / 4) = -kNaN;
        A(n / 2, n - 1) = kInf;
        A(n - 1, 0) = -kInf;
        break;
    }
    return a;
}

// Orders of the cases above, the NaN case kept small: nothing converges
// there and every sweep runs over the whole matrix.
template <class F>
void over_eigen_cases(Hash &h, F f) {
    for (EigenKind kind : kEigenKinds)
        for (Integer n : kEigenOrders) {
            // The orders 97, 200 and 263 become 32, 66 and 87 for the NaN kind. The order hashed
            // is the reduced one that f receives.
            const Integer m = kind == EigenKind::nans ? n / 3 : n;
            h.num(m);
            h.num(static_cast<Integer>(kind));
            f(m, kind);
        }
}

void run_f02apc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (double acc : {x02ajc(), 1e-6}) {
            Vec a = hessenberg(n, td, 551 + n, e);
            CVec r = random_cvec(n + 1, 552);
            IVec iter(n + 1, -1);
            ZorError rec = fresh();
            f02apc(n, acc, a.data(), td, r.data(), iter.data(), &rec);
            put(h, a, r, iter);
            h.record(rec);
        }
    });
    // A companion matrix (repeated roots) and a rotation (complex pair).
    for (Integer n : {4, 6}) {
        Vec a(cells(n, n), 0.0);
        // Ones below the diagonal and, next, at (0, n - 1). The eigenvalues are the n-th roots of
        // unity: for n = 4 they are 1, -1, i and -i.
        for (Integer i = 1; i < n; ++i) zor::Matrix<double>(a.data(), n)(i, i - 1) = 1.0;
        a[static_cast<std::size_t>(n) - 1] = 1.0;
        CVec r(n);
        IVec iter(n);
        ZorError rec = fresh();
        f02apc(n, x02ajc(), a.data(), n, r.data(), iter.data(), &rec);
        put(h, r, iter);
        h.record(rec);
    }
    over_eigen_cases(h, [&](Integer n, EigenKind kind) {
        const Integer td = n + 3;
        Vec a = eigen_case(n, td, kind, 555 + n);
        CVec r = random_cvec(n + 1, 556);
        IVec iter(n + 1, -1);
        ZorError rec = fresh();
        f02apc(n, x02ajc(), a.data(), td, r.data(), iter.data(), &rec);
        put(h, a, r, iter);
        h.record(rec);
    });
}

void run_f02aqc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        struct Window {
            Integer low, high;
        };
        for (Window w : {Window{1, n}, Window{2, n - 1}, Window{1, 0}}) {
            // Drops the window 2 to n - 1 at n = 1, where its first row would lie outside the
            // matrix. At n = 2 the window is 2 to 1, empty like 1 to 0.
            if (w.low > n) continue;
            Vec a = hessenberg(n, td, 561 + n, e), v = identity(n, td);
            CVec r = random_cvec(n + 1, 562);
            IVec iter(n + 1, -1);
            ZorError rec = fresh();
            f02aqc(n, w.low, w.high, x02ajc(), a.data(), td, v.data(), td, r.data(), iter.data(),
                   &rec);
            put(h, a, v, r, iter);
            h.record(rec);
        }
    });
    // Repeated real eigenvalues with equal diagonal elements above them.
    Vec a{2.0, 1.0, 0.5, 0.0, 2.0, 1.0, 0.0, 0.0, 2.0}, v = identity(3, 3);
    CVec r(3);
    IVec iter(3);
    ZorError rec = fresh();
    f02aqc(3, 1, 3, x02ajc(), a.data(), 3, v.data(), 3, r.data(), iter.data(), &rec);
    put(h, a, v, r);
    h.record(rec);
    // A window 3..n-4 with NaNs and infinities of both signs in the parts of
    // h and v that only the far updates reach: the rows above the window,
    // the columns right of it, and v.
    over_eigen_cases(h, [&](Integer n, EigenKind kind) {
        const Integer td = n + 3;
        Vec hh = eigen_case(n, td, kind, 565 + n), vv = general(n, td, 566 + n);
        const zor::Matrix<double> H(hh.data(), td), V(vv.data(), td);
        const Integer low = 3, high = n - 4;
        const double odd[] = {kNaN, -kNaN, kInf, -kInf};
        // low and high count from 1, so the window covers the indices low - 1 to high - 1. The
        // first mark falls in rows 0 and 1, above it; the second in columns high to high + 3,
        // right of it, which for n = 97 are 93 to 96. Steps of 7 make j % 4 go through 0, 3, 2, 1,
        // so all four specials occur.
        for (Integer j = 0; j < n; j += 7) {
            H(j % 2, std::max<Integer>(j, low - 1)) = odd[j % 4];
            H(low - 1 + j % (high - low + 1), high + j % 4) = odd[(j + 1) % 4];
            V(j % n, (5 * j) % n) = odd[(j + 2) % 4];
        }
        CVec r = random_cvec(n + 1, 567);
        IVec iter(n + 1, -1);
        ZorError rec = fresh();
        f02aqc(n, low, high, x02ajc(), hh.data(), td, vv.data(), td, r.data(), iter.data(), &rec);
        put(h, hh, vv, r, iter);
        h.record(rec);
    });
}

void run_f02afc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (int kind = 0; kind < 2; ++kind) {
            // Two kinds of input: a plain random matrix, and one that is badly scaled with an
            // isolated row and column, so that the balancing has work to do.
            Vec a = kind ? unbalanced(n, td, 571 + n) : general(n, td, 572 + n);
            apply(a, n, n, td, e);
            CVec r = random_cvec(n + 1, 573);
            IVec iter(n + 1, -1);
            ZorError rec = fresh();
            f02afc(n, a.data(), td, r.data(), iter.data(), &rec);
            put(h, a, r, iter);
            h.record(rec);
        }
    });
    // With bad = 0 the order is 0 and the stride fits; with bad = 1 the order is 3 and the stride
    // 2 is too short. The same two-way loop serves the other routines that have only these two
    // argument checks.
    for (Integer bad : {0, 1}) {
        Vec a = general(3, 3, 1);
        CVec r(3);
        IVec iter(3, -1);
        ZorError rec = fresh();
        f02afc(bad ? 3 : 0, a.data(), bad ? 2 : 3, r.data(), iter.data(), &rec);
        put(h, a, iter);
        h.record(rec);
    }
    over_eigen_cases(h, [&](Integer n, EigenKind kind) {
        const Integer td = n + 1;
        Vec a = eigen_case(n, td, kind, 575 + n);
        CVec r = random_cvec(n + 1, 576);
        IVec iter(n + 1, -1);
        ZorError rec = fresh();
        f02afc(n, a.data(), td, r.data(), iter.data(), &rec);
        put(h, a, r, iter);
        h.record(rec);
    });
}

void run_f02agc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (int kind = 0; kind < 2; ++kind) {
            Vec a = kind ? unbalanced(n, td, 581 + n) : general(n, td, 582 + n);
            apply(a, n, n, td, e);
            CVec r = random_cvec(n + 1, 583), v = cgeneral(n, td, 584);
            IVec iter(n + 1, -1);
            ZorError rec = fresh();
            f02agc(n, a.data(), td, r.data(), v.data(), td, iter.data(), &rec);
            put(h, a, r, v, iter);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, tdv;
    };
    for (Bad b : {Bad{0, 3, 3}, Bad{3, 2, 3}, Bad{3, 3, 2}}) {
        Vec a = general(3, 3, 1);
        CVec r(3), v = cgeneral(3, 3, 2);
        IVec iter(3, -1);
        ZorError rec = fresh();
        f02agc(b.n, a.data(), b.tda, r.data(), v.data(), b.tdv, iter.data(), &rec);
        put(h, a, v);
        h.record(rec);
    }
    over_eigen_cases(h, [&](Integer n, EigenKind kind) {
        const Integer td = n + 1, tdv = n + 2;
        Vec a = eigen_case(n, td, kind, 585 + n);
        CVec r = random_cvec(n + 1, 586), v = cgeneral(n, tdv, 587);
        IVec iter(n + 1, -1);
        ZorError rec = fresh();
        f02agc(n, a.data(), td, r.data(), v.data(), tdv, iter.data(), &rec);
        put(h, a, r, v, iter);
        h.record(rec);
    });
}

// A symmetric tridiagonal matrix (d, e), e[0] = 0.
void tridiagonal(Integer n, std::uint64_t seed, Edge e, Vec &d, Vec &ee) {
    bidiagonal(n, seed, e, d, ee);
    // The off-diagonal elements are in ee[1] to ee[n - 1]. The first is cleared after the edge has
    // been applied, so that it is zero whatever the edge has put there.
    ee[0] = 0.0;
}

void run_f02avc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (double acheps : {x02ajc(), 0.0, 1e-3}) {
            Vec d, ee;
            tridiagonal(n, 591 + n, e, d, ee);
            ZorError rec = fresh();
            f02avc(n, acheps, d.data(), ee.data(), &rec);
            put(h, d, ee);
            h.record(rec);
        }
    });
    // Wilkinson's matrix: close pairs.
    Vec d(21), ee(21, 1.0);
    // Gives 10, 9, down to 0 and back up to 10, with ones beside the diagonal. The two largest
    // eigenvalues of this matrix agree to more than a dozen digits, which tests how the iteration
    // separates them.
    for (Integer i = 0; i < 21; ++i) d[i] = std::fabs(10.0 - i);
    ee[0] = 0.0;
    ZorError rec = fresh();
    f02avc(21, x02ajc(), d.data(), ee.data(), &rec);
    put(h, d);
    h.record(rec);
}

void run_f02amc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        for (double acheps : {x02ajc(), 0.0}) {
            Vec d, ee;
            tridiagonal(n, 601 + n, e, d, ee);
            // Starting from the identity, z ends up with the eigenvectors of the tridiagonal
            // matrix itself. f02ayc below gets a random complex z instead and records the product
            // with it.
            Vec z = identity(n, n + 1);
            ZorError rec = fresh();
            f02amc(n, acheps, d.data(), ee.data(), z.data(), n + 1, &rec);
            put(h, d, ee, z);
            h.record(rec);
        }
    });
}

void run_f02ayc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        Vec d, ee;
        tridiagonal(n, 611 + n, e, d, ee);
        CVec z = cgeneral(n, n + 1, 612);
        ZorError rec = fresh();
        f02ayc(n, x02ajc(), d.data(), ee.data(), z.data(), n + 1, &rec);
        put(h, d, ee, z);
        h.record(rec);
    });
}

void run_f02aac(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 621 + n), r = random_vec(n + 1, 622);
        apply(a, n, n, td, e);
        ZorError rec = fresh();
        f02aac(n, a.data(), td, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    });
    // Smaller orders than the kSymLargeOrders of the reductions, since this routine adds the
    // iteration for the eigenvalues to the work of the reduction.
    over_sym_large(h, {150, 211}, [&](Integer n, int kind) {
        const Integer td = n + 3;
        Vec a = sym_special(n, td, 625 + n, kind), r = random_vec(n + 1, 626);
        ZorError rec = fresh();
        f02aac(n, a.data(), td, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    });
    for (Integer bad : {0, 1}) {
        Vec a = symmetric(3, 3, 1), r(3, 0.5);
        ZorError rec = fresh();
        f02aac(bad ? 3 : 0, a.data(), bad ? 2 : 3, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    }
}

void run_f02abc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 631 + n), r = random_vec(n + 1, 632), v = general(n, td, 633);
        apply(a, n, n, td, e);
        ZorError rec = fresh();
        f02abc(n, a.data(), td, r.data(), v.data(), td, &rec);
        put(h, r, v);
        h.record(rec);
    });
    over_sym_large(h, {150, 211}, [&](Integer n, int kind) {
        const Integer td = n + 3, tdv = n + 1;
        Vec a = sym_special(n, td, 635 + n, kind), r = random_vec(n + 1, 636);
        Vec v = general(n, tdv, 637);
        ZorError rec = fresh();
        f02abc(n, a.data(), td, r.data(), v.data(), tdv, &rec);
        put(h, a, r, v);
        h.record(rec);
    });
    struct Bad {
        Integer n, tda, tdv;
    };
    for (Bad b : {Bad{0, 3, 3}, Bad{3, 2, 3}, Bad{3, 3, 2}}) {
        Vec a = symmetric(3, 3, 1), r(3, 0.5), v = general(3, 3, 2);
        ZorError rec = fresh();
        f02abc(b.n, a.data(), b.tda, r.data(), v.data(), b.tdv, &rec);
        put(h, r, v);
        h.record(rec);
    }
}

void run_f02adc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 641 + n), b = spd(n, td, 642 + n), r = random_vec(n + 1, 643);
        // As for f01aec the edge goes to b, on whose definiteness the method depends; a stays an
        // ordinary symmetric matrix.
        apply(b, n, n, td, e);
        ZorError rec = fresh();
        f02adc(n, a.data(), td, b.data(), td, r.data(), &rec);
        put(h, a, b, r);
        h.record(rec);
    });
    struct Bad {
        Integer n, tda, tdb;
    };
    for (Bad b : {Bad{0, 3, 3}, Bad{3, 2, 3}, Bad{3, 3, 2}}) {
        Vec a = symmetric(3, 3, 1), bb = spd(3, 3, 2), r(3, 0.5);
        ZorError rec = fresh();
        f02adc(b.n, a.data(), b.tda, bb.data(), b.tdb, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    }
}

void run_f02aec(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = symmetric(n, td, 651 + n), b = spd(n, td, 652 + n), r = random_vec(n + 1, 653),
            v = general(n, td, 654);
        apply(b, n, n, td, e);
        ZorError rec = fresh();
        f02aec(n, a.data(), td, b.data(), td, r.data(), v.data(), td, &rec);
        put(h, a, b, r, v);
        h.record(rec);
    });
    struct Bad {
        Integer n, tda, tdb, tdv;
    };
    for (Bad b : {Bad{0, 3, 3, 3}, Bad{3, 2, 3, 3}, Bad{3, 3, 2, 3}, Bad{3, 3, 3, 2}}) {
        Vec a = symmetric(3, 3, 1), bb = spd(3, 3, 2), r(3, 0.5), v = general(3, 3, 3);
        ZorError rec = fresh();
        f02aec(b.n, a.data(), b.tda, bb.data(), b.tdb, r.data(), v.data(), b.tdv, &rec);
        put(h, a, v);
        h.record(rec);
    }
}

void run_f02awc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = hermitian(n, td, 661 + n);
        apply(a, n, n, td, e);
        Vec r = random_vec(n + 1, 662);
        ZorError rec = fresh();
        f02awc(n, a.data(), td, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    });
    for (Integer bad : {0, 1}) {
        CVec a = hermitian(3, 3, 1);
        Vec r(3, 0.5);
        ZorError rec = fresh();
        f02awc(bad ? 3 : 0, a.data(), bad ? 2 : 3, r.data(), &rec);
        put(h, a, r);
        h.record(rec);
    }
}

void run_f02axc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = hermitian(n, td, 671 + n), v = cgeneral(n, td, 672);
        apply(a, n, n, td, e);
        Vec r = random_vec(n + 1, 673);
        ZorError rec = fresh();
        f02axc(n, a.data(), td, r.data(), v.data(), td, &rec);
        put(h, r, v);
        h.record(rec);
    });
    struct Bad {
        Integer n, tda, tdv, imag_at;
    };
    // The last row is valid in its sizes but gets an imaginary part of 0.5 on the last diagonal
    // element, so it tests the check for a Hermitian input alone.
    for (Bad b : {Bad{0, 3, 3, -1}, Bad{3, 2, 3, -1}, Bad{3, 3, 2, -1}, Bad{3, 3, 3, 2}}) {
        CVec a = hermitian(3, 3, 1), v = cgeneral(3, 3, 2);
        if (b.imag_at >= 0) zor::Matrix<Complex>(a.data(), 3)(b.imag_at, b.imag_at).im = 0.5;
        Vec r(3, 0.5);
        ZorError rec = fresh();
        f02axc(b.n, a.data(), b.tda, r.data(), v.data(), b.tdv, &rec);
        put(h, r, v);
        h.record(rec);
    }
}

void run_f02uwc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (int want = 0; want < 4; ++want) {
            CVec a = triangle<Complex>(n, td, 681 + n, e), y = cgeneral(n, 3, 682),
                 q = cgeneral(n, td, 683);
            Vec d = random_vec(n + 1, 684), ee = random_vec(n + 1, 685);
            // Bit 0 of want gives y two columns or none, and bit 1, passed directly in the call,
            // asks for q.
            const Integer ncoly = want & 1 ? 2 : 0;
            ZorError rec = fresh();
            f02uwc(n, a.data(), td, d.data(), ee.data(), ncoly, y.data(), 3, (want >> 1) & 1,
                   q.data(), td, &rec);
            put(h, a, d, ee, y, q);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, ncoly, tdy, tdq;
    };
    for (Bad b : {Bad{-1, 3, 1, 1, 3}, Bad{3, 2, 1, 1, 3}, Bad{3, 3, -1, 1, 3}, Bad{3, 3, 2, 1, 3},
                  Bad{3, 3, 1, 1, 2}, Bad{0, 0, 0, 0, 0}}) {
        CVec a = triangle<Complex>(4, 4, 1, Edge::ordinary), y = cgeneral(4, 4, 2),
             q = cgeneral(4, 4, 3);
        Vec d(4, 0.5), ee(4, 0.5);
        ZorError rec = fresh();
        f02uwc(b.n, a.data(), b.tda, d.data(), ee.data(), b.ncoly, y.data(), b.tdy, TRUE, q.data(),
               b.tdq, &rec);
        put(h, a, d);
        h.record(rec);
    }
}

void run_f02uxc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = triangle<Complex>(n, td, 691 + n, e), y(1), q(1);
        Vec d(n + 1), ee(n + 1);
        ZorError rec = fresh();
        // f02uxc applies the transformations that this reduction stores in a, so it needs the
        // reduced matrix and not the original one. Nothing else is wanted from the call, so y and
        // q are single elements.
        f02uwc(n, a.data(), td, d.data(), ee.data(), 0, y.data(), 1, FALSE, q.data(), 1, &rec);
        for (Integer ncoly : {2, 0}) {
            CVec yy = cgeneral(n, 3, 692);
            ZorError r2 = fresh();
            f02uxc(n, a.data(), td, ncoly, yy.data(), 3, &r2);
            put(h, a, yy);
            h.record(r2);
        }
    });
    struct Bad {
        Integer n, tda, ncoly, tdy;
    };
    for (Bad b :
         {Bad{-1, 3, 1, 1}, Bad{3, 2, 1, 1}, Bad{3, 3, -1, 1}, Bad{3, 3, 2, 1}, Bad{0, 0, 0, 0}}) {
        CVec a = triangle<Complex>(4, 4, 1, Edge::ordinary), y = cgeneral(4, 4, 2);
        ZorError rec = fresh();
        f02uxc(b.n, a.data(), b.tda, b.ncoly, y.data(), b.tdy, &rec);
        put(h, a, y);
        h.record(rec);
    }
}

// ----------------------------------------------------------------------------
// f03: determinants by LU and Cholesky factorisations
// ----------------------------------------------------------------------------

// Orders past the panel widths of the blocked LU (and odd ones beside them),
// with inputs that reach its every path: ordinary matrices, rows and columns
// of very different size whose products overflow so that infinities and NaNs
// of both signs run through the later columns, and columns that depend on
// earlier ones so that the factorisation stops part way through a panel.
enum class LuKind { ordinary, overflow, dependent, late };
// at has a meaning only for the overflow and dependent kinds, and step and scale only for
// overflow; the other rows of the table fill them with 0 and 1.
struct LuCase {
    Integer n, td;
    LuKind kind;
    Integer at;    // the dependent column, or the first scaled row
    Integer step;  // between scaled rows
    double scale;  // of the scaled rows
};
constexpr LuCase kLuCases[] = {
    {64, 67, LuKind::ordinary, 0, 0, 1.0},        {65, 65, LuKind::ordinary, 0, 0, 1.0},
    {97, 101, LuKind::ordinary, 0, 0, 1.0},       {130, 131, LuKind::ordinary, 0, 0, 1.0},
    {200, 203, LuKind::ordinary, 0, 0, 1.0},      {263, 263, LuKind::ordinary, 0, 0, 1.0},
    {150, 151, LuKind::overflow, 3, 5, 1e306},    {150, 151, LuKind::overflow, 3, 37, 4e307},
    {211, 215, LuKind::overflow, 40, 37, 4e307},  {150, 153, LuKind::overflow, 40, 61, 4e307},
    {129, 130, LuKind::overflow, 70, 37, 1.5e308}, {211, 211, LuKind::overflow, 40, 5, 4e307},
    {140, 141, LuKind::dependent, 77, 0, 1.0},    {200, 200, LuKind::dependent, 130, 0, 1.0},
    {97, 99, LuKind::dependent, 33, 0, 1.0},      {160, 163, LuKind::late, 0, 0, 1.0},
    // NaNs made part way, running through later panels until they stop it.
    {211, 212, LuKind::overflow, 3, 37, 4e307},   {211, 212, LuKind::overflow, 18, 61, 4e307},
    {211, 212, LuKind::overflow, 45, 37, 4e307},
};

void make_lu_case(Vec &a, const LuCase &c) {
    const zor::Matrix<double> A(a.data(), c.td);
    const Integer n = c.n;
    switch (c.kind) {
    case LuKind::ordinary: break;
    case LuKind::overflow:
        // Some rows near the overflow threshold and a few columns enlarged,
        // so that sums of products leave the range.
        for (Integer i = c.at; i < n; i += c.step)
            for (Integer j = 0; j < n; ++j) A(i, j) = A(i, j) * c.scale;
        // Every ninth column is enlarged only in the rows that were not scaled. A scaled row is
        // left out, because 30 times an element near 4e307 would be infinite before the
        // factorisation starts.
        for (Integer j = 1; j < n; j += 9)
            for (Integer i = 0; i < n; ++i)
                if (i < c.at || (i - c.at) % c.step != 0) A(i, j) = A(i, j) * 30.0;
        break;
    case LuKind::dependent:
        // Column at becomes a combination of columns 3 and 10, so its pivot vanishes up to
        // rounding once those two are eliminated. at must be above 10; the table uses 33, 77 and
        // 130.
        for (Integer i = 0; i < n; ++i) A(i, c.at) = A(i, 3) + A(i, 10) * 0.5;
        break;
    case LuKind::late:
        // The last row repeats the first: a pivot vanishes at the very end.
        for (Integer j = 0; j < n; ++j) A(n - 1, j) = A(0, j);
        break;
    }
}

void run_f03afc(Hash &h) {
    for (const LuCase &c : kLuCases) {
        h.num(c.n);
        h.num(static_cast<Integer>(c.kind));
        h.num(c.at);
        // The seed depends on n and at alone, so two table rows that agree in both, such as the
        // pair with 150 and 3, start from the same random matrix and differ only in which rows are
        // scaled and by how much.
        Vec a = general(c.n, c.td, 901 + c.n + c.at);
        make_lu_case(a, c);
        IVec pivot(c.n + 1, -3);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03afc(c.n, a.data(), c.td, pivot.data(), &d1, &id, &rec);
        put(h, a, pivot);
        h.num(d1);
        h.num(id);
        h.record(rec);
    }
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(n, td, 801 + n);
        apply(a, n, n, td, e);
        IVec pivot(n + 1, -3);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03afc(n, a.data(), td, pivot.data(), &d1, &id, &rec);
        put(h, a, pivot);
        h.num(d1);
        h.num(id);
        h.record(rec);
    });
    // A row whose squares overflow, and a zero row after a good one.
    Vec a{1e200, 2e200, 3.0, 4.0}, b{1.0, 2.0, 0.0, 0.0};
    for (Vec *m : {&a, &b}) {
        IVec pivot(2, -3);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03afc(2, m->data(), 2, pivot.data(), &d1, &id, &rec);
        put(h, *m, pivot);
        h.num(d1);
        h.num(id);
        h.record(rec);
    }
    for (Integer bad : {0, 1}) {
        Vec m = general(3, 3, 1);
        IVec pivot(3, -3);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03afc(bad ? 3 : 0, m.data(), bad ? 2 : 3, pivot.data(), &d1, &id, &rec);
        put(h, m, pivot);
        h.num(d1);
        h.record(rec);
    }
}

void run_f03aec(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = spd(n, td, 811 + n), rdiag = random_vec(n + 1, 812);
        apply(a, n, n, td, e);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03aec(n, a.data(), td, rdiag.data(), &d1, &id, &rec);
        put(h, a, rdiag);
        h.num(d1);
        h.num(id);
        h.record(rec);
    });
    for (Integer bad : {0, 1}) {
        Vec m = spd(3, 3, 1), rdiag(3, 0.5);
        double d1 = -9.0;
        Integer id = -9;
        ZorError rec = fresh();
        f03aec(bad ? 3 : 0, m.data(), bad ? 2 : 3, rdiag.data(), &d1, &id, &rec);
        put(h, m, rdiag);
        h.record(rec);
    }
}

void run_f03abc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = spd(n, td, 821 + n), rdiag = random_vec(n + 1, 822);
        apply(a, n, n, td, e);
        double det = -9.0;
        ZorError rec = fresh();
        // The array and its stride come before the order here, unlike in the other f03 calls.
        f03abc(a.data(), td, n, &det, rdiag.data(), &rec);
        put(h, a, rdiag);
        h.num(det);
        h.record(rec);
    });
    // Determinants either side of the limits: diagonal matrices 2^k I.
    for (Integer k : {1020, 1019, 1021, -1020, -1021, -1016}) {
        const Integer n = 4;
        Vec a(16, 0.0), rdiag(4);
        // Three diagonal elements are 2^(k/4) and a[0] takes the remainder of the division, so the
        // determinant is exactly 2^k for any k. For k = 1021 they are 2^255 three times and 2^256.
        for (Integer i = 0; i < n; ++i)
            zor::Matrix<double>(a.data(), 4)(i, i) = std::ldexp(1.0, k / 4);
        a[0] = std::ldexp(1.0, k - 3 * (k / 4));
        double det = -9.0;
        ZorError rec = fresh();
        f03abc(a.data(), n, n, &det, rdiag.data(), &rec);
        h.num(det);
        put(h, rdiag);
        h.record(rec);
    }
    for (Integer bad : {0, 1}) {
        Vec m = spd(3, 3, 1), rdiag(3, 0.5);
        double det = -9.0;
        ZorError rec = fresh();
        f03abc(m.data(), bad ? 2 : 3, bad ? 3 : 0, &det, rdiag.data(), &rec);
        put(h, m);
        h.num(det);
        h.record(rec);
    }
}

void run_f03ahc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        CVec a = cgeneral(n, td, 831 + n);
        apply(a, n, n, td, e);
        IVec pivot(n + 1, -3);
        Complex d1{-9.0, -9.0};
        Integer id = -9;
        ZorError rec = fresh();
        f03ahc(n, a.data(), td, pivot.data(), &d1, &id, &rec);
        put(h, a, pivot);
        h.num(d1.re);
        h.num(d1.im);
        h.num(id);
        h.record(rec);
    });
    for (Integer bad : {0, 1}) {
        CVec m = cgeneral(3, 3, 1);
        IVec pivot(3, -3);
        Complex d1{-9.0, -9.0};
        Integer id = -9;
        ZorError rec = fresh();
        f03ahc(bad ? 3 : 0, m.data(), bad ? 2 : 3, pivot.data(), &d1, &id, &rec);
        put(h, m, pivot);
        h.record(rec);
    }
}

// ----------------------------------------------------------------------------
// f04: linear systems
// ----------------------------------------------------------------------------

constexpr Integer kRhs[] = {1, 3};

// The real and complex solves with given factors share their cases: LU
// with pivots (f03afc, f03ahc), Cholesky (f03aec; f01bnc's A = U^H U).
bool lu_factor(Integer n, Vec &a, Integer td, IVec &pivot) {
    // Factors a in place and reports success; the determinant is computed along the way and
    // dropped. Overloads for real and complex matrices let the shared solve cases call one name.
    double d1;
    Integer id;
    ZorError rec = fresh();
    f03afc(n, a.data(), td, pivot.data(), &d1, &id, &rec);
    return rec.code == 0;
}
bool lu_factor(Integer n, CVec &a, Integer td, IVec &pivot) {
    Complex d1;
    Integer id;
    ZorError rec = fresh();
    f03ahc(n, a.data(), td, pivot.data(), &d1, &id, &rec);
    return rec.code == 0;
}
bool cholesky_factor(Integer n, Vec &a, Integer td, Vec &rdiag) {
    double d1;
    Integer id;
    ZorError rec = fresh();
    f03aec(n, a.data(), td, rdiag.data(), &d1, &id, &rec);
    return rec.code == 0;
}
// The complex factorisation comes from f01bnc, which returns no determinant, so there is nothing
// to drop. Both overloads leave the reciprocal or scaling data of the diagonal in rdiag for the
// solve that follows.
bool cholesky_factor(Integer n, CVec &a, Integer td, Vec &rdiag) {
    ZorError rec = fresh();
    f01bnc(n, a.data(), td, rdiag.data(), &rec);
    return rec.code == 0;
}
template <class T>
std::vector<T> definite(Integer n, Integer td, std::uint64_t seed) {
    if constexpr (std::is_same_v<T, double>)
        return spd(n, td, seed);
    else
        return hpd(n, td, seed);
}

// A Cholesky factorisation of an edge-case matrix; false when it fails.
bool cholesky(Integer n, Integer td, std::uint64_t seed, Edge e, Vec &a, Vec &rdiag) {
    // Prepares the input of f04afc, which takes the factor and not the matrix. Callers skip the
    // solve on false, as the factor is then incomplete.
    a = spd(n, td, seed);
    apply(a, n, n, td, e);
    rdiag = random_vec(n + 1, seed + 1);
    return cholesky_factor(n, a, td, rdiag);
}

template <class T>
using LuSolve = void (*)(Integer, Integer, const T[], Integer, const Integer[], T[], Integer,
                         ZorError *);
template <class T>
using CholeskySolve = void (*)(Integer, Integer, T[], Integer, double[], const T[], Integer, T[],
                               Integer, ZorError *);

template <class T>
void lu_solve_cases(Hash &h, LuSolve<T> solve, std::uint64_t seed) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        std::vector<T> a = dense<T>(n, td, seed + n);
        apply(a, n, n, td, e);
        IVec pivot(n + 1, 1);
        // A matrix that cannot be factored has no factors to solve with, so such an edge leaves
        // only its order and edge number in the hash.
        if (!lu_factor(n, a, td, pivot)) return;
        for (Integer nrhs : kRhs) {
            std::vector<T> b = dense<T>(n, nrhs + 1, seed + 1 + nrhs);
            ZorError rec = fresh();
            solve(n, nrhs, a.data(), td, pivot.data(), b.data(), nrhs + 1, &rec);
            put(h, b);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, nrhs, tdb;
    };
    // The pivots 1, 2, 3 stand for no interchanges, so the call is complete apart from the value
    // under test.
    for (Bad b : {Bad{0, 3, 1, 1}, Bad{3, 2, 1, 1}, Bad{3, 3, 0, 1}, Bad{3, 3, 2, 1}}) {
        std::vector<T> a = dense<T>(3, 3, 1), bb = dense<T>(3, 3, 2);
        IVec pivot{1, 2, 3};
        ZorError rec = fresh();
        solve(b.n, b.nrhs, a.data(), b.tda, pivot.data(), bb.data(), b.tdb, &rec);
        put(h, bb);
        h.record(rec);
    }
}

template <class T>
void cholesky_solve_cases(Hash &h, CholeskySolve<T> solve, std::uint64_t seed) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        std::vector<T> a = definite<T>(n, td, seed + n);
        apply(a, n, n, td, e);
        Vec rdiag = random_vec(n + 1, seed + 1);
        if (!cholesky_factor(n, a, td, rdiag)) return;
        for (Integer nrhs : kRhs) {
            std::vector<T> b = dense<T>(n, nrhs + 1, seed + 2), x = dense<T>(n, nrhs + 2, seed + 3);
            ZorError rec = fresh();
            solve(n, nrhs, a.data(), td, rdiag.data(), b.data(), nrhs + 1, x.data(), nrhs + 2,
                  &rec);
            put(h, a, rdiag, x);
            h.record(rec);
            // b is const in the first call and so still holds the right-hand sides. The second
            // call passes it as both b and x, with one stride for both, and then the solution
            // replaces it.
            ZorError r2 = fresh();
            solve(n, nrhs, a.data(), td, rdiag.data(), b.data(), nrhs + 1, b.data(), nrhs + 1,
                  &r2);  // b is x
            put(h, b);
            h.record(r2);
        }
    });
    struct Bad {
        Integer n, tda, nrhs, tdb, tdx;
    };
    for (Bad b : {Bad{0, 3, 1, 1, 1}, Bad{3, 2, 1, 1, 1}, Bad{3, 3, 0, 1, 1}, Bad{3, 3, 2, 1, 2},
                  Bad{3, 3, 2, 2, 1}}) {
        std::vector<T> a = definite<T>(3, 3, 1), bb = dense<T>(3, 3, 2), x = dense<T>(3, 3, 3);
        Vec rdiag(3, 0.5);
        ZorError rec = fresh();
        solve(b.n, b.nrhs, a.data(), b.tda, rdiag.data(), bb.data(), b.tdb, x.data(), b.tdx, &rec);
        put(h, x);
        h.record(rec);
    }
}

void run_f04ajc(Hash &h) { lu_solve_cases<double>(h, f04ajc, 901); }
void run_f04akc(Hash &h) { lu_solve_cases<Complex>(h, f04akc, 971); }
void run_f04agc(Hash &h) { cholesky_solve_cases<double>(h, f04agc, 921); }
void run_f04awc(Hash &h) { cholesky_solve_cases<Complex>(h, f04awc, 991); }

void run_f04arc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(n, td, 911 + n), b = random_vec(n + 1, 912), x = random_vec(n + 1, 913);
        apply(a, n, n, td, e);
        ZorError rec = fresh();
        f04arc(n, a.data(), td, b.data(), x.data(), &rec);
        put(h, a, x);
        h.record(rec);
    });
    for (Integer bad : {0, 1}) {
        Vec a = general(3, 3, 1), b(3, 1.0), x(3, 0.5);
        ZorError rec = fresh();
        f04arc(bad ? 3 : 0, a.data(), bad ? 2 : 3, b.data(), x.data(), &rec);
        put(h, a, x);
        h.record(rec);
    }
}

void run_f04ahc(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(n, td, 931 + n);
        apply(a, n, n, td, e);
        // The refinement needs the original matrix for its residuals as well as the factors, so
        // the factorisation works on a copy.
        Vec lu = a;
        IVec pivot(n + 1, 1);
        double d1;
        Integer id;
        ZorError r0 = fresh();
        f03afc(n, lu.data(), td, pivot.data(), &d1, &id, &r0);
        if (r0.code != 0) return;
        for (Integer nrhs : kRhs) {
            // b, x and r have the strides nrhs, nrhs + 1 and nrhs + 2, so the use of the wrong one
            // shows in the output.
            Vec b = general(n, nrhs, 932), x = general(n, nrhs + 1, 933),
                r = general(n, nrhs + 2, 934);
            Integer iter = -1;
            ZorError rec = fresh();
            f04ahc(n, nrhs, a.data(), td, lu.data(), td, pivot.data(), b.data(), nrhs, x.data(),
                   nrhs + 1, r.data(), nrhs + 2, &iter, &rec);
            put(h, x, r);
            h.num(iter);
            h.record(rec);
        }
    });
    // An ill-conditioned system the refinement cannot settle.
    const Integer n = 12;
    Vec a(cells(n, n)), b(n, 1.0), x(n), r(n);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) zor::Matrix<double>(a.data(), n)(i, j) = 1.0 / (i + j + 1);
    Vec lu = a;
    IVec pivot(n);
    double d1;
    Integer id, iter = -1;
    ZorError r0 = fresh();
    // Here the solve runs whatever the factorisation reports, and both records are hashed at the
    // end, so the fingerprint tells a failed factorisation from a refinement that does not
    // converge.
    f03afc(n, lu.data(), n, pivot.data(), &d1, &id, &r0);
    ZorError rec = fresh();
    f04ahc(n, 1, a.data(), n, lu.data(), n, pivot.data(), b.data(), 1, x.data(), 1, r.data(), 1,
           &iter, &rec);
    put(h, x, r);
    h.num(iter);
    h.record(r0);
    h.record(rec);
}

void run_f04aec(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(n, td, 941 + n);
        apply(a, n, n, td, e);
        for (Integer nrhs : kRhs) {
            Vec b = general(n, nrhs, 942), x = general(n, nrhs + 1, 943),
                lu = general(n, n + 2, 944), r = general(n, nrhs, 945);
            ZorError rec = fresh();
            f04aec(n, nrhs, a.data(), td, b.data(), nrhs, x.data(), nrhs + 1, lu.data(), n + 2,
                   r.data(), nrhs, &rec);
            put(h, a, x, lu, r);
            h.record(rec);
        }
    });
}

void run_f04afc(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a, rdiag;
        if (!cholesky(n, td, 951 + n, e, a, rdiag)) return;
        for (Integer nrhs : kRhs) {
            Vec b = general(n, nrhs, 952), x = general(n, nrhs, 953), r = general(n, nrhs + 1, 954);
            Integer iter = -1;
            ZorError rec = fresh();
            f04afc(n, nrhs, a.data(), td, rdiag.data(), b.data(), nrhs, x.data(), nrhs, r.data(),
                   nrhs + 1, &iter, &rec);
            put(h, a, rdiag, x, r);
            h.num(iter);
            h.record(rec);
        }
    });
}

void run_f04asc(Hash &h) {
    over_cases(h, kModestOrders, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = spd(n, td, 961 + n), b = random_vec(n + 1, 962), x = random_vec(n + 1, 963),
            rdiag = random_vec(n + 1, 964), r = random_vec(n + 1, 965);
        apply(a, n, n, td, e);
        ZorError rec = fresh();
        f04asc(a.data(), td, b.data(), n, x.data(), rdiag.data(), r.data(), &rec);
        put(h, a, x, rdiag, r);
        h.record(rec);
    });
    // A zero right-hand side, and a Hilbert matrix.
    for (int kind = 0; kind < 2; ++kind) {
        const Integer n = kind ? 12 : 4;
        // kind 0 pairs a definite matrix of order 4 with b = 0, whose solution is zero; kind 1 is
        // the Hilbert matrix of order 12 with a right-hand side of ones.
        Vec a = kind ? Vec(cells(n, n)) : spd(n, n, 966), b(n, kind ? 1.0 : 0.0), x(n), rdiag(n),
            r(n);
        if (kind)
            for (Integer i = 0; i < n; ++i)
                for (Integer j = 0; j < n; ++j)
                    zor::Matrix<double>(a.data(), n)(i, j) = 1.0 / (i + j + 1);
        ZorError rec = fresh();
        f04asc(a.data(), n, b.data(), n, x.data(), rdiag.data(), r.data(), &rec);
        put(h, x, r);
        h.record(rec);
    }
}

void run_f04adc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (Integer nrhs : kRhs) {
            CVec a = cgeneral(n, td, 981 + n), b = cgeneral(n, nrhs, 982),
                 x = cgeneral(n, nrhs + 1, 983);
            apply(a, n, n, td, e);
            ZorError rec = fresh();
            f04adc(n, nrhs, a.data(), td, b.data(), nrhs, x.data(), nrhs + 1, &rec);
            put(h, a, x);
            h.record(rec);
        }
    });
    struct Bad {
        Integer n, tda, nrhs, tdb, tdx;
    };
    for (Bad b : {Bad{0, 3, 1, 1, 1}, Bad{3, 2, 1, 1, 1}, Bad{3, 3, 0, 1, 1}, Bad{3, 3, 2, 1, 2},
                  Bad{3, 3, 2, 2, 1}}) {
        CVec a = cgeneral(3, 3, 1), bb = cgeneral(3, 3, 2), x = cgeneral(3, 3, 3);
        ZorError rec = fresh();
        f04adc(b.n, b.nrhs, a.data(), b.tda, bb.data(), b.tdb, x.data(), b.tdx, &rec);
        put(h, a, x);
        h.record(rec);
    }
}

// Vectors for the norm and guard auxiliaries: ordinary, zero, huge, tiny,
// NaN and infinite elements.
Vec probe_vector(Integer n, int kind, std::uint64_t seed) {
    // For n = -1 the vector is empty and the loop does nothing. Kind 0 is the plain random vector;
    // kind 6 puts a single 1e308 among ordinary elements, where the square overflows although the
    // norm itself is representable.
    Vec x = random_vec(n + 1, seed);
    for (Integer i = 0; i < n; ++i) {
        if (kind == 1) x[i] = 0.0;
        if (kind == 2) x[i] *= 1e300;
        if (kind == 3) x[i] *= 1e-300;
    }
    if (n > 0 && kind == 4) x[n / 2] = kNaN;
    if (n > 0 && kind == 5) x[n / 2] = kInf;
    if (n > 1 && kind == 6) x[1] = 1e308;
    return x;
}

void run_f04jgv(Hash &h) {
    const double sfmin = x02amc();
    for (Integer n : {-1, 0, 1, 2, 7, 33, 130})
        for (int kind = 0; kind < 7; ++kind) {
            const Vec x = probe_vector(n, kind, 1001);
            h.num(f04jgv(n, x.data(), std::sqrt(sfmin), 1.0 / sfmin));
            // With 1.0 as the lower guard the ordinary elements, none larger than 1 in size, fall
            // at or below it, so the ordinary kinds take the path that machine limits leave to
            // tiny values.
            h.num(f04jgv(n, x.data(), 1.0, 1e10));
        }
}

void run_f04jgw(Hash &h) {
    for (Integer n : {-1, 0, 1, 2, 7, 33, 130})
        for (int kind = 0; kind < 7; ++kind) {
            const Vec x = probe_vector(n, kind, 1011);
            h.num(f04jgw(n, x.data()));
        }
}

void run_f04jgx(Hash &h) {
    for (double a : kProbe)
        for (double b : kProbe) {
            h.num(f04jgx(a, b, x02amc()));
            h.num(f04jgx(a, b, 0.25));
        }
}

void run_f04jgs(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        Vec r = upper_triangular(n, n + 1, 1021 + n);
        apply(r, n, n, n + 1, e);
        Integer ind = 0;
        h.num(f04jgs(n, r.data(), n + 1, &ind));
        h.num(ind);
    });
    // The rows are (1e300, 1e300) and (0, 1e300). Their squares overflow while the norm does not,
    // so a plain sum of squares would give infinity.
    Vec r{1e300, 1e300, 0.0, 1e300};
    Integer ind = 0;
    h.num(f04jgs(2, r.data(), 2, &ind));
    h.num(ind);
}

void run_f04jgy(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        Vec r = upper_triangular(n, n + 1, 1031 + n), b = random_vec(n + 1, 1032),
            x = random_vec(n + 1, 1033);
        apply(r, n, n, n + 1, e);
        Integer col = -1, ind = 0;
        f04jgy(n, r.data(), n + 1, b.data(), x.data(), &col, &ind);
        put(h, x);
        h.num(col);
        h.num(ind);
        f04jgy(n, r.data(), n + 1, b.data(), b.data(), &col, &ind);  // x is b
        put(h, b);
        h.num(col);
        h.num(ind);
    });
    struct Bad {
        Integer n, tdr;
    };
    for (Bad b : {Bad{0, 1}, Bad{3, 2}, Bad{-1, 0}}) {
        Vec r = general(3, 3, 1), bb(3, 1.0), x(3, 0.5);
        Integer col = -1, ind = 0;
        f04jgy(b.n, r.data(), b.tdr, bb.data(), x.data(), &col, &ind);
        put(h, x);
        h.num(col);
        h.num(ind);
    }
}

void run_f04jay(Hash &h) {
    for (Integer n : {1, 2, 7, 33})
        for (Integer k : {0, 1, n / 2, n}) {
            Vec sv = random_vec(n + 1, 1041), c = random_vec(n + 1, 1042),
                pt = general(n, n + 1, 1043), x = random_vec(n + 1, 1044),
                w = random_vec(n + 1, 1045);
            // Brings the random values into the range 0.125 to 1.125. Singular values are not
            // negative, and the distance from zero keeps divisions by them finite.
            for (auto &s : sv) s = std::fabs(s) + 0.125;
            f04jay(n, k, sv.data(), c.data(), pt.data(), n + 1, x.data(), w.data());
            put(h, x, w);
        }
}

void run_f04jaz(Hash &h) {
    for (Integer n : {1, 2, 7, 33})
        for (Integer m : {n, n + 3})
            for (Integer k : {0, 1, n / 2, n}) {
                Vec sv = random_vec(n + 1, 1051), c = random_vec(m + 1, 1052),
                    pt = general(n, n + 1, 1053), x = random_vec(n + 1, 1054),
                    w = random_vec(n + 1, 1055);
                for (auto &s : sv) s = std::fabs(s) + 0.125;
                double sigma = -1.0;
                f04jaz(m, n, k, sv.data(), c.data(), pt.data(), n + 1, x.data(), &sigma, w.data());
                put(h, x, w);
                h.num(sigma);
            }
}

void run_f04jgz(Hash &h) {
    for (Integer n : {1, 2, 7, 33})
        for (Integer m : {n, n + 3})
            for (Zor_Boolean svd : {FALSE, TRUE})
                for (Integer k : {0, n / 2, n}) {
                    // Here a has m rows, up to n + 3, with a stride of n + 1; upper_triangular
                    // shifts the diagonal only as far as there are columns. The matrix is used as
                    // the triangular factor when svd is FALSE and as the vectors when it is TRUE.
                    Vec sv = random_vec(n + 1, 1061), c = random_vec(m + 1, 1062),
                        a = upper_triangular(m, n + 1, 1063), x = random_vec(m + 1, 1064),
                        w = random_vec(n + 1, 1065);
                    for (auto &s : sv) s = std::fabs(s) + 0.125;
                    double sigma = -1.0;
                    Integer ind = -1;
                    f04jgz(m, n, &svd, k, c.data(), a.data(), n + 1, sv.data(), x.data(), &sigma,
                           w.data(), &ind);
                    put(h, x, w);
                    h.num(sigma);
                    h.num(ind);
                    // x is c.
                    f04jgz(m, n, &svd, k, c.data(), a.data(), n + 1, sv.data(), c.data(), &sigma,
                           w.data(), &ind);
                    put(h, c);
                    h.num(sigma);
                    h.num(ind);
                }
    // A zero diagonal on the triangular path, and argument errors.
    struct Bad {
        Integer m, n, k, tda;
    };
    for (Bad b : {Bad{3, 3, 3, 3}, Bad{2, 3, 1, 3}, Bad{3, 0, 0, 3}, Bad{3, 3, -1, 3},
                  Bad{3, 3, 4, 3}, Bad{3, 3, 2, 2}}) {
        Vec a = upper_triangular(3, 3, 1), c(4, 1.0), sv(3, 1.0), x(4, 0.5), w(3, 0.5);
        // With three columns per row this is element (1, 1). The first row of the list has valid
        // arguments, so it runs into this zero pivot.
        a[4] = 0.0;
        const Zor_Boolean svd = FALSE;
        double sigma = -1.0;
        Integer ind = -1;
        f04jgz(b.m, b.n, &svd, b.k, c.data(), a.data(), b.tda, sv.data(), x.data(), &sigma,
               w.data(), &ind);
        put(h, x);
        h.num(sigma);
        h.num(ind);
    }
}

void run_f04jgc(Hash &h) {
    over_shapes(h, [&](Integer m, Integer n, Edge e) {
        if (n > 65) return;
        const Integer td = n + 1;
        for (int kind = 0; kind < 3; ++kind) {
            Vec a = general(m, td, 1071 + m + n), b = random_vec(m + 1, 1072),
                work = random_vec(2 * n + 2, 1073);
            // kind 0 is the matrix as it is with a fine tolerance, kind 1 the same with the coarse
            // tolerance 0.5, and kind 2 makes the last column three times the first, so that the
            // rank falls by one.
            apply(a, m, n, td, e);
            if (kind == 2 && n > 1)
                for (Integer i = 0; i < m; ++i)
                    zor::Matrix<double>(a.data(), td)(i, n - 1) =
                        3.0 * zor::Matrix<double>(a.data(), td)(i, 0);
            // -1 is neither TRUE nor FALSE, so a call that returns without setting svd can be told
            // from one that chose either path.
            Zor_Boolean svd = -1;
            double sigma = -1.0;
            Integer rank = -1;
            ZorError rec = fresh();
            f04jgc(m, n, a.data(), td, b.data(), kind == 1 ? 0.5 : 1e-12, &svd, &sigma, &rank,
                   work.data(), 2 * n + 1, &rec);
            put(h, a, b, work);
            h.num(svd);
            h.num(sigma);
            h.num(rank);
            h.record(rec);
        }
    });
    struct Bad {
        Integer m, n, tda;
    };
    for (Bad b : {Bad{3, 0, 3}, Bad{2, 3, 3}, Bad{4, 3, 2}}) {
        Vec a = general(4, 4, 1), bb(5, 1.0), work(8, 0.5);
        Zor_Boolean svd = -1;
        double sigma = -1.0;
        Integer rank = -1;
        ZorError rec = fresh();
        f04jgc(b.m, b.n, a.data(), b.tda, bb.data(), 0.0, &svd, &sigma, &rank, work.data(), 8,
               &rec);
        put(h, a, bb);
        h.num(svd);
        h.num(rank);
        h.record(rec);
    }
}

void run_f04aqc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        Vec a = spd(n, n, 1081 + n);
        apply(a, n, n, n, e);
        Vec l, d;
        packed_lower(a, n, n, l, d);
        double tol = 1e-10;
        Integer irow;
        ZorError rec = fresh();
        // Factors the packed matrix in place, as f04aqc takes l and d in that form. The solve
        // follows whatever the record says, so for the edges it records how the factors of a
        // modified or failed factorisation behave.
        f01bqc(n, &tol, l.data(), d.data(), &irow, &rec);
        Vec b = random_vec(n + 1, 1082), x = random_vec(n + 1, 1083);
        f04aqc(n, l.data(), d.data(), b.data(), x.data());
        put(h, x);
    });
}

void run_f04yay(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        Vec a = general(n, td, 1091 + n);
        // Adding 3 to elements in [-1, 1) puts the diagonal in [2, 4), away from zero, so the
        // triangular solves are well defined before the edge is applied.
        for (Integer i = 0; i < n; ++i) zor::Matrix<double>(a.data(), td)(i, i) += 3.0;
        apply(a, n, n, td, e);
        for (Integer job : {0, 1, 2, -1, -2, 3, -3}) {
            Vec b = random_vec(n + 1, 1092);
            Integer ifail = -7;
            f04yay(job, n, a.data(), td, b.data(), &ifail);
            put(h, b);
            h.num(ifail);
        }
        // A right-hand side of zeros with the upper solve, whose answer is zero as long as the
        // matrix is finite and nonsingular.
        Vec zero(n + 1, 0.0);
        Integer ifail = -7;
        f04yay(1, n, a.data(), td, zero.data(), &ifail);
        put(h, zero);
        h.num(ifail);
    });
    for (Integer bad : {0, 1}) {
        Vec a = general(3, 3, 1), b(3, 1.0);
        Integer ifail = -7;
        f04yay(1, bad ? 3 : 0, a.data(), bad ? 2 : 3, b.data(), &ifail);
        put(h, b);
        h.num(ifail);
    }
}

void run_f04yac(Hash &h) {
    over_cases(h, [&](Integer p, Edge e) {
        const Integer td = p + 1;
        for (Zor_Boolean svd : {FALSE, TRUE, 7})
            for (Integer job : {-1, 0, 1, p}) {
                // With svd set a stands for a full matrix of vectors, so a general one is used;
                // otherwise it is the triangular factor. The flag 7 records how a nonzero value
                // other than TRUE is taken.
                Vec a = svd ? general(p, td, 1101 + p) : upper_triangular(p, td, 1102 + p);
                apply(a, p, p, td, e);
                Vec s = random_vec(p + 1, 1103), c = random_vec(p + 1, 1104);
                for (auto &x : s) x = std::fabs(x) + 0.25;
                for (double sigma : {1.5, 0.0}) {
                    // The call may write into both arrays, and two values of sigma share the
                    // inputs, so each gets its own copies. With sigma = 0 the scaled results
                    // vanish.
                    Vec aa = a, cc = c;
                    ZorError rec = fresh();
                    f04yac(job, p, sigma, aa.data(), td, svd, p > 1 ? p - 1 : 1, s.data(),
                           cc.data(), &rec);
                    put(h, aa, cc);
                    h.record(rec);
                }
            }
    });
    struct Bad {
        Integer job, p;
        double sigma;
        Integer tda;
        Zor_Boolean svd;
        Integer rank;
        double s0;
    };
    for (Bad b :
         {Bad{0, 0, 1.0, 3, 0, 1, 1.0}, Bad{0, 3, 1.0, 2, 0, 1, 1.0}, Bad{-2, 3, 1.0, 3, 0, 1, 1.0},
          Bad{4, 3, 1.0, 3, 0, 1, 1.0}, Bad{0, 3, -1.0, 3, 0, 1, 1.0}, Bad{0, 3, 1.0, 3, 1, 0, 1.0},
          Bad{0, 3, 1.0, 3, 1, 4, 1.0}, Bad{0, 3, 1.0, 3, 1, 2, 0.0},
          Bad{-1, 3, 1.0, 3, 0, 1, 1.0}}) {
        // s0 is the first singular value; only the row with 0 there tests a zero among the values
        // within the rank. The last row is valid in its arguments and fails through the tiny pivot
        // set below.
        Vec a = upper_triangular(3, 3, 1), s{b.s0, 0.5, 0.25}, c(3, 0.5);
        if (b.job == -1 && b.p == 3) a[4] = 1e-310;  // an overflowing solve
        ZorError rec = fresh();
        f04yac(b.job, b.p, b.sigma, a.data(), b.tda, b.svd, b.rank, s.data(), c.data(), &rec);
        put(h, a, c);
        h.record(rec);
    }
}

// Envelope factors of order n by f01mcc.
struct EnvelopeFactor {
    // What f04mcc and its stages take as one factorisation: the row lengths, the factor in the
    // same envelope, the diagonal, and the length lal. They belong together and must come from the
    // same f01mcc call.
    IVec row;
    Vec al, d;
    Integer lal;
};
EnvelopeFactor envelope_factor(Integer n, std::uint64_t seed) {
    // The diagonal near n + 2 makes the matrix positive definite, as in run_f01mcc, so the
    // factorisation succeeds and its record need not be checked.
    Envelope env = envelope(n, seed, n + 2.0);
    EnvelopeFactor f{env.row, Vec(env.a.size(), 0.0), random_vec(n + 1, seed + 1),
                     envelope_length(env.row, n)};
    ZorError rec = fresh();
    f01mcc(n, env.a.data(), f.lal, f.row.data(), f.al.data(), f.d.data(), &rec);
    return f;
}

void run_f04mcc(Hash &h) {
    over_cases(h, [&](Integer n, Edge e) {
        EnvelopeFactor f = envelope_factor(n, 1111 + n);
        // The edges act on the finished factor, not on the matrix, as the factorisation itself
        // would reject most of them. A zero in d makes the system singular at its last step.
        if (e == Edge::zero) f.d[n - 1] = 0.0;
        if (e == Edge::singular) f.al[f.lal - 1] = 0.5;  // not a unit diagonal
        if (e == Edge::huge || e == Edge::tiny)
            for (Integer i = 0; i < n; ++i) f.d[i] *= edge_scale(e);
        if (e == Edge::nan) f.d[0] = kNaN;
        for (Integer selct = 0; selct < 6; ++selct)
            for (Integer nrhs : kRhs) {
                Vec b = general(n, nrhs, 1112), x = general(n, nrhs + 1, 1113);
                ZorError rec = fresh();
                f04mcc(selct, n, nrhs, f.al.data(), f.lal, f.d.data(), f.row.data(), b.data(), nrhs,
                       x.data(), nrhs + 1, &rec);
                put(h, x);
                h.record(rec);
            }
    });
    for (int bad = 0; bad < 9; ++bad) {
        EnvelopeFactor f = envelope_factor(5, 1114);
        // Each number spoils one argument of a valid call with five rows and two right-hand sides.
        // lal is taken from the sound factor, so the cases that alter a row length keep the old
        // total.
        Integer n = 5, nrhs = 2, tdb = 2, tdx = 2, selct = 0, lal = f.lal;
        if (bad == 0) n = 0;
        if (bad == 1) f.row[2] = 0;
        if (bad == 2) f.row[1] = 3;
        if (bad == 3) lal -= 1;
        if (bad == 4) nrhs = 0;
        if (bad == 5) tdb = 1;
        if (bad == 6) tdx = 1;
        if (bad == 7) selct = 6;
        if (bad == 8) f.al[0] = 2.0;
        Vec b = general(5, 2, 1), x = general(5, 2, 2);
        ZorError rec = fresh();
        f04mcc(selct, n, nrhs, f.al.data(), lal, f.d.data(), f.row.data(), b.data(), tdb, x.data(),
               tdx, &rec);
        put(h, x);
        h.record(rec);
    }
}

// The envelope stages, on a matrix addressed by rows (row stride nrhs + 1,
// column stride 1) and by columns (row stride 1, column stride n).
struct Address {
    // Element (i, j) lies at i * rs + j * cs. For n = 7 and nrhs = 3 the row form has strides 4
    // and 1, the column form 1 and 7.
    Integer rs, cs;
};
void envelope_stages(Hash &h, Integer stage) {
    for (Integer n : kModestOrders)
        for (Integer nrhs : kRhs) {
            EnvelopeFactor f = envelope_factor(n, 1121 + n);
            for (Address ad : {Address{nrhs + 1, 1}, Address{1, n}}) {
                // Sized by the row form, n lines of nrhs + 1 cells and one to spare; the column
                // form needs only n * nrhs cells and fits as well.
                const std::size_t size = static_cast<std::size_t>(n) * (nrhs + 1) + 1;
                Vec b = random_vec(size, 1122), x = random_vec(size, 1123);
                const Integer ext = static_cast<Integer>(size);
                switch (stage) {
                case 0:
                    // Goes one step beyond the range 0 to 5 on either side, and starts each time
                    // from a copy of x, so that a value which does nothing leaves the same x as
                    // before.
                    for (Integer selct = -1; selct < 7; ++selct) {
                        Vec xx = x;
                        f04mcz(n, f.al.data(), f.lal, f.d.data(), f.row.data(), nrhs, b.data(),
                               ad.rs, ad.cs, ext, selct, xx.data(), ad.rs, ad.cs, ext);
                        put(h, xx);
                    }
                    break;
                case 1:
                    f04mcx(n, f.al.data(), f.lal, f.row.data(), nrhs, b.data(), ad.rs, ad.cs, ext,
                           x.data(), ad.rs, ad.cs, ext);
                    break;
                case 2:
                    f04mcy(n, f.d.data(), nrhs, b.data(), ad.rs, ad.cs, ext, x.data(), ad.rs, ad.cs,
                           ext);
                    break;
                case 3:
                    f04mcw(n, f.al.data(), f.lal, f.row.data(), nrhs, b.data(), ad.rs, ad.cs, ext,
                           x.data(), ad.rs, ad.cs, ext);
                    break;
                case 4:
                    for (double alpha : {1.0, -2.5, 0.0}) {
                        f04mcv(n, nrhs, b.data(), ad.rs, ad.cs, ext, alpha, x.data(), ad.rs, ad.cs,
                               ext);
                        put(h, x);
                    }
                    break;
                }
                put(h, x);
                // In place: the source is the destination.
                if (stage == 1)
                    f04mcx(n, f.al.data(), f.lal, f.row.data(), nrhs, b.data(), ad.rs, ad.cs, ext,
                           b.data(), ad.rs, ad.cs, ext);
                if (stage == 2)
                    f04mcy(n, f.d.data(), nrhs, b.data(), ad.rs, ad.cs, ext, b.data(), ad.rs, ad.cs,
                           ext);
                if (stage == 3)
                    f04mcw(n, f.al.data(), f.lal, f.row.data(), nrhs, b.data(), ad.rs, ad.cs, ext,
                           b.data(), ad.rs, ad.cs, ext);
                if (stage == 4)
                    f04mcv(n, nrhs, b.data(), ad.rs, ad.cs, ext, 3.0, b.data(), ad.rs, ad.cs, ext);
                put(h, b);
            }
        }
}

void run_f04mcz(Hash &h) { envelope_stages(h, 0); }
void run_f04mcx(Hash &h) { envelope_stages(h, 1); }
void run_f04mcy(Hash &h) { envelope_stages(h, 2); }
void run_f04mcw(Hash &h) { envelope_stages(h, 3); }
void run_f04mcv(Hash &h) { envelope_stages(h, 4); }

// ----------------------------------------------------------------------------
// f07: blocked LU and Cholesky, and the tuning tables
// ----------------------------------------------------------------------------

// Runs f with the block sizes of the LU and Cholesky keys (both tables)
// set to 1 (unblocked), 8 and 32 in turn, and puts the values back.
template <class F>
void over_block_sizes(Hash &h, F f) {
    // The last argument of f07zaz and f07za1 is 0 to read a value and 1 to write it. The three
    // values are read first, before anything is changed, as they have to be put back at the end.
    Integer ad = 0, fd = 0, col = 0;
    f07zaz(1, "f07adg", &ad, 0);
    f07zaz(1, "f07fdc", &fd, 0);
    f07za1(1, "F07ADG", &col, 0);
    for (Integer nb : {1, 8, 32}) {
        // The value goes in by address, so v is set anew before each write in case a call changes
        // it. Setting all three keys keeps the row-major, the column-stored and the Cholesky
        // routines on the same block size.
        Integer v = nb;
        f07zaz(1, "f07adg", &v, 1);
        v = nb;
        f07zaz(1, "f07fdc", &v, 1);
        v = nb;
        f07za1(1, "F07ADG", &v, 1);
        h.num(nb);
        f();
    }
    // The tables are state shared by the whole program. Without this the entries that run later,
    // among them the ones that hash the tables themselves, would see a block size of 32.
    f07zaz(1, "f07adg", &ad, 1);
    f07zaz(1, "f07fdc", &fd, 1);
    f07za1(1, "F07ADG", &col, 1);
}

void run_f04aac(Hash &h) {
    over_block_sizes(h, [&] {
        over_cases(h, [&](Integer n, Edge e) {
            const Integer td = n + 1;
            for (Integer m : {1, 3}) {
                Vec a = general(n, td, 1131 + n), b = general(n, m + 1, 1132),
                    c = general(n, m + 2, 1133);
                apply(a, n, n, td, e);
                ZorError rec = fresh();
                f04aac(a.data(), td, b.data(), m + 1, n, m, c.data(), m + 2, &rec);
                put(h, a, c);
                h.record(rec);
            }
        });
    });
    struct Bad {
        Integer n, m, tda, tdb, tdc;
    };
    // The first rows have negative or too small values. The last three have nothing to solve:
    // order 0 with a stride of 0 and of 1, and no right-hand sides with strides of 0, which
    // records whether strides are checked before the early return.
    for (Bad b : {Bad{3, -1, 3, 1, 1}, Bad{-1, 1, 3, 1, 1}, Bad{3, 1, 2, 1, 1}, Bad{3, 2, 3, 1, 2},
                  Bad{3, 2, 3, 2, 1}, Bad{0, 1, 0, 1, 1}, Bad{0, 1, 1, 1, 1}, Bad{3, 0, 3, 0, 0}}) {
        Vec a = general(3, 3, 1), bb = general(3, 3, 2), c = general(3, 3, 3);
        ZorError rec = fresh();
        f04aac(a.data(), b.tda, bb.data(), b.tdb, b.n, b.m, c.data(), b.tdc, &rec);
        put(h, a, c);
        h.record(rec);
    }
}

constexpr Shape kLuShapes[] = {{1, 1},   {2, 2},     {3, 3},   {7, 7},   {16, 16}, {33, 33},
                               {65, 65}, {130, 130}, {40, 16}, {16, 40}, {0, 3},   {3, 0}};

void lu_shapes(Hash &h, auto f) {
    // Works like over_shapes but on shapes that may also be wide, such as 16 x 40, since LU does
    // not need m >= n. The edge cases reuse the small shapes of the QR cases.
    for (Shape s : kLuShapes) {
        h.num(s.m);
        h.num(s.n);
        f(s.m, s.n, Edge::ordinary);
    }
    for (Edge e : kEdges)
        for (Shape s : kEdgeShapes) {
            h.num(s.m);
            h.num(s.n);
            h.num(static_cast<Integer>(e));
            f(s.m, s.n, e);
        }
}

// The reciprocal Euclidean norms of the rows of an m x n matrix, which
// f07adh expects in piv.
Vec row_scales(const Vec &a, Integer m, Integer n, Integer td) {
    // The row (3, 4) gives 0.2. Edge cases give limits and not numbers: a zero or tiny row has the
    // sum 0 and the scale infinity, a huge row has an infinite sum and the scale 0, and a NaN
    // stays NaN.
    Vec s(m + 1, 0.0);
    for (Integer i = 0; i < m; ++i) {
        double sum = 0.0;
        for (Integer j = 0; j < n; ++j)
            sum += zor::Matrix<const double>(a.data(), td)(i, j) *
                   zor::Matrix<const double>(a.data(), td)(i, j);
        s[i] = 1.0 / std::sqrt(sum);
    }
    return s;
}

// A pivot vector of doubles for rows 1..m: random rows at or below each
// position, as a factorisation makes them.
Vec pivots(Integer m, std::uint64_t seed) {
    Vec piv(m + 1, 0.0);
    Lcg g(seed);
    // The generator's value is mapped to [0, 1) and spread over the m - j rows from j + 1 to m,
    // counted from 1. For m = 7, j = 2 and a draw of 0.5 the pivot is 3 + 2 = 5.
    for (Integer j = 0; j < m; ++j) piv[j] = j + 1 + std::floor(0.5 * (g.next() + 1.0) * (m - j));
    return piv;
}

void row_interchanges(Hash &h, bool by_columns) {
    for (Integer m : {1, 2, 7, 33})
        for (Integer ncols : {0, 1, 5}) {
            const Vec piv = pivots(m, 1221 + m);
            struct Range {
                Integer k1, k2, incp;
            };
            for (Range r : {Range{1, m, 1}, Range{2, m, 1}, Range{1, m, -1}, Range{1, m / 2 + 1, 2},
                            Range{1, m, 0}}) {
                // With a step of 2 the pivots read lie at k1 - 1 up to twice k2 - k1 beyond it,
                // and that last index must be inside the m pivots. For m = 7 it is 6 and the case
                // runs; for m = 2 it is 2 and the case is skipped.
                if (r.incp == 2 && (r.k1 - 1 + (r.k2 - r.k1) * 2) >= m) continue;
                // The same interchanges on the two layouts: stored by columns the stride is m + 1
                // and there are ncols lines, stored by rows it is ncols + 1 with m lines.
                if (by_columns) {
                    Vec a =
                        random_vec(static_cast<std::size_t>(m + 1) * (ncols > 0 ? ncols : 1), 1222);
                    f07ad2(ncols, a.data(), m + 1, r.k1, r.k2, piv.data(), r.incp);
                    put(h, a);
                } else {
                    Vec a = general(m, ncols + 1, 1223);
                    f07adj(ncols, a.data(), ncols + 1, r.k1, r.k2, piv.data(), r.incp);
                    put(h, a);
                }
            }
        }
}

void run_f07adj(Hash &h) { row_interchanges(h, false); }
void run_f07ad2(Hash &h) { row_interchanges(h, true); }

void run_f07aeg(Hash &h) {
    over_block_sizes(h, [&] {
        over_cases(h, [&](Integer n, Edge e) {
            const Integer td = n + 1;
            Vec a = general(n, td, 1231 + n), piv(n + 1);
            apply(a, n, n, td, e);
            Integer info = 0;
            f07adg(n, n, a.data(), td, piv.data(), &info);
            // A zero pivot leaves nothing to solve with, so such a matrix adds only its order and
            // edge to the hash. Otherwise one factorisation serves nine solves.
            if (info != 0) return;
            for (Integer trans : {Zor_NoTrans, Zor_Trans, Zor_ConjTrans})
                for (Integer nrhs : {0, 1, 3}) {
                    Vec b = general(n, nrhs + 1, 1232);
                    Integer info2 = -99;
                    f07aeg(trans, n, nrhs, a.data(), td, piv.data(), b.data(), nrhs + 1, &info2);
                    put(h, b);
                    h.num(info2);
                }
        });
    });
    struct Bad {
        Integer trans, n, nrhs, tda, tdb;
    };
    for (Bad b : {Bad{3, 3, 1, 3, 1}, Bad{0, -1, 1, 3, 1}, Bad{0, 3, -1, 3, 1}, Bad{0, 3, 1, 2, 1},
                  Bad{0, 3, 2, 3, 1}, Bad{0, 0, 1, 1, 1}}) {
        Vec a = general(3, 3, 1), piv{1.0, 2.0, 3.0}, bb = general(3, 3, 2);
        Integer info = -99;
        f07aeg(b.trans, b.n, b.nrhs, a.data(), b.tda, piv.data(), bb.data(), b.tdb, &info);
        put(h, bb);
        h.num(info);
    }
}

// blocked_entry chooses between f07fdc and f07fdz. Both see the same matrices, as the seed depends
// on n alone, so the blocked and the unblocked routine are fingerprinted on equal inputs.
void cholesky_cases(Hash &h, bool blocked_entry) {
    over_cases(h, [&](Integer n, Edge e) {
        const Integer td = n + 1;
        for (Integer uplo : {Zor_Upper, Zor_Lower}) {
            Vec a = spd(n, td, 1241 + n);
            apply(a, n, n, td, e);
            Integer info = -99;
            if (blocked_entry)
                f07fdc(uplo, n, a.data(), td, &info);
            else
                f07fdz(uplo, n, a.data(), td, &info);
            put(h, a);
            h.num(info);
        }
    });
    struct Bad {
        Integer uplo, n, tda;
    };
    for (Bad b : {Bad{2, 3, 3}, Bad{0, -1, 3}, Bad{1, 3, 2}, Bad{0, 0, 1}}) {
        Vec a = spd(3, 3, 1);
        Integer info = -99;
        if (blocked_entry)
            f07fdc(b.uplo, b.n, a.data(), b.tda, &info);
        else
            f07fdz(b.uplo, b.n, a.data(), b.tda, &info);
        put(h, a);
        h.num(info);
    }
}

void run_f07fdc(Hash &h) {
    // Only the blocked entry reads the block size, so only it is run under all three; f07fdz below
    // runs once.
    over_block_sizes(h, [&] { cholesky_cases(h, true); });
}
void run_f07fdz(Hash &h) { cholesky_cases(h, false); }

// Names the tuning tables are asked about: keys of every letter pair,
// upper and lower case, short and null names.
constexpr const char *kTuningNames[] = {
    "f07adg", "f07fdc", "f07ad", "adg", "bjx", "fdz", "hr",    "mw", "nd",     "tj",    "F07ADG",
    "F07FDC", "ADG",    "TW",    "f07", "a",   "",    "f07xx", "zz", "f06adg", "f07Ad", "Fd"};

void run_f07zay(Hash &h) {
    // The names include an empty one, one-letter ones and mixed case, and the call after the loop
    // passes no name at all.
    for (const char *name : kTuningNames) h.num(f07zay(name));
    h.num(f07zay(nullptr));
}

void run_f07za0(Hash &h) {
    for (const char *name : kTuningNames) h.num(f07za0(name));
    h.num(f07za0(nullptr));
}

void tuning_cases(Hash &h, bool columns) {
    // Hides which of the two tables is meant, so the reads, the writes and the restoring below are
    // the same for both.
    auto call = [&](Integer ispec, const char *name, Integer *ival, Integer set) {
        if (columns)
            f07za1(ispec, name, ival, set);
        else
            f07zaz(ispec, name, ival, set);
    };
    // Read every value, set a few and read them back, then restore.
    for (Integer ispec : {0, 1, 2, 3, 4})
        for (const char *name : kTuningNames) {
            Integer v = -55;
            call(ispec, name, &v, 0);
            h.num(v);
        }
    // Writes 77, reads it back, then restores the old value and reads once more. The last hash
    // shows that the table is as before, on which the entries that follow depend. back starts at
    // -55, so a read that sets nothing is visible.
    for (const char *name : {"f07aj", "F07AJ", "f07mr", "F07NR"}) {
        Integer old = -55, v = 77, back = -55;
        call(2, name, &old, 0);
        call(2, name, &v, 1);
        call(2, name, &back, 0);
        h.num(old);
        h.num(v);
        h.num(back);
        call(2, name, &old, 1);
        call(2, name, &back, 0);
        h.num(back);
    }
}

void run_f07zaz(Hash &h) { tuning_cases(h, false); }
void run_f07za1(Hash &h) { tuning_cases(h, true); }

// Column storage of a row-major m x n matrix.
Vec by_columns(const Vec &a, Integer m, Integer n, Integer td, Integer lda, std::uint64_t seed) {
    // The column form is again a row-major view, with the indices exchanged and the stride lda:
    // element (2, 1) with lda = 4 is at 1 * 4 + 2 = 6. The rest of each column is random padding.
    Vec c = random_vec(static_cast<std::size_t>(lda) * (n > 0 ? n : 1) + 1, seed);
    for (Integer i = 0; i < m; ++i)
        for (Integer j = 0; j < n; ++j)
            zor::Matrix<double>(c.data(), lda)(j, i) =
                zor::Matrix<const double>(a.data(), td)(i, j);
    return c;
}

// The four LU factorisations (row-major and column-stored, blocked entry
// and unblocked panel routine) share their cases. columns: the matrix is
// passed stored by columns; scales: piv holds the reciprocal row norms on
// entry, as the panel routines expect.
using LuRoutine = void (*)(Integer, Integer, double[], Integer, double[], Integer *);

// Each routine gets the matrix in its own layout with the stride that belongs to it, m + 1 by
// columns and n + 1 by rows. Where piv is not an input it is filled with random values, so a
// routine that reads it by mistake gives itself away.
void lu_factor_cases(Hash &h, LuRoutine lu, bool columns, bool scales, std::uint64_t seed) {
    lu_shapes(h, [&](Integer m, Integer n, Edge e) {
        const Integer td = n + 1, lda = m + 1;
        Vec a = general(m, td, seed + m + n);
        apply(a, m, n, td, e);
        // The scales are taken from the matrix after the edge has been applied, since they have to
        // describe the matrix that is factored. They are computed from the row layout, before the
        // copy into columns.
        Vec piv = scales ? row_scales(a, m, n, td) : random_vec(m + 1, seed + 1);
        Vec c = columns ? by_columns(a, m, n, td, lda, seed + 2) : a;
        Integer info = -99;
        lu(m, n, c.data(), columns ? lda : td, piv.data(), &info);
        put(h, c, piv);
        h.num(info);
    });
    struct Bad {
        Integer m, n, ld;
    };
    for (Bad b : {Bad{-1, 3, 3}, Bad{3, -1, 3}, Bad{3, 3, 2}, Bad{0, 0, 0}}) {
        Vec a = general(3, 3, 1), piv(3, 0.5);
        Integer info = -99;
        lu(b.m, b.n, a.data(), b.ld, piv.data(), &info);
        put(h, a, piv);
        h.num(info);
    }
}

void run_f07adg(Hash &h) {
    // The blocked entries f07adg and f07ad0 run under each block size. The panel routines f07adh
    // and f07ad1 run once, and need the row scales on entry.
    over_block_sizes(h, [&] { lu_factor_cases(h, f07adg, false, false, 1201); });
}
void run_f07adh(Hash &h) { lu_factor_cases(h, f07adh, false, true, 1211); }
void run_f07ad0(Hash &h) {
    over_block_sizes(h, [&] { lu_factor_cases(h, f07ad0, true, false, 1251); });
}
void run_f07ad1(Hash &h) { lu_factor_cases(h, f07ad1, true, true, 1261); }

void run_f07ae0(Hash &h) {
    over_block_sizes(h, [&] {
        over_cases(h, [&](Integer n, Edge e) {
            const Integer td = n + 1, lda = n + 2;
            Vec a = general(n, td, 1271 + n);
            apply(a, n, n, td, e);
            Vec c = by_columns(a, n, n, td, lda, 1272), piv(n + 1);
            Integer info = 0;
            // Factored through the column-stored entry, so that the solve gets the factor and the
            // pivots in the form it expects.
            f07ad0(n, n, c.data(), lda, piv.data(), &info);
            if (info != 0) return;
            // Both cases of each letter and a whole word, which records whether only the first
            // letter counts. The error cases below add an unknown letter and a null pointer.
            for (const char *trans : {"N", "n", "T", "t", "C", "c", "Transpose"})
                for (Integer nrhs : {0, 1, 3}) {
                    Vec b = random_vec(static_cast<std::size_t>(n + 1) * (nrhs > 0 ? nrhs : 1) + 1,
                                       1273);
                    Integer info2 = -99;
                    f07ae0(trans, n, nrhs, c.data(), lda, piv.data(), b.data(), n + 1, &info2);
                    put(h, b);
                    h.num(info2);
                }
        });
    });
    struct Bad {
        const char *trans;
        Integer n, nrhs, lda, ldb;
    };
    for (Bad b : {Bad{"x", 3, 1, 3, 3}, Bad{nullptr, 3, 1, 3, 3}, Bad{"N", -1, 1, 3, 3},
                  Bad{"N", 3, -1, 3, 3}, Bad{"N", 3, 1, 2, 3}, Bad{"T", 3, 1, 3, 2},
                  Bad{"N", 0, 1, 1, 1}}) {
        Vec a = general(3, 3, 1), piv{1.0, 2.0, 3.0}, bb = general(3, 3, 2);
        Integer info = -99;
        f07ae0(b.trans, b.n, b.nrhs, a.data(), b.lda, piv.data(), bb.data(), b.ldb, &info);
        put(h, bb);
        h.num(info);
    }
}

// Each entry pairs the name it is reported under with its run function, wrapped by boxed so that
// message boxes are hashed as well. A new run function does nothing until it is listed here.
// f02bjc_big is not a routine of its own but the large cases of the QZ stages.
const Entry kLinalgEntries[] = {
    {"f01adc", boxed<run_f01adc>}, {"f01acc", boxed<run_f01acc>}, {"f01bnc", boxed<run_f01bnc>},
    {"f01qcc", boxed<run_f01qcc>}, {"f01qdc", boxed<run_f01qdc>}, {"f01qec", boxed<run_f01qec>},
    {"f01lzz", boxed<run_f01lzz>}, {"f01qaw", boxed<run_f01qaw>}, {"f01qax", boxed<run_f01qax>},
    {"f01qay", boxed<run_f01qay>}, {"f01qaz", boxed<run_f01qaz>}, {"f01qac", boxed<run_f01qac>},
    {"f01lzw", boxed<run_f01lzw>}, {"f01lzy", boxed<run_f01lzy>}, {"f01lzx", boxed<run_f01lzx>},
    {"f01lzc", boxed<run_f01lzc>}, {"f01bqc", boxed<run_f01bqc>}, {"f01mcc", boxed<run_f01mcc>},
    {"f01atc", boxed<run_f01atc>}, {"f01akc", boxed<run_f01akc>}, {"f01apc", boxed<run_f01apc>},
    {"f01auc", boxed<run_f01auc>}, {"f01agc", boxed<run_f01agc>}, {"f01ajc", boxed<run_f01ajc>},
    {"f01aec", boxed<run_f01aec>}, {"f01afc", boxed<run_f01afc>}, {"f01bcc", boxed<run_f01bcc>},
    {"f01bcz", boxed<run_f01bcz>}, {"f01bcy", boxed<run_f01bcy>}, {"f01rcc", boxed<run_f01rcc>},
    {"f01rdc", boxed<run_f01rdc>}, {"f01rec", boxed<run_f01rec>}, {"f01crc", boxed<run_f01crc>},
    {"f01brg", boxed<run_f01brg>}, {"f01brh", boxed<run_f01brh>}, {"f01brk", boxed<run_f01brk>},
    {"f01brl", boxed<run_f01brl>}, {"f01bri", boxed<run_f01bri>}, {"f01brj", boxed<run_f01brj>},
    {"f02syc", boxed<run_f02syc>}, {"f02wuc", boxed<run_f02wuc>}, {"f02wec", boxed<run_f02wec>},
    {"f02waz", boxed<run_f02waz>}, {"f02szz", boxed<run_f02szz>}, {"f02way", boxed<run_f02way>},
    {"f02wcy", boxed<run_f02wcy>}, {"f02szc", boxed<run_f02szc>}, {"f02wdy", boxed<run_f02wdy>},
    {"f02wdz", boxed<run_f02wdz>}, {"f02wdc", boxed<run_f02wdc>}, {"f02bjw", boxed<run_f02bjw>},
    {"f02bjx", boxed<run_f02bjx>}, {"f02bjy", boxed<run_f02bjy>}, {"f02bjz", boxed<run_f02bjz>},
    {"f02bjc", boxed<run_f02bjc>}, {"f02apc", boxed<run_f02apc>}, {"f02aqc", boxed<run_f02aqc>},
    {"f02bjc_big", boxed<run_qz_big>},
    {"f02afc", boxed<run_f02afc>}, {"f02agc", boxed<run_f02agc>}, {"f02avc", boxed<run_f02avc>},
    {"f02amc", boxed<run_f02amc>}, {"f02ayc", boxed<run_f02ayc>}, {"f02aac", boxed<run_f02aac>},
    {"f02abc", boxed<run_f02abc>}, {"f02adc", boxed<run_f02adc>}, {"f02aec", boxed<run_f02aec>},
    {"f02awc", boxed<run_f02awc>}, {"f02axc", boxed<run_f02axc>}, {"f02uwc", boxed<run_f02uwc>},
    {"f02uxc", boxed<run_f02uxc>}, {"f02uyc", boxed<run_f02uyc>}, {"f02xuc", boxed<run_f02xuc>},
    {"f02xec", boxed<run_f02xec>}, {"f03afc", boxed<run_f03afc>}, {"f03aec", boxed<run_f03aec>},
    {"f03abc", boxed<run_f03abc>}, {"f03ahc", boxed<run_f03ahc>}, {"f04ajc", boxed<run_f04ajc>},
    {"f04arc", boxed<run_f04arc>}, {"f04agc", boxed<run_f04agc>}, {"f04ahc", boxed<run_f04ahc>},
    {"f04aec", boxed<run_f04aec>}, {"f04afc", boxed<run_f04afc>}, {"f04asc", boxed<run_f04asc>},
    {"f04akc", boxed<run_f04akc>}, {"f04adc", boxed<run_f04adc>}, {"f04awc", boxed<run_f04awc>},
    {"f04jgv", boxed<run_f04jgv>}, {"f04jgw", boxed<run_f04jgw>}, {"f04jgx", boxed<run_f04jgx>},
    {"f04jgs", boxed<run_f04jgs>}, {"f04jgy", boxed<run_f04jgy>}, {"f04jay", boxed<run_f04jay>},
    {"f04jaz", boxed<run_f04jaz>}, {"f04jgz", boxed<run_f04jgz>}, {"f04jgc", boxed<run_f04jgc>},
    {"f04aqc", boxed<run_f04aqc>}, {"f04yay", boxed<run_f04yay>}, {"f04yac", boxed<run_f04yac>},
    {"f04mcc", boxed<run_f04mcc>}, {"f04mcz", boxed<run_f04mcz>}, {"f04mcx", boxed<run_f04mcx>},
    {"f04mcy", boxed<run_f04mcy>}, {"f04mcw", boxed<run_f04mcw>}, {"f04mcv", boxed<run_f04mcv>},
    {"f04aac", boxed<run_f04aac>}, {"f07adg", boxed<run_f07adg>}, {"f07adh", boxed<run_f07adh>},
    {"f07adj", boxed<run_f07adj>}, {"f07ad2", boxed<run_f07ad2>}, {"f07aeg", boxed<run_f07aeg>},
    {"f07fdc", boxed<run_f07fdc>}, {"f07fdz", boxed<run_f07fdz>}, {"f07zay", boxed<run_f07zay>},
    {"f07za0", boxed<run_f07za0>}, {"f07zaz", boxed<run_f07zaz>}, {"f07za1", boxed<run_f07za1>},
    {"f07ad0", boxed<run_f07ad0>}, {"f07ad1", boxed<run_f07ad1>}, {"f07ae0", boxed<run_f07ae0>},
};

}  // namespace

// The one object meant for use outside, as all the rest is in the unnamed namespace. The count is
// taken from the array, so it follows when entries are added.
const Table kLinalg = {kLinalgEntries, std::size(kLinalgEntries)};

}  // namespace fingerprint
