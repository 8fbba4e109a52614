// The plug-in class of the analog demodulation command set.
#pragma once

#include "solvane/ipi.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

class PI final : public Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override;
};

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
