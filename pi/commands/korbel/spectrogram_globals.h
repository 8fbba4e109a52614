// What the spectrogram handlers share: the measurement identifier, the mnemonic maps, the
// lookups of the measurement and its markers, the flag of the marker wait and the line number
// taken from the selected-line setting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kestra/markers.h"
#include "measurements/spectrogram.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "specan_globals.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::Measurements::Spectrogram {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::Required;
namespace Shared = Kestra::Shared;

// Which span "[:SENSe]:SGRam:FREQuency:SPAN:MAXimum" sets.
enum class SpanType : std::int32_t { Maximum = 0 };

class SpectrogramGlobals {
 public:
  static constexpr const char* MeasurementId = "spectrogram";
  static constexpr const char* WindowName = "spectrogram|0";
  // Keyword of the marker number (":CALCulate:SGRam:MARKer?...").
  static constexpr int MarkerKeyword = 2;
  // How long a marker move waits for the marker to obtain a value.
  static constexpr std::int64_t MarkerValueLimitMilliseconds = 5000;

  // The detectors of the spectrogram trace: the spectrum's without SAMPle.
  static const EnumMappings MapTraceDetection;
  // Trace functions, optimizations and window types are the spectrum's.
  static constexpr const EnumMappings& MapTraceProcessing = Specan::SpecanGlobals::MapTraceProcessing;
  static constexpr const EnumMappings& MapSGRAMOptimization = Specan::SpecanGlobals::MapSpectrumOptimization;
  static constexpr const EnumMappings& MapSGRAMWindow = Specan::SpecanGlobals::MapSpectrumWindow;

  // Set by OnYChangedEvent on the application's thread, read by the marker wait on the server
  // thread; process-wide, so that an event that a late raise delivers after the wait touches
  // nothing that has gone.
  static std::atomic<bool> m_yDone;

  // The running spectrogram of the selected analysis; null when there is none (CABase has set
  // 200 "Measurement not running") or when the object found is of another kind (200
  // "Measurement spectrogram is not a spectrogram measurement").
  static std::shared_ptr<ISpectrogramMeasurement> GetMeasurement(ParseStatusSrun& status);
  static std::shared_ptr<Shared::IMarkerParameter> GetMarkerParameter(ParseStatusSrun& status, int number);
  static std::shared_ptr<Shared::IMeasurementMarkerParameter> GetMeasurementMarkerParameter(
      ParseStatusSrun& status, int number);
  static void OnYChangedEvent(Shared::IMeasurementMarkerParameter* sender);

  // The line number that the selected-line setting names: truncated toward zero and saturated to
  // the 32-bit range; NaN is line 0.
  static std::int32_t LineNumber(double selectedLine);
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Spectrogram
