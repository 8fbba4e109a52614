#include "dspl/spectrum.h"

#include <algorithm>
#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

std::unique_ptr<Window> MakeSizedWindow(WindowFactory& factory, WindowType type, int n, float param) {
  std::unique_ptr<Window> w(factory.MakeWindow(type, n, param));
  if (!w) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return w;
}

// The block length, checked before any work vector is sized with it.
int CheckedBlockLength(int n) {
  if (n < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return n;
}

}  // namespace

Spectrum::Spectrum(int n, WindowType type, float param)
    : size(CheckedBlockLength(n)), windowParameter(param), windowedComplex(n), spectrum(n), magnitude(n) {
  window = MakeSizedWindow(factory, type, n, param);
}

Spectrum::~Spectrum() = default;

Spectrum::Spectrum(const Spectrum& o)
    : size(o.size),
      windowParameter(o.windowParameter),
      unit(o.unit),
      windowedComplex(o.windowedComplex),
      windowedReal(o.windowedReal),
      spectrum(o.spectrum),
      magnitude(o.magnitude),
      shifted(o.shifted),
      factory(o.factory) {
  window = MakeSizedWindow(factory, factory.GetType(), size, windowParameter);
}

Spectrum& Spectrum::operator=(const Spectrum& o) {
  if (this != &o) {
    Spectrum copy(o);
    size = copy.size;
    window = std::move(copy.window);
    windowParameter = copy.windowParameter;
    transform = FT();
    unit = copy.unit;
    windowedComplex = copy.windowedComplex;
    windowedReal = copy.windowedReal;
    spectrum = copy.spectrum;
    magnitude = copy.magnitude;
    shifted = copy.shifted;
    factory = copy.factory;
  }
  return *this;
}

void Spectrum::Apply(VecReal32& out, const VecCplx32& in) {
  if (in.GetSize() != size) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  window->Apply(windowedComplex, in);
  transform.Forward(spectrum, windowedComplex);
  MagnitudeToOutput(out);
}

void Spectrum::Apply(VecReal32& out, const VecReal32& in) {
  if (in.GetSize() != size) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  window->Apply(windowedReal, in);
  transform.Forward(spectrum, windowedReal);
  MagnitudeToOutput(out);
}

void Spectrum::MagnitudeToOutput(VecReal32& out) {
  DSPUtils::Mag(magnitude, spectrum);
  // Zero frequency moves to index n/2 (rounded down): the upper half, rounded up, comes first.
  DSPUtils::FFTShift(shifted, magnitude);
  if (unit != POWER_UNIT_DB) {
    out.Resize(size);
    std::copy(shifted.GetPtr(), shifted.GetPtr() + size, out.GetPtr());
    return;
  }
  MathUtils::Log10(shifted);  // adds the 1e-40 offset in place first
  out.Resize(size);
  std::transform(shifted.GetPtr(), shifted.GetPtr() + size, out.GetPtr(), [](float x) { return 20.0f * x; });
}

}  // namespace DSPL
