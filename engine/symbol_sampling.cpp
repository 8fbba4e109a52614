#include "symbol_sampling.h"

#include <algorithm>

#include "analysis_buffers.h"
#include "analysis_context.h"
#include "natural_spline.h"
#include "sample_ops.h"

namespace varnok {

namespace {

struct RegionSplines {
  const double* magnitude = nullptr;
  const double* phase = nullptr;
  int points = 0;
};

RegionSplines region;
int signalPoints = 0;

double factor() {
  return analysisSignal().factor;
}

// The spline index of a region position, or -1 outside the region.
double regionIndex(double position) {
  const double x = factor() * position;
  // The last valid index is points - 1. An empty region accepts no position, and a NaN fails both
  // comparisons and also gives -1.
  return (x >= 0.0 && x <= region.points - 1) ? x : -1.0;
}

// Stops at the first instant outside the region, so a negative start yields 0 values even where
// later instants would lie inside.
int sampleRegion(const double* values, const double* coefficients, double start, double step, double* out,
                 int n) {
  int taken = 0;
  for (; taken < n; ++taken) {
    const double x = regionIndex(start + taken * step);
    if (x < 0.0) break;
    out[taken] = splineValue(values, coefficients, region.points, x);
  }
  return taken;
}

// Input samples splined for `symbols` symbols. The margin covers the timing offset and leaves the
// spline's end condition far behind the symbols read: its effect shrinks by a factor of about
// four per point.
double coveredSamples(int symbols) {
  constexpr int kMarginSymbols = 64;
  return (static_cast<double>(symbols) + kMarginSymbols) * context().samplesPerSymbol;
}

}  // namespace

void splineRegion(int symbols) {
  const AnalysisSignal& signal = analysisSignal();
  SignalBuffers& b = signalBuffers();
  const AnalysisContext& ctx = context();
  const double covered = coveredSamples(symbols);
  const int first = ctx.firstSample * signal.factor;
  // Both end samples belong to the region: samples 100 apart at factor 4 give 401 points.
  region.points = std::max((ctx.lastSample - ctx.firstSample) * signal.factor + 1, 0);
  region.points = std::min(region.points, signal.count * signal.factor - first);
  // 2048 symbols at 8 samples each cover (2048 + 64) * 8 = 16896 samples; a longer region is cut
  // to that many intervals.
  if (covered < region.points / static_cast<double>(signal.factor))
    region.points = std::max(static_cast<int>(covered) * signal.factor + 1, 0);
  // The conversion runs from the record's start, so the region's pointers are offset by first.
  magnitudeAndPhase(signal.i, signal.q, first + region.points, b.magnitude, b.phase);
  region.magnitude = b.magnitude + first;
  region.phase = b.phase + first;
  splinePairSetUp(region.magnitude, region.phase, region.points, b.splineA, b.splineB);
}

int splinedReach(int symbols) {
  // The last point lies covered samples (truncated) past the first; one more makes this an
  // exclusive count, the other is spare.
  return static_cast<int>(coveredSamples(symbols)) + 2;
}

int magnitudesAt(double start, double* values, int n) {
  const int taken =
      sampleRegion(region.magnitude, signalBuffers().splineA, start, context().samplesPerSymbol, values, n);
  // A spline can swing below zero between samples near a null, which no magnitude may do.
  for (int k = 0; k < taken; ++k) values[k] = std::max(values[k], 0.0);
  return taken;
}

int phasesAt(double start, double step, double* values, int n) {
  return sampleRegion(region.phase, signalBuffers().splineB, start, step, values, n);
}

// Makes no range check, unlike phasesAt: the caller keeps the position inside the region.
double phaseAt(double position) {
  return splineValue(region.phase, signalBuffers().splineB, region.points, factor() * position);
}

int frequenciesAt(double start, double* values, int n) {
  const double sps = context().samplesPerSymbol;
  const double length = regionLength();
  const double* coefficients = signalBuffers().splineB;
  const double scale = factor();
  int taken = 0;
  // Both phases must lie inside: with length 100, start 3 and 8 samples per symbol, the last t is
  // 99, giving 13 values.
  for (; taken < n && start + taken * sps + 1.0 <= length; ++taken) {
    const double t = start + taken * sps;
    values[taken] = splineValue(region.phase, coefficients, region.points, scale * (t + 1.0)) -
                    splineValue(region.phase, coefficients, region.points, scale * t);
  }
  return taken;
}

double magnitudeAt(double position) {
  return std::max(splineValue(region.magnitude, signalBuffers().splineA, region.points, factor() * position),
                  0.0);
}

double regionLength() {
  return region.points > 0 ? (region.points - 1) / factor() : 0.0;
}

void splineAnalysisSignal() {
  const AnalysisSignal& signal = analysisSignal();
  SignalBuffers& b = signalBuffers();
  signalPoints = std::min(context().burstEnd * signal.factor + 1, signal.count * signal.factor);
  splinePairSetUp(signal.i, signal.q, signalPoints, b.splineA, b.splineB);
}

void sampleSplined(double timing, double* outI, double* outQ, int n) {
  const AnalysisSignal& signal = analysisSignal();
  const SignalBuffers& b = signalBuffers();
  const double sps = context().samplesPerSymbol;
  for (int k = 0; k < n; ++k) {
    const double x = signal.factor * (timing + k * sps);
    outI[k] = splineValue(signal.i, b.splineA, signalPoints, x);
    outQ[k] = splineValue(signal.q, b.splineB, signalPoints, x);
  }
}

void sampleSymbols(double timing) {
  AnalysisContext& ctx = context();
  splineAnalysisSignal();
  // The clamp keeps a bad symbol count from driving the loop past kMaxSymbols.
  sampleSplined(timing, ctx.measuredSymbolI, ctx.measuredSymbolQ,
                std::clamp(ctx.symbolCount, 0, kMaxSymbols));
}

}  // namespace varnok
