// The application's result interfaces: scalar and waveform results, and the result collections
// whose completion the remote-control side waits for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "kestra/api.h"
#include "kestra/event.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API IScalarResult {
 public:
  virtual ~IScalarResult();
  virtual double Value() const = 0;
  // 0: there is no valid result.
  virtual int Status() const = 0;
  // The value in one of the application's unit types (numbers the application defines). A result
  // that knows a single unit answers Value() for every unit type.
  virtual double GetValue(int unitType) const;
};

struct WaveformPoint {
  double x = 0.0;
  float yMaximum = 0.0f;
  float yMinimum = 0.0f;
};

// Which fields of a waveform point are asked for (a bit set).
enum WaveformPointProperty : int {
  YMaximum = 1,
  YMinimum = 2,
  X = 4,
};

// One reading of a waveform or a marker; InvalidValue marks a field without a valid value.
struct KESTRA_API WaveformValue {
  static constexpr float InvalidValue = std::numeric_limits<float>::lowest();
  double x = 0.0;
  float yMaximum = InvalidValue;
  float yMinimum = InvalidValue;
};

class KESTRA_API IWaveform {
 public:
  virtual ~IWaveform();
  virtual std::size_t Count() const = 0;
  virtual WaveformPoint Point(std::size_t index) const = 0;
};

// The acquisition time that a result covers, in seconds.
struct AcquisitionTimeSpan {
  double Start = 0.0;
  double End = 0.0;
  bool Valid = false;
  static constexpr AcquisitionTimeSpan InvalidTimeSpan() { return {}; }
};

class KESTRA_API IWaveformResult {
 public:
  virtual ~IWaveformResult();
  // The latest waveform; never null (an empty waveform when nothing was produced yet).
  virtual std::shared_ptr<IWaveform> GetValue() const = 0;
  // Replaces the waveform (a null waveform is taken as an empty one).
  virtual void SetValue(std::shared_ptr<IWaveform> waveform, AcquisitionTimeSpan span) = 0;
};

class KESTRA_API IPassFailResult {
 public:
  virtual ~IPassFailResult();
  virtual bool Value() const = 0;
};

class KESTRA_API IResultsCollectionParameter {
 public:
  virtual ~IResultsCollectionParameter();
  virtual std::string Name() const = 0;
  // Whether a producer delivers results into this collection.
  virtual bool ProducerAvailable() const = 0;
  // Raised, with the collection as sender, when a complete set of results was produced.
  virtual Event<IResultsCollectionParameter*>& ResultsComplete() = 0;
  // Raised, with the collection as sender, when a complete set of results has been consumed by
  // the application's displays.
  virtual Event<IResultsCollectionParameter*>& CompleteResultsConsumed() = 0;
};

// A result that is a matrix of cells (a bitmap), held by the application as an array of 32-bit
// floats or of 16-bit counts, row after row. The application rewrites the array while it
// produces results: a reader takes the result's lock first and reads the array only while it
// holds the lock.
class KESTRA_API ITwoDMatrixResult {
 public:
  virtual ~ITwoDMatrixResult();
  // The lock that keeps the array unchanged until it is released (unlocked or destroyed).
  virtual std::unique_lock<std::mutex> GetLock() = 0;
  // The cells as floats, or as counts; valid while the lock is held.
  virtual void GetReadOnlyReferenceToValue(std::span<const float>& cells) const = 0;
  virtual void GetReadOnlyReferenceToValue(std::span<const std::uint16_t>& cells) const = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
