// Interpolation of sampled curves at new abscissae: piecewise linear (the base class), cubic
// spline, nearest sample and monotone cubic Hermite (PCHIP), made by InterpolationFactory.
#pragma once

#include <vector>

#include "dspl/exception.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

enum InterpolationType : int {
  LINEAR_INTERPOLATION = 0,
  SPLINE_INTERPOLATION = 1,
  NEAREST_INTERPOLATION = 2,
  CUBIC_HERMITE_INTERPOLATION = 3,
};

// In every form x holds the sample abscissae, y the sample values (at least as many as x), xi
// the abscissae to evaluate; yi receives the results (the vector forms resize it to xi's
// length). Fewer than two samples, or fewer values than abscissae, throw
// DSPL_INVALID_INPUT_PARAMETER. One object must not be used by two threads at once.
class DSPL_API Interpolation {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  Interpolation() = default;
  virtual ~Interpolation();
  Interpolation(const Interpolation&) = default;
  Interpolation& operator=(const Interpolation&) = default;

  // The scalar forms evaluate the vector form of their precision at the one point xi.
  virtual DSPLErrorCodeTag Interpolate(double& yi, const VecReal64& x, const VecReal64& y, const double& xi);
  virtual DSPLErrorCodeTag Interpolate(float& yi, const VecReal32& x, const VecReal32& y, float xi);
  // Linear interpolation, extrapolated linearly from the first and last segments.
  virtual DSPLErrorCodeTag Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                                       const VecReal64& xi);
  virtual DSPLErrorCodeTag Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                                       const VecReal32& xi);

  // True when every element is strictly greater than the one before it.
  static bool CheckAscendingOrder(const VecReal32& x);
  static bool CheckAscendingOrder(const VecReal64& x);

 private:
  DSPLErrorCodeTag ComputeSlope(const VecReal32& x, const VecReal32& y);
  DSPLErrorCodeTag ComputeSlope(const VecReal64& x, const VecReal64& y);

  VecReal32 input32, output32, slope32;
  VecReal64 input64, output64, slope64;
};

// The value of the nearest sample; a tie goes to the right sample, except at the last border,
// where it goes to the left one.
class DSPL_API NearestInterpolation : public Interpolation {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  using Interpolation::Interpolate;
  DSPLErrorCodeTag Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                               const VecReal64& xi) override;
  DSPLErrorCodeTag Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                               const VecReal32& xi) override;

 private:
  DSPLErrorCodeTag ComputeBorder(const VecReal32& x);
  DSPLErrorCodeTag ComputeBorder(const VecReal64& x);

  VecReal32 border32;
  VecReal64 border64;
};

// Monotone piecewise cubic Hermite interpolation (Fritsch–Carlson derivatives), computed in
// double. x must be strictly ascending (DSPL_INVALID_INPUT_PARAMETER otherwise).
class DSPL_API CubicHermiteInterpolation : public Interpolation {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  using Interpolation::Interpolate;
  DSPLErrorCodeTag Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                               const VecReal64& xi) override;
  DSPLErrorCodeTag Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                               const VecReal32& xi) override;

 private:
  std::vector<double> derivatives;
};

// Cubic spline with clamped or natural ends; x and y must have the same length
// (DSPL_LENGTH_MISMATCH is returned otherwise, with yi already resized).
class DSPL_API Spline : public Interpolation {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  using Interpolation::Interpolate;
  DSPLErrorCodeTag Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                               const VecReal64& xi) override;
  DSPLErrorCodeTag Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                               const VecReal32& xi) override;

  // The first derivative at the first / last sample; a value above the threshold (1e30) makes
  // that end natural.
  void SetBoundaryCondition1(double slope) { boundaryCondition1 = slope; }
  void SetBoundaryCondition2(double slope) { boundaryCondition2 = slope; }
  // Both ends natural (the default).
  void SetNaturalSpline() { boundaryCondition1 = boundaryCondition2 = 10 * threshold; }

  // The second-derivative table of the spline through (x, y), resized to x's length; false when
  // there are fewer than two samples or fewer values than abscissae.
  bool MakeSplineTable(VecReal32& table, const VecReal32& y, const VecReal32& x);
  // The spline value at xv from a table made by MakeSplineTable (NaN for an empty x or a table
  // or y shorter than x).
  float Interpolate(float xv, const VecReal32& y, const VecReal32& x, const VecReal32& table);
  // out resized to xi's length, each element the spline value at xi; true.
  bool Interpolate(VecReal32& out, const VecReal32& xi, const VecReal32& y, const VecReal32& x,
                   const VecReal32& table);

 protected:
  void SplineInit(int n, const float* x, const float* y, float* y2);
  void SplineInit(int n, const double* x, const double* y, double* y2);
  float Splint(int n, const float* x, const float* y, const float* y2, float xv);
  double Splint(int n, const double* x, const double* y, const double* y2, double xv);

 private:
  template <class T>
  void BuildTable(int n, const T* x, const T* y, T* y2);
  template <class T>
  T Evaluate(int n, const T* x, const T* y, const T* y2, T xv);
  template <class V>
  DSPLErrorCodeTag InterpolateVector(V& yi, const V& x, const V& y, const V& xi, V& table);

  double threshold = 1e30;
  double boundaryCondition1 = 1e31;
  double boundaryCondition2 = 1e31;
  int klo = 0;
  int khi = 0;
  VecReal32 table32;
  VecReal64 table64;
};

class DSPL_API InterpolationFactory {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  virtual ~InterpolationFactory();
  // A new interpolator of type t (owned by the caller), or null for an unknown type.
  Interpolation* MakeInterpolation(InterpolationType t);
  // The last type given to MakeInterpolation (0 before the first call).
  int GetType() const { return type; }

 private:
  int type = 0;
};

}  // namespace DSPL
