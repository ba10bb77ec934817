// The evaluation of a boundary-value problem on a mesh, shared by the
// Newton layer and the finite-difference core, and the statuses both
// report: f at every mesh point and
// the residuals of the boundary conditions, for every problem kind.
#pragma once

#include "zorvane/d02.h"

namespace zor::ode {

// The statuses the Newton layer and the core report (0 is success).
inline constexpr Integer kBvpNeedsFinerMesh = 2;    // the mesh would outgrow its room
inline constexpr Integer kBvpNoConvergence = 3;     // the Newton iteration failed
inline constexpr Integer kBvpStalled = 4;           // rounding limits the accuracy
inline constexpr Integer kBvpDifferenceFailed = 6;  // the difference Jacobian refused
inline constexpr Integer kBvpNoEpsDependence = 7;   // continuation without eps in the problem
inline constexpr Integer kBvpZeroCondition = 8;     // a condition depends on neither end
inline constexpr Integer kBvpStepTooSmall = 9;      // the continuation step fell too low
inline constexpr Integer kBvpAllocFailed = 10;      // a buffer could not be had

// The callbacks and data of one problem. Callbacks a kind does not use may
// be null; a null fcnf or fcng of the linear kind stands for zero.
struct BvpFunctions {
    Integer kind;
    Integer n;
    Zor_BvpFcnFn fcnk;     // f(x, y), kind 2
    Zor_BvpCondFn g;       // conditions, kinds 3 and 4
    Zor_BvpEpsFn fcn;      // f(x, eps, y), kinds 3 and 4
    Zor_BvpLinearFn fcnf;  // F(x), kind 1
    Zor_BvpLinearFn fcng;  // g(x), kind 1
    double *fbuf;          // n x n: F(x) of kind 1, cleared before every call
    double *gbuf;          // n: g(x) of kind 1, cleared before every call
    const double *ga, *gb, *gam;  // the conditions of kind 1
    const double *u, *v;          // known end values and their flags, kind 2
    Zor_User *user;
};

// f at the np points x (the values y: n rows of stride m) into fval, point
// by point, and the n condition residuals into bcres (the left-end ones
// first). pa and pb are n doubles of work each: every callback receives
// the values of a point gathered there, written back into y after it.
void bvp_evaluate(const BvpFunctions &p, Integer np, const double *x, double *y, Integer m, double eps, double *pa,
                  double *pb, double *fval, double *bcres);

}  // namespace zor::ode
