// The digital demodulation settings that do something of their own: the measurement-window
// query, the sync word, the wireless-standard preset, and the symbol map and user filters that
// the application loads from files.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "digital_demod_family.h"

namespace DigitalDemodAnalysis {

namespace {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPSyncWordParameter;

constexpr int kWordBytes = 4;

// The i-th little-endian 32-bit signed word of `bytes`.
std::int32_t WordAt(const char* bytes, int i) {
  std::uint32_t word = 0;
  for (int b = kWordBytes - 1; b >= 0; --b)
    word = (word << 8) | static_cast<unsigned char>(bytes[i * kWordBytes + b]);
  return static_cast<std::int32_t>(word);
}

void PutWord(std::int32_t value, char* bytes) {
  const auto word = static_cast<std::uint32_t>(value);
  for (int b = 0; b < kWordBytes; ++b) bytes[b] = static_cast<char>((word >> (8 * b)) & 0xFF);
}

bool FitsSymbol(std::int32_t word) {
  return word >= std::numeric_limits<std::int16_t>::min() && word <= std::numeric_limits<std::int16_t>::max();
}

std::shared_ptr<IGPSyncWordParameter> SyncWordOf(const std::shared_ptr<IGPDigitalDemodParameters>& parameters,
                                                 ParseStatusSrun& status) {
  return MemberOf(parameters, &IGPDigitalDemodParameters::SyncWord, status, "Sync word is not available");
}

// The application's full name of the file that the command names, with `extension` unless it
// has one; empty (the reason reported) when there is none.
std::string FileNameOf(HandlerContext& c, const char* extension) {
  const std::string text = CABase::CA.InputString(c.parameters);
  return CABase::CA.GetFileName(text, c.status, extension).value_or(std::string());
}

using FilterMember = std::shared_ptr<IGPUserFilter> (IGPUserFilters::*)();

constexpr FilterMember kMeasurementFilters[] = {
    &IGPUserFilters::UserMeasFilter1, &IGPUserFilters::UserMeasFilter2, &IGPUserFilters::UserMeasFilter3};
constexpr FilterMember kReferenceFilters[] = {
    &IGPUserFilters::UserRefFilter1, &IGPUserFilters::UserRefFilter2, &IGPUserFilters::UserRefFilter3};

// Hands the file that the command names (default extension "csv") to the user filter that
// `member` selects; the file name is resolved before the analysis is looked up.
void LoadFilter(HandlerContext& c, FilterMember member) {
  const std::string fileName = FileNameOf(c, "csv");
  if (fileName.empty() || member == nullptr) return;
  const auto filters =
      MemberOf(GPDemodGlobals::GetGPDDAnalysis(c.status), &IGPDigitalDemodParameters::UserFilters, c.status,
               "User filters are not available");
  const auto filter = MemberOf(filters, member, c.status, "User filter is not available");
  const auto file = MemberOf(filter, &IGPUserFilter::FileName, c.status, "User filter file is not available");
  if (file) CABase::CA.SetStringParameter(file, fileName, c.status);
}

// User filter 1 to 3 of `filters` by the suffix of keyword `keyword`; null for any other suffix.
FilterMember NumberedFilter(HandlerContext& c, const FilterMember (&filters)[3], int keyword) {
  const unsigned number = Orvanta::RF::Kestra::PiNativeWrapperdll::KeywordSuffix(c.header, keyword);
  return number >= 1 && number <= 3 ? filters[number - 1] : nullptr;
}

}  // namespace

void setSynchWord(HandlerContext& c) {
  const auto parameters = GPDemodGlobals::GetGPDDAnalysis(c.status);
  if (!parameters) return;
  std::array<char, GPDemodGlobals::SyncWordBytes> block{};
  int length = 0;
  CABase::CA.InputBlock(c.parameters, block.data(), GPDemodGlobals::SyncWordBytes, length);
  std::vector<std::int16_t> symbols;
  for (int i = 0; i < length / kWordBytes; ++i) {
    const std::int32_t word = WordAt(block.data(), i);
    if (!FitsSymbol(word)) {
      c.status.setError(222, "Data out of range");
      return;
    }
    symbols.push_back(static_cast<std::int16_t>(word));
  }
  if (const auto syncWord = SyncWordOf(parameters, c.status))
    CABase::ParameterSetResultHandler(
        syncWord->SetValue(Shared::KestraArray<std::int16_t>(std::move(symbols))), c.status);
}

void qrySynchWord(HandlerContext& c) {
  const auto syncWord = SyncWordOf(GPDemodGlobals::GetGPDDAnalysis(c.status), c.status);
  if (!syncWord) return;
  const auto symbols = syncWord->GetValue();
  const std::size_t count = std::min<std::size_t>(symbols.Count(), GPDemodGlobals::MaxSyncWordLength);
  std::vector<char> block(count * kWordBytes);
  for (std::size_t i = 0; i < count; ++i) PutWord(symbols[i], block.data() + i * kWordBytes);
  CABase::CA.OutputBlock(block.data(), static_cast<int>(block.size()), c.status, c.responses);
}

void setPreset(HandlerContext& c) {
  const std::string standard = CABase::CA.InputString(c.parameters);
  const auto parameters = GPDemodGlobals::GetGPDDAnalysis(c.status);
  if (parameters && !parameters->PresetWirelessStandardWithoutFire(standard))
    c.status.setError(200, "Standard not supported");
}

void setUserSymMapFilenameAndEnable(HandlerContext& c) {
  const auto symbolMap = MemberOf(gpddNoAccess(c), &IGPDigitalDemodParameters::UserSymbolMapParameters,
                                  c.status, "Unable to access parameters");
  if (!symbolMap) return;
  const std::string fileName = FileNameOf(c, "txt");
  if (fileName.empty()) return;
  const auto loaded = MemberOf(symbolMap, &IGPUserSymbolMapParameters::UserInputSymbolMapFilenameForPIMMEMory,
                               c.status, "Unable to access parameters");
  if (loaded) CABase::CA.SetStringParameter(loaded, fileName, c.status);
}

void loadMeasFilter(HandlerContext& c, int keyword) {
  LoadFilter(c, NumberedFilter(c, kMeasurementFilters, keyword));
}

void loadMeasOtherFilter(HandlerContext& c) {
  LoadFilter(c, &IGPUserFilters::UserMeasFilterOther);
}

void loadRefFilter(HandlerContext& c, int keyword) {
  LoadFilter(c, NumberedFilter(c, kReferenceFilters, keyword));
}

void loadRefOtherFilter(HandlerContext& c) {
  LoadFilter(c, &IGPUserFilters::UserRefFilterOther);
}

}  // namespace DigitalDemodAnalysis
