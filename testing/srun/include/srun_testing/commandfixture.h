// A small command set for the command processor's tests, fuzzer and benchmark: frequency
// settings with a unit suffix, a trace mode and state per numbered trace, a counter, a
// failing action, a diagnostic branch with a failing query, echo queries for every parameter
// kind, and the common commands *CLS, *IDN? and *LRN?.
#pragma once

#include "srun/parsetree.h"

// The settings the fixture's commands change.
struct CommandFixtureStateSrun {
  static constexpr int kTraces = 5;

  double center = 1.0e9;
  double span = 1.0e6;
  double start = 0.0;
  double stop = 2.0e9;
  double level = 0.0;
  int traceMode[kTraces] = {};  // index into WRITe, AVERage, MAXHold
  bool traceState[kTraces] = {};
  int counter = 0;
  int failures = 0;
  // Destructions of the probe objects that ECHO:PROBe? parses.
  int probesDestroyed = 0;
};

class CommandFixtureSrun {
 public:
  // Frequencies accept 0 Hz to kMaxFrequency; MIN, MAX and DEF name 0, the maximum and 1 GHz.
  static constexpr double kMaxFrequency = 26.5e9;

  // Fills a tree before the fixture's commands go in, so that they come after its headers
  // among their siblings (a benchmark's large tree).
  using TreeFillerSrun = void (*)(ParseTreeSrun& tree);

  // Registers every command in the fixture's tree (after what fillFirst adds) and resets the
  // shared state.
  explicit CommandFixtureSrun(TreeFillerSrun fillFirst = nullptr);

  ParseTreeSrun& tree() { return tree_; }
  // The state of the most recently built fixture (the handlers are free functions).
  static CommandFixtureStateSrun& state();

 private:
  ParseTreeSrun tree_;
};
