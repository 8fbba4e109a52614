// The decimate-by-2 half-band chain shared by the digital zoom and the digital source: a planned
// number of 27-tap stages, optionally followed by one 51-tap stage.
#pragma once

#include <array>

#include "dspl/vectors.h"

namespace DSPL::detail {

// One side of a symmetric half-band filter: the centre tap, then the taps at odd distances 1, 3,
// 5, ... from the centre (the taps at even non-zero distances are zero).
template <int Taps>
struct HalfBandTable {
  static constexpr int taps = Taps;
  static constexpr int half = (Taps - 1) / 2;
  std::array<float, (half + 1) / 2 + 1> coefs;
};

inline constexpr HalfBandTable<27> kHalfBand27{{0.5f, 0.310623884f, -0.0849921331f, 0.0339994021f,
                                                -0.0128339808f, 0.00398668787f, -0.000892365351f,
                                                0.000108955915f}};
inline constexpr HalfBandTable<51> kHalfBand51{{0.5f, 0.316585541f, -0.101028204f, 0.0555189252f,
                                                -0.0346986651f, 0.0225070715f, -0.0145879388f, 0.0092433095f,
                                                -0.00563097f, 0.00324469805f, -0.0017337203f, 0.000834167004f,
                                                -0.000342965126f, 0.00011074543f}};

// One stage: out[j] = c0 in[h + 2j] + sum over m of c_m (in[h + 2j - (2m - 1)] + in[h + 2j + (2m - 1)]),
// (in.size - 2h + 1) >> 1 outputs. in must hold at least 2h samples.
void Decimator2(VecCplx32& out, const VecCplx32& in, int taps, const float* coefs);

struct HalfBandPlan {
  int stages = 0;
  bool lastStage = false;
  // The rate after the chain.
  double rate = 0;
};

// The plan for a requested span s from a source of rate F and span S: stages =
// trunc(ln(F/s/2) / ln 2) with the single-precision ln 2 (at least 0), then the 51-tap stage when
// s differs from S and s is at most 0.4 of the rate after the stages.
HalfBandPlan PlanHalfBand(double sourceRate, double sourceSpan, double span);

// The input length that gives n outputs of the chain; -1 beyond the int range.
long long RequiredInputLength(long long n, const HalfBandPlan& plan);

// a = the first n samples of in times exp(j 2 pi d i).
void Shift(VecCplx32& a, const VecCplx32& in, int n, double d);

// Runs the chain on a (its input) using b as the second work vector; the result ends in a.
void Decimate(VecCplx32& a, VecCplx32& b, const HalfBandPlan& plan);

}  // namespace DSPL::detail
