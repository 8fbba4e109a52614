// Simulated analyses: system parameters with a simulated acquisition, result collections, status
// conditions and running measurements.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/pelvane.h"
#include "kestra/sim/control.h"
#include "kestra/sim/markers.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/pelvane.h"
#include "kestra/sim/results.h"
#include "kestra/sim/search.h"
#include "kestra/sim/status.h"

namespace Orvanta::RF::Kestra::Simulation {

class SimStateDatabase;

// The analysis's system parameters, of the analyzer kind, with reanalysis, and its acquisition. Switching Run
// (or Resume) on starts a round: each collection with a producer completes after its delay on the current
// clock; when all have completed the analysis stops, unless FreeRun is on, in which case the next round
// starts. Switching Abort on ends the round at once and stops the analysis. Collections complete inside a
// state-database transaction, so none completes while a client holds one. ReAnalyze runs a round
// with Reanalysing on until the round ends.
class KESTRA_API SimAnalysisParameters final : public SimObject,
                                               public Pelvane::IPelvaneAnalysisParameters,
                                               public Shared::IReAnalyze,
                                               public std::enable_shared_from_this<SimAnalysisParameters> {
 public:
  static constexpr long long kFreeRunPeriodMilliseconds = 100;

  static std::shared_ptr<SimAnalysisParameters> Create(std::shared_ptr<SimControl> control, std::string name,
                                                       Shared::Identifier analysis,
                                                       std::shared_ptr<SimStateDatabase> database);
  ~SimAnalysisParameters() override;

  std::shared_ptr<Shared::IBooleanParameter> Run() override;
  std::shared_ptr<Shared::IBooleanParameter> FreeRun() override;
  std::shared_ptr<Shared::IBooleanParameter> Abort() override;
  std::shared_ptr<Shared::IBooleanParameter> Resume() override;
  std::shared_ptr<Shared::IBooleanParameter> RefreshHardwareSettings() override;
  std::optional<Shared::ResultsCollections> ResultsConsumedParameters() override;
  std::shared_ptr<Shared::IStatusConditionsManager> StatusManager() override;
  std::shared_ptr<Shared::IMarkers> Markers() override;
  std::shared_ptr<Shared::IAcquisitionHistoryProvider> AcquisitionHistoryProvider() override;

  // IPelvaneAnalysisParameters
  std::shared_ptr<Pelvane::IAnalysisTimingParameters> AnalysisTiming() override;
  std::shared_ptr<Shared::IEnumParameterBase> PowerUnits() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequency() override;
  std::shared_ptr<Shared::IBooleanParameter> LockCenterFrequencyToMeasurementFrequency() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementStartFrequency() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementStopFrequency() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStepSize() override;
  std::shared_ptr<Shared::INumericParameter> TimeAxisScale() override;
  std::shared_ptr<Shared::INumericParameter> TimeAxisOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() override;
  std::shared_ptr<Shared::INumericParameter> RFReferenceLevel() override;
  std::shared_ptr<Pelvane::IExternalCorrections> ExternalCorrections() override;
  std::shared_ptr<Shared::ISearchSystem> SearchSystem() override;

  // IReAnalyze
  std::shared_ptr<Shared::INumericParameterEx> AcquisitionStart() override;
  std::shared_ptr<Shared::INumericParameterEx> AcquisitionStop() override;
  std::shared_ptr<Shared::INumericParameterEx> FrameStart() override;
  std::shared_ptr<Shared::INumericParameterEx> FrameStop() override;
  std::shared_ptr<Shared::INumericParameterEx> TimestampDecimalPlaces() override;
  std::shared_ptr<Shared::INumericParameterEx> ReplaySpeed() override;
  std::shared_ptr<Shared::IBooleanParameter> Reanalysing() override;
  std::shared_ptr<Shared::IBooleanParameter> Paused() override;
  std::shared_ptr<Shared::IBooleanParameter> Stop() override;
  void SelectAll() override;
  // The current position is the end of the selection: AcquisitionStop and FrameStop.
  Shared::CurrentAnalysis GetCurrentAnalysis() override;
  // "acquisition <a> frame <f>".
  std::string GetTimestampString(int acquisition, int frame) override;
  void ReAnalyze(Shared::ReanalysisSelection selection) override;

  std::shared_ptr<SimBooleanParameter> RunParameter() const;
  std::shared_ptr<SimBooleanParameter> FreeRunParameter() const;
  std::shared_ptr<SimStatusConditionsManager> Status() const;
  std::shared_ptr<SimMarkers> MarkerCollection() const;
  std::shared_ptr<SimAcquisitionHistory> History() const;
  std::shared_ptr<SimExternalCorrections> Corrections() const;
  std::shared_ptr<SimSearchSystem> Search() const;
  // Appends a result collection named `<analysis>.results.<name>`.
  std::shared_ptr<SimResultsCollection> AddResultsCollection(const std::string& name, bool producerAvailable,
                                                             long long completionDelayMilliseconds = 0);
  std::vector<std::shared_ptr<SimResultsCollection>> Collections() const;
  // How many acquisition rounds have completed.
  int CompletedRounds() const;

 private:
  SimAnalysisParameters(std::shared_ptr<SimControl> control, std::string name, Shared::Identifier analysis,
                        std::shared_ptr<SimStateDatabase> database);
  void Wire();
  void StartRound();
  void CompleteCollection(std::uint64_t round, const std::shared_ptr<SimResultsCollection>& collection);
  void EndRound(std::uint64_t round);
  void Cancel();
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimStateDatabase> database_;
  std::shared_ptr<SimBooleanParameter> run_, freeRun_, abort_, resume_, refresh_;
  std::shared_ptr<SimStatusConditionsManager> status_;
  std::shared_ptr<SimMarkers> markers_;
  std::shared_ptr<SimAcquisitionHistory> history_;
  std::shared_ptr<SimAnalysisTiming> timing_;
  std::shared_ptr<SimEnumParameter> powerUnits_;
  std::shared_ptr<SimNumericParameter> frequency_, startFrequency_, stopFrequency_, bandwidth_, stepSize_,
      timeAxisScale_, timeAxisOffset_, referenceLevel_;
  std::shared_ptr<SimBooleanParameter> lockCenter_, resetTimeScale_;
  std::shared_ptr<SimExternalCorrections> corrections_;
  std::shared_ptr<SimSearchSystem> search_;
  std::shared_ptr<SimNumericParameter> acquisitionStart_, acquisitionStop_, frameStart_, frameStop_,
      decimals_, replaySpeed_;
  std::shared_ptr<SimBooleanParameter> reanalysing_, paused_, stop_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SimResultsCollection>> collections_;
  std::uint64_t round_ = 0;
  std::size_t outstanding_ = 0;
  int completedRounds_ = 0;
};

class KESTRA_API SimMeasurement final : public SimObject, public Shared::IMeasurement {
 public:
  SimMeasurement(std::shared_ptr<SimControl> control, std::string name, std::string measurementIdentifier,
                 std::weak_ptr<Shared::IAnalysisParameters> analysis);
  std::string MeasurementIdentifier() const override;
  bool Optimized() const override;
  bool IsOverview() const override;
  std::shared_ptr<Shared::IAnalysisParameters> Analysis() override;
  void SetOptimized(bool optimized);
  void SetOverview(bool overview);

 private:
  std::string identifier_;
  std::weak_ptr<Shared::IAnalysisParameters> analysis_;
  std::atomic<bool> optimized_{false};
  std::atomic<bool> overview_{false};
};

class KESTRA_API SimAnalysis final : public SimObject,
                                     public Shared::IAnalysis,
                                     public Shared::IAnalysisInternal {
 public:
  // Named `<analysisType>[<index>]`.
  SimAnalysis(std::shared_ptr<SimControl> control, Shared::AnalysisInformation info, int index,
              Shared::Identifier id, std::shared_ptr<SimStateDatabase> database);

  Shared::Identifier ID() const override;
  int Index() const override;
  Shared::AnalysisInformation Info() const override;
  std::shared_ptr<Shared::IAnalysisParameters> SystemParameters() override;
  std::shared_ptr<Shared::IMeasurement> GetMeasurement(const std::string& measurementIdentifier) override;
  std::optional<std::vector<std::shared_ptr<Shared::IMeasurement>>> Measurements() override;

  std::shared_ptr<SimAnalysisParameters> Parameters() const;
  // Starts a measurement named `<analysis>.<identifier>` (or answers the running one).
  std::shared_ptr<SimMeasurement> AddMeasurement(const std::string& measurementIdentifier);
  void RemoveMeasurement(const std::string& measurementIdentifier);
  // Runs a measurement object of the measurement library (a display with its own interface); `name`
  // is the name it answers to in scripting (missing objects).
  void AttachMeasurement(std::string name, std::shared_ptr<Shared::IMeasurement> measurement);
  // Registers how the measurement library starts the display `measurementIdentifier`: a window
  // of that measurement opened in the chain starts it again when it does not run.
  void SetDisplayStarter(std::string measurementIdentifier, std::function<void()> start);

 private:
  void StartDisplay(const std::string& measurementIdentifier);
  struct AttachedMeasurement {
    std::string name;
    std::shared_ptr<Shared::IMeasurement> measurement;
  };
  Shared::AnalysisInformation info_;
  int index_;
  Shared::Identifier id_;
  std::shared_ptr<SimAnalysisParameters> parameters_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SimMeasurement>> measurements_;
  std::vector<AttachedMeasurement> attached_;
  std::map<std::string, std::function<void()>> starters_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
