// Anchors the vtables and type information of the phosphor spectrum interfaces in this library.
#include "measurements/lmsa.h"

namespace Orvanta::RF::Pelvane::Measurements {

ILMSATraceParameters::~ILMSATraceParameters() = default;
ILMSABitmapParameters::~ILMSABitmapParameters() = default;
ILMSATraces::~ILMSATraces() = default;
IAudioDemodParameters::~IAudioDemodParameters() = default;
ILMSAParameters::~ILMSAParameters() = default;
ILMSABitmapResult::~ILMSABitmapResult() = default;
ILMSAResults::~ILMSAResults() = default;
ILMSAMeasurement::~ILMSAMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::Measurements
