/*
 * Gives range-checked access to the tabular results of a CCDF measurement.
 */
#include "ombrel/ccdf_blocks.h"

#include <stdexcept>
#include <string>

namespace Orvanta::RF::Pelvane::DSPLWrapper {

float CCDFResultsBlk::SixFactoryPointIndB(int p) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (p < 0 || static_cast<std::size_t>(p) >= tabularResults.size()) {
    throw std::out_of_range("CCDF tabular result " + std::to_string(p) + " does not exist (" +
                            std::to_string(tabularResults.size()) + " held)");
  }
  return tabularResults[static_cast<std::size_t>(p)];
}

}  // namespace Orvanta::RF::Pelvane::DSPLWrapper
