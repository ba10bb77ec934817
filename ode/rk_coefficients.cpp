// The coefficient sets of the Runge-Kutta suite, the constants derived from
// them and the machine constants the suite uses.
//
// The tables (rk_pair_tables.h) are written by tools/generators/rk_pairs.py,
// which checks the published rationals exactly against the row sums, the
// order conditions of every rooted tree up to the order of each formula and
// the zero pattern the 8(7) pair's reuse of stage slots relies on. Loading
// copies only the entries a pair defines: the others are never read for it.
#include <algorithm>
#include <cmath>

#include "ode/rk_pair_tables.h"
#include "ode/rk_state.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using namespace zor::ode;

// What distinguishes one pair apart from its tables.
struct PairFacts {
    Integer n_stages, interp_degree, order, n_secondary;
    Zor_Boolean interp_avail, fsal;
    double stab_radius, stiff_tan;
    Integer stage_slot[kMaxStages];
};

constexpr PairFacts kFacts23 = {4, 3, 2, 3, TRUE, TRUE, 2.3, 8.9, {0, 1, 2, 3}};
constexpr PairFacts kFacts45 = {8, 6, 4, 2, TRUE, TRUE, 3.9, 5.2, {0, 1, 2, 3, 4, 5, 6, 7}};
// Stages 4, 6 and 13 take the slots of stages 2, 3 and 4: A(k,2) = 0 for
// k >= 5, A(k,3) = 0 for k >= 7, and b and bhat vanish on stages 2 to 5, so
// no overwritten derivative is read again.
constexpr PairFacts kFacts78 = {13, 0, 7, 2, FALSE, FALSE, 5.2, 11.0,
                                {0, 1, 2, 1, 3, 2, 4, 5, 6, 7, 8, 9, 1}};

// The lower triangle of rows 2 .. rows of a, and the first n entries of b
// and c.
template <int N>
void load_tableau(Zor_RKCoeffs *co, const double (&a)[N][N], int rows, const double *b, int nb,
                  const double *c, int nc) noexcept {
    for (int i = 1; i < rows; ++i) {
        for (int j = 0; j < i; ++j) co->a[i][j] = a[i][j];
    }
    for (int k = 0; k < nb; ++k) co->b[k] = b[k];
    for (int k = 0; k < nc; ++k) co->c[k] = c[k];
}

}  // namespace

extern "C" ZOR_API void d02pvz(Integer method_no, Integer *n_slots, Integer *needs_stages,
                               Zor_RKCoeffs *coeffs, Zor_RKMethodConsts *consts,
                               const Zor_RKMachConsts *mach) {
    const PairFacts *facts;
    if (method_no == Zor_RK_2_3) {
        facts = &kFacts23;
        load_tableau(coeffs, kA23, 4, kB23, 4, kC23, 4);
    } else if (method_no == Zor_RK_4_5) {
        facts = &kFacts45;
        load_tableau(coeffs, kA45, 11, kB45, 8, kC45, 11);
        for (int k = 0; k < 11; ++k) {
            for (int j = 0; j < 6; ++j) coeffs->r[k][j] = kR45[k][j];
        }
        for (int k = 0; k < 7; ++k) coeffs->e[k] = kE45[k];
    } else if (method_no == Zor_RK_7_8) {
        facts = &kFacts78;
        load_tableau(coeffs, kA78, 13, kB78, 13, kC78, 13);
        for (int k = 0; k < 13; ++k) coeffs->bhat[k] = kBhat78[k];
    } else {
        *n_slots = 0;
        *needs_stages = 0;
        return;
    }

    const Integer ns = facts->n_stages;
    coeffs->method_no = method_no;
    coeffs->n_stages = ns;
    coeffs->interp_degree = facts->interp_degree;
    coeffs->interp_avail = facts->interp_avail;
    for (Integer k = 0; k < ns; ++k) coeffs->stage_slot[k] = facts->stage_slot[k];
    consts->fsal = facts->fsal;
    consts->order = facts->order;
    consts->safety = 0.8;
    consts->stab_radius = facts->stab_radius;
    consts->stiff_tan = facts->stiff_tan;
    consts->n_secondary = facts->n_secondary;

    consts->last_slot = coeffs->stage_slot[ns - 1];
    consts->cost = static_cast<double>(consts->fsal ? ns - 1 : ns);
    consts->stiff_iter_limit =
        std::min<Integer>(8, std::max<Integer>(1, static_cast<Integer>(2.5 * consts->cost)));
    consts->expon = 1.0 / (consts->order + 1);
    // The smallest step is a multiple of round_off over the closest pair of
    // distinct abscissae, so that the stages stay distinct points.
    double cdiff = 1.0;
    for (Integer i = 0; i < ns; ++i) {
        for (Integer j = i + 1; j < ns; ++j) {
            const double d = std::fabs(coeffs->c[i] - coeffs->c[j]);
            if (d != 0.0) cdiff = std::min(cdiff, d);
        }
    }
    consts->min_step_frac = mach->round_off / cdiff;
    Integer s = 0;
    for (Integer k = 1; k < ns; ++k) s = std::max(s, coeffs->stage_slot[k]);
    *n_slots = s;
    *needs_stages = method_no == Zor_RK_4_5 ? 1 : 0;

    consts->ratio = 2.0;
    consts->ratio_inv = 1.0 / consts->ratio;
    consts->ratio_sq = consts->ratio * consts->ratio;
    consts->ratio_cube = consts->ratio_sq * consts->ratio;
    consts->ratio_cube_inv = 1.0 / consts->ratio_cube;
}

extern "C" ZOR_API void d02pvx(double *eps, double *min_normal) {
    *eps = x02ajc();
    *min_normal = x02amc();
}

extern "C" ZOR_API void d02pvy(Zor_RKMachConsts *mach) {
    d02pvx(&mach->eps, &mach->min_normal);
    mach->round_off = 10.0 * mach->eps;
    mach->sqrt_eps = std::sqrt(mach->eps);
    mach->cbrt_eps = std::pow(mach->eps, 0.3333333333333333);
    mach->sqrt_min_normal = std::sqrt(mach->min_normal);
}
