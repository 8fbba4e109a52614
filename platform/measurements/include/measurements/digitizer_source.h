// The digitizer (oscilloscope) acquisition source, "Orvanta.RF.Pelvane.Sources.RFInputSource": its
// input channels, which acquisition settings the application controls, the detector mode with
// its span, length and sample count, the acquisition memory, and the records it stores.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestra/parameters.h"
#include "kestra/records.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::DigitizerSource {

namespace Shared = Kestra::Shared;

inline constexpr const char* kRFInputSourceType = "Orvanta.RF.Pelvane.Sources.RFInputSource";

// Member names of AcquisitionControl (AcqControl).
enum class AcqControl : int { Auto = 0, BWSamples = 1, BWLength = 2 };
inline constexpr const char* kAcqControlNames[] = {"Auto", "BWSamples", "BWLength"};

class FERROLT_API IAcquisitionParametersInternal {
 public:
  virtual ~IAcquisitionParametersInternal();
  virtual std::shared_ptr<Shared::IBooleanParameter> ControlSampleRate() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ControlAcquisitionParameters() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ControlVerticalParameters() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetDigitizerToDefaults() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> AcquisitionControl() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AcquisitionSpan() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AcquisitionLength() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AcquisitionSamples() = 0;
  virtual std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryCapacitySamples() = 0;
  virtual std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryCapacitySeconds() = 0;
  virtual std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryUsedPercent() = 0;
};

class FERROLT_API IRFInputSourceSettingsInternal {
 public:
  virtual ~IRFInputSourceSettingsInternal();
  virtual std::shared_ptr<IAcquisitionParametersInternal> AcquisitionSettings() = 0;
  // The input channels' names, as the application spells them.
  virtual std::vector<std::string> Inputs() const = 0;
  // The index of the selected entry of Inputs.
  virtual std::shared_ptr<Shared::INumericParameter> SelectedInput() = 0;
};

class FERROLT_API IDataSource {
 public:
  virtual ~IDataSource();
  virtual std::shared_ptr<Shared::IRecordSetCollection> GetDataSetObject() = 0;
};

class FERROLT_API IAcqSource : public Shared::ISourceInstance {
 public:
  ~IAcqSource() override;
  virtual std::shared_ptr<IRFInputSourceSettingsInternal> Settings() = 0;
  virtual std::shared_ptr<IDataSource> DataSrc() = 0;
};

// The settings a record of this source was acquired with.
class FERROLT_API IRFInputDataSettings : public Shared::IDataSettings {
 public:
  ~IRFInputDataSettings() override;
  virtual double AcquisitionBandwidth() const = 0;
  virtual double SamplingFrequency() const = 0;
  virtual std::uint32_t AcquisitionSamples() const = 0;
  virtual double CenterFrequency() const = 0;
  virtual double ReferenceLevel() const = 0;
};

}  // namespace Orvanta::RF::Pelvane::DigitizerSource
