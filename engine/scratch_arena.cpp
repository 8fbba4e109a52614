/*
 * Hands out scratch blocks from one static pool as a stack: take records each block's rounded
 * size, and release pops those sizes to lower the fill level.
 */
#include "scratch_arena.h"

#include <algorithm>

#include "run_control.h"

namespace varnok {

namespace {
constexpr std::size_t kGranule = sizeof(double);
ScratchArena theArena;
}  // namespace

ScratchArena& scratch() {
  return theArena;
}

void* ScratchArena::take(std::size_t bytes) {
  const std::size_t rounded = (bytes + kGranule - 1) / kGranule * kGranule;
  // fill_ never exceeds kArenaBytes, so this subtraction cannot wrap below zero.
  if (rounded > kArenaBytes - fill_) failAnalysis("Stack buffer overflow");
  if (blockCount_ >= kArenaMaxBlocks) failAnalysis("Too many stack buffers");
  void* block = pool_ + fill_;
  sizes_[blockCount_++] = rounded;
  fill_ += rounded;
  highest_ = std::max(highest_, fill_);
  return block;
}

void ScratchArena::release(int blocks) {
  for (; blocks > 0 && blockCount_ > 0; --blocks) fill_ -= sizes_[--blockCount_];
}

void ScratchArena::reset() {
  fill_ = 0;
  blockCount_ = 0;
}

}  // namespace varnok
