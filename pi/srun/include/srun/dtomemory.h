// Memory of data objects and of their small buffers. The parser creates and releases data
// objects for nearly every program message unit; small blocks are therefore kept, per thread
// and per size class, for the next request instead of going back to the heap. Sanitizer builds
// use the heap directly, so that they still see every use of a released object.
#pragma once

#include <cstddef>

// A block of at least size bytes, or null when memory is exhausted.
void* allocateDTOMemory(std::size_t size) noexcept;
// Gives back a block of allocateDTOMemory; null is allowed.
void freeDTOMemory(void* block) noexcept;
