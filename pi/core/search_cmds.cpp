// The search and limit commands, on the selected analysis's search system and the first node of
// its current search.
#include "search_cmds.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_globals.h"
#include "solvane/cabase.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/numericdto.h"
#include "srun/stringdto.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

// The length of a source's measurement name that a feed compares.
constexpr std::size_t kMeasurementPrefix = 3;

// Each character goes through unsigned char because std::toupper is undefined for negative values,
// which a plain char can hold. The text is taken by value, so the caller's string keeps its case.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Casting the address rather than the reference makes a mismatch come back as null instead of a
// thrown std::bad_cast.
bool IsScalar(const Shared::ISearchOperation& operation) {
  return dynamic_cast<const Shared::IScalarSearchOperation*>(&operation) != nullptr;
}

// The node with the handler's own text in place of the lookup's.
std::shared_ptr<Shared::ISearchNode> Node(ParseStatusSrun& status, const char* missingText) {
  auto node = SearchGlobals::GetSearchNode(status);
  if (!node) status.setError(200, missingText);
  return node;
}

// The text of the string parameter at `index`, with the length the object reports.
std::string TextAt(DTOListSrun* parameters, int index) {
  // An absent entry and an entry of another kind both end in a null text, so one exception covers
  // the two cases.
  DTO* entry = parameters->fetch(index);
  StringBufDTO* text = entry ? entry->asStringBuf() : nullptr;
  if (!text) throw ParameterInputError("String parameter missing");
  int length = 0;
  const char* characters = text->value(length);
  // The reported length sets the size, so the copy neither depends on a terminator nor stops at an
  // embedded null character.
  return std::string(characters, static_cast<std::size_t>(length));
}

// The source that a feed names, or none. A source without both names ends the scan; one whose
// measurement name is shorter than the compared prefix does not match.
std::optional<Shared::ResultLimitInformation> FeedSource(Shared::ISearchSystem& search,
                                                         const std::string& measurement,
                                                         const std::string& result) {
  // The measurement arrives in capitals and with at least three characters, both ensured by
  // selectFeed; "SPECAN" becomes "SPE" here.
  const std::string prefix = measurement.substr(0, kMeasurementPrefix);
  for (const auto& source : search.Sources()) {
    if (!source.MeasurementName || !source.Name) break;
    if (source.MeasurementName->size() < kMeasurementPrefix) continue;
    // The result name must match in full, the measurement only by its prefix, and the first match
    // wins. With the texts "specan" and "peak", a source named "Spectrum" and "Peak" matches,
    // since "PEAK" equals "PEAK" and "SPE" equals "SPE".
    if (Capitals(*source.Name) == result &&
        Capitals(source.MeasurementName->substr(0, kMeasurementPrefix)) == prefix) {
      return source;
    }
  }
  return std::nullopt;
}

// The latest results of the current search; `missingSearchText` names a missing definition.
std::optional<std::vector<std::shared_ptr<Shared::ISearchResult>>> LatestResults(
    ParseStatusSrun& status, const char* missingSearchText) {
  auto search = SearchGlobals::GetSearchSystem(status);
  if (!search) return std::nullopt;
  auto definition = search->CurrentSearch();
  if (!definition) {
    status.setError(200, missingSearchText);
    return std::nullopt;
  }
  // Absent results are an error, while an empty list is a valid answer that the queries report as
  // false or zero.
  auto results = definition->LatestSearchResults();
  if (!results) status.setError(200, "Results are unavailable. Make sure search is enabled");
  return results;
}

// Adds up the matches of all results, so results with two and three matches give 5, and an empty
// list gives 0.
int MatchCount(const std::vector<std::shared_ptr<Shared::ISearchResult>>& results) {
  int count = 0;
  for (const auto& result : results) count += static_cast<int>(result->Matches().size());
  return count;
}

std::string Exponent(double value) {
  char text[64];
  // The returned length bounds the string, so the rest of the buffer is never read.
  const int length = formatExponentSrun(value, 6, false, text, sizeof text);
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

// Both ends use the same exponent format, so 1e6 and 2e6 give "1.000000e+006, 2.000000e+006".
std::string SearchMatchText(double begin, double end) {
  return Exponent(begin) + ", " + Exponent(end);
}

// The mnemonic is read before any lookup, and the node is changed only after every check has
// passed, so a refused command leaves the earlier operation in place.
void searchOperation(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  auto node = SearchGlobals::GetSearchNode(c.status);
  if (!node) return;
  auto search = SearchGlobals::GetSearchSystem(c.status);
  if (!search) return;
  // The operations are asked for by the node's current source, so the answer can change after
  // selectFeed.
  const auto operations = search->GetOperations(node->Source());
  if (!operations) {
    c.status.setError(200, "Search operations are unavailable");
    return;
  }
  // The mnemonic is translated through the same map that searchOperationQry hands to OutputEnum,
  // so a new operation needs its entry there to work in both directions.
  const auto name = SearchGlobals::MapSearchScalarOperation.Map.GetItem(mnemonic);
  if (operations->empty() || !name) {
    c.status.setError(200, "Operation unavailable");
    return;
  }
  node->SetSearchOperation(*name);
  c.status.setSuccess();
}

void searchOperationQry(HandlerContext& c) {
  auto node = Node(c.status, "Search Node unavailable");
  if (!node) return;
  auto operation = node->SearchOperation();
  if (!operation) {
    c.status.setError(200, "Search operation unavailable");
    return;
  }
  // OutputEnum receives the status as well as the responses, so nothing is set here afterwards.
  CABase::CA.OutputEnum(operation->Output(), SearchGlobals::MapSearchScalarOperation, c.status, c.responses);
}

// Both texts are put in capitals once here, because FeedSource converts only the names of the
// sources it scans.
void selectFeed(HandlerContext& c) {
  const std::string measurement = Capitals(TextAt(c.parameters, 0));
  const std::string result = Capitals(TextAt(c.parameters, 1));
  // Refusing short texts first guarantees FeedSource a full prefix: "SP" stops here, "SPE" goes
  // on.
  if (measurement.size() < kMeasurementPrefix) {
    c.status.setError(200, "Measurement name too short");
    return;
  }
  auto search = SearchGlobals::GetSearchSystem(c.status);
  if (!search) return;
  auto node = Node(c.status, "Search node is unavailable.");
  if (!node) return;
  // Only the presence of the operations counts here; an empty list passes, whereas searchOperation
  // refuses it.
  if (!search->GetOperations(node->Source())) {
    c.status.setError(200, "Search operations are not available");
    return;
  }
  const auto source = FeedSource(*search, measurement, result);
  if (!source) {
    c.status.setError(200, "Feed unavailable");
    return;
  }
  node->SetSource(*source);
  c.status.setSuccess();
}

// The two names are answered in the order in which selectFeed takes them, measurement first, then
// result.
void selectFeedQry(HandlerContext& c) {
  auto node = Node(c.status, "Search Node unavailable");
  if (!node) return;
  CABase::CA.OutputString(node->MeasurementName(), c.status, c.responses);
  CABase::CA.OutputString(node->ResultName(), c.status, c.responses);
  c.status.setSuccess();
}

// The file name is resolved before the node is looked up, so a bad name ends the command without
// touching the search.
void loadLimitMask(HandlerContext& c, bool load) {
  const std::string name = CABase::CA.InputString(c.parameters);
  const auto file = CABase::CA.GetFileName(name, c.status, "csv");
  if (!file || !c.status.isSuccess()) return;
  try {
    auto node = Node(c.status, "Search Node unavailable");
    if (!node) return;
    auto operation = node->SearchOperation();
    // Thrown inside the try block, this text ends up as the detail behind "Error loading file." or
    // "Error storing file.", unlike the two mask errors below, which are set directly.
    if (!operation) throw std::runtime_error("No search operation is selected");
    // The scalar test comes first so that a scalar operation gets its own text; any other
    // operation without a mask falls to the cast below.
    if (IsScalar(*operation)) {
      c.status.setError(200, "Limits Mask not enabled");
      return;
    }
    auto mask = std::dynamic_pointer_cast<Shared::IMaskSearchOperation>(operation);
    if (!mask) {
      c.status.setError(200, "Limits Mask not available");
      return;
    }
    if (auto limit = mask->LimitValue()) {
      if (load) {
        limit->Load(*file);
      } else {
        limit->Store(*file);
      }
      c.status.setSuccess();
    }
  } catch (const std::exception& failure) {
    // The general text follows the direction and the exception's own text goes along as detail.
    // Only exceptions derived from std::exception are handled here; others leave the function.
    c.status.setError(200, load ? "Error loading file." : "Error storing file.", failure.what());
  }
}

// The number is taken from the parameters before the lookups, and the limit is written only when
// the selected operation is a scalar one.
void setScalarLimit(HandlerContext& c) {
  const double limit = CABase::CA.InputDouble(c.parameters);
  auto node = Node(c.status, "Search node is unavailable.");
  if (!node) return;
  auto operation = node->SearchOperation();
  if (!operation) {
    c.status.setError(200, "Search operation is not available");
    return;
  }
  // The cast shares ownership with the operation and gives null for one of another kind, such as a
  // mask operation.
  auto scalar = std::dynamic_pointer_cast<Shared::IScalarSearchOperation>(operation);
  if (!scalar) {
    c.status.setError(200, "Scalar operation is not currently selected");
    return;
  }
  CABase::CA.SetNumericParameter(scalar->LimitValue(), limit, c.status);
}

// Follows the same chain as setScalarLimit, from node to operation to scalar limit, but reports
// the last two failures with texts of its own.
void scalarLimitQry(HandlerContext& c) {
  auto node = Node(c.status, "Search node is unavailable.");
  if (!node) return;
  auto operation = node->SearchOperation();
  if (!operation) {
    c.status.setError(200, "Node is unavailable.");
    return;
  }
  auto scalar = std::dynamic_pointer_cast<Shared::IScalarSearchOperation>(operation);
  if (!scalar) {
    c.status.setError(200, "Instrument isn't set to GT or LT.");
    return;
  }
  CABase::CA.OutputNumericParameter(scalar->LimitValue(), c.status, c.responses);
}

// Answers whether there are results at all, without looking at their matches: one result with no
// matches gives true here and 0 in pointsQry.
void failQry(HandlerContext& c) {
  if (const auto results = LatestResults(c.status, "Search definition is unavailable")) {
    CABase::CA.OutputBool(!results->empty(), c.status, c.responses);
  }
}

// Nothing is answered when LatestResults fails, since it has already dealt with the status.
void pointsQry(HandlerContext& c) {
  if (const auto results = LatestResults(c.status, "Search System is unavailable")) {
    CABase::CA.OutputInteger(MatchCount(*results), c.status, c.responses);
  }
}

// The count goes out first, so the reader knows how many texts follow: results with two and one
// matches give 3 and then three texts, in result order.
void reportQry(HandlerContext& c) {
  const auto results = LatestResults(c.status, "Search definitions unavailable");
  if (!results) return;
  CABase::CA.OutputInteger(MatchCount(*results), c.status, c.responses);
  for (const auto& result : *results) {
    for (const auto& match : result->Matches()) {
      CABase::CA.OutputString(SearchMatchText(match->Begin(), match->End()), c.status, c.responses);
    }
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
