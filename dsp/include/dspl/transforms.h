// Discrete Fourier transforms: FT (any length, real or complex, single or double precision, with a
// per-object cache of plans), FFT and DFT (one fixed complex single-precision size each) and
// ChirpZ (the spectrum at an arbitrary grid of frequencies, by Bluestein's method on FT).
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace numerics {
class Transform;
}

namespace DSPL {

class SteppedSpectrum;
class UnitTestRecorder;

// The kind of a cached plan.
enum FTType : int {
  FT_REAL_16S = 0,
  FT_CPLX_16S = 1,
  FT_REAL_32F = 2,
  FT_CPLX_32F = 3,
  FT_REAL_64F = 4,
  FT_CPLX_64F = 5,
};

// Algorithm hint of a plan; kept with the plan, the transforms themselves do not vary with it.
enum DSPLAlgorithm : int {
  DSPL_ALG_HINT_NONE = 0,
  DSPL_ALG_HINT_FAST = 1,
  DSPL_ALG_HINT_ACCURATE = 2,
};

// Scaling flags: which direction is divided by what.
enum FTScaling : int {
  FT_DIV_FWD_BY_N = 1,
  FT_DIV_INV_BY_N = 2,
  FT_DIV_BY_SQRTN = 4,
  FT_NODIV_BY_ANY = 8,
};

class DSPL_API FT {
 public:
  // Inverse divided by the length, fast hint.
  FT();
  // Throws DSPL_INVALID_INPUT_PARAMETER for a flag other than the four scaling flags.
  FT(int flag, DSPLAlgorithm hint);
  ~FT();
  // A copy has the same flag and hint and a cache of its own (plans are never shared).
  FT(const FT& o);
  FT& operator=(const FT& o);

  // Each transform resizes dst to the element count of src; the length is that count.
  void Forward(VecCplx32& dst, const VecCplx32& src);
  void Inverse(VecCplx32& dst, const VecCplx32& src);
  void Forward(VecCplx64& dst, const VecCplx64& src);
  void Inverse(VecCplx64& dst, const VecCplx64& src);
  // Real forward: all n bins of the spectrum (the conjugate-symmetric half is filled in).
  void Forward(VecCplx32& dst, const VecReal32& src);
  void Forward(VecCplx64& dst, const VecReal64& src);
  // Real inverse: reads bins 0 .. n/2 of src and writes n real samples.
  void Inverse(VecReal32& dst, const VecCplx32& src);
  void Inverse(VecReal64& dst, const VecCplx64& src);

  // Number of plans in this object's cache (one per length and kind used so far).
  int CachedPlans() const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

 private:
  struct CacheEntry;
  // The plans for (length, kind), made and cached at the head of the list when absent.
  const CacheEntry& GetSpec(int length, FTType kind);
  void Scale(float* data, int scalars, int length, bool forward) const;
  void Scale(double* data, int scalars, int length, bool forward) const;
  void ClearCache();

  DSPLAlgorithm algorithm;
  int flag;
  CacheEntry* cache = nullptr;
};

// Complex single-precision transform of length 2^order; the inverse is divided by the length.
class DSPL_API FFT {
 public:
  // Throws DSPL_INVALID_INPUT_PARAMETER for an order outside 0 .. 30.
  explicit FFT(int order);
  // dst is resized to src's count; src must hold at least the plan's length (else 8005).
  void Forward(VecCplx32& dst, const VecCplx32& src) const;
  void Inverse(VecCplx32& dst, const VecCplx32& src) const;
  int GetLength() const { return length; }

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // Timing, for manual use: count forward transforms of 2^order random samples, recorded as a
  // passed case whose name carries the time per transform; the second form runs the series of
  // sizes from 64 to 2^24 points. A count below 1 or an order outside 0 .. 30 throws
  // DSPL_INVALID_INPUT_PARAMETER.
  static bool UnitTimeTest(UnitTestRecorder& recorder, int count, int order);
  static bool UnitTimeTest(UnitTestRecorder& recorder);
  // Load, for manual use: forward transforms of 2^24 points without end, until the process is
  // stopped.
  [[noreturn]] static void UnitLoopTest();

 private:
  int order;
  int length;
  const numerics::Transform* forward;
  const numerics::Transform* inverse;
};

// Complex single-precision transform of one fixed length; the inverse is divided by the length.
class DSPL_API DFT {
 public:
  // Throws DSPL_INVALID_INPUT_PARAMETER for a length below 1.
  explicit DFT(int length);
  void Forward(VecCplx32& dst, const VecCplx32& src) const;
  void Inverse(VecCplx32& dst, const VecCplx32& src) const;
  int GetLength() const { return length; }

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

 private:
  int length;
  const numerics::Transform* forward;
  const numerics::Transform* inverse;
};

// X[k] = sum over n < N of in[n] * exp(-j*2*pi*(f0 + k*df)*n/fs), k = 0 .. K-1.
class DSPL_API ChirpZ {
 public:
  // Throws DSPL_INVALID_INPUT_PARAMETER when N or K is below 1 or fs is not positive.
  ChirpZ(int N, double sampleRate, int K, double startFrequency, double frequencyStep, bool doublePrecision);

  // out becomes a view of K elements into its own buffer of L elements. The Apply of the
  // precision not chosen at construction, or an input shorter than N, throws 8005.
  void Apply(VecCplx32& out, const VecCplx32& in);
  void Apply(VecCplx64& out, const VecCplx64& in);

  int GetN() const { return N; }
  int GetK() const { return K; }
  int GetL() const { return L; }

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

 private:
  // The stepped spectrum windows its records through the input chirp and takes only magnitudes.
  friend class SteppedSpectrum;
  // Multiplies the single-precision input chirp by the N window coefficients w once, so that every
  // later transform is that of its input windowed.
  void FoldWindow(const VecReal32& w);
  // The K values of the single-precision transform X of the N values at in, each without the output
  // chirp, a phase of modulus one: their magnitudes are those of X. Valid until the next call.
  const Cplx32* Unrotated(const Cplx32* in);

  template <class Vec>
  struct Chirps {
    Vec a, g, G, y, Y, h;
    Vec convolved;  // the magnitudes' inverse transform
  };
  template <class Vec>
  void Prepare(Chirps<Vec>& c, double theta, double omega0);
  // The inverse transform of the chirp-weighted input's convolution with the chirp, into out (M
  // elements); the transform's K values are out[N-1 ..] times h[N-1 ..].
  template <class Vec, class C>
  void Convolve(Chirps<Vec>& c, Vec& out, const C* in);
  template <class Vec>
  void Run(Chirps<Vec>& c, Vec& out, const Vec& in);

  Chirps<VecCplx64> c64;
  Chirps<VecCplx32> c32;
  int N;
  int K;
  int L;
  int M;  // the convolution's transform length, not below N + K - 1 and at most L
  int N2;
  bool precision;
  FT ft;
};

}  // namespace DSPL
