// DigitalSource: narrows a complex baseband block (source centre, span, sample rate) to a
// requested centre and span by a frequency shift and a chain of half-band decimate-by-2 stages.
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API DigitalSource {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  DigitalSource();
  virtual ~DigitalSource();
  DigitalSource(const DigitalSource&) = default;
  DigitalSource& operator=(const DigitalSource&) = default;

  // A new source drops the plan. Throws DSPL_INVALID_INPUT_PARAMETER, changing nothing, for a
  // centre that is not finite or a span or rate that is not positive and finite.
  void SetSource(double centre, double span, double sampleRate);
  // Plans the chain for the requested centre and span and returns the extra input length it needs
  // (GetRequiredOrigDataLen(0)). Throws DSPL_INVALID_INPUT_PARAMETER, changing nothing, before a
  // source is set, for a centre that is not finite, a span that is not positive and finite, or a
  // span so narrow that the chain would not fit the int range.
  int SetParameters(double centre, double span);
  // out = the shifted and decimated input. Throws DSPL_INVALID_INPUT_PARAMETER, writing nothing,
  // without a plan or for an input shorter than the required length.
  void Apply(VecCplx32& out, const VecCplx32& in);

  // The output rate, and the output length predicted for inLength input samples: per 27-tap stage
  // L/2 - 13 (rounded down), then with the 51-tap stage L/2 - 25. A negative inLength throws
  // DSPL_INVALID_INPUT_PARAMETER.
  void GetOutputParameters(double& rate, int& outLength, int inLength) const;
  double GetSampFreq() const { return outRate; }
  // The input length that yields n output samples. A negative n, or an answer beyond the int
  // range, throws DSPL_INVALID_INPUT_PARAMETER.
  int GetRequiredOrigDataLen(int n) const;
  int GetPreChargeTime() const { return GetRequiredOrigDataLen(0) / 2; }
  // The widest span the chain can deliver at output rate x or below: 0.8 F / p, p the power of
  // two the source rate F must be divided by (the source span when no division is needed). An x
  // that is not positive and finite throws DSPL_INVALID_INPUT_PARAMETER.
  double GetMaxSpanLimit(double x) const;

 private:
  double sourceSpan = -1;
  double sourceRate = -1;
  double sourceCentre = -1;
  double outCentre = 0;
  double outSpan = 0;
  int requiredLength = -1;
  int stages = 0;
  double outRate = 0;
  VecCplx32 workA;
  VecCplx32 workB;
  bool lastStage = false;
};

}  // namespace DSPL
