// Simulated settings of the adjacent-channel power measurements and the channel lists they define.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ombrel/gprf_enumerations.h"
#include "ristel/sim/acpr.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation {

namespace {

// Power of the simulated carrier in each main channel, and how far below it the first adjacent
// channel lies; each further pair lies 10 dB lower and the upper channel of a pair 1.5 dB higher
// than the lower one, so that a reader can tell them apart.
constexpr double kMainPower = -10.0;
constexpr double kMainPowerStep = -0.5;
// Relative to the power handed to Adjacent, not an absolute level: -45 dB below a main at -10 dBm
// puts L1 at -55 dBm.
constexpr double kFirstAdjacentLeakage = -45.0;
constexpr double kLeakageStep = -10.0;
constexpr double kUpperSideExcess = 1.5;

std::vector<std::string> Names(const char* const* begin, const char* const* end) {
  return {begin, end};
}

// The names come from the wrapper's table of ACPRFilterType, so the setting offers just the
// members listed there. The constructor below starts with "RootRaisedCosine", which therefore has
// to be one of them.
std::vector<std::string> FilterTypeNames() {
  std::vector<std::string> names;
  for (const auto& member : DSPLWrapper::TableOf<ACPRFilterType>().Members()) names.emplace_back(member.name);
  return names;
}

// The starting value comes before the limits. All three are doubles, so a mixed-up order would
// still compile.
std::shared_ptr<SimNumericParameter> Numeric(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, double value, double minimum,
                                             double maximum) {
  return std::make_shared<SimNumericParameter>(control, name, value, minimum, maximum);
}

std::shared_ptr<SimBooleanParameter> Boolean(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, bool value) {
  return std::make_shared<SimBooleanParameter>(control, name, value);
}

// N is deduced from the array, so a name table can grow or shrink without a separate count to keep
// in step.
template <std::size_t N>
std::shared_ptr<SimEnumParameter> Enumeration(const std::shared_ptr<SimControl>& control,
                                              const std::string& name, const char* const (&members)[N],
                                              const char* value) {
  return std::make_shared<SimEnumParameter>(control, name, Names(std::begin(members), std::end(members)),
                                            value);
}

// The channel list as the application keeps it.
class SimChannelList final : public IACPRChannelParametersCollection {
 public:
  // Holds a plain reference to the plan, which is the parameters object that creates this list.
  // The list does not keep that object alive and must not be used after it is gone.
  explicit SimChannelList(SimACPRChannelPlan& plan) : plan_(plan) {}
  std::vector<std::shared_ptr<IACPRChannelParameters>> ChannelParameters() override {
    // Asks the plan each time instead of storing channels, so the list follows the current
    // settings. The copy below converts the concrete pointers to interface pointers.
    const auto channels = plan_.Channels();
    return {channels.begin(), channels.end()};
  }

 private:
  SimACPRChannelPlan& plan_;
};

// Pair k (1 the nearest) of adjacent channels at `offset` beyond the outer main channels
// (`edge` from the centre), around main channels of power `power`: lower then upper channel.
std::shared_ptr<SimACPRChannel> Adjacent(char side, std::size_t k, double edge, double offset,
                                         double bandwidth, double power) {
  // The level depends on the pair's number, not on its offset. With power -10, pair 1 gives -55
  // dBm for L1 and -53.5 for U1; pair 2 gives -65 for L2 and -63.5 for U2. k must be at least 1,
  // since k - 1 is unsigned and would wrap at 0.
  const double leakage = kFirstAdjacentLeakage + kLeakageStep * static_cast<double>(k - 1);
  const bool upper = side == 'U';
  return std::make_shared<SimACPRChannel>(std::string(1, side) + std::to_string(k), false, false,
                                          upper ? edge + offset : -edge - offset, bandwidth,
                                          power + leakage + (upper ? kUpperSideExcess : 0.0));
}

// Lower pairs farthest first, then the mains, then the upper pairs nearest first.
std::vector<std::shared_ptr<SimACPRChannel>> Arrange(std::vector<std::shared_ptr<SimACPRChannel>> lower,
                                                     std::vector<std::shared_ptr<SimACPRChannel>> mains,
                                                     std::vector<std::shared_ptr<SimACPRChannel>> upper) {
  // Two pairs around one main come out as L2, L1, M1, U1, U2. The order matters to the results
  // code: it numbers the mains in the order it meets them, and where channels overlap the spectrum
  // takes its level from the first one in the list.
  std::vector<std::shared_ptr<SimACPRChannel>> channels(lower.rbegin(), lower.rend());
  channels.insert(channels.end(), mains.begin(), mains.end());
  channels.insert(channels.end(), upper.begin(), upper.end());
  return channels;
}

}  // namespace

// A channel is a snapshot of the settings. The plans build new ones on each call of Channels, so
// one already handed out does not follow later changes. The offset is signed and measured from the
// centre frequency, negative for channels below it.
SimACPRChannel::SimACPRChannel(std::string name, bool main, bool inactive, double offset, double bandwidth,
                               double power)
    : name_(std::move(name)),
      main_(main),
      inactive_(inactive),
      offset_(offset),
      bandwidth_(bandwidth),
      power_(power) {}
std::string SimACPRChannel::Name() const {
  return name_;
}
bool SimACPRChannel::IsMain() const {
  return main_;
}
bool SimACPRChannel::Inactive() const {
  return inactive_;
}
double SimACPRChannel::Offset() const {
  return offset_;
}
double SimACPRChannel::Bandwidth() const {
  return bandwidth_;
}
double SimACPRChannel::Power() const {
  return power_;
}

SimACPRGraph::SimACPRGraph(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      graticule_(Boolean(control, name + ".ShowGraticule", true)),
      legend_(Boolean(control, name + ".ShowTraceLegend", false)),
      readout_(Boolean(control, name + ".ShowMarkerReadout", true)),
      powerLevels_(Boolean(control, name + ".ShowPowerLevelsInGraph", true)) {}
std::shared_ptr<Shared::IBooleanParameter> SimACPRGraph::ShowGraticule() {
  return graticule_;
}
std::shared_ptr<Shared::IBooleanParameter> SimACPRGraph::ShowTraceLegend() {
  return legend_;
}
std::shared_ptr<Shared::IBooleanParameter> SimACPRGraph::ShowMarkerReadout() {
  return readout_;
}
std::shared_ptr<Shared::IBooleanParameter> SimACPRGraph::ShowPowerLevelsInGraph() {
  return powerLevels_;
}

SimACPRChannelPlan::~SimACPRChannelPlan() = default;

// The channel list gets a reference to this object while it is still under construction. That
// works because SimChannelList only stores the reference; calling Channels there would reach a
// derived class whose settings do not exist yet.
template <class Interface>
SimACPRParametersOf<Interface>::SimACPRParametersOf(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      center_(Numeric(control, name + ".CenterFrequency", 1e9, 0.0, 6.2e9)),
      span_(Numeric(control, name + ".Span", 40e6, 1e3, 110e6)),
      rbw_(Numeric(control, name + ".RBW", 30e3, 1.0, 10e6)),
      videoBandwidth_(Numeric(control, name + ".VideoBandwidth", 300e3, 1.0, 10e6)),
      stepSize_(Numeric(control, name + ".StepSize", 1e6, 1.0, 1e9)),
      chipRate_(Numeric(control, name + ".ChipRate", 3.84e6, 1e3, 100e6)),
      rolloff_(Numeric(control, name + ".RRCRolloff", 0.22, 0.0, 1.0)),
      averages_(Numeric(control, name + ".Averages", 10.0, 1.0, 10000.0)),
      frequencyScale_(Numeric(control, name + ".FrequencyScale", 40e6, 1e3, 110e6)),
      frequencyOffset_(Numeric(control, name + ".FrequencyOffset", 0.0, -55e6, 55e6)),
      verticalScale_(Numeric(control, name + ".VerticalScale", 10.0, 0.1, 20.0)),
      topOfGraph_(Numeric(control, name + ".TopOfGraph", 0.0, -200.0, 100.0)),
      videoEnable_(Boolean(control, name + ".VideoBandwidthEnable", false)),
      noiseFloor_(Boolean(control, name + ".CorrectForNoiseFloor", false)),
      resetScale_(Boolean(control, name + ".FrequencyResetScale", false)),
      frequencyAutoScale_(Boolean(control, name + ".FrequencyAutoScale", false)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      averageMode_(Enumeration(control, name + ".AverageMode", kAverageTypeNames, "Off")),
      optimization_(
          Enumeration(control, name + ".Optimization", kOptimizationNames, "OptimizeForDynamicRange")),
      tracePoints_(Enumeration(control, name + ".NumberTracePoints", kTracePointsNames, "Points801")),
      channelFilter_(std::make_shared<SimEnumParameter>(control, name + ".ChannelFilter", FilterTypeNames(),
                                                        "RootRaisedCosine")),
      graph_(std::make_shared<SimACPRGraph>(control, name + ".Graph")),
      traces_(std::make_shared<Kestra::Simulation::SimTraceCollection>(control, name + ".GenericTraces", 1)),
      channels_(std::make_shared<SimChannelList>(*this)) {
  rbw_->SetAuto(true);
  span_->SetAuto(false);
  stepSize_->SetAuto(true);
}

template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::CenterFrequency() {
  return Unless(center_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::Span() {
  return Unless(span_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::RBW() {
  return Unless(rbw_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::VideoBandwidth() {
  return Unless(videoBandwidth_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::StepSize() {
  return Unless(stepSize_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::ChipRate() {
  return Unless(chipRate_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::RRCRolloff() {
  return Unless(rolloff_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::Averages() {
  return Unless(averages_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::FrequencyScale() {
  return Unless(frequencyScale_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::FrequencyOffset() {
  return Unless(frequencyOffset_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::VerticalScale() {
  return Unless(verticalScale_);
}
template <class Interface>
std::shared_ptr<Shared::INumericParameter> SimACPRParametersOf<Interface>::TopOfGraph() {
  return Unless(topOfGraph_);
}
template <class Interface>
std::shared_ptr<Shared::IBooleanParameter> SimACPRParametersOf<Interface>::VideoBandwidthEnable() {
  return Unless(videoEnable_);
}
template <class Interface>
std::shared_ptr<Shared::IBooleanParameter> SimACPRParametersOf<Interface>::CorrectForNoiseFloor() {
  return Unless(noiseFloor_);
}
template <class Interface>
std::shared_ptr<Shared::IBooleanParameter> SimACPRParametersOf<Interface>::FrequencyResetScale() {
  return Unless(resetScale_);
}
template <class Interface>
std::shared_ptr<Shared::IBooleanParameter> SimACPRParametersOf<Interface>::FrequencyAutoScale() {
  return Unless(frequencyAutoScale_);
}
template <class Interface>
std::shared_ptr<Shared::IBooleanParameter> SimACPRParametersOf<Interface>::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
template <class Interface>
std::shared_ptr<Shared::IEnumParameterBase> SimACPRParametersOf<Interface>::AverageMode() {
  return Unless(averageMode_);
}
template <class Interface>
std::shared_ptr<Shared::IEnumParameterBase> SimACPRParametersOf<Interface>::Optimization() {
  return Unless(optimization_);
}
template <class Interface>
std::shared_ptr<Shared::IEnumParameterBase> SimACPRParametersOf<Interface>::NumberTracePoints() {
  return Unless(tracePoints_);
}
template <class Interface>
std::shared_ptr<Shared::IEnumParameterBase> SimACPRParametersOf<Interface>::ChannelFilter() {
  return Unless(channelFilter_);
}
template <class Interface>
std::shared_ptr<IACPRGraphParameters> SimACPRParametersOf<Interface>::Graph() {
  return Unless(graph_);
}
template <class Interface>
std::shared_ptr<Shared::ITraceParametersCollection> SimACPRParametersOf<Interface>::GenericTraces() {
  return Unless(traces_);
}
template <class Interface>
std::shared_ptr<IACPRChannelParametersCollection>
SimACPRParametersOf<Interface>::ChannelParametersCollection() {
  // SimChannelList is not a SimObject and carries no name, so the name to check is put together
  // here.
  return Control().IsMissing(Name() + ".ChannelParametersCollection") ? nullptr : channels_;
}
// The concrete traces, without the wrapper that GenericTraces puts around them.
template <class Interface>
std::shared_ptr<Kestra::Simulation::SimTraceCollection> SimACPRParametersOf<Interface>::SimTraces() const {
  return traces_;
}
// Collects what the results need to draw the spectrum. With the starting values, a 40 MHz span
// over 801 points, neighbouring trace points lie 40 MHz / 800 = 50 kHz apart.
template <class Interface>
SimACPRSweep SimACPRParametersOf<Interface>::Sweep() const {
  // The number of points exists only in the member name: "Points801" loses its first six
  // characters and "801" becomes 801. Each name in kTracePointsNames must keep this form, because
  // std::stoul throws when no digits follow the prefix.
  const std::string points = tracePoints_->ValueString();
  return {center_->Value(), span_->Value(), rbw_->Value(),
          static_cast<std::size_t>(std::stoul(points.substr(std::string("Points").size())))};
}

// The template's members are defined in this source file, so both versions are instantiated here
// for use elsewhere. The lines must stay below the member definitions, and a further interface
// needs a line of its own.
template class SimACPRParametersOf<IBasicACPRParameters>;
template class SimACPRParametersOf<IAdvancedACPRParameters>;

SimBasicACPRParameters::SimBasicACPRParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimACPRParametersOf(control, name),
      channelBandwidth_(Numeric(control, name + ".ChannelBandwidth", 3.84e6, 1e3, 50e6)),
      channelSpacing_(Numeric(control, name + ".ChannelSpacing", 5e6, 1e3, 50e6)),
      pairs_(Numeric(control, name + ".NumberOfPairs", 2.0, 1.0, 5.0)) {}

std::shared_ptr<Shared::INumericParameter> SimBasicACPRParameters::ChannelBandwidth() {
  return Unless(channelBandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimBasicACPRParameters::ChannelSpacing() {
  return Unless(channelSpacing_);
}
std::shared_ptr<Shared::INumericParameter> SimBasicACPRParameters::NumberOfPairs() {
  return Unless(pairs_);
}

// One main channel at the centre, with pairs at whole multiples of the spacing. The starting
// values give L2 at -10 MHz, L1 at -5 MHz, M1 at 0, U1 at 5 MHz and U2 at 10 MHz. The spacing runs
// from centre to centre, and all channels share one bandwidth.
std::vector<std::shared_ptr<SimACPRChannel>> SimBasicACPRParameters::Channels() {
  const double bandwidth = channelBandwidth_->Value();
  const double spacing = channelSpacing_->Value();
  // The cast cuts off any fraction, so 2.9 pairs count as 2.
  const auto pairs = static_cast<std::size_t>(pairs_->Value());
  std::vector<std::shared_ptr<SimACPRChannel>> lower, upper;
  for (std::size_t k = 1; k <= pairs; ++k) {
    const double offset = spacing * static_cast<double>(k);
    // The edge is 0 because the only main channel sits at the centre itself.
    lower.push_back(Adjacent('L', k, 0.0, offset, bandwidth, kMainPower));
    upper.push_back(Adjacent('U', k, 0.0, offset, bandwidth, kMainPower));
  }
  return Arrange(lower, {std::make_shared<SimACPRChannel>("M1", true, false, 0.0, bandwidth, kMainPower)},
                 upper);
}

// M1 is the only main channel here, so it is always the reference.
int SimBasicACPRParameters::ReferenceChannelNumber() {
  return 1;
}

// The starting values belong together: two inactive flags, both 0, match the main count of 2, so
// InactiveFlags has nothing to resize at first. The two pairs lie 5 and 10 MHz beyond the outer
// mains, unlike the basic set, where offsets count from the centre.
SimAdvancedACPRParameters::SimAdvancedACPRParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimACPRParametersOf(control, name),
      mainBandwidth_(Numeric(control, name + ".MainBandwidth", 3.84e6, 1e3, 50e6)),
      mainSpacing_(Numeric(control, name + ".MainSpacing", 5e6, 1e3, 50e6)),
      mainCount_(Numeric(control, name + ".MainCount", 2.0, 1.0, 12.0)),
      referenceChannel_(Numeric(control, name + ".ReferenceChannel", 0.0, 0.0, 12.0)),
      inactive_(std::make_shared<SimArrayParameter>(control, name + ".InactiveMains",
                                                    std::vector<std::int16_t>(2, 0))),
      pairs_{{5e6, 3.84e6}, {10e6, 3.84e6}} {}

std::shared_ptr<Shared::INumericParameter> SimAdvancedACPRParameters::MainBandwidth() {
  return Unless(mainBandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimAdvancedACPRParameters::MainSpacing() {
  return Unless(mainSpacing_);
}
std::shared_ptr<Shared::INumericParameter> SimAdvancedACPRParameters::MainCount() {
  return Unless(mainCount_);
}
std::shared_ptr<Shared::INumericParameter> SimAdvancedACPRParameters::ReferenceChannel() {
  return Unless(referenceChannel_);
}
std::shared_ptr<Shared::IArrayParameter> SimAdvancedACPRParameters::InactiveMains() {
  // One pointer serves for both the check and the return, since InactiveFlags may put a new array
  // in place between two calls.
  const auto flags = InactiveFlags();
  return Control().IsMissing(flags->Name()) ? nullptr : flags;
}

// Cuts off any fraction. Channels subtracts 1 from this unsigned count, so it relies on the
// setting's minimum of 1.
std::size_t SimAdvancedACPRParameters::Mains() const {
  return static_cast<std::size_t>(mainCount_->Value());
}

// The flags, resized to the current main count when that changed.
std::shared_ptr<SimArrayParameter> SimAdvancedACPRParameters::InactiveFlags() {
  // InactiveFlags takes mutex_ itself, so callers in this class call it before they lock.
  std::lock_guard lock(mutex_);
  const std::size_t count = Mains();
  // The size is adjusted only when somebody asks for the flags, not when the main count is
  // written. Going from 3 mains to 2 and back to 3 loses the third flag if the flags were read in
  // between, and keeps it otherwise.
  if (inactive_->Count() != count) {
    const auto old = inactive_->GetValue();
    std::vector<std::int16_t> flags(count, 0);
    // Flags of the mains that remain are carried over; added mains start as active.
    for (std::size_t i = 0; i < std::min(count, old.Count()); ++i) flags[i] = old[i];
    // A new array under the old name replaces the current one. A caller still holding the earlier
    // pointer writes to an array that Channels no longer reads, so InactiveMains should be fetched
    // again after a change of the main count.
    inactive_ = std::make_shared<SimArrayParameter>(SharedControl(), inactive_->Name(), std::move(flags));
  }
  return inactive_;
}

// Appends a pair, which takes the next free number: after the two starting pairs the new channels
// are L3 and U3. Nothing sorts by offset, so numbers and simulated levels follow the order of
// adding.
Shared::SetVal SimAdvancedACPRParameters::AddAdjacentPair(double offset, double bandwidth) {
  Received("AddAdjacentPair", std::to_string(offset) + "," + std::to_string(bandwidth));
  // A forced verdict is returned before any check and leaves the pairs untouched, even when the
  // verdict is Accepted.
  if (const auto forced = Control().ForcedVerdict(Name() + ".AddAdjacentPair")) return *forced;
  std::lock_guard lock(mutex_);
  // Writing the tests as !(x > 0.0) also refuses NaN, for which x <= 0.0 would be false. Infinity
  // passes that comparison and is caught by isfinite.
  if (!(offset > 0.0) || !(bandwidth > 0.0) || !std::isfinite(offset) || !std::isfinite(bandwidth))
    return Shared::SetVal::Invalid;
  // Checked after the values, so a bad offset or bandwidth yields Invalid even when the table is
  // full.
  if (pairs_.size() >= kMaximumPairs) return Shared::SetVal::AboveMaximum;
  pairs_.push_back({offset, bandwidth});
  return Shared::SetVal::Accepted;
}

// Either channel of a pair names the whole pair, so "L1" and "U1" both remove the two channels.
// Main channels and unknown names match nothing and yield Invalid.
Shared::SetVal SimAdvancedACPRParameters::DeleteAdjacentPair(const std::string& channelName) {
  Received("DeleteAdjacentPair", channelName);
  std::lock_guard lock(mutex_);
  for (std::size_t k = 1; k <= pairs_.size(); ++k) {
    if (channelName == "L" + std::to_string(k) || channelName == "U" + std::to_string(k)) {
      // The pairs behind the erased one move up and are renamed. Deleting "L1" from the starting
      // pairs leaves the 10 MHz pair, now called L1 and U1 and simulated at the level of a first
      // pair. To remove several pairs by name, start with the highest number.
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(k - 1));
      return Shared::SetVal::Accepted;
    }
  }
  return Shared::SetVal::Invalid;
}

std::vector<std::shared_ptr<SimACPRChannel>> SimAdvancedACPRParameters::Channels() {
  // Read before the lock further down, because InactiveFlags locks the same mutex.
  const auto flags = InactiveFlags()->GetValue();
  const std::size_t count = Mains();
  const double bandwidth = mainBandwidth_->Value();
  const double spacing = mainSpacing_->Value();
  // Half the distance between the first and last main, which centres the group on offset 0. A
  // single main gives an edge of 0.
  const double edge = spacing * static_cast<double>(count - 1) / 2.0;
  std::vector<std::shared_ptr<SimACPRChannel>> lower, mains, upper;
  for (std::size_t i = 0; i < count; ++i) {
    const double power = kMainPower + kMainPowerStep * static_cast<double>(i);
    // The main count is read separately from the flags and may have changed since, so an index
    // beyond the flags counts as active instead of being read.
    mains.push_back(std::make_shared<SimACPRChannel>(
        "M" + std::to_string(i + 1), true, i < flags.Count() && flags[i] != 0,
        -edge + spacing * static_cast<double>(i), bandwidth, power));
  }
  // Guards pairs_, which AddAdjacentPair and DeleteAdjacentPair change under the same mutex.
  std::lock_guard lock(mutex_);
  for (std::size_t k = 1; k <= pairs_.size(); ++k) {
    const auto& pair = pairs_[k - 1];
    // Levels start from kMainPower, the power of M1, on both sides, although the outermost upper
    // main is weaker when there are several.
    lower.push_back(Adjacent('L', k, edge, pair.offset, pair.bandwidth, kMainPower));
    upper.push_back(Adjacent('U', k, edge, pair.offset, pair.bandwidth, kMainPower));
  }
  return Arrange(lower, mains, upper);
}

// Mains count from 1. The starting value 0 matches none of them, so the results use the total
// power of the active mains instead; a number above the main count has the same effect.
int SimAdvancedACPRParameters::ReferenceChannelNumber() {
  return static_cast<int>(referenceChannel_->Value());
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation
