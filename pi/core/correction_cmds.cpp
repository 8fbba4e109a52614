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

std::shared_ptr<Shared::IBooleanParameter> ExternalGainEnabled(HeaderSrun&, ParseStatusSrun& status) {
  auto corrections = AppGlobals::GetExternalCorrections(status);
  return corrections ? corrections->GainCorrectionEnabled() : nullptr;
}

std::shared_ptr<Shared::INumericParameter> ExternalGain(HeaderSrun&, ParseStatusSrun& status) {
  auto corrections = AppGlobals::GetExternalCorrections(status);
  return corrections ? corrections->GainCorrection() : nullptr;
}

std::shared_ptr<Shared::IEnumParameterBase> ExternalCorrectionType(HeaderSrun&, ParseStatusSrun& status) {
  auto corrections = AppGlobals::GetExternalCorrections(status);
  return corrections ? corrections->CorrectionType() : nullptr;
}

std::shared_ptr<Shared::IBooleanParameter> CorrectionTableEnabled(HeaderSrun& header,
                                                                  ParseStatusSrun& status) {
  auto table = Table(header, kInputEditKeyword, status);
  return table ? table->Enabled() : nullptr;
}

std::shared_ptr<Shared::IStringParameter> CorrectionTableLabel(HeaderSrun& header, ParseStatusSrun& status) {
  auto table = Table(header, kInputEditKeyword, status);
  return table ? table->Label() : nullptr;
}

std::shared_ptr<Shared::IEnumParameterBase> CorrectionTableInterpolation(HeaderSrun& header,
                                                                         ParseStatusSrun& status) {
  auto table = Table(header, kInputEditKeyword, status);
  return table ? table->Interpolation() : nullptr;
}

void setExtType(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  const std::string mnemonic = CABase::CA.InputEnum(parameters);
  auto corrections = AppGlobals::GetExternalCorrections(status);
  if (!corrections) return;
  if (!corrections->DataCorrectionsAvailable() && mnemonic == "DATA") {
    status.setError(200, "Data corrections not available");
    return;
  }
  CABase::CA.SetEnumParameter(corrections->CorrectionType(), mnemonic, AppGlobals::MapExternalCorrectionType,
                              status);
}

void setExtEditLabel(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                     ParseStatusSrun& status) {
  const std::string label = CABase::CA.InputString(parameters);
  if (auto parameter = CorrectionTableLabel(header, status))
    CABase::CA.SetStringParameter(parameter, label, status);
}

void queryExtEditLabel(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                       ParseStatusSrun& status) {
  if (auto parameter = CorrectionTableLabel(header, status))
    CABase::CA.OutputStringParameter(parameter, status, responses);
}

void setExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                     ParseStatusSrun& status) {
  const int count = parameters->size();
  if (count == 0 || count >= kListLimit) {
    status.setError(200, "Invalid number of table points");
    return;
  }
  if (count % 2 != 0) {
    status.setError(200, "You need to enter an even number of table points");
    return;
  }
  auto table = Table(header, kInputEditKeyword, status);
  if (!table) return;
  const auto elements = Elements(parameters, count);
  CABase::ParameterSetResultHandler(table->Value()->SetValue(elements), status);
}

void loadExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                      ParseStatusSrun& status) {
  TableFile(parameters, header, status, "Error Loading Table",
            [](Pelvane::ICorrectionTable& table, const std::string& file) { return table.LoadTable(file); });
}

void saveExtEditArray(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                      ParseStatusSrun& status) {
  TableFile(parameters, header, status, "Error Storing Table",
            [](Pelvane::ICorrectionTable& table, const std::string& file) {
              table.StoreTable(file);
              return Shared::SetVal::Accepted;
            });
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
