// The shared lookups of the basic command set.
#include "basic_lookups.h"

#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {
// These lookups start from CABase's system or selected analysis and narrow it to the interface a
// handler needs. A failed dynamic cast and a null source both give null, so one test covers the
// two cases.
constexpr const char* kHistoryUnsupported = "Acquisition history not supported";
}

std::shared_ptr<Pelvane::IGlobalHIParameters> GetGlobalHIParameters(ParseStatusSrun& status) {
  auto system = std::dynamic_pointer_cast<Pelvane::IPelvaneSystem>(CABase::CA.GetSystem(status));
  if (!system) return nullptr;
  auto parameters = system->GlobalHIParameters();
  if (!parameters) status.setError(200, "HI Parameters not found");
  return parameters;
}

std::shared_ptr<Shared::IReAnalyze> GetReanalysis(ParseStatusSrun& status) {
  auto reanalysis =
      std::dynamic_pointer_cast<Shared::IReAnalyze>(CABase::CA.GetSelectedAnalysisParameters(status));
  // This is also reached when no analysis is selected, in which case it follows the error already
  // set by the lookup.
  if (!reanalysis) status.setError(200, "AcqHistory not supported.");
  return reanalysis;
}

int GetEarliestFrameId(int acquisition, ParseStatusSrun& status) {
  auto parameters = CABase::CA.GetSelectedAnalysisParameters(status);
  if (!parameters) return -1;
  auto history = parameters->AcquisitionHistoryProvider();
  if (!history) {
    status.setError(200, kHistoryUnsupported);
    return -1;
  }
  // The acquisition number is first turned into a record set id, and that id fetches the
  // acquisition's information. The frame number is element 3, so the information must hold at
  // least four elements.
  const int recordSet = history->GetRecordSetId(acquisition, 1, Shared::WhichRecordSetId::ForAcquisition);
  return history->GetAcquisitionInformation(recordSet)[3];
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
