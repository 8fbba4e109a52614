// Which power units are logarithmic.
#include "kestra/pelvane.h"

namespace Orvanta::RF::Pelvane {

bool PowerUnitsFormatHelper::LogScale(const std::string& powerUnit) {
  return powerUnit.rfind("dB", 0) == 0;
}

}  // namespace Orvanta::RF::Pelvane
