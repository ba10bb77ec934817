// The one way to reach an element of a row-major matrix.
//
// Every matrix at the interface is stored by rows: element (i, j) of a
// matrix with trailing dimension td sits at position i*td + j. A Matrix<T>
// names such a matrix inside a routine: T is the element type (double,
// Complex, or either const-qualified for a matrix that is only read), and
// every index product is formed in 64 bits, so no i*td overflows an Integer.
//
//     zor::Matrix<double> A(a, tda);            // A(i, j) is a[i*tda + j]
//     zor::Matrix<const Complex> B(b, tdb);     // read-only
//     double *r = A.row(i);                     // start of row i
//
// Routines whose loops were written with indices that start at 1 (the
// order of their operations is part of their definition, so the loops keep
// their form) name the same storage with a first index of 1:
//
//     auto A = zor::Matrix<double>::from_one(a, tda);   // A(1, 1) is a[0]
//
// The view holds no storage and checks no bounds; it is a pointer and two
// integers, passed by value.
#pragma once

#include <cstddef>

namespace zor {

template <class T>
class Matrix {
public:
    // The matrix whose element (0, 0) is p[0], with trailing dimension td.
    constexpr Matrix(T *p, std::ptrdiff_t td) noexcept : p_(p), td_(td), base_(0) {}

    // The same storage addressed from 1: element (1, 1) is p[0].
    static constexpr Matrix from_one(T *p, std::ptrdiff_t td) noexcept { return Matrix(p, td, 1); }

    // A read-only view of a mutable matrix.
    constexpr operator Matrix<const T>() const noexcept { return Matrix<const T>::rebased(p_, td_, base_); }

    constexpr T &operator()(std::ptrdiff_t i, std::ptrdiff_t j) const noexcept {
        return p_[offset(i, j)];
    }

    // The address of element (i, j), for handing a row or column start on.
    constexpr T *ptr(std::ptrdiff_t i, std::ptrdiff_t j) const noexcept { return p_ + offset(i, j); }

    // The first element of row i.
    constexpr T *row(std::ptrdiff_t i) const noexcept { return p_ + (i - base_) * td_; }

    constexpr T *data() const noexcept { return p_; }
    constexpr std::ptrdiff_t td() const noexcept { return td_; }

    // The position of element (i, j) from the first element.
    constexpr std::ptrdiff_t offset(std::ptrdiff_t i, std::ptrdiff_t j) const noexcept {
        return (i - base_) * td_ + (j - base_);
    }

    // A view of the same kind over other storage with the given first index
    // (0 or 1); used by the conversion to a read-only view.
    static constexpr Matrix rebased(T *p, std::ptrdiff_t td, std::ptrdiff_t base) noexcept {
        return Matrix(p, td, base);
    }

private:
    constexpr Matrix(T *p, std::ptrdiff_t td, std::ptrdiff_t base) noexcept : p_(p), td_(td), base_(base) {}

    T *p_;
    std::ptrdiff_t td_;
    std::ptrdiff_t base_;
};

}  // namespace zor
