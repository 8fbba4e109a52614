// The phosphor bitmap answer: the cells are read under the result's lock, answered as one
// little-endian block of floats in density mode or of 16-bit counts otherwise, and the lock is
// released on every path, a refused answer and a bitmap too large for a block included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "lmsa_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/blockdto.h"
#include "srun/dtolist.h"

namespace {

using Orvanta::RF::Pelvane::Measurements::ILMSABitmapResult;
using Orvanta::RF::Pelvane::Measurements::LMSA::OutputBitmapResult;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// A bitmap that notes whether its cells were read while its lock was held (seen from another
// thread, as the application's producer would see it).
class RecordingBitmap final : public ILMSABitmapResult {
 public:
  std::unique_lock<std::mutex> GetLock() override { return std::unique_lock<std::mutex>(lock_); }
  void GetReadOnlyReferenceToValue(std::span<const float>& cells) const override {
    Note();
    cells = oversized ? std::span<const float>(densities.data(), std::size_t{1} << 30) : densities;
  }
  void GetReadOnlyReferenceToValue(std::span<const std::uint16_t>& cells) const override {
    Note();
    cells = hits;
  }
  bool DensityMode() const override { return densityMode; }

  bool HeldElsewhere() const {
    return std::async(std::launch::async,
                      [this] {
                        if (!lock_.try_lock()) return true;
                        lock_.unlock();
                        return false;
                      })
        .get();
  }

  bool densityMode = false;
  bool oversized = false;
  std::vector<float> densities{0.5f, -1.25f, 3.0e-3f};
  std::vector<std::uint16_t> hits{1, 0x1234, 0xffff};
  mutable int reads = 0;
  mutable int readsUnderLock = 0;

 private:
  void Note() const {
    ++reads;
    if (HeldElsewhere()) ++readsUnderLock;
  }
  mutable std::mutex lock_;
};

class BitmapAnswer : public testing::Test {
 protected:
  ~BitmapAnswer() override { responses.releaseAll(); }

  std::vector<unsigned char> AnsweredBytes() const {
    EXPECT_EQ(responses.size(), 1);
    int capacity = 0, length = 0;
    const char* data = static_cast<BlockDTO*>(responses.fetch(0))->value(capacity, length);
    return std::vector<unsigned char>(data, data + length);
  }

  RecordingBitmap bitmap;
  DTOListSrun responses;
  ParseStatusSrun status;
};

TEST_F(BitmapAnswer, HitCountsAsLittleEndianWordsUnderTheLock) {
  OutputBitmapResult(bitmap, status, &responses);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(AnsweredBytes(), (std::vector<unsigned char>{0x01, 0x00, 0x34, 0x12, 0xff, 0xff}));
  EXPECT_EQ(bitmap.readsUnderLock, bitmap.reads);
  EXPECT_FALSE(bitmap.HeldElsewhere());
}

TEST_F(BitmapAnswer, DensityCellsAsLittleEndianFloats) {
  bitmap.densityMode = true;
  OutputBitmapResult(bitmap, status, &responses);
  EXPECT_EQ(Outcome::of(status), success());
  std::vector<unsigned char> expected;
  for (const float cell : bitmap.densities) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &cell, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<unsigned char>(bits >> shift));
  }
  EXPECT_EQ(AnsweredBytes(), expected);
  EXPECT_EQ(bitmap.readsUnderLock, 1);
}

TEST_F(BitmapAnswer, RefusedAnswerReleasesTheLock) {
  for (int i = 0; i < DTOListSrun::capacity; ++i) responses.addInt(i, status);
  OutputBitmapResult(bitmap, status, &responses);
  EXPECT_EQ(Outcome::of(status).code, 100);
  EXPECT_FALSE(bitmap.HeldElsewhere());
}

TEST_F(BitmapAnswer, BitmapTooLargeForABlockIsAnErrorAndReleasesTheLock) {
  bitmap.densityMode = true;
  bitmap.oversized = true;
  OutputBitmapResult(bitmap, status, &responses);
  EXPECT_EQ(Outcome::of(status), error(200, "Bitmap is too large to answer"));
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(bitmap.HeldElsewhere());
}

}  // namespace
