// The static scratch memory of one analysis: blocks taken and released last in, first out.
#pragma once

#include <cstddef>

namespace varnok {

inline constexpr std::size_t kArenaBytes = 40'000'000;
inline constexpr int kArenaMaxBlocks = 100;

class ScratchArena {
 public:
  // Hands out n bytes (rounded up to whole doubles). A block that does not fit, or a 101st live
  // block, is logged ("Stack buffer overflow", "Too many stack buffers") and fails the analysis.
  void* take(std::size_t bytes);
  template <class T>
  T* take(int count) {
    return static_cast<T*>(take(sizeof(T) * static_cast<std::size_t>(count < 0 ? 0 : count)));
  }
  // Drops the n most recently taken blocks.
  void release(int blocks);
  void reset();
  int liveBlocks() const { return blockCount_; }
  std::size_t fillLevel() const { return fill_; }
  // The highest fill level since the last clearHighestFill: the working memory of the
  // analyses in between.
  std::size_t highestFill() const { return highest_; }
  void clearHighestFill() { highest_ = fill_; }

 private:
  alignas(16) unsigned char pool_[kArenaBytes];
  std::size_t sizes_[kArenaMaxBlocks];
  std::size_t fill_ = 0;
  std::size_t highest_ = 0;
  int blockCount_ = 0;
};

ScratchArena& scratch();

// Releases, when it goes out of scope, every block taken from the arena since it was made.
// A stage makes one at its start, so it gives back exactly what it took on every way out.
class ScratchScope {
 public:
  ScratchScope() : mark_(scratch().liveBlocks()) {}
  ~ScratchScope() { scratch().release(scratch().liveBlocks() - mark_); }
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;

 private:
  int mark_;
};

}  // namespace varnok
