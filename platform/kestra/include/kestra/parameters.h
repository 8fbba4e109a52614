// The application's parameter interfaces. Every setter answers the application's verdict as a
// SetVal; the value after a refused write is whatever the application decided.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/event.h"

namespace Orvanta::RF::Kestra::Shared {

// Verdict of a parameter write. Values other than the named ones may occur.
enum class SetVal : int {
  Invalid = 0,           // the value is not valid
  Accepted = 1,          // written as given
  AcceptedAdjusted = 2,  // written after the application adjusted it (e.g. to its resolution)
  BelowMinimum = 3,      // below the minimum; nothing was written
  AboveMaximum = 4,      // above the maximum; nothing was written
  ChangeDisabled = 5,    // the parameter cannot be changed now; nothing was written
};

class KESTRA_API IParameter {
 public:
  virtual ~IParameter();
  // Raised after the value (or the automatic state) changed, on the thread that changed it.
  virtual Event<IParameter*>& ValueChanged() = 0;
};

class KESTRA_API IReadOnlyNumericSetting : public IParameter {
 public:
  ~IReadOnlyNumericSetting() override;
  virtual double Value() const = 0;
};

class KESTRA_API INumericSetting : public IReadOnlyNumericSetting {
 public:
  ~INumericSetting() override;
  virtual SetVal SetValue(double value) = 0;
};

class KESTRA_API INumericParameter : public INumericSetting {
 public:
  ~INumericParameter() override;
  virtual bool Auto() const = 0;
  virtual SetVal SetAuto(bool automatic) = 0;
  virtual double Minimum() const = 0;
  virtual double Maximum() const = 0;
};

class KESTRA_API IBooleanParameter : public IParameter {
 public:
  ~IBooleanParameter() override;
  virtual bool Value() const = 0;
  virtual SetVal SetValue(bool value) = 0;
};

// An enumeration parameter seen through the names of its enumeration's members.
class KESTRA_API IEnumParameterBase : public IParameter {
 public:
  ~IEnumParameterBase() override;
  virtual std::string ValueString() const = 0;
  virtual SetVal SetValueString(const std::string& memberName) = 0;
  // The member names the parameter accepts, in the enumeration's order.
  virtual std::vector<std::string> MemberNames() const = 0;
};

class KESTRA_API IStringParameter : public IParameter {
 public:
  ~IStringParameter() override;
  virtual std::string Value() const = 0;
  virtual SetVal SetValue(const std::string& value) = 0;
};

// An array of values as the application hands it out: a copy.
template <class T>
class KestraArray {
 public:
  KestraArray() = default;
  explicit KestraArray(std::vector<T> values) : values_(std::move(values)) {}
  std::size_t Count() const { return values_.size(); }
  const T& operator[](std::size_t i) const { return values_[i]; }
  const std::vector<T>& Values() const { return values_; }

 private:
  std::vector<T> values_;
};

// An array parameter of 16-bit integers with a fixed element count.
class KESTRA_API IArrayParameter : public IParameter {
 public:
  ~IArrayParameter() override;
  virtual std::size_t Count() const = 0;
  virtual KestraArray<std::int16_t> GetValue() const = 0;
  // An index outside 0 to Count() - 1 is Invalid.
  virtual SetVal SetValueElement(std::size_t index, std::int16_t value) = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
