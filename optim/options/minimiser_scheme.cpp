// The shared steps of the minimisers: option checks, the records of a run,
// the merge rules every minimiser shares, the listing helpers and the last
// reports of a run.
#include "optim/options/minimiser_scheme.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zor::optim {

namespace {

// A report-file name read with a bound: outfile may fill all 80 characters
// without a terminator, so at most 79 are taken.
struct FileName {
    char text[80];
};

FileName bounded_name(const char (&name)[80]) noexcept {
    FileName f;
    std::memset(f.text, 0, sizeof f.text);
    std::memcpy(f.text, name, strnlen(name, sizeof f.text - 1));
    return f;
}

bool is_stream_name(const char *name) noexcept {
    return std::strcmp(name, "stdout") == 0 || std::strcmp(name, "stderr") == 0;
}

// The listing text of value v of an enumeration, "" outside it.
template <std::size_t N>
const char *listing_text(const char *const (&texts)[N], Integer v) noexcept {
    return v >= 0 && static_cast<std::size_t>(v) < N ? texts[v] : "";
}

}  // namespace

// ---- option checks ----

bool OptionChecks::initialised(const Zor_E04_Options &options) const noexcept {
    if (options.check_word1 == ZOR_CHECK_WORD1 && options.check_word2 == ZOR_CHECK_WORD2) return true;
    report(fail_, routine_, ZE_OPT_NOT_INIT);
    return false;
}

bool OptionChecks::member(Integer value, ValueSet accepted, const char *field) const noexcept {
    if (!enum_set(value) || accepted.contains(value)) return true;
    report(fail_, routine_, ZE_BAD_PARAM, field);
    return false;
}

bool OptionChecks::at_least(Integer value, Integer min, const char *field, const char *relation) const noexcept {
    if (!int_set(value) || value >= min) return true;
    report(fail_, routine_, ZE_INVALID_INT_RANGE_1, value, field, relation, min);
    return false;
}

bool OptionChecks::above(double value, double bound, const char *field, const char *relation) const noexcept {
    if (!real_set(value) || value > bound) return true;
    report(fail_, routine_, ZE_INVALID_REAL_RANGE_F, value, field, relation, bound);
    return false;
}

bool OptionChecks::within(Integer code, double value, double lo, double hi, const char *field,
                          const char *relation, bool hi_included) const noexcept {
    if (!real_set(value) || (value >= lo && (value < hi || (hi_included && value == hi)))) return true;
    report(fail_, routine_, code, value, field, lo, relation, hi);
    return false;
}

bool OptionChecks::report_file(const Zor_E04_Options &options) const noexcept {
    const FileName name = bounded_name(options.outfile);
    if (name.text[0] == '\0' || is_stream_name(name.text)) return true;
    if (std::strcmp(name.text, "stdin") == 0) {
        report(fail_, routine_, ZE_NOT_APPEND_FILE, name.text);
        return false;
    }
    std::FILE *f = std::fopen(name.text, "a");
    if (f == nullptr) {
        report(fail_, routine_, ZE_NOT_APPEND_FILE, name.text);
        return false;
    }
    if (std::fclose(f) != 0) {
        report(fail_, routine_, ZE_NOT_CLOSE_FILE, name.text);
        return false;
    }
    return true;
}

// ---- the records of a run ----

Run::Run(const char *routine, Zor_E04_Options *caller, Zor_Comm *comm) noexcept
    : caller_(caller), comm_(comm != nullptr ? comm : &local_comm_) {
    // Records of the run's own are zeroed first, so that no word a caller's
    // function can see is left uninitialised.
    std::memset(&internal_, 0, sizeof internal_);
    std::memset(&file_, 0, sizeof file_);
    std::memset(&local_comm_, 0, sizeof local_comm_);
    e04xxc(&internal_);
    // The defaults every minimiser shares: its code, the report file named
    // after it ("e04dgce.r"), list TRUE (from e04xxc) and Zor_Soln_Iter.
    internal_.routine_name = routine;
    std::snprintf(internal_.outfile, sizeof internal_.outfile, "%se.r", routine);
    internal_.print_level = Zor_Soln_Iter;
    entry_work_ = comm_->work;
    entry_iwork_ = comm_->iwork;
    entry_qp_info_ = comm_->qp_info;
}

Run::~Run() {
    // The cores point these at workspace of the run, released with it.
    comm_->work = entry_work_;
    comm_->iwork = entry_iwork_;
    comm_->qp_info = entry_qp_info_;
    if (caller_ == nullptr) release_arrays(internal_);
}

void Run::set_report_file() noexcept {
    std::memset(&file_, 0, sizeof file_);
    const FileName name = bounded_name(internal_.outfile);
    std::memcpy(file_.name, name.text, sizeof file_.name);
    file_.chapter = "E04";
}

void Run::start_comm() noexcept {
    comm_->flag = 0;
    comm_->first = TRUE;
    comm_->nf = 0;
    comm_->it_prt = FALSE;
    comm_->sol_prt = FALSE;
    comm_->g_prt = FALSE;
    comm_->new_lm = FALSE;
}

bool Run::report_user_stop(ZorError *fail) noexcept {
    const Integer flag = comm_->flag;
    if (flag >= 0) return false;
    if (fail != nullptr) fail->errnum = flag;
    report(fail, internal_.routine_name, ZE_USER_STOP, flag);
    return true;
}

void Run::report_end(ZorError *fail) noexcept {
    if (file_.error != 0) report(fail, internal_.routine_name, file_.error, bounded_name(file_.name).text);
    if (fail != nullptr && fail->code == ZE_NOERROR) report_success(fail, internal_.routine_name);
}

// ---- option arrays ----

void release_arrays(Zor_E04_Options &o) noexcept {
    for_each_array([&o](auto field) { release_array(o, field); });
}

// ---- merging ----

void merge_common(Zor_E04_Options &caller, Zor_E04_Options &internal) noexcept {
    caller.routine_name = internal.routine_name;
    if (caller.outfile[0] != '\0') {
        const FileName name = bounded_name(caller.outfile);
        std::memcpy(internal.outfile, name.text, sizeof internal.outfile);
    }
    take_false(caller.list, internal.list);
    if (caller.print_fun != nullptr) internal.print_fun = caller.print_fun;
}

void merge_debug(const Zor_E04_Options *caller, Zor_E04_Options &internal) noexcept {
    if (caller != nullptr && caller->debug == TRUE) {
        internal.debug = TRUE;
        internal.debug_iter = caller->debug_iter >= 1 ? caller->debug_iter : 0;
    } else {
        // One past the last iteration: no iteration is traced. The largest
        // limit has no successor and stands for itself.
        internal.debug_iter = internal.max_iter < INT32_MAX ? internal.max_iter + 1 : INT32_MAX;
    }
}

// ---- the listing ----

void print_blank_left(Zor_PrintFile &file) noexcept {
    // No colon in the text: x04baz writes all of it.
    x04baz(&file, "                                 ", 0, nullptr);
}

void list_outfile(Zor_PrintFile &file, const Zor_E04_Options &internal) noexcept {
    print_message(file, ZM_OUTFILE, bounded_name(internal.outfile).text);
}

void list_debug(Zor_PrintFile &file, const Zor_E04_Options &internal) noexcept {
    if (internal.debug != FALSE) print_message(file, ZM_DEBUG, "TRUE", internal.debug_iter);
}

const char *print_level_text(Zor_PrintLevel v) noexcept {
    static const char *const texts[] = {
        "......  Zor_NoPrint", "......     Zor_Soln",  "......     Zor_Iter",
        "......Zor_Iter_Long", "......Zor_Soln_Iter",  ".Zor_Soln_Iter_Long",
        "Zor_Soln_Iter_Const", ".Zor_Soln_Iter_Diag",  ".Zor_Soln_Iter_Full",
    };
    return listing_text(texts, v);
}

const char *verify_grad_text(Zor_VerifyGrad v) noexcept {
    static const char *const texts[] = {
        "...  Zor_NoCheck", ".Zor_SimpleCheck", "... Zor_CheckObj", "... Zor_CheckCon", ".Zor_CheckObjCon",
        "Zor_XSimpleCheck", "...Zor_XCheckObj", "...Zor_XCheckCon", "Zor_XCheckObjCon",
    };
    return listing_text(texts, v);
}

const char *init_state_text(Zor_InitState v) noexcept {
    static const char *const texts[] = {
        "......Zor_Init_None", ".... Zor_Init_F_G_H", "...... Zor_Init_All", "..... Zor_Init_H_S",
    };
    return listing_text(texts, v);
}

const char *line_search_text(Zor_LineSearchKind v) noexcept {
    static const char *const texts[] = {"..Zor_Lin_Deriv", "Zor_Lin_NoDeriv"};
    return listing_text(texts, v);
}

const char *problem_text(Zor_QPProblem v) noexcept {
    static const char *const texts[] = {"   Zor_FP", "   Zor_LP", "  Zor_QP1", "  Zor_QP2", "  Zor_QP3", "  Zor_QP4"};
    return listing_text(texts, v);
}

const char *start_text(Zor_StartKind v) noexcept {
    static const char *const texts[] = {" Zor_Cold", " Zor_Warm", "  Zor_Hot"};
    return listing_text(texts, v);
}

}  // namespace zor::optim
