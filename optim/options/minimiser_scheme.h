// The scheme every minimiser of the chapter follows, written once.
//
// A driver runs in this order; its four statics (<code>_alloc_arrays,
// _init_options, _copy_user_options, _list_options) are built from the
// helpers named at each step:
//
//  1. zor::clear_code(fail); the plain argument checks.
//  2. With an options record: OptionChecks, in the driver's order: the
//     check words, each option it validates (a value that means "not set"
//     is skipped), the report file. The first failure is reported and the
//     driver returns with the caller's record unchanged.
//  3. Run run(code, options, comm): the internal options copy (zeroed,
//     e04xxc, the defaults every minimiser shares), the communication
//     record (the caller's, or a zeroed one of the run's). On every return
//     it puts back comm's work, iwork and qp_info and, without a caller
//     record, frees the option arrays of the run.
//  4. _alloc_arrays: renew_arrays(run, fields...), then attach_array for
//     each array needed; false is ZE_ALLOC_FAIL.
//  5. _init_options: the driver's defaults into run.internal(); with a
//     caller record, _copy_user_options (merge_common, take_false, its own
//     rules, merge_debug last); run.set_report_file(); when list is on,
//     _list_options (print_message, the listing texts, list_outfile,
//     list_debug, owner_text).
//  6. run.start_comm(); the core with run.internal(), run.file() and
//     run.comm().
//  7. Reports: run.report_user_stop(fail), the core's status (the driver's
//     codes), run.report_end(fail). With a caller record the driver writes
//     back its counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "frame/alloc.h"
#include "frame/print_messages.h"
#include "frame/report.h"
#include "zorvane/e04.h"
#include "zorvane/x04.h"

namespace zor::optim {

// ---- values that mean "not set" ----

inline constexpr Integer kUnsetInt = ZOR_CHECK_WORD1;
inline constexpr double kUnsetReal = -11111.0;
inline constexpr Integer kUnsetEnum = -1;  // enumerations and Booleans
inline constexpr Zor_Boolean kUnsetDerivCheck = -111;

constexpr bool int_set(Integer v) noexcept { return v != kUnsetInt; }
constexpr bool real_set(double v) noexcept { return v != kUnsetReal; }
constexpr bool enum_set(Integer v) noexcept { return v != kUnsetEnum; }

// The values of an enumeration (0 to 31) that one minimiser accepts.
class ValueSet {
public:
    constexpr ValueSet(std::initializer_list<Integer> values) noexcept {
        for (Integer v : values) bits_ |= 1u << v;
    }
    constexpr bool contains(Integer v) const noexcept {
        return v >= 0 && v < 32 && ((bits_ >> v) & 1u) != 0;
    }

private:
    unsigned bits_ = 0;
};

// ---- option checks (step 2) ----

// Each check reports its failure under the driver's name and returns false;
// true means go on. A value that means "not set" passes. Real ranges are
// tested as "inside", so a NaN is rejected.
class OptionChecks {
public:
    OptionChecks(ZorError *fail, const char *routine) noexcept : fail_(fail), routine_(routine) {}

    // Both check words: ZE_OPT_NOT_INIT.
    bool initialised(const Zor_E04_Options &options) const noexcept;
    // An enumeration among the accepted values: ZE_BAD_PARAM naming field
    // ("options.print_level").
    bool member(Integer value, ValueSet accepted, const char *field) const noexcept;
    // value >= min: ZE_INVALID_INT_RANGE_1 (value, field, relation, min).
    bool at_least(Integer value, Integer min, const char *field, const char *relation) const noexcept;
    // value > bound: ZE_INVALID_REAL_RANGE_F (value, field, relation, bound).
    bool above(double value, double bound, const char *field, const char *relation) const noexcept;
    // lo <= value < hi, or lo <= value <= hi with hi_included: code, which is
    // ZE_INVALID_REAL_RANGE_EF or _FF (the format of lo), with (value, field,
    // lo, relation, hi).
    bool within(Integer code, double value, double lo, double hi, const char *field, const char *relation,
                bool hi_included = false) const noexcept;
    // The report file, when outfile is not empty: "stdin" is refused, the
    // standard streams pass, any other name is opened for appending and
    // closed again (ZE_NOT_APPEND_FILE, ZE_NOT_CLOSE_FILE with the name).
    bool report_file(const Zor_E04_Options &options) const noexcept;

private:
    ZorError *fail_;
    const char *routine_;
};

// ---- the records of one run (steps 3, 5, 6, 7) ----

class Run {
public:
    // routine is the driver's code, a text of static storage.
    Run(const char *routine, Zor_E04_Options *caller, Zor_Comm *comm) noexcept;
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    Zor_E04_Options *caller() noexcept { return caller_; }
    Zor_E04_Options &internal() noexcept { return internal_; }
    Zor_PrintFile &file() noexcept { return file_; }
    Zor_Comm &comm() noexcept { return *comm_; }

    // The report channel of the run: the merged outfile, chapter "E04".
    void set_report_file() noexcept;
    // flag 0, first TRUE, nf 0, the print flags FALSE.
    void start_comm() noexcept;

    // ZE_USER_STOP with the flag (also stored in errnum) when a caller's
    // function set comm's flag negative; true then.
    bool report_user_stop(ZorError *fail) noexcept;
    // The last reports of every run: a failure of the report output (its
    // code with the file name, in place of an earlier code), then success
    // while fail's code is still 0.
    void report_end(ZorError *fail) noexcept;

private:
    Zor_E04_Options *caller_;
    Zor_E04_Options internal_;
    Zor_PrintFile file_;
    Zor_Comm local_comm_;
    Zor_Comm *comm_;
    double *entry_work_;
    Integer *entry_iwork_;
    void *entry_qp_info_;
};

// ---- option arrays (step 4) ----

// One array of the options record with its owner copy.
template <class T>
struct ArrayField {
    const char *name;
    T *Zor_E04_Options::*array;
    T *Zor_E04_Options::*owner;
};

inline constexpr ArrayField<double> kS{"s", &Zor_E04_Options::s, &Zor_E04_Options::s_owner};
inline constexpr ArrayField<double> kV{"v", &Zor_E04_Options::v, &Zor_E04_Options::v_owner};
inline constexpr ArrayField<double> kHesl{"hesl", &Zor_E04_Options::hesl, &Zor_E04_Options::hesl_owner};
inline constexpr ArrayField<double> kHesd{"hesd", &Zor_E04_Options::hesd, &Zor_E04_Options::hesd_owner};
inline constexpr ArrayField<Integer> kState{"state", &Zor_E04_Options::state, &Zor_E04_Options::state_owner};
inline constexpr ArrayField<double> kDelta{"delta", &Zor_E04_Options::delta, &Zor_E04_Options::delta_owner};
inline constexpr ArrayField<double> kAx{"ax", &Zor_E04_Options::ax, &Zor_E04_Options::ax_owner};
inline constexpr ArrayField<double> kLambda{"lambda", &Zor_E04_Options::lambda, &Zor_E04_Options::lambda_owner};

// Calls f(field) for every array, in the order e04xzc releases them.
template <class F>
void for_each_array(F &&f) {
    f(kS), f(kV), f(kHesl), f(kHesd), f(kState), f(kDelta), f(kAx), f(kLambda);
}

// The library allocated the array: not null and equal to its owner copy.
template <class T>
bool library_owned(const Zor_E04_Options &o, ArrayField<T> f) noexcept {
    return o.*f.array != nullptr && o.*f.array == o.*f.owner;
}

// Frees a library-owned array and clears pointer and owner copy; leaves an
// array of the caller's, and both pointers, as they are.
template <class T>
void release_array(Zor_E04_Options &o, ArrayField<T> f) noexcept {
    if (!library_owned(o, f)) return;
    raw_free(o.*f.array);
    o.*f.array = nullptr;
    o.*f.owner = nullptr;
}

// release_array on every array, in the order of for_each_array.
void release_arrays(Zor_E04_Options &o) noexcept;

// With arrays attached by an earlier run (arrays_allocated), frees those of
// fields that are still library-owned in the caller's record (the internal
// copy holds no array yet): the arrays this run does not reuse. Then marks
// the caller's record. Without a caller record it does nothing.
template <class... T>
void renew_arrays(Run &run, ArrayField<T>... fields) noexcept {
    Zor_E04_Options *caller = run.caller();
    if (caller == nullptr) return;
    if (caller->arrays_allocated != FALSE) (release_array(*caller, fields), ...);
    caller->arrays_allocated = TRUE;
}

// Gives the run the array field of n elements (n >= 1): the caller's own
// when the caller's record holds one (library-owned in the internal copy
// only when it is in the caller's), else a new one that becomes
// library-owned in both records (in the internal copy alone without a
// caller record). False when it cannot be allocated.
template <class T>
bool attach_array(Run &run, ArrayField<T> f, std::size_t n) noexcept {
    Zor_E04_Options &in = run.internal();
    Zor_E04_Options *caller = run.caller();
    if (caller != nullptr && caller->*f.array != nullptr) {
        in.*f.array = caller->*f.array;
        in.*f.owner = library_owned(*caller, f) ? caller->*f.array : nullptr;
        return true;
    }
    Buffer<T> b(n > 0 ? n : 1);
    if (!b.ok()) return false;
    // Zeros until the run writes them: a run that stops at a later check
    // leaves the caller's record with defined values.
    std::fill(b.data(), b.data() + b.size(), T{});
    T *p = b.release();
    in.*f.array = in.*f.owner = p;
    if (caller != nullptr) caller->*f.array = caller->*f.owner = p;
    return true;
}

// ---- merging the caller's options (step 5) ----

// The rules every minimiser merges by: the internal routine name goes into
// the caller's record; outfile is taken when not empty (at most 79
// characters), list when FALSE, print_fun when not null.
void merge_common(Zor_E04_Options &caller, Zor_E04_Options &internal) noexcept;

// A switch that is on by default and taken only when the caller turned it
// off (list, print_gcheck, local_search, deriv_check).
inline void take_false(Zor_Boolean from, Zor_Boolean &to) noexcept {
    if (from == FALSE) to = FALSE;
}

// debug is taken when TRUE, and debug_iter then is the caller's value when
// at least 1, else 0; while debug stays off, debug_iter is max_iter + 1.
// Called after max_iter is merged; caller may be null.
void merge_debug(const Zor_E04_Options *caller, Zor_E04_Options &internal) noexcept;

// ---- the listing (step 5) ----

// Writes message msg of the optimisation table, formatted with args, to
// the run's report channel.
template <class... A>
void print_message(Zor_PrintFile &file, E04PrintMessage msg, A... args) noexcept {
    if constexpr (sizeof...(A) == 0) {
        check_or_die(e04_print_messages[msg], nullptr, 0);  // no conversion to fill
        x04baz(&file, nullptr, msg, nullptr);
    } else {
        char text[kReportBufferSize];
        format_text(text, sizeof text, e04_print_messages[msg], args...);
        x04baz(&file, text, msg, nullptr);
    }
}

// The place of a left entry left empty: as many blanks as a left entry
// holds (33).
void print_blank_left(Zor_PrintFile &file) noexcept;

// ZM_OUTFILE with the name (at most 79 characters).
void list_outfile(Zor_PrintFile &file, const Zor_E04_Options &internal) noexcept;
// ZM_DEBUG with "TRUE" and debug_iter, when debug is on.
void list_debug(Zor_PrintFile &file, const Zor_E04_Options &internal) noexcept;

// The listing texts; "" for a value outside the enumeration.
const char *print_level_text(Zor_PrintLevel v) noexcept;
const char *verify_grad_text(Zor_VerifyGrad v) noexcept;
const char *init_state_text(Zor_InitState v) noexcept;
const char *line_search_text(Zor_LineSearchKind v) noexcept;
const char *problem_text(Zor_QPProblem v) noexcept;
const char *start_text(Zor_StartKind v) noexcept;
// " TRUE" or "FALSE".
inline const char *boolean_text(Zor_Boolean v) noexcept { return v != FALSE ? " TRUE" : "FALSE"; }
// " Zor" for a library-owned array, "Null" for none, "User" otherwise.
template <class T>
const char *owner_text(const Zor_E04_Options &o, ArrayField<T> f) noexcept {
    if (o.*f.array == nullptr) return "Null";
    return library_owned(o, f) ? " Zor" : "User";
}

}  // namespace zor::optim
