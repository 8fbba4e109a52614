// What every simulated measurement shares: its identifier and the analysis it runs in, following
// the result collection whose completion ends each of its acquisition rounds, counting the rounds
// it has produced, and joining the analysis with its window opened.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/results.h"
#include "kestra/sim/system.h"

namespace Orvanta::RF::Kestra::Simulation {

// A measurement's acquisition rounds: while this object and the measurement live, each completion
// of the followed collection lets the measurement produce the round's results.
class SimAcquisitionRounds {
 public:
  SimAcquisitionRounds() = default;
  SimAcquisitionRounds(const SimAcquisitionRounds&) = delete;
  SimAcquisitionRounds& operator=(const SimAcquisitionRounds&) = delete;
  ~SimAcquisitionRounds() {
    if (collection_) collection_->ResultsComplete().Remove(token_);
  }

  // Calls `produce` with the measurement at each completion of `collection`, unless the
  // measurement is gone by then.
  template <class Measurement, class Produce>
  void Follow(std::shared_ptr<SimResultsCollection> collection,
              const std::shared_ptr<Measurement>& measurement, Produce produce) {
    collection_ = std::move(collection);
    std::weak_ptr<Measurement> weak = measurement;
    token_ = collection_->ResultsComplete().Add([weak, produce](Shared::IResultsCollectionParameter*) {
      if (auto self = weak.lock()) std::invoke(produce, *self);
    });
  }

  // Counts one more round produced and answers its number, 1 for the first.
  int Next() { return produced_.fetch_add(1) + 1; }
  // Rounds produced so far.
  int Produced() const { return produced_.load(); }

 private:
  std::shared_ptr<SimResultsCollection> collection_;
  Shared::EventToken token_{};
  std::atomic<int> produced_{0};
};

// A simulated measurement of the kind `Interface`: named "<analysis>.<identifier>", never
// optimized, an overview only when made as one.
template <class Interface>
class SimMeasurementOf : public SimObject, public Interface {
 public:
  std::string MeasurementIdentifier() const override { return identifier_; }
  bool Optimized() const override { return false; }
  bool IsOverview() const override { return overview_; }
  std::shared_ptr<Shared::IAnalysisParameters> Analysis() override { return analysis_.lock(); }
  // Rounds whose results this measurement has produced.
  int Acquisitions() const { return rounds_.Produced(); }

 protected:
  SimMeasurementOf(std::shared_ptr<SimControl> control, std::string name, std::string identifier,
                   std::shared_ptr<SimAnalysisParameters> analysis, bool overview = false)
      : SimObject(std::move(control), std::move(name)),
        analysis_(analysis),
        identifier_(std::move(identifier)),
        overview_(overview) {}

  std::weak_ptr<SimAnalysisParameters> analysis_;
  SimAcquisitionRounds rounds_;

 private:
  std::string identifier_;
  bool overview_;
};

// Attaches `measurement` to `analysis` and opens its window "<identifier>|0" in the analysis's
// chain, if `system` has one; answers the measurement.
template <class Measurement>
std::shared_ptr<Measurement> JoinAnalysis(SimSystem& system, SimAnalysis& analysis,
                                          std::shared_ptr<Measurement> measurement,
                                          const std::string& identifier) {
  analysis.AttachMeasurement(measurement->Name(), measurement);
  if (const auto chain = system.Chain(analysis.ID())) chain->OpenView(identifier + "|0");
  return measurement;
}

}  // namespace Orvanta::RF::Kestra::Simulation
