// The printed results of a gradient check: the objective part through the
// report channel, the constraint part and the interval table to the debug
// trace file.
#include <cstddef>
#include <cstring>

#include "frame/matrix.h"
#include "frame/print_messages.h"
#include "frame/report.h"
#include "optim/unconstrained/gradient_check.h"
#include "zorvane/e04.h"
#include "zorvane/x04.h"

namespace {

// Formats entry msg of the print table and writes it to the report channel.
template <class... A>
void print(Zor_PrintFile *file, int msg, A... args) noexcept {
    // The choice at compile time keeps format_text from being instantiated without arguments. An
    // entry without values is passed on as a null text and its number; an entry with values is
    // formatted here, and the finished text travels with the same number.
    if constexpr (sizeof...(A) == 0) {
        x04baz(file, nullptr, msg, nullptr);
    } else {
        char buf[zor::kReportBufferSize];
        zor::format_text(buf, sizeof buf, zor::e04_print_messages[msg], args...);
        x04baz(file, buf, msg, nullptr);
    }
}

// Formats a plain text and appends it to the debug trace file.
template <class... A>
void trace(const char *fmt, A... args) noexcept {
    char buf[zor::kReportBufferSize];
    zor::format_text(buf, sizeof buf, fmt, args...);
    x04aaz(buf);
}

// A list of element numbers written to the report channel. The list counts
// as one text: an entry that begins at or after the next break position
// (68, then 70 further for each break) ends its line. The text is handed
// to the report output in pieces of whole lines that fit its buffer, so a
// list of any length is written in full; it holds no colon, so the output
// writes it unchanged.
class ElementList {
public:
    // count must equal the number of add calls that follow. The entry that brings left_ to 0 gets
    // the full stop and starts the final write. No destructor writes a remainder, so with fewer
    // calls the tail of the list would stay in the buffer.
    ElementList(Zor_PrintFile *file, int msg, long count) noexcept : file_(file), msg_(msg), left_(count) {}

    // One entry, " %2ld" or " %2ld,%2ld".
    void add(long a) noexcept { add_entry(a, -1); }
    // b must not be negative, because add_entry reads a negative b as the mark of a single number.
    // The callers pass positions counted from 1.
    void add(long a, long b) noexcept { add_entry(a, b); }

private:
    void add_entry(long a, long b) noexcept {
        char entry[64];
        if (b < 0) {
            zor::format_text(entry, sizeof entry, " %2ld", a);
        } else {
            zor::format_text(entry, sizeof entry, " %2ld,%2ld", a, b);
        }
        --left_;
        const bool last = left_ <= 0;
        // The test looks at where the entry begins, so the break falls after it. Single numbers
        // below 100 take 4 characters with their comma: entry 18 begins at 4 * 17 = 68 and ends
        // its line, and next_break_ becomes 138. Its newline counts too, so entry 19 begins at 73,
        // and entry 36, at 141, ends the second line. The last entry is excluded because its own
        // tail closes the line.
        const bool line_end = !last && pos_ >= next_break_;
        const char *tail = last ? ".\n" : line_end ? ",\n" : ",";
        // len leaves out the terminator, so the comparison with >= below keeps one byte of buf_
        // free for the '\0' stored after the two copies.
        const std::size_t len = std::strlen(entry) + std::strlen(tail);
        // A whole line that would not fit goes to the output first.
        if (used_ + len >= sizeof buf_) flush();
        std::memcpy(buf_ + used_, entry, std::strlen(entry));
        used_ += std::strlen(entry);
        std::memcpy(buf_ + used_, tail, std::strlen(tail));
        used_ += std::strlen(tail);
        buf_[used_] = '\0';
        // pos_ runs over the whole list and is not reset by a flush, so the places of the line
        // breaks do not depend on how the text is cut into pieces.
        pos_ += static_cast<long>(len);
        if (line_end) {
            next_break_ += 70;
            // Everything in front of line_start_ now consists of complete lines, which is the part
            // flush may write out.
            line_start_ = used_;
        }
        if (last) flush_all();
    }
    // Writes the complete lines held; the open line stays.
    void flush() noexcept {
        if (line_start_ == 0) {
            flush_all();  // a single line longer than the buffer cannot occur; write what there is
            return;
        }
        // The complete lines are copied out because they need a terminator at line_start_, and in
        // buf_ that byte can be the first character of the open line.
        char out[zor::kReportBufferSize];
        std::memcpy(out, buf_, line_start_);
        out[line_start_] = '\0';
        x04baz(file_, out, msg_, nullptr);
        // The open line moves to the front of the same buffer. Source and target can overlap,
        // which memcpy does not allow.
        std::memmove(buf_, buf_ + line_start_, used_ - line_start_);
        used_ -= line_start_;
        buf_[used_] = '\0';
        line_start_ = 0;
    }
    void flush_all() noexcept {
        if (used_ == 0) return;
        buf_[used_] = '\0';
        x04baz(file_, buf_, msg_, nullptr);
        used_ = 0;
        line_start_ = 0;
    }

    Zor_PrintFile *file_;
    int msg_;
    long left_;
    long pos_ = 0;
    long next_break_ = 68;
    std::size_t used_ = 0, line_start_ = 0;
    char buf_[zor::kReportBufferSize] = {};
};

// The constraint part, to the trace file (the zero list to the report channel).
void constraint_part(const Zor_GradCheckHeader &header, Integer n, const double x[], Integer ncnln,
                     const double cjac[], Integer tdcjac, const Zor_GradCheckState *st, Zor_PrintFile *file) {
    // JC is set up with n and CJ with the caller's tdcjac, so one pair (i, j) reaches both the
    // check record and the supplied value of the same element.
    const zor::Matrix<const Zor_GradCheckComponent> JC(st->jac_comp, n);
    const zor::Matrix<const double> CJ(cjac, tdcjac);
    const Integer level = header.verify_grad;
    x04aaz("\n\nVerification of the constraint gradients.\n");
    x04aaz("-----------------------------------------\n");
    // With jac_ncols at 0 both checks are skipped, but the counts of set and estimated elements
    // further down are still printed.
    if (st->jac_ncols == 0) {
        x04aaz("\n Every column contains a constant or missing element.\n");
    } else if (level == Zor_SimpleCheck || level == Zor_CheckCon || level == Zor_CheckObjCon) {
        x04aaz("Simple Check:\n");
        x04aaz(st->jac_ok ? "\nThe Jacobian seems to be ok.\n" : "\nXXX The Jacobian seems to be incorrect.\n");
        trace("\n The largest relative error was %7.2e", st->jac_max_err);
        trace(" in element %-3ld\n", st->jac_max_row + 1);
        if (level == Zor_CheckCon || level == Zor_CheckObjCon) {
            x04aaz("\n\nComponent wise check:\n");
            // good and bad together make up ncheck, while zeros counts a part of good. Elements
            // that were not checked enter none of the four.
            Integer ncheck = 0, good = 0, bad = 0, zeros = 0;
            double emax = 0.0;
            // These positions stand when no rel_err exceeds 0; the summary then names row 1,
            // column 1 with an error of 0.
            Integer erow = 1, ecol = 1;
            for (Integer i = 0; i < ncnln; ++i) {
                trace("\nContraint %1ld", i + 1);
                x04aaz("  Elem.   x[j]       dx[j]        Jacobian value");
                x04aaz("         Difference approxn.   Itns.\n");
                // con_start and con_stop count columns from 1 and both ends belong to the range; j
                // is the matching index from 0.
                for (Integer col = header.con_start; col <= header.con_stop; ++col) {
                    const Integer j = col - 1;
                    const Zor_GradCheckComponent &c = JC(i, j);
                    if (!c.checked) continue;
                    ++ncheck;
                    const double cij = CJ(i, j);
                    if (!c.ok) {
                        // The row is left without a newline so that the comment can complete it.
                        // The comment is formatted by its own trace call and therefore does not
                        // share a buffer with the numbers.
                        trace("%4ld %10.2e %10.2e  %16.8e   %16.8e %-4s  %2ld", j + 1, x[j], c.dx, cij, c.fd_approx,
                              "BAD?", c.itns);
                        trace(" %s\n", c.comment);
                        ++bad;
                    } else {
                        ++good;
                        // A good element that is constantly zero gets no row in the table. It is
                        // only counted here and named in the list after the loops.
                        if (!c.const_zero) {
                            trace("%4ld %10.2e %10.2e  %16.8e   %16.8e %-4s  %2ld\n", j + 1, x[j], c.dx, cij,
                                  c.fd_approx, "OK", c.itns);
                        } else {
                            ++zeros;
                        }
                    }
                    // Good and bad elements both take part. The strict comparison keeps the first
                    // of several equal errors, and a NaN error compares false and is passed over.
                    if (c.rel_err > emax) {
                        emax = c.rel_err;
                        erow = i + 1;
                        ecol = j + 1;
                    }
                }
            }
            if (zeros > 0) {
                print(file, zor::ZM_ZERO_ELEMENTS, zeros);
                // zeros was counted over the same range and with the same three conditions as the
                // loops below use. The list relies on this to recognise its last entry, so the two
                // tests must change together.
                ElementList list(file, zor::ZM_ZERO_ELEMENTS, zeros);
                for (Integer i = 0; i < ncnln; ++i)
                    for (Integer col = header.con_start; col <= header.con_stop; ++col) {
                        const Zor_GradCheckComponent &c = JC(i, col - 1);
                        if (c.checked && c.ok && c.const_zero) list.add(i + 1, col);
                    }
            }
            if (ncheck > 0) {
                if (bad == 0) {
                    trace("\n %-1ld Jacobian elements out of the %1ld", good, ncheck);
                    trace("\n set in cols %1ld through %1ld seem to be ok.\n", header.con_start, header.con_stop);
                } else {
                    x04aaz("\nXXX There seem to be");
                    trace(" %1ld incorrect Jacobian elements out", bad);
                    trace("\n    of the %1ld set in cols %1ld through %1ld.\n", ncheck, header.con_start,
                          header.con_stop);
                }
                trace("\n The largest relative error was %7.2e", emax);
                trace(" in row %1ld column %1ld\n", erow, ecol);
            }
        }
    }
    // The cast comes before the multiplication so that the product is formed in long.
    const long total = static_cast<long>(ncnln) * n;
    if (st->n_jac_unset + st->n_jac_const == 0) {
        x04aaz("\n All Jacobian elements have been set.\n");
        if (st->deriv_level_in == 0 || st->deriv_level_in == 1)
            zor::optim::e04xap_print_deriv_level(file, st->deriv_level);
    } else {
        // With 3 constraints, 4 variables, 2 unset and 1 constant element, this tells 9 out of 12,
        // and the next text counts the other 3.
        trace("\n The user sets %3ld out of %3ld", total - st->n_jac_unset - st->n_jac_const, total);
        x04aaz(" Jacobian elements.\n");
        trace(" Each iteration %3ld Jacobian elements will", st->n_jac_unset + st->n_jac_const);
        x04aaz(" be estimated numerically.\n");
    }
    if (st->deriv_level != 2 && st->n_jac_const > 0) {
        trace("\n%5ld constant constraint gradient", st->n_jac_const);
        x04aaz(" elements assigned.\n");
    }
    if (st->n_jac_unset == 0 && st->deriv_level_in != 2 && st->deriv_level_in != 3) {
        x04aaz("\nAll missing Jacobian elements are constants,\n");
        zor::optim::e04xap_print_deriv_level(file, st->deriv_level);
    }
}

}  // namespace

namespace zor::optim {

// Levels outside 1 to 3 print nothing, so callers may pass deriv_level unchecked; level 0 is
// silent. The message takes its level as text, and adding the level to '0' gives one correct digit
// only within this range.
void e04xap_print_deriv_level(Zor_PrintFile *file, Integer level) noexcept {
    if (level < 1 || level > 3) return;
    const char digit[2] = {static_cast<char>('0' + level), '\0'};
    print(file, ZM_CHANGE_DER_LEVEL, static_cast<const char *>(digit));
}

}  // namespace zor::optim

// Works from the stored outcome of a check and computes no derivative itself. The order is fixed:
// counts of the objective elements, the simple and component checks of the objective, the
// constraint part when ncnln is positive, and last the intervals.
extern "C" ZOR_API void e04xap(Zor_GradCheckHeader header, Integer n, const double x[], const double g[],
                               Integer ncnln, const double cjac[], Integer tdcjac, const Zor_GradCheckState *st,
                               Zor_PrintFile *file) {
    using namespace zor;
    const Integer level = header.verify_grad;
    // Unset and constant elements both count as not set by the user: with n = 5, one unset and one
    // constant, nset is 3.
    const Integer nset = n - st->n_obj_unset - st->n_obj_const;

    print(file, ZM_OBJ_GRAD);
    if (nset == n) {
        print(file, ZM_ALL_G_OBJ);
        // The level notice follows for input levels 0 and 2; the Jacobian's counterpart uses 0 and
        // 1. The input level decides whether to print, while the number shown is the current
        // deriv_level.
        if (st->deriv_level_in == 0 || st->deriv_level_in == 2) optim::e04xap_print_deriv_level(file, st->deriv_level);
    } else if (st->deriv_level == 0 || st->deriv_level == 2) {
        print(file, ZM_SOME_G_OBJ, nset, n, n - nset);
    }
    if (st->deriv_level != 1 && st->n_obj_const > 0) print(file, ZM_SOME_CONST_G_OBJ, st->n_obj_const);
    // At least one constant is required here; without that condition a gradient set in full,
    // already reported above, would also match.
    if (st->n_obj_unset == 0 && st->n_obj_const > 0) {
        print(file, ZM_ALL_CONST_G_OBJ);
        if (st->deriv_level_in == 0 || st->deriv_level_in == 2) optim::e04xap_print_deriv_level(file, st->deriv_level);
    }
    const bool simple = level == Zor_SimpleCheck || level == Zor_CheckObj || level == Zor_CheckObjCon;
    // Levels that ask for the component check print the simple check first. With nset at 0 there
    // is no supplied element to judge, and both are left out.
    if (nset > 0 && simple) {
        print(file, ZM_SIMPLE_CHECK);
        print(file, st->obj_ok ? ZM_OK_GRAD : ZM_WRONG_GRAD);
        print(file, ZM_SIMPLE_G_RES, st->obj_dir_deriv, st->obj_fd_approx);
        if (level == Zor_CheckObj || level == Zor_CheckObjCon) {
            print(file, ZM_COMP_CHECK);
            print(file, ZM_OBJ_COMP_HEADINGS);
            Integer ncheck = 0, good = 0, bad = 0, small = 0, zeros = 0;
            double emax = 0.0;
            Integer ecol = 1;
            for (Integer col = header.obj_start; col <= header.obj_stop; ++col) {
                const Integer j = col - 1;
                const Zor_GradCheckComponent &c = st->f_comp[j];
                if (!c.checked) continue;
                ++ncheck;
                if (!c.ok) {
                    print(file, ZM_COMP_VALS, col, x[j], c.dx, g[j], c.fd_approx, "BAD?", c.itns,
                          static_cast<const char *>(c.comment));
                    ++bad;
                    // Only the first five characters of the comment are compared, so the wording
                    // after them is free. small can never exceed bad.
                    if (std::strncmp(c.comment, "Small", 5) == 0) ++small;
                } else {
                    ++good;
                    if (!c.const_zero) {
                        print(file, ZM_COMP_VALS, col, x[j], c.dx, g[j], c.fd_approx, "OK", c.itns, "");
                    } else {
                        ++zeros;
                    }
                }
                if (c.rel_err > emax) {
                    emax = c.rel_err;
                    ecol = col;
                }
            }
            if (zeros > 0) {
                if (zeros == 1) {
                    print(file, ZM_ZERO_ELEMENT);
                } else {
                    print(file, ZM_ZERO_ELEMENTS, zeros);
                }
                ElementList list(file, ZM_ZERO_ELEMENTS, zeros);
                for (Integer col = header.obj_start; col <= header.obj_stop; ++col) {
                    const Zor_GradCheckComponent &c = st->f_comp[col - 1];
                    if (c.checked && c.ok && c.const_zero) list.add(col);
                }
            }
            // The order of the tests matters: with bad at 0, small equals bad as well. With 3 bad
            // elements the milder text needs all 3 to be small; 2 small ones out of 3 lead to the
            // last branch.
            if (bad == 0) {
                print(file, ZM_ALL_OBJ_GOOD, good, ncheck, header.obj_start, header.obj_stop);
            } else if (small == bad) {
                print(file, ZM_SMALL_DERIV, small, ncheck);
            } else {
                print(file, ZM_SOME_OBJ_WRONG, bad, ncheck, header.obj_start, header.obj_stop);
            }
            print(file, ZM_SIZE_ERROR, emax, ecol);
        }
    }

    if (ncnln > 0) constraint_part(header, n, x, ncnln, cjac, tdcjac, st, file);

    // The intervals of the variables whose elements were estimated.
    const long jset = ncnln > 0 ? static_cast<long>(ncnln) * n - st->n_jac_unset - st->n_jac_const : n;
    const bool obj_estimated = nset < n && (st->deriv_level == 0 || st->deriv_level == 2);
    // Without constraints jset equals n, so this is false and only the objective can call for the
    // table.
    const bool jac_estimated = jset < n && (st->deriv_level == 0 || st->deriv_level == 1);
    if (obj_estimated || jac_estimated) {
        x04aaz("\nFinite difference intervals:\n");
        x04aaz("    j     x[j]       Forward dx[j]    Central dx[j]");
        x04aaz("    Error est.\n");
        for (Integer j = 0; j < n; ++j) {
            if (st->f_comp[j].checked) continue;
            trace("%5ld %10.2e %16.6e %16.6e %16.6e\n", j + 1, x[j], st->intervals[j].forward_dx,
                  st->intervals[j].central_dx, st->intervals[j].error_est);
        }
    }
}
