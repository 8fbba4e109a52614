// Decimal numbers as parameters and response items: NrfDTO (integer, fixed point or exponent
// form) and NumericDTO (adds MIN, MAX, DEF, UP, DOWN, NAN, INF, NINF and #H/#Q/#B input), with
// the locale-independent number formatters that the array classes share.
#pragma once

#include "srun/basedto.h"

// Output format of a number.
enum NumericOutputTypesSrun : int {
  IntegerOutputSrun = 0,      // the value rounded half away from zero, "%.0f"
  FixedOutputSrun = 1,        // "%.4f"
  EngineeringOutputSrun = 2,  // four decimals, exponent a multiple of 3; 1 to 1000 without exponent
};

// Kind of a NumericDTO value.
enum NumericTypesSrun : int {
  MinNumericSrun = 0,
  MaxNumericSrun = 1,
  DefNumericSrun = 2,
  UpNumericSrun = 3,
  DownNumericSrun = 4,
  NanNumericSrun = 5,
  InfNumericSrun = 6,
  NinfNumericSrun = 7,
  NumberNumericSrun = 8,
};

// The SCPI marker values of not-a-number and the infinities; numbers read are clamped to +-InfMarker.
constexpr double NanMarkerSrun = 9.91E37;
constexpr double InfMarkerSrun = 9.9E37;

// The precision selector value that asks the selectable formatter for eleven decimals.
constexpr int ElevenDecimalsSelectorSrun = 0xBADBAD;

// Longest number text that is read or written.
constexpr int MaxNumberTextSrun = 360;

// The formatters write at most size - 1 characters and a terminator into buffer and answer
// the length of the text; a buffer of MaxNumberTextSrun characters holds every number.
// "%.*f" without the C locale.
int formatFixedSrun(double value, int precision, char* buffer, int size);
// "%.*E" (upperCase) or "%.*e" with an exponent of at least three digits (9.9100E+037).
int formatExponentSrun(double value, int precision, bool upperCase, char* buffer, int size);
// The markers of non-finite values: 9.9100E+037 for NaN, -9.9000E+037 for negative infinity,
// 9.9000E+037 otherwise.
int formatNonFiniteSrun(double value, char* buffer, int size);
// The standard engineering formatter: 0.5 gives 500.0000E-3, 1500 gives 1.5000E+3.
int formatEngineeringSrun(double value, char* buffer, int size);
// The selectable engineering formatter (precision 11 for ElevenDecimalsSelectorSrun, else 4).
int formatSelectableEngineeringSrun(double value, int selector, char* buffer, int size);
// The response text of a number in one of the three output formats; selector 0 picks the
// standard engineering formatter. Any other format gives an empty text.
int formatNumberSrun(double value, NumericOutputTypesSrun format, int selector, char* buffer, int size);

// floor(log10(magnitude)) for a positive magnitude, as the library's log10 gives it; log10 is
// called only for magnitudes close to a power of ten or outside 1e-300..1e300.
int decimalExponentSrun(double magnitude);

// Integer readings of a value: halves round away from zero; int readings are clamped to the
// 32-bit range; the 64-bit reading saturates; the 8-bit readings wrap.
int roundToIntSrun(double value);
long long roundToInt64Srun(double value);

class NrfDTO : public DTO {
 public:
  NrfDTO();
  NrfDTO(double value, NumericOutputTypesSrun format);
  ~NrfDTO() override;

  // Reads one NRf number and, when a suffix object is given, its unit suffix. The number
  // takes the suffix object: when parse returns it is either attached (attachedSuffix()) or
  // released (a dynamic one is deleted), so the caller must not touch it again.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override;
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  void releaseAttached() override;
  NrfDTO* asNrf() override;
  void checkInvariants() const override;
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  virtual void getValue(signed char& out) const;
  virtual void getValue(unsigned char& out) const;
  virtual void getValue(int& out) const;
  virtual void getValue(long& out) const;
  virtual void getValue(long long& out) const;
  virtual void getValue(float& out) const;
  virtual void getValue(double& out) const;
  virtual void setValue(signed char value);
  virtual void setValue(unsigned char value);
  virtual void setValue(int value);
  virtual void setValue(long value);
  virtual void setValue(long long value);
  virtual void setValue(float value);
  virtual void setValue(double value);

  double value() const { return value_; }
  void setOutputFormat(NumericOutputTypesSrun format) { format_ = format; }
  NumericOutputTypesSrun outputFormat() const { return format_; }
  int precisionSelector() const { return precisionSelector_; }
  void setPrecisionSelector(int selector) { precisionSelector_ = selector; }
  SuffixDTO* attachedSuffix() const { return attached_; }

 protected:
  // Reads the number text and converts it into the value; false on failure.
  bool readNumber(DriverSrun& driver, ParseStatusSrun& status);
  void storeValue(double value) { value_ = value; }

 private:
  void attachSuffix(DriverSrun& driver, ParseStatusSrun& status, SuffixDTO* suffix);

  int precisionSelector_;
  double value_;
  SuffixDTO* attached_;
  NumericOutputTypesSrun format_;
};

class NumericDTO : public NrfDTO {
 public:
  NumericDTO();
  NumericDTO(double value, NumericOutputTypesSrun format);

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override;
  void helpType(HelpBufferSrun& help) const override;
  NumericDTO* asNumeric() override;
  void checkInvariants() const override;
  // Kinds MIN to DOWN are written as their keywords (MIN, MAX, DEF, UP, DOWN).
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  using NrfDTO::getValue;
  using NrfDTO::setValue;
  // The readings wider than 8 bits expect an ordinary number (kind 8); the writes make one.
  void getValue(int& out) const override { checkedGet(out); }
  void getValue(long& out) const override { checkedGet(out); }
  void getValue(long long& out) const override { checkedGet(out); }
  void getValue(float& out) const override { checkedGet(out); }
  void getValue(double& out) const override { checkedGet(out); }
  void setValue(int value) override { numberSet(value); }
  void setValue(long value) override { numberSet(value); }
  void setValue(long long value) override { numberSet(value); }
  void setValue(float value) override { numberSet(value); }
  void setValue(double value) override { numberSet(value); }

  NumericTypesSrun kind() const { return kind_; }
  // Stores the kind; NAN, INF and NINF also store their marker value.
  void setKind(NumericTypesSrun kind);

 private:
  void readKeyword(DriverSrun& driver, ParseStatusSrun& status);
  void checkNumberKind() const;
  template <typename T>
  void checkedGet(T& out) const {
    checkNumberKind();
    NrfDTO::getValue(out);
  }
  template <typename T>
  void numberSet(T value) {
    NrfDTO::setValue(value);
    kind_ = NumberNumericSrun;
  }

  NumericTypesSrun kind_;
};
