// Exact geometry for the triangulation tests, independent of the library:
// the orientation of three points and the in-circle determinant of four,
// in exact integer arithmetic on any finite doubles, and a check of a
// triangulation with them (every triangle counterclockwise with non-zero
// area, each interior arc in two triangles of opposite orientation, a
// convex hull, no arc failing the Delaunay criterion beyond ties).
//
// Every finite double is an integer times 2^-1074; the values of one test
// are taken as integers times 2^e with e the least exponent among them, so
// that the integers stay as short as the data allow. The integers are
// vectors of 32-bit digits with a sign, multiplied digit by digit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "triangulation_fixtures.h"

namespace fitting_test {

struct Exact {
    int sign = 0;                     // -1, 0, 1
    std::vector<std::uint32_t> mag;  // least significant digit first, no leading zeros

    static int compare(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) {
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        for (std::size_t i = a.size(); i-- > 0;)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }
    static void trim(std::vector<std::uint32_t> &a) {
        while (!a.empty() && a.back() == 0) a.pop_back();
    }
    friend Exact operator+(const Exact &a, const Exact &b) {
        if (a.sign == 0) return b;
        if (b.sign == 0) return a;
        Exact r;
        if (a.sign == b.sign) {
            const std::size_t n = std::max(a.mag.size(), b.mag.size());
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t s = carry + (i < a.mag.size() ? a.mag[i] : 0) + (i < b.mag.size() ? b.mag[i] : 0);
                r.mag.push_back(static_cast<std::uint32_t>(s));
                carry = s >> 32;
            }
            if (carry != 0) r.mag.push_back(static_cast<std::uint32_t>(carry));
            r.sign = a.sign;
            return r;
        }
        const int c = compare(a.mag, b.mag);
        if (c == 0) return r;
        const Exact &big = c > 0 ? a : b, &small = c > 0 ? b : a;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < big.mag.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(big.mag[i]) - (i < small.mag.size() ? small.mag[i] : 0) - borrow;
            borrow = d < 0 ? 1 : 0;
            if (d < 0) d += std::int64_t{1} << 32;
            r.mag.push_back(static_cast<std::uint32_t>(d));
        }
        trim(r.mag);
        r.sign = big.sign;
        return r;
    }
    friend Exact operator-(const Exact &a, const Exact &b) {
        Exact nb = b;
        nb.sign = -nb.sign;
        return a + nb;
    }
    friend Exact operator*(const Exact &a, const Exact &b) {
        Exact r;
        if (a.sign == 0 || b.sign == 0) return r;
        std::vector<std::uint64_t> acc(a.mag.size() + b.mag.size() + 1, 0);
        for (std::size_t i = 0; i < a.mag.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.mag.size(); ++j) {
                const std::uint64_t t = acc[i + j] + static_cast<std::uint64_t>(a.mag[i]) * b.mag[j] + carry;
                acc[i + j] = t & 0xffffffffu;
                carry = t >> 32;
            }
            acc[i + b.mag.size()] += carry;
        }
        for (const std::uint64_t d : acc) r.mag.push_back(static_cast<std::uint32_t>(d));
        trim(r.mag);
        r.sign = a.sign * b.sign;
        return r;
    }
};

// The least power of two e such that every value is an integer times 2^e.
inline int common_exponent(std::initializer_list<double> values) {
    int e = 1 << 20;
    for (const double v : values) {
        if (v == 0.0) continue;
        int k = 0;
        double m = std::frexp(std::fabs(v), &k);  // v = m 2^k, 1/2 <= m < 1
        // m 2^53 is an integer; drop its trailing zero bits.
        auto mi = static_cast<std::uint64_t>(std::ldexp(m, 53));
        int lowest = k - 53;
        while ((mi & 1u) == 0) mi >>= 1, ++lowest;
        e = std::min(e, lowest);
    }
    return e;
}

// v / 2^e as an exact integer (v a multiple of 2^e).
inline Exact exact_integer(double v, int e) {
    Exact r;
    if (v == 0.0) return r;
    int k = 0;
    const double m = std::frexp(std::fabs(v), &k);
    std::uint64_t mi = static_cast<std::uint64_t>(std::ldexp(m, 53));
    int shift = k - 53 - e;  // v = mi 2^(k-53)
    while (shift < 0) mi >>= 1, ++shift;  // only trailing zeros go
    r.sign = v < 0 ? -1 : 1;
    r.mag = {static_cast<std::uint32_t>(mi), static_cast<std::uint32_t>(mi >> 32)};
    Exact::trim(r.mag);
    // r * 2^shift, whole digits first.
    std::vector<std::uint32_t> shifted(static_cast<std::size_t>(shift / 32), 0);
    const int bits = shift % 32;
    std::uint32_t carry = 0;
    for (const std::uint32_t d : r.mag) {
        shifted.push_back(bits == 0 ? d : (d << bits) | carry);
        carry = bits == 0 ? 0 : d >> (32 - bits);
    }
    if (carry != 0) shifted.push_back(carry);
    r.mag = shifted;
    Exact::trim(r.mag);
    return r;
}

// The sign of (b - a) x (c - a): 1 counterclockwise, -1 clockwise, 0 collinear.
inline int exact_orient(double ax, double ay, double bx, double by, double cx, double cy) {
    const int e = common_exponent({ax, ay, bx, by, cx, cy});
    const Exact xa = exact_integer(ax, e), ya = exact_integer(ay, e), xb = exact_integer(bx, e),
                yb = exact_integer(by, e), xc = exact_integer(cx, e), yc = exact_integer(cy, e);
    return ((xb - xa) * (yc - ya) - (yb - ya) * (xc - xa)).sign;
}

// The sign of the in-circle determinant: 1 when d lies strictly inside the
// circle through the counterclockwise triangle a, b, c, 0 on it, -1 outside.
inline int exact_incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const int e = common_exponent({ax, ay, bx, by, cx, cy, dx, dy});
    const Exact xd = exact_integer(dx, e), yd = exact_integer(dy, e);
    const Exact adx = exact_integer(ax, e) - xd, ady = exact_integer(ay, e) - yd;
    const Exact bdx = exact_integer(bx, e) - xd, bdy = exact_integer(by, e) - yd;
    const Exact cdx = exact_integer(cx, e) - xd, cdy = exact_integer(cy, e) - yd;
    const Exact det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                      (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                      (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det.sign;
}

// Whether all the points lie on one line, exactly.
inline bool exactly_collinear(const std::vector<double> &x, const std::vector<double> &y) {
    std::size_t far = 1;
    while (far < x.size() && x[far] == x[0] && y[far] == y[0]) ++far;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (exact_orient(x[0], y[0], x[far], y[far], x[i], y[i]) != 0) return false;
    return true;
}

// The triangulation of all t.n() nodes checked in exact arithmetic: the
// lists well formed and mutual, every triangle counterclockwise and not
// flat, each seen alike from its three corners (so an interior arc lies in
// two triangles of opposite orientation), the hull closed and convex (each
// hull node a left turn or straight, and for up to 400 nodes every node on
// or left of every hull arc), the counts of a triangulation with nb hull
// nodes, and every interior arc Delaunay: the node across it outside or on
// the circle of the triangle on this side.
inline void expect_exact_triangulation(const Triangulation &t, const std::string &where) {
    SCOPED_TRACE(where);
    const Integer n = t.n();
    const auto o = [&](Integer a, Integer b, Integer c) {
        return exact_orient(t.x[a - 1], t.y[a - 1], t.x[b - 1], t.y[b - 1], t.x[c - 1], t.y[c - 1]);
    };
    expect_valid(t, n, where, [&o](Integer a, Integer b, Integer c) { return o(a, b, c) == 1; });
    if (::testing::Test::HasFatalFailure()) return;
    Integer nb = 0;
    std::vector<Integer> hull_next(static_cast<std::size_t>(n) + 1, 0);
    for (Integer node = 1; node <= n; ++node) {
        const std::vector<Integer> l = t.list(node);
        if (l.back() != 0) continue;
        ++nb;
        hull_next[static_cast<std::size_t>(node)] = l[0];
        // Convex at this hull node: previous -> node -> next turns left or
        // goes straight on.
        ASSERT_GE(o(l[l.size() - 2], node, l[0]), 0) << "hull turns right at " << node;
    }
    // One closed hull through all nb hull nodes.
    Integer start = 0;
    for (Integer node = 1; node <= n && start == 0; ++node)
        if (hull_next[static_cast<std::size_t>(node)] != 0) start = node;
    Integer steps = 0;
    for (Integer v = start; steps == 0 || v != start; v = hull_next[static_cast<std::size_t>(v)]) {
        ASSERT_NE(v, 0);
        ASSERT_LE(++steps, nb);
    }
    ASSERT_EQ(steps, nb);
    if (n <= 400) {
        for (Integer a = 1; a <= n; ++a) {
            const Integer b = hull_next[static_cast<std::size_t>(a)];
            if (b == 0) continue;
            for (Integer c = 1; c <= n; ++c) {
                ASSERT_GE(o(a, b, c), 0) << "node " << c << " outside hull arc " << a << "-" << b;
            }
        }
    }
    // Delaunay: for each interior arc node-a (node < a), with b after a and p
    // before a in node's list, p is not strictly inside the circle of the
    // counterclockwise triangle node, a, b.
    for (Integer node = 1; node <= n; ++node) {
        const std::vector<Integer> l = t.list(node);
        const bool boundary = l.back() == 0;
        const std::size_t m = boundary ? l.size() - 1 : l.size();
        for (std::size_t i = 0; i < m; ++i) {
            const Integer a = l[i];
            if (a < node) continue;
            if (boundary && (i == 0 || i + 1 == m)) continue;  // a hull arc
            const Integer b = l[(i + 1) % m], p = l[(i + m - 1) % m];
            const auto X = [&](Integer v) { return t.x[v - 1]; };
            const auto Y = [&](Integer v) { return t.y[v - 1]; };
            ASSERT_LE(exact_incircle(X(node), Y(node), X(a), Y(a), X(b), Y(b), X(p), Y(p)), 0)
                << "arc " << node << "-" << a << " not Delaunay: " << p << " inside the circle of " << node << " " << a << " "
                << b;
        }
    }
}

}  // namespace fitting_test
