// The displays of the digital demodulation analysis that show the demodulated symbols: the
// constellation ("constellation"), the eye and trellis diagrams ("eyeDiagram", "trellisDiagram")
// and the error-versus-time displays ("evmVsTime", "phaseErrorVsTime", "magnitudeErrorVsTime").
#pragma once

#include <cstddef>
#include <memory>

#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"
#include "measurements/digital_demod.h"
#include "measurements/signal_quality.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

// Member names of ConstellationTraceDrawing and GPConstellationPhaseMultiplier.
inline constexpr const char* kConstellationTraceDrawingNames[] = {"Vectors", "Points"};
inline constexpr const char* kGPConstellationPhaseMultiplierNames[] = {"X1", "X2", "X4", "X8", "X16", "X32"};

// The names under which the constellation's markers carry their extended results.
struct ConstellationMeasurementMarkerExtension {
  struct MagnitudeExtendedResult {
    static constexpr const char* name = "Magnitude";
  };
  struct PhaseExtendedResult {
    static constexpr const char* name = "Phase";
  };
  struct FrequencyExtendedResult {
    static constexpr const char* name = "Frequency";
  };
  struct SymbolNumberExtendedResult {
    static constexpr const char* name = "SymbolNumber";
  };
  struct SymbolExtendedResult {
    static constexpr const char* name = "Symbol";
  };
};

// ---- Constellation ----

class MOVRANE_API IConstellationTraceParameters {
 public:
  virtual ~IConstellationTraceParameters();
  // Members kConstellationTraceDrawingNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> ConstellationDrawing() = 0;
};

class MOVRANE_API IConstellationTraceSettings {
 public:
  virtual ~IConstellationTraceSettings();
  virtual std::shared_ptr<IConstellationTraceParameters> ConstellationTrace() = 0;
};

class MOVRANE_API IConstellationParameters {
 public:
  virtual ~IConstellationParameters();
  virtual std::shared_ptr<IConstellationTraceSettings> TraceSettings() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  // Members kGPConstellationPhaseMultiplierNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> ConstellationPhaseMultiplier() = 0;
};

class MOVRANE_API IConstellationResults {
 public:
  virtual ~IConstellationResults();
  // One point per symbol: X the symbol number, Y maximum the in-phase value, Y minimum the
  // quadrature value.
  virtual std::shared_ptr<Shared::IWaveformResult> Constellation() = 0;
  // The modulation demodulated, as the index of its member in kGPModulationTypeNames.
  virtual std::shared_ptr<Shared::IScalarResult> ModulationType() = 0;
  // Whether the modulation of that index is a frequency-shift keying.
  virtual bool IsFSK(double modulationType) const = 0;
  virtual std::shared_ptr<IFSKSymbolDeviationCollection> FSKSymbolDeviationCollection() = 0;
  // The error vector magnitude of the symbols (percent): RMS, peak and the peak's symbol.
  virtual std::shared_ptr<Shared::IScalarResult> RMS() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Peak() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakLocation() = 0;
  // Hertz.
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
};

class MOVRANE_API IConstellationMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~IConstellationMeasurement() override;
  virtual std::shared_ptr<IConstellationParameters> Parameters() = 0;
  virtual std::shared_ptr<IConstellationResults> Results() = 0;
};

// ---- Eye and trellis diagrams: the demodulated signal folded over the diagram's horizontal
// scale; each trace point holds the highest (Y maximum) and lowest (Y minimum) value that the
// signal takes at that place of the fold ----

class MOVRANE_API IDiagramParameters {
 public:
  virtual ~IDiagramParameters();
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
};

// The eye diagram's two traces, I and Q.
class MOVRANE_API IIQDiagramParameters : public virtual IDiagramParameters {
 public:
  ~IIQDiagramParameters() override;
  virtual std::shared_ptr<Shared::ITraceParameters> ITrace() = 0;
  virtual std::shared_ptr<Shared::ITraceParameters> QTrace() = 0;
};

class MOVRANE_API IDiagramResults {
 public:
  virtual ~IDiagramResults();
  // The diagram's trace: the in-phase signal of the eye diagram, the phase (degrees) of the
  // trellis diagram.
  virtual std::shared_ptr<Shared::IWaveformResult> ResultTrace() = 0;
  // Hertz.
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
};

class MOVRANE_API IIQDiagramResults : public virtual IDiagramResults {
 public:
  ~IIQDiagramResults() override;
  virtual std::shared_ptr<Shared::IWaveformResult> ITrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> QTrace() = 0;
  // The frequency deviation, hertz.
  virtual std::shared_ptr<Shared::IWaveformResult> FreqDevTrace() = 0;
};

class MOVRANE_API IIQDiagramMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~IIQDiagramMeasurement() override;
  virtual std::shared_ptr<IIQDiagramParameters> Parameters() = 0;
  virtual std::shared_ptr<IIQDiagramResults> Results() = 0;
};

class MOVRANE_API ITrellisDiagramMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~ITrellisDiagramMeasurement() override;
  virtual std::shared_ptr<IDiagramParameters> Parameters() = 0;
  virtual std::shared_ptr<IDiagramResults> Results() = 0;
};

// ---- Error versus time: one error value per symbol, the error vector magnitude (percent), the
// phase error (degrees) or the magnitude error (percent) ----

class MOVRANE_API IErrorVsTimeParameters {
 public:
  virtual ~IErrorVsTimeParameters();
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
};

class MOVRANE_API IErrorVsTimeResults {
 public:
  virtual ~IErrorVsTimeResults();
  // One point per symbol: X the symbol number, Y the error.
  virtual std::shared_ptr<Shared::IWaveformResult> Trace() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMS() = 0;
  // The largest magnitude of the error, and its symbol number.
  virtual std::shared_ptr<Shared::IScalarResult> Peak() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakLocation() = 0;
  // Hertz.
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
};

class MOVRANE_API IErrorVsTimeMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~IErrorVsTimeMeasurement() override;
  virtual std::shared_ptr<IErrorVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<IErrorVsTimeResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
