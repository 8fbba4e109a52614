// The channels of the multi-carrier measurement: inactive main channels, the reference channel
// and the adjacent pairs. The application's verdict on each write is reported.
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "acpr_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::KeywordSuffix;

namespace {

constexpr const char* kChannelsUnavailable = "Unable to access channel parameters";
constexpr const char* kReferenceUnavailable = "Channel available";

// The channel number of a name such as "M3": after at least one character that is neither a
// digit nor '-', a signed decimal number. A number too large for a long long reads as the largest
// one, which no channel has.
std::optional<long long> ChannelNumber(const std::string& name) {
  // The scan stops at the first digit or '-', so "M3" gives start 1 and the number 3, while "M-3"
  // gives -3, which setMainInactive then refuses by its range check.
  std::size_t start = 0;
  while (start < name.size() && !std::isdigit(static_cast<unsigned char>(name[start])) && name[start] != '-')
    ++start;
  // A start of 0 means there is no prefix ("3" or an empty name); a start at the end means there
  // is no number ("Main"). Both are refused as names.
  if (start == 0 || start == name.size()) return std::nullopt;
  long long number = 0;
  const auto [end, error] = std::from_chars(name.data() + start, name.data() + name.size(), number);
  // Saturating instead of giving nullopt lets the caller report an incorrect index rather than an
  // incorrect name, because the text itself was well formed.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
  // This is reached by a '-' with no digit after it, as in "M-".
  if (error != std::errc()) return std::nullopt;
  return number;
}

// When advancedParameters gives null it has already reported its own text; passing that null
// through Required reports the header's own text `missing` as well.
std::shared_ptr<ACPR::IAdvancedACPRParameters> ParametersOr(HandlerContext& c, const char* missing) {
  return Required(advancedParameters(c), c.status, missing);
}

}  // namespace

void setMainInactive(HandlerContext& c) {
  // The name is checked before the measurement is looked up, so a malformed name is reported as
  // such even when no measurement is running.
  const std::string name = CABase::CA.InputString(c.parameters);
  const auto number = ChannelNumber(name);
  if (!number) {
    c.status.setError(200, "Channel name is incorrect");
    return;
  }
  const bool inactive = CABase::CA.InputBool(c.parameters, 1);
  const auto parameters = ParametersOr(c, kChannelsUnavailable);
  const auto flags =
      MemberOf(parameters, &ACPR::IAdvancedACPRParameters::InactiveMains, c.status, kChannelsUnavailable);
  // A null `parameters` passes through MemberOf, so this one test covers a missing measurement,
  // missing parameters and missing flags.
  if (!flags) return;
  // Channel numbers count from 1 and the flags from 0. With a Count of 4, "M4" writes element 3
  // and "M5" is refused. The test below 1 is needed for "M0", which the upper bound alone would
  // let through and whose index would wrap round to a huge value.
  if (*number < 1 || static_cast<unsigned long long>(*number) > flags->Count()) {
    c.status.setError(200, "Channel index is incorrect");
    return;
  }
  CABase::ParameterSetResultHandler(
      flags->SetValueElement(static_cast<std::size_t>(*number - 1), inactive ? 1 : 0), c.status);
}

void qryMainInactive(HandlerContext& c) {
  constexpr const char* kUnavailable = "Unable to access channel information.";
  // The query reads the channel list through the general parameters, not the InactiveMains flags
  // that setMainInactive writes, because it answers with the channels' names.
  const auto measurement =
      Required(ACPRGlobals::GetMeasurement(c.status, ACPRMode::Mcpr), c.status, kUnavailable);
  const auto parameters = MemberOf(measurement, &ACPR::IACPRMeasurement::Parameters, c.status, kUnavailable);
  const auto channels =
      MemberOf(parameters, &ACPR::IACPRParameters::ChannelParametersCollection, c.status, kUnavailable);
  if (!channels) return;
  bool any = false;
  for (const auto& channel : channels->ChannelParameters()) {
    if (!channel->IsMain() || !channel->Inactive()) continue;
    any = true;
    // Each inactive main channel is an output of its own; the first output that fails ends the
    // answer.
    if (!CABase::CA.OutputString(channel->Name(), c.status, c.responses)) return;
  }
  // With no inactive main channel the query still answers, with the single word NONE.
  if (!any) CABase::CA.OutputString(std::string("NONE"), c.status, c.responses);
}

void setReferenceChannel(HandlerContext& c, ReferenceChoice choice) {
  const unsigned number = KeywordSuffix(c.header, ACPRGlobals::ReferenceChannelKeyword);
  const auto parameters = ParametersOr(c, kReferenceUnavailable);
  if (!parameters) return;
  const auto count = parameters->MainCount();
  const auto flags = parameters->InactiveMains();
  const auto reference = parameters->ReferenceChannel();
  // All three objects are fetched before any is used, so a missing one is reported before the
  // reference channel is changed.
  if (!count || !flags || !reference) {
    c.status.setError(200, kReferenceUnavailable);
    return;
  }
  // The number has to lie within both the main channel count and the flags: with 3 main channels
  // and 8 flags, MAIN4 is refused. The check runs before the choice is looked at, so it applies to
  // TOTal too.
  if (static_cast<long long>(count->Value()) < number || flags->Count() < number) {
    c.status.setError(200, "Main channel not valid");
    return;
  }
  // The setting is numeric and 0 stands for the total, so MAIN2 stores 2.0 and TOTal stores 0.0.
  // qryReferenceChannel decodes the same convention and has to change with it.
  CABase::CA.SetNumericParameter(std::static_pointer_cast<Kestra::Shared::INumericSetting>(reference),
                                 choice == ReferenceChoice::Total ? 0.0 : static_cast<double>(number),
                                 c.status);
}

void qryReferenceChannel(HandlerContext& c) {
  const auto parameters = ParametersOr(c, kReferenceUnavailable);
  const auto reference =
      MemberOf(parameters, &ACPR::IAdvancedACPRParameters::ReferenceChannel, c.status, kReferenceUnavailable);
  if (!reference) return;
  const int channel = static_cast<int>(reference->Value());
  // A stored 0 answers "Total" and a stored 2 answers "M2".
  CABase::CA.OutputString(channel == 0 ? std::string("Total") : "M" + std::to_string(channel), c.status,
                          c.responses);
}

void addAdjacentPair(HandlerContext& c) {
  const double offset = CABase::CA.InputDouble(c.parameters, 0);
  const double bandwidth = CABase::CA.InputDouble(c.parameters, 1);
  // Without parameters the lookup's own report stands; no text of this header is added, unlike in
  // deleteAdjacentPair.
  if (const auto parameters = advancedParameters(c))
    CABase::ParameterSetResultHandler(parameters->AddAdjacentPair(offset, bandwidth), c.status);
}

void deleteAdjacentPair(HandlerContext& c) {
  std::string name = CABase::CA.InputString(c.parameters);
  // The name is passed on in upper case, so its letter case in the command makes no difference.
  // The cast to unsigned char is required because toupper is undefined for negative char values.
  for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (const auto parameters = ParametersOr(c, "Unable to access measurement parameter"))
    CABase::ParameterSetResultHandler(parameters->DeleteAdjacentPair(name), c.status);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
