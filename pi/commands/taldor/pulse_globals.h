// What the pulse analysis command set shares: the mnemonic maps, the lookup of the parameter block
// that all pulse measurements share, and the set-up family's handlers of its own.
#pragma once

#include <memory>

#include "measurements/pulse.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
namespace Pelgrin = Orvanta::RF::Pelvane::PulseAnalysis;
namespace Shared = Orvanta::RF::Kestra::Shared;

class PulseGlobals {
 public:
  static const EnumMappings MapMeasurements;
  static const EnumMappings MapPLSSignalType;
  static const EnumMappings MapPLSFrequencyOffsetType;
  static const EnumMappings MapPLSFiftyPercentLevel;
  static const EnumMappings MapPLSPulseRiseFall;
  static const EnumMappings MapPLSPulsePointLocationMethod;
  static const EnumMappings MapPLSMeasurementFilter;
  static const EnumMappings MapPLSPulseResultType;
  static const EnumMappings MapPLSMeasTimeMethod;

  // The parameter block of the first pulse measurement of the selected analysis; null after 200
  // "Pulse measurement not running" when there is none (or after the core's error when the
  // analysis lists no measurements).
  static std::shared_ptr<Pelgrin::IPulseParameters> GetPULSeParameters(ParseStatusSrun& status);
};

// ---- Root of the getters ----
std::shared_ptr<Pelgrin::IPulseParameters> pulseParameters(HandlerContext& c);

// ---- Handlers ----

// Makes `type` the shared measurement-time type, whose verdict is not reported: the write that
// follows is what the controller asked for.
void SelectMeasTimeType(HandlerContext& c, Pelgrin::PulseMeasurementTimeType type);

// A number of a measurement-time block: the shared measurement-time type becomes `type`, then the
// number is written (MINimum and MAXimum its bounds). The query form leaves the type alone.
template <auto Getter>
void SetMeasTimeNumber(HandlerContext& c, Pelgrin::PulseMeasurementTimeType type) {
  const auto setting = Getter(c);
  if (!setting) return;
  const double value = CABase::CA.InputDouble(c.parameters, *setting);
  SelectMeasTimeType(c, type);
  CABase::CA.SetNumericParameter(setting, value, c.status);
}

// The method of a measurement-time block, as SetMeasTimeNumber.
template <auto Getter>
void SetMeasTimeMethod(HandlerContext& c, Pelgrin::PulseMeasurementTimeType type) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  const auto setting = Getter(c);
  if (!setting) return;
  SelectMeasTimeType(c, type);
  CABase::CA.SetEnumParameter(setting, mnemonic, PulseGlobals::MapPLSMeasTimeMethod, c.status);
}

// The bandwidth that the measurement filter applies: the filter's bandwidth for the Gaussian
// filter, the measurement bandwidth without a filter; no bandwidth can be set at the maximum
// real-time bandwidth.
void setFilterBandwidth(HandlerContext& c);
void qryFilterBandwidth(HandlerContext& c);

}  // namespace PulseAnalysis
