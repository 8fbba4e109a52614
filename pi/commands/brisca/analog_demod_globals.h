// What the analog demodulation handlers share: the three measurements, their identifiers and
// windows, the mnemonic maps and the lookups of the measurements.
#pragma once

#include <memory>
#include <tuple>

#include "measurements/analog_demod.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

using Kestra::PiNativeWrapperdll::EnumMappings;

// The measurement a wrapper acts on, matching the second keyword of its header.
enum GPAnalogDemodMeas : int { AM = 0, FM = 1, PM = 2 };

// The measurement interface of each GPAnalogDemodMeas.
template <GPAnalogDemodMeas M>
using MeasurementOf =
    std::tuple_element_t<M, std::tuple<IAmMeasurement, IAnalogDemodVsTimeMeasurement, IPmMeasurement>>;

class GPAnalogDemodGlobal {
 public:
  // The application's analysis type and the name remote control knows it by.
  static constexpr const char* AnalysisType = "GPAD";
  static constexpr const char* ApplicationName = "ADEMod";
  // The measurement windows by mnemonic: "AM" is "amDemod|0", and so on.
  static const EnumMappings MapGPAnalogDemod;
};

class AMFMPMGlobals {
 public:
  static constexpr const char* MeasurementIds[] = {"amDemod", "fmDemod", "pmDemod"};
  static constexpr const char* WindowNames[] = {"amDemod|0", "fmDemod|0", "pmDemod|0"};
  static constexpr const char* ParametersUnavailable = "Unable to access Measurement Parameters";
  static constexpr const char* ResultsUnavailable = "Unable to access Measurement Results";
  static constexpr const char* NoActiveMarker = "No Active Marker, so Load From Marker is unavailable ";
  // Keyword of the marker number (":CALCulate:AM:MARKer?...").
  static constexpr int MarkerKeyword = 2;

  static const EnumMappings MapCarrierAmplitudeDetect;
  static const EnumMappings MapMaxTracePoints;
  static const EnumMappings MapTraceDetection;
  static const EnumMappings MapTraceProcessing;

  // The running measurement of M in the selected analysis; null when there is none (CABase has
  // set 200 "Measurement not running") or when it is of another kind.
  template <GPAnalogDemodMeas M>
  static std::shared_ptr<MeasurementOf<M>> GetMeasurement(ParseStatusSrun& status) {
    return Kestra::PiNativeWrapperdll::MeasurementAs<MeasurementOf<M>>(status, MeasurementIds[M],
                                                                       ParametersUnavailable);
  }
};

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
