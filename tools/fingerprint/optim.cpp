#include "tools/fingerprint/fingerprint.h"
namespace fingerprint {
namespace {
const Entry kEntries[] = {{"e04paz", [](Hash &) {}}};
}
const Table kOptim = {kEntries, 1};
}
