// Simulated markers: five markers with X values per domain and a view per running measurement.
// Tests set the values a view reads (SetY, X(domain)->Set) and may give a view an extension.
#pragma once

#include <map>
#include <mutex>

#include "kestra/markers.h"
#include "kestra/sim/parameters.h"

namespace Orvanta::RF::Kestra::Simulation {

using Shared::IXDomainDescription;

class KESTRA_API SimMarkerXValue final : public SimObject, public Shared::IMarkerXValue {
 public:
  using SimObject::SimObject;
  double XValue() const override;
  bool XValueValid() const override;
  double DeltaXValue() const override;
  bool DeltaXValueValid() const override;
  // Writes the value (verdict forced by the script, else Accepted) and marks it valid.
  SetVal SetValue(double x) override;
  void Set(double x, bool valid, double deltaX = 0.0, bool deltaValid = false);

 private:
  mutable std::mutex mutex_;
  double x_ = 0.0, deltaX_ = 0.0;
  bool valid_ = false, deltaValid_ = false;
};

class KESTRA_API SimExtendedMarkerResult final : public Shared::IExtendedMarkerResult {
 public:
  SimExtendedMarkerResult(double value, double deltaValue);
  double Value() const override;
  double DeltaValue() const override;

 private:
  double value_, delta_;
};

class KESTRA_API SimMarkerExtension final : public Shared::IMarkerExtension {
 public:
  std::shared_ptr<Shared::IExtendedMarkerResult> SelectedExtendedResults() const override;
  bool IgnoreBuiltinResults() const override;
  std::shared_ptr<Shared::IExtendedMarkerResult> GetExtendedResult(const std::string& name) const override;
  void Select(const std::string& name, bool ignoreBuiltinResults);
  void SetResult(const std::string& name, double value, double deltaValue);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Shared::IExtendedMarkerResult>> results_;
  std::string selected_;
  bool ignoreBuiltin_ = false;
};

class KESTRA_API SimMeasurementMarker final : public SimObject, public Shared::IMeasurementMarkerParameter {
 public:
  // `markerEnabled` is the enabled state of the marker the view belongs to.
  SimMeasurementMarker(std::shared_ptr<SimControl> control, std::string name,
                       std::shared_ptr<const std::atomic<bool>> markerEnabled);
  bool Enabled() const override;
  std::shared_ptr<Shared::IMarkerXValue> X(IXDomainDescription domain) override;
  double YValue() const override;
  double DeltaYValue() const override;
  void GetValue(Shared::WaveformValue& value) const override;
  Shared::Event<Shared::IMeasurementMarkerParameter*>& YValueChanged() override;
  std::shared_ptr<Shared::IEnumParameterBase> TraceConnection() override;
  SetVal SetXValues(Shared::SearchMode mode, const std::optional<std::vector<double>>& values) override;
  std::shared_ptr<Shared::IMarkerExtension> Extension() override;

  std::shared_ptr<SimMarkerXValue> XEntry(IXDomainDescription domain);
  // Sets the Y readings and raises YValueChanged.
  void SetY(double y, double deltaY = 0.0);
  void SetExtension(std::shared_ptr<SimMarkerExtension> extension);

 private:
  std::shared_ptr<const std::atomic<bool>> markerEnabled_;
  std::shared_ptr<SimMarkerXValue> xs_[3];
  std::shared_ptr<SimEnumParameter> trace_;
  mutable std::mutex mutex_;
  double y_ = Shared::WaveformValue::InvalidValue, deltaY_ = Shared::WaveformValue::InvalidValue;
  std::shared_ptr<SimMarkerExtension> extension_;
  Shared::Event<Shared::IMeasurementMarkerParameter*> yChanged_;
};

// A marker is a setting: a preset returns it to its initial enabled state.
class KESTRA_API SimMarker final : public SimObject, public Shared::IMarkerParameter, public SimSetting {
 public:
  SimMarker(std::shared_ptr<SimControl> control, std::string name,
            std::function<void(const SimMarker&)> onActivate);
  ~SimMarker() override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  void Activate() override;
  std::shared_ptr<Shared::IMarkerXValue> Xs(IXDomainDescription domain) override;
  // The view is made on first use; the script can make it missing by its name
  // "<marker>.<measurement identifier>".
  std::shared_ptr<Shared::IMeasurementMarkerParameter> GetMeasurementMarker(
      const std::string& measurementIdentifier) override;

  std::shared_ptr<SimMeasurementMarker> View(const std::string& measurementIdentifier);
  std::shared_ptr<SimMarkerXValue> XEntry(IXDomainDescription domain);
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  std::function<void(const SimMarker&)> onActivate_;
  std::shared_ptr<std::atomic<bool>> enabled_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> initiallyEnabled_{false};
  std::shared_ptr<SimMarkerXValue> xs_[3];
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SimMeasurementMarker>> views_;
};

class KESTRA_API SimMarkers final : public SimObject, public Shared::IMarkers {
 public:
  static constexpr int kCount = 5;
  SimMarkers(std::shared_ptr<SimControl> control, std::string name);
  int Count() const override;
  std::shared_ptr<Shared::IMarkerParameter> GetMarker(int index) override;
  std::shared_ptr<Shared::IEnumParameterBase> Mode() override;
  std::shared_ptr<Shared::INumericParameter> PeakThreshold() override;
  std::shared_ptr<Shared::INumericParameter> PeakExcursion() override;
  std::shared_ptr<Shared::INumericParameter> LumenThreshold() override;
  std::shared_ptr<Shared::INumericParameter> LumenExcursion() override;
  std::shared_ptr<Shared::INumericParameter> LumenSmoothing() override;

  std::shared_ptr<SimMarker> Marker(int index) const;
  // The index of the marker activated last, or -1.
  int ActiveMarker() const;

 private:
  std::vector<std::shared_ptr<SimMarker>> markers_;
  std::shared_ptr<SimEnumParameter> mode_;
  std::shared_ptr<SimNumericParameter> peakThreshold_, peakExcursion_, lumenThreshold_, lumenExcursion_,
      lumenSmoothing_;
  std::atomic<int> active_{-1};
};

}  // namespace Orvanta::RF::Kestra::Simulation
