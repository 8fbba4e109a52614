// The data-object memory: blocks aligned as the heap's, a released small block handed out again
// to the next request of its size class, large and empty requests served, objects and buffers
// released from another thread than the one that made them.
#include "srun/dtomemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "srun/stringdto.h"

namespace {

bool aligned(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(DTOMemory, BlocksAreAlignedAndWritableToTheirSize) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17},
                                 std::size_t{512}, std::size_t{513}, std::size_t{100000}}) {
    void* block = allocateDTOMemory(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_TRUE(aligned(block)) << size;
    std::memset(block, 0x5a, size);
    freeDTOMemory(block);
  }
  freeDTOMemory(nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// Sanitizer builds use the heap directly.
#ifndef UNDER_ADDRESS_SANITIZER
TEST(DTOMemory, AReleasedSmallBlockServesTheNextRequestOfItsClass) {
  void* first = allocateDTOMemory(40);
  freeDTOMemory(first);
  EXPECT_EQ(allocateDTOMemory(33), first);  // 33 and 40 bytes share a class
  freeDTOMemory(first);
}
#endif

TEST(DTOMemory, ObjectsMadeOnOneThreadAreReleasedOnAnother) {
  auto* text = new StringBufDTO(64, 1);
  text->setValue("made here", -1, 1, 1);
  std::thread([text] {
    EXPECT_EQ(std::string(text->characters(), static_cast<std::size_t>(text->length())), "made here");
    text->deleteSelf(1);
  }).join();
  auto* again = new (std::nothrow) StringBufDTO(64, 1);
  ASSERT_NE(again, nullptr);
  again->deleteSelf(1);
}

}  // namespace
