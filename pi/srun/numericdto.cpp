/*
 * Converts numbers between the text of a driver's input and double values, and holds them in two
 * parameter types, NumericDTO building on NrfDTO. Reading collects driver elements into a bounded
 * text, validates and compacts it, converts it independently of the process locale and lets an
 * optional suffix multiply the result; NumericDTO goes on to non-decimal data and then keywords
 * while the errors stay soft. Writing builds a fixed, engineering or integer form in a scratch
 * buffer and cuts it to the caller's size. NaN and the infinities are represented by marker
 * values, with which NumericDTO keeps its kind in step. A table of powers of ten, built at first
 * use, serves both scaling and the search for decimal exponents.
 */
#include "srun/numericdto.h"

#include <locale.h>

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "charclass.h"
#include "srun/driver.h"
#include "srun/dtolist.h"
#include "srun/helpbuffer.h"
#include "srun/nondecimaldto.h"
#include "srun/suffixdto.h"
#include "srun/utils.h"

namespace {

constexpr const char* kUnrecognizedNrf = "Unrecognized NRf data";
constexpr const char* kTooLong = "Number exceeds device capabilities";
constexpr const char* kUnrecognizedCharacterData = "Unrecognized numeric character data";
constexpr int kMaxMantissaDigits = 255;
// The length of NINFINITY, the longest word in kNumericKeywords; a longer word added there needs a
// larger limit.
constexpr int kMaxKeywordLetters = 9;
// Holds the longest fixed form requested here: a sign, 309 integer digits, the point and 60
// decimals make 371 characters.
constexpr int kScratchSize = 400;
// 2^63 is exact as a double while LLONG_MAX is not, so range tests compare against this value.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Copies as much of the text as fits with its terminator and returns the number of characters
// copied, not the length wanted: 6 characters into a buffer of size 5 give 4. A null or empty
// buffer is left alone and yields 0.
int finish(const char* text, int length, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const int count = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, text, static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

// Returns the total text length after the append, not the number of characters added, so the
// result can serve as the next write position.
int appendInteger(long long value, char* text, int at) {
  return static_cast<int>(std::to_chars(text + at, text + kScratchSize, value).ptr - text);
}

// Indexed by precision; the last entry, 10^11, belongs to kMaxQuickPrecision, so the two must
// change together.
constexpr std::uint64_t kDecimalUnits[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000};
constexpr int kMaxQuickPrecision = 11;
// Below this magnitude a value scaled by 10^11 fits in 64 bits.
constexpr double kQuickFixedLimit = 1e7;

// magnitude * 10^precision rounded to the nearest integer, ties to even, computed exactly
// from the binary value as the library's fixed formatting rounds it; false for magnitudes
// whose result does not fit in 64 bits or whose binary exponent is too small for 128 bits.
bool roundedScaled(double magnitude, int precision, std::uint64_t& rounded) {
  // The negated comparison also turns NaN away, since NaN fails every ordering test.
  if (!(magnitude < kQuickFixedLimit) || precision < 0 || precision > kMaxQuickPrecision) return false;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  // The shift yields the bare exponent because the caller passes a magnitude, whose sign bit is
  // clear.
  const int biasedExponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // Normal numbers have an implied leading one that the stored fraction omits; subnormals, with
  // exponent field 0, have none and share the scale of exponent 1.
  const std::uint64_t mantissa = biasedExponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  // magnitude = mantissa * 2^-shift
  const int shift = 1075 - (biasedExponent == 0 ? 1 : biasedExponent);
  // Keeps half and the remainder mask below within 128 bits. The product itself needs at most 90:
  // 53 for the mantissa and 37 for 10^11.
  if (shift >= 127) return false;
  const auto scaled = static_cast<unsigned __int128>(mantissa) * kDecimalUnits[precision];
  if (shift <= 0) {
    rounded = static_cast<std::uint64_t>(scaled << -shift);
    return true;
  }
  // The bits shifted out are the discarded fraction, compared with one half. At precision 0, 1.5
  // gives quotient 1 and a remainder of exactly half, so the odd quotient goes up to 2; 0.5 gives
  // quotient 0, which is even and stays 0.
  auto quotient = static_cast<std::uint64_t>(scaled >> shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  const unsigned __int128 remainder = scaled & ((half << 1) - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
  rounded = quotient;
  return true;
}

// The fixed form of a value of moderate magnitude with integer arithmetic; -1 when the value
// is out of that range.
int quickFixedInto(double value, int precision, char* text) {
  std::uint64_t rounded = 0;
  if (!roundedScaled(std::fabs(value), precision, rounded)) return -1;
  int length = 0;
  // Taken from the sign bit, not from a comparison, so -0.0 and negative values that round to zero
  // keep their minus, as they do in to_chars.
  if (std::signbit(value)) text[length++] = '-';
  const std::uint64_t unit = kDecimalUnits[precision];
  length = static_cast<int>(std::to_chars(text + length, text + kScratchSize, rounded / unit).ptr - text);
  if (precision == 0) return length;
  text[length++] = '.';
  // Filled from the right so that leading zeros of the decimals survive: 3.05 at precision 2 is
  // 305, which splits into 3 and 5 and is written as 3.05.
  std::uint64_t decimals = rounded % unit;
  for (int i = length + precision - 1; i >= length; --i, decimals /= 10)
    text[i] = static_cast<char>('0' + decimals % 10);
  return length + precision;
}

// Tries the integer arithmetic first and leaves large magnitudes, tiny ones and higher precisions
// to to_chars. Both round ties to even on the exact binary value, so the choice of path does not
// show in the text. A result that does not fit gives length 0.
int fixedInto(double value, int precision, char* text) {
  const int quick = quickFixedInto(value, precision, text);
  if (quick >= 0) return quick;
  const auto result = std::to_chars(text, text + kScratchSize, value, std::chars_format::fixed, precision);
  return result.ec == std::errc() ? static_cast<int>(result.ptr - text) : 0;
}

// 10^22 is the last power of ten a double holds exactly: its odd factor 5^22 still fits in 53
// bits, that of 10^23 does not.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The largest integer of 15 digits, 999999999999999, lies below 2^53, so it converts to double
// without rounding.
constexpr int kMaxExactDigits = 15;
constexpr int kMaxExactPower = 22;

// The powers of ten that scaling uses, each as the library's pow gives it, computed once.
constexpr int kTabledPower = 310;
using PowerTable = std::array<double, 2 * kTabledPower + 1>;

// Built once, on the first call, as a function-local static, whose initialization the language
// makes safe between threads. Entry n + kTabledPower holds 10^n.
const PowerTable& tabledPowers() {
  static const auto powers = [] {
    // Read at run time, so that the compiler cannot fold the calls with its own rounding.
    volatile double ten = 10.0;
    PowerTable table{};
    // The ends of the table leave the normal double range: 10^309 and 10^310 become infinity, and
    // the entries below about 2.2e-308 are subnormal.
    for (int i = -kTabledPower; i <= kTabledPower; ++i) table[i + kTabledPower] = std::pow(ten, i);
    return table;
  }();
  return powers;
}

double powerOfTen(int n) {
  if (n < -kTabledPower || n > kTabledPower) return std::pow(10.0, n);
  return tabledPowers()[n + kTabledPower];
}

// Needs a finite magnitude above zero: the logarithm of zero is minus infinity, which no int can
// hold. engineering therefore deals with zero and non-finite values before it asks for an
// exponent.
int floorOfLog10(double magnitude) {
  return static_cast<int>(std::floor(std::log10(magnitude)));
}

// Magnitudes whose decimal exponent is counted against the tabled powers; beyond them log10
// decides.
constexpr double kCountedLow = 1e-300;
// Both limits keep the search, which looks one power ahead, well inside the table's range of -310
// to 310.
constexpr double kCountedHigh = 1e300;
// Closer to a power of ten than this (relative), the magnitude's logarithm lies within a few
// units of an integer for every exponent in the counted range, so log10's own rounding decides
// the floor.
constexpr double kNearPowerOfTen = 1e-12;

}  // namespace

// Finds floor(log10(magnitude)) without calling log10 in the common case: the binary exponent
// gives an estimate slightly too low, and comparisons with the tabled powers count it up. For 1234
// the binary exponent is 10, the estimate (301030 + 100000000) / 100000 - 1002 = 1, and the loop
// passes 100 and 1000 to stop at 3. For 0.05 the binary exponent is -5, the estimate -4 and the
// result -2.
int decimalExponentSrun(double magnitude) {
  if (!(magnitude >= kCountedLow && magnitude <= kCountedHigh)) return floorOfLog10(magnitude);
  const double* const powers = tabledPowers().data() + kTabledPower;
  // The counted magnitudes are normal numbers: their biased binary exponent is their top bits.
  const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
  // Two below floor(binary exponent * 0.30103) at most lies below the decimal exponent: 0.30103
  // exceeds log10(2) by less than 1e-8. The shift by 1000 makes the division round down.
  int exponent = (binaryExponent * 30103 + 100000000) / 100000 - 1002;
  while (powers[exponent + 1] <= magnitude) ++exponent;
  // From here on the magnitude is placed between two neighbouring powers, and its distance to them
  // decides whether the counted exponent can stand.
  const double below = powers[exponent];
  const double above = powers[exponent + 1];
  // The powers up to 1e22 are exact, and so is their logarithm.
  if (magnitude == below && exponent >= 0 && exponent <= kMaxExactPower) return exponent;
  // Next to a power of ten log10 may round to the integer itself, so its answer is used there to
  // give the same exponent that a plain floor of log10 would.
  if (magnitude < below || magnitude - below < below * kNearPowerOfTen ||
      above - magnitude < above * kNearPowerOfTen)
    return floorOfLog10(magnitude);
  return exponent;
}

namespace {

// value * 10^n without overflowing the power for the smallest values.
double scaleByPowerOfTen(double value, int n) {
  // Formatting the smallest subnormal, about 4.94e-324, needs n = 324, and 10^324 is beyond the
  // double range. Multiplying by 1e300 first and by 10^24 afterwards gives 4.94 with no infinite
  // factor.
  if (n > 300) return value * 1e300 * powerOfTen(n - 300);
  return value * powerOfTen(n);
}

// Bit patterns of two positive doubles differ by -4..+3.
bool withinFourUnits(double value, double reference) {
  // Neighbouring positive doubles have consecutive bit patterns, so the integer difference counts
  // representable steps between the two values.
  const auto difference = std::bit_cast<std::int64_t>(value) - std::bit_cast<std::int64_t>(reference);
  return difference >= -4 && difference <= 3;
}

// Mantissa scaled to a power of ten that is a multiple of 3, then "E" and the exponent.
int engineeringInto(double value, int exponent, int precision, char* text) {
  // The mantissa carries the sign of the value, and the exponent is written without padding: 12345
  // with exponent 3 and precision 4 becomes 12.3450E+3. A negative exponent brings its own minus
  // from appendInteger.
  int length = fixedInto(scaleByPowerOfTen(value, -exponent), precision, text);
  text[length++] = 'E';
  if (exponent >= 0) text[length++] = '+';
  return appendInteger(exponent, text, length);
}

// For magnitudes below 1. Adding 1 to the floor makes f zero or negative, where integer division
// truncates upward, and subtracting 3 then lands on the multiple of 3 that leaves a mantissa from
// 1 to below 1000. 0.05 has floor -2, f = -1 and exponent -3, giving 50E-3; 0.0005 has floor -4, f
// = -3 and exponent -6, giving 500E-6.
int smallExponent(double magnitude) {
  const int f = decimalExponentSrun(magnitude) + 1;
  return 3 * (f / 3) - 3;
}

// The magnitude is above 1, where truncating its logarithm is taking the floor.
int largeExponent(double magnitude) {
  return 3 * (decimalExponentSrun(magnitude) / 3);
}

// Serves both engineering forms, which differ at the edges. The plain form writes 1000 as
// 1000.0000 and switches to an exponent above that. The selectable form switches just above 999,
// so 999.5 becomes 999.5000E+0, and it treats values within a few units below 1 as 1.
int engineering(double value, int precision, bool selectable, char* buffer, int size) {
  if (!std::isfinite(value)) return formatNonFiniteSrun(value, buffer, size);
  char text[kScratchSize];
  int length = 0;
  const double magnitude = std::fabs(value);
  // Zero has no logarithm and must be caught before an exponent is computed. The selectable form
  // keeps the sign of -0.0, the plain form writes an unsigned zero.
  if (value == 0) {
    length = selectable ? fixedInto(value, precision, text) : finish("0.0000", 6, text, kScratchSize);
  } else if (magnitude < 1 && !(selectable && withinFourUnits(magnitude, 1.0))) {
    length = engineeringInto(value, smallExponent(magnitude), precision, text);
  } else if (selectable ? magnitude >= 999.0 && !withinFourUnits(magnitude, 999.0) : magnitude > 1000) {
    length = engineeringInto(value, largeExponent(magnitude), precision, text);
  } else {
    length = fixedInto(value, precision, text);
  }
  return finish(text, length, buffer, size);
}

// Converting a double outside the target's range is undefined in C++, so the limits are tested
// first. -2^63 itself is representable and passes through the cast; NaN becomes 0.
long long saturatedTrunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo63) return LLONG_MAX;
  if (value < -kTwoTo63) return LLONG_MIN;
  return static_cast<long long>(value);
}

// The 8-bit readings: truncated, wrapped to 8 bits, then halves rounded away from zero
// against the wrapped value.
template <typename Byte>
Byte roundToByte(double value) {
  // 2.5 truncates to 2 with d = 0.5 and becomes 3; -2.5 as a signed byte becomes -3. 200.7 as a
  // signed byte wraps to -56, which puts d at 256.7, outside both windows, so -56 stays. As an
  // unsigned byte it is 200 with d = 0.7 and becomes 201.
  if (std::isnan(value)) return 0;
  auto t = static_cast<Byte>(saturatedTrunc(value));
  const double d = value - t;
  if (value > 0 && d >= 0.5 && d < 1) t = static_cast<Byte>(t + 1);
  if (value <= 0 && d > -1 && d <= -0.5) t = static_cast<Byte>(t - 1);
  return t;
}

// Values beyond the float range are mapped to infinity here rather than by the cast, whose result
// would be undefined. NaN fails both tests and goes through the cast as NaN.
float narrowToFloat(double value) {
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

// Created on first use and kept for the life of the process, so callers must not free it.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The common short numbers: at most 15 digits make an exact integer, and a power of ten up to
// 1e22 is exact, so one multiplication or division rounds the value correctly. False when the
// text is not of that kind.
bool convertShort(const char* text, const char* end, double& value) {
  // Gathers the digits as one integer and tracks the point in a decimal scale. For 1.25E3 the
  // digits are 125 with scale -2, the exponent raises the scale to 1, and 125 * 10 gives 1250. The
  // text must already be validated: what follows the mantissa is taken to be an exponent letter
  // without a check.
  const bool negative = text != end && *text == '-';
  if (text != end && (*text == '-' || *text == '+')) ++text;
  std::int64_t digits = 0;
  int count = 0;
  int scale = 0;
  bool fraction = false;
  for (; text != end && (isAsciiDigit(*text) || *text == '.'); ++text) {
    if (*text == '.') {
      fraction = true;
      continue;
    }
    // Leading zeros count as digits here too, so a long run of them sends even a small number to
    // the general conversion.
    if (++count > kMaxExactDigits) return false;
    digits = digits * 10 + (*text - '0');
    if (fraction) --scale;
  }
  if (text != end) {
    ++text;
    const bool negativeExponent = text != end && *text == '-';
    if (text != end && (*text == '-' || *text == '+')) ++text;
    int exponent = 0;
    // Cannot overflow an int, because the scanner admits at most five exponent digits.
    for (; text != end; ++text) exponent = exponent * 10 + (*text - '0');
    scale += negativeExponent ? -exponent : exponent;
  }
  if (scale < -kMaxExactPower || scale > kMaxExactPower) return false;
  const auto magnitude = static_cast<double>(digits);
  // A negative scale divides by the exact positive power, since 10^-n has no exact double; a
  // single operation on two exact operands is rounded just once.
  value = scale < 0 ? magnitude / kExactPowersOfTen[-scale] : magnitude * kExactPowersOfTen[scale];
  // The sign is applied to the double, as the integer could not express -0.
  if (negative) value = -value;
  return true;
}

// Decimal conversion of a validated text in the C locale, whatever the process locale is.
// from_chars rounds correctly as strtod does, without a locale and without a terminator; the
// texts it leaves to strtod are those out of the double range, where strtod gives the
// infinities and the subnormal or zero values.
bool convertDecimal(const char* text, int length, double& value) {
  const char* const end = text + length;
  if (convertShort(text, end, value)) return true;
  // from_chars accepts a leading minus but not a plus, which strtod does allow.
  const char* const digits = length > 0 && text[0] == '+' ? text + 1 : text;
  const auto result = std::from_chars(digits, end, value);
  if (result.ec == std::errc() && result.ptr == end) return true;
  char* stop = nullptr;
  // strtod_l reads up to a terminator, so the text needs one at text[length]; NrfScanner::run
  // writes it. A text such as 1E400 comes here and gives infinity, which readNumber then limits to
  // the marker.
  value = strtod_l(text, &stop, cLocale());
  return stop != text && stop == end;
}

bool startsNumber(char c) {
  return isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

bool isSign(char c) {
  return c == '+' || c == '-';
}

bool isExponentLetter(char c) {
  return c == 'E' || c == 'e';
}

// Validates the number text and compacts it in place: blanks and redundant leading zeros are
// dropped, the rest is copied to the front and terminated. The buffer holds length + 1 characters.
class NrfScanner {
 public:
  NrfScanner(char* text, int length) : text_(text), length_(length) {}

  // Steps through the states until one of the two terminal ones is reached and reports to the
  // status on failure alone. After a failure the text may be partly compacted and should not be
  // used.
  bool run(ParseStatusSrun& status) {
    State state = State::start;
    while (state != State::done) {
      state = step(state);
      if (state == State::failed) {
        status.setError(code_, message_);
        return false;
      }
    }
    // If nothing was dropped this writes at text_[length_], which is why the buffer needs the
    // extra character.
    text_[out_] = '\0';
    return true;
  }
  // The length of the compacted text after a successful run.
  int compactLength() const { return out_; }

 private:
  // start and the two endOf states only inspect the current character, while the other states
  // before done consume one, so the scan cannot loop forever.
  enum class State {
    start,
    sign,
    zero,
    integer,
    point,
    fraction,
    endOfMantissa,
    blanks,
    exponentMark,
    exponentBlanks,
    exponentSign,
    exponentDigit,
    endOfExponent,
    trailingBlanks,
    done,
    failed,
  };

  // Past the end it yields a terminator, which is no digit, sign, blank or letter, so the
  // lookahead in the states needs no bounds checks of its own.
  char at(int i) const { return i < length_ ? text_[i] : '\0'; }
  char current() const { return at(in_); }
  bool atEnd() const { return in_ >= length_; }
  void copyCurrent() { text_[out_++] = text_[in_++]; }

  // Returns the failed state so that a transition can record its error and leave in one
  // expression.
  State fail(int code, const char* message) {
    code_ = code;
    message_ = message;
    return State::failed;
  }

  // After a zero or a sign: where the mantissa goes on.
  State afterLeading() const {
    const char c = current();
    if (c == '.') return State::point;
    if (c == '0') return State::zero;
    return isAsciiDigit(c) ? State::integer : State::endOfMantissa;
  }

  // Blanks may stand between the exponent letter and its sign or first digit, but not after the
  // sign: 1E 5 is accepted, 1E+ 5 is not.
  State exponentStart() {
    const char c = current();
    if (c == ' ') return State::exponentBlanks;
    if (isSign(c)) return State::exponentSign;
    if (isAsciiDigit(c)) return State::exponentDigit;
    return fail(120, kUnrecognizedNrf);
  }

  // The argument is both the state to remain in and the sign of what may follow: an exponent can
  // come after the blanks of the mantissa, as in 12 E3, but the blanks after an exponent must run
  // to the end of the text.
  State afterBlank(State blanks) {
    if (atEnd()) return State::done;
    if (current() == ' ') return blanks;
    if (blanks == State::blanks && isExponentLetter(current())) return State::exponentMark;
    return fail(120, kUnrecognizedNrf);
  }

  State step(State state) {
    switch (state) {
      case State::start: {
        const char c = current();
        if (isSign(c)) return State::sign;
        if (c == '.') return State::point;
        if (c == '0') return State::zero;
        if (isAsciiDigit(c)) return State::integer;
        return fail(120, kUnrecognizedNrf);
      }
      // A sign needs a digit or a point directly after it. A sign and a point with no digit pass
      // here and fail later, with the error for missing digits.
      case State::sign: {
        copyCurrent();
        const State next = afterLeading();
        return next == State::endOfMantissa ? fail(120, kUnrecognizedNrf) : next;
      }
      case State::zero:
        digitSeen_ = true;
        // A zero is dropped when another digit follows, so 007 becomes 7 and 00.5 becomes 0.5,
        // while the last zero before a point or the end stays. These zeros do not count toward the
        // mantissa limit.
        if (!isAsciiDigit(at(in_ + 1))) text_[out_++] = '0';
        ++in_;
        return afterLeading();
      case State::integer:
        ++mantissaDigits_;
        digitSeen_ = true;
        copyCurrent();
        if (current() == '.') return State::point;
        return isAsciiDigit(current()) ? State::integer : State::endOfMantissa;
      // Digits are required on one side of the point, not both: 5. and .5 pass, a lone point is
      // caught in endOfMantissa.
      case State::point:
        copyCurrent();
        return isAsciiDigit(current()) ? State::fraction : State::endOfMantissa;
      case State::fraction:
        ++mantissaDigits_;
        digitSeen_ = true;
        copyCurrent();
        return isAsciiDigit(current()) ? State::fraction : State::endOfMantissa;
      case State::endOfMantissa:
        if (!digitSeen_) return fail(121, "No digits encountered before or after decimal point");
        if (mantissaDigits_ > kMaxMantissaDigits) return fail(124, "Exceeds 255 characters");
        digitSeen_ = false;
        if (atEnd()) return State::done;
        if (current() == ' ') return State::blanks;
        if (isExponentLetter(current())) return State::exponentMark;
        return fail(120, kUnrecognizedNrf);
      case State::blanks:
      case State::trailingBlanks:
        ++in_;
        return afterBlank(state);
      case State::exponentMark:
        copyCurrent();
        return exponentStart();
      case State::exponentBlanks:
        ++in_;
        return exponentStart();
      case State::exponentSign:
        copyCurrent();
        return isAsciiDigit(current()) ? State::exponentDigit : fail(120, kUnrecognizedNrf);
      case State::exponentDigit:
        // Remembers where the exponent digits begin in the compacted text, for the range check in
        // endOfExponent.
        if (exponentDigits_ == 0) exponentStart_ = out_;
        ++exponentDigits_;
        digitSeen_ = true;
        copyCurrent();
        return isAsciiDigit(current()) ? State::exponentDigit : State::endOfExponent;
      case State::endOfExponent:
        // Two digit strings of equal length compare as text just as they do as numbers, so 32000
        // passes and 32001 fails. Leading zeros count, so an exponent written 000001 is rejected
        // for its six digits.
        if (exponentDigits_ > 5 ||
            (exponentDigits_ == 5 && std::strncmp(text_ + exponentStart_, "32000", 5) > 0))
          return fail(123, "Exceeds +/-32000");
        if (atEnd()) return State::done;
        if (current() == ' ') return State::trailingBlanks;
        return fail(120, kUnrecognizedNrf);
      case State::done:
      case State::failed:
        break;
    }
    return state;
  }

  char* text_;
  int length_;
  // in_ is the read position and out_ the write position. Each step writes no more than it reads,
  // so out_ cannot pass in_ and compacting in place does not overwrite unread text.
  int in_ = 0;
  int out_ = 0;
  int mantissaDigits_ = 0;
  int exponentDigits_ = 0;
  int exponentStart_ = 0;
  bool digitSeen_ = false;
  int code_ = 0;
  const char* message_ = nullptr;
};

// A sign, then digits with at most one point among them, at most kMaxExactDigits digits and
// nothing else: the scanner accepts such a text as it stands (its redundant leading zeros
// change no value), and it converts exactly.
bool isShortPlainDecimal(const char* text, int length) {
  int i = length > 0 && isSign(text[0]) ? 1 : 0;
  int digits = 0;
  bool point = false;
  for (; i < length; ++i) {
    if (isAsciiDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Requiring a digit leaves texts such as a lone sign or point to the scanner, which chooses the
  // error for them.
  return digits > 0 && digits <= kMaxExactDigits;
}

// Reads the characters of the number class (digits, '+', '-', '.', blanks and control
// characters) element by element, at most max. A carriage return that ends the message
// under the driver's qualifier ends the run, so that the message boundary is kept.
int readNumberRun(DriverSrun& driver, char* buffer, int max) {
  int count = 0;
  while (count < max) {
    const DriverMsgSrun& element = driver.heldElement();
    const bool inClass =
        element.isChar() && (charClassSrun(element.rawCharacter()) & NumberCharsMaskSrun) != 0;
    // The element that stops the run is not consumed, so the caller can inspect it as an exponent
    // marker, a bus message or a suffix.
    if (!inClass || element.endsMessage()) break;
    buffer[count++] = element.rawCharacter();
    driver.consume();
  }
  return count;
}

// A bus message in place of data: it becomes the status and is consumed.
bool takeBusMessage(DriverSrun& driver, ParseStatusSrun& status) {
  // A true result means that the status is already set and the caller must stop parsing. The
  // element is copied into the status before it is consumed.
  const DriverMsgSrun& element = driver.heldElement();
  if (element.isDataStream()) return false;
  status.setFromElement(element);
  driver.consume();
  return true;
}

// Words are stored in upper case, because readKeyword converts its input before comparing.
struct NumericKeyword {
  const char* word;
  NumericTypesSrun kind;
};

constexpr NumericKeyword kNumericKeywords[] = {
    {"MIN", MinNumericSrun},        {"MINIMUM", MinNumericSrun},  {"MAX", MaxNumericSrun},
    {"MAXIMUM", MaxNumericSrun},    {"DEF", DefNumericSrun},      {"DEFAULT", DefNumericSrun},
    {"DOWN", DownNumericSrun},      {"UP", UpNumericSrun},        {"NAN", NanNumericSrun},
    {"INF", InfNumericSrun},        {"INFINITY", InfNumericSrun}, {"NINF", NinfNumericSrun},
    {"NINFINITY", NinfNumericSrun},
};

// The response keyword of the kinds MIN to DOWN, in kind order.
constexpr const char* kKindKeywords[] = {"MIN", "MAX", "DEF", "UP", "DOWN"};

}  // namespace

// The precision is limited to 0 to 60 so that the widest value still fits the scratch buffer.
int formatFixedSrun(double value, int precision, char* buffer, int size) {
  char text[kScratchSize];
  const int safePrecision = precision < 0 ? 0 : (precision > 60 ? 60 : precision);
  return finish(text, fixedInto(value, safePrecision, text), buffer, size);
}

// Writes scientific notation with at least three exponent digits, where to_chars gives at least
// two: 1234.5 at precision 2 comes as 1.23e+03 and leaves as 1.23E+003.
int formatExponentSrun(double value, int precision, bool upperCase, char* buffer, int size) {
  char digits[kScratchSize];
  const int safePrecision = precision < 0 ? 0 : (precision > 60 ? 60 : precision);
  const auto result =
      std::to_chars(digits, digits + kScratchSize, value, std::chars_format::scientific, safePrecision);
  const int length = result.ec == std::errc() ? static_cast<int>(result.ptr - digits) : 0;
  const char* marker = static_cast<const char*>(std::memchr(digits, 'e', static_cast<std::size_t>(length)));
  // Infinities and NaN are printed as words without an exponent letter and are passed on
  // unchanged.
  if (marker == nullptr) return finish(digits, length, buffer, size);
  char text[kScratchSize];
  const int mantissa = static_cast<int>(marker - digits);
  std::memcpy(text, digits, static_cast<std::size_t>(mantissa));
  int out = mantissa;
  text[out++] = upperCase ? 'E' : 'e';
  text[out++] = marker[1];
  const char* exponent = marker + 2;
  const int exponentDigits = static_cast<int>(digits + length - exponent);
  // Copies nothing but the missing zeros; the digits follow from the original text, so a
  // three-digit exponent such as 308 gets no padding.
  for (int pad = exponentDigits; pad < 3; ++pad) text[out++] = '0';
  std::memcpy(text + out, exponent, static_cast<std::size_t>(exponentDigits));
  return finish(text, out + exponentDigits, buffer, size);
}

// Writes the marker number instead of a word, so the reader gets numeric text even for NaN and the
// infinities. Meant for non-finite values only: a finite one would come out as an infinity marker.
int formatNonFiniteSrun(double value, char* buffer, int size) {
  const double marker = std::isnan(value) ? NanMarkerSrun : (value < 0 ? -InfMarkerSrun : InfMarkerSrun);
  return formatExponentSrun(marker, 4, true, buffer, size);
}

int formatEngineeringSrun(double value, char* buffer, int size) {
  return engineering(value, 4, false, buffer, size);
}

int formatSelectableEngineeringSrun(double value, int selector, char* buffer, int size) {
  return engineering(value, selector == ElevenDecimalsSelectorSrun ? 11 : 4, true, buffer, size);
}

// Chooses the form by format; an unknown format gives an empty text, even for a non-finite value.
// The selector matters for the engineering form alone, where 0 means the plain variant.
int formatNumberSrun(double value, NumericOutputTypesSrun format, int selector, char* buffer, int size) {
  const bool known =
      format == IntegerOutputSrun || format == FixedOutputSrun || format == EngineeringOutputSrun;
  if (!known) return finish("", 0, buffer, size);
  if (!std::isfinite(value)) return formatNonFiniteSrun(value, buffer, size);
  if (format == FixedOutputSrun) return formatFixedSrun(value, 4, buffer, size);
  if (format == EngineeringOutputSrun)
    return selector == 0 ? formatEngineeringSrun(value, buffer, size)
                         : formatSelectableEngineeringSrun(value, selector, buffer, size);
  // std::round takes halves away from zero, so 2.5 is written as 3. It turns -0.4 into -0.0, which
  // is replaced by 0.0 so that the text is 0 and not -0.
  const double rounded = std::round(value);
  return formatFixedSrun(rounded == 0 ? 0.0 : rounded, 0, buffer, size);
}

// Rounds halves away from zero and saturates at the int limits; NaN gives 0. The test comes after
// rounding, so 2147483647.5 is also held to INT_MAX.
int roundToIntSrun(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  if (rounded > INT_MAX) return INT_MAX;
  if (rounded < INT_MIN) return INT_MIN;
  return static_cast<int>(rounded);
}

long long roundToInt64Srun(double value) {
  return saturatedTrunc(std::round(value));
}

NrfDTO::NrfDTO() : NrfDTO(0.0, IntegerOutputSrun) {}

NrfDTO::NrfDTO(double value, NumericOutputTypesSrun format)
    : precisionSelector_(0), value_(value), attached_(nullptr), format_(format) {}

NrfDTO::~NrfDTO() = default;

// Collects the mantissa, then an exponent if one really follows, and validates and converts the
// whole text. value_ changes only on success, so a failed read leaves the previous number in
// place.
bool NrfDTO::readNumber(DriverSrun& driver, ParseStatusSrun& status) {
  if (takeBusMessage(driver, status)) return false;
  const DriverMsgSrun& first = driver.heldElement();
  if (!first.isChar() || !startsNumber(first.character())) {
    // Soft and with nothing consumed, so NumericDTO::parse can try the same element as non-decimal
    // data or a keyword.
    status.setSoftError(104, kUnrecognizedNrf);
    return false;
  }
  char text[MaxNumberTextSrun + 1];
  int length = 0;
  text[length++] = first.rawCharacter();
  driver.consume();
  length += readNumberRun(driver, text + length, MaxNumberTextSrun - 1);
  // A full buffer counts as too long, even if the number ended exactly there. This also guarantees
  // room for the exponent letter below.
  if (length >= MaxNumberTextSrun) {
    status.setError(120, kTooLong);
    return false;
  }
  if (takeBusMessage(driver, status)) return false;
  if (driver.heldElement().isExponentMarker()) {
    // Taken as a copy, because the element is consumed next and may have to be put back.
    const DriverMsgSrun marker = driver.heldElement();
    driver.consume();
    if (takeBusMessage(driver, status)) return false;
    const DriverMsgSrun& next = driver.heldElement();
    const bool exponentFollows =
        next.isChar() && (isSign(next.character()) || isAsciiDigit(next.character()) || next.isWhiteSpace());
    if (exponentFollows) {
      text[length++] = 'E';
      if (length < MaxNumberTextSrun)
        length += readNumberRun(driver, text + length, MaxNumberTextSrun - length);
      if (takeBusMessage(driver, status)) return false;
      if (length >= MaxNumberTextSrun) {
        status.setError(120, kTooLong);
        return false;
      }
    } else {
      // The letter was not an exponent, so it goes back for the suffix that attachSuffix may read.
      driver.putBackElement(marker);
    }
  }
  // Strips the eighth bit and turns control characters into blanks, so that a tab or line end
  // after the number is dropped by the scanner like a space.
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>(text[i] & 0x7f);
    text[i] = c <= ' ' ? ' ' : c;
  }
  int compactLength = length;
  if (isShortPlainDecimal(text, length)) {
    text[length] = '\0';
  } else {
    NrfScanner scanner(text, length);
    if (!scanner.run(status)) return false;
    compactLength = scanner.compactLength();
  }
  double value = 0;
  if (!convertDecimal(text, compactLength, value)) {
    status.setError(120, kUnrecognizedNrf);
    return false;
  }
  // Also true for -0.0, so a negative zero is stored as plain zero.
  if (value == 0) value = 0.0;
  // Infinity from an overflowing text and numbers beyond the marker both end at the marker, which
  // NumericDTO::parse then recognizes as an infinity.
  if (value > InfMarkerSrun) value = InfMarkerSrun;
  if (value < -InfMarkerSrun) value = -InfMarkerSrun;
  value_ = value;
  return true;
}

// Requires value_ to hold the number just read. On success the suffix stays attached, to be
// released by releaseAttached, and the value is multiplied: 5 with a multiplier of 1000 is stored
// as 5000.
void NrfDTO::attachSuffix(DriverSrun& driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  status.setSuccess();
  if (suffix == nullptr) return;
  suffix->acquire(status, &driver);
  if (!status.isSuccess()) {
    // When acquiring fails, the status keeps that error and only a dynamic suffix is released.
    if (suffix->storageClass() == DynamicDTOSrun) suffix->release();
    return;
  }
  suffix->parse(&driver, status, nullptr);
  if (status.isSuccess()) {
    attached_ = suffix;
    setValue(suffix->multiplier() * value_);
    status.setSuccess();
    return;
  }
  suffix->release();
  // A soft error means that no suffix was recognized, which is fine for a plain number; a hard
  // error stays in the status.
  if (status.isSoft()) status.setSuccess();
}

void NrfDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  const bool read = checkSrun(driver != nullptr) && readNumber(*driver, status);
  if (!read) {
    // The suffix is handed in by the caller and has to be released here, since a failed read does
    // not get as far as attachSuffix.
    if (suffix != nullptr) suffix->release();
    return;
  }
  // Must come before attachSuffix, which overwrites attached_ and would lose the suffix of an
  // earlier parse.
  releaseAttached();
  attachSuffix(*driver, status, suffix);
}

DTOClassSrun NrfDTO::dtoClass() const {
  return NrfDTOClassSrun;
}

void NrfDTO::unexpectedInput(int& code, const char*& text) const {
  code = 121;
  text = "Unexpected input following numeric data";
}

void NrfDTO::helpType(HelpBufferSrun& help) const {
  help.append("<Nrf>");
}

void NrfDTO::releaseAttached() {
  if (attached_ == nullptr) return;
  SuffixDTO* attached = attached_;
  // Cleared before the release, so the member does not point to a suffix that has already been
  // given back.
  attached_ = nullptr;
  attached->release();
}

NrfDTO* NrfDTO::asNrf() {
  return this;
}

void NrfDTO::checkInvariants() const {
  if (attached_ != nullptr) attached_->checkInvariants();
}

// Formats with the object's own format and selector; a text too long for the buffer is cut by
// finish, and the returned length is what was really stored.
void NrfDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) return;
  char text[MaxNumberTextSrun + 1];
  const int length =
      formatNumberSrun(value_, format_, precisionSelector_, text, static_cast<int>(sizeof text));
  driver->putBufCopy(text, length);
  setBusy(0);
  status.setSuccess();
}

// The byte readings wrap around, unlike the wider integer readings, which saturate at their
// limits.
void NrfDTO::getValue(signed char& out) const {
  out = roundToByte<signed char>(value_);
}
void NrfDTO::getValue(unsigned char& out) const {
  out = roundToByte<unsigned char>(value_);
}
void NrfDTO::getValue(int& out) const {
  out = roundToIntSrun(value_);
}
// Uses the int range: 3e9 reads as 2147483647 even where long has 64 bits.
void NrfDTO::getValue(long& out) const {
  out = roundToIntSrun(value_);
}
void NrfDTO::getValue(long long& out) const {
  out = roundToInt64Srun(value_);
}
void NrfDTO::getValue(float& out) const {
  out = narrowToFloat(value_);
}
void NrfDTO::getValue(double& out) const {
  out = value_;
}
void NrfDTO::setValue(signed char value) {
  value_ = value;
}
void NrfDTO::setValue(unsigned char value) {
  value_ = value;
}
void NrfDTO::setValue(int value) {
  value_ = value;
}
void NrfDTO::setValue(long value) {
  value_ = static_cast<double>(value);
}
// Integers beyond 2^53 may be rounded to a neighbouring double: 9007199254740993 is stored as
// 9007199254740992.
void NrfDTO::setValue(long long value) {
  value_ = static_cast<double>(value);
}
void NrfDTO::setValue(float value) {
  value_ = value;
}
void NrfDTO::setValue(double value) {
  value_ = value;
}

// Value and kind start out as a matching pair, as checkInvariants requires.
NumericDTO::NumericDTO() : NrfDTO(NanMarkerSrun, EngineeringOutputSrun), kind_(NanNumericSrun) {}

NumericDTO::NumericDTO(double value, NumericOutputTypesSrun format)
    : NrfDTO(value, format), kind_(NumberNumericSrun) {}

// Tries decimal, then non-decimal data, then a keyword. Each further attempt depends on the one
// before having failed softly; a hard error ends the parse at once. The suffix goes to the decimal
// attempt, which also releases it on failure, so the later attempts take none.
void NumericDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  if (!checkSrun(driver != nullptr)) {
    if (suffix != nullptr) suffix->release();
    return;
  }
  // Discards the earlier value first, so that a failed parse does not leave an old number looking
  // current.
  storeValue(NanMarkerSrun);
  kind_ = NanNumericSrun;
  NrfDTO::parse(driver, status, suffix);
  if (status.isHard()) return;
  if (status.isSuccess()) {
    // Derives the kind from the stored value, so a marker sent as a plain number is recognized as
    // well. The equality test needs NanMarkerSrun to be an ordinary number, since a real NaN
    // equals nothing.
    const double v = value();
    kind_ = v == InfMarkerSrun    ? InfNumericSrun
            : v == -InfMarkerSrun ? NinfNumericSrun
            : v == NanMarkerSrun  ? NanNumericSrun
                                  : NumberNumericSrun;
    return;
  }
  NonDecimalDTO nonDecimal;
  nonDecimal.parse(driver, status, nullptr);
  if (status.isHard()) return;
  if (status.isSuccess()) {
    setValue(static_cast<double>(nonDecimal.value()));
    return;
  }
  // Clears the soft error left by the two attempts before the keyword is considered.
  status.setSuccess();
  const DriverMsgSrun& held = driver->heldElement();
  if (held.isChar() && isAsciiLetter(held.character())) {
    readKeyword(*driver, status);
    return;
  }
  status.setSoftError(104, "Unrecognized numeric data");
}

// Reads a run of letters in either case and looks it up as a whole word, so MIN and MINIMUM match
// but MINI does not. Letters are consumed on the way, and an unknown word is reported with
// setError rather than as a soft error.
void NumericDTO::readKeyword(DriverSrun& driver, ParseStatusSrun& status) {
  // The kinds MIN to DOWN must have the value 0; setKind replaces it for NaN and the infinities.
  setValue(0.0);
  char word[kMaxKeywordLetters + 1];
  int length = 0;
  for (;;) {
    const DriverMsgSrun& element = driver.heldElement();
    if (!element.isChar() || !isAsciiLetter(element.character())) break;
    // Checked before storing, so a tenth letter gives an error and the last place stays free for
    // the terminator.
    if (length == kMaxKeywordLetters) {
      status.setError(120, kUnrecognizedCharacterData);
      return;
    }
    word[length++] = toAsciiUpper(element.character());
    driver.consume();
  }
  word[length] = '\0';
  if (takeBusMessage(driver, status)) return;
  for (const NumericKeyword& keyword : kNumericKeywords) {
    if (std::strcmp(word, keyword.word) == 0) {
      setKind(keyword.kind);
      status.setSuccess();
      return;
    }
  }
  status.setError(120, kUnrecognizedCharacterData);
}

DTOClassSrun NumericDTO::dtoClass() const {
  return NumericDTOClassSrun;
}

void NumericDTO::helpType(HelpBufferSrun& help) const {
  help.append("<numeric_value>");
}

NumericDTO* NumericDTO::asNumeric() {
  return this;
}

// Stores the marker that belongs to NaN or an infinity. For the other kinds the value is left as
// it is, so the caller must store 0 first for MIN to DOWN, as readKeyword does.
void NumericDTO::setKind(NumericTypesSrun kind) {
  kind_ = kind;
  if (kind == NanNumericSrun) storeValue(NanMarkerSrun);
  if (kind == InfNumericSrun) storeValue(InfMarkerSrun);
  if (kind == NinfNumericSrun) storeValue(-InfMarkerSrun);
}

void NumericDTO::checkInvariants() const {
  NrfDTO::checkInvariants();
  const double v = value();
  switch (kind_) {
    case NanNumericSrun:
      checkSrun(v == NanMarkerSrun);
      break;
    case InfNumericSrun:
      checkSrun(v == InfMarkerSrun);
      break;
    case NinfNumericSrun:
      checkSrun(v == -InfMarkerSrun);
      break;
    case NumberNumericSrun:
      break;
    // Covers MIN, MAX, DEF, UP and DOWN, whose meaning lies in the kind and whose value must be 0.
    default:
      checkSrun(v == 0.0);
      break;
  }
  checkSrun(dtoClass() == NumericDTOClassSrun);
}

void NumericDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  // Numbers, NaN and the infinities are answered as numeric text by the base class. What remains
  // are the kinds used as an index into kKindKeywords, so the order of the enumeration and of that
  // table must agree.
  if (kind_ >= NanNumericSrun || kind_ < MinNumericSrun) {
    NrfDTO::writeResponse(driver, status);
    return;
  }
  if (!checkSrun(driver != nullptr)) return;
  const char* keyword = kKindKeywords[kind_];
  driver->putBufCopy(keyword, static_cast<int>(std::strlen(keyword)));
  setBusy(0);
  status.setSuccess();
}

void NumericDTO::checkNumberKind() const {
  checkSrun(kind_ == NumberNumericSrun);
}

namespace {

// The number is marked dynamic before the list gets it. If adding fails, the list has not taken it
// over and it is deleted here.
void addNumber(DTOListSrun& list, NrfDTO* number, ParseStatusSrun& status) {
  number->makeDynamic();
  list.add(number, status);
  if (!status.isSuccess()) number->deleteSelf(1);
}

}  // namespace

void DTOListSrun::addDouble(double value, ParseStatusSrun& status) {
  addNumber(*this, new NrfDTO(value, EngineeringOutputSrun), status);
}

void DTOListSrun::addInt(int value, ParseStatusSrun& status) {
  addNumber(*this, new NrfDTO(value, IntegerOutputSrun), status);
}
