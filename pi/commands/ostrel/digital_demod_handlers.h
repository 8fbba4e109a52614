// The digital demodulation family's own handler shapes and handlers, and the roots from which its
// table's getters find the objects a header works on. Handlers take the command's context, then
// the constants of their table row; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "digital_demod_globals.h"
#include "solvane/conversions.h"
#include "solvane/handlers.h"

namespace DigitalDemodAnalysis {

// ---- Roots of the getters: the shared demodulation settings, where missing reported as
// "DDEM measurement not running" or, for the roots named after a text, with that text instead ----
std::shared_ptr<IGPDigitalDemodParameters> gpdd(HandlerContext& c);
std::shared_ptr<IGPDigitalDemodParameters> gpddAnalysisNotRunning(
    HandlerContext& c);  // "GPDD Analysis is not running"
std::shared_ptr<IGPDigitalDemodParameters> gpddNotAvailable(
    HandlerContext& c);                                                        // "Analysis is not available"
std::shared_ptr<IGPDigitalDemodParameters> gpddNotRunning(HandlerContext& c);  // "Analysis is not running"
std::shared_ptr<IGPDigitalDemodParameters> gpddMeasurementNotRunning(
    HandlerContext& c);                                                      // "Measurement is not running"
std::shared_ptr<IGPDigitalDemodParameters> gpddNoAccess(HandlerContext& c);  // "Unable to access parameters"
// The symbol table measurement (200 "Unable to get measurement" when missing), and its results
// for the sync-word readings (200 "Error accessing Symbol Table results." when missing).
std::shared_ptr<ISymbolTableMeasurement> stable(HandlerContext& c);
std::shared_ptr<ISymbolTableResults> stableSyncResults(HandlerContext& c);

// ---- Shapes of this family ----

// A number written directly: the application's verdict is not reported.
template <auto Getter>
void SetDirect(HandlerContext& c) {
  const double value = CABase::CA.InputDouble(c.parameters);
  if (const auto parameter = Getter(c)) parameter->SetValue(value);
}
// The plain value of a number.
template <auto Getter>
void QueryValue(HandlerContext& c) {
  if (const auto parameter = Getter(c)) CABase::CA.OutputDouble(parameter->Value(), c.status, c.responses);
}
// The value of a number truncated toward zero to an integer (saturated, not-a-number 0).
template <auto Getter>
void QueryTruncated(HandlerContext& c) {
  using Orvanta::RF::Kestra::PiNativeWrapperdll::SaturatingTruncate;
  if (const auto parameter = Getter(c))
    CABase::CA.OutputInteger(SaturatingTruncate<int>(parameter->Value()), c.status, c.responses);
}
// A number written as an integer (the received number rounded and saturated) through the
// set-result mapping.
template <auto Getter>
void SetInteger(HandlerContext& c) {
  const int value = CABase::CA.InputInteger(c.parameters);
  if (const auto parameter = Getter(c)) CABase::CA.SetNumericParameter(parameter, value, c.status);
}
// The upper (Maximum true) or lower bound of a number.
template <auto Getter, bool Maximum>
void QueryBound(HandlerContext& c) {
  if (const auto parameter = Getter(c))
    CABase::CA.OutputDouble(Maximum ? parameter->Maximum() : parameter->Minimum(), c.status, c.responses);
}
// An action that writes true to a boolean parameter directly (no verdict is reported).
template <auto Getter>
void Pulse(HandlerContext& c) {
  if (const auto parameter = Getter(c)) parameter->SetValue(true);
}

// ---- Handlers of their own ----
// The sync word as one block of little-endian 32-bit words, one per symbol, at most
// MaxSyncWordLength of them; a word outside the 16-bit range is refused.
void setSynchWord(HandlerContext& c);
void qrySynchWord(HandlerContext& c);
// Presets the settings of a named wireless standard.
void setPreset(HandlerContext& c);
// Files: the symbol map (default extension "txt") and the user filters ("csv").
void setUserSymMapFilenameAndEnable(HandlerContext& c);
void loadMeasFilter(HandlerContext& c, int keyword);
void loadMeasOtherFilter(HandlerContext& c);
void loadRefFilter(HandlerContext& c, int keyword);
void loadRefOtherFilter(HandlerContext& c);

}  // namespace DigitalDemodAnalysis
