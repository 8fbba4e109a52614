// Measurement window names.
#include "kestra/measurement_view.h"

namespace Orvanta::RF::Kestra::Shared {

// Converts between window names and measurement identifiers by cutting at the last bar or
// appending view 0: "a|b|0" gives "a|b", and a name without a bar stays whole.
std::string MeasurementViewParser::MeasurementIdentifier(const std::string& windowName) {
  const auto bar = windowName.rfind('|');
  return bar == std::string::npos ? windowName : windowName.substr(0, bar);
}

std::string MeasurementViewParser::ViewName(const std::string& measurementIdentifier) {
  return measurementIdentifier + "|0";
}

}  // namespace Orvanta::RF::Kestra::Shared
