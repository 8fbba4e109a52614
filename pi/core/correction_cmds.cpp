// The external correction commands, on the selected analysis's external corrections.
#include "correction_cmds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app_globals.h"
#include "solvane/cabase.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

// The parameter list's limit: a list this full may have lost points.
constexpr int kListLimit = 2048;
constexpr std::size_t kMaxFailureText = 199;

// The table the EDIT suffix names (1 is the first), or null with error 200 when the application
// has no such table.
std::shared_ptr<Pelvane::ICorrectionTable> Table(HeaderSrun& header, int keyword, ParseStatusSrun& status) {
  auto corrections = AppGlobals::GetExternalCorrections(status);
  if (!corrections) return nullptr;
  const auto tables = corrections->CorrectionTables();
  const unsigned number = header.keyword(keyword)->suffix();
  if (number < 1 || number > tables.size() || !tables[number - 1]) {
    status.setError(200, "Correction table not available");
    return nullptr;
  }
  return tables[number - 1];
}

std::vector<Pelvane::CorrectionTableElement> Elements(DTOListSrun* parameters, int count) {
  std::vector<Pelvane::CorrectionTableElement> elements;
  elements.reserve(static_cast<std::size_t>(count / 2));
  for (int k = 0; k + 1 < count; k += 2) {
    elements.emplace_back(CABase::CA.InputDouble(parameters, k), CABase::CA.InputDouble(parameters, k + 1));
  }
  return elements;
}

// Runs the table's file operation and reports its verdict; a failure is error 200 with
// `failureText` and the reason.
template <class F>
void TableFile(DTOListSrun* parameters, HeaderSrun& header, ParseStatusSrun& status, const char* failureText,
               F&& operation) {
  const std::string name = CABase::CA.InputString(parameters);
  const auto file = CABase::CA.GetFileName(name, status, "csv");
  if (!file || !status.isSuccess()) return;
  auto table = Table(header, kMemoryEditKeyword, status);
  if (!table) return;
  try {
    CABase::ParameterSetResultHandler(operation(*table, *file), status);
  } catch (const std::exception& failure) {
    const std::string reason(failure.what());
    status.setError(200, failureText, reason.substr(0, std::min(reason.size(), kMaxFailureText)).c_str());
  }
}

}  // namespace

std::shared_ptr<Shared::IBooleanParameter> ExternalGainEnabled(HandlerContext& c) {
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  return corrections ? corrections->GainCorrectionEnabled() : nullptr;
}

std::shared_ptr<Shared::INumericParameter> ExternalGain(HandlerContext& c) {
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  return corrections ? corrections->GainCorrection() : nullptr;
}

std::shared_ptr<Shared::IEnumParameterBase> ExternalCorrectionType(HandlerContext& c) {
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  return corrections ? corrections->CorrectionType() : nullptr;
}

std::shared_ptr<Shared::IBooleanParameter> CorrectionTableEnabled(HandlerContext& c) {
  auto table = Table(c.header, kInputEditKeyword, c.status);
  return table ? table->Enabled() : nullptr;
}

std::shared_ptr<Shared::IStringParameter> CorrectionTableLabel(HandlerContext& c) {
  auto table = Table(c.header, kInputEditKeyword, c.status);
  return table ? table->Label() : nullptr;
}

std::shared_ptr<Shared::IEnumParameterBase> CorrectionTableInterpolation(HandlerContext& c) {
  auto table = Table(c.header, kInputEditKeyword, c.status);
  return table ? table->Interpolation() : nullptr;
}

void setExtType(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  if (!corrections) return;
  if (!corrections->DataCorrectionsAvailable() && mnemonic == "DATA") {
    c.status.setError(200, "Data corrections not available");
    return;
  }
  CABase::CA.SetEnumParameter(corrections->CorrectionType(), mnemonic, AppGlobals::MapExternalCorrectionType,
                              c.status);
}

void setExtEditLabel(HandlerContext& c) {
  const std::string label = CABase::CA.InputString(c.parameters);
  if (auto parameter = CorrectionTableLabel(c)) CABase::CA.SetStringParameter(parameter, label, c.status);
}

void queryExtEditLabel(HandlerContext& c) {
  if (auto parameter = CorrectionTableLabel(c))
    CABase::CA.OutputStringParameter(parameter, c.status, c.responses);
}

void setExtEditArray(HandlerContext& c) {
  const int count = c.parameters->size();
  if (count == 0 || count >= kListLimit) {
    c.status.setError(200, "Invalid number of table points");
    return;
  }
  if (count % 2 != 0) {
    c.status.setError(200, "You need to enter an even number of table points");
    return;
  }
  auto table = Table(c.header, kInputEditKeyword, c.status);
  if (!table) return;
  const auto elements = Elements(c.parameters, count);
  CABase::ParameterSetResultHandler(table->Value()->SetValue(elements), c.status);
}

void loadExtEditArray(HandlerContext& c) {
  TableFile(c.parameters, c.header, c.status, "Error Loading Table",
            [](Pelvane::ICorrectionTable& table, const std::string& file) { return table.LoadTable(file); });
}

void saveExtEditArray(HandlerContext& c) {
  TableFile(c.parameters, c.header, c.status, "Error Storing Table",
            [](Pelvane::ICorrectionTable& table, const std::string& file) {
              table.StoreTable(file);
              return Shared::SetVal::Accepted;
            });
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
