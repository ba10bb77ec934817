// Set-up and release of the scattered-data interpolant record.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "fitting/scattered_nodes.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e01.h"

namespace {

const char kName[] = "e01sac";

// The record's arrays for comm's method and m, zeroed; on failure nothing
// stays attached and allocated is FALSE.
void e01sac_alloc(Zor_ScatComm *comm) noexcept {
    comm->allocated = FALSE;
    const std::size_t m = static_cast<std::size_t>(comm->m);
    std::size_t n5, n7, n2;
    if (!zor::size_product(m, 5, &n5) || !zor::size_product(m, 7, &n7) || !zor::size_product(m, 2, &n2)) return;
    zor::Buffer<double> x(m), y(m), f(m);
    if (!x.ok() || !y.ok() || !f.ok()) return;
    if (comm->method == Zor_Triang) {
        zor::Buffer<Integer> triang(n7);
        zor::Buffer<double> grads(n2);
        if (!triang.ok() || !grads.ok()) return;
        std::fill(triang.data(), triang.data() + n7, Integer{0});
        std::fill(grads.data(), grads.data() + n2, 0.0);
        comm->triang = triang.release();
        comm->grads = grads.release();
    } else {
        zor::Buffer<double> coef(n5);
        if (!coef.ok()) return;
        std::fill(coef.data(), coef.data() + n5, 0.0);
        comm->coef = coef.release();
    }
    std::fill(x.data(), x.data() + m, 0.0);
    std::fill(y.data(), y.data() + m, 0.0);
    std::fill(f.data(), f.data() + m, 0.0);
    comm->x = x.release();
    comm->y = y.release();
    comm->f = f.release();
    comm->allocated = TRUE;
}

void report_twin(ZorError *fail, Integer i, Integer j, const double x[], const double y[]) noexcept {
    zor::report(fail, kName, ZE_DATA_NOT_UNIQUE, i, i, j, j, x[i], y[i]);
}

// The first coincident pair: the lowest-numbered point with a twin and its
// lowest-numbered twin, found through the indices in order sorted by (x, y)
// (order is scratch of m Integers). False when all points are distinct.
bool first_twin(Integer m, const double x[], const double y[], Integer order[], Integer *i, Integer *j) noexcept {
    for (Integer k = 0; k < m; ++k) order[k] = k;
    std::sort(order, order + m, [&](Integer a, Integer b) {
        if (x[a] != x[b]) return x[a] < x[b];
        if (y[a] != y[b]) return y[a] < y[b];
        return a < b;
    });
    bool found = false;
    for (Integer r = 0; r + 1 < m;) {
        Integer s = r + 1;
        while (s < m && x[order[s]] == x[order[r]] && y[order[s]] == y[order[r]]) ++s;
        // Within a run of equal points the lowest index comes first.
        if (s - r > 1) {
            const Integer lo = order[r], twin = order[r + 1];
            if (!found || lo < *i) *i = lo, *j = twin, found = true;
        }
        r = s;
    }
    return found;
}

// The gradient estimates form the cubes of arc lengths (with a fallback
// where they leave the range) and the evaluation products of two
// coordinate differences; the triangulation's own decisions are exact at
// any scale. Coordinates up to kReach in magnitude and arcs no shorter
// than kGrain keep the products of two differences finite and normal.
constexpr double kReach = 0x1p500;
constexpr double kGrain = 0x1p-500;

// "x" or "y" for coordinates beyond kReach, "x" when all the points lie
// within kGrain of one another in both directions; null otherwise.
const char *out_of_range(std::size_t m, const double x[], const double y[]) noexcept {
    for (std::size_t r = 0; r < m; ++r)
        if (!(std::fabs(x[r]) <= kReach)) return "x";
    for (std::size_t r = 0; r < m; ++r)
        if (!(std::fabs(y[r]) <= kReach)) return "y";
    const auto [x0, x1] = std::minmax_element(x, x + m);
    const auto [y0, y1] = std::minmax_element(y, y + m);
    if (!(*x1 - *x0 >= kGrain) && !(*y1 - *y0 >= kGrain)) return "x";
    return nullptr;
}

// True when an arc of the triangulation is shorter than kGrain (nodes that
// are distinct but closer than the arithmetic can resolve).
bool has_short_arc(Integer m, const double x[], const double y[], const Integer adj[], const Integer end[]) noexcept {
    Integer p = 1;
    for (Integer k = 1; k <= m; ++k)
        for (; p <= end[k - 1]; ++p) {
            const Integer nb = adj[p - 1];
            if (nb <= k) continue;  // each arc once (and the closing 0)
            const double dx = x[nb - 1] - x[k - 1], dy = y[nb - 1] - y[k - 1];
            if (std::fabs(dx) < kGrain && std::fabs(dy) < kGrain) return true;
        }
    return false;
}

// Gradients of data in their own units are of order 2^s, s the power of
// two nearest to the range of f less that nearest to the larger range of x
// and y.
int gradient_power(std::size_t m, const double x[], const double y[], const double f[]) noexcept {
    using zor::fitting::range_power;
    return range_power(m, f) - std::max(range_power(m, x), range_power(m, y));
}

// The gradient sweeps stop on a change below kGradientTolerance times 2^s,
// so that scaling the coordinates or the values by a power of two scales
// the estimates, and so the interpolant, exactly by the same power; while
// |s| <= kUnitBand the data count as near unit scale and the tolerance
// stays 0.01 as it stands (their estimates unchanged).
constexpr double kGradientTolerance = 0.01;

double gradient_tolerance(int s) noexcept {
    return std::abs(s) <= zor::fitting::kUnitBand ? kGradientTolerance : std::ldexp(kGradientTolerance, s);
}

// Gradients whose natural scale 2^s lies outside the normal numbers have
// no estimates in doubles: below them they would keep only a few bits (or
// none), past them they overflow.
bool gradients_representable(int s) noexcept { return s >= -1022 && s <= 1023; }

}  // namespace

extern "C" ZOR_API void e01sac(Zor_ScatMethod method, Integer m, const double x[], const double y[],
                               const double f[], Zor_ScatComm *comm, Zor_ScatOptions *optional, ZorError *fail) {
    comm->x = comm->y = comm->f = nullptr;
    comm->coef = nullptr;
    comm->triang = nullptr;
    comm->grads = nullptr;
    zor::clear_code(fail);
    comm->check_word1 = ZOR_CHECK_WORD1;
    comm->check_word2 = ZOR_CHECK_WORD2;
    auto error = [&](auto... args) {
        zor::report(fail, kName, args...);
        comm->status = 0;
    };
    if (method != Zor_Triang && method != Zor_Shep) return error(ZE_BAD_PARAM, "method");
    if (m < 3) return error(ZE_INT_ARG_LT, "m", "3", "m", m);
    const std::size_t mm = static_cast<std::size_t>(m);
    for (std::size_t r = 0; r < mm; ++r)
        if (!std::isfinite(x[r])) return error(ZE_BAD_PARAM, "x");
    for (std::size_t r = 0; r < mm; ++r)
        if (!std::isfinite(y[r])) return error(ZE_BAD_PARAM, "y");
    // A value that is not finite has no finite interpolant; in the gradient
    // estimate it would only make the nodes near it keep their estimates.
    for (std::size_t r = 0; r < mm; ++r)
        if (!std::isfinite(f[r])) return error(ZE_BAD_PARAM, "f");
    if (method == Zor_Triang) {
        const char *out = out_of_range(mm, x, y);
        if (out != nullptr) return error(ZE_BAD_PARAM, out);
        if (!gradients_representable(gradient_power(mm, x, y, f))) return error(ZE_BAD_PARAM, "f");
    }
    comm->method = method;
    comm->m = m;
    e01sac_alloc(comm);
    if (!comm->allocated) return error(ZE_ALLOC_FAIL);
    std::copy(x, x + mm, comm->x);
    std::copy(y, y + mm, comm->y);
    std::copy(f, f + mm, comm->f);
    const double *cx = comm->x, *cy = comm->y;
    if (method == Zor_Triang) {
        Integer *adj = comm->triang, *end = comm->triang + 6 * mm;
        Integer ti = 0, tj = 0;
        if (first_twin(m, cx, cy, adj, &ti, &tj)) {
            report_twin(fail, ti, tj, cx, cy);
            comm->status = 0;
            return;
        }
        std::fill(adj, adj + 7 * mm, Integer{0});
        Integer ier = 0;
        e01say(m, cx, cy, adj, end, &ier);
        if (ier == 3) return error(ZE_INTERNAL_ERROR);
        if (ier != 0) return error(ZE_ALL_DATA_COLLINEAR);
        if (has_short_arc(m, cx, cy, adj, end)) return error(ZE_BAD_PARAM, "x");
        std::fill(comm->grads, comm->grads + 2 * mm, 0.0);
        Integer nit = 6, i1 = 0, i2 = 0;
        e01saz(m, cx, cy, comm->f, adj, end, gradient_tolerance(gradient_power(mm, cx, cy, comm->f)), &nit,
               comm->grads, &i1, &i2, &ier);
        if (ier == 3) {
            report_twin(fail, i1 - 1, i2 - 1, cx, cy);
            comm->status = 0;
            return;
        }
        // Data steep enough near the top of the range can still carry an
        // estimate past it.
        for (std::size_t k = 0; k < 2 * mm; ++k)
            if (!std::isfinite(comm->grads[k])) return error(ZE_BAD_PARAM, "f");
    } else {
        double d2max = 0.0;
        for (std::size_t i = 1; i < mm; ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const double dx = cx[i] - cx[j], dy = cy[i] - cy[j];
                const double d2 = dy * dy + dx * dx;
                if (d2 == 0.0) {
                    report_twin(fail, static_cast<Integer>(i), static_cast<Integer>(j), cx, cy);
                    comm->status = 0;
                    return;
                }
                d2max = std::max(d2max, d2);
            }
        Integer nw = 9, nq = 18;
        double rnw = 0.0, rnq = 0.0;
        bool derive = true;
        if (optional != nullptr) {
            if (optional->rnq > 0.0) {
                if (!(0.0 < optional->rnw && optional->rnw <= optional->rnq))
                    return error(ZE_RAD_PARAM_INVALID, optional->rnq, optional->rnw);
                optional->nw = optional->nq = 0;
                nw = nq = 0;
                rnw = optional->rnw;
                rnq = optional->rnq;
                derive = false;
            } else if (optional->nq <= 0) {
                optional->nw = nw;
                optional->nq = nq;
            } else {
                if (!(0 < optional->nw && optional->nw <= optional->nq))
                    return error(ZE_NUM_PARAM_INVALID, optional->nq, optional->nw);
                nw = optional->nw;
                nq = optional->nq;
            }
        }
        if (derive) {
            rnw = std::sqrt(static_cast<double>(nw) * d2max / (4.0 * static_cast<double>(m)));
            rnq = std::sqrt(static_cast<double>(nq) / static_cast<double>(nw)) * rnw;
            if (optional != nullptr) {
                optional->rnw = rnw;
                optional->rnq = rnq;
            }
        }
        zor::Scratch<double> work(6 * mm);
        if (!work.ok()) return error(ZE_ALLOC_FAIL);
        Integer lmin = m;
        ZorError inner = zor::quiet_record();
        if (!zor::fitting::shepard_nodal_fits(m, cx, cy, comm->f, rnq, comm->coef, &lmin, work.data(),
                                              work.data() + 5 * mm, &inner)) {
            zor::report_inner(fail, kName, inner);
            comm->status = 0;
            return;
        }
        if (lmin < 6) zor::report(fail, kName, ZW_SPARSE_DATA_FIT, lmin, rnq, rnw, nq, nw);
        if (optional != nullptr) optional->min_nq = lmin;
        comm->rnw = rnw;
    }
    if (fail == nullptr || fail->code == 0) zor::report_success(fail, kName);
    comm->status = -11111;
}

extern "C" ZOR_API void e01szc(Zor_ScatComm *comm) {
    if (!comm->allocated) return;
    auto drop = [](auto *&p) {
        if (p != nullptr) zor::raw_free(p);
        p = nullptr;
    };
    drop(comm->x);
    drop(comm->y);
    drop(comm->f);
    if (comm->method == Zor_Triang) {
        drop(comm->triang);
        drop(comm->grads);
    } else if (comm->method == Zor_Shep) {
        drop(comm->coef);
    }
    comm->allocated = FALSE;
}
