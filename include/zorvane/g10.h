/** @file
 * Chapter g10: smoothing.
 *
 * Running-median smoothing (g10cac): the compound smoothers "3RSSH, twice"
 * and "4253H, twice" of a sequence of n > 6 values, which split the data
 * into a smooth part and a rough part (data minus smooth). A compound
 * smoother is applied to the data, then to the residuals, and the two
 * smooth parts are added.
 *
 * The steps the smoothers are built from are exported as well (g10cap to
 * g10caz). Each works in place on the first n elements of y, checks
 * nothing, takes no error record and needs n >= 7 (some read four values
 * at an end) and the buffers stated. Every step reads the values it
 * received, never values it has already replaced.
 *
 * g10cac clears the record's code at entry, tests its arguments in the
 * order listed under Codes, reports the first that fails and returns, and
 * reports success (code 0) when a record was passed.
 *
 * Null pointers. Arrays are not checked for null: a null one that a call
 * reads or writes makes it crash.
 */
#ifndef ZORVANE_G10_H
#define ZORVANE_G10_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The compound smoother of g10cac: running medians of 3 repeated until
 * nothing changes (3R), splitting (S) and hanning (H) for Zor_3RSSH;
 * running medians of 4, 2, 5 and 3 with end-point rule and hanning for
 * Zor_4253H; each applied twice. */
typedef Integer Zor_SmoothType;
/** Values of Zor_SmoothType. */
enum { Zor_3RSSH = 0, Zor_4253H = 1 };

/**
 * Smooths y by the compound smoother "3RSSH, twice" or "4253H, twice" and
 * returns the smooth and the rough parts.
 *
 * smooth receives y smoothed by one pass (g10cay or g10caz); the pass is
 * applied to the residuals y - smooth, and smooth is increased by the
 * result; rough = y - smooth.
 *
 * When any y[i] is NaN, every element of smooth and rough is NaN (a value
 * of either smoother can depend on values far away) and the call succeeds.
 * Infinite values make the extrapolations and means give infinities and
 * NaNs.
 *
 * @param smoother  Zor_3RSSH or Zor_4253H.
 * @param n  the number of values, n > 6.
 * @param y  n values; read only.
 * @param[out] smooth  n values: the smooth part.
 * @param[out] rough  n values: the rough part, y - smooth.
 * @param fail  the error record, or null.
 *
 * Codes, in check order (smooth and rough are not written after either):
 * ZE_BAD_PARAM ("smoother") when smoother is neither value; ZE_INT_ARG_LE
 * when n <= 6. ZE_ALLOC_FAIL cannot arise: the smoothing takes no workspace
 * from the heap.
 *
 * Medians choose among the values and the means halve and quarter, so
 * data of few significant bits give exact results, and scaling the data by
 * a power of two scales both parts by it exactly (as long as nothing
 * overflows: sums of four values near the largest double overflow in
 * hanning).
 */
ZOR_API void g10cac(Zor_SmoothType smoother, Integer n, const double y[], double smooth[],
                    double rough[], ZorError *fail);

/**
 * Median of three with a candidate: out = b when b lies between a and c
 * (inclusive); otherwise *changed = 1 and out is whichever of a and c lies
 * between the other and b. *changed is only ever set, never cleared. With a
 * NaN among the three, out = b. The order is decided from the signs of the
 * differences, never from their product, so values too close for the
 * product to be represented (differences below about 1e-162) are still
 * ordered right.
 *
 * @param a  a neighbour.
 * @param b  the candidate, kept when it is the median.
 * @param c  the other neighbour.
 * @param[out] out  the median.
 * @param[in,out] changed  set to 1 when the median is not b.
 */
ZOR_API void g10cap(double a, double b, double c, double *out, Integer *changed);

/**
 * One pass of running medians of 3: y[i] = median(y[i-1], y[i], y[i+1])
 * for i = 1 .. n-2 (by g10cap, candidate y[i]) on the values before the
 * pass; y[0] and y[n-1] are unchanged.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 3.
 * @param[in,out] changed  set to 1 when a value changes; never cleared.
 */
ZOR_API void g10caw(double y[], Integer n, Integer *changed);

/**
 * End-point rule: y[0] = median(3 y[1] - 2 y[2], y[0], y[1]), then
 * y[n-1] = median(3 y[n-2] - 2 y[n-3], y[n-1], y[n-2]), the end value the
 * candidate of each (g10cap).
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 3.
 */
ZOR_API void g10car(double y[], Integer n);

/**
 * 3R: passes of running medians of 3 (g10caw) until a pass changes
 * nothing, then the end-point rule (g10car).
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 3.
 */
ZOR_API void g10cas(double y[], Integer n);

/**
 * Splitting step S: re-smooths each 2-flat, a pair y[i-1] = y[i] whose
 * neighbours y[i-2] and y[i+1] lie on the same side of it
 * ((y[i+1] - y[i]) (y[i-1] - y[i-2]) < 0), i = 1 .. n-1, reading y[-1] as
 * y[2] and y[n] as y[n-3]. At a flat, for i >= 3,
 * y[i-1] = median(3 y[i-2] - 2 y[i-3], y[i-1], y[i-2]), and for i < n-2,
 * y[i] = median(3 y[i+1] - 2 y[i+2], y[i], y[i+1]) (g10cap, the member of
 * the flat the candidate). Tests and extrapolations use the values the step
 * received.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 7.
 * @param[in,out] changed  set to 1 when a value changes; never cleared.
 */
ZOR_API void g10caq(double y[], Integer n, Integer *changed);

/**
 * Hanning: y[i] = (y[i+1] + y[i] + y[i] + y[i-1]) / 4 for i = 1 .. n-2, on
 * the values before the pass; y[0] and y[n-1] are unchanged.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 3.
 */
ZOR_API void g10cat(double y[], Integer n);

/**
 * Running medians of span 4 or 5: y[s+2] receives the median of the
 * entry values y[s .. s+span-1], s = 0 .. n-span (for span 4 the mean of
 * the second and third smallest), so positions 2 .. n-3 (span 5) or
 * 2 .. n-2 (span 4) change and the others keep their values. Returns at
 * once, changing nothing, for a span other than 4 or 5.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= span.
 * @param span  4 or 5.
 * @param[out] window  span doubles: the window, used as a ring.
 * @param[out] index  span Integers: the index vector that sorts the last
 * window.
 */
ZOR_API void g10cao(double y[], Integer n, Integer span, double window[], Integer index[]);

/**
 * Span-4 step of 4253H: running medians of 4 (g10cao), then
 * y[1] = (y[1] + y[0]) / 2 and y[n-1] = (entry y[n-1] + entry y[n-2]) / 2.
 * Position p then holds the median of entry values y[p-2 .. p+1], half a
 * step left of p; g10cax re-centres it.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 4.
 * @param[out] last  the entry value of y[n-1], for g10cax.
 * @param[out] window  5 doubles of workspace.
 */
ZOR_API void g10cav(double y[], Integer n, double *last, double window[]);

/**
 * Span-2 step of 4253H: y[i] = (y[i+1] + y[i]) / 2 for i = 1 .. n-2 in
 * ascending order (each y[i+1] not yet replaced), then y[n-1] = last.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 3.
 * @param last  the value y[n-1] receives (the one g10cav saved).
 */
ZOR_API void g10cax(double y[], Integer n, double last);

/**
 * Span-5 step of 4253H: running medians of 5 (g10cao), with
 * y[1] = median(y[0], y[1], y[2]) and y[n-2] = median(y[n-1], y[n-2],
 * y[n-3]) of the entry values; y[0] and y[n-1] are unchanged.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 5.
 * @param[out] window  5 doubles of workspace.
 */
ZOR_API void g10cau(double y[], Integer n, double window[]);

/**
 * One 3RSSH pass: 3R (g10cas), S (g10caq); when S changed something 3R and
 * S again, and when that S changed something 3R once more; then hanning
 * (g10cat). At most three 3R and two S steps.
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 7.
 */
ZOR_API void g10cay(double y[], Integer n);

/**
 * One 4253H pass: the span-4 step (g10cav), the span-2 step (g10cax), the
 * span-5 step (g10cau), one pass of running medians of 3 (g10caw), the
 * end-point rule (g10car) and hanning (g10cat).
 *
 * @param[in,out] y  n values.
 * @param n  the number of values, n >= 7.
 */
ZOR_API void g10caz(double y[], Integer n);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_G10_H */
