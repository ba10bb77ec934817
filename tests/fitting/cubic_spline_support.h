// Shared pieces of the cubic spline tests: the cases of the reference table
// and a record that frees the arrays the library attached to it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "zorvane/types.h"

namespace zor::test {

// The rows of cubic_spline_reference.txt grouped as kind -> case -> field ->
// values (an "eval" row keeps its side, point and four results as values).
struct SplineReference {
    std::map<std::string, std::map<std::string, std::map<std::string, std::vector<double>>>> cases;
    std::map<std::string, std::vector<std::vector<double>>> evals;  // case -> rows
};

inline const SplineReference &spline_reference() {
    static const SplineReference ref = [] {
        SplineReference r;
        for (const TableRow &row : read_reference_table("cubic_spline_reference.txt")) {
            std::vector<double> values;
            const std::size_t first = row.text(0) == "eval" ? 2 : 3;
            for (std::size_t i = first; i < row.size(); ++i) values.push_back(row.real(i));
            if (row.text(0) == "eval")
                r.evals[row.text(1)].push_back(values);
            else
                r.cases[row.text(0)][row.text(1)][row.text(2)] = values;
        }
        return r;
    }();
    return ref;
}

// A record that frees on destruction the arrays the library handed to it
// (c always, lamda when own_lamda says the library allocated it).
struct OwnedSpline {
    Zor_Spline s{};
    bool own_lamda = false;
    std::vector<double> knots;  // the caller's knot array when the caller owns it

    OwnedSpline() = default;
    // A record for a fit: n knots held by the test, interior ones given.
    OwnedSpline(Integer n, const std::vector<double> &interior) : knots(n, -12345.0) {
        s.n = n;
        for (std::size_t i = 0; i < interior.size(); ++i) knots[4 + i] = interior[i];
        s.lamda = knots.data();
    }
    OwnedSpline(const OwnedSpline &) = delete;
    OwnedSpline &operator=(const OwnedSpline &) = delete;
    // A pointer the test planted in c that the library must overwrite or
    // leave, but never free; it is not freed here either.
    const double *planted = nullptr;
    ~OwnedSpline() {
        if (s.c != planted) std::free(s.c);
        if (own_lamda) std::free(s.lamda);
    }
    Zor_Spline *get() { return &s; }
};

// |got - want| within tol times the larger of 1 and |want|.
inline ::testing::AssertionResult near_rel(double got, double want, double tol) {
    const double scale = std::fabs(want) > 1.0 ? std::fabs(want) : 1.0;
    if (std::fabs(got - want) <= tol * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want << " (tol " << tol
                                         << " x " << scale << ")";
}

}  // namespace zor::test
