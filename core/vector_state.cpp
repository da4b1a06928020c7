/*
 * On x86-64 GCC or Clang builds, clears the AVX upper halves when the processor has AVX; elsewhere
 * it does nothing.
 */
#include "vector_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace sondara {
namespace {

__attribute__((target("avx"))) void ZeroUpperHalves() { _mm256_zeroupper(); }

bool HasAvx() {
    // Detected once, on the first call.
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx") != 0);
    return has;
}

}  // namespace

void ClearUpperVectorState() {
    if (HasAvx()) ZeroUpperHalves();
}

}  // namespace sondara
#else
namespace sondara {
void ClearUpperVectorState() {}
}  // namespace sondara
#endif
