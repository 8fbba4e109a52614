// Replay of stored acquisitions: the reanalysis interface of an analysis's parameters and the
// acquisition history behind it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/parameters.h"

namespace Orvanta::RF::Kestra::Shared {

// A numeric parameter whose values are also kept exactly (acquisition and frame numbers).
class KESTRA_API INumericParameterEx : public INumericParameter {
 public:
  ~INumericParameterEx() override;
  virtual long double ValueDecimal() const = 0;
  virtual long double MaximumDecimal() const = 0;
};

enum class ReanalysisSelection : int {
  FirstFrame = 0,
  Selected = 1,
  First = 2,
  Previous = 3,
  Current = 4,
  Next = 5,
  Last = 6,
  All = 7,
};

enum class WhichRecordSetId : int {
  Earliest = 0,
  ForAcquisition = 1,
};

struct Setting {
  std::string Description;
  std::string Value;
};

class KESTRA_API IAcquisitionHistoryProvider {
 public:
  virtual ~IAcquisitionHistoryProvider();
  virtual int GetRecordSetId(int acquisition, int count, WhichRecordSetId which) = 0;
  // Five numbers about a record set; the fourth is its first frame number.
  virtual std::array<int, 5> GetAcquisitionInformation(int recordSet) = 0;
  // The settings of the stored acquisitions.
  virtual std::vector<Setting> AcqSettingsInfo() = 0;
  virtual void Clear() = 0;
};

struct CurrentAnalysis {
  std::string AcquisitionText;
  std::string FrameText;
  int Acquisition = 0;
  int Frame = 0;
};

class KESTRA_API IReAnalyze {
 public:
  virtual ~IReAnalyze();
  virtual std::shared_ptr<INumericParameterEx> AcquisitionStart() = 0;
  virtual std::shared_ptr<INumericParameterEx> AcquisitionStop() = 0;
  virtual std::shared_ptr<INumericParameterEx> FrameStart() = 0;
  virtual std::shared_ptr<INumericParameterEx> FrameStop() = 0;
  virtual std::shared_ptr<INumericParameterEx> TimestampDecimalPlaces() = 0;
  virtual std::shared_ptr<INumericParameterEx> ReplaySpeed() = 0;
  virtual std::shared_ptr<IBooleanParameter> Reanalysing() = 0;
  virtual std::shared_ptr<IBooleanParameter> Paused() = 0;
  virtual std::shared_ptr<IBooleanParameter> Stop() = 0;
  virtual void SelectAll() = 0;
  virtual CurrentAnalysis GetCurrentAnalysis() = 0;
  virtual std::string GetTimestampString(int acquisition, int frame) = 0;
  virtual void ReAnalyze(ReanalysisSelection selection) = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
