// The destructors of the object model's interfaces, defined here so that each interface's vtable
// and typeinfo live in this library only.
#include "kestra/analysis.h"
#include "kestra/analysis_chains.h"
#include "kestra/client.h"
#include "kestra/clock.h"
#include "kestra/markers.h"
#include "kestra/parameters.h"
#include "kestra/pelvane.h"
#include "kestra/reanalysis.h"
#include "kestra/records.h"
#include "kestra/results.h"
#include "kestra/search.h"
#include "kestra/status_conditions.h"
#include "kestra/system.h"
#include "kestra/traces.h"

namespace Orvanta::RF::Kestra::Shared {

// Gives each listed interface one out-of-line destructor, which makes this library the home of its
// run-time type information. Defaulting a destructor here, outside the class, makes it a
// non-inline function, so other libraries refer to this definition instead of emitting their own.
// Casts between interfaces across shared objects compare that type information, so they rely on
// its being unique. Apart from the destructors there is one small default method, the indexed read
// of a scalar result. The definitions share no state and their order does not matter.
IClock::~IClock() = default;
ISourceInstance::~ISourceInstance() = default;
IDataSettings::~IDataSettings() = default;
IRecord::~IRecord() = default;
IIQData::~IIQData() = default;
IRecordSet::~IRecordSet() = default;
IRecordSetCollection::~IRecordSetCollection() = default;
IParameter::~IParameter() = default;
IReadOnlyNumericSetting::~IReadOnlyNumericSetting() = default;
INumericSetting::~INumericSetting() = default;
INumericParameter::~INumericParameter() = default;
IBooleanParameter::~IBooleanParameter() = default;
IEnumParameterBase::~IEnumParameterBase() = default;
IStringParameter::~IStringParameter() = default;
IArrayParameter::~IArrayParameter() = default;
IScalarResult::~IScalarResult() = default;
// A scalar has one value, so the index is ignored and GetValue(0) and GetValue(7) both return
// Value(). A result that keeps several values has to override this.
double IScalarResult::GetValue(int) const {
  return Value();
}
IWaveform::~IWaveform() = default;
IWaveformResult::~IWaveformResult() = default;
IPassFailResult::~IPassFailResult() = default;
ITwoDMatrixResult::~ITwoDMatrixResult() = default;
ITraceParameters::~ITraceParameters() = default;
// Callers tell the kinds of trace apart by casting to this interface, to IMathTraceParameters or
// to ISavableTraceParameters; a failed cast means that the trace lacks the feature.
IProcessedTraceParameters::~IProcessedTraceParameters() = default;
ISavableTraceParameters::~ISavableTraceParameters() = default;
IMathTraceParameters::~IMathTraceParameters() = default;
IGraphParameters::~IGraphParameters() = default;
ITraceParametersCollection::~ITraceParametersCollection() = default;
IResultsCollectionParameter::~IResultsCollectionParameter() = default;
IStatusCondition::~IStatusCondition() = default;
IFilteredStatusConditions::~IFilteredStatusConditions() = default;
IStatusConditionsManager::~IStatusConditionsManager() = default;
IAnalysisParameters::~IAnalysisParameters() = default;
IMeasurement::~IMeasurement() = default;
IAnalysis::~IAnalysis() = default;
// Reached by a cast from IAnalysis, also from code in another shared object, which is why its type
// information has to be shared.
IAnalysisInternal::~IAnalysisInternal() = default;
IAnalysisChainParameter::~IAnalysisChainParameter() = default;
IAnalysisChains::~IAnalysisChains() = default;
IAnalyses::~IAnalyses() = default;
ISources::~ISources() = default;
ISystemOptions::~ISystemOptions() = default;
IFileNames::~IFileNames() = default;
ITransaction::~ITransaction() = default;
IStateDatabase::~IStateDatabase() = default;
IKestraSystem::~IKestraSystem() = default;
RemotableObject::~RemotableObject() = default;
IMarkerXValue::~IMarkerXValue() = default;
IExtendedMarkerResult::~IExtendedMarkerResult() = default;
IMarkerExtension::~IMarkerExtension() = default;
IMeasurementMarkerParameter::~IMeasurementMarkerParameter() = default;
IMarkerParameter::~IMarkerParameter() = default;
IMarkers::~IMarkers() = default;
INumericParameterEx::~INumericParameterEx() = default;
IAcquisitionHistoryProvider::~IAcquisitionHistoryProvider() = default;
IReAnalyze::~IReAnalyze() = default;
ISearchActions::~ISearchActions() = default;
ISearchOperation::~ISearchOperation() = default;
// A search node hands out the general ISearchOperation. Callers cast it to this interface for a
// numeric limit or to IMaskSearchOperation for a mask.
IScalarSearchOperation::~IScalarSearchOperation() = default;
ILimitMask::~ILimitMask() = default;
IMaskSearchOperation::~IMaskSearchOperation() = default;
ISearchContext::~ISearchContext() = default;
ISearchResult::~ISearchResult() = default;
ISearchNode::~ISearchNode() = default;
ISearchDefinition::~ISearchDefinition() = default;
ISearchSystem::~ISearchSystem() = default;

}  // namespace Orvanta::RF::Kestra::Shared

namespace Orvanta::RF::Pelvane {

// The same arrangement for the analyzer interfaces of the Pelvane namespace. A system is asked for
// IPelvaneSystem by a cast from IKestraSystem, so both destructors belong in one library.
IAnalysisTimingParameters::~IAnalysisTimingParameters() = default;
ICorrectionTableValue::~ICorrectionTableValue() = default;
ICorrectionTable::~ICorrectionTable() = default;
IExternalCorrections::~IExternalCorrections() = default;
IPelvaneAnalysisParameters::~IPelvaneAnalysisParameters() = default;
IGlobalHIParameters::~IGlobalHIParameters() = default;
IGlobalPIParameters::~IGlobalPIParameters() = default;
IPelvaneSystem::~IPelvaneSystem() = default;

}  // namespace Orvanta::RF::Pelvane

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The client-side interfaces follow the same rule: a new interface with a destructor declared but
// not defined in its header needs a line here, or linking fails.
IPIClient::~IPIClient() = default;
IOverlappedCommand::~IOverlappedCommand() = default;
IOverlappedCmdWaitTarget::~IOverlappedCmdWaitTarget() = default;

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
