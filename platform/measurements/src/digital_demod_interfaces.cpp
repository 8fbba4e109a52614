// Anchors the vtables and type information of the digital demodulation interfaces in libMovrane.
#include "measurements/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

IGPSyncWordParameter::~IGPSyncWordParameter() = default;
IGPUserSymbolMapParameters::~IGPUserSymbolMapParameters() = default;
IGPUserFilter::~IGPUserFilter() = default;
IGPUserFilters::~IGPUserFilters() = default;
IGPDigitalDemodParameters::~IGPDigitalDemodParameters() = default;
IGPDigitalDemodMeasurementBase::~IGPDigitalDemodMeasurementBase() = default;
ISymbolTableResults::~ISymbolTableResults() = default;
ISymbolTableMeasurement::~ISymbolTableMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
