// The spectrogram family's maps and lookups.
#include "spectrogram_globals.h"

#include <cmath>
#include <limits>

namespace Orvanta::RF::Pelvane::Measurements::Spectrogram {

// Pairs each mnemonic with the application's name for the detector. Several names differ from
// their mnemonics, so CPEak selects "CISPRPk".
const EnumMappings SpectrogramGlobals::MapTraceDetection{
    {"AVERage", "Average"}, {"POSitive", "PositivePeak"}, {"NEGative", "NegativePeak"},
    {"CPEak", "CISPRPk"},   {"CAVerage", "CISPRAvg"},     {"QUASipeak", "CISPRQuasiPeak"}};

std::atomic<bool> SpectrogramGlobals::m_yDone{false};

std::shared_ptr<ISpectrogramMeasurement> SpectrogramGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<ISpectrogramMeasurement>(
      status, MeasurementId, "Measurement spectrogram is not a spectrogram measurement");
}

std::shared_ptr<Shared::IMarkerParameter> SpectrogramGlobals::GetMarkerParameter(ParseStatusSrun& status,
                                                                                 int number) {
  return CABase::CA.GetMarkerParameter(status, number);
}

std::shared_ptr<Shared::IMeasurementMarkerParameter> SpectrogramGlobals::GetMeasurementMarkerParameter(
    ParseStatusSrun& status, int number) {
  // Unlike the lookup by number alone above, this one also passes MeasurementId, so the marker
  // comes with its values in the spectrogram.
  return CABase::CA.GetMeasurementMarkerParameter(status, number, MeasurementId);
}

void SpectrogramGlobals::OnYChangedEvent(Shared::IMeasurementMarkerParameter*) {
  // The release store pairs with the acquire load in WaitForYChange. The sender is not looked at.
  m_yDone.store(true, std::memory_order_release);
}

std::int32_t SpectrogramGlobals::LineNumber(double selectedLine) {
  using Limits = std::numeric_limits<std::int32_t>;
  // NaN compares false with both bounds and would reach the cast, which is undefined for it.
  if (std::isnan(selectedLine)) return 0;
  // Saturating before the cast keeps it defined: 3e9 gives 2147483647.
  if (selectedLine >= static_cast<double>(Limits::max())) return Limits::max();
  if (selectedLine <= static_cast<double>(Limits::min())) return Limits::min();
  // Only in-range values arrive here; 5.9 gives 5 and -2.7 gives -2.
  return static_cast<std::int32_t>(selectedLine);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Spectrogram
