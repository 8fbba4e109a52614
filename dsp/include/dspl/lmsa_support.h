// PelvaneLmsaSupport: everything the acquisition hardware's chirp-z (LMSA) spectrum engine is
// loaded with. The engine multiplies a block by the windowed chirp Wn, convolves it with a chirp
// through a transform of L = 1024 points (Vr is that chirp's spectrum) and multiplies the result
// by the post-chirp Wk; two oscillator words shift and step the band. Tables and words are in the
// hardware's left-aligned fixed-point formats. StormfinchLmsaSupport is a second hardware variant
// with the same behaviour.
#pragma once

#include <memory>

#include "dspl/export.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

enum LmsaSupportErrorTag : int {
  LMSA_SPAN_EXCEEDS_RATE = 0,
  LMSA_WINDOW_LENGTH_OUT_OF_RANGE = 1,
  LMSA_WINDOW_TYPE_NOT_SUPPORTED = 2,
  LMSA_SUCCESS = 3,
};

class DSPL_API PelvaneLmsaSupport {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // K output points (1 … transformLength − 3), a second count that is only recorded, the width of
  // the tables and the start word (1 … 32 bits), and the transform length, which must be 1024.
  // Other values throw DSPL_INVALID_INPUT_PARAMETER.
  PelvaneLmsaSupport(int outputPoints, int count2, int bits, int transformLength);
  virtual ~PelvaneLmsaSupport();
  // Copies hold a window of their own.
  PelvaneLmsaSupport(const PelvaneLmsaSupport&) = default;
  PelvaneLmsaSupport& operator=(const PelvaneLmsaSupport&) = default;

  // Chooses the window length for the RBW (the Kaiser window of mode 0, or of mode 1 when mode 0
  // would need more than L − K + 1 points) and, on success, builds the tables and oscillator
  // values. Throws DSPL_INVALID_INPUT_PARAMETER, changing nothing, for a rate, span or RBW that is
  // not positive and finite or a d below 1. After a failure the tables of the last success remain.
  LmsaSupportErrorTag SetMeasurementParameters(float sampleRate, float span, float rbw, int d,
                                               WindowType type);

  // The RBW range of a set-up: 2 unless type is the Kaiser window, else 3. A rate that is not
  // positive and finite or transformLength − outputPoints + 1 below 1 throw
  // DSPL_INVALID_INPUT_PARAMETER. count2 is not used.
  static LmsaSupportErrorTag FindRBWRange(float& minRBW, float& maxRBW, float sampleRate, int outputPoints,
                                          int count2, int transformLength, WindowType type);

  float GetActualRBW() const { return actualRBW; }
  int GetWindowGain() const { return 0x800000; }
  double GetGain1() const { return gain1 / 7.875; }
  double GetGain2() const { return 7.875 / vrNormalisation; }
  void GetNCOParameters(int& startWord, int& stepWord) const;
  void GetWnVector(VecInt32& re, VecInt32& im) const;
  void GetVrVector(VecInt32& re, VecInt32& im) const;
  void GetWkVector(VecInt32& re, VecInt32& im) const;

 protected:
  // RBW steps of the 1-2-3-5 sequence; x must be positive and finite (else 8005).
  static float RoundUpRBW(float x);
  static float RoundDownRBW(float x);
  // The window length and actual RBW for the window held (3), without changing its mode: 2 when
  // no Kaiser window is held, 1 when the length falls outside 4 … L − K + 1.
  LmsaSupportErrorTag GenerateWindowParameter();
  void GenerateWindowVector();
  void generateWn();
  void generateVr();
  void generateWk();
  void GenerateNCOParameters();
  static int ToFixedPoint(float v, float fullScale, int bits);
  static int ToFixedPoint(float v, int bits);
  static void ToFixedPoint(VecInt32& dst, const VecReal32& src, int bits);

 private:
  void SplitToFixedPoint(VecInt32& re, VecInt32& im, const VecCplx32& table) const;

  int outputPoints;
  // Recorded for the hardware; nothing here reads it.
  [[maybe_unused]] int count2;
  int transformLength;
  int bits;
  int maxWindowLength;
  float sampleRate = 0;
  float span = 0;
  float requestedRBW = 0;
  float actualRBW = 0;
  int d = 0;
  WindowType windowType = WINDOW_KAISER;
  float startFrequency = 0;
  float stopFrequency = 0;
  // The window, owned: copies copy it.
  struct OwnedWindow {
    OwnedWindow() = default;
    OwnedWindow(const OwnedWindow& o);
    OwnedWindow& operator=(const OwnedWindow& o);
    std::unique_ptr<KaiserWindow> held;
  };
  OwnedWindow window;
  int windowLength = 0;
  VecReal32 windowVector;
  float gain1 = 0;
  VecCplx32 wn;
  VecCplx32 vr;
  VecCplx32 wk;
  float stepOscillator = 0;
  float startOscillator = 0;
  float vrNormalisation = 1.0f;
};

class DSPL_API StormfinchLmsaSupport : public PelvaneLmsaSupport {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  StormfinchLmsaSupport(int outputPoints, int count2, int bits, int transformLength);
  StormfinchLmsaSupport(const StormfinchLmsaSupport&) = default;
  StormfinchLmsaSupport& operator=(const StormfinchLmsaSupport&) = default;
  ~StormfinchLmsaSupport() override;
};

}  // namespace DSPL
