// The plug-in class of the RF analysis command set.
#pragma once

#include "solvane/ipi.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

class PI final : public Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
