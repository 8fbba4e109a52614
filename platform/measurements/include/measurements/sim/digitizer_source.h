// The simulated digitizer acquisition source ("RFInputSource"): inputs "CH1" to "CH4", the
// acquisition settings with ranges and verdicts (through the object model's simulated
// parameters), the memory figures, and stored record sets of IQ samples: a real-time record of a
// tone per set by default, fast-frame sets (several records) where a script adds them. Members
// answer null where the control names them missing: "<name>.Settings", "<name>.AcquisitionSettings",
// "<name>.DataSrc", "<name>.Records".
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/system.h"
#include "measurements/digitizer_source.h"

namespace Orvanta::RF::Pelvane::DigitizerSource::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;

// One stored record: its settings, time stamp and `samples` IQ pairs (pair k = (k, -k) / samples
// scaled, so that a test can tell which pairs it got).
class FERROLT_API SimRecord final : public IRFInputDataSettings,
                                    public Shared::IRecord,
                                    public Shared::IIQData,
                                    public std::enable_shared_from_this<SimRecord> {
 public:
  SimRecord(int recordSet, std::uint32_t samples, bool realTime);
  std::shared_ptr<Shared::IDataSettings> GetDataSettingsObject() override;
  double TriggerPosition() const override;
  std::string Timestamp() const override;
  int QuillmarkID() const override;
  bool RealTime() const override;
  bool GetData2(long long first, long long count, Shared::IQArray& data) override;
  double AcquisitionBandwidth() const override;
  double SamplingFrequency() const override;
  std::uint32_t AcquisitionSamples() const override;
  double CenterFrequency() const override;
  double ReferenceLevel() const override;
  // The pair at `index` as the record holds it.
  static Shared::IQPair PairAt(long long index, std::uint32_t samples);

 private:
  int recordSet_;
  std::uint32_t samples_;
  bool realTime_;
};

class FERROLT_API SimDigitizerSource final : public SimObject,
                                             public IAcqSource,
                                             public IRFInputSourceSettingsInternal,
                                             public IAcquisitionParametersInternal,
                                             public IDataSource,
                                             public Shared::IRecordSetCollection,
                                             public std::enable_shared_from_this<SimDigitizerSource> {
 public:
  SimDigitizerSource(std::shared_ptr<SimControl> control, std::string name);
  // Creates the source, registers it with the system and lists it first among the chain's
  // sources of `analysis`.
  static std::shared_ptr<SimDigitizerSource> Start(Kestra::Simulation::SimSystem& system,
                                                   Kestra::Simulation::SimAnalysis& analysis);

  // IAcqSource
  std::shared_ptr<IRFInputSourceSettingsInternal> Settings() override;
  std::shared_ptr<IDataSource> DataSrc() override;
  // IRFInputSourceSettingsInternal
  std::shared_ptr<IAcquisitionParametersInternal> AcquisitionSettings() override;
  std::vector<std::string> Inputs() const override;
  std::shared_ptr<Shared::INumericParameter> SelectedInput() override;
  // IAcquisitionParametersInternal
  std::shared_ptr<Shared::IBooleanParameter> ControlSampleRate() override;
  std::shared_ptr<Shared::IBooleanParameter> ControlAcquisitionParameters() override;
  std::shared_ptr<Shared::IBooleanParameter> ControlVerticalParameters() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetDigitizerToDefaults() override;
  std::shared_ptr<Shared::IEnumParameterBase> AcquisitionControl() override;
  std::shared_ptr<Shared::INumericParameter> AcquisitionSpan() override;
  std::shared_ptr<Shared::INumericParameter> AcquisitionLength() override;
  std::shared_ptr<Shared::INumericParameter> AcquisitionSamples() override;
  std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryCapacitySamples() override;
  std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryCapacitySeconds() override;
  std::shared_ptr<Shared::IReadOnlyNumericSetting> MemoryUsedPercent() override;
  // IDataSource
  std::shared_ptr<Shared::IRecordSetCollection> GetDataSetObject() override;
  // IRecordSetCollection
  int FirstRecordSet() const override;
  std::shared_ptr<Shared::IRecordSet> GetLatestRecordSet() override;
  std::shared_ptr<Shared::IRecordSet> GetRecordSet(int id) override;

  // Scripting: stores a record set of `records` records of `samples` pairs (real-time when one);
  // gives its identifier.
  int AddRecordSet(std::uint32_t samples, int records = 1);
  // Removes every record set; the next one added is number 1 again.
  void ClearRecordSets();

 private:
  template <class T>
  std::shared_ptr<T> Unless(const char* member, std::shared_ptr<T> object);

  std::shared_ptr<SimNumericParameter> selectedInput_, span_, length_, samples_, capacitySamples_,
      capacitySeconds_, usedPercent_;
  std::shared_ptr<SimBooleanParameter> controlSampleRate_, controlAcquisition_, controlVertical_, reset_;
  std::shared_ptr<SimEnumParameter> control_;
  mutable std::mutex mutex_;
  std::map<int, std::shared_ptr<Shared::IRecordSet>> sets_;
  int nextSet_ = 1;
};

}  // namespace Orvanta::RF::Pelvane::DigitizerSource::Simulation
