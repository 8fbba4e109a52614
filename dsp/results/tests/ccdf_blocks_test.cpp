/*
 * Checks that CCDF result blocks start unset and empty, and that tabular results are read by index
 * with a range check.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ombrel/ombrel.h"

namespace {

using Orvanta::RF::Pelvane::DSPLWrapper::CCDFGaussRefBlk;
using Orvanta::RF::Pelvane::DSPLWrapper::CCDFResultsBlk;

TEST(CCDFBlocks, StartUnsetAndEmpty) {
  const CCDFResultsBlk results;
  EXPECT_EQ(results.avePwr, 999.0f);
  EXPECT_EQ(results.avePwrProb, 999.0f);
  EXPECT_EQ(results.peak2AveRatio, 999.0f);
  EXPECT_TRUE(results.xData.empty());
  EXPECT_TRUE(results.yData.empty());
  EXPECT_TRUE(results.tabularResults.empty());

  const CCDFGaussRefBlk reference;
  EXPECT_TRUE(reference.xData.empty());
  EXPECT_TRUE(reference.yData.empty());
}

TEST(CCDFBlocks, SixFactoryPointIndBReadsTheTabularResult) {
  CCDFResultsBlk results;
  results.tabularResults = {3.5f, 6.25f, 8.0f, 9.5f, 10.75f, 11.5f};
  // All six indexes are read, so both the first and the last element are covered.
  for (int p = 0; p < 6; ++p) EXPECT_EQ(results.SixFactoryPointIndB(p), results.tabularResults[p]);
}

TEST(CCDFBlocks, SixFactoryPointIndBRejectsAMissingPoint) {
  CCDFResultsBlk results;
  // With no results held, even index 0 is out of range.
  EXPECT_THROW(results.SixFactoryPointIndB(0), std::out_of_range);
  results.tabularResults = {1.0f, 2.0f};
  // Index 2 is the first one past two elements; -1 tests the lower bound.
  EXPECT_THROW(results.SixFactoryPointIndB(2), std::out_of_range);
  EXPECT_THROW(results.SixFactoryPointIndB(-1), std::out_of_range);
}

}  // namespace
