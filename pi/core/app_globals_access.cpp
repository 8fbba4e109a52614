// The basic command set's accessors of the analyzer's external corrections and search system.
#include "app_globals.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// These accessors walk from the selected analysis's parameters to one part of them, stopping at
// the first missing link with null. GetSearchNode builds on GetSearchSystem and leaves that
// method's error in place when it fails.
std::shared_ptr<Pelvane::IExternalCorrections> AppGlobals::GetExternalCorrections(ParseStatusSrun& status) {
  const auto parameters = CABase::CA.GetSelectedPelvaneAnalysisParameters(status);
  if (!parameters) return nullptr;
  auto corrections = parameters->ExternalCorrections();
  if (!corrections) status.setError(200, "Cant get external corrections parameters");
  return corrections;
}

std::shared_ptr<Shared::ISearchSystem> SearchGlobals::GetSearchSystem(ParseStatusSrun& status) {
  const auto parameters = CABase::CA.GetSelectedPelvaneAnalysisParameters(status);
  // Parameters of another kind come back null without an error, so one is set here; with no
  // analysis selected, it follows the error the lookup has already reported.
  if (!parameters) {
    status.setError(200, "Analysis parameters are unavailable");
    return nullptr;
  }
  auto search = parameters->SearchSystem();
  if (!search) status.setError(200, "Search System is unavailable.");
  return search;
}

std::shared_ptr<Shared::ISearchNode> SearchGlobals::GetSearchNode(ParseStatusSrun& status) {
  const auto search = GetSearchSystem(status);
  if (!search) return nullptr;
  const auto definition = search->CurrentSearch();
  if (!definition) {
    status.setError(200, "Search definition is unavailable.");
    return nullptr;
  }
  const auto nodes = definition->Nodes();
  // The empty test must come first, because front() on an empty list is undefined. A null first
  // node counts as missing too.
  if (nodes.empty() || !nodes.front()) {
    status.setError(200, "Search node is unavailable.");
    return nullptr;
  }
  return nodes.front();
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
