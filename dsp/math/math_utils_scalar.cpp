// MathUtils: powers of two, the integer square root, the error function's rational
// approximation, polynomial evaluation and fixed-point words.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

// ln 2 rounded to single precision.
constexpr double kLn2Single = 0.69314718246459961;

template <class I>
I Doublings(I n, I highest) {
  if (n < 0 || n > highest) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  I p = 1;
  for (I k = 0; k < n; ++k) p *= 2;
  return p;
}

// value in [−2^31, 2^31 − 1] rounded half away from zero (the sign taken from positive), NaN as 0.
std::int64_t RoundToWord(double y, bool positive) {
  if (std::isnan(y)) return 0;
  const double limited = std::clamp(y, -2147483648.0, 2147483647.0);
  return static_cast<std::int64_t>(positive ? limited + 0.5 : limited - 0.5);
}

// The low `bits` bits of the word moved to the top of 32 bits (two's complement).
int LeftAlign(std::int64_t word, int bits) {
  return static_cast<int>(static_cast<std::uint32_t>(word) << (32 - bits));
}

void CheckFixedPointWidth(int bits) {
  if (bits < 1 || bits > 32) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

double FixedPointScale(int bits) {
  return static_cast<double>((std::int64_t{1} << (bits - 1)) - 1);
}

template <class T, class V>
void Horner(T& y, T x, const V& p) {
  const auto* c = p.GetPtr();
  double acc = c[0];
  for (int i = 1; i < p.GetSize(); ++i) acc = static_cast<T>(acc * x + c[i]);
  y = static_cast<T>(acc);
}

}  // namespace

int MathUtils::Pow2(int n) {
  return Doublings(n, 30);
}

long long MathUtils::Pow2(long long n) {
  return Doublings(n, 62LL);
}

int MathUtils::PowOf2(int n) {
  if (n <= 0) return -1;
  const int k = static_cast<int>(std::log(static_cast<double>(n)) / kLn2Single);
  // The quotient may fall just below an integer: accept k + 1 as well.
  for (int e : {k, k + 1}) {
    if (e >= 0 && e < 31 && (std::int64_t{1} << e) == n) return e;
  }
  return -1;
}

int MathUtils::NextPowOf2(int n) {
  if (n < 0 || n > (1 << 30)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (n == 0) return 0;
  int shifts = 0;
  for (int r = n; r != 0; r >>= 1) ++shifts;
  const int p = 1 << (shifts - 1);
  return p == n ? p : 2 * p;
}

int MathUtils::Sqrt(int n) {
  if (n < 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // The double root is within one of the exact one for every int; settle it with integers.
  std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return static_cast<int>(r);
}

float MathUtils::Erf(float x) {
  if (x == 0.0f || std::isnan(x)) return 0.0f;
  constexpr double p = 0.3275911;
  constexpr double a1 = 0.254829592;
  constexpr double a2 = -0.284496736;
  constexpr double a3 = 1.421413741;
  constexpr double a4 = -1.453152027;
  constexpr double a5 = 1.061405429;
  const double t = 1.0 / (1.0 + p * std::fabs(x));
  const float minusSquare = -(x * x);
  const float gauss = std::exp(minusSquare);
  const double value = 1.0 - t * (a1 + t * (a2 + t * (a3 + t * (a4 + t * a5)))) * gauss;
  return static_cast<float>(x > 0 ? value : -value);
}

void MathUtils::Polyval(double& y, double x, const VecReal64& p) {
  Horner(y, x, p);
}

void MathUtils::Polyval(float& y, float x, const VecReal32& p) {
  Horner(y, x, p);
}

int MathUtils::ToFixedPoint(float value, float fullScale, int bits) {
  CheckFixedPointWidth(bits);
  if (!(fullScale > 0.0f)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (std::isnan(value)) return 0;
  const float v = std::clamp(value, -fullScale, fullScale);
  const double y = FixedPointScale(bits) * v / fullScale;
  return LeftAlign(RoundToWord(y, v > 0), bits);
}

int MathUtils::ToFixedPoint(float value, int bits) {
  return ToFixedPoint(value, 1.0f, bits);
}

void MathUtils::ToFixedPoint(VecInt32& dst, const VecReal32& src, int bits) {
  CheckFixedPointWidth(bits);
  const double scale = FixedPointScale(bits);
  const int n = src.GetSize();
  const float* in = src.GetPtr();
  dst.Resize(n);
  int* out = dst.GetPtr();
  for (int i = 0; i < n; ++i) out[i] = LeftAlign(RoundToWord(scale * in[i], in[i] > 0), bits);
}

}  // namespace DSPL
