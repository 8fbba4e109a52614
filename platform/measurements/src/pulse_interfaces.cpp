// Anchors the vtables and type information of the pulse analysis interfaces in this library.
#include "measurements/pulse.h"
#include "measurements/pulse_statistics.h"
#include "measurements/pulse_trace.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis {

// Under the Itanium C++ ABI a class's vtable and type information are emitted with its first
// virtual function that is neither pure nor inline. Defaulting the destructors out of line gives
// each interface one home in the library instead of a copy in every unit that includes its header.
IPulseMeasTime::~IPulseMeasTime() = default;
IPulseParameters::~IPulseParameters() = default;
IPulseMeasurementBase::~IPulseMeasurementBase() = default;
IResultsTableParameters::~IResultsTableParameters() = default;
ISinglePulseResultCollection::~ISinglePulseResultCollection() = default;
IResultsTableResults::~IResultsTableResults() = default;
IResultsTableMeasurement::~IResultsTableMeasurement() = default;
IPulseTrainResults::~IPulseTrainResults() = default;
IStatisticsParameters::~IStatisticsParameters() = default;
IStatisticsResults::~IStatisticsResults() = default;
IStatisticsMeasurement::~IStatisticsMeasurement() = default;
IPulseTraceParameters::~IPulseTraceParameters() = default;
IPulseTraceResults::~IPulseTraceResults() = default;
IPulseTraceMeasurement::~IPulseTraceMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis
