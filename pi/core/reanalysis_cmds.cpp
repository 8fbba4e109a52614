// The reanalysis selection commands, on the selected analysis's reanalysis interface.
#include "reanalysis_cmds.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "basic_lookups.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

using NumberOf = std::shared_ptr<Shared::INumericParameterEx> (Shared::IReAnalyze::*)();

// The start and stop parameters of one kind of selection (acquisitions or frames).
struct SelectionRange {
  // Pointers to the accessors rather than to the parameters: each command applies them to the
  // interface it has just looked up, so nothing from an earlier analysis is held here.
  NumberOf start;
  NumberOf stop;
};

constexpr SelectionRange kAcquisitions{&Shared::IReAnalyze::AcquisitionStart,
                                       &Shared::IReAnalyze::AcquisitionStop};
constexpr SelectionRange kFrames{&Shared::IReAnalyze::FrameStart, &Shared::IReAnalyze::FrameStop};

// An exactly kept value truncated toward zero; a value outside the integer range fails.
int Truncated(long double value) {
  // Rounds toward zero: 7.9 gives 7 and -0.5 gives 0, so a fractional limit never reads as the
  // next higher number.
  const long double whole = std::trunc(value);
  // The range is tested before the cast because converting an out-of-range floating value to int
  // is undefined. Written as a negated "inside" test so that NaN, for which both comparisons are
  // false, fails as well.
  if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
    throw std::overflow_error("Value was either too large or too small for an integer");
  }
  return static_cast<int>(whole);
}

// Only Start and Stop write a parameter; with another selection the integer is read and nothing is
// changed. The value goes to SetNumericParameter without a range check here.
void SetSelection(const SelectionRange& range, DTOListSrun* parameters, ParseStatusSrun& status,
                  ReanalyzeSelect selection) {
  const int value = CABase::CA.InputInteger(parameters);
  auto reanalysis = GetReanalysis(status);
  // Without a reanalysis interface the command ends with whatever status the lookup left.
  if (!reanalysis) return;
  if (selection == ReanalyzeSelect::Start)
    CABase::CA.SetNumericParameter((*reanalysis.*range.start)(), value, status);
  if (selection == ReanalyzeSelect::Stop)
    CABase::CA.SetNumericParameter((*reanalysis.*range.stop)(), value, status);
}

// The range supplies the parameters for Start, Stop and Last, while the frames flag matters to
// Current alone. The two must name the same kind, or Current would answer an acquisition number to
// a frame query.
void QuerySelection(const SelectionRange& range, bool frames, DTOListSrun* responses, ParseStatusSrun& status,
                    ReanalyzeSelect selection) {
  auto reanalysis = GetReanalysis(status);
  if (!reanalysis) return;
  switch (selection) {
    case ReanalyzeSelect::Start:
      CABase::CA.OutputNumericParameter((*reanalysis.*range.start)(), status, responses);
      break;
    case ReanalyzeSelect::Stop:
      CABase::CA.OutputNumericParameter((*reanalysis.*range.stop)(), status, responses);
      break;
    case ReanalyzeSelect::First:
      // Acquisitions and frames are both counted from 1, so the first needs no lookup.
      CABase::CA.OutputInteger(1, status, responses);
      break;
    case ReanalyzeSelect::Last:
      // The upper limit of the stop parameter, not its present value: with a stop of 5 and a
      // maximum of 20 the answer is 20.
      CABase::CA.OutputInteger(Truncated((*reanalysis.*range.stop)()->Maximum()), status, responses);
      break;
    case ReanalyzeSelect::Current: {
      const auto current = reanalysis->GetCurrentAnalysis();
      CABase::CA.OutputInteger(frames ? current.Frame : current.Acquisition, status, responses);
      break;
    }
    // Leaves the responses and the status untouched.
    case ReanalyzeSelect::All:
      break;
  }
}

// The acquisition and frame whose time stamp a query answers.
struct Position {
  // -1 stands for a number that was not determined; it is handed on to the time stamp lookup as it
  // is.
  int acquisition = -1;
  int frame = -1;
};

// Finds the acquisition first and then takes its earliest frame. Current and All return early: the
// former already has its own frame, the latter keeps -1 for both.
Position AcquisitionPosition(Shared::IReAnalyze& reanalysis, ParseStatusSrun& status,
                             ReanalyzeSelect selection) {
  Position position;
  switch (selection) {
    case ReanalyzeSelect::Start:
      position.acquisition = Truncated(reanalysis.AcquisitionStart()->ValueDecimal());
      break;
    case ReanalyzeSelect::Stop:
      position.acquisition = Truncated(reanalysis.AcquisitionStop()->ValueDecimal());
      break;
    case ReanalyzeSelect::First:
      position.acquisition = 1;
      break;
    case ReanalyzeSelect::Last:
      position.acquisition = Truncated(reanalysis.AcquisitionStop()->MaximumDecimal());
      break;
    case ReanalyzeSelect::Current: {
      const auto current = reanalysis.GetCurrentAnalysis();
      return {current.Acquisition, current.Frame};
    }
    case ReanalyzeSelect::All:
      return position;
  }
  // May record a failure in the status; the position is still returned, and AnswerTimestamp keeps
  // that failure as the outcome.
  position.frame = GetEarliestFrameId(position.acquisition, status);
  return position;
}

// Acquisition and frame come from the same end of the selection: a start acquisition of 3 with a
// start frame of 2 gives {3, 2}. No frame has to be searched for, hence no status parameter.
Position FramePosition(Shared::IReAnalyze& reanalysis, ReanalyzeSelect selection) {
  switch (selection) {
    case ReanalyzeSelect::Start:
      return {Truncated(reanalysis.AcquisitionStart()->ValueDecimal()),
              Truncated(reanalysis.FrameStart()->ValueDecimal())};
    case ReanalyzeSelect::Stop:
      return {Truncated(reanalysis.AcquisitionStop()->ValueDecimal()),
              Truncated(reanalysis.FrameStop()->ValueDecimal())};
    case ReanalyzeSelect::First:
      return {1, 1};
    case ReanalyzeSelect::Last:
      return {Truncated(reanalysis.AcquisitionStop()->MaximumDecimal()),
              Truncated(reanalysis.FrameStop()->MaximumDecimal())};
    case ReanalyzeSelect::Current:
    case ReanalyzeSelect::All:
      break;
  }
  return {};
}

// The time stamp is answered even when finding the position failed; that failure stays the
// command's outcome (appending a response would otherwise report success over it).
void AnswerTimestamp(Shared::IReAnalyze& reanalysis, const Position& position, DTOListSrun* responses,
                     ParseStatusSrun& status) {
  // Takes the result of appending the response when the status already holds a failure, and is
  // then discarded.
  ParseStatusSrun appended;
  ParseStatusSrun& outcome = status.isSuccess() ? status : appended;
  CABase::CA.OutputString(reanalysis.GetTimestampString(position.acquisition, position.frame), outcome,
                          responses);
}

void SetInteger(NumberOf number, DTOListSrun* parameters, ParseStatusSrun& status) {
  const int value = CABase::CA.InputInteger(parameters);
  if (auto reanalysis = GetReanalysis(status))
    CABase::CA.SetNumericParameter((*reanalysis.*number)(), value, status);
}

void QueryNumber(NumberOf number, DTOListSrun* responses, ParseStatusSrun& status) {
  if (auto reanalysis = GetReanalysis(status))
    CABase::CA.OutputNumericParameter((*reanalysis.*number)(), status, responses);
}

}  // namespace

// All takes no parameter from the controller and goes straight to the interface; the other
// selections share the path of the frame command.
void setReanalyzeAcqSelect(HandlerContext& c, ReanalyzeSelect selection) {
  if (selection != ReanalyzeSelect::All) {
    SetSelection(kAcquisitions, c.parameters, c.status, selection);
    return;
  }
  if (auto reanalysis = GetReanalysis(c.status)) reanalysis->SelectAll();
}

void setReanalyzeFrameSelect(HandlerContext& c, ReanalyzeSelect selection) {
  SetSelection(kFrames, c.parameters, c.status, selection);
}

void qryReanalyzeAcqSelect(HandlerContext& c, ReanalyzeSelect selection) {
  QuerySelection(kAcquisitions, false, c.responses, c.status, selection);
}

void qryReanalyzeFrameSelect(HandlerContext& c, ReanalyzeSelect selection) {
  QuerySelection(kFrames, true, c.responses, c.status, selection);
}

void qryReanalyzeAcqSelectTimestamp(HandlerContext& c, ReanalyzeSelect selection) {
  auto reanalysis = GetReanalysis(c.status);
  if (!reanalysis) return;
  // The position is worked out as an argument, so a failure in finding it is already in the status
  // when AnswerTimestamp examines it.
  AnswerTimestamp(*reanalysis, AcquisitionPosition(*reanalysis, c.status, selection), c.responses, c.status);
}

void qryReanalyzeFrameSelectTimestamp(HandlerContext& c, ReanalyzeSelect selection) {
  auto reanalysis = GetReanalysis(c.status);
  if (!reanalysis) return;
  AnswerTimestamp(*reanalysis, FramePosition(*reanalysis, selection), c.responses, c.status);
}

// Works on the analysis parameters directly, so it depends on an acquisition history and not on
// the reanalysis interface.
void qryReanalyzeSettings(HandlerContext& c) {
  auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (!analysis) return;
  auto history = analysis->AcquisitionHistoryProvider();
  if (!history) {
    c.status.setError(200, "Acquisition history not supported");
    return;
  }
  // Every entry ends in a comma, the last one too: settings A = 1 and B = 2 give "A 1,B 2,". A
  // history without settings answers an empty text.
  std::string text;
  for (const auto& setting : history->AcqSettingsInfo())
    text += setting.Description + " " + setting.Value + ",";
  CABase::CA.OutputString(text, c.status, c.responses);
}

void setReanalyzeTimestampDecimalPlaces(HandlerContext& c) {
  SetInteger(&Shared::IReAnalyze::TimestampDecimalPlaces, c.parameters, c.status);
}

void qryReanalyzeTimestampDecimalPlaces(HandlerContext& c) {
  QueryNumber(&Shared::IReAnalyze::TimestampDecimalPlaces, c.responses, c.status);
}

void setReanalyzeSpeed(HandlerContext& c) {
  SetInteger(&Shared::IReAnalyze::ReplaySpeed, c.parameters, c.status);
}

void qryReanalyzeSpeed(HandlerContext& c) {
  QueryNumber(&Shared::IReAnalyze::ReplaySpeed, c.responses, c.status);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
