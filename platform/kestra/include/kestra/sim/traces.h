// Simulated trace and graph settings, for the measurements that offer them.
#pragma once

#include "kestra/sim/parameters.h"
#include "kestra/traces.h"

namespace Orvanta::RF::Kestra::Simulation {

// An ordinary trace: processed (averaging or hold) and savable.
class KESTRA_API SimTraceParameters final : public SimObject,
                                            public Shared::ITraceParameters,
                                            public Shared::IProcessedTraceParameters,
                                            public Shared::ISavableTraceParameters {
 public:
  SimTraceParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  // Counterpart of EnableCountedTraceProcessing: this is the number, the other is the switch for
  // counted processing.
  std::shared_ptr<Shared::INumericParameter> NumberOfProcessedTraces() override;
  std::shared_ptr<Shared::IBooleanParameter> EnableCountedTraceProcessing() override;
  // Acts as a trigger in the form of a parameter: writing true restarts the processing.
  std::shared_ptr<Shared::IBooleanParameter> ResetProcessing() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;

 private:
  // Stored as simulated types, while the accessors return them as the shared interfaces.
  std::shared_ptr<SimBooleanParameter> enable_, active_, freeze_, counted_, reset_, showSaved_;
  std::shared_ptr<SimNumericParameter> processed_;
};

// Implements neither IProcessedTraceParameters nor ISavableTraceParameters, so a dynamic cast of a
// math trace to either gives null. Clients use that to tell it from an ordinary trace.
class KESTRA_API SimMathTraceParameters final : public SimObject, public Shared::IMathTraceParameters {
 public:
  SimMathTraceParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  // The operand is an enum parameter whose members are named like "Trace1", not a pointer to a
  // trace object.
  std::shared_ptr<Shared::IEnumParameterBase> LeftOperand() override;
  std::shared_ptr<Shared::IEnumParameterBase> RightOperand() override;

 private:
  std::shared_ptr<SimBooleanParameter> enable_, active_, freeze_;
  std::shared_ptr<SimEnumParameter> left_, right_;
};

// Three independent display switches for a graph; they hold settings and no trace data.
class KESTRA_API SimGraphParameters final : public SimObject, public Shared::IGraphParameters {
 public:
  SimGraphParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> ShowGraticule() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowTraceLegend() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowMarkerReadout() override;

 private:
  std::shared_ptr<SimBooleanParameter> graticule_, legend_, readout_;
};

// `processedTraces` ordinary traces named "<name>.Trace<n>", then one math trace named
// "<name>.Trace<processedTraces + 1>".
class KESTRA_API SimTraceCollection final : public SimObject, public Shared::ITraceParametersCollection {
 public:
  // With the name "S" and processedTraces 3, the ordinary traces are "S.Trace1" to "S.Trace3" and
  // the math trace is "S.Trace4". With 0 there are no ordinary traces and the math trace is
  // "S.Trace1".
  SimTraceCollection(std::shared_ptr<SimControl> control, std::string name, int processedTraces);
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;
  // Reaches ordinary traces only, since the math trace is not a SimTraceParameters; use MathTrace
  // for that one.
  std::shared_ptr<SimTraceParameters> Trace(int index) const;
  std::shared_ptr<SimMathTraceParameters> MathTrace() const;

 private:
  // Kept separate from math_ because the two simulated classes are unrelated apart from SimObject
  // and ITraceParameters, and tests want the concrete types.
  std::vector<std::shared_ptr<SimTraceParameters>> traces_;
  std::shared_ptr<SimMathTraceParameters> math_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
