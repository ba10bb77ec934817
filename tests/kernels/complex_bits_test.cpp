// The complex kernels against an exact-bit table: every result part must
// carry the bits of an independent model of the kernel's defined loops
// (tests/data/complex_kernels_bits.py), so a change of summation order,
// grouping, conjugation or zero-skipping shows even where a tolerance
// would not. An expected NaN only requires a NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zorvane/f06.h"
#include "support/reference_table.h"

namespace {

// One record of the table, holding the inputs as given and the results expected after the call.
// The inputs in z and d are never passed to a kernel directly: check_kernel copies them first,
// because compare needs the given values again for parts marked "=".
struct Case {
    std::string kernel;
    int index = 0;
    // The integer arguments in the order the kernel takes them, with no names, so each runner
    // relies on position. For f06sac they are trans, m, n, tda, incx, incy, and a row 0 2 3 3 1 1
    // means trans 0, a 2 by 3 matrix, tda 3 and unit strides.
    std::vector<Integer> ints;
    // Real values in argument order. A complex argument uses two neighbouring entries and a real
    // one uses a single entry, so the index of a later scalar depends on the kinds of those before
    // it.
    std::vector<double> scalars;
    std::map<std::string, std::vector<Complex>> z;       // complex arrays
    std::map<std::string, std::vector<double>> d;        // real arrays
    // Kept as text, two strings for each element, so that a part can be "=" as well as a number.
    // Every name here must also be in z, since check_kernel looks up the given array with at(),
    // which throws for a missing key.
    std::map<std::string, std::vector<std::string>> zx;  // expected complex parts
    std::map<std::string, std::vector<std::string>> dx;  // expected real values
    std::vector<double> result;
    // Set by an "r" row. While it is false the return value of the runner is not compared at all.
    bool has_result = false;
};

// strtod reads hexadecimal floats, "nan" and "inf" as well as decimals, and it keeps the sign of
// "-0", which same_bits depends on.
double parse(const std::string &t) { return std::strtod(t.c_str(), nullptr); }

// The generator of the large general products: splitmix64, one draw per
// element deciding a zero element, one per part.
struct SplitMix {
    // The whole state of the generator. Each call of next() only adds a constant to it; the mixing
    // works on a local copy and is never fed back. Unsigned arithmetic wraps modulo 2^64, so the
    // sequence is the same on every platform.
    std::uint64_t s;
    std::uint64_t next() {
        s += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives a signed zero when the low four bits of the draw are all zero, with bit 4 choosing the
    // sign, and otherwise a value in [-2, 2). The top 53 bits fit a double exactly, and scaling by
    // 2^-51 and subtracting 2 are exact too, so no rounding can make the inputs differ from the
    // model's. For example, v >> 11 equal to 3 * 2^51 gives 3 - 2 = 1.
    double part() {
        const std::uint64_t v = next();
        if (v % 16 == 0) return ((v >> 4) & 1) ? -0.0 : 0.0;
        return static_cast<double>(v >> 11) * std::ldexp(1.0, -51) - 2.0;
    }
};

// An element uses one draw if it is zero and three if it is not, so its value depends on all the
// elements before it. Any change in the number or order of draws alters the rest of the array, and
// the expected bits in the table no longer belong to the inputs.
std::vector<Complex> generated(std::size_t count, std::uint64_t seed) {
    SplitMix g{seed};
    std::vector<Complex> out(count);
    for (auto &e : out) {
        const std::uint64_t u = g.next();
        if (u % 8 == 0) {
            // Bits 0 to 2 have just been tested, so the signs come from bits 3 and 4. With u = 8
            // the element is (-0.0, 0.0), and with u = 24 both parts are -0.0.
            e = Complex{((u >> 3) & 1) ? -0.0 : 0.0, ((u >> 4) & 1) ? -0.0 : 0.0};
        } else {
            // The real part must be drawn first; swapping these two statements would exchange the
            // parts.
            e.re = g.part();
            e.im = g.part();
        }
    }
    return out;
}

// Reads the table row by row. An "@" row opens a case and each later row adds to the most recent
// one, with its first column saying what it carries: upper-case tags fill in the inputs, while
// "r", "z" and "d" give expected results. A row with any other tag is skipped without notice.
std::vector<Case> load() {
    std::vector<Case> cases;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("complex_kernels_bits.txt")) {
        const std::string &tag = r.text(0);
        if (tag == "@") {
            cases.emplace_back();
            cases.back().kernel = r.text(1);
            cases.back().index = static_cast<int>(r.integer(2));
            continue;
        }
        // A data row before the first "@" has no case to go to, and back() on an empty vector is
        // undefined. Stopping here leaves the table empty, which the size check in
        // TableCoversEveryKernelItNames and the count check in check_kernel both turn into
        // failures.
        if (cases.empty()) break;
        // Fetched again for each row, because the emplace_back of an "@" row may move the cases
        // and leave an older reference dangling.
        Case &c = cases.back();
        if (tag == "I") {
            for (std::size_t i = 1; i < r.size(); ++i) c.ints.push_back(static_cast<Integer>(r.integer(i)));
        } else if (tag == "S") {
            for (std::size_t i = 1; i < r.size(); ++i) c.scalars.push_back(r.real(i));
        } else if (tag == "r") {
            // Set even if the row has no values, in which case the runner must return an empty
            // vector to match.
            c.has_result = true;
            for (std::size_t i = 1; i < r.size(); ++i) c.result.push_back(r.real(i));
        } else if (tag == "Z") {
            auto &v = c.z[r.text(1)];
            const auto count = static_cast<std::size_t>(r.integer(2));
            // Columns 0 to 2 are the tag, the name and the count, and the parts follow in pairs.
            // Element 0 is in columns 3 and 4, element 1 in columns 5 and 6.
            for (std::size_t i = 0; i < count; ++i) v.push_back(Complex{r.real(3 + 2 * i), r.real(4 + 2 * i)});
        } else if (tag == "D") {
            auto &v = c.d[r.text(1)];
            const auto count = static_cast<std::size_t>(r.integer(2));
            for (std::size_t i = 0; i < count; ++i) v.push_back(r.real(3 + i));
        } else if (tag == "G") {
            // A large array is stored as just a count and a seed. The seed is parsed from its text
            // with strtoull so that the full unsigned 64-bit range is available. The assignment
            // replaces any array already stored under that name.
            c.z[r.text(1)] = generated(static_cast<std::size_t>(r.integer(2)),
                                       std::strtoull(r.text(3).c_str(), nullptr, 10));
        } else if (tag == "P") {
            // Overwrites one element, counted from zero, of an array set up by an earlier "Z" or
            // "G" row. The order of rows matters: with no such array yet, operator[] creates an
            // empty one and at() throws.
            c.z[r.text(1)].at(static_cast<std::size_t>(r.integer(2))) = Complex{r.real(3), r.real(4)};
        } else if (tag == "z" || tag == "d") {
            // Both maps have the same type, so the conditional yields a reference to the chosen
            // one and v appends to the case itself, not to a copy.
            auto &v = (tag == "z" ? c.zx : c.dx)[r.text(1)];
            const auto count = static_cast<std::size_t>(r.integer(2));
            // The count is in elements, and a complex element has two words: a "z" row with count
            // 3 carries 6 words, a "d" row with count 3 carries 3.
            const std::size_t words = tag == "z" ? 2 * count : count;
            for (std::size_t i = 0; i < words; ++i) v.push_back(r.text(3 + i));
        }
    }
    return cases;
}

// The file is read once, on first use, and all the tests share the result. It is const because a
// test that changed a case would change the inputs of the tests after it.
const std::vector<Case> &table() {
    static const std::vector<Case> cases = load();
    return cases;
}

// Comparing bytes tells -0.0 from 0.0, which == would treat as equal. A NaN in got fails against
// any expected value that is not itself a NaN.
bool same_bits(double got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    return std::memcmp(&got, &want, sizeof got) == 0;
}

// A Complex scalar from two consecutive scalar values.
Complex cs(const Case &c, std::size_t at) { return Complex{c.scalars.at(at), c.scalars.at(at + 1)}; }

// Runs one case on working copies of its arrays; returns the return value
// of the kernel, if any, as doubles.
using Runner = std::function<std::vector<double>(const Case &, std::map<std::string, std::vector<Complex>> &,
                                                 std::map<std::string, std::vector<double>> &)>;

std::vector<double> cv(Complex v) { return {v.re, v.im}; }

// The origin-rule vector kernels address element k at x[k*inc]; for a
// negative stride the table's array starts at the last element.
Complex *origin(std::vector<Complex> &x, Integer n, Integer inc) {
    // With n = 4 and inc = -2 the offset is 3 * 2 = 6, so element 0 is at x[6] and element 3 at
    // x[0]. The test for n < 1 matters for negative strides: n = 0 with inc = -1 would otherwise
    // give an offset of -1, before the start of the array.
    return x.data() + (inc > 0 || n < 1 ? 0 : static_cast<std::ptrdiff_t>(n - 1) * -inc);
}

// Maps a kernel name to an adapter that unpacks the positional ints and scalars of a case into the
// kernel's argument list. Output arrays are changed in place in the working copies; return values
// and scalar outputs come back as doubles, in the order of the "r" row.
const std::map<std::string, Runner> &runners() {
    using ZA = std::map<std::string, std::vector<Complex>>;
    using DA = std::map<std::string, std::vector<double>>;
    // The working maps are indexed with operator[], so an array the case does not give becomes an
    // empty vector rather than an error, and the kernel receives its data() pointer, which may be
    // null.
    static const std::map<std::string, Runner> r = {
        // Level 1 and the rotation generators.
        {"f06gbc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // The two-vector kernels f06gbc, f06gcc and f06hpc receive the start of each array
             // even for a negative stride. Only the single-vector kernels that follow go through
             // origin().
             return cv(f06gbc(i[0], z["x"].data(), i[1], z["y"].data(), i[2]));
         }},
        {"f06gcc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06gcc(i[0], cs(c, 0), z["x"].data(), i[1], z["y"].data(), i[2]);
             return std::vector<double>{};
         }},
        {"f06hpc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06hpc(i[0], z["x"].data(), i[1], z["y"].data(), i[2], cs(c, 0), cs(c, 2));
             return std::vector<double>{};
         }},
        {"f06gdc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06gdc(i[0], cs(c, 0), origin(z["x"], i[0], i[1]), i[1]);
             return std::vector<double>{};
         }},
        {"f06jdc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // The scalar is real here, so one value is read rather than a pair through cs().
             f06jdc(i[0], c.scalars.at(0), origin(z["x"], i[0], i[1]), i[1]);
             return std::vector<double>{};
         }},
        {"f06kjc", [](const Case &c, ZA &z, DA &d) {
             const auto &i = c.ints;
             // The two values are both input and output. The kernel updates them in the working
             // copy, where an expected "ssq" array can check them, so the case must give at least
             // two elements.
             f06kjc(i[0], origin(z["x"], i[0], i[1]), i[1], &d["ssq"][0], &d["ssq"][1]);
             return std::vector<double>{};
         }},
        {"f06jjc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             return std::vector<double>{f06jjc(i[0], origin(z["x"], i[0], i[1]), i[1])};
         }},
        {"f06jkc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             return std::vector<double>{f06jkc(i[0], origin(z["x"], i[0], i[1]), i[1])};
         }},
        {"f06jmc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // The integer result is converted so that it can go through the same bit comparison
             // as the others; the conversion is exact up to 2^53.
             return std::vector<double>{
                 static_cast<double>(f06jmc(i[0], origin(z["x"], i[0], i[1]), i[1]))};
         }},
        {"f06hgc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06hgc(i[0], origin(z["x"], i[0], i[1]), i[1]);
             return std::vector<double>{};
         }},
        {"f06hbc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06hbc(i[0], cs(c, 0), origin(z["x"], i[0], i[1]), i[1]);
             return std::vector<double>{};
         }},
        {"f06clc", [](const Case &c, ZA &, DA &) {
             // Starts at a value that is neither 0 nor 1, so if the kernel does not write the
             // flag, a 7 appears as the third part of the result.
             Zor_Boolean fail = 7;
             const Complex q = f06clc(cs(c, 0), cs(c, 2), &fail);
             return std::vector<double>{q.re, q.im, static_cast<double>(fail)};
         }},
        {"f06ccc", [](const Case &c, ZA &, DA &) {
             double cc = 0.0;
             Complex s{0.0, 0.0};
             f06ccc(cs(c, 0), &cc, &s);
             return std::vector<double>{cc, s.re, s.im};
         }},
        {"f06cac", [](const Case &, ZA &z, DA &) {
             double cc = 0.0;
             Complex s{0.0, 0.0};
             // The kernel gets the addresses of both elements in the working copy, so whatever it
             // stores there can be checked as the array "ab", while cc and s are checked as the
             // result.
             f06cac(&z["ab"][0], &z["ab"][1], &cc, &s);
             return std::vector<double>{cc, s.re, s.im};
         }},
        {"f06hqc", [](const Case &c, ZA &z, DA &d) {
             const auto &i = c.ints;
             f06hqc(i[0], i[1], i[2], z["alpha"].data(), z["x"].data(), i[3], d["c"].data(),
                    z["s"].data());
             return std::vector<double>{};
         }},
        {"f06txc", [](const Case &c, ZA &z, DA &d) {
             const auto &i = c.ints;
             f06txc(i[0], i[1], i[2], i[3], i[4], i[5], i[6], d["c"].data(), z["s"].data(),
                    z["a"].data(), i[7]);
             return std::vector<double>{};
         }},
        {"f06vxc", [](const Case &c, ZA &z, DA &d) {
             const auto &i = c.ints;
             // Differs from f06txc only in taking s from the real arrays. The rows of an f06vxc
             // case must therefore give s with "D", and those of f06txc with "Z".
             f06vxc(i[0], i[1], i[2], i[3], i[4], i[5], i[6], d["c"].data(), d["s"].data(),
                    z["a"].data(), i[7]);
             return std::vector<double>{};
         }},
        {"f06ttc", [](const Case &c, ZA &z, DA &d) {
             const auto &i = c.ints;
             f06ttc(i[0], i[1], i[2], i[3], d["c"].data(), z["s"].data(), z["a"].data(), i[4]);
             return std::vector<double>{};
         }},
        // Matrix-vector products.
        {"f06sac", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // Two complex scalars take four entries: alpha is at 0 and 1, beta at 2 and 3, hence
             // cs(c, 2).
             f06sac(i[0], i[1], i[2], cs(c, 0), z["a"].data(), i[3], z["x"].data(), i[4], cs(c, 2),
                    z["y"].data(), i[5]);
             return std::vector<double>{};
         }},
        {"f06sbc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sbc(i[0], i[1], i[2], i[3], i[4], cs(c, 0), z["a"].data(), i[5], z["x"].data(),
                    i[6], cs(c, 2), z["y"].data(), i[7]);
             return std::vector<double>{};
         }},
        {"f06scc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06scc(i[0], i[1], cs(c, 0), z["a"].data(), i[2], z["x"].data(), i[3], cs(c, 2),
                    z["y"].data(), i[4]);
             return std::vector<double>{};
         }},
        {"f06sdc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sdc(i[0], i[1], i[2], cs(c, 0), z["a"].data(), i[3], z["x"].data(), i[4], cs(c, 2),
                    z["y"].data(), i[5]);
             return std::vector<double>{};
         }},
        {"f06sec", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // Packed storage has no tda, so i[2] is already incx, where f06scc has its tda in
             // that position.
             f06sec(i[0], i[1], cs(c, 0), z["ap"].data(), z["x"].data(), i[2], cs(c, 2),
                    z["y"].data(), i[3]);
             return std::vector<double>{};
         }},
        // Triangular products and solves.
        {"f06sfc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sfc(i[0], i[1], i[2], i[3], z["a"].data(), i[4], z["x"].data(), i[5]);
             return std::vector<double>{};
         }},
        {"f06sjc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sjc(i[0], i[1], i[2], i[3], z["a"].data(), i[4], z["x"].data(), i[5]);
             return std::vector<double>{};
         }},
        {"f06sgc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sgc(i[0], i[1], i[2], i[3], i[4], z["a"].data(), i[5], z["x"].data(), i[6]);
             return std::vector<double>{};
         }},
        {"f06skc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06skc(i[0], i[1], i[2], i[3], i[4], z["a"].data(), i[5], z["x"].data(), i[6]);
             return std::vector<double>{};
         }},
        {"f06shc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // As there is no tda for a packed triangle, the stride is i[4] rather than i[5] as in
             // f06sfc.
             f06shc(i[0], i[1], i[2], i[3], z["ap"].data(), z["x"].data(), i[4]);
             return std::vector<double>{};
         }},
        {"f06slc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06slc(i[0], i[1], i[2], i[3], z["ap"].data(), z["x"].data(), i[4]);
             return std::vector<double>{};
         }},
        // Rank-one and rank-two updates.
        {"f06smc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06smc(i[0], i[1], cs(c, 0), z["x"].data(), i[2], z["y"].data(), i[3], z["a"].data(),
                    i[4]);
             return std::vector<double>{};
         }},
        {"f06snc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06snc(i[0], i[1], cs(c, 0), z["x"].data(), i[2], z["y"].data(), i[3], z["a"].data(),
                    i[4]);
             return std::vector<double>{};
         }},
        {"f06spc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // alpha is real for f06spc and f06sqc, while f06src and f06ssc below read a complex
             // one from two entries.
             f06spc(i[0], i[1], c.scalars.at(0), z["x"].data(), i[2], z["a"].data(), i[3]);
             return std::vector<double>{};
         }},
        {"f06sqc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06sqc(i[0], i[1], c.scalars.at(0), z["x"].data(), i[2], z["ap"].data());
             return std::vector<double>{};
         }},
        {"f06src", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06src(i[0], i[1], cs(c, 0), z["x"].data(), i[2], z["y"].data(), i[3], z["a"].data(),
                    i[4]);
             return std::vector<double>{};
         }},
        {"f06ssc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06ssc(i[0], i[1], cs(c, 0), z["x"].data(), i[2], z["y"].data(), i[3], z["ap"].data());
             return std::vector<double>{};
         }},
        // Matrix-matrix kernels.
        {"f06zac", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zac(i[0], i[1], i[2], i[3], i[4], cs(c, 0), z["a"].data(), i[5], z["b"].data(), i[6],
                    cs(c, 2), z["c"].data(), i[7]);
             return std::vector<double>{};
         }},
        {"f06zcc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zcc(i[0], i[1], i[2], i[3], cs(c, 0), z["a"].data(), i[4], z["b"].data(), i[5],
                    cs(c, 2), z["c"].data(), i[6]);
             return std::vector<double>{};
         }},
        {"f06ztc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06ztc(i[0], i[1], i[2], i[3], cs(c, 0), z["a"].data(), i[4], z["b"].data(), i[5],
                    cs(c, 2), z["c"].data(), i[6]);
             return std::vector<double>{};
         }},
        {"f06zfc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zfc(i[0], i[1], i[2], i[3], i[4], i[5], cs(c, 0), z["a"].data(), i[6], z["b"].data(),
                    i[7]);
             return std::vector<double>{};
         }},
        {"f06zjc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zjc(i[0], i[1], i[2], i[3], i[4], i[5], cs(c, 0), z["a"].data(), i[6], z["b"].data(),
                    i[7]);
             return std::vector<double>{};
         }},
        {"f06zpc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // Both scalars are real, so they are at 0 and 1.
             f06zpc(i[0], i[1], i[2], i[3], c.scalars.at(0), z["a"].data(), i[4], c.scalars.at(1),
                    z["c"].data(), i[5]);
             return std::vector<double>{};
         }},
        {"f06zrc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             // The first scalar is complex and fills entries 0 and 1, so the real one after it is
             // at 2. Index 1, as used for f06zpc, would pick up the imaginary part instead.
             f06zrc(i[0], i[1], i[2], i[3], cs(c, 0), z["a"].data(), i[4], z["b"].data(), i[5],
                    c.scalars.at(2), z["c"].data(), i[6]);
             return std::vector<double>{};
         }},
        {"f06zuc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zuc(i[0], i[1], i[2], i[3], cs(c, 0), z["a"].data(), i[4], cs(c, 2), z["c"].data(),
                    i[5]);
             return std::vector<double>{};
         }},
        {"f06zwc", [](const Case &c, ZA &z, DA &) {
             const auto &i = c.ints;
             f06zwc(i[0], i[1], i[2], i[3], cs(c, 0), z["a"].data(), i[4], z["b"].data(), i[5],
                    cs(c, 2), z["c"].data(), i[6]);
             return std::vector<double>{};
         }},
    };
    return r;
}

// Compares one array; "=" stands for the part as it was given.
void compare(const std::vector<double> &got, const std::vector<double> &given,
             const std::vector<std::string> &want, const std::string &name, int &bad,
             std::string &first) {
    // The expected list must cover the whole array, including elements the kernel should leave
    // alone. A wrong length counts as one difference and ends the comparison, since the loop below
    // indexes got by the positions of want.
    if (got.size() != want.size()) {
        ++bad;
        if (first.empty()) first = name + ": length " + std::to_string(got.size());
        return;
    }
    for (std::size_t p = 0; p < want.size(); ++p) {
        // Marking the gaps between strided elements or an unreferenced triangle with "=" makes a
        // stray write there show up as a difference. A given NaN still accepts any NaN, as
        // same_bits decides.
        const double w = want[p] == "=" ? given.at(p) : parse(want[p]);
        if (same_bits(got[p], w)) continue;
        // bad and first are shared by all the arrays of a case, so only the first difference of
        // the whole case is described and later ones are just counted. Hexadecimal output shows a
        // difference in the last bit that default decimal output would round away.
        if (bad++ == 0) {
            std::ostringstream os;
            os << name << " part " << p << ": got " << std::hexfloat << got[p] << ", want " << w;
            first = os.str();
        }
    }
}

// Element k becomes parts 2k and 2k + 1, so "part 5" in a failure message is the imaginary part of
// element 2. For real arrays the part number is the element index itself.
std::vector<double> parts(const std::vector<Complex> &v) {
    std::vector<double> out;
    out.reserve(2 * v.size());
    for (const auto &e : v) {
        out.push_back(e.re);
        out.push_back(e.im);
    }
    return out;
}

// Runs every case of the kernel; one failure per case that differs.
void check_kernel(const std::string &kernel) {
    // Throws if the kernel has no runner, which makes the test fail rather than pass with nothing
    // run.
    const auto &run = runners().at(kernel);
    int count = 0;
    for (const Case &c : table()) {
        if (c.kernel != kernel) continue;
        ++count;
        // The kernel writes into these copies. c.z and c.d keep the given values, which compare
        // needs for "=" and which the shared table must not lose.
        auto z = c.z;
        auto d = c.d;
        const std::vector<double> res = run(c, z, d);
        int bad = 0;
        std::string first;
        // Arrays are compared before the return value, so when both differ the message describes
        // the array. at() is needed on the given side because c is const.
        for (const auto &[name, want] : c.zx) compare(parts(z[name]), parts(c.z.at(name)), want, name, bad, first);
        for (const auto &[name, want] : c.dx) compare(d[name], c.d.at(name), want, name, bad, first);
        if (c.has_result) {
            if (res.size() != c.result.size()) {
                ++bad;
                if (first.empty()) first = "result: length " + std::to_string(res.size());
            } else {
                // Expected results were stored as numbers, not text, so "=" has no meaning here
                // and every part is compared by value.
                for (std::size_t p = 0; p < res.size(); ++p) {
                    if (same_bits(res[p], c.result[p])) continue;
                    if (bad++ == 0) {
                        std::ostringstream os;
                        os << "result part " << p << ": got " << std::hexfloat << res[p] << ", want "
                           << c.result[p];
                        first = os.str();
                    }
                }
            }
        }
        // ADD_FAILURE does not end the test, so the remaining cases of the kernel still run and
        // report.
        if (bad != 0)
            ADD_FAILURE() << kernel << " case " << c.index << ": " << bad << " part(s) differ; first "
                          << first;
    }
    // Without this check, a kernel with no rows in the table, or a table that failed to load,
    // would pass without a single comparison.
    EXPECT_GT(count, 0) << "no cases for " << kernel;
}

TEST(ComplexBits, TableCoversEveryKernelItNames) {
    const auto &cases = table();
    // Guards against a missing or truncated table, for which the loop below would have little or
    // nothing to check.
    ASSERT_GT(cases.size(), 1000u);
    // Checks only that each name in the table has a runner. It does not notice a kernel that has
    // cases and a runner but no ZOR_BITS_TEST line, whose cases would never be run.
    for (const Case &c : cases) EXPECT_EQ(runners().count(c.kernel), 1u) << c.kernel;
}

// The same token becomes the test name and, through #k, the string looked up in runners() and
// matched against the table, so the two cannot drift apart.
#define ZOR_BITS_TEST(k) \
    TEST(ComplexBits, k) { check_kernel(#k); }

// Adding a kernel takes three steps: its cases in the table, an entry in runners() and a line
// here.
ZOR_BITS_TEST(f06gbc)
ZOR_BITS_TEST(f06gcc)
ZOR_BITS_TEST(f06gdc)
ZOR_BITS_TEST(f06jdc)
ZOR_BITS_TEST(f06kjc)
ZOR_BITS_TEST(f06jjc)
ZOR_BITS_TEST(f06jkc)
ZOR_BITS_TEST(f06jmc)
ZOR_BITS_TEST(f06hgc)
ZOR_BITS_TEST(f06hbc)
ZOR_BITS_TEST(f06hpc)
ZOR_BITS_TEST(f06clc)
ZOR_BITS_TEST(f06ccc)
ZOR_BITS_TEST(f06cac)
ZOR_BITS_TEST(f06hqc)
ZOR_BITS_TEST(f06txc)
ZOR_BITS_TEST(f06vxc)
ZOR_BITS_TEST(f06ttc)
ZOR_BITS_TEST(f06sac)
ZOR_BITS_TEST(f06sbc)
ZOR_BITS_TEST(f06scc)
ZOR_BITS_TEST(f06sdc)
ZOR_BITS_TEST(f06sec)
ZOR_BITS_TEST(f06sfc)
ZOR_BITS_TEST(f06sgc)
ZOR_BITS_TEST(f06shc)
ZOR_BITS_TEST(f06sjc)
ZOR_BITS_TEST(f06skc)
ZOR_BITS_TEST(f06slc)
ZOR_BITS_TEST(f06smc)
ZOR_BITS_TEST(f06snc)
ZOR_BITS_TEST(f06spc)
ZOR_BITS_TEST(f06sqc)
ZOR_BITS_TEST(f06src)
ZOR_BITS_TEST(f06ssc)
ZOR_BITS_TEST(f06zac)
ZOR_BITS_TEST(f06zcc)
ZOR_BITS_TEST(f06zfc)
ZOR_BITS_TEST(f06zjc)
ZOR_BITS_TEST(f06zpc)
ZOR_BITS_TEST(f06zrc)
ZOR_BITS_TEST(f06ztc)
ZOR_BITS_TEST(f06zuc)
ZOR_BITS_TEST(f06zwc)

}  // namespace
