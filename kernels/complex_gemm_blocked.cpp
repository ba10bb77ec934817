#include "kernels/complex_gemm_blocked.h"

namespace zor {

bool zgemm_blocked(bool, bool, bool, bool, idx, idx, idx, Complex, const Complex *, idx,
                   const Complex *, idx, Complex, Complex *, idx) noexcept {
    return false;
}

}  // namespace zor
namespace zor {
ZgemmIsa zgemm_isa_supported() noexcept { return ZgemmIsa::sse2; }
ZgemmIsa zgemm_force_isa(ZgemmIsa) noexcept { return ZgemmIsa::sse2; }
ZgemmIsa zgemm_isa_in_use() noexcept { return ZgemmIsa::sse2; }
}  // namespace zor
