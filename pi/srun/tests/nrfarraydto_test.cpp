/*
 * Checks how number arrays are answered and collected, and how long waveforms are sent and read in
 * chunks through a test driver. The arrays convert between stored floats and text in their output
 * format, while the waveform types carry a position from one chunk to the next.
 */
#include "srun/nrfarraydto.h"

#include "dtotesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace {

// Writes straight into the storage without a bounds check, so values must not exceed the size
// given to the array.
std::string answer(NrfArrayDTO& array, std::initializer_list<float> values) {
  int i = 0;
  for (float value : values) {
    array.data()[i++] = value;
  }
  TestDriverSrun driver;
  return respondSrun(array, driver);
}

TEST(NrfArray, StartsZeroedAndAnswersEveryNumber) {
  NrfArrayDTO array(3, EngineeringOutputSrun);
  // arraySize() counts collected elements, not capacity: it is 0 here, yet three numbers are
  // answered.
  EXPECT_EQ(array.arraySize(), 0);
  EXPECT_EQ(answer(array, {}), "0.0000,0.0000,0.0000");
}

TEST(NrfArray, AnswersInItsOutputFormat) {
  NrfArrayDTO fixed(2, FixedOutputSrun);
  EXPECT_EQ(answer(fixed, {1.5f, 2.25f}), "1.5000,2.2500");
  NrfArrayDTO integer(3, IntegerOutputSrun);
  // The integer format cuts toward zero and limits 1e30 to the largest 32-bit integer.
  EXPECT_EQ(answer(integer, {-2.7f, 2.7f, 1e30f}), "-2,2,2147483647");
  NrfArrayDTO engineering(3, EngineeringOutputSrun);
  EXPECT_EQ(answer(engineering, {1500.0f, std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::infinity()}),
            "1.5000E+3,9.9100E+037,-9.9000E+037");
}

TEST(NrfArray, CollectsOneNumberPerElementUpToItsSize) {
  NrfArrayDTO array(3, IntegerOutputSrun);
  array.beginElements();
  ParseStatusSrun status;
  for (double value : {1.4, 2.5, -2.5}) {
    array.setValue(value);
    array.storeForRepetition(status);
    ASSERT_TRUE(status.isSuccess());
  }
  array.setValue(9.0);
  array.storeForRepetition(status);
  EXPECT_EQ(OutcomeSrun::of(status), hardSrun(100, "Too much data"));
  ASSERT_EQ(array.arraySize(), 3);
  // Integer arrays store the rounded number.
  EXPECT_EQ(array.data()[0], 1.0f);
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  EXPECT_EQ(array.data()[1], 3.0f);
  EXPECT_EQ(array.data()[2], -3.0f);
}

// Writes "<byte>," for each one-byte point.
int pointTexts(int points, int, int, int bytesPerPoint, const char* source, char* text) {
  int length = 0;
  for (int p = 0; p < points; ++p) {
    length += std::snprintf(text + length, 20, "%d,", source[p * bytesPerPoint]);
  }
  return length;
}

TEST(NrfWfm, WritesTheConvertedChunksWithoutTheLastSeparator) {
  static const char raw[] = {1, 2, 3, 4, 5};
  // The answer is two runs of three points; the second starts two bytes into raw, so the 3 is sent
  // twice.
  NrfWfmDTO waveform(raw, 2, 1, 3, 1, 2, 2, pointTexts);
  TestDriverSrun driver;
  OutcomeSrun outcome;
  EXPECT_EQ(respondSrun(waveform, driver, &outcome), "1,2,3,3,4,5");
  EXPECT_EQ(outcome, okSrun());
  EXPECT_EQ(waveform.busy(), 0);
}

TEST(NrfWfmIn, ReadsTheFollowingNumbersChunkByChunk) {
  TestDriverSrun driver;
  playMessageSrun(driver, ",1, 2,3;");
  NrfWfmInDTO chunk(2, FixedOutputSrun);
  ParseStatusSrun status;
  // True means that the chunk is full and more may follow.
  EXPECT_TRUE(chunk.readMoreElements(&driver, status));
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
  EXPECT_EQ(chunk.arraySize(), 2);
  EXPECT_EQ(chunk.data()[1], 2.0f);
  // False with a good status marks the end: one number is left, stored from index 0 again, and the
  // semicolon stays unread.
  EXPECT_FALSE(chunk.readMoreElements(&driver, status));
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
  EXPECT_EQ(chunk.arraySize(), 1);
  EXPECT_EQ(chunk.data()[0], 3.0f);
  EXPECT_EQ(heldSrun(driver), ";");
}

TEST(NrfWfmIn, AnythingButANumberAfterACommaIsAnError) {
  TestDriverSrun driver;
  playMessageSrun(driver, ",1,x");
  NrfWfmInDTO chunk(4, FixedOutputSrun);
  ParseStatusSrun status;
  // An error also returns false, so the caller must look at the status to tell it from the end.
  EXPECT_FALSE(chunk.readMoreElements(&driver, status));
  EXPECT_EQ(OutcomeSrun::of(status), hardSrun(104, "Unrecognized NRf data"));
}

}  // namespace
