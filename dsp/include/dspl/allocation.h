// Aligned sample buffers. Every allocator takes an element count, refuses counts above its cap
// (so that a block stays below 4 GiB) and negative counts by returning null, and never throws.
// Blocks are released with DSPLDelete.
#pragma once

#include "dspl/complex.h"
#include "dspl/export.h"

namespace DSPL {

// Alignment of every block, in bytes.
inline constexpr int kDSPLAlignment = 64;

DSPL_API unsigned char* DSPLAllocBit(int n);
DSPL_API unsigned char* DSPLAllocUInt8(int n);
DSPL_API char* DSPLAllocByte(int n);
DSPL_API short* DSPLAllocInt16(int n);
DSPL_API int* DSPLAllocInt32(int n);
DSPL_API float* DSPLAllocReal32(int n);
DSPL_API double* DSPLAllocReal64(int n);
DSPL_API Cplx32* DSPLAllocCplx32(int n);
DSPL_API Cplx64* DSPLAllocCplx64(int n);

// Releases a block of any allocator; null is ignored.
DSPL_API void DSPLDelete(void* p);

// Writes "DSPLMemoryAllocError.txt" in the current directory: the byte count that could not be
// allocated, the note (when not null) and the system's memory figures. Writes nothing when the
// file cannot be created.
DSPL_API void DumpDSPLMemoryAllocError(int bytes, const char* note);

}  // namespace DSPL
