// The signal quality measurement ("signalquality") of the digital demodulation analysis: the
// modulation quality figures of the latest acquisition, and the FSK symbol deviations.
#pragma once

#include <cstddef>
#include <memory>

#include "kestra/results.h"
#include "measurements/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

// The frequencies of the symbols of one FSK level.
class MOVRANE_API IFSKSymbolDeviation {
 public:
  virtual ~IFSKSymbolDeviation();
  virtual std::shared_ptr<Shared::IScalarResult> Max() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Min() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Avg() = 0;
};

// One deviation per FSK level, lowest level first; none for the other modulations.
class MOVRANE_API IFSKSymbolDeviationCollection {
 public:
  virtual ~IFSKSymbolDeviationCollection();
  virtual std::size_t Count() const = 0;
  // The deviation `index` (below Count), or null.
  virtual std::shared_ptr<IFSKSymbolDeviation> Item(std::size_t index) = 0;
};

// Units are percent (EVM, magnitude and FSK errors), dB, degrees (phase and quadrature errors),
// Hz and symbols; locations count symbols from the first analysed one.
class MOVRANE_API ISignalQualityResults {
 public:
  virtual ~ISignalQualityResults();
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FSKFrequencyDeviation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> GainImbalance() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> QuadratureError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> CurrentAverage() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RHO() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> CarrierFeedthrough() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSEVM() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSEVMDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSOffsetEVM() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSOffsetEVMDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSMERDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSMagnitudeError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSMagnitudeErrorDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSPhaseError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RMSFSKError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakEVM() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakEVMDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakEVMLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakOffsetEVM() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakOffsetEVMDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakOffsetEVMLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakMagnitudeError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakMagnitudeErrorDB() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakMagnitudeErrorLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakPhaseError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakPhaseErrorLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakFSKError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> NumberSymbols() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FSKCalculatedSymbolRate() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FSKSymbolTimingError() = 0;
  virtual std::shared_ptr<IFSKSymbolDeviationCollection> FSKSymbolDeviationCollection() = 0;
};

class MOVRANE_API ISignalQualityMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~ISignalQualityMeasurement() override;
  virtual std::shared_ptr<ISignalQualityResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
