// The self-checks of the digital zoom and source, the IQ down-converter and the phosphor-display
// support: fixed set-ups of the blocks against known lengths, words and tones, and the
// down-converter's output and the LMSA tables against the committed data files (written by
// testdata/make_selfcheck_data.py).
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "check_support.h"
#include "dspl/digital_iq_downconverter.h"
#include "dspl/digital_source.h"
#include "dspl/digital_zoom.h"
#include "dspl/lmsa_support.h"
#include "dspl/lumen_support.h"
#include "dspl/math_utils.h"
#include "dspl/utilities.h"

namespace DSPL {
namespace {

using detail::IsNear;
using detail::kTolerance32;

// 2π rounded to single precision but held as a double, about 1.7e-7 above the exact value.
constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr float kPiSingle = 3.14159274f;

// The source of the zoom and source checks: centre, span and sample rate.
constexpr double kSourceCentre = 1e9;
// The span reaches 5 MHz to each side of the centre, and the five tones below lie within it,
// between −4.002 and +3.45 MHz.
constexpr double kSourceSpan = 1e7;
constexpr double kSourceRate = 2.5e7;

// The five tones of the zoom and source checks: frequency (Hz) and amplitude.
struct Tone {
  double frequency;
  float amplitude;
};
constexpr Tone kTones[] = {
    {999e6, 0.5f}, {995.999e6, 0.05f}, {995.998e6, 0.0125f}, {1002.56e6, 1.0f}, {1003.45e6, 1.0f}};

// The tones are built at their offset from the centre, as complex baseband samples. The one at 999
// MHz has a step of 2π × (−1e6) / 2.5e7 = −2π / 25 and so repeats after 25 samples.
VecCplx32 FiveTones(int n) {
  VecCplx32 x(n);
  // The loop below adds tone upon tone, so the sum has to start from zero.
  x.SetZero();
  for (const Tone& tone : kTones) {
    const double step = kTwoPiSingle * (tone.frequency - kSourceCentre) / kSourceRate;
    for (int i = 0; i < n; ++i) {
      // Taken from the index instead of adding up steps, so rounding errors do not build up along
      // the block.
      const double phase = step * i;
      x[i] += Cplx32{tone.amplitude * static_cast<float>(std::cos(phase)),
                     tone.amplitude * static_cast<float>(std::sin(phase))};
    }
  }
  return x;
}

// About ±0.0005 on each part. The noise is meant for a generator whose values stop at 32767, so
// 15 bits of each draw are taken (the high ones, the better mixed) whatever RAND_MAX is.
float Noise() {
  // The shift binds tighter than the mask, so bits 16 to 30 of the draw are used.
  const int draw = std::rand() >> 16 & 0x7FFF;
  return static_cast<float>((draw - 16383) * 0.001 / 32767);
}

// Draws from the generator that the caller has seeded, real part first, two draws for each sample.
void AddNoise(VecCplx32& x) {
  for (int i = 0; i < x.GetSize(); ++i) x[i] += Cplx32{Noise(), Noise()};
}

// The case names of one zoom run: the refused set-up and the spectrum.
struct ZoomRun {
  const char* refused;
  const char* applied;
};

// The zoom of 1 MHz around 1.003 GHz at 1 kHz RBW: the tone at 1003.45 MHz reads 0 dB. A zoom
// that refuses the set-up records the refusal as failed and returns false.
bool ZoomShowsTheTone(UnitTestRecorder& recorder, DigitalZoom& zoom, const ZoomRun& run) {
  // The return value is the number of input samples the zoom needs; anything below 1 means that
  // the set-up was refused.
  const int required = zoom.SetParameters(1.003e9, 1e6, 1000, WINDOW_BLACKMAN_HARRIS, 0);
  if (required < 1) {
    recorder.AddTestRecord("DigitalZoom", run.refused, false);
    return false;
  }
  VecCplx32 input = FiveTones(required);
  AddNoise(input);
  VecReal32 spectrum;
  double binSpacing = 0;
  zoom.Apply(spectrum, binSpacing, input);
  // The band starts at 1003 − 0.5 = 1002.5 MHz, so the tone at 1003.45 MHz lies 950 kHz above the
  // first bin. Adding 0.5 rounds to the nearest bin: a spacing of 1000 Hz would give bin 950.
  const int at = static_cast<int>(950000 / binSpacing + 0.5);
  // The index is compared with the size first, so a spectrum that is too short is recorded as
  // failed instead of being read past its end.
  const bool passed = at < spectrum.GetSize() && IsNear(spectrum[at], 0, 0.1);
  recorder.AddTestRecord("DigitalZoom", run.applied, passed);
  return true;
}

// n output samples of zeros through the source: it must give exactly n.
bool GivesLength(DigitalSource& source, int n) {
  // The source itself says how much input n outputs need, so this holds that answer and the length
  // from Apply to each other. The sample values do not matter.
  VecCplx32 input(source.GetRequiredOrigDataLen(n));
  input.SetZero();
  VecCplx32 out;
  source.Apply(out, input);
  return out.GetSize() == n;
}

// Valid only for a source set to the constants above: the first four arguments are limited to its
// full span of 10 MHz, while 6.25 MHz gives 5 MHz. The values are compared exactly, without a
// tolerance.
bool MaxSpanLimitsAre(const DigitalSource& source) {
  const double spans[] = {2.5e7, 2.4e7, 1.25e7, 1.24e7, 6.25e6};
  const double limits[] = {1e7, 1e7, 1e7, 1e7, 5e6};
  for (int k = 0; k < 5; ++k) {
    if (source.GetMaxSpanLimit(spans[k]) != limits[k]) return false;
  }
  return true;
}

// Every sample 0.5 + 0j within 1e-4: the tone at the requested centre alone, the others removed.
bool IsTheCentreTone(const VecCplx32& out, int length) {
  // A wrong length ends the loop before it starts, so no sample beyond the output is read.
  bool passed = out.GetSize() == length;
  for (int i = 0; passed && i < length; ++i)
    passed = IsNear(out[i].re, 0.5, 1e-4) && IsNear(out[i].im, 0, 1e-4);
  return passed;
}

// A data file of the checks, found from the program's folder.
std::string DataFile(const char* relative) {
  char* path = Utilities::GetAbsolutePath(relative);
  // The text is copied before the buffer is freed, since the caller owns that buffer. A null
  // result becomes an empty path, and free accepts null.
  std::string absolute = path ? path : "";
  std::free(path);
  return absolute;
}

constexpr char kIFSamples[] = "..\\..\\src\\dsp\\testdata\\VData.txt";
constexpr char kIQReference[] = "..\\..\\src\\dsp\\testdata\\VDataIQCvtGold.txt";
constexpr double kIFCentre = 2e9;
constexpr double kIFRate = 6.25e9;
constexpr int kIQOutputCount = 49980;

// The block as two blocks split after `split` samples, one after the other after a flush.
VecCplx32 InTwoBlocks(DigitalIQDownconverter& converter, const VecReal32& in, int split) {
  // The split must lie between 0 and the length of the input, or one of the two sizes would be
  // negative.
  VecReal32 first(split);
  VecReal32 second(in.GetSize() - split);
  // The conditional selects the element to write: with a split of 400, sample 399 goes to the end
  // of the first part and sample 400 becomes second[0].
  for (int i = 0; i < in.GetSize(); ++i) (i < split ? first[i] : second[i - split]) = in[i];
  // Earlier runs used the same converter, so it is flushed before the first part. There is no
  // flush between the parts, because the second has to continue where the first stopped.
  converter.Flush();
  VecCplx32 head;
  VecCplx32 tail;
  converter.Apply(head, first);
  converter.Apply(tail, second);
  VecCplx32 joined;
  MathUtils::Append(joined, head, 0, head.GetSize(), tail, 0, tail.GetSize());
  return joined;
}

// One set-up of the phosphor-display calculator and the register values it must give; kAny
// leaves a value unchecked.
constexpr int kAny = -1;
// The values up to stitch are inputs, the rest are expected results. The table below fills them by
// position, and most of the results share one type, so a changed field order would compile without
// complaint.
struct LumenCase {
  const char* name;
  double start;
  double spacing;
  int points;
  int binsPerPoint;
  float rbw;
  bool stitch;
  int exponentOffset;
  int fftBins;
  int oversampling;
  int stitchFactor;
  int decimationEnable;
  int g;
  int decimationExponent;
  int resamplerCode;
};

constexpr double kLumenRate = 1.5e8;
constexpr int kLumenMaxExponent = 15;
// Passed to the calculator in each table case and also the value expected back in g where a case
// checks it.
constexpr int kLumenG = 300;
constexpr int kLumenH = 8192;
constexpr int kLumenI = 32;

// Each grid is symmetric about zero: 398 steps of 250315.256 from −49812736 end at +49812736, and
// 800 steps of 137500 from −5.5e7 end at +5.5e7. A new start, spacing or number of points
// therefore has to be changed together with the others.
constexpr LumenCase kLumenCases[] = {
    {"Stitch Mode-I", -49812736, 250315.25628140703, 399, 1, 5e6f, true, 0, 1, kAny, kAny, kAny, kAny, kAny,
     kAny},
    {"Stitch Mode-II", -49812736, 250315.25628140703, 399, 1, 1e6f, true, 0, 1, 1, 2, 1, kAny, kAny, kAny},
    {"Stitch Mode-III", -54868912, 375814.4657534247, 293, 1, 1e6f, true, 0, 1, 1, 2, 0, kLumenG, kAny, kAny},
    {"4001 trace point test", -5.5e7, 137500, 801, 5, 1e6f, false, 3, 5, 1, 0, 0, kLumenG, kAny, kAny},
    {"Stitch Mode-IV", -54829588, 1612634.9411764706, 69, 1, 1e6f, true, 0, 1, 1, 11, 1, kAny, 0, 0},
};

// Since −1 stands for an unchecked value, a case cannot demand −1 as a result.
bool Matches(int actual, int expected) {
  return expected == kAny || actual == expected;
}

bool GivesTheRegisterValues(const LumenCase& c) {
  // A new calculator for each case, so no setting carries over from the one before.
  NorrickLumenSupport lumen(kLumenMaxExponent);
  const NorrickLumenSupportErrorTag result = lumen.SetMeasurementParameters(
      kLumenRate, c.start, c.spacing, c.points, c.binsPerPoint, c.rbw, kLumenG, kLumenH, kLumenI, c.stitch);
  int fftBins, oversampling, stitchFactor, windowLength, displayStep, exponentOffset, resamplerCode;
  int decimationExponent, decimationEnable, startWord, stepWord, g;
  float windowGain, actualRBW;
  double resampledRate;
  lumen.GetFPGAParameters(fftBins, oversampling, stitchFactor, windowLength, displayStep, exponentOffset,
                          resamplerCode, decimationExponent, decimationEnable, startWord, stepWord, g,
                          windowGain, resampledRate, actualRBW);
  // The set-up must have succeeded before the values count. Window length, display step, the two
  // words, the gain and the rates are fetched because the call returns them together, but are not
  // compared.
  return result == NORRICK_SUCCESS && Matches(exponentOffset, c.exponentOffset) &&
         Matches(fftBins, c.fftBins) && Matches(oversampling, c.oversampling) &&
         Matches(stitchFactor, c.stitchFactor) && Matches(decimationEnable, c.decimationEnable) &&
         Matches(g, c.g) && Matches(decimationExponent, c.decimationExponent) &&
         Matches(resamplerCode, c.resamplerCode);
}

// The real-time set-up of 801 points of 3 bins: only run, its verdict is not checked.
void GeneralTest() {
  // The grid runs from −5e7 in 800 steps of 125000 to +5e7. The results are dropped, so only an
  // exception could make this run visible as a failure.
  NorrickLumenSupport lumen(kLumenMaxExponent);
  float minRBW, maxRBW;
  lumen.FindRBWRange(minRBW, maxRBW, -5e7, 125000, 801, 3);
  lumen.SetMeasurementParameters(kLumenRate, -5e7, 125000, 801, 3, 1000, 5, kLumenH, kLumenI, false);
  int fftBins, oversampling, stitchFactor, windowLength, displayStep, exponentOffset, resamplerCode;
  int decimationExponent, decimationEnable, startWord, stepWord;
  float windowGain, actualRBW;
  double resampledRate;
  // This overload has no g among its outputs, unlike the one used for the table cases.
  lumen.GetFPGAParameters(fftBins, oversampling, stitchFactor, windowLength, displayStep, exponentOffset,
                          resamplerCode, decimationExponent, decimationEnable, startWord, stepWord,
                          windowGain, resampledRate, actualRBW);
}

// The LMSA set-up of the FPGA case: K 501, 24-bit words, 800 kHz rate and span, 50 kHz RBW, d 5.
constexpr int kLmsaPoints = 501;
constexpr int kLmsaCount2 = 5;
constexpr int kLmsaBits = 24;
constexpr int kLmsaLength = 1024;
constexpr int kTableTolerance = 1000000;

using TableGetter = void (PelvaneLmsaSupport::*)(VecInt32&, VecInt32&) const;
// A pointer to the getter next to its two files lets one loop compare the three tables; a further
// table needs only another row.
struct TableFiles {
  TableGetter get;
  const char* real;
  const char* imaginary;
};
constexpr TableFiles kTableFiles[] = {
    {&PelvaneLmsaSupport::GetWnVector, "..\\..\\test\\unit\\testdata\\Wn_Real.txt",
     "..\\..\\test\\unit\\testdata\\Wn_Imag.txt"},
    {&PelvaneLmsaSupport::GetVrVector, "..\\..\\test\\unit\\testdata\\Vr_Real.txt",
     "..\\..\\test\\unit\\testdata\\Vr_Imag.txt"},
    {&PelvaneLmsaSupport::GetWkVector, "..\\..\\test\\unit\\testdata\\Wk_Real.txt",
     "..\\..\\test\\unit\\testdata\\Wk_Imag.txt"},
};

bool PartIsTheFile(const VecInt32& part, const char* relative) {
  VecInt32 expected;
  // The temporary path string lives until the end of this statement, so the pointer is valid
  // during the import.
  expected.Import(DataFile(relative).c_str(), false);
  return part.IsEqual(expected, kTableTolerance);
}

// The FPGA set-up through the generator: its tables equal the files and the window gain is 2^23.
bool LoadsTheFPGATables(PelvaneLmsaSupport& lmsa) {
  // Ends here when the set-up is refused, before a table is asked for.
  if (lmsa.SetMeasurementParameters(8e5f, 8e5f, 50000, 5, WINDOW_KAISER) != LMSA_SUCCESS) return false;
  bool passed = lmsa.GetWindowGain() == 0x800000;
  for (const TableFiles& table : kTableFiles) {
    VecInt32 re;
    VecInt32 im;
    (lmsa.*table.get)(re, im);
    // The earlier verdict stands last, so the next table is still compared after a failure, while
    // a failure once found is kept.
    passed = PartIsTheFile(re, table.real) && PartIsTheFile(im, table.imaginary) && passed;
  }
  return passed;
}

}  // namespace

bool DigitalZoom::UnitTest(UnitTestRecorder& recorder) {
  // Seeded from the clock, so the noise differs from run to run and the 0.1 dB limit has to hold
  // for each of them.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  DigitalZoom zoom(kSourceCentre, kSourceSpan, kSourceRate);
  // The same zoom is tried with the source given to the constructor and then through SetSource. A
  // refusal in the first round ends the check with false, and the second is not run. The first
  // name of each pair is recorded only on a refusal, so a good run leaves just the two Apply
  // records.
  if (!ZoomShowsTheTone(recorder, zoom, {"1-Compatility", "1-Apply"})) return false;
  DigitalZoom configured;
  configured.SetSource(kSourceCentre, kSourceSpan, kSourceRate);
  return ZoomShowsTheTone(recorder, configured, {"2-Compatility", "2-Apply"});
}

bool DigitalSource::UnitTest(UnitTestRecorder& recorder) {
  DigitalSource source;
  source.SetSource(260, 40, 50);
  source.SetParameters(260, 6.1);
  recorder.AddTestRecord("DigitalSource", "PreChargeTime", source.GetPreChargeTime() == 39);
  recorder.AddTestRecord("DigitalSource", "CheckLen", GivesLength(source, 990));

  // The same object gets a new source here; the checks below depend on this set-up and not on the
  // one at 260.
  source.SetSource(kSourceCentre, kSourceSpan, kSourceRate);
  recorder.AddTestRecord("DigitalSource", "GetMaxSpanLimit", MaxSpanLimitsAre(source));
  // The required input plus 10000 further samples, so that the output is longer than the minimum.
  const int inLength = source.SetParameters(999e6, 1e6) + 10000;
  double rate = 0;
  int outLength = 0;
  source.GetOutputParameters(rate, outLength, inLength);
  // The way there and back must agree: the output length computed from inLength has to require
  // exactly inLength again, and the rate must equal GetSampFreq without a tolerance.
  recorder.AddTestRecord(
      "DigitalSource", "Get",
      source.GetSampFreq() == rate && source.GetRequiredOrigDataLen(outLength) == inLength);
  VecCplx32 out;
  // The band of 1 MHz around 999 MHz runs from 998.5 to 999.5 MHz and holds only the tone of
  // amplitude 0.5. At the centre it has no rotation left, hence the constant 0.5 + 0j.
  source.Apply(out, FiveTones(inLength));
  recorder.AddTestRecord("DigitalSource", "Apply", IsTheCentreTone(out, outLength));

  DigitalSource wide;
  wide.SetSource(1.5e9, 4.5e6, 5e7);
  wide.SetParameters(1.5e9, 4.5e6);
  recorder.AddTestRecord("DigitalSource", "Apply2", GivesLength(wide, 293));
  // The same object is narrowed from 4.5 MHz to 1 MHz and must still deliver exactly 293 samples.
  wide.SetParameters(1.5e9, 1e6);
  recorder.AddTestRecord("DigitalSource", "Apply3", GivesLength(wide, 293));
  return true;
}

bool DigitalIQDownconverter::UnitTest(UnitTestRecorder& recorder) {
  DigitalIQDownconverter converter;
  double outRate = 0;
  int inCount = 0;
  double delay = 0;
  bool accepted = true;
  // The converter refuses a set-up by throwing. The smallest span it names must be accepted; a
  // refusal becomes a failed record and the checks go on, because the next SetParameters call sets
  // everything again.
  try {
    converter.SetParameters(outRate, inCount, delay, kIFCentre, kIFRate, GetMinRequiredSpan(kIFRate),
                            kIQOutputCount, true);
  } catch (const DSPLException&) {
    accepted = false;
  }
  recorder.AddTestRecord("DigitalIQDownconverter", "GetMinRequiredSpan", accepted);
  // Not inside the try block: a refusal here leaves the routine, since the checks below need this
  // set-up.
  converter.SetParameters(outRate, inCount, delay, kIFCentre, kIFRate, 1e9, kIQOutputCount, false);
  recorder.AddTestRecord("DigitalIQDownconverter", "Parameters", inCount == 200000 && delay == 40);

  VecReal32 in;
  in.Import(DataFile(kIFSamples).c_str(), false);
  VecCplx32 expected;
  expected.Import(DataFile(kIQReference).c_str(), false);
  VecCplx32 out;
  converter.Apply(out, in);
  recorder.AddTestRecord("DigitalIQDownconverter", "Apply()-length", out.GetSize() == 230);
  recorder.AddTestRecord("DigitalIQDownconverter", "Apply()-Data", out.IsEqual(expected, kTolerance32));
  // Each split must give the same output as the whole block, so state has to carry across the cut.
  // Divided by 4, the splits 400, 399 and 394 leave 0, 3 and 2, which puts the cut at different
  // positions.
  const struct {
    const char* name;
    int split;
  } segments[] = {{"Segment data-I", 400}, {"Segment data-II", 399}, {"Segment data-III", 394}};
  for (const auto& segment : segments) {
    recorder.AddTestRecord("DigitalIQDownconverter", segment.name,
                           InTwoBlocks(converter, in, segment.split).IsEqual(expected, kTolerance32));
  }
  return true;
}

bool NorrickLumenSupport::UnitTest(UnitTestRecorder& recorder) {
  GeneralTest();
  // Reached only when the run above has thrown nothing, which is all that this record states.
  recorder.AddTestRecord("Norrick Lumen Support", "Realtime Mode", true);
  for (const LumenCase& c : kLumenCases) {
    recorder.AddTestRecord("Norrick Lumen Support", c.name, GivesTheRegisterValues(c));
  }
  return true;
}

bool PelvaneLmsaSupport::UnitTest(UnitTestRecorder& recorder) {
  VecInt32 words;
  ToFixedPoint(words, detail::MakeVector<VecReal32>({1.0f, -1.0f}), 31);
  const int plusFull = 0x7FFFFFFE;
  // As a signed value −2147483646, the exact negative of plusFull. The literal does not fit an
  // int, so it is written as unsigned and converted.
  const int minusFull = static_cast<int>(0x80000002u);
  recorder.AddTestRecord("LMSA Support", "ToFixPoint",
                         ToFixedPoint(1.0f, 31) == plusFull && ToFixedPoint(-1.0f, 31) == minusFull &&
                             ToFixedPoint(kPiSingle, kPiSingle, 31) == plusFull &&
                             ToFixedPoint(-kPiSingle, kPiSingle, 31) == minusFull &&
                             ToFixedPoint(0.0f, kPiSingle, 31) == 0 &&
                             words.IsEqual(detail::MakeVector<VecInt32>({plusFull, minusFull}), 0));

  PelvaneLmsaSupport symposium(kLmsaPoints, 300, kLmsaBits, kLmsaLength);
  int startWord = 0;
  int stepWord = 0;
  const bool configured =
      symposium.SetMeasurementParameters(5e7f, 3.6e7f, 300000, 300, WINDOW_KAISER) == LMSA_SUCCESS;
  symposium.GetNCOParameters(startWord, stepWord);
  // The step word counts only if the set-up was accepted; the start word is fetched with it but
  // not compared.
  recorder.AddTestRecord("LMSA Support", "Engineering Symposium Setting", configured && stepWord == 20575);

  float minRBW = 0;
  float maxRBW = 0;
  // The set-up in LoadsTheFPGATables asks for 50 kHz, which lies inside the range expected here,
  // 3184.58 Hz to 89168 Hz.
  FindRBWRange(minRBW, maxRBW, 8e5f, kLmsaPoints, kLmsaCount2, kLmsaLength, WINDOW_KAISER);
  PelvaneLmsaSupport fpga(kLmsaPoints, kLmsaCount2, kLmsaBits, kLmsaLength);
  // The conditions are evaluated in order, so the tables are loaded only when both limits are
  // right; the single record does not tell which part failed.
  recorder.AddTestRecord(
      "LMSA Support", "FPGA Parameters",
      IsNear(minRBW, 3184.580078125, 0.01) && IsNear(maxRBW, 89168, 0.1) && LoadsTheFPGATables(fpga));
  return true;
}

// Passed on as a PelvaneLmsaSupport, so this type is held to the same set-up, window gain and
// table files as that one.
bool StormfinchLmsaSupport::UnitTest(UnitTestRecorder& recorder) {
  StormfinchLmsaSupport lmsa(kLmsaPoints, kLmsaCount2, kLmsaBits, kLmsaLength);
  recorder.AddTestRecord("Stormfinch LMSA Support", "FPGA Parameters", LoadsTheFPGATables(lmsa));
  return true;
}

}  // namespace DSPL
