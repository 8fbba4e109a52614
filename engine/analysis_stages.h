// The stages that the analysis driver calls. Each entry is one stage of signal conditioning,
// synchronisation, estimation or results; an entry left empty is a stage this build does not
// have, and an analysis that reaches it fails (-1). Stages read and write the analysis context,
// read the analysis signal, take temporary arrays from the scratch arena inside a ScratchScope,
// log their own messages and poll the running flag in their search loops.
#pragma once

namespace varnok {

struct AnalysisStages {
  // Coarse FFT frequency search over count samples of the record: radians per symbol, 0 when it
  // does not run or finds nothing.
  double (*coarseFrequencySearch)(const double* i, const double* q, int count);
  // Synchronisation pass 0 or 1 over the analysis signal: region, symbol count, timing offset,
  // frequency error, phase offset. Logs and returns -1 on failure.
  int (*synchronisationPass)(int count, int pass);
  // The symbol timing search inside synchronisation pass 0 or 1: the symbol instant over the
  // given symbols of the region.
  double (*timingSearch)(int symbols, int pass);
  // The carrier frequency search inside synchronisation pass 0 or 1: radians per symbol at the
  // context's timing over the given symbols.
  double (*carrierSearch)(int symbols, int pass);
  // Counts the symbols of the region again (FSK and ASK): symbols, or -1 after logging.
  int (*countSymbols)(int count);
  // Splines the analysis I and Q and samples them at the symbol instants timing + k * samples
  // per symbol into the measured symbol arrays, for the context's symbol count.
  void (*sampleSymbols)(double timing);
  // Symbol amplitude over n symbols from first of the given arrays.
  double (*symbolAmplitude)(const double* symbolI, const double* symbolQ, int first, int n);
  // Origin offset of n measured symbols from first, written to the context.
  void (*originOffset)(int first, int n);
  // Regenerate the reference symbols and the ideal waveform (refI, refQ); set the phase offset.
  void (*regeneratePskQam)(double* refI, double* refQ);
  void (*regenerateMskGmsk)(double* refI, double* refQ);
  // Refines timing, frequency, phase and origin against the reference; returns its scale.
  double (*resultStage)();
  // Family result stages; refI and refQ are null when the caller gave no reference arrays.
  void (*fskResults)(double* i, double* q, double* refI, double* refQ, int count);
  void (*askResults)(double* i, double* q, int count);
  // The OQPSK analyser: 0, -1 or 10.
  int (*oqpskAnalyser)(double* i, double* q, double* refI, double* refQ, int count);
};

AnalysisStages& analysisStages();

}  // namespace varnok
