#include "tools/fingerprint/fingerprint.h"
namespace fingerprint {
namespace {
void none(Hash &) {}
const Entry kEntries[] = {{"d02pvc", none}};
}  // namespace
const Table kOde = {kEntries, 0};
}  // namespace fingerprint
