// Host side of the phosphor-display (Lumen) spectrum: four C functions that scale density arrays,
// map densities and hit counts to 16-bit colour indices and stretch an RGBA bitmap, and
// NorrickLumenSupport, which turns a measurement set-up into the register values of the
// acquisition hardware's decimator, resampler, oscillators and window.
#pragma once

#include "dspl/export.h"

extern "C" {

// density[i] *= scale. Returns 0, or DSPL_INVALID_INPUT_PARAMETER (8005), writing nothing, for a
// null array or a negative n.
DSPL_API int NormalizeDensity(float scale, float* density, int n);

// colour[i] = round((density[i] − low)/(high − low)·65536) saturated to 0 … 65535, in this order in
// single precision (difference, quotient, exact scaling by 2^16), rounded half to even; NaN maps
// to 0. Returns 0, or 8005, writing nothing, for null arrays, a negative n, bounds that are not
// finite or high <= low.
DSPL_API int MapDensityDataToColorRange(const float* density, float low, float high, unsigned short* colour,
                                        int n);

// low and high are fractions of full scale with 0 <= low < high <= 1. With L0 = trunc(low·65535)
// and W = trunc((high − low)·65535) (1 when 0): colour[i] = max(hits[i] − L0, 0), then
// round(colour[i]·65536/W) half to even, saturated to 65535. Returns 0, or 8005, writing nothing,
// for null arrays, a negative n or bounds outside that range.
DSPL_API int MapHitDataToColorRange(const unsigned short* hits, float low, float high, unsigned short* colour,
                                    int n);

// Interpolation modes of StretchBitmap.
enum StretchInterpolation { STRETCH_NEAREST = 1, STRETCH_LINEAR = 2, STRETCH_CUBIC = 4 };

// Resizes a four-channel 8-bit bitmap (steps in bytes) about the centre (xCenter, yCenter):
// source position u maps to xCenter + xFactor·(u − xCenter), likewise for rows. Pixel (x, y)
// covers [x, x + 1) × [y, y + 1) and its value sits at its centre; each destination pixel takes
// the source value at the position that maps onto its centre. Only the region (roiX, roiY,
// roiWidth, roiHeight) of the source is read: destination pixels whose source position lies
// outside it are left unchanged, and kernel taps outside it take the nearest region pixel's
// value. Nearest takes the containing pixel, linear the 2×2 and cubic the 4×4 neighbours
// (Catmull-Rom); channels are clamped to 0 … 255 and rounded to nearest, halves up.
// Returns 0, or before writing anything a negative status: −1 a null pointer, −2 a size that is
// not positive, −3 a step shorter than a row, −4 a region that is empty or leaves the source, −5
// a factor that is not positive and finite or a centre that is not finite, −6 another mode.
DSPL_API int StretchBitmap(const unsigned char* src, int srcWidth, int srcHeight, int srcStep, int roiX,
                           int roiY, int roiWidth, int roiHeight, unsigned char* dst, int dstStep,
                           int dstWidth, int dstHeight, double xFactor, double yFactor, double xCenter,
                           double yCenter, int interpolation);
}

namespace DSPL {

class UnitTestRecorder;

enum NorrickLumenSupportErrorTag : int {
  NORRICK_RBW_NOT_REACHABLE = 1,
  NORRICK_TOO_MANY_STITCH_POINTS = 3,
  NORRICK_SUCCESS = 4,
};

class DSPL_API NorrickLumenSupport {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // RBW factor 2.4023, largest FFT exponent 19 (or maxFFTExponent, 10 … 30, else
  // DSPL_INVALID_INPUT_PARAMETER), shortest window 20.
  NorrickLumenSupport();
  explicit NorrickLumenSupport(int maxFFTExponent);
  virtual ~NorrickLumenSupport();
  NorrickLumenSupport(const NorrickLumenSupport&) = default;
  NorrickLumenSupport& operator=(const NorrickLumenSupport&) = default;

  // The RBW range of a set-up (startFrequency is not used). A spacing that is not positive and
  // finite or counts below 1 throw DSPL_INVALID_INPUT_PARAMETER.
  void FindRBWRange(float& minRBW, float& maxRBW, double startFrequency, double pointSpacing, int points,
                    int binsPerPoint) const;

  // Computes the register values of a set-up; i is not used. Throws DSPL_INVALID_INPUT_PARAMETER,
  // changing nothing, for a rate, spacing or RBW that is not positive and finite, a start that is
  // not finite, counts points, binsPerPoint, g or h below 1, and when the sample rate cannot be
  // resampled down to the processing rate. On the results 1 and 3 the values computed before the
  // failing check are kept, the others stay as they were.
  NorrickLumenSupportErrorTag SetMeasurementParameters(double sampleRate, double startFrequency,
                                                       double pointSpacing, int points, int binsPerPoint,
                                                       float rbw, int g, int h, int i, bool stitch);
  NorrickLumenSupportErrorTag SetMeasurementParameters(double sampleRate, double startFrequency,
                                                       double pointSpacing, int points, int binsPerPoint,
                                                       float rbw, int g, int h, int i);

  void GetFPGAParameters(int& fftBins, int& oversampling, int& stitchFactor, int& windowLength,
                         int& displayStep, int& fftExponentOffset, int& resamplerCode,
                         int& decimationExponent, int& decimationEnable, int& startWord, int& stepWord,
                         int& g, float& windowGain, double& resampledRate, float& actualRBW) const;
  void GetFPGAParameters(int& fftBins, int& oversampling, int& stitchFactor, int& windowLength,
                         int& displayStep, int& fftExponentOffset, int& resamplerCode,
                         int& decimationExponent, int& decimationEnable, int& startWord, int& stepWord,
                         float& windowGain, double& resampledRate, float& actualRBW) const;
  void GetFPGAParameters(int& fftBins, int& oversampling, int& windowLength, int& displayStep,
                         int& fftExponentOffset, int& resamplerCode, int& decimationExponent,
                         int& decimationEnable, int& startWord, int& stepWord, float& windowGain,
                         double& resampledRate, float& actualRBW) const;

  int PathTestFunction() const { return 123; }

 private:
  // The FFT sizing shared by both operations: processing rate x and transform length P.
  struct Sizing {
    double binSpacing;
    int length;
    double processingRate;
  };
  static Sizing SizeFFT(double pointSpacing, int points, int binsPerPoint);
  NorrickLumenSupportErrorTag Compute(double sampleRate, double startFrequency, double pointSpacing,
                                      int points, int binsPerPoint, float rbw, int h, bool stitch);

  float rbwFactor = 2.4023f;
  int maxFFTExponent = 19;
  int minWindowLength = 20;
  float actualRBW = 0;
  double resampledRate = 0;
  int fftBins = 0;
  int oversampling = 0;
  int windowLength = 0;
  int fftExponentOffset = 0;
  int resamplerCode = 0;
  int decimationExponent = 0;
  int decimationEnable = 0;
  int startWord = 0;
  int stepWord = 0;
  int g = 0;
  int displayStep = 0;
  float windowGain = 0;
  int stitchFactor = 0;
};

}  // namespace DSPL
