// General numeric helpers over the containers: copying and joining, element-wise functions,
// integer and scalar functions, polynomials, fixed-point words and small dense linear algebra.
//
// Rules common to every operation:
// - A destination comes first. It is resized to the result length (as a rule the source's) and
//   then written; it may be one of the sources, in which case the result replaces it.
// - In-place forms work on the vector's current elements and keep its size.
// - Offsets, counts and second operands are the caller's: they must lie inside the vectors, and a
//   second operand must be at least as long as the first. Nothing checks them.
// - Element-wise transcendental functions are accurate to 24 bits (float) and 53 bits (double):
//   the float forms evaluate in double and round once.
#pragma once

#include "dspl/export.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API MathUtils {
 public:
  MathUtils() = delete;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  // Copying and joining.

  // n elements from src[srcOffset] to dst[dstOffset]; dst keeps its size.
  static void Copy(VecReal32& dst, int dstOffset, int n, const VecReal32& src, int srcOffset);
  static void Copy(VecReal64& dst, int dstOffset, int n, const VecReal64& src, int srcOffset);
  static void Copy(VecCplx32& dst, int dstOffset, int n, const VecCplx32& src, int srcOffset);
  static void Copy(VecCplx64& dst, int dstOffset, int n, const VecCplx64& src, int srcOffset);
  static void Copy(int dstOffset, VecCplx32& dst, int n, int srcOffset, const VecCplx32& src);
  // dst resized to n, then src[srcOffset .. srcOffset + n - 1] (integers converted to double).
  static void Copy(VecReal32& dst, int n, const VecReal32& src, int srcOffset);
  static void Copy(VecReal64& dst, int n, const VecReal64& src, int srcOffset);
  static void Copy(VecCplx32& dst, int n, const VecCplx32& src, int srcOffset);
  static void Copy(VecCplx64& dst, int n, const VecCplx64& src, int srcOffset);
  static void Copy(VecInt32& dst, int n, const VecInt32& src, int srcOffset);
  static void Copy(VecUInt32& dst, int n, const VecUInt32& src, int srcOffset);
  static void Copy(VecReal64& dst, int n, const VecInt32& src, int srcOffset);
  static void Copy(VecReal64& dst, int n, const VecUInt32& src, int srcOffset);
  // The tail of src from srcOffset on.
  static void Copy(VecReal32& dst, const VecReal32& src, int srcOffset);
  static void Copy(VecReal64& dst, const VecReal64& src, int srcOffset);
  static void Copy(VecCplx32& dst, const VecCplx32& src, int srcOffset);
  static void Copy(VecCplx64& dst, const VecCplx64& src, int srcOffset);
  static void Convert(VecCplx64& dst, const VecCplx32& src);

  // dst = aLength elements of a from aStart, then bLength elements of b from bStart.
  static void Append(VecReal32& dst, const VecReal32& a, int aStart, int aLength, const VecReal32& b,
                     int bStart, int bLength);
  static void Append(VecReal64& dst, const VecReal64& a, int aStart, int aLength, const VecReal64& b,
                     int bStart, int bLength);
  static void Append(VecCplx32& dst, const VecCplx32& a, int aStart, int aLength, const VecCplx32& b,
                     int bStart, int bLength);
  static void Append(VecCplx64& dst, const VecCplx64& a, int aStart, int aLength, const VecCplx64& b,
                     int bStart, int bLength);
  static void Append(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void Append(VecReal64& dst, const VecReal64& a, const VecReal64& b);
  static void Append(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b);
  static void Append(VecCplx64& dst, const VecCplx64& a, const VecCplx64& b);
  // dst = a0, b0, a1, b1, ... (2 a.size elements).
  static void Interleave(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void Interleave(VecReal64& dst, const VecReal64& a, const VecReal64& b);
  static void Interleave(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b);
  static void Interleave(VecCplx64& dst, const VecCplx64& a, const VecCplx64& b);

  // Every element becomes value.
  static void Set(VecInt16& v, short value);
  static void Set(VecInt32& v, int value);
  static void Set(VecReal32& v, float value);
  static void Set(VecCplx32& v, Cplx32 value);
  static void Set(VecReal64& v, double value);
  static void Set(VecCplx64& v, Cplx64 value);
  // Removes the elements at the strictly ascending indices; the size drops by indices.size.
  static void DeleteElement(VecReal64& v, const VecInt32& indices);
  static void DeleteElement(VecReal32& v, const VecInt32& indices);

  // Element-wise, in place.

  static void Flip(VecReal32& v);
  static void Flip(VecReal64& v);
  static void Conj(VecCplx32& v);
  static void Conj(VecCplx64& v);
  static void Abs(VecReal32& v);
  static void Abs(VecReal64& v);
  static void Sqr(VecReal32& v);
  static void Sqr(VecReal64& v);
  // The complex square (re² − im², 2·re·im).
  static void Sqr(VecCplx32& v);
  static void Sqr(VecCplx64& v);
  static void Sqrt(VecReal32& v);
  static void Sqrt(VecReal64& v);
  // log10(x + 1e-40) and ln(x + 1e-40), 1e-40 the single-precision constant; the float forms
  // round the sum to float first, so that 0 gives about -40 (-92.1) instead of -infinity.
  static void Log10(VecReal32& v);
  static void Log10(VecReal64& v);
  static void Ln(VecReal32& v);
  static void Ln(VecReal64& v);
  static void Pow10(VecReal32& v);
  static void Pow10(VecReal64& v);
  // Component k of v's interleaved parts (re0, im0, re1, ...) times r[k], for k < r.size.
  static void Mul(VecCplx32& v, const VecReal32& r);

  // Element-wise, destination and source.

  static void Abs(VecReal32& dst, const VecReal32& src);
  static void Abs(VecReal64& dst, const VecReal64& src);
  // |z|, the same operation as DSPUtils::Mag.
  static void Abs(VecReal32& dst, const VecCplx32& src);
  static void Abs(VecReal64& dst, const VecCplx64& src);
  static void Sqr(VecReal32& dst, const VecReal32& src);
  static void Sqr(VecReal64& dst, const VecReal64& src);
  static void Sqr(VecCplx32& dst, const VecCplx32& src);
  static void Sqr(VecCplx64& dst, const VecCplx64& src);
  // Principal square roots.
  static void Sqrt(VecReal32& dst, const VecReal32& src);
  static void Sqrt(VecReal64& dst, const VecReal64& src);
  static void Sqrt(VecCplx32& dst, const VecCplx32& src);
  static void Sqrt(VecCplx64& dst, const VecCplx64& src);
  // Per part for the complex kinds.
  static void Floor(VecReal32& dst, const VecReal32& src);
  static void Floor(VecReal64& dst, const VecReal64& src);
  static void Floor(VecCplx32& dst, const VecCplx32& src);
  static void Floor(VecCplx64& dst, const VecCplx64& src);
  static void Ceil(VecReal32& dst, const VecReal32& src);
  static void Ceil(VecReal64& dst, const VecReal64& src);
  static void Ceil(VecCplx32& dst, const VecCplx32& src);
  static void Ceil(VecCplx64& dst, const VecCplx64& src);
  static void Cos(VecReal32& dst, const VecReal32& src);
  static void Cos(VecReal64& dst, const VecReal64& src);
  static void Sin(VecReal32& dst, const VecReal32& src);
  static void Sin(VecReal64& dst, const VecReal64& src);
  static void Atan(VecReal32& dst, const VecReal32& src);
  static void Atan(VecReal64& dst, const VecReal64& src);
  // atan2(y[i], x[i]) over y's length.
  static void Atan2(VecReal32& dst, const VecReal32& y, const VecReal32& x);
  static void Atan2(VecReal64& dst, const VecReal64& y, const VecReal64& x);
  // log10 x and ln x, nothing added.
  static void Log10(VecReal32& dst, const VecReal32& src);
  static void Log10(VecReal64& dst, const VecReal64& src);
  static void Ln(VecReal32& dst, const VecReal32& src);
  static void Ln(VecReal64& dst, const VecReal64& src);
  static void Pow10(VecReal32& dst, const VecReal32& src);
  static void Pow10(VecReal64& dst, const VecReal64& src);
  static void Pow(VecReal32& dst, const VecReal32& src, float p);
  static void Pow(VecReal64& dst, const VecReal64& src, float p);
  static void Erf(VecReal32& dst, const VecReal32& src);
  static void Erf(VecReal64& dst, const VecReal64& src);
  static void Exp(VecReal32& dst, const VecReal32& src);
  static void Exp(VecReal64& dst, const VecReal64& src);
  // cos x + j sin x.
  static void Expj(VecCplx32& dst, const VecReal32& phase);
  static void Expj(VecCplx64& dst, const VecReal64& phase);
  // dst[i] = src[n - 1 - i].
  static void Flip(VecCplx32& dst, const VecCplx32& src);
  static void Flip(VecCplx64& dst, const VecCplx64& src);
  static void Conj(VecCplx32& dst, const VecCplx32& src);
  static void Conj(VecCplx64& dst, const VecCplx64& src);
  // dst[i] = conj(src[n - 1 - i]).
  static void ConjFlip(VecCplx32& dst, const VecCplx32& src);
  static void ConjFlip(VecCplx64& dst, const VecCplx64& src);
  // dst[i] = x[i + 1] − x[i], n − 1 elements (none for an empty source).
  static void Diff(VecReal32& dst, const VecReal32& x);
  static void Diff(VecReal64& dst, const VecReal64& x);
  // (a[i] + b[i]) / 2 over a's length.
  static void Ave(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void Ave(VecReal64& dst, const VecReal64& a, const VecReal64& b);
  // The scalar Polyval at every x[i].
  static void Polyval(VecReal32& dst, const VecReal32& x, const VecReal32& p);
  static void Polyval(VecReal64& dst, const VecReal64& x, const VecReal64& p);
  // sin(x)/x, or 1 − x²/6 where |x| < (120 tolerance)^(1/4).
  static void Sinc(VecReal32& dst, const VecReal32& x, float tolerance);
  static void Sinc(VecReal64& dst, const VecReal64& x, float tolerance);

  // Scalar functions.

  // 2^n for 0 <= n <= 30 (int) or 0 <= n <= 62 (long long); other n throw
  // DSPL_INVALID_INPUT_PARAMETER.
  static int Pow2(int n);
  static long long Pow2(long long n);
  // k when n = 2^k, else −1 (also for n <= 0).
  static int PowOf2(int n);
  // The smallest power of two >= n for 1 <= n <= 2^30; 0 for n = 0; other n throw
  // DSPL_INVALID_INPUT_PARAMETER.
  static int NextPowOf2(int n);
  // ⌊√n⌋, exact for every n >= 0; a negative n throws DSPL_INVALID_INPUT_PARAMETER.
  static int Sqrt(int n);
  // The error function by the rational approximation 7.1.26 of Abramowitz and Stegun
  // (absolute error below 1.5e-7).
  static float Erf(float x);
  // Horner's rule, coefficients highest power first (at least one).
  static void Polyval(double& y, double x, const VecReal64& p);
  static void Polyval(float& y, float x, const VecReal32& p);

  // Signed fixed-point words, left-aligned in 32 bits: value clamped to [−fullScale, fullScale],
  // scaled by (2^(bits−1) − 1) / fullScale, rounded half away from zero and shifted left by
  // 32 − bits. NaN gives 0. bits outside 1 .. 32 or a fullScale that is not positive throw
  // DSPL_INVALID_INPUT_PARAMETER.
  static int ToFixedPoint(float value, float fullScale, int bits);
  // Full scale 1.
  static int ToFixedPoint(float value, int bits);
  // Every element with full scale 1 and no clamping; a word beyond the 32-bit range saturates
  // before the shift, and the shift wraps as the hardware's does.
  static void ToFixedPoint(VecInt32& dst, const VecReal32& src, int bits);

  // Matrices (row-major).

  // Sums accumulated in float, from column (row) 0 on.
  static float SumRow(MatReal32& m, int row);
  static float SumCol(MatReal32& m, int column);
  // y[i] = row i of m dotted with x over x.size elements, accumulated in double.
  static void Mul(VecReal32& y, const MatReal32& m, const VecReal32& x);
  static void Mul(VecReal64& y, const MatReal64& m, const VecReal64& x);
  // The matrix product, accumulated in double.
  static void Mul(MatReal32& c, const MatReal32& a, const MatReal32& b);
  static void Mul(MatReal64& c, const MatReal64& a, const MatReal64& b);
  static void Trns(MatReal32& dst, const MatReal32& src);
  static void Trns(MatReal64& dst, const MatReal64& src);
  // The n × n identity.
  static void Eye(MatReal32& m, int n);
  static void Eye(MatReal64& m, int n);
  // The inverse through an LU factorisation with partial pivoting. A singular matrix throws
  // DSPL_SINGULAR_MATRIX (dst then holds an unspecified matrix of src's shape); a matrix that is
  // not square throws DSPL_INVALID_INPUT_PARAMETER, leaving dst unchanged.
  static void Inv(MatReal32& dst, const MatReal32& src);
  static void Inv(MatReal64& dst, const MatReal64& src);
};

}  // namespace DSPL
