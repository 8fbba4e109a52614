// Anchors the vtables and type information of the measurement interfaces in this library.
#include "measurements/analog_demod.h"
#include "measurements/magnitude_vs_time.h"
#include "measurements/signal_vs_time.h"
#include "measurements/spectrum_analyzer.h"
#include "measurements/time_overview.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Gives the interfaces of two namespaces, the time and spectrum displays and the analog
// demodulation, their destructors in one source file. Where such a destructor is the first virtual
// function that is neither inline nor pure, the Itanium C++ ABI places the vtable and type
// information in this object file alone. An interface added to these headers with a declared
// destructor needs a line here, or linking its implementations fails.
ISignalVsTimeParameters::~ISignalVsTimeParameters() = default;
ISignalVsTimeTraceParameters::~ISignalVsTimeTraceParameters() = default;
IMagnitudeVsTimeTraces::~IMagnitudeVsTimeTraces() = default;
IMagnitudeVsTimeParameters::~IMagnitudeVsTimeParameters() = default;
IMagnitudeVsTimeResults::~IMagnitudeVsTimeResults() = default;
IMagnitudeVsTimeMeasurement::~IMagnitudeVsTimeMeasurement() = default;
ISpectrumAnalyzerTraceParameters::~ISpectrumAnalyzerTraceParameters() = default;
ISpectrumSavableTraceParameters::~ISpectrumSavableTraceParameters() = default;
ISpectrumAnalyzerTraces::~ISpectrumAnalyzerTraces() = default;
ISpectrumAnalyzerParameters::~ISpectrumAnalyzerParameters() = default;
ISpectrumAnalyzerResults::~ISpectrumAnalyzerResults() = default;
ISpectrumAnalyzerMeasurement::~ISpectrumAnalyzerMeasurement() = default;
ITimeOverviewTraces::~ITimeOverviewTraces() = default;
ITimeOverviewParameters::~ITimeOverviewParameters() = default;
ITimeOverviewResults::~ITimeOverviewResults() = default;
ITimeOverviewMeasurement::~ITimeOverviewMeasurement() = default;
IPhaseVsTimeParameters::~IPhaseVsTimeParameters() = default;
// GPDigitalDemodAnalysis has an interface of the same name. The namespaces make them unrelated
// types, so each needs its own definition.
IIQVsTimeParameters::~IIQVsTimeParameters() = default;
ISignalVsTimeResults::~ISignalVsTimeResults() = default;
IIQVsTimeResults::~IIQVsTimeResults() = default;
IPhaseVsTimeMeasurement::~IPhaseVsTimeMeasurement() = default;
IIQVsTimeMeasurement::~IIQVsTimeMeasurement() = default;
ISignalVsTimeMeasurement::~ISignalVsTimeMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::Measurements

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

// These definitions must stand inside their own namespace, because a member can only be defined in
// a namespace that encloses its class.
IAnalogDemodVsTimeParameters::~IAnalogDemodVsTimeParameters() = default;
IAmParameters::~IAmParameters() = default;
IPmParameters::~IPmParameters() = default;
IAnalogDemodVsTimeResults::~IAnalogDemodVsTimeResults() = default;
IAmResults::~IAmResults() = default;
IAmMeasurement::~IAmMeasurement() = default;
IAnalogDemodVsTimeMeasurement::~IAnalogDemodVsTimeMeasurement() = default;
IPmMeasurement::~IPmMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
