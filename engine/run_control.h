// The running flag of an analysis, its polls, and the unwinding that ends an analysis early.
#pragma once

namespace varnok {

// Thrown to abandon an analysis; caught only at the interface, which then returns -1.
struct AnalysisAbort {};
struct AnalysisStopped : AnalysisAbort {};
struct AnalysisFailed : AnalysisAbort {};

// Marks the calling thread's analysis as running (entry) or ended (exit).
void beginAnalysis();
void endAnalysis();
bool analysisActive();

// Clears the running flag of a running analysis; false when none runs.
bool requestStop();

// Throws AnalysisStopped when the running analysis has been asked to stop; outside an analysis
// it does nothing.
void poll();

// Logs the message and abandons the analysis.
[[noreturn]] void failAnalysis(const char* message);

}  // namespace varnok
