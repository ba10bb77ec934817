// Placeholder: the cases of the dense linear algebra chapters (f01, f02,
// f03, f04, f07) are written in their own change and replace this file.
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

const Table kLinalg = {nullptr, 0};

}  // namespace fingerprint
