// Anchors the vtables and type information of the spurious-search interfaces here.
#include "ristel/spurious.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

// Defines the destructors of the spurious-search interfaces once, out of line. The range interface
// belongs to the enclosing namespace, so its definition has to stand before Spurious is opened;
// from inside that namespace it would not compile.
IMeasurementRange::~IMeasurementRange() = default;

namespace Spurious {

ISpuriousScaleParameters::~ISpuriousScaleParameters() = default;
ISpuriousTraceParameters::~ISpuriousTraceParameters() = default;
ISpuriousMeasurementRange::~ISpuriousMeasurementRange() = default;
ISpuriousMeasurementRangeCollection::~ISpuriousMeasurementRangeCollection() = default;
ISpuriousParameters::~ISpuriousParameters() = default;
ILimitTestResult::~ILimitTestResult() = default;
ISpurious::~ISpurious() = default;
ISpurii::~ISpurii() = default;
ISpuriousResults::~ISpuriousResults() = default;
ISpuriousMeasurement::~ISpuriousMeasurement() = default;

}  // namespace Spurious

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
