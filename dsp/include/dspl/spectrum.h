// Spectrum: one block of n samples to a centred magnitude spectrum of n bins (window, transform,
// magnitude, shift), in dB of magnitude or linear.
#pragma once

#include <memory>

#include "dspl/dsp_types.h"
#include "dspl/export.h"
#include "dspl/transforms.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API Spectrum {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // Throws DSPL_INVALID_INPUT_PARAMETER for a window type outside 0 .. 7 or n below 1.
  Spectrum(int n, WindowType type, float param);
  virtual ~Spectrum();
  // Copies make their own window and transform.
  Spectrum(const Spectrum& o);
  Spectrum& operator=(const Spectrum& o);

  void SetUnit(PowerUnit unit) { this->unit = unit; }
  int GetSize() const { return size; }

  // in must hold n samples (else DSPL_INVALID_INPUT_PARAMETER).
  void Apply(VecReal32& out, const VecCplx32& in);
  void Apply(VecReal32& out, const VecReal32& in);

 private:
  void MagnitudeToOutput(VecReal32& out);

  int size;
  std::unique_ptr<Window> window;
  float windowParameter;
  FT transform;
  PowerUnit unit = POWER_UNIT_DB;
  // The window's coefficients, once each: complex blocks are windowed from this table, half the
  // size of the window's own table of interleaved pairs.
  VecReal32 windowCoefficients;
  VecCplx32 windowedComplex;
  VecReal32 windowedReal;
  VecCplx32 spectrum;
  WindowFactory factory;
};

}  // namespace DSPL
