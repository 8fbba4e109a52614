// The channel powers of the adjacent-channel power measurements. Every object is looked up
// before a READ starts its acquisition; a READ whose wait fails answers nothing but the wait's
// error, so that stale results are never answered as fresh ones.
#include <optional>
#include <vector>

#include "acpr_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

using Kestra::PiNativeWrapperdll::CABase;
using ChannelList = std::vector<std::shared_ptr<ACPR::IACPRChannelParameters>>;

namespace {

// The objects a power answer reads: the results and the channel list of the mode's measurement.
struct PowerSources {
  std::shared_ptr<ACPR::IACPRResults> results;
  std::shared_ptr<ACPR::IACPRChannelParametersCollection> channels;
};

std::optional<PowerSources> FindSources(HandlerContext& c, ACPRMode mode) {
  const auto measurement = ACPRGlobals::GetMeasurement(c.status, mode);
  if (!measurement) return std::nullopt;
  const auto results = Required(measurement->Results(), c.status, UnableToAccessResults);
  const auto parameters =
      results ? Required(measurement->Parameters(), c.status, "Unable to access measurement parameter")
              : nullptr;
  const auto channels = MemberOf(parameters, &ACPR::IACPRParameters::ChannelParametersCollection, c.status,
                                 "Unable to access channel parameters");
  if (!channels) return std::nullopt;
  return PowerSources{results, channels};
}

// False (after reporting the wait's error) when a READ found no complete results.
bool ReadFirst(HandlerContext& c, ResultQuery query) {
  return query == ResultQuery::Fetch || CABase::CA.PerformRead(c.status);
}

// Answers the power of each channel of `picked` (channel names of the results), in order; nothing
// when the results lack any of them.
void AnswerChannelPowers(HandlerContext& c, ACPR::IACPRResults& results, const ChannelList& picked) {
  std::vector<std::shared_ptr<Kestra::Shared::IScalarResult>> powers;
  for (const auto& channel : picked) {
    powers.push_back(Required(results.GetChannelPower(channel->Name()), c.status, UnableToAccessResults));
    if (!powers.back()) return;
  }
  for (const auto& power : powers) CABase::CA.OutputDouble(power->Value(), c.status, c.responses);
}

// The reference power, for the channel list that has a main channel; nothing for one without.
void AnswerReferencePower(HandlerContext& c, ACPR::IACPRResults& results, bool hasMain) {
  if (!hasMain) return;
  if (const auto reference = Required(results.ReferencePower(), c.status, UnableToAccessResults))
    CABase::CA.OutputDouble(reference->Value(), c.status, c.responses);
}

// The adjacent channels of a symmetric list (the main channel in the middle), pair by pair from
// the nearest: the lower channel, then the upper one; indices outside the list are skipped.
ChannelList AdjacentPairs(const ChannelList& channels) {
  ChannelList pairs;
  const long count = static_cast<long>(channels.size());
  const long middle = (count - 1) / 2;
  for (long i = 1; i <= count / 2; ++i) {
    for (const long index : {middle - i, middle + i})
      if (index >= 0 && index < count && !channels[index]->IsMain()) pairs.push_back(channels[index]);
  }
  return pairs;
}

bool MiddleIsMain(const ChannelList& channels) {
  return !channels.empty() && channels[(channels.size() - 1) / 2]->IsMain();
}

bool AnyMain(const ChannelList& channels) {
  for (const auto& channel : channels)
    if (channel->IsMain()) return true;
  return false;
}

ChannelList ChannelsOfKind(const ChannelList& channels, bool main) {
  ChannelList picked;
  for (const auto& channel : channels)
    if (channel->IsMain() == main) picked.push_back(channel);
  return picked;
}

void AnswerMultiCarrierChannels(HandlerContext& c, ResultQuery query, bool main) {
  const auto sources = FindSources(c, ACPRMode::Mcpr);
  if (!sources || !ReadFirst(c, query)) return;
  AnswerChannelPowers(c, *sources->results, ChannelsOfKind(sources->channels->ChannelParameters(), main));
}

}  // namespace

void acprFetchPower(HandlerContext& c, ResultQuery query) {
  const auto sources = FindSources(c, ACPRMode::Acpr);
  if (!sources || !ReadFirst(c, query)) return;
  const auto channels = sources->channels->ChannelParameters();
  AnswerReferencePower(c, *sources->results, MiddleIsMain(channels));
  AnswerChannelPowers(c, *sources->results, AdjacentPairs(channels));
}

void acprFetchChannelPower(HandlerContext& c, ResultQuery query) {
  const auto sources = FindSources(c, ACPRMode::Acpr);
  if (!sources || !ReadFirst(c, query)) return;
  AnswerReferencePower(c, *sources->results, AnyMain(sources->channels->ChannelParameters()));
}

void mcprFetchMainPower(HandlerContext& c, ResultQuery query) {
  AnswerMultiCarrierChannels(c, query, true);
}

void mcprFetchAdjacentPower(HandlerContext& c, ResultQuery query) {
  AnswerMultiCarrierChannels(c, query, false);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
