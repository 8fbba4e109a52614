// Vector add, multiply, sum and maximum of float and complex float vectors of 1k, 64k and 1M
// elements: the library's vectors (DSPL) against Eigen arrays (Eigen) on the same data; the
// library's in-place add and multiply and its magnitude also beside numpy, measured in the same
// run (x_numpy: how many times faster than numpy, both sides timed as bench/peers/peer.h
// describes, on operands written once before the timing starts, as numpy's are).
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <complex>
#include <random>
#include <string>

#include "dspl/math_utils.h"
#include "dspl/vectors.h"
#include "peer.h"

namespace {

using DSPL::Cplx32;
using DSPL::VecCplx32;
using DSPL::VecReal32;

// Operands: a uniform in [-1, 1), b all ones so that repeated in-place products stay put.
struct RealData {
  explicit RealData(int n) : a(n), b(n), ea(n), eb(n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    for (int i = 0; i < n; ++i) {
      a[i] = ea[i] = uniform(rng);
      b[i] = eb[i] = 1.0f;
    }
  }
  VecReal32 a;
  VecReal32 b;
  Eigen::ArrayXf ea;
  Eigen::ArrayXf eb;
};

struct ComplexData {
  explicit ComplexData(int n) : a(n), b(n), ea(n), eb(n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    for (int i = 0; i < n; ++i) {
      a[i] = {uniform(rng), uniform(rng)};
      ea[i] = {a[i].re, a[i].im};
      b[i] = {1.0f, 0.0f};
      eb[i] = {1.0f, 0.0f};
    }
  }
  VecCplx32 a;
  VecCplx32 b;
  Eigen::ArrayXcf ea;
  Eigen::ArrayXcf eb;
};

// numpyCase names the peer's case in peer_timings.py (empty: no peer).
template <class Data, class Op>
void Run(benchmark::State& state, Op op, const std::string& numpyCase = "") {
  const int n = static_cast<int>(state.range(0));
  Data data(n);
  const auto call = [&] {
    op(data);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations() * n);
  if (!numpyCase.empty()) bench_peers::ReportPeer(state, "numpy", numpyCase + " " + std::to_string(n), call);
}

void Real_Add_DSPL(benchmark::State& s) {
  Run<RealData>(
      s, [](RealData& d) { d.a += d.b; }, "add");
}
void Real_Add_Eigen(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { d.ea += d.eb; });
}
void Real_Mul_DSPL(benchmark::State& s) {
  Run<RealData>(
      s, [](RealData& d) { d.a *= d.b; }, "multiply");
}
void Real_Mul_Eigen(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { d.ea *= d.eb; });
}
void Real_Sum_DSPL(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { benchmark::DoNotOptimize(d.a.Sum()); });
}
void Real_Sum_Eigen(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { benchmark::DoNotOptimize(d.ea.sum()); });
}
void Real_Max_DSPL(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { benchmark::DoNotOptimize(d.a.Max()); });
}
void Real_Max_Eigen(benchmark::State& s) {
  Run<RealData>(s, [](RealData& d) { benchmark::DoNotOptimize(d.ea.maxCoeff()); });
}

void Cplx_Add_DSPL(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { d.a += d.b; });
}
void Cplx_Add_Eigen(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { d.ea += d.eb; });
}
void Cplx_Mul_DSPL(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { d.a *= d.b; });
}
void Cplx_Mul_Eigen(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { d.ea *= d.eb; });
}
void Cplx_Sum_DSPL(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { benchmark::DoNotOptimize(d.a.Sum()); });
}
void Cplx_Sum_Eigen(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) { benchmark::DoNotOptimize(d.ea.sum()); });
}
// The complex maximum is the element of largest magnitude and its index.
void Cplx_Max_DSPL(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) {
    Cplx32 value;
    int index = 0;
    d.a.Max(value, index);
    benchmark::DoNotOptimize(index);
  });
}
void Cplx_Max_Eigen(benchmark::State& s) {
  Run<ComplexData>(s, [](ComplexData& d) {
    Eigen::Index index = 0;
    d.ea.abs2().maxCoeff(&index);
    benchmark::DoNotOptimize(d.ea[index]);
  });
}

void Cplx_Magnitude_DSPL(benchmark::State& s) {
  DSPL::VecReal32 out;
  Run<ComplexData>(
      s, [&out](ComplexData& d) { DSPL::MathUtils::Abs(out, d.a); }, "magnitude");
}
void Cplx_Magnitude_Eigen(benchmark::State& s) {
  Eigen::ArrayXf out;
  Run<ComplexData>(s, [&out](ComplexData& d) { out = d.ea.abs(); });
}

#define DSPL_BENCH_PAIR(name)                                       \
  BENCHMARK(name##_DSPL)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20); \
  BENCHMARK(name##_Eigen)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20)

DSPL_BENCH_PAIR(Real_Add);
DSPL_BENCH_PAIR(Real_Mul);
DSPL_BENCH_PAIR(Real_Sum);
DSPL_BENCH_PAIR(Real_Max);
DSPL_BENCH_PAIR(Cplx_Add);
DSPL_BENCH_PAIR(Cplx_Mul);
DSPL_BENCH_PAIR(Cplx_Sum);
DSPL_BENCH_PAIR(Cplx_Max);
DSPL_BENCH_PAIR(Cplx_Magnitude);

}  // namespace
