// The external correction commands, on the selected analysis's external corrections.
#include "correction_cmds.h"

#include "basic_roots.h"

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
// Limits only the reason taken from the exception; the fixed failure text is passed beside it and
// is not cut.
constexpr std::size_t kMaxFailureText = 199;

std::vector<Pelvane::CorrectionTableElement> Elements(DTOListSrun* parameters, int count) {
  std::vector<Pelvane::CorrectionTableElement> elements;
  elements.reserve(static_cast<std::size_t>(count / 2));
  // Steps through the list in pairs, so six numbers give three elements from positions 0 and 1, 2
  // and 3, 4 and 5. The test on k + 1 keeps an unpaired last number from being read with a missing
  // partner.
  for (int k = 0; k + 1 < count; k += 2) {
    elements.emplace_back(CABase::CA.InputDouble(parameters, k), CABase::CA.InputDouble(parameters, k + 1));
  }
  return elements;
}

// Runs the table's file operation and reports its verdict; a failure is error 200 with
// `failureText` and the reason.
template <class F>
void TableFile(HandlerContext& c, const char* failureText, F&& operation) {
  const std::string name = CABase::CA.InputString(c.parameters);
  // The file name is settled before the table is looked up, so a bad name is reported first and
  // the operation never runs without both.
  const auto file = CABase::CA.GetFileName(name, c.status, "csv");
  if (!file || !c.status.isSuccess()) return;
  auto table = CorrectionTableAt(c, kMemoryEditKeyword);
  if (!table) return;
  try {
    // The operation returns a verdict that is mapped like any parameter write, while failures it
    // throws get the command's own text below.
    CABase::ParameterSetResultHandler(operation(*table, *file), c.status);
  } catch (const std::exception& failure) {
    const std::string reason(failure.what());
    c.status.setError(200, failureText, reason.substr(0, std::min(reason.size(), kMaxFailureText)).c_str());
  }
}

}  // namespace

std::shared_ptr<Pelvane::ICorrectionTable> CorrectionTableAt(HandlerContext& c, int keyword) {
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  if (!corrections) return nullptr;
  const auto tables = corrections->CorrectionTables();
  const unsigned number = KeywordSuffix(c.header, keyword);
  // Table numbers start at 1, so suffix 2 gives tables[1]. Zero is refused before the subtraction,
  // and an empty slot counts as not available.
  if (number < 1 || number > tables.size() || !tables[number - 1]) {
    c.status.setError(200, "Correction table not available");
    return nullptr;
  }
  return tables[number - 1];
}

void setExtType(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  auto corrections = AppGlobals::GetExternalCorrections(c.status);
  if (!corrections) return;
  // DATA depends on the analysis having data corrections, so it is refused here before the write;
  // other mnemonics go straight to the enumeration map.
  if (!corrections->DataCorrectionsAvailable() && mnemonic == "DATA") {
    c.status.setError(200, "Data corrections not available");
    return;
  }
  CABase::CA.SetEnumParameter(corrections->CorrectionType(), mnemonic, AppGlobals::MapExternalCorrectionType,
                              c.status);
}

void setExtEditArray(HandlerContext& c) {
  const int count = c.parameters->size();
  // A count of 2048 is refused because the list may have been cut there. The largest accepted even
  // count is 2046, which makes 1023 elements.
  if (count == 0 || count >= kListLimit) {
    c.status.setError(200, "Invalid number of table points");
    return;
  }
  if (count % 2 != 0) {
    c.status.setError(200, "You need to enter an even number of table points");
    return;
  }
  // The table is looked up after both count checks, so a wrong list is reported first and no value
  // is written for it.
  auto table = inputTable(c);
  if (!table) return;
  const auto elements = Elements(c.parameters, count);
  // All elements go to the table in one write, so a single verdict covers the whole list.
  CABase::ParameterSetResultHandler(table->Value()->SetValue(elements), c.status);
}

void loadExtEditArray(HandlerContext& c) {
  TableFile(c, "Error Loading Table",
            [](Pelvane::ICorrectionTable& table, const std::string& file) { return table.LoadTable(file); });
}

void saveExtEditArray(HandlerContext& c) {
  TableFile(c, "Error Storing Table", [](Pelvane::ICorrectionTable& table, const std::string& file) {
    table.StoreTable(file);
    // StoreTable's result is not used. Accepted maps to success, so a failed store shows only
    // through an exception, which TableFile reports.
    return Shared::SetVal::Accepted;
  });
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
