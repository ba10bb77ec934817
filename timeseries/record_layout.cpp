// The layout of the chapter's records is part of the interface: callers
// built with other compilers read and write these fields. Every offset is
// pinned here (the public header compiles as C99, which has no static
// assertion).
#include <cstddef>

#include "zorvane/g13.h"

// Stringizes its arguments, so a failed assertion names the field, such as "Zor_ArimaOrder.p". The
// closing semicolon comes from each use.
#define ZOR_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

// The offsets below hold only for these sizes. With 4-byte pointers, for example, delay_owner
// would no longer sit 8 bytes after delay.
static_assert(sizeof(void *) == 8 && sizeof(double) == 8 && sizeof(Integer) == 4, "an LP64 platform");

ZOR_AT(Zor_ArimaOrder, p, 0);
ZOR_AT(Zor_ArimaOrder, d, 4);
ZOR_AT(Zor_ArimaOrder, q, 8);
ZOR_AT(Zor_ArimaOrder, bigp, 12);
ZOR_AT(Zor_ArimaOrder, bigd, 16);
ZOR_AT(Zor_ArimaOrder, bigq, 20);
ZOR_AT(Zor_ArimaOrder, s, 24);
// Seven 4-byte fields without padding give 28. The size check also catches a field appended at the
// end, which moves no offset above it.
static_assert(sizeof(Zor_ArimaOrder) == 28, "Zor_ArimaOrder");

ZOR_AT(Zor_TransfOrders, init_check, 0);
ZOR_AT(Zor_TransfOrders, delay, 8);
ZOR_AT(Zor_TransfOrders, delay_owner, 16);
ZOR_AT(Zor_TransfOrders, omega_order, 24);
ZOR_AT(Zor_TransfOrders, omega_order_owner, 32);
ZOR_AT(Zor_TransfOrders, delta_order, 40);
ZOR_AT(Zor_TransfOrders, delta_order_owner, 48);
ZOR_AT(Zor_TransfOrders, r, 56);
ZOR_AT(Zor_TransfOrders, r_owner, 64);
// The eight pointers fill bytes 8 to 71. Each array is followed by its owner, and g13bzc compares
// the two.
static_assert(sizeof(Zor_TransfOrders) == 72, "Zor_TransfOrders");

ZOR_AT(Zor_G13_MonitorState, iter, 0);
ZOR_AT(Zor_G13_MonitorState, rss, 8);
ZOR_AT(Zor_G13_MonitorState, objf, 16);
ZOR_AT(Zor_G13_MonitorState, para, 24);
ZOR_AT(Zor_G13_MonitorState, sd, 32);
ZOR_AT(Zor_G13_MonitorState, df, 40);
// Two 4-byte counts share one 8-byte slot, so the pointer kind follows at 56 without padding.
ZOR_AT(Zor_G13_MonitorState, npara, 48);
ZOR_AT(Zor_G13_MonitorState, nparest, 52);
ZOR_AT(Zor_G13_MonitorState, kind, 56);
ZOR_AT(Zor_G13_MonitorState, series, 64);
static_assert(sizeof(Zor_G13_MonitorState) == 72, "Zor_G13_MonitorState");

ZOR_AT(Zor_G13_Options, arrays_attached, 0);
ZOR_AT(Zor_G13_Options, routine_name, 8);
ZOR_AT(Zor_G13_Options, check_word1, 16);
ZOR_AT(Zor_G13_Options, check_word2, 20);
ZOR_AT(Zor_G13_Options, cfixed, 24);
ZOR_AT(Zor_G13_Options, criteria, 28);
ZOR_AT(Zor_G13_Options, max_iter, 32);
ZOR_AT(Zor_G13_Options, alpha, 40);
ZOR_AT(Zor_G13_Options, beta, 48);
ZOR_AT(Zor_G13_Options, delta, 56);
ZOR_AT(Zor_G13_Options, gamma, 64);
ZOR_AT(Zor_G13_Options, iter, 72);
ZOR_AT(Zor_G13_Options, corr, 80);
// The dimension sits between the array and its owner here, unlike in the orders record. The owner
// needs 8-byte alignment and so starts at 96, not 92.
ZOR_AT(Zor_G13_Options, tdcorr, 88);
ZOR_AT(Zor_G13_Options, corr_owner, 96);
ZOR_AT(Zor_G13_Options, resid, 104);
ZOR_AT(Zor_G13_Options, nresid, 112);
ZOR_AT(Zor_G13_Options, resid_owner, 120);
ZOR_AT(Zor_G13_Options, input_resp, 128);
ZOR_AT(Zor_G13_Options, tdinput_resp, 136);
ZOR_AT(Zor_G13_Options, input_resp_owner, 144);
ZOR_AT(Zor_G13_Options, noise, 152);
ZOR_AT(Zor_G13_Options, noise_owner, 160);
ZOR_AT(Zor_G13_Options, lenstate, 168);
ZOR_AT(Zor_G13_Options, state, 176);
ZOR_AT(Zor_G13_Options, state_owner, 184);
ZOR_AT(Zor_G13_Options, nstate, 192);
ZOR_AT(Zor_G13_Options, print_level, 196);
ZOR_AT(Zor_G13_Options, list, 200);
ZOR_AT(Zor_G13_Options, print_fun, 208);
ZOR_AT(Zor_G13_Options, outfile, 216);
// 296 - 216 leaves 80 bytes for outfile, any padding at the end included. Changing the length of
// that buffer therefore changes the interface.
static_assert(sizeof(Zor_G13_Options) == 296, "Zor_G13_Options");
