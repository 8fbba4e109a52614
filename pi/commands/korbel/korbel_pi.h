// The plug-in class of the measurement display command set.
#pragma once

#include "solvane/ipi.h"

namespace Orvanta::RF::Pelvane::Measurements {

class PI final : public Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
