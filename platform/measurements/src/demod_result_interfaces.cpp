// Anchors the vtables and type information of the signal quality and demodulated signal
// interfaces in libMovrane.
#include "measurements/demodulated_signal.h"
#include "measurements/signal_quality.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

IFSKSymbolDeviation::~IFSKSymbolDeviation() = default;
IFSKSymbolDeviationCollection::~IFSKSymbolDeviationCollection() = default;
ISignalQualityResults::~ISignalQualityResults() = default;
ISignalQualityMeasurement::~ISignalQualityMeasurement() = default;
ISignalVsTimeParameters::~ISignalVsTimeParameters() = default;
IIQVsTimeParameters::~IIQVsTimeParameters() = default;
ISignalVsTimeResults::~ISignalVsTimeResults() = default;
IIQVsTimeResults::~IIQVsTimeResults() = default;
ISignalVsTimeMeasurement::~ISignalVsTimeMeasurement() = default;
IIQVsTimeMeasurement::~IIQVsTimeMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
