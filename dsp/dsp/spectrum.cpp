#include "dspl/spectrum.h"

#include <memory>
#include <utility>

#include "dspl/exception.h"
#include "numerics/elementwise.h"

namespace DSPL {
namespace {

std::unique_ptr<Window> MakeSizedWindow(WindowFactory& factory, WindowType type, int n, float param) {
  std::unique_ptr<Window> w(factory.MakeWindow(type, n, param));
  if (!w) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return w;
}

// The single-precision offset that keeps the logarithm of an empty bin finite, squared: the
// floor of the power whose decibels the spectrum gives.
constexpr double kMagnitudeOffset = 1e-40f;
constexpr double kPowerFloor = kMagnitudeOffset * kMagnitudeOffset;

// The block length, checked before any work vector is sized with it.
int CheckedBlockLength(int n) {
  if (n < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return n;
}

}  // namespace

Spectrum::Spectrum(int n, WindowType type, float param)
    : size(CheckedBlockLength(n)), windowParameter(param), windowedComplex(n), spectrum(n) {
  window = MakeSizedWindow(factory, type, n, param);
  window->GetCoefficients(windowCoefficients);
}

Spectrum::~Spectrum() = default;

Spectrum::Spectrum(const Spectrum& o)
    : size(o.size),
      windowParameter(o.windowParameter),
      unit(o.unit),
      windowCoefficients(o.windowCoefficients),
      windowedComplex(o.windowedComplex),
      windowedReal(o.windowedReal),
      spectrum(o.spectrum),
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
    windowCoefficients = copy.windowCoefficients;
    windowedComplex = copy.windowedComplex;
    windowedReal = copy.windowedReal;
    spectrum = copy.spectrum;
    factory = copy.factory;
  }
  return *this;
}

void Spectrum::Apply(VecReal32& out, const VecCplx32& in) {
  if (in.GetSize() != size) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  numerics::Kernels().complexByReal(reinterpret_cast<const float*>(in.GetPtr()), windowCoefficients.GetPtr(),
                                    reinterpret_cast<float*>(windowedComplex.GetPtr()), size);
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
  // Zero frequency moves to index n/2 (rounded down): the upper half of the bins, rounded up,
  // comes first. Each half goes through the magnitude (or its dB) and the shift in one pass.
  const int h = (size + 1) / 2;
  out.Resize(size);
  const float* bins = reinterpret_cast<const float*>(spectrum.GetPtr());
  const numerics::ElementwiseKernels& kernels = numerics::Kernels();
  if (unit != POWER_UNIT_DB) {
    kernels.magnitude(bins + 2 * h, out.GetPtr(), size - h);
    kernels.magnitude(bins, out.GetPtr() + (size - h), h);
    return;
  }
  // 20 log10 |X| as 10 log10 |X|^2; the square of the 1e-40 offset keeps empty bins at -800 dB.
  kernels.powerDecibels(bins + 2 * h, out.GetPtr(), size - h, kPowerFloor);
  kernels.powerDecibels(bins, out.GetPtr() + (size - h), h, kPowerFloor);
}

}  // namespace DSPL
