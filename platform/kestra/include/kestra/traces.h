// Trace and graph settings that the measurements share.
#pragma once

#include <memory>
#include <vector>

#include "kestra/api.h"
#include "kestra/parameters.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API ITraceParameters {
 public:
  virtual ~ITraceParameters();
  virtual std::shared_ptr<IBooleanParameter> Enable() = 0;
  virtual std::shared_ptr<IBooleanParameter> Active() = 0;
  virtual std::shared_ptr<IBooleanParameter> FreezeInView() = 0;
};

// A trace that averages or holds over several acquisitions.
class KESTRA_API IProcessedTraceParameters {
 public:
  virtual ~IProcessedTraceParameters();
  virtual std::shared_ptr<INumericParameter> NumberOfProcessedTraces() = 0;
  virtual std::shared_ptr<IBooleanParameter> EnableCountedTraceProcessing() = 0;
  // Writing true restarts the processing.
  virtual std::shared_ptr<IBooleanParameter> ResetProcessing() = 0;
};

class KESTRA_API ISavableTraceParameters {
 public:
  virtual ~ISavableTraceParameters();
  virtual std::shared_ptr<IBooleanParameter> ShowSavedTrace() = 0;
};

// The math trace: the difference of two traces (TraceSelection member names "Trace1" ...).
class KESTRA_API IMathTraceParameters : public ITraceParameters {
 public:
  ~IMathTraceParameters() override;
  virtual std::shared_ptr<IEnumParameterBase> LeftOperand() = 0;
  virtual std::shared_ptr<IEnumParameterBase> RightOperand() = 0;
};

class KESTRA_API IGraphParameters {
 public:
  virtual ~IGraphParameters();
  virtual std::shared_ptr<IBooleanParameter> ShowGraticule() = 0;
  virtual std::shared_ptr<IBooleanParameter> ShowTraceLegend() = 0;
  virtual std::shared_ptr<IBooleanParameter> ShowMarkerReadout() = 0;
};

class KESTRA_API ITraceParametersCollection {
 public:
  virtual ~ITraceParametersCollection();
  // The traces in the measurement's order; cast each to IProcessedTraceParameters,
  // ISavableTraceParameters or IMathTraceParameters for what it offers.
  virtual std::vector<std::shared_ptr<ITraceParameters>> Traces() = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
