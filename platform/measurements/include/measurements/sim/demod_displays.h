// The simulated symbol displays of the digital demodulation analysis: the constellation, the eye
// and trellis diagrams and the three error-versus-time displays. Each round, a display takes its
// results from the analysis's demodulation of that round (SimDemodulation), as every other
// measurement of the analysis does.
#pragma once

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/markers.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/demod_displays.h"
#include "measurements/sim/demodulation.h"
#include "measurements/sim/signal_quality.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

using Kestra::Simulation::SimGraphParameters;
using Kestra::Simulation::SimTraceParameters;

// What a display's results are made of in one round: the demodulation, the shared settings and
// the analysis's markers.
struct SimDemodRound {
  const DemodulationResult& result;
  IGPDigitalDemodParameters& shared;
  Kestra::Simulation::SimMarkers* markers;
};

// ---- Constellation ----

class MOVRANE_API SimConstellationTrace final : public SimObject,
                                                public IConstellationTraceParameters,
                                                public IConstellationTraceSettings,
                                                public std::enable_shared_from_this<SimConstellationTrace> {
 public:
  SimConstellationTrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> ConstellationDrawing() override;
  std::shared_ptr<IConstellationTraceParameters> ConstellationTrace() override;

 private:
  std::shared_ptr<SimEnumParameter> drawing_;
};

class MOVRANE_API SimConstellationParameters final : public SimObject, public IConstellationParameters {
 public:
  SimConstellationParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<IConstellationTraceSettings> TraceSettings() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::IEnumParameterBase> ConstellationPhaseMultiplier() override;

 private:
  std::shared_ptr<SimConstellationTrace> trace_;
  std::shared_ptr<SimGraphParameters> graph_;
  std::shared_ptr<SimEnumParameter> phaseMultiplier_;
};

// "<measurement>.Results"; invalid scalars and an empty constellation until the first round.
class MOVRANE_API SimConstellationResults final : public SimObject, public IConstellationResults {
 public:
  SimConstellationResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Constellation() override;
  std::shared_ptr<Shared::IScalarResult> ModulationType() override;
  bool IsFSK(double modulationType) const override;
  std::shared_ptr<IFSKSymbolDeviationCollection> FSKSymbolDeviationCollection() override;
  std::shared_ptr<Shared::IScalarResult> RMS() override;
  std::shared_ptr<Shared::IScalarResult> Peak() override;
  std::shared_ptr<Shared::IScalarResult> PeakLocation() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;

  // The measured symbol points, the error vector magnitude's figures, the FSK level deviations,
  // and the extended results of every marker's view at the symbol its time (in symbols) names.
  void Produce(const SimDemodRound& round);

 private:
  std::shared_ptr<SimWaveformResult> constellation_;
  std::shared_ptr<SimScalarResult> modulationType_, rms_, peak_, peakLocation_, frequencyError_;
  std::shared_ptr<SimFSKSymbolDeviationCollection> deviations_;
};

// ---- Eye and trellis diagrams ----

// "<measurement>.Parameters" of either diagram (the trellis diagram does not show the traces).
class MOVRANE_API SimDiagramParameters final : public SimObject, public IIQDiagramParameters {
 public:
  // The vertical scale's initial value and its range; the offset ranges over +-maximum.
  SimDiagramParameters(std::shared_ptr<SimControl> control, std::string name, double scale, double minimum,
                       double maximum);
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParameters> ITrace() override;
  std::shared_ptr<Shared::ITraceParameters> QTrace() override;

 private:
  std::shared_ptr<SimNumericParameter> scale_, offset_;
  std::shared_ptr<SimBooleanParameter> autoScale_;
  std::shared_ptr<SimGraphParameters> graph_;
  std::shared_ptr<SimTraceParameters> iTrace_, qTrace_;
};

// "<measurement>.Results" of either diagram; the trellis diagram's result trace is the phase.
class MOVRANE_API SimDiagramResults final : public SimObject, public IIQDiagramResults {
 public:
  SimDiagramResults(std::shared_ptr<SimControl> control, std::string name, bool trellis);
  std::shared_ptr<Shared::IWaveformResult> ResultTrace() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;
  std::shared_ptr<Shared::IWaveformResult> ITrace() override;
  std::shared_ptr<Shared::IWaveformResult> QTrace() override;
  std::shared_ptr<Shared::IWaveformResult> FreqDevTrace() override;

  // The signal from the first symbol instant on, folded over the diagram's horizontal scale
  // (DiagramHorizontalScale symbols): one point per sample of that span and one more, X in
  // symbols.
  void Produce(const SimDemodRound& round);

 private:
  bool trellis_;
  std::shared_ptr<SimWaveformResult> iTrace_, qTrace_, deviationTrace_, phaseTrace_;
  std::shared_ptr<SimScalarResult> frequencyError_;
};

// ---- Error versus time ----

class MOVRANE_API SimErrorVsTimeParameters final : public SimObject, public IErrorVsTimeParameters {
 public:
  SimErrorVsTimeParameters(std::shared_ptr<SimControl> control, std::string name, double scale,
                           double minimum, double maximum);
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;

 private:
  std::shared_ptr<SimNumericParameter> scale_, offset_;
  std::shared_ptr<SimBooleanParameter> autoScale_;
  std::shared_ptr<SimGraphParameters> graph_;
};

// Which error a display shows: its value per symbol and its figures.
struct SymbolError {
  const std::vector<double> DemodulationResult::*values;
  double ModulationQuality::*rms;
  double ModulationQuality::*peak;
  int ModulationQuality::*peakLocation;
};
MOVRANE_API extern const SymbolError kErrorVectorMagnitude, kPhaseError, kMagnitudeError;

class MOVRANE_API SimErrorVsTimeResults final : public SimObject, public IErrorVsTimeResults {
 public:
  SimErrorVsTimeResults(std::shared_ptr<SimControl> control, std::string name, const SymbolError& error);
  std::shared_ptr<Shared::IWaveformResult> Trace() override;
  std::shared_ptr<Shared::IScalarResult> RMS() override;
  std::shared_ptr<Shared::IScalarResult> Peak() override;
  std::shared_ptr<Shared::IScalarResult> PeakLocation() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;

  // The error of each symbol, X the symbol number, and its RMS, peak and peak location.
  void Produce(const SimDemodRound& round);

 private:
  const SymbolError& error_;
  std::shared_ptr<SimWaveformResult> trace_;
  std::shared_ptr<SimScalarResult> rms_, peak_, peakLocation_, frequencyError_;
};

// ---- The displays ----

// What tells the displays apart: the measurement interface, the interfaces of its parameters and
// results, their simulation, and how they are made.
template <class Measurement, class ParametersSim, class ParametersOf, class ResultsSim, class ResultsOf>
struct DisplayKind {
  using Interface = Measurement;
  using Parameters = ParametersSim;
  using ParametersInterface = ParametersOf;
  using Results = ResultsSim;
  using ResultsInterface = ResultsOf;
};
using ErrorVsTimeKind = DisplayKind<IErrorVsTimeMeasurement, SimErrorVsTimeParameters, IErrorVsTimeParameters,
                                    SimErrorVsTimeResults, IErrorVsTimeResults>;
struct Constellation : DisplayKind<IConstellationMeasurement, SimConstellationParameters,
                                   IConstellationParameters, SimConstellationResults, IConstellationResults> {
  static constexpr const char* kIdentifier = "constellation";
  static std::shared_ptr<SimConstellationParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                                    std::string name);
  static std::shared_ptr<SimConstellationResults> MakeResults(std::shared_ptr<SimControl> control,
                                                              std::string name);
};
struct EyeDiagram : DisplayKind<IIQDiagramMeasurement, SimDiagramParameters, IIQDiagramParameters,
                                SimDiagramResults, IIQDiagramResults> {
  static constexpr const char* kIdentifier = "eyeDiagram";
  static std::shared_ptr<SimDiagramParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                              std::string name);
  static std::shared_ptr<SimDiagramResults> MakeResults(std::shared_ptr<SimControl> control,
                                                        std::string name);
};
struct TrellisDiagram : DisplayKind<ITrellisDiagramMeasurement, SimDiagramParameters, IDiagramParameters,
                                    SimDiagramResults, IDiagramResults> {
  static constexpr const char* kIdentifier = "trellisDiagram";
  static std::shared_ptr<SimDiagramParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                              std::string name);
  static std::shared_ptr<SimDiagramResults> MakeResults(std::shared_ptr<SimControl> control,
                                                        std::string name);
};
struct EvmVsTime : ErrorVsTimeKind {
  static constexpr const char* kIdentifier = "evmVsTime";
  static std::shared_ptr<SimErrorVsTimeParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                                  std::string name);
  static std::shared_ptr<SimErrorVsTimeResults> MakeResults(std::shared_ptr<SimControl> control,
                                                            std::string name);
};
struct PhaseErrorVsTime : ErrorVsTimeKind {
  static constexpr const char* kIdentifier = "phaseErrorVsTime";
  static std::shared_ptr<SimErrorVsTimeParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                                  std::string name);
  static std::shared_ptr<SimErrorVsTimeResults> MakeResults(std::shared_ptr<SimControl> control,
                                                            std::string name);
};
struct MagnitudeErrorVsTime : ErrorVsTimeKind {
  static constexpr const char* kIdentifier = "magnitudeErrorVsTime";
  static std::shared_ptr<SimErrorVsTimeParameters> MakeParameters(std::shared_ptr<SimControl> control,
                                                                  std::string name);
  static std::shared_ptr<SimErrorVsTimeResults> MakeResults(std::shared_ptr<SimControl> control,
                                                            std::string name);
};

// The display of Kind, named "<analysis>.<identifier>".
template <class Kind>
class SimDemodDisplay final : public SimDemodMeasurement<typename Kind::Interface> {
 public:
  static constexpr const char* kIdentifier = Kind::kIdentifier;

  // Runs the display in `analysis` of `system` on the analysis's demodulation and opens its window
  // "<identifier>|0"; its result collection "<identifier>" completes `completionDelayMilliseconds`
  // into each round, after this display has produced the round's results.
  static std::shared_ptr<SimDemodDisplay> Start(Kestra::Simulation::SimSystem& system,
                                                Kestra::Simulation::SimAnalysis& analysis,
                                                long long completionDelayMilliseconds = 20);

  std::shared_ptr<typename Kind::ParametersInterface> Parameters() override;
  std::shared_ptr<typename Kind::ResultsInterface> Results() override;

  std::shared_ptr<typename Kind::Parameters> SimParameters() const;
  std::shared_ptr<typename Kind::Results> SimResults() const;

 private:
  friend class SimDemodMeasurement<typename Kind::Interface>;
  SimDemodDisplay(std::shared_ptr<SimControl> control, std::string name,
                  std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                  std::shared_ptr<SimDemodulation> demodulation);
  void Produce(const DemodulationResult& result) override;

  std::weak_ptr<Kestra::Simulation::SimMarkers> markers_;
  std::shared_ptr<typename Kind::Parameters> parameters_;
  std::shared_ptr<typename Kind::Results> results_;
};

extern template class MOVRANE_API SimDemodDisplay<Constellation>;
extern template class MOVRANE_API SimDemodDisplay<EyeDiagram>;
extern template class MOVRANE_API SimDemodDisplay<TrellisDiagram>;
extern template class MOVRANE_API SimDemodDisplay<EvmVsTime>;
extern template class MOVRANE_API SimDemodDisplay<PhaseErrorVsTime>;
extern template class MOVRANE_API SimDemodDisplay<MagnitudeErrorVsTime>;
using SimConstellationMeasurement = SimDemodDisplay<Constellation>;
using SimEyeDiagramMeasurement = SimDemodDisplay<EyeDiagram>;
using SimTrellisDiagramMeasurement = SimDemodDisplay<TrellisDiagram>;
using SimEvmVsTimeMeasurement = SimDemodDisplay<EvmVsTime>;
using SimPhaseErrorVsTimeMeasurement = SimDemodDisplay<PhaseErrorVsTime>;
using SimMagnitudeErrorVsTimeMeasurement = SimDemodDisplay<MagnitudeErrorVsTime>;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
