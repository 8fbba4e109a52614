// What every simulated measurement does to run in an analysis: follow the result collection whose
// completion ends each of its acquisition rounds, count the rounds it has produced, and join the
// analysis with its window opened.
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
