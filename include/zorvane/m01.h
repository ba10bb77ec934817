/** @file
 * Chapter m01: sorting, ranking and searching.
 *
 * Counts (n) and element sizes (size) are unsigned 32-bit values, at most
 * 536870911 elements; byte strides (stride) are signed 32-bit values, element
 * i of a strided vector standing at data + i stride. Rank and index vectors
 * hold n unsigned 32-bit entries counted from 0. Order options are
 * Zor_SortAscending and Zor_SortDescending.
 *
 * Which to use: m01cac sorts doubles fastest; m01csc sorts elements of any
 * size by a comparison function (not stable); m01ctc sorts them stably;
 * m01dsc ranks without moving anything, m01zac turns ranks into the index
 * vector that sorts and m01esc applies an index vector; m01cuc sorts a linked
 * list; m01fsc searches sorted data.
 *
 * Every routine clears the record's code at entry, reports the first failing
 * check and leaves the data unchanged then, and reports success with code 0.
 * The quicksorts (m01cac, m01csc) keep two pivot seeds between calls, so they
 * must not run at the same time on several threads.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_M01_H
#define ZORVANE_M01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Compares the elements at a and b: negative when a sorts before b, 0 when
 * they are equal, positive when a sorts after b. */
typedef Integer (*Zor_CompareFn)(const void *a, const void *b);


/**
 * Sorts n doubles in place (not stable): a randomised quicksort with insertion sort for short segments.
 *
 * NaNs go last in ascending order and first in descending order, the other
 * values sorted around them; -0.0 and 0.0 compare equal.
 *
 * @param data  n doubles, sorted on return.
 * @param n  the count, 1 <= n <= 536870911 (n = 1 returns at once).
 * @param order  Zor_SortAscending or Zor_SortDescending.
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_BAD_PARAM ("order"); ZE_INT_ARG_LT when n = 0;
 * ZE_INT_ARG_GT when n is too large.
 */
ZOR_API void m01cac(double data[], uint32_t n, Zor_SortOrder order, ZorError *fail);

/**
 * Sorts n strided elements of size bytes in place by compare (not stable).
 *
 * @param data  the first element; element i at data + i stride.
 * @param n  the count, at most 536870911.
 * @param size  the element size in bytes, 1 <= size <= 4294967295/max(n, 1).
 * @param stride  the byte stride, size <= |stride| <= 4294967295/max(n, 1);
 *                negative strides run backwards from data.
 * @param compare  the comparison; it must be a consistent order (an
 *                 inconsistent one cannot corrupt memory, but the result is
 *                 then not sorted).
 * @param order  Zor_SortAscending or Zor_SortDescending.
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_BAD_PARAM ("order"); ZE_INT_ARG_GT (n);
 * ZE_INT_ARG_LT or ZE_INT_ARG_GT (size); ZE_2_INT_ARG_LT or ZE_INT_ARG_GT
 * (stride); ZE_ALLOC_FAIL for elements of more than 256 bytes.
 */
ZOR_API void m01csc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, ZorError *fail);

/**
 * Ranks n strided elements by a stable merge, without moving them: rank[i] is the 0-based position of element i in the sorted order.
 *
 * @param data  the first element; element i at data + i stride.
 * @param n  the count, at most 536870911.
 * @param stride  the byte stride, not 0, |stride| at most
 *                4294967295/max(n, 1).
 * @param compare  the comparison.
 * @param order  Zor_SortAscending or Zor_SortDescending.
 * @param rank  n entries, filled.
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_BAD_PARAM ("order"); ZE_INT_ARG_GT (n);
 * ZE_INT_ARG_EQ or ZE_INT_ARG_GT (stride); ZE_ALLOC_FAIL.
 */
ZOR_API void m01dsc(const void *data, uint32_t n, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, uint32_t rank[], ZorError *fail);

/**
 * Replaces a rank vector by its inverse, the index vector that sorts: afterwards rank[k] is the element that stands k-th.
 *
 * @param rank  n entries holding a permutation of 0 .. n-1.
 * @param n  the count, at most 536870911.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_INT_ARG_GT (n); ZE_BAD_RANK when rank is not a permutation
 * (rank is then unchanged).
 */
ZOR_API void m01zac(uint32_t rank[], uint32_t n, ZorError *fail);

/**
 * Reorders n strided elements in place: element k receives the element that stood at indices[k]. indices is unchanged on return.
 *
 * @param data  the first element; element i at data + i stride.
 * @param n  the count, at most 536870911.
 * @param size  the element size in bytes (as m01csc).
 * @param stride  the byte stride (as m01csc).
 * @param indices  n entries holding a permutation of 0 .. n-1.
 * @param fail  the error record, or null.
 *
 * Codes, in check order: ZE_INT_ARG_GT (n); the size and stride codes of
 * m01csc; ZE_ALLOC_FAIL; ZE_BAD_RANK when indices is not a permutation
 * (checked before anything moves).
 */
ZOR_API void m01esc(void *data, uint32_t n, uint32_t size, Integer stride, uint32_t indices[],
                    ZorError *fail);

/**
 * Sorts n strided elements in place by compare, stably (equal elements keep their order).
 *
 * Arguments and codes as m01csc; ZE_ALLOC_FAIL when the index space of n
 * entries cannot be had.
 *
 * @param[in,out] data  the first element; element i at data + i stride (bytes); sorted in
 *                      place.
 * @param[in] n         the count, as for m01csc.
 * @param[in] size      the element size in bytes, as for m01csc.
 * @param[in] stride    the byte stride, as for m01csc (negative strides run backwards from
 *                      data).
 * @param[in] compare   the comparison; it must be a consistent order.
 * @param[in] order     Zor_SortAscending or Zor_SortDescending.
 * @param[in,out] fail  the error record, or null.
 */
ZOR_API void m01ctc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, ZorError *fail);

/**
 * Sorts a linked list in place, stably, by merging runs.
 *
 * Each element holds the address of the next one at byte offset
 * link_offset, the last a null address.
 *
 * @param head  holds the first element's address; receives the new first
 *              element's. A null *head is an empty list.
 * @param link_offset  the byte offset of the link within an element.
 * @param compare  the comparison.
 * @param order  Zor_SortAscending or Zor_SortDescending.
 * @param fail  the error record, or null.
 *
 * Codes: ZE_BAD_PARAM ("order"); ZE_CH_LOOP when the links form a loop (the
 * list is then left as it was).
 */
ZOR_API void m01cuc(void **head, Integer link_offset, Zor_CompareFn compare, Zor_SortOrder order,
                    ZorError *fail);

/**
 * Searches n strided elements sorted in order for key, by bisection.
 *
 * @param key  the value sought.
 * @param data  the first element; element i at data + i stride.
 * @param n  the count, at most 536870911.
 * @param stride  the byte stride, not 0, |stride| at most
 *                2147483647/max(n, 1).
 * @param compare  the comparison the data are sorted by.
 * @param order  the order of the data.
 * @param final  FALSE to find the first of several equal elements, TRUE the
 *               last.
 * @param match  receives the address of the element found, or of the
 *               neighbour of the key's place, or null.
 * @param fail  the error record, or null.
 * @return TRUE when an element equal to key is found.
 *
 * Codes, in check order: ZE_BAD_PARAM ("order", then "final");
 * ZE_INT_ARG_GT (n); ZE_INT_ARG_EQ or ZE_INT_ARG_GT (stride). *match is null
 * after a failure.
 */
ZOR_API Zor_Boolean m01fsc(const void *key, const void *data, uint32_t n, Integer stride,
                           Zor_CompareFn compare, Zor_SortOrder order, Zor_Boolean final,
                           const void **match, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_M01_H */
