/** @file
 * Chapter m01: sorting, ranking and searching. */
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
 * Counts (n) and element sizes (size) are unsigned 32-bit values, at most
 * 536870911 elements; byte strides (stride) are signed 32-bit values, element
 * i of a strided vector starting at data + i * stride. Rank and index vectors
 * hold n unsigned 32-bit entries.
 */

/** Sorts n doubles in place (not stable). */
ZOR_API void m01cac(double data[], uint32_t n, Zor_SortOrder order, ZorError *fail);

/** Sorts n strided elements of size bytes in place by compare (not stable). */
ZOR_API void m01csc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, ZorError *fail);

/** Ranks n strided elements by a stable merge: rank[i] is the 0-based position
 * of element i in the sorted order. */
ZOR_API void m01dsc(const void *data, uint32_t n, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, uint32_t rank[], ZorError *fail);

/** Replaces a rank vector by its inverse, the index vector that sorts. */
ZOR_API void m01zac(uint32_t rank[], uint32_t n, ZorError *fail);

/** Reorders n strided elements in place: element k receives the element that
 * stood at indices[k]. The index vector is unchanged on return. */
ZOR_API void m01esc(void *data, uint32_t n, uint32_t size, Integer stride, uint32_t indices[],
                    ZorError *fail);

/** Sorts n strided elements in place by compare, stably. */
ZOR_API void m01ctc(void *data, uint32_t n, uint32_t size, Integer stride, Zor_CompareFn compare,
                    Zor_SortOrder order, ZorError *fail);

/** Sorts a linked list in place, stably: each element holds the address of the
 * next one at byte offset link_offset, the last a null address; *head holds
 * the first element's address and receives the new first element's. */
ZOR_API void m01cuc(void **head, Integer link_offset, Zor_CompareFn compare, Zor_SortOrder order,
                    ZorError *fail);

/** Searches n strided elements sorted in order for key: TRUE when an equal
 * element is found, *match then pointing at the first (final FALSE) or the
 * last (final TRUE) of them; otherwise *match points at the neighbour of the
 * key's place, or is null. */
ZOR_API Zor_Boolean m01fsc(const void *key, const void *data, uint32_t n, Integer stride,
                           Zor_CompareFn compare, Zor_SortOrder order, Zor_Boolean final,
                           const void **match, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_M01_H */
