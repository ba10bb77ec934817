/** @file
 * Chapter x04: string utilities and printed output.
 *
 * Null pointers. Arrays, output pointers and function arguments are not
 * checked for null: a null one that a call reads, writes or calls makes
 * it crash.
 */
#ifndef ZORVANE_X04_H
#define ZORVANE_X04_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Upper-cases the ASCII letters of a terminated string in place.
 *
 * @param[in,out] s  a terminated string, changed in place.
 */
ZOR_API void x04bbz(char *s);
/**
 * Lower-cases the ASCII letters of a terminated string in place.
 *
 * @param[in,out] s  a terminated string, changed in place.
 */
ZOR_API void x04bcz(char *s);

/** Receives every message that x04baz handles for a print-control record: the
 * message text, its number and the record's data pointer. */
typedef void (*Zor_PrintFunction)(const char *text, Integer msgno, void *data);

/** Optional print control for x04baz. Only print, data and function are read;
 * the reserved words are kept for the record's layout. */
typedef struct {
    Integer reserved1;          /**< not read */
    Integer reserved2;          /**< not read */
    Integer reserved3;          /**< not read */
    Zor_Boolean print;          /**< messages are written only when non-zero */
    Integer reserved5;          /**< not read */
    void *data;                 /**< handed to function unchanged */
    Integer reserved7;          /**< not read */
    Zor_PrintFunction function; /**< when not null, called with every message */
} Zor_PrintControl;

/**
 * Writes one report message to the channel that file names, without the
 * message's name, colon and blank. A null text stands for entry msgno of the
 * print-message table that file's chapter tag selects; a given text is
 * already formatted and is written character for character. Output failures
 * are left in file->error and stop all later output through that record.
 *
 * @param[in,out] file  the channel record: its name picks the channel, its chapter the
 *                      print-message table; an output failure is left in its error, and a
 *                      non-zero error suppresses the message.
 * @param[in] text      the formatted message, or null for entry msgno of the table (a number
 *                      with no entry writes and passes on nothing).
 * @param[in] msgno     the message's number, passed to the control's function and used to find
 *                      a null text.
 * @param[in] control   the print control, or null: null writes the message; otherwise it is
 *                      written only when print is non-zero, and function, when not null,
 *                      receives it too.
 */
ZOR_API void x04baz(Zor_PrintFile *file, const char *text, Integer msgno, const Zor_PrintControl *control);

/**
 * Appends text, character for character, to the debug trace file
 * "ZorDebug_file" in the current directory; failures are ignored.
 *
 * @param[in] text  the terminated text to append.
 */
ZOR_API void x04aaz(const char *text);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X04_H */
