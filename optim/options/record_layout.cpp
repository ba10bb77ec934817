// The layout of the chapter's records is part of the interface: callers
// built with other compilers read and write these fields. Every offset is
// pinned here (the public header compiles as C99, which has no static
// assertion).
#include <cstddef>

#include "zorvane/e04.h"

// Compares an offset at compile time, so a moved field stops the build and nothing is left to run.
// The # operator turns both names into strings that join with the dot, so a mismatch in the first
// use reports Zor_Comm.flag.
#define ZOR_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

// The offsets below follow from these sizes. With 4-byte pointers, for example, check_word1 could
// sit at 4 instead of 8.
static_assert(sizeof(void *) == 8 && sizeof(double) == 8 && sizeof(Integer) == 4, "an LP64 platform");

ZOR_AT(Zor_Comm, flag, 0);
ZOR_AT(Zor_Comm, first, 4);
ZOR_AT(Zor_Comm, nf, 8);
ZOR_AT(Zor_Comm, it_prt, 12);
ZOR_AT(Zor_Comm, sol_prt, 16);
ZOR_AT(Zor_Comm, g_prt, 20);
ZOR_AT(Zor_Comm, new_lm, 24);
// A pointer needs an 8-byte boundary, so the 4-byte field at 24 is followed by 4 bytes of padding
// before 32.
ZOR_AT(Zor_Comm, work, 32);
ZOR_AT(Zor_Comm, iwork, 40);
ZOR_AT(Zor_Comm, qp_info, 48);
ZOR_AT(Zor_Comm, caller_data, 56);
// The size covers what the offsets cannot: the bytes from caller_data at 56 to the end at 80.
static_assert(sizeof(Zor_Comm) == 80, "Zor_Comm");

ZOR_AT(Zor_E04_Options, routine_name, 0);
// e04xxc writes both check words and OptionChecks::initialised compares them, so a caller with
// another layout would be told that its record is not initialised.
ZOR_AT(Zor_E04_Options, check_word1, 8);
ZOR_AT(Zor_E04_Options, check_word2, 12);
ZOR_AT(Zor_E04_Options, minlin, 16);
ZOR_AT(Zor_E04_Options, grade, 20);
ZOR_AT(Zor_E04_Options, nf, 24);
ZOR_AT(Zor_E04_Options, iter, 28);
ZOR_AT(Zor_E04_Options, max_iter, 32);
ZOR_AT(Zor_E04_Options, f_est, 40);
ZOR_AT(Zor_E04_Options, step_max, 48);
ZOR_AT(Zor_E04_Options, max_line_step, 56);
ZOR_AT(Zor_E04_Options, f_prec, 64);
ZOR_AT(Zor_E04_Options, linesearch_tol, 72);
ZOR_AT(Zor_E04_Options, optim_tol, 80);
// Each array pointer is followed by its owner copy. library_owned compares the two to decide
// whether release_array may free the array, so shifting or swapping them would corrupt ownership.
ZOR_AT(Zor_E04_Options, s, 88);
ZOR_AT(Zor_E04_Options, s_owner, 96);
ZOR_AT(Zor_E04_Options, v, 104);
ZOR_AT(Zor_E04_Options, v_owner, 112);
ZOR_AT(Zor_E04_Options, tdv, 120);
ZOR_AT(Zor_E04_Options, delta, 128);
ZOR_AT(Zor_E04_Options, delta_owner, 136);
ZOR_AT(Zor_E04_Options, hesl, 144);
ZOR_AT(Zor_E04_Options, hesl_owner, 152);
ZOR_AT(Zor_E04_Options, hesd, 160);
ZOR_AT(Zor_E04_Options, hesd_owner, 168);
ZOR_AT(Zor_E04_Options, state, 176);
ZOR_AT(Zor_E04_Options, state_owner, 184);
ZOR_AT(Zor_E04_Options, init_state, 192);
ZOR_AT(Zor_E04_Options, obj_check_start, 196);
ZOR_AT(Zor_E04_Options, obj_check_stop, 200);
ZOR_AT(Zor_E04_Options, verify_grad, 204);
ZOR_AT(Zor_E04_Options, local_search, 208);
ZOR_AT(Zor_E04_Options, deriv_check, 212);
ZOR_AT(Zor_E04_Options, list, 216);
ZOR_AT(Zor_E04_Options, print_gcheck, 220);
ZOR_AT(Zor_E04_Options, print_level, 224);
ZOR_AT(Zor_E04_Options, outfile, 228);
// outfile takes 80 characters from 228 and ends at 308, and the function pointer then moves up to
// the next multiple of 8, 312.
ZOR_AT(Zor_E04_Options, print_fun, 312);
ZOR_AT(Zor_E04_Options, ax, 320);
ZOR_AT(Zor_E04_Options, ax_owner, 328);
ZOR_AT(Zor_E04_Options, lambda, 336);
ZOR_AT(Zor_E04_Options, lambda_owner, 344);
ZOR_AT(Zor_E04_Options, fcheck, 352);
ZOR_AT(Zor_E04_Options, crash_tol, 360);
ZOR_AT(Zor_E04_Options, reset_ftol, 368);
ZOR_AT(Zor_E04_Options, fmax_iter, 372);
ZOR_AT(Zor_E04_Options, ftol, 376);
ZOR_AT(Zor_E04_Options, hrows, 384);
ZOR_AT(Zor_E04_Options, inf_bound, 392);
ZOR_AT(Zor_E04_Options, inf_step, 400);
ZOR_AT(Zor_E04_Options, max_df, 408);
ZOR_AT(Zor_E04_Options, prob, 412);
ZOR_AT(Zor_E04_Options, rank_tol, 416);
ZOR_AT(Zor_E04_Options, start, 424);
ZOR_AT(Zor_E04_Options, debug_iter, 428);
ZOR_AT(Zor_E04_Options, debug, 432);
ZOR_AT(Zor_E04_Options, arrays_allocated, 436);
ZOR_AT(Zor_E04_Options, unitq, 440);
ZOR_AT(Zor_E04_Options, nfree, 444);
ZOR_AT(Zor_E04_Options, nactiv, 448);
// nactiv ends at 452 and the 8-byte alignment rounds the size up to 456. A 4-byte field appended
// there would leave the size unchanged, so it needs an offset line of its own.
static_assert(sizeof(Zor_E04_Options) == 456, "Zor_E04_Options");

ZOR_AT(Zor_MonitorEvents, refine_flag, 0);
ZOR_AT(Zor_MonitorEvents, refine_j, 4);
ZOR_AT(Zor_MonitorEvents, refine_err, 8);
ZOR_AT(Zor_MonitorEvents, moved_flag, 16);
ZOR_AT(Zor_MonitorEvents, nmoved, 20);
ZOR_AT(Zor_MonitorEvents, feasible_flag, 24);
ZOR_AT(Zor_MonitorEvents, unsatisfied_flag, 28);
ZOR_AT(Zor_MonitorEvents, title_flag, 32);
static_assert(sizeof(Zor_MonitorEvents) == 40, "Zor_MonitorEvents");

ZOR_AT(Zor_MonitorState, m, 0);
ZOR_AT(Zor_MonitorState, n, 4);
ZOR_AT(Zor_MonitorState, x, 8);
ZOR_AT(Zor_MonitorState, f, 16);
ZOR_AT(Zor_MonitorState, g, 24);
ZOR_AT(Zor_MonitorState, fvec, 32);
ZOR_AT(Zor_MonitorState, fjac, 40);
ZOR_AT(Zor_MonitorState, tdfjac, 48);
ZOR_AT(Zor_MonitorState, step, 56);
ZOR_AT(Zor_MonitorState, xk_norm, 64);
ZOR_AT(Zor_MonitorState, gpj_norm, 72);
ZOR_AT(Zor_MonitorState, cond, 80);
ZOR_AT(Zor_MonitorState, grade, 88);
ZOR_AT(Zor_MonitorState, s, 96);
ZOR_AT(Zor_MonitorState, state, 104);
ZOR_AT(Zor_MonitorState, iter, 112);
ZOR_AT(Zor_MonitorState, nf, 116);
ZOR_AT(Zor_MonitorState, local_search, 120);
ZOR_AT(Zor_MonitorState, nclin, 124);
ZOR_AT(Zor_MonitorState, nnonlin, 128);
ZOR_AT(Zor_MonitorState, jdel, 132);
ZOR_AT(Zor_MonitorState, jadd, 136);
ZOR_AT(Zor_MonitorState, ninf, 140);
ZOR_AT(Zor_MonitorState, nbnd, 144);
ZOR_AT(Zor_MonitorState, nlin, 148);
ZOR_AT(Zor_MonitorState, lp_data1, 152);
ZOR_AT(Zor_MonitorState, lp_data2, 160);
ZOR_AT(Zor_MonitorState, lp_data3, 168);
ZOR_AT(Zor_MonitorState, lp_data4, 176);
// lp_data4 takes only the 4 bytes from 176, unlike lp_data1 to lp_data3, which stand 8 apart.
ZOR_AT(Zor_MonitorState, nart, 180);
ZOR_AT(Zor_MonitorState, nrz, 184);
ZOR_AT(Zor_MonitorState, norm_gz, 192);
ZOR_AT(Zor_MonitorState, nopt, 200);
ZOR_AT(Zor_MonitorState, min_lm, 208);
ZOR_AT(Zor_MonitorState, cond_t, 216);
ZOR_AT(Zor_MonitorState, cond_rz, 224);
ZOR_AT(Zor_MonitorState, rzz, 232);
ZOR_AT(Zor_MonitorState, qp_cols, 240);
ZOR_AT(Zor_MonitorState, ax, 248);
ZOR_AT(Zor_MonitorState, lp_data5, 256);
ZOR_AT(Zor_MonitorState, lp_data6, 264);
ZOR_AT(Zor_MonitorState, lambda, 272);
ZOR_AT(Zor_MonitorState, lp_data7, 280);
// The events record is embedded by value: 288 plus its 40 bytes gives bl at 328. If it grows,
// every field after it moves.
ZOR_AT(Zor_MonitorState, events, 288);
ZOR_AT(Zor_MonitorState, bl, 328);
ZOR_AT(Zor_MonitorState, bu, 336);
ZOR_AT(Zor_MonitorState, endstate, 344);
ZOR_AT(Zor_MonitorState, gcheck, 352);
// e04paz clears sizeof this record through the caller's pointer, so a caller whose record is
// shorter would have memory beyond it overwritten.
static_assert(sizeof(Zor_MonitorState) == 360, "Zor_MonitorState");
