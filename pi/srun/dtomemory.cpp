#include "srun/dtomemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SRUN_DTO_MEMORY_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SRUN_DTO_MEMORY_DIRECT 1
#endif
#endif

#ifndef SRUN_DTO_MEMORY_DIRECT
namespace {

// Every block carries its size class in front of the caller's bytes; the header keeps the
// caller's bytes aligned as the heap's are.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // kept blocks of up to kClasses * kGranule bytes
constexpr std::size_t kUnkept = kClasses;
constexpr unsigned kKeptPerClass = 128;

struct FreeBlock {
  FreeBlock* next;
};

// This thread's kept blocks. Trivially destructible, so that reaching them needs no check of
// their initialisation; the blocks go back to the heap when the thread ends (see keep).
struct KeptBlocks {
  FreeBlock* heads[kClasses];
  unsigned counts[kClasses];
  // The blocks are gone (the thread is ending): later blocks go straight back to the heap.
  bool gone;
  // The blocks' return at the end of the thread is arranged.
  bool returnArranged;
};

thread_local KeptBlocks keptBlocks{};

// Gives this thread's kept blocks back to the heap when the thread ends.
struct KeptBlocksReturn {
  KeptBlocksReturn() = default;
  KeptBlocksReturn(const KeptBlocksReturn&) = delete;
  KeptBlocksReturn& operator=(const KeptBlocksReturn&) = delete;
  ~KeptBlocksReturn() {
    keptBlocks.gone = true;
    for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
      while (FreeBlock* block = keptBlocks.heads[sizeClass]) {
        keptBlocks.heads[sizeClass] = block->next;
        std::free(block);
      }
    }
  }
};

// Called before the thread keeps its first block.
void arrangeReturn() {
  static thread_local KeptBlocksReturn atThreadEnd;
  static_cast<void>(atThreadEnd);
  keptBlocks.returnArranged = true;
}

std::size_t sizeClassOf(std::size_t size) {
  const std::size_t granules = (size + kGranule - 1) / kGranule;
  return granules == 0 ? 0 : granules <= kClasses ? granules - 1 : kUnkept;
}

std::size_t blockBytes(std::size_t sizeClass, std::size_t size) {
  return kHeader + (sizeClass == kUnkept ? size : (sizeClass + 1) * kGranule);
}

void* withHeader(void* raw, std::size_t sizeClass) {
  *static_cast<std::size_t*>(raw) = sizeClass;
  return static_cast<char*>(raw) + kHeader;
}

}  // namespace
#endif

void* allocateDTOMemory(std::size_t size) noexcept {
#ifdef SRUN_DTO_MEMORY_DIRECT
  return ::operator new(size, std::nothrow);
#else
  if (size > SIZE_MAX - kHeader - kGranule) return nullptr;
  const std::size_t sizeClass = sizeClassOf(size);
  if (sizeClass != kUnkept && !keptBlocks.gone) {
    if (FreeBlock* block = keptBlocks.heads[sizeClass]) {
      keptBlocks.heads[sizeClass] = block->next;
      --keptBlocks.counts[sizeClass];
      return withHeader(block, sizeClass);
    }
  }
  void* raw = std::malloc(blockBytes(sizeClass, size));
  return raw != nullptr ? withHeader(raw, sizeClass) : nullptr;
#endif
}

void freeDTOMemory(void* block) noexcept {
#ifdef SRUN_DTO_MEMORY_DIRECT
  ::operator delete(block);
#else
  if (block == nullptr) return;
  void* raw = static_cast<char*>(block) - kHeader;
  const std::size_t sizeClass = *static_cast<std::size_t*>(raw);
  if (sizeClass == kUnkept || keptBlocks.gone || keptBlocks.counts[sizeClass] == kKeptPerClass) {
    std::free(raw);
    return;
  }
  if (!keptBlocks.returnArranged) arrangeReturn();
  auto* kept = static_cast<FreeBlock*>(raw);
  kept->next = keptBlocks.heads[sizeClass];
  keptBlocks.heads[sizeClass] = kept;
  ++keptBlocks.counts[sizeClass];
#endif
}
