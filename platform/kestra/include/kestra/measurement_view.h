// Names of measurement windows: the measurement identifier followed by "|0".
#pragma once

#include <string>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API MeasurementViewParser {
 public:
  // The identifier part of a window name: the text before its last '|', or the whole name when it
  // has none.
  static std::string MeasurementIdentifier(const std::string& windowName);
  // The window name of a measurement identifier.
  static std::string ViewName(const std::string& measurementIdentifier);
};

}  // namespace Orvanta::RF::Kestra::Shared
