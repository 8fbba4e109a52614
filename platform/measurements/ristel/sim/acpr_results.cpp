// Results of the simulated adjacent-channel power measurements, computed for each acquisition round.
#include <cmath>

#include "ristel/sim/acpr.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation {

namespace {

constexpr double kNoiseFloor = -100.0;  // dBm in the resolution bandwidth, outside every channel
constexpr double kRipple = 0.05;        // dB by which the powers move from round to round

double PowerSum(double totalMilliwatts) {
  return 10.0 * std::log10(totalMilliwatts);
}

double Milliwatts(double dBm) {
  return std::pow(10.0, dBm / 10.0);
}

// The reference power: main channel `reference`, or the total of the active main channels (the
// noise floor when every one is inactive).
double Reference(const std::vector<std::shared_ptr<SimACPRChannel>>& channels,
                 const std::vector<double>& powers, int reference) {
  double total = 0.0;
  int main = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (!channels[i]->IsMain()) continue;
    if (++main == reference) return powers[i];
    if (!channels[i]->Inactive()) total += Milliwatts(powers[i]);
  }
  return total > 0.0 ? PowerSum(total) : kNoiseFloor;
}

// The level at frequency offset `x` from the centre: the power density of the channel that holds
// x, scaled to the resolution bandwidth, else the noise floor.
double LevelAt(double x, const std::vector<std::shared_ptr<SimACPRChannel>>& channels,
               const std::vector<double>& powers, double resolutionBandwidth) {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const auto& channel = *channels[i];
    if (std::abs(x - channel.Offset()) <= channel.Bandwidth() / 2.0)
      return std::max(kNoiseFloor, powers[i] + 10.0 * std::log10(resolutionBandwidth / channel.Bandwidth()));
  }
  return kNoiseFloor;
}

}  // namespace

SimACPRResults::SimACPRResults(std::shared_ptr<SimControl> control, std::string name,
                               SimACPRChannelPlan& plan)
    : SimObject(control, name),
      plan_(plan),
      reference_(std::make_shared<SimScalarResult>(control, name + ".ReferencePower")),
      actualRbw_(std::make_shared<SimScalarResult>(control, name + ".ActualResolutionBandwidth")),
      spectrum_(std::make_shared<SimWaveformResult>(control, name + ".SpectrumTrace")) {
  reference_->Set(0.0, 0);
  actualRbw_->Set(0.0, 0);
}

std::shared_ptr<Shared::IScalarResult> SimACPRResults::ReferencePower() {
  return Control().IsMissing(reference_->Name()) ? nullptr : reference_;
}

std::shared_ptr<Shared::IScalarResult> SimACPRResults::GetChannelPower(const std::string& channelName) {
  {
    std::lock_guard lock(mutex_);
    const auto found = channels_.find(channelName);
    if (found != channels_.end()) return found->second;
  }
  for (const auto& channel : plan_.Channels()) {
    if (channel->Name() != channelName) continue;
    auto unmeasured = std::make_shared<SimScalarResult>(SharedControl(), Name() + ".Channel." + channelName);
    unmeasured->Set(0.0, 0);
    return unmeasured;
  }
  return nullptr;
}

std::shared_ptr<Shared::IScalarResult> SimACPRResults::ActualResolutionBandwidth() {
  return Control().IsMissing(actualRbw_->Name()) ? nullptr : actualRbw_;
}

std::shared_ptr<Shared::IWaveformResult> SimACPRResults::SpectrumTrace() {
  return Control().IsMissing(spectrum_->Name()) ? nullptr : spectrum_;
}

void SimACPRResults::Produce(int round, const std::vector<std::shared_ptr<SimACPRChannel>>& channels,
                             int reference, const SimACPRSweep& sweep) {
  const double ripple = kRipple * std::sin(static_cast<double>(round));
  std::vector<double> powers;
  for (const auto& channel : channels) powers.push_back(channel->Power() + ripple);
  {
    std::lock_guard lock(mutex_);
    channels_.clear();
    for (std::size_t i = 0; i < channels.size(); ++i) {
      auto result =
          std::make_shared<SimScalarResult>(SharedControl(), Name() + ".Channel." + channels[i]->Name());
      result->Set(powers[i]);
      channels_.emplace(channels[i]->Name(), std::move(result));
    }
  }
  reference_->Set(Reference(channels, powers, reference));
  actualRbw_->Set(sweep.resolutionBandwidth);
  std::vector<Shared::WaveformPoint> trace;
  trace.reserve(sweep.points);
  for (std::size_t i = 0; i < sweep.points; ++i) {
    const double x = sweep.span * (static_cast<double>(i) / static_cast<double>(sweep.points - 1) - 0.5);
    const auto y = static_cast<float>(LevelAt(x, channels, powers, sweep.resolutionBandwidth));
    trace.push_back({sweep.centre + x, y, y});
  }
  spectrum_->Set(std::move(trace));
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation
