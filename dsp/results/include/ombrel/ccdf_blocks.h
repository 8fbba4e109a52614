#pragma once

#include <vector>

#include "ombrel/ombrel_api.h"

namespace Orvanta::RF::Pelvane::DSPLWrapper {

// Results of a CCDF measurement. The scalar results read 999.0 until the measurement sets them.
struct OMBREL_API CCDFResultsBlk {
  static constexpr float kUnset = 999.0f;

  float avePwr = kUnset;
  float avePwrProb = kUnset;
  float peak2AveRatio = kUnset;
  std::vector<float> xData;
  std::vector<float> yData;
  std::vector<float> tabularResults;

  // Element p of tabularResults; throws std::out_of_range when there is no such element.
  float SixFactoryPointIndB(int p) const;
};

// The Gaussian reference curve drawn beside a CCDF.
struct CCDFGaussRefBlk {
  std::vector<float> xData;
  std::vector<float> yData;
};

}  // namespace Orvanta::RF::Pelvane::DSPLWrapper
