// The plug-in class of the digital demodulation command set.
#pragma once

#include "solvane/ipi.h"

namespace DigitalDemodAnalysis {

class PI final : public Orvanta::RF::Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override;
};

}  // namespace DigitalDemodAnalysis
