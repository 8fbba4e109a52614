// A separate shared object, built with hidden visibility like every deliverable, that views
// object-model interfaces as other interfaces of the same object.
#include "kestra/analysis.h"
#include "kestra/pelvane.h"

using namespace Orvanta::RF;

extern "C" __attribute__((visibility("default"))) bool KestraProbeIsReAnalyze(
    Kestra::Shared::IAnalysisParameters* p) {
  return dynamic_cast<Kestra::Shared::IReAnalyze*>(p) != nullptr;
}

extern "C" __attribute__((visibility("default"))) bool KestraProbeIsPelvaneSystem(
    Kestra::Shared::IKestraSystem* s) {
  return dynamic_cast<Pelvane::IPelvaneSystem*>(s) != nullptr;
}

extern "C" __attribute__((visibility("default"))) bool KestraProbeIsAnalysisInternal(
    Kestra::Shared::IAnalysis* a) {
  return dynamic_cast<Kestra::Shared::IAnalysisInternal*>(a) != nullptr;
}
