// Anchors the vtables and type information of the digital demodulation's symbol displays in
// libMovrane.
#include "measurements/demod_displays.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

// Defines the destructors of these display interfaces out of line. Under the Itanium C++ ABI a
// class's vtable is emitted where its first virtual function that is neither inline nor pure is
// defined. Moving such a destructor into the header would let each file that uses the class emit a
// copy of its own.
IConstellationTraceParameters::~IConstellationTraceParameters() = default;
IConstellationTraceSettings::~IConstellationTraceSettings() = default;
IConstellationParameters::~IConstellationParameters() = default;
IConstellationResults::~IConstellationResults() = default;
IConstellationMeasurement::~IConstellationMeasurement() = default;
IDiagramParameters::~IDiagramParameters() = default;
IIQDiagramParameters::~IIQDiagramParameters() = default;
IDiagramResults::~IDiagramResults() = default;
IIQDiagramResults::~IIQDiagramResults() = default;
IIQDiagramMeasurement::~IIQDiagramMeasurement() = default;
ITrellisDiagramMeasurement::~ITrellisDiagramMeasurement() = default;
IErrorVsTimeParameters::~IErrorVsTimeParameters() = default;
IErrorVsTimeResults::~IErrorVsTimeResults() = default;
IErrorVsTimeMeasurement::~IErrorVsTimeMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
