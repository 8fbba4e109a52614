// The basic command set's acquisition control: continuous and single acquisition, abort,
// hardware-settings refresh, and the reanalysis run commands. ":INITiate[:IMMediate]",
// ":INITiate:RESume" and the reanalysis run forms are overlapped commands: they end at once and
// the host's operation-complete state follows the acquisition.
#pragma once

#include "solvane/handlers.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;

void setInitCont(HandlerContext& c);
void qryInitCont(HandlerContext& c);
// `resume`: start with the analysis's Resume instead of Run.
void setInitImmediate(HandlerContext& c, bool resume);
void abortCmd(HandlerContext& c);
void setUpdateSettings(HandlerContext& c);
// `selection`: the application's ReanalysisSelection value.
void Reanalyze(HandlerContext& c, int selection);
void setReanalyzePause(HandlerContext& c);
void qryReanalyzePause(HandlerContext& c);
void ReanalyzeStop(HandlerContext& c);
void ReanalyzeDeleteData(HandlerContext& c);
