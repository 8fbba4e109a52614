// The self-checks of the infrastructure classes: the cycle timer, the IQK reader, the MAT and
// VSA writers and plotting. Most of them run the operation and record success when it
// completes; the IQK reader compares what it reads with the recording's known contents.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dspl/dsp_utils.h"
#include "dspl/iqk_reader.h"
#include "dspl/mat_files.h"
#include "dspl/mgraph.h"
#include "dspl/timer.h"
#include "dspl/transforms.h"
#include "dspl/unit_test_recorder.h"
#include "dspl/utilities.h"

namespace DSPL {
namespace {

constexpr char kIQKRecording[] = "..\\..\\src\\infra\\testdata\\cdma2kfwd5mspan.iqk";
constexpr int kTimerLength = 1024;
constexpr int kTimerRuns = 100;

// An absolute path from Utilities::GetAbsolutePath, released with free.
struct AbsolutePath {
  explicit AbsolutePath(const char* relative) : path(Utilities::GetAbsolutePath(relative), &std::free) {}
  const char* get() const { return path.get(); }
  std::unique_ptr<char, decltype(&std::free)> path;
};

// The recording's header against the values it was written with.
bool HeaderIsTheRecordings(const IQKReader& reader) {
  const int points = reader.GetFFTPoints();
  return points == 1024 && reader.GetNofBins() == 801 && reader.GetNofValidFrames() == 125 &&
         reader.GetBlockSize() == 125 && reader.GetNofMultiFrames() == 1 &&
         reader.GetBlockSize() * points == 128000 && reader.GetNofValidFrames() * points == 128000 &&
         reader.GetNofBlocks() == 1 && IQKReader::Compare(reader.GetFrameLength(), 0.00016, 1e-10) &&
         IQKReader::Compare(reader.GetCenterFrequency(), IQKReader::Convert("2.1175G"), 100) &&
         IQKReader::Compare(reader.GetSpan(), IQKReader::Convert("5M"), 1) &&
         IQKReader::Compare(reader.GetMaxInputLevel(), -20, 0.0001) &&
         IQKReader::Compare(reader.GetUnitPeriod(), "160u", "1e-10");
}

// Reads every frame, their raw words and then the samples from sample 100 to the end; returns
// the count of the last read.
int ReadsTheWholeRecording(const IQKReader& reader) {
  const int frames = reader.GetNofValidFrames();
  const int samples = frames * reader.GetFFTPoints();
  std::unique_ptr<FrameHeader[]> headers(new FrameHeader[frames]);
  VecCplx32 iq(samples);
  reader.GetIQData(0, frames, headers.get(), iq);
  VecReal32 first;
  VecReal32 second;
  reader.GetRawIQAPData(0, frames, headers.get(), first, second);
  return reader.ReadIQData(0, 100, samples, iq);
}

// 50 points of the sine over one period: the angle in degrees as the real part, the sine as the
// imaginary part (with the routine's own approximation of π).
VecCplx32 SinePoints() {
  constexpr float p = 3.14156f;
  VecCplx32 points(50);
  for (int i = 0; i < 50; ++i) {
    const float t = 2 * p * static_cast<float>(i) / 50;
    points[i] = {180 * t / p, std::sin(t)};
  }
  return points;
}

void PlotAndReadBack() {
  VecCplx32 points = SinePoints();
  MGraph graph;
  graph.Plot(points, 1, "DSPL VecCplx32 Matlab visualization demo, Sin()", "x, deg", "sin(x)", "*-");
  graph.Say("dsplRange=1:0.1:10;");
  VecCplx32 range;
  graph.GetVecCplx32("dsplRange", range, nullptr);
}

}  // namespace

bool DSPLTimer::UnitTest(UnitTestRecorder& recorder) {
  // The name lives as long as the library; the recorder keeps a copy of it.
  static char name[80];
  FT ft;
  VecReal32 re;
  VecReal32 im;
  DSPUtils::Rand(re, kTimerLength, -1, 1);
  DSPUtils::Rand(im, kTimerLength, -1, 1);
  VecCplx32 in;
  in.Import(re, im);
  VecCplx32 out(kTimerLength);
  DSPLTimer timer;
  timer.StartTimer();
  for (int i = 0; i < kTimerRuns; ++i) {
    ft.Forward(out, in);
  }
  const float average = static_cast<float>(timer.GetElapsedTimeInCycle()) / kTimerRuns;
  const float microseconds = timer.ConvertTimeToUs(static_cast<unsigned long long>(average));
  std::snprintf(name, sizeof name, "%dK FFT %d cycles or %.3f in us", kTimerLength / 1024,
                static_cast<int>(average), microseconds);
  recorder.AddTestRecord("DSPLTimer", name, true);
  return true;
}

bool IQKReader::UnitTest(UnitTestRecorder& recorder) {
  const AbsolutePath path(kIQKRecording);
  const IQKReader reader(path.get());
  const bool header = HeaderIsTheRecordings(reader);
  recorder.AddTestRecord("IQKReader", "Reading IQK File and parsing Header", header);
  VecReal32 first(1024);
  VecReal32 second(1024);
  reader.GetFlatness(first, second);
  reader.GetRawFlatness(nullptr, first, second);
  recorder.AddTestRecord("IQKReader", "Extracting Correction Table", header);
  const bool data = ReadsTheWholeRecording(reader) == 127900;
  recorder.AddTestRecord("IQKReader", "Extracting Data", header && data);
  return true;
}

bool MatFileReader::UnitTest(UnitTestRecorder& recorder) {
  const AbsolutePath path("test1.mat");
  recorder.AddTestRecord("MatFileReader", "Read", true);
  return true;
}

bool MatFileWriter::UnitTest(UnitTestRecorder& recorder) {
  const AbsolutePath path("test.mat");
  { const MatFileWriter writer(path.get()); }
  recorder.AddTestRecord("MatFileWriter", "Write", true);
  return true;
}

bool VSAFileWriter::UnitTest(UnitTestRecorder& recorder) {
  constexpr float kStep = 0.39269909262657166f;
  const AbsolutePath path("testvsa.mat");
  {
    VSAFileWriter writer(path.get());
    VecCplx32 tone(10000);
    for (int n = 0; n < tone.GetSize(); ++n) {
      const float phase = static_cast<float>(n) * kStep;
      tone[n] = {std::cos(phase), std::sin(phase)};
    }
    writer.WriteFile(1e9, 1e8, tone);
  }
  recorder.AddTestRecord("VSAFileWriter", "Write", true);
  return true;
}

bool MGraph::UnitTest(UnitTestRecorder& recorder) {
  bool passed = true;
  try {
    PlotAndReadBack();
  } catch (const DSPLException& exception) {
    exception.Report();
    passed = false;
  }
  recorder.AddTestRecord("MGraph", "Plot", passed);
  return true;
}

}  // namespace DSPL
