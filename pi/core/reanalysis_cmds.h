// The reanalysis selection commands: which stored acquisitions and frames a reanalysis replays,
// the stored range, the current position and their time stamps, the settings of the stored
// acquisitions, the replay speed and the decimals of time stamps.
#pragma once

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Which end of the selection a header addresses (the wrappers pass it).
enum class ReanalyzeSelect { All = 0, Start = 1, Stop = 2, First = 3, Last = 4, Current = 5 };

void setReanalyzeAcqSelect(HandlerContext& c, ReanalyzeSelect selection);
void setReanalyzeFrameSelect(HandlerContext& c, ReanalyzeSelect selection);
void qryReanalyzeAcqSelect(HandlerContext& c, ReanalyzeSelect selection);
void qryReanalyzeFrameSelect(HandlerContext& c, ReanalyzeSelect selection);
void qryReanalyzeAcqSelectTimestamp(HandlerContext& c, ReanalyzeSelect selection);
void qryReanalyzeFrameSelectTimestamp(HandlerContext& c, ReanalyzeSelect selection);
// One text: every setting's description, a blank, its value and a comma.
void qryReanalyzeSettings(HandlerContext& c);

// The decimals of time stamps and the replay speed, written as integers.
void setReanalyzeTimestampDecimalPlaces(HandlerContext& c);
void qryReanalyzeTimestampDecimalPlaces(HandlerContext& c);
void setReanalyzeSpeed(HandlerContext& c);
void qryReanalyzeSpeed(HandlerContext& c);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
