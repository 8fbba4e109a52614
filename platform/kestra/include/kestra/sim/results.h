// Simulated results and result collections.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "kestra/results.h"
#include "kestra/sim/control.h"

namespace Orvanta::RF::Kestra::Simulation {

class KESTRA_API SimScalarResult final : public SimObject, public Shared::IScalarResult {
 public:
  SimScalarResult(std::shared_ptr<SimControl> control, std::string name);
  double Value() const override;
  int Status() const override;
  // Throws std::invalid_argument for a unit type other than the one the result is held in (when
  // SetUnitType gave one).
  double GetValue(int unitType) const override;
  // Status 0 marks the result as not valid.
  void Set(double value, int status = 1);
  // The unit type the value is held in.
  void SetUnitType(int unitType);

 private:
  mutable std::mutex mutex_;
  double value_ = 0.0;
  int status_ = 0;
  std::optional<int> unitType_;
};

class KESTRA_API SimWaveform final : public Shared::IWaveform {
 public:
  explicit SimWaveform(std::vector<Shared::WaveformPoint> points);
  std::size_t Count() const override;
  Shared::WaveformPoint Point(std::size_t index) const override;

 private:
  std::vector<Shared::WaveformPoint> points_;
};

class KESTRA_API SimWaveformResult final : public SimObject, public Shared::IWaveformResult {
 public:
  SimWaveformResult(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveform> GetValue() const override;
  void SetValue(std::shared_ptr<Shared::IWaveform> waveform, Shared::AcquisitionTimeSpan span) override;
  void Set(std::vector<Shared::WaveformPoint> points);
  Shared::AcquisitionTimeSpan TimeSpan() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Shared::IWaveform> waveform_;
  Shared::AcquisitionTimeSpan span_;
};

class KESTRA_API SimPassFailResult final : public SimObject, public Shared::IPassFailResult {
 public:
  using SimObject::SimObject;
  bool Value() const override;
  void Set(bool passed);

 private:
  std::atomic<bool> passed_{true};
};

// A result collection. The analysis it belongs to completes it once per acquisition round, after
// the collection's completion delay; completing raises ResultsComplete, then
// CompleteResultsConsumed.
class KESTRA_API SimResultsCollection final : public SimObject, public Shared::IResultsCollectionParameter {
 public:
  SimResultsCollection(std::shared_ptr<SimControl> control, std::string name, bool producerAvailable);
  std::string Name() const override;
  bool ProducerAvailable() const override;
  Shared::Event<Shared::IResultsCollectionParameter*>& ResultsComplete() override;
  Shared::Event<Shared::IResultsCollectionParameter*>& CompleteResultsConsumed() override;

  void SetProducerAvailable(bool available);
  void SetCompletionDelay(long long milliseconds);
  long long CompletionDelay() const;
  // Raises both events, as the application does when a complete set was produced and consumed.
  void Complete();

 private:
  mutable std::mutex mutex_;
  bool producer_;
  long long delay_ = 0;
  Shared::Event<Shared::IResultsCollectionParameter*> complete_;
  Shared::Event<Shared::IResultsCollectionParameter*> consumed_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
