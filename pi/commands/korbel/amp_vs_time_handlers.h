// The amplitude-vs-time family's getters (for the core's handler shapes) and its own handlers.
// Getters: std::shared_ptr<P> getter(HeaderSrun&, ParseStatusSrun&), null after reporting why.
// Handlers: the wrapper shapes followed by the constants of their table row.
#pragma once

#include <memory>

#include "amp_vs_time_globals.h"

class CPSrun;
class DriverSrun;
class DTOListSrun;

namespace Orvanta::RF::Pelvane::Measurements {

using NumericPointer = std::shared_ptr<Kestra::Shared::INumericParameter>;
using BooleanPointer = std::shared_ptr<Kestra::Shared::IBooleanParameter>;
using EnumPointer = std::shared_ptr<Kestra::Shared::IEnumParameterBase>;

// ---- Getters of the display and measurement settings ----
NumericPointer verticalScale(HeaderSrun&, ParseStatusSrun& status);
// The top of the graph when the analysis shows a logarithmic unit, else the bottom.
NumericPointer verticalOffset(HeaderSrun&, ParseStatusSrun& status);
BooleanPointer verticalAutoScale(HeaderSrun&, ParseStatusSrun& status);
BooleanPointer graticule(HeaderSrun&, ParseStatusSrun& status);
BooleanPointer traceLegend(HeaderSrun&, ParseStatusSrun& status);
BooleanPointer markerReadout(HeaderSrun&, ParseStatusSrun& status);
BooleanPointer triggerLevel(HeaderSrun&, ParseStatusSrun& status);
NumericPointer timeDomainBandwidth(HeaderSrun&, ParseStatusSrun& status);
NumericPointer measurementSpan(HeaderSrun&, ParseStatusSrun& status);
EnumPointer bandwidthMethod(HeaderSrun&, ParseStatusSrun& status);
EnumPointer maxTracePoints(HeaderSrun&, ParseStatusSrun& status);
// The analysis's time-axis offset: for a write 200 "Analysis is not available" without an
// analysis; for a read no error of its own (no answer).
NumericPointer timeAxisOffsetToWrite(HeaderSrun&, ParseStatusSrun& status);
NumericPointer timeAxisOffsetToRead(HeaderSrun&, ParseStatusSrun& status);

// ---- Getters of trace settings; the trace number is the suffix of TRACe ----
BooleanPointer traceEnable(HeaderSrun& header, ParseStatusSrun& status);
BooleanPointer traceFreeze(HeaderSrun& header, ParseStatusSrun& status);
NumericPointer traceAverageCount(HeaderSrun& header, ParseStatusSrun& status);
BooleanPointer traceCountEnable(HeaderSrun& header, ParseStatusSrun& status);
BooleanPointer traceResetProcessing(HeaderSrun& header, ParseStatusSrun& status);
EnumPointer traceDetection(HeaderSrun& header, ParseStatusSrun& status);
EnumPointer traceFunction(HeaderSrun& header, ParseStatusSrun& status);
// The left (true) or right operand of the math trace.
EnumPointer mathOperandOf(bool left, ParseStatusSrun& status);
template <bool Left>
EnumPointer mathOperand(HeaderSrun&, ParseStatusSrun& status) {
  return mathOperandOf(Left, status);
}
// ShowSavedTrace of the trace named by the suffix of the trace-file keyword; null without an
// error when that trace cannot be saved.
BooleanPointer savedTraceShown(HeaderSrun& header, ParseStatusSrun& status);

// ---- Getters of results; 200 "Unable to access Measurement Results" without the measurement ----
std::shared_ptr<Kestra::Shared::IWaveformResult> traceResultOf(int trace, ParseStatusSrun& status);
template <int Trace>
std::shared_ptr<Kestra::Shared::IWaveformResult> traceResult(HeaderSrun&, ParseStatusSrun& status) {
  return traceResultOf(Trace, status);
}
std::shared_ptr<Kestra::Shared::IScalarResult> actualTimeDomainBandwidth(HeaderSrun&,
                                                                         ParseStatusSrun& status);

// ---- Markers ("magVsTime", the marker number is the suffix of MARKer) ----
void setAvtMarkerMaximum(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void setAvtMarkerPeakHigher(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void setAvtMarkerPeakLower(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void setAvtMarkerPeakRight(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void setAvtMarkerPeakLeft(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void setAvtMarkerTrace(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                       ParseStatusSrun& status);
void queryAvtMarkerTrace(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                         ParseStatusSrun& status);
void setAvtMarkerX(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status);
void qryAvtMarkerX(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status);
void qryAvtMarkerY(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status);
void qryAvtDeltaMarkerX(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                        ParseStatusSrun& status);
void qryAvtDeltaMarkerY(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                        ParseStatusSrun& status);

// ---- Display ----
// Trace selection by a constant (TraceNoEnum) or by the suffix of TRACe: the set form writes
// true to the trace's Active directly; 200 "Unable to get measurement" without the measurement.
void setAvtCurrentSelectedTrace(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status,
                                int trace);
void queryAvtCurrentSelectedTrace(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                                  ParseStatusSrun& status, int trace);
void setAvtSelectedTrace(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void queryAvtSelectedTrace(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                           ParseStatusSrun& status);
// The analysis's time axis, written directly (no set-result mapping).
void setTraceXRescale(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void setTraceXScale(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void qryTraceXScale(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                    ParseStatusSrun& status);
void setTraceXOffset(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void qryTraceXOffset(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                     ParseStatusSrun& status);
void setTraceReset(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);

// ---- Measurement settings ----
void setMeasBandwidth(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void setMeasSpan(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void clearAVTResults(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);

// ---- Scalar FETCh and READ: one result (ResultEnumAVT) or all five; the trace forms answer what
// the plain form answers ----
void readHelper(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                ParseStatusSrun& status, int result, bool read);
void readHelper(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                ParseStatusSrun& status, int trace, int result, bool read);

// ---- Trace files of the window "magVsTime|0" ----
void loadAVT(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);
void saveAVT(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status);

}  // namespace Orvanta::RF::Pelvane::Measurements
