// Anchors the vtables and type information of the pulse analysis interfaces in this library.
#include "measurements/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis {

IPulseMeasTime::~IPulseMeasTime() = default;
IPulseParameters::~IPulseParameters() = default;
IPulseMeasurementBase::~IPulseMeasurementBase() = default;
IResultsTableParameters::~IResultsTableParameters() = default;
ISinglePulseResultCollection::~ISinglePulseResultCollection() = default;
IResultsTableResults::~IResultsTableResults() = default;
IResultsTableMeasurement::~IResultsTableMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis
