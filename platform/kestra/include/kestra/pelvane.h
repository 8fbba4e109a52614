// The analyzer kind of system and analysis parameters: analysis-wide timing, frequency, power
// units, time axis, reference level, external corrections, search, and the global display and
// remote-control settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/api.h"
#include "kestra/parameters.h"
#include "kestra/search.h"
#include "kestra/system.h"

namespace Orvanta::RF::Pelvane {

using Kestra::Shared::IBooleanParameter;
using Kestra::Shared::IEnumParameterBase;
using Kestra::Shared::INumericParameter;
using Kestra::Shared::IStringParameter;
using Kestra::Shared::SetVal;

class KESTRA_API IAnalysisTimingParameters {
 public:
  virtual ~IAnalysisTimingParameters();
  // TimingReference: "AcquisitionStart" or "TriggerPoint".
  virtual std::shared_ptr<IEnumParameterBase> StartReference() = 0;
  // SpectrumAnalysisTimeMode: "Independent" or "Common".
  virtual std::shared_ptr<IEnumParameterBase> SpectrumMode() = 0;
  virtual std::shared_ptr<INumericParameter> SpectrumOffset() = 0;
  virtual std::shared_ptr<INumericParameter> SpectrumLengthRequested() = 0;
  virtual std::shared_ptr<INumericParameter> SpectrumLengthActual() = 0;
  virtual std::shared_ptr<INumericParameter> LengthRequested() = 0;
  virtual std::shared_ptr<INumericParameter> Offset() = 0;
  virtual std::shared_ptr<INumericParameter> LengthActual() = 0;
};

struct CorrectionTableElement {
  CorrectionTableElement(double frequency, double gain) : Frequency(frequency), Gain(gain) {}
  double Frequency;
  double Gain;
  friend bool operator==(const CorrectionTableElement&, const CorrectionTableElement&) = default;
};

class KESTRA_API ICorrectionTableValue {
 public:
  virtual ~ICorrectionTableValue();
  virtual std::vector<CorrectionTableElement> GetValue() const = 0;
  virtual SetVal SetValue(const std::vector<CorrectionTableElement>& elements) = 0;
};

class KESTRA_API ICorrectionTable {
 public:
  virtual ~ICorrectionTable();
  virtual std::shared_ptr<IBooleanParameter> Enabled() = 0;
  virtual std::shared_ptr<IStringParameter> Label() = 0;
  // TraceCorrectionInterpolationType: "Linear" or "Logarithmic".
  virtual std::shared_ptr<IEnumParameterBase> Interpolation() = 0;
  virtual std::shared_ptr<ICorrectionTableValue> Value() = 0;
  // Both throw (std::exception) when the file cannot be read or written.
  virtual SetVal LoadTable(const std::string& file) = 0;
  virtual void StoreTable(const std::string& file) = 0;
};

class KESTRA_API IExternalCorrections {
 public:
  virtual ~IExternalCorrections();
  virtual std::shared_ptr<IBooleanParameter> GainCorrectionEnabled() = 0;
  virtual std::shared_ptr<INumericParameter> GainCorrection() = 0;
  // ExternalCorrectionType: "Data" or "Trace".
  virtual std::shared_ptr<IEnumParameterBase> CorrectionType() = 0;
  virtual bool DataCorrectionsAvailable() const = 0;
  virtual std::vector<std::shared_ptr<ICorrectionTable>> CorrectionTables() = 0;
};

class KESTRA_API IPelvaneAnalysisParameters : public Kestra::Shared::IAnalysisParameters {
 public:
  ~IPelvaneAnalysisParameters() override;
  virtual std::shared_ptr<IAnalysisTimingParameters> AnalysisTiming() = 0;
  // AnalysisPowerUnits: "dBm", "dBV", "Volts", "Watts", "dBuW", "dBW", "dBuV", "dBmV", "dBuA",
  // "dBuVPerMeter", "dBuAPerMeter", "Amps".
  virtual std::shared_ptr<IEnumParameterBase> PowerUnits() = 0;
  virtual std::shared_ptr<INumericParameter> MeasurementFrequency() = 0;
  virtual std::shared_ptr<IBooleanParameter> LockCenterFrequencyToMeasurementFrequency() = 0;
  virtual std::shared_ptr<INumericParameter> MeasurementStartFrequency() = 0;
  virtual std::shared_ptr<INumericParameter> MeasurementStopFrequency() = 0;
  virtual std::shared_ptr<INumericParameter> MeasurementBandwidth() = 0;
  virtual std::shared_ptr<INumericParameter> MeasurementFrequencyStepSize() = 0;
  virtual std::shared_ptr<INumericParameter> TimeAxisScale() = 0;
  virtual std::shared_ptr<INumericParameter> TimeAxisOffset() = 0;
  virtual std::shared_ptr<IBooleanParameter> ResetTimeScale() = 0;
  virtual std::shared_ptr<INumericParameter> RFReferenceLevel() = 0;
  virtual std::shared_ptr<IExternalCorrections> ExternalCorrections() = 0;
  virtual std::shared_ptr<Kestra::Shared::ISearchSystem> SearchSystem() = 0;
};

class KESTRA_API IGlobalHIParameters {
 public:
  virtual ~IGlobalHIParameters();
  // ColorSchemeSelection: "Dark", "Light" or "Classic".
  virtual std::shared_ptr<IEnumParameterBase> ColorScheme() = 0;
  // IntensityColor: "Red", "Green", "Blue", "Cyan", "BinaryCyan", "Yellow", "Magenta", "Gray",
  // "Temperature", "Spectral".
  virtual std::shared_ptr<IEnumParameterBase> IntensityColorGradient() = 0;
  // SaveDataTimeSelection: "EntireRecord" or "Selection".
  virtual std::shared_ptr<IEnumParameterBase> SaveDataTime() = 0;
  // SaveDataRecordSelection: "CurrentAcquisition", "CurrentInHistory", "SelectedFromHistory",
  // "AllFromHistory".
  virtual std::shared_ptr<IEnumParameterBase> SaveDataRecords() = 0;
};

class KESTRA_API IGlobalPIParameters {
 public:
  virtual ~IGlobalPIParameters();
  virtual std::shared_ptr<INumericParameter> GPIBPrimaryAddress() = 0;
};

class KESTRA_API IPelvaneSystem : public Kestra::Shared::IKestraSystem {
 public:
  ~IPelvaneSystem() override;
  virtual std::shared_ptr<IGlobalHIParameters> GlobalHIParameters() = 0;
  virtual std::shared_ptr<IGlobalPIParameters> GlobalPIParameters() = 0;
};

class KESTRA_API PowerUnitsFormatHelper {
 public:
  // Whether an AnalysisPowerUnits member is a logarithmic unit (the dB units).
  static bool LogScale(const std::string& powerUnit);
};

}  // namespace Orvanta::RF::Pelvane
