#include "dspl/spectrum.h"

#include <algorithm>
#include <cmath>

#include "dspl/exception.h"
#include "numerics/elementwise.h"

namespace DSPL {
namespace {

// The single-precision value nearest to 1e-40 (a subnormal): keeps the logarithm of empty bins finite.
constexpr float kLogOffset = 1e-40f;

std::unique_ptr<Window> MakeSizedWindow(WindowFactory& factory, WindowType type, int n, float param) {
  std::unique_ptr<Window> w(factory.MakeWindow(type, n, param));
  if (!w) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return w;
}

}  // namespace

Spectrum::Spectrum(int n, WindowType type, float param)
    : size(n), windowParameter(param), windowedComplex(n), spectrum(n), magnitude(n) {
  if (n < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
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
  const int n = size;
  magnitude.Resize(n);
  const Cplx32* bins = spectrum.GetPtr();
  float* mag = magnitude.GetPtr();
  for (int k = 0; k < n; ++k) {
    const double re = bins[k].re, im = bins[k].im;  // squares in double cannot overflow
    mag[k] = static_cast<float>(std::sqrt(re * re + im * im));
  }
  // Zero frequency moves to index n/2 (rounded down): the upper half, rounded up, comes first.
  const int h = (n + 1) / 2;
  shifted.Resize(n);
  float* sh = shifted.GetPtr();
  for (int k = 0; k < n - h; ++k) sh[k] = mag[h + k];
  for (int k = 0; k < h; ++k) sh[n - h + k] = mag[k];
  if (unit != POWER_UNIT_DB) {
    out.Resize(n);
    std::copy(sh, sh + n, out.GetPtr());
    return;
  }
  for (int k = 0; k < n; ++k) sh[k] += kLogOffset;
  out.Resize(n);
  float* o = out.GetPtr();
  numerics::Log10(sh, o, n);
  for (int k = 0; k < n; ++k) o[k] *= 20.0f;
}

}  // namespace DSPL
