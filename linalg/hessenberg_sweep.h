// The double-shift QR sweep's reflections applied to rows: the left-hand
// update of three rows of H over a range of columns, and a run of steps,
// recorded, applied from the right to far rows of H and to the rows of the
// vector matrix row block by row block, each row taking the whole run while
// it sits in cache. Each row changes by itself under these steps, and every
// element gets the operations of the step-by-step loops in the same order,
// with the same operand first in every product and sum (which decides the
// NaN that comes out where two meet). The wide forms run one per
// instruction-set level (frame/isa.h), with the bits of the baseline.
#pragma once

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor::linalg {

// Steps recorded before the rows that wait for them are brought up to date.
inline constexpr Integer kSweepRun = 96;

// Rows the right-hand updates take together, at most (four vectors of the
// widest level).
inline constexpr int kSweepLanesMax = 32;

// Step t of the run acts on columns first+t .. first+t+2 (numbered from 1)
// as, for each row a,
//   pp = x*a[c] + y*a[c+1]; pp = pp + z*a[c+2]; a[c+2] = a[c+2] - pp*rv;
//   a[c+1] = a[c+1] - pp*q; a[c] = a[c] - pp;
// with the lines on a[c+2] only for a three-element step (kind 3); a
// two-element step (kind 2) touches c and c+1, a skipped step (kind 0)
// nothing.
struct SweepRun {
    Integer first = 1;
    Integer count = 0;
    double x[kSweepRun], y[kSweepRun], z[kSweepRun], q[kSweepRun], rv[kSweepRun];
    unsigned char kind[kSweepRun];
};

// A longer record for the rows of the vector matrix, which nothing reads
// while the iteration runs: the steps of many runs, each with its column.
// Each step takes kLogFields doubles of rec: column k, kind, x, y, z, q, rv.
inline constexpr Integer kLogFields = 7;
struct StepLog {
    double *rec = nullptr;
    Integer capacity = 0;  // steps rec has room for
    Integer count = 0;
    Integer lo = 0, hi = 0;  // the columns the steps touch
};

// The wide forms, one row per level.
struct SweepKernels {
    void (*left)(double h0[], double h1[], double h2[], Integer count, double x, double y,
                 double z, double q, double rv);
    void (*rows)(const SweepRun &run, double a[], Integer td, Integer nrows);
    void (*triangle)(const SweepRun &run, double a[], Integer td);
    void (*log)(const StepLog &log, double a[], Integer td, Integer nrows, double work[]);
    void (*right_step)(double c[], double x, double y, double z, double q, double rv, bool three);
};

}  // namespace zor::linalg

namespace zor {
template <>
const linalg::SweepKernels LevelRow<linalg::SweepKernels, 0>::entries;
template <>
const linalg::SweepKernels LevelRow<linalg::SweepKernels, 1>::entries;
template <>
const linalg::SweepKernels LevelRow<linalg::SweepKernels, 2>::entries;
}  // namespace zor

namespace zor::linalg {

inline constexpr LevelTable<SweepKernels> kSweepKernels = {
    {&LevelRow<SweepKernels, 0>::entries, &LevelRow<SweepKernels, 1>::entries,
     &LevelRow<SweepKernels, 2>::entries}};

// The left-hand update of one step on columns 0..count-1 of rows h0, h1
// and, for a three-element step, h2 (nullptr for a two-element one):
//   pp = h0 + q*h1; pp = pp + rv*h2; h2 = h2 - pp*z; h1 = h1 - pp*y;
//   h0 = h0 - pp*x.
inline void sweep_left(double h0[], double h1[], double h2[], Integer count, double x, double y,
                       double z, double q, double rv) noexcept {
    kSweepKernels.in_use().left(h0, h1, h2, count, x, y, z, q, rv);
}

// The right-hand update of one step on one row, c[0..2] its columns k..k+2
// (c[0..1] for a two-element step).
inline void sweep_right_step(double c[], double x, double y, double z, double q, double rv,
                             bool three) noexcept {
    kSweepKernels.in_use().right_step(c, x, y, z, q, rv, three);
}

// Every step of the run applied to rows 0..nrows-1 of a (row i at
// a + i*td, a[i*td + j-1] column j).
inline void sweep_rows(const SweepRun &run, double a[], Integer td, Integer nrows) noexcept {
    if (run.count > 0 && nrows > 0) kSweepKernels.in_use().rows(run, a, td, nrows);
}

// The rows below the run's first column that wait for part of it: row i
// (from 0 at a, row i at a + i*td), the row of column first+i+1, takes
// steps i+1..count-1, for i = 0..count-2.
inline void sweep_triangle(const SweepRun &run, double a[], Integer td) noexcept {
    if (run.count > 1) kSweepKernels.in_use().triangle(run, a, td);
}

// Appends the steps of run to log (which must have room for them).
void log_run(StepLog &log, const SweepRun &run) noexcept;

// Every step of log, in order, applied to rows 0..nrows-1 of a (row i at
// a + i*td, a[i*td + j-1] column j); work holds kSweepLanesMax * (hi-lo+1)
// doubles. The log is emptied.
inline void apply_log(StepLog &log, double a[], Integer td, Integer nrows,
                      double work[]) noexcept {
    if (log.count > 0 && nrows > 0) kSweepKernels.in_use().log(log, a, td, nrows, work);
    log.count = 0;
}

}  // namespace zor::linalg
