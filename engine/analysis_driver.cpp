#include "analysis_driver.h"

#include <algorithm>
#include <cmath>

#include "analysis_buffers.h"
#include "analysis_context.h"
#include "analysis_stages.h"
#include "error_log.h"
#include "filter_block.h"
#include "filter_stage.h"
#include "modulation_table.h"
#include "overlap_add.h"
#include "run_control.h"
#include "sample_ops.h"
#include "symbol_sampling.h"
#include "synchronisation.h"

namespace varnok {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// A stage result below 0 ends the analysis; the stage has logged its reason.
void check(int result) {
  if (result < 0) throw AnalysisFailed{};
}

template <class Stage>
Stage required(Stage stage) {
  if (!stage) throw AnalysisFailed{};
  return stage;
}

double wrapPhase(double phase) {
  phase -= kTwoPi * std::trunc(phase / kTwoPi);
  if (phase <= -M_PI) return phase + kTwoPi;
  if (phase > M_PI) return phase - kTwoPi;
  return phase;
}

bool measurementFilterSet() {
  return filterBlock().measurement.shape != nullptr;
}

// One analysis on the working copies of the caller's arrays.
class Driver {
 public:
  Driver(double* i, double* q, double* refI, double* refQ, int count)
      : ctx_(context()), stages_(analysisStages()), i_(i), q_(q), refI_(refI), refQ_(refQ), count_(count) {}

  int run() {
    if (!checkParameters()) return -1;
    prepare();
    if (ctx_.modulation->analyser == OwnAnalyser::Oqpsk) return runOwnAnalyser();
    coarseCorrection();
    buildAnalysisSignal();
    poll();
    check(required(stages_.synchronisationPass)(count_, 0));
    correctFrequency(ctx_.frequencyError);
    conditionForFinePass();
    poll();
    useOversampled();
    check(required(stages_.synchronisationPass)(count_, 1));
    applyFinePass();
    recondition();
    setSymbolGrid();
    if (ctx_.flags & (kFamilyFsk | kFamilyAsk)) return finishFskAsk();
    required(stages_.sampleSymbols)(ctx_.timingOffset);
    measureLevels();
    poll();
    if (refI_ && refQ_) {
      compareWithReference();
    } else {
      required(stages_.originOffset)(skip_, trimmed_);
      ctx_.frequencyError = frequencyAccumulator_;
      ctx_.phaseOffset = phaseAccumulator_;
    }
    ctx_.phaseOffset = wrapPhase(ctx_.phaseOffset);
    subtractOrigin(i_, q_, count_, ctx_.originOffsetI, ctx_.originOffsetQ);
    return 0;
  }

 private:
  // Steps 3 to 5: the parameters and the oversampling factor.
  bool checkParameters() {
    ctx_.dataLengthStatus = 0;
    if (!(ctx_.samplingInterval > 0.0) || !(ctx_.symbolPeriod > 0.0) || !ctx_.modulation) {
      logError("Parameter setting error.");
      return false;
    }
    ctx_.samplesPerSymbol = ctx_.symbolPeriod / ctx_.samplingInterval;
    if (ctx_.samplesPerSymbol < 1.0) {
      logError("Too long sampling interval.");
      return false;
    }
    ctx_.oversampling = std::clamp(static_cast<int>(16.0 / ctx_.samplesPerSymbol), 1, kMaxOversampling);
    return true;
  }

  // Steps 6 to 8: region fields, flags and the correction response.
  void prepare() {
    ctx_.sampleCount = count_;
    ctx_.symbolCount = -1;
    ctx_.burstStart = ctx_.burstEnd = ctx_.firstSample = ctx_.lastSample = 0;
    ctx_.flags = ctx_.modulation->flags;
    // A symbol rate measured by an earlier FSK analysis does not carry over to this one.
    filterBlock().symbolPeriod = ctx_.symbolPeriod;
    if (isNyquistShape(filterBlock().reference.shape)) ctx_.flags |= kNyquistReference;
    poll();
    check(filterStage(i_, q_, kApplyCorrection | kWriteBack, 0, count_, nullptr, nullptr));
    poll();
    ctx_.measuredSymbolPeriod = ctx_.symbolPeriod;
    ctx_.symbolAmplitude = ctx_.amplitudeSpread = ctx_.timingOffset = 0.0;
  }

  // Mixes the record by f radians per symbol from phase phi.
  void mixRecord(double f, double phi) { mix(i_, q_, count_, phi, f / ctx_.samplesPerSymbol); }

  // Removes a found frequency error from the record and adds it to the accumulator.
  void correctFrequency(double f) {
    if (f == 0.0) return;
    mixRecord(f, 0.0);
    frequencyAccumulator_ += f;
  }

  int runOwnAnalyser() {
    const double held = ctx_.frequencyError;
    if (held != 0.0) mixRecord(held, 0.0);
    ctx_.phaseOffset = ctx_.symbolFrequency = 0.0;
    const int result = required(stages_.oqpskAnalyser)(i_, q_, refI_, refQ_, count_);
    ctx_.frequencyError += held;
    return result;
  }

  // Steps 10 and 11: the held frequency error, then the coarse search.
  void coarseCorrection() {
    frequencyAccumulator_ = ctx_.frequencyError;
    if (frequencyAccumulator_ != 0.0) mixRecord(frequencyAccumulator_, 0.0);
    correctFrequency(required(stages_.coarseFrequencySearch)(i_, q_, count_));
  }

  void useRecord() { analysisSignal() = {i_, q_, 1, count_}; }

  void useOversampled() {
    SignalBuffers& b = signalBuffers();
    analysisSignal() = {b.oversampledI, b.oversampledQ, ctx_.oversampling, count_};
  }

  void resampleInto(double* i, double* q, unsigned mode) {
    SignalBuffers& b = signalBuffers();
    check(filterStage(i, q, mode, ctx_.oversampling, count_, b.oversampledI, b.oversampledQ));
  }

  // Step 12. Pass 0 reads the oversampled signal only as far as its reach, and beyond it only
  // sub-sample 0, which is the record itself. So the record is resampled that far and one block
  // beyond (every sample read then has all the blocks it has from the whole record) and copied
  // into sub-sample 0 after that.
  void buildAnalysisSignal() {
    useRecord();
    if (ctx_.oversampling == 1) return;
    SignalBuffers& b = signalBuffers();
    const int f = ctx_.oversampling;
    const int blocks = (firstPassReach(count_) + kMaxTap + kBlockInput - 1) / kBlockInput;
    const int input = static_cast<int>(std::min<long>(count_, static_cast<long>(blocks) * kBlockInput));
    if (input > 0) check(filterStage(i_, q_, kResampleOnly, f, input, b.oversampledI, b.oversampledQ));
    for (long n = input; n < count_; ++n) {
      b.oversampledI[n * f] = i_[n];
      b.oversampledQ[n * f] = q_[n];
    }
    useOversampled();
  }

  // Steps 14.1 to 14.4: the record's phase, its differences filtered by the measurement filter,
  // summed again. The magnitude and phase arrays hold the result.
  void filterInstantaneousFrequency() {
    SignalBuffers& b = signalBuffers();
    magnitudeAndPhase(i_, q_, count_, b.magnitude, b.phase);
    for (int k = count_ - 1; k > 0; --k) b.phase[k] -= b.phase[k - 1];
    if (count_ > 1)
      check(
          filterStage(b.phase + 1, nullptr, kApplyMeasurement | kWriteBack, 0, count_ - 1, nullptr, nullptr));
    for (int k = 1; k < count_; ++k) b.phase[k] += b.phase[k - 1];
  }

  // Step 14: the filtered signal for the fine pass, in the oversampled arrays.
  void conditionForFinePass() {
    SignalBuffers& b = signalBuffers();
    fskRebuilt_ = (ctx_.flags & kFamilyFsk) && measurementFilterSet();
    if (!fskRebuilt_) {
      resampleInto(i_, q_, kApplyMeasurement);
      return;
    }
    filterInstantaneousFrequency();
    if (ctx_.oversampling == 1) {
      polarToCartesian(b.magnitude, b.phase, b.oversampledI, b.oversampledQ, count_);
    } else {
      polarToCartesian(b.magnitude, b.phase, b.magnitude, b.phase, count_);
      resampleInto(b.magnitude, b.phase, kResampleOnly);
    }
  }

  // Steps 16 and 17.
  void applyFinePass() {
    // The pass's phase is referred to sample 0 of the record, so the mix starts from it.
    const double f = ctx_.frequencyError;
    const double phi = ctx_.phaseOffset;
    mixRecord(f, phi);
    frequencyAccumulator_ += f;
    phaseAccumulator_ = phi;
    if (ctx_.measuredSymbolPeriod != ctx_.symbolPeriod)
      filterBlock().symbolPeriod = ctx_.measuredSymbolPeriod;
  }

  // Step 18: the corrected record filtered again as the analysis signal.
  void recondition() {
    if (fskRebuilt_) {
      SignalBuffers& b = signalBuffers();
      filterInstantaneousFrequency();
      polarToCartesian(b.magnitude, b.phase, i_, q_, count_);
      if (ctx_.oversampling > 1) {
        resampleInto(i_, q_, kResampleOnly);
        useOversampled();
      } else {
        useRecord();
      }
    } else if (ctx_.oversampling > 1) {
      resampleInto(i_, q_, kApplyMeasurement | kWriteBack);
      useOversampled();
    } else {
      if (measurementFilterSet())
        check(filterStage(i_, q_, kApplyMeasurement | kWriteBack, 0, count_, nullptr, nullptr));
      useRecord();
    }
  }

  // Step 19.
  void setSymbolGrid() {
    const double sps = ctx_.samplesPerSymbol;
    double timing = ctx_.firstSample + ctx_.timingOffset;
    ctx_.firstSymbolInstant = timing / sps;
    if (ctx_.flags & (kFamilyMsk | kFamilyGmsk)) {
      ctx_.firstSymbolInstant += 0.5;
      timing += sps / 2.0;
      ctx_.lastSample -= static_cast<int>(sps / 2.0);
    } else if (ctx_.flags & kFamilyFsk) {
      ctx_.lastSample -= 1;
    }
    ctx_.timingOffset = timing;
    ctx_.firstSample = static_cast<int>(timing);
    const int symbols = static_cast<int>((ctx_.lastSample - timing) / sps) + 1;
    ctx_.lastSample = std::min(static_cast<int>(symbols * sps + timing) + 1, count_);
    ctx_.symbolCount = symbols;
  }

  // Step 20.
  int finishFskAsk() {
    ctx_.frequencyError = frequencyAccumulator_;
    ctx_.originOffsetI = ctx_.originOffsetQ = 0.0;  // not measured for these families
    ctx_.firstSample = 0;
    ctx_.lastSample = count_;
    check(required(stages_.countSymbols)(count_));
    if (ctx_.flags & kFamilyFsk) {
      const bool references = refI_ && refQ_;
      required(stages_.fskResults)(i_, q_, references ? refI_ : nullptr, references ? refQ_ : nullptr,
                                   count_);
    } else {
      required(stages_.askResults)(i_, q_, count_);
      ctx_.symbolFrequency = ctx_.symbolAmplitude;
    }
    return 0;
  }

  // Step 22: the trimmed symbols and their amplitude.
  void measureLevels() {
    const int symbols = ctx_.symbolCount;
    const int trim = std::min(symbols / 10, 10);
    skip_ = trim / 2;
    trimmed_ = symbols - trim;
    ctx_.symbolAmplitude =
        required(stages_.symbolAmplitude)(ctx_.measuredSymbolI, ctx_.measuredSymbolQ, skip_, trimmed_);
  }

  // Step 23.
  void compareWithReference() {
    if (ctx_.flags & (kFamilyMsk | kFamilyGmsk)) {
      required(stages_.regenerateMskGmsk)(refI_, refQ_);
    } else {
      required(stages_.regeneratePskQam)(refI_, refQ_);
    }
    const double turn = ctx_.phaseOffset;
    if (turn != 0.0) {
      rotate(i_, q_, count_, std::cos(turn), std::sin(turn));
      if (ctx_.oversampling > 1) {
        SignalBuffers& b = signalBuffers();
        rotate(b.oversampledI, b.oversampledQ, count_ * ctx_.oversampling, std::cos(turn), std::sin(turn));
      }
      phaseAccumulator_ += turn;
      // The result stage samples the turned signal; unturned, the symbols' spline still holds.
      splineAnalysisSignal();
    }
    const double scale = required(stages_.resultStage)();
    for (int n = std::max(ctx_.firstSample, 0); n < std::min(ctx_.lastSample, count_); ++n) {
      refI_[n] *= scale;
      refQ_[n] *= scale;
    }
    ctx_.symbolAmplitude =
        required(stages_.symbolAmplitude)(ctx_.referenceSymbolI, ctx_.referenceSymbolQ, skip_, trimmed_);
    const double f = ctx_.frequencyError;
    const double phi = ctx_.phaseOffset;
    mixRecord(f, phi - ctx_.timingOffset * f / ctx_.samplesPerSymbol);
    ctx_.frequencyError = frequencyAccumulator_ + f;
    ctx_.phaseOffset = phaseAccumulator_ + phi;
  }

  AnalysisContext& ctx_;
  const AnalysisStages& stages_;
  double* i_;
  double* q_;
  double* refI_;
  double* refQ_;
  int count_;
  double frequencyAccumulator_ = 0.0;
  double phaseAccumulator_ = 0.0;
  bool fskRebuilt_ = false;
  int skip_ = 0;
  int trimmed_ = 0;
};

// "NONE": the correction response applied in place, for records of any length. It is not
// polled, so it either completes or leaves the record untouched.
int correctOnly(double* i, double* q, int count) {
  return filterStage(i, q, kApplyCorrection | kWriteBack | kNoPoll, 0, count, nullptr, nullptr);
}

void copyOut(const double* from, double* to, int count) {
  if (to) std::copy(from, from + count, to);
}

// A NaN or an infinity would spread through every filter block and search and end as results
// that look valid, so such a record is refused (and logged) before any stage reads it.
bool finiteRecord(const double* i, const double* q, int count) {
  for (int k = 0; k < count; ++k) {
    if (!std::isfinite(i[k]) || !std::isfinite(q[k])) {
      logError("Record holds non-finite samples.");
      return false;
    }
  }
  return true;
}

}  // namespace

int analyseRecord(double* i, double* q, double* refI, double* refQ, int count) {
  AnalysisContext& ctx = context();
  if (ctx.modulation && correctsOnly(*ctx.modulation))
    return finiteRecord(i, q, count) ? correctOnly(i, q, count) : -1;
  if (count > kMaxRecord) {
    ctx.dataLengthStatus = 1;
    logError("Too long input data.");
    return -1;
  }
  if (!finiteRecord(i, q, count)) return -1;
  SignalBuffers& b = signalBuffers();
  const bool references = refI && refQ;
  std::copy(i, i + count, b.recordI);
  std::copy(q, q + count, b.recordQ);
  if (references) {
    std::copy(refI, refI + count, b.referenceI);
    std::copy(refQ, refQ + count, b.referenceQ);
  }
  const int result = Driver(b.recordI, b.recordQ, references ? b.referenceI : nullptr,
                            references ? b.referenceQ : nullptr, count)
                         .run();
  if (result != 0) return result;
  copyOut(b.recordI, i, count);
  copyOut(b.recordQ, q, count);
  if (references) {
    copyOut(b.referenceI, refI, count);
    copyOut(b.referenceQ, refQ, count);
  }
  return 0;
}

}  // namespace varnok
