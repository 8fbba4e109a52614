// Simulated analyzer settings: analysis timing, external corrections, the global display and
// remote-control settings, and the acquisition history.
#pragma once

#include <map>
#include <mutex>

#include "kestra/pelvane.h"
#include "kestra/reanalysis.h"
#include "kestra/sim/parameters.h"

namespace Orvanta::RF::Kestra::Simulation {

// Presents the analyzer's settings as objects that a test can script and inspect. Each class is a
// SimObject, so the shared control knows it by name for forced failures, missing objects and the
// call log. Most of them are containers: they own simulated parameters by concrete type and
// declare accessors that expose them through the application's interfaces. Corrections nest three
// deep, from the set of tables to one table to its points. The points and the acquisition history
// are plain data beside a mutex rather than parameters, and neither is a SimSetting, so a preset
// does not reach them.
class KESTRA_API SimAnalysisTiming final : public SimObject, public Pelvane::IAnalysisTimingParameters {
 public:
  SimAnalysisTiming(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> StartReference() override;
  std::shared_ptr<Shared::IEnumParameterBase> SpectrumMode() override;
  std::shared_ptr<Shared::INumericParameter> SpectrumOffset() override;
  std::shared_ptr<Shared::INumericParameter> SpectrumLengthRequested() override;
  std::shared_ptr<Shared::INumericParameter> SpectrumLengthActual() override;
  std::shared_ptr<Shared::INumericParameter> LengthRequested() override;
  std::shared_ptr<Shared::INumericParameter> Offset() override;
  std::shared_ptr<Shared::INumericParameter> LengthActual() override;

 private:
  std::shared_ptr<SimEnumParameter> startReference_, spectrumMode_;
  // Requested and actual lengths are separate parameters, each with its own value and range, so a
  // requested length can stand beside a different actual one.
  std::shared_ptr<SimNumericParameter> spectrumOffset_, spectrumLength_, spectrumLengthActual_, length_,
      offset_, lengthActual_;
};

class KESTRA_API SimCorrectionTableValue final : public SimObject, public Pelvane::ICorrectionTableValue {
 public:
  using SimObject::SimObject;
  // Returns the points by value, so a caller's list stays as it was when the table is written
  // later.
  std::vector<Pelvane::CorrectionTableElement> GetValue() const override;
  SetVal SetValue(const std::vector<Pelvane::CorrectionTableElement>& elements) override;

 private:
  // Mutable so that the const GetValue can lock it.
  mutable std::mutex mutex_;
  std::vector<Pelvane::CorrectionTableElement> elements_;
};

// The switch, label and interpolation are settings that a preset restores; the points are not, so
// they outlast it.
class KESTRA_API SimCorrectionTable final : public SimObject, public Pelvane::ICorrectionTable {
 public:
  SimCorrectionTable(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enabled() override;
  std::shared_ptr<Shared::IStringParameter> Label() override;
  std::shared_ptr<Shared::IEnumParameterBase> Interpolation() override;
  std::shared_ptr<Pelvane::ICorrectionTableValue> Value() override;
  SetVal LoadTable(const std::string& file) override;
  // Has no verdict to return, unlike LoadTable, so a scripted failure can reach the caller only as
  // an exception.
  void StoreTable(const std::string& file) override;

  // Typed as the simulated class, where Value offers only the interface.
  std::shared_ptr<SimCorrectionTableValue> Points() const;

 private:
  std::shared_ptr<SimBooleanParameter> enabled_;
  std::shared_ptr<SimStringParameter> label_;
  std::shared_ptr<SimEnumParameter> interpolation_;
  std::shared_ptr<SimCorrectionTableValue> value_;
};

class KESTRA_API SimExternalCorrections final : public SimObject, public Pelvane::IExternalCorrections {
 public:
  static constexpr int kTables = 3;
  SimExternalCorrections(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> GainCorrectionEnabled() override;
  std::shared_ptr<Shared::INumericParameter> GainCorrection() override;
  std::shared_ptr<Shared::IEnumParameterBase> CorrectionType() override;
  bool DataCorrectionsAvailable() const override;
  // A vector of simulated tables does not convert to a vector of interface pointers, so the result
  // is a separate list; changing it leaves tables_ alone, though its entries are shared.
  std::vector<std::shared_ptr<Pelvane::ICorrectionTable>> CorrectionTables() override;

  void SetDataCorrectionsAvailable(bool available);
  std::shared_ptr<SimCorrectionTable> Table(int index) const;

 private:
  std::shared_ptr<SimBooleanParameter> gainEnabled_;
  std::shared_ptr<SimNumericParameter> gain_;
  std::shared_ptr<SimEnumParameter> type_;
  // Starts true, so data corrections count as available until a test says otherwise. Being no
  // SimSetting, it keeps a test's choice through a preset.
  std::atomic<bool> dataAvailable_{true};
  std::vector<std::shared_ptr<SimCorrectionTable>> tables_;
};

class KESTRA_API SimGlobalHIParameters final : public SimObject, public Pelvane::IGlobalHIParameters {
 public:
  SimGlobalHIParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> ColorScheme() override;
  std::shared_ptr<Shared::IEnumParameterBase> IntensityColorGradient() override;
  std::shared_ptr<Shared::IEnumParameterBase> SaveDataTime() override;
  std::shared_ptr<Shared::IEnumParameterBase> SaveDataRecords() override;

 private:
  std::shared_ptr<SimEnumParameter> colorScheme_, colorGradient_, saveDataTime_, saveDataRecords_;
};

class KESTRA_API SimGlobalPIParameters final : public SimObject, public Pelvane::IGlobalPIParameters {
 public:
  SimGlobalPIParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> GPIBPrimaryAddress() override;

 private:
  std::shared_ptr<SimNumericParameter> address_;
};

// The acquisition history: acquisitions numbered from 1, each a record set of the same number
// whose first frame tests set; the settings of the stored acquisitions.
class KESTRA_API SimAcquisitionHistory final : public SimObject, public Shared::IAcquisitionHistoryProvider {
 public:
  using SimObject::SimObject;
  int GetRecordSetId(int acquisition, int count, Shared::WhichRecordSetId which) override;
  std::array<int, 5> GetAcquisitionInformation(int recordSet) override;
  std::vector<Shared::Setting> AcqSettingsInfo() override;
  void Clear() override;

  void SetFirstFrame(int acquisition, int frame);
  void SetSettings(std::vector<Shared::Setting> settings);

 private:
  mutable std::mutex mutex_;
  // Maps acquisition number to first frame. Keys stay sorted whatever order they are set in, and
  // numbers may have gaps.
  std::map<int, int> firstFrames_;
  // Held apart from firstFrames_; nothing in the types ties the number of settings to the number
  // of acquisitions.
  std::vector<Shared::Setting> settings_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
