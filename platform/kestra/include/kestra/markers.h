// Markers of an analysis: the collection of five markers (0 is the reference marker), each with
// its X values per domain and its view on every running measurement.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/event.h"
#include "kestra/parameters.h"
#include "kestra/results.h"

namespace Orvanta::RF::Kestra::Shared {

// Which of a marker's X values is meant.
enum class IXDomainDescription : int {
  Time = 0,
  Frequency = 1,
  Amplitude = 2,
};

struct MarkerX {
  static constexpr IXDomainDescription Time = IXDomainDescription::Time;
  static constexpr IXDomainDescription Frequency = IXDomainDescription::Frequency;
  static constexpr IXDomainDescription Amplitude = IXDomainDescription::Amplitude;
};

enum class SearchMode : int {
  Maximum = 1,
  NextPeakLeft = 3,
  NextPeakRight = 4,
  NextPeakHigher = 5,
  NextPeakLower = 6,
};

// One X value of a marker in one domain.
class KESTRA_API IMarkerXValue {
 public:
  virtual ~IMarkerXValue();
  virtual double XValue() const = 0;
  virtual bool XValueValid() const = 0;
  virtual double DeltaXValue() const = 0;
  virtual bool DeltaXValueValid() const = 0;
  virtual SetVal SetValue(double x) = 0;
};

// A result that a measurement adds to its markers (e.g. a symbol's magnitude error).
class KESTRA_API IExtendedMarkerResult {
 public:
  virtual ~IExtendedMarkerResult();
  virtual double Value() const = 0;
  virtual double DeltaValue() const = 0;
};

class KESTRA_API IMarkerExtension {
 public:
  virtual ~IMarkerExtension();
  // The selected extended result, or null.
  virtual std::shared_ptr<IExtendedMarkerResult> SelectedExtendedResults() const = 0;
  // Whether the extended result replaces the marker's own Y values.
  virtual bool IgnoreBuiltinResults() const = 0;
  // The extended result of that name, or null.
  virtual std::shared_ptr<IExtendedMarkerResult> GetExtendedResult(const std::string& name) const = 0;
};

// A marker as one measurement sees it.
class KESTRA_API IMeasurementMarkerParameter {
 public:
  virtual ~IMeasurementMarkerParameter();
  virtual bool Enabled() const = 0;
  virtual std::shared_ptr<IMarkerXValue> X(IXDomainDescription domain) = 0;
  virtual double YValue() const = 0;
  virtual double DeltaYValue() const = 0;
  // The marker's value; fields without a value hold WaveformValue::InvalidValue.
  virtual void GetValue(WaveformValue& value) const = 0;
  // Raised when the marker's Y value changed, on the thread that changed it.
  virtual Event<IMeasurementMarkerParameter*>& YValueChanged() = 0;
  // The trace the marker sits on (a TraceSelection member name: "Trace1" ...).
  virtual std::shared_ptr<IEnumParameterBase> TraceConnection() = 0;
  // Moves the marker by a peak search; `values` may restrict it.
  virtual SetVal SetXValues(SearchMode mode, const std::optional<std::vector<double>>& values) = 0;
  // The measurement's marker extension, or null.
  virtual std::shared_ptr<IMarkerExtension> Extension() = 0;
};

class KESTRA_API IMarkerParameter {
 public:
  virtual ~IMarkerParameter();
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Makes this the active marker.
  virtual void Activate() = 0;
  virtual std::shared_ptr<IMarkerXValue> Xs(IXDomainDescription domain) = 0;
  // The marker's view on the running measurement of that identifier, or null.
  virtual std::shared_ptr<IMeasurementMarkerParameter> GetMeasurementMarker(
      const std::string& measurementIdentifier) = 0;
};

class KESTRA_API IMarkers {
 public:
  virtual ~IMarkers();
  virtual int Count() const = 0;
  // Null outside 0 to Count() - 1.
  virtual std::shared_ptr<IMarkerParameter> GetMarker(int index) = 0;
  // A MarkerMode member name: "Absolute" or "Delta".
  virtual std::shared_ptr<IEnumParameterBase> Mode() = 0;
  virtual std::shared_ptr<INumericParameter> PeakThreshold() = 0;
  virtual std::shared_ptr<INumericParameter> PeakExcursion() = 0;
  virtual std::shared_ptr<INumericParameter> LumenThreshold() = 0;
  virtual std::shared_ptr<INumericParameter> LumenExcursion() = 0;
  virtual std::shared_ptr<INumericParameter> LumenSmoothing() = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
