#pragma once
// Some libraries this program loads (Qt's SQLite plugin among them) return with the
// upper halves of the AVX registers in use. On Intel cores every SSE instruction then
// waits on them, so code built for plain x86-64, as ours is, runs several times slower
// (the trajectory pass of a 50-hole survey three times) until something clears them.
// The heavy passes clear them on entry. It costs a cycle and changes no result: SSE
// code uses only the lower halves, which are kept.

namespace sondara {

// Clears the upper halves of the AVX registers where the processor has them.
void ClearUpperVectorState();

}  // namespace sondara
