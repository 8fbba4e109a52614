// The objects from which the basic command set's getters start; each reports its own error into
// the handler's status and answers null, and the getter then reports nothing more.
#pragma once

#include <memory>

#include "app_globals.h"
#include "basic_lookups.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

inline constexpr int kInputEditKeyword = 3;
inline constexpr int kMemoryEditKeyword = 4;

inline std::shared_ptr<Pelvane::IGlobalHIParameters> globalSettings(HandlerContext& c) {
  return GetGlobalHIParameters(c.status);
}
inline std::shared_ptr<Pelvane::IExternalCorrections> externalCorrections(HandlerContext& c) {
  return AppGlobals::GetExternalCorrections(c.status);
}
inline std::shared_ptr<Shared::ISearchSystem> searchSystem(HandlerContext& c) {
  return SearchGlobals::GetSearchSystem(c.status);
}
// The correction table that the suffix of keyword `keyword` names (1 is the first); 200
// "Correction table not available" when the application has no such table.
std::shared_ptr<Pelvane::ICorrectionTable> CorrectionTableAt(HandlerContext& c, int keyword);
inline std::shared_ptr<Pelvane::ICorrectionTable> inputTable(HandlerContext& c) {
  return CorrectionTableAt(c, kInputEditKeyword);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
