// The spurious-search headers with behaviour of their own: marker to centre,
// the verdict, the spur list and its figures, the frequency overlap and the range table's files.
#include "spurious_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::MemberOf;
using Kestra::PiNativeWrapperdll::Required;

namespace {

// False (after reporting the wait's error) when a READ found no complete search.
bool ReadFirst(HandlerContext& c, ResultQuery query) {
  return query == ResultQuery::Fetch || CABase::CA.PerformRead(c.status);
}

std::shared_ptr<Spurious::ISpurii> Spurs(HandlerContext& c) {
  return MemberOf(spuriousResults(c), &Spurious::ISpuriousResults::SpurCollection, c.status,
                  "Unable to access results");
}

std::shared_ptr<Shared::IScalarResult> ScalarOf(Spurious::ISpurious& spur, SpurFigure figure) {
  switch (figure) {
    case SpurFigure::Frequency:
      return spur.Frequency();
    case SpurFigure::RelativeFrequency:
      return spur.RelativeFrequency();
    case SpurFigure::AbsoluteAmplitude:
      return spur.PeakAbsoluteAmplitude();
    case SpurFigure::RelativeAmplitude:
      return spur.PeakRelativeAmplitude();
    case SpurFigure::AbsoluteLimit:
      return spur.LimitAtPeakAbsolute();
    case SpurFigure::RelativeLimit:
      return spur.LimitAtPeakRelative();
    case SpurFigure::Range:
    case SpurFigure::Violation:
      break;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<Spurious::ISpuriousParameters> measurementParameters(HandlerContext& c) {
  return Required(spuriousParameters(c), c.status, "Unable to access Measurement Parameters");
}

std::shared_ptr<Spurious::ISpuriousMeasurementRange> spuriousRange(HandlerContext& c) {
  return SpuriousGlobals::GetRange(c.status, KeywordSuffix(c.header, SpuriousGlobals::RangeKeyword));
}

void setMarkerToCenter(HandlerContext& c) {
  const auto analysis = SpuriousGlobals::GetAnalysisParameters(c.status);
  if (!analysis) return;
  const auto marker = CABase::CA.GetMarkerParameter(
      c.status, static_cast<int>(KeywordSuffix(c.header, SpuriousGlobals::MarkerKeyword)));
  if (!marker) return;
  const auto frequency =
      Required(analysis->MeasurementFrequency(), c.status, "Unable to access system parameters");
  if (!frequency) return;
  CABase::ParameterSetResultHandler(
      frequency->SetValue(CABase::GetMarkerXValue(*marker, Shared::IXDomainDescription::Frequency)),
      c.status);
}

void answerPass(HandlerContext& c, ResultQuery query) {
  const auto verdict = MemberOf(spuriousResults(c), &Spurious::ISpuriousResults::LimitTestResult, c.status,
                                "Unable to access results");
  if (!verdict || !ReadFirst(c, query)) return;
  CABase::CA.OutputBool(verdict->Value() == 0, c.status, c.responses);
}

// The spur list is the latest search's: it is taken after the READ's wait.
void answerSpurCount(HandlerContext& c, ResultQuery query) {
  if (!spuriousResults(c) || !ReadFirst(c, query)) return;
  if (const auto spurs = Spurs(c))
    CABase::CA.OutputInteger(static_cast<int>(spurs->Count()), c.status, c.responses);
}

// The spur is looked up after the READ's search; a spur number that this search no longer has is
// refused as the suffix check refuses it.
void answerSpur(HandlerContext& c, ResultQuery query, SpurFigure figure) {
  if (!spuriousResults(c) || !ReadFirst(c, query)) return;
  const unsigned n = KeywordSuffix(c.header, SpuriousGlobals::SpurKeyword);
  const auto spur = SpuriousGlobals::GetSpur(c.status, n);
  if (!spur) {
    SpuriousGlobals::verifyHeaderSpur(c, SpuriousGlobals::SpurKeyword);
    return;
  }
  if (figure == SpurFigure::Range) {
    CABase::CA.OutputString(spur->Range(), c.status, c.responses);
  } else if (figure == SpurFigure::Violation) {
    CABase::CA.OutputBool(spur->ViolatesLimits(), c.status, c.responses);
  } else if (const auto result = Required(ScalarOf(*spur, figure), c.status, "Unable to access results")) {
    CABase::CA.OutputScalarResult(*result, c.status, c.responses);
  }
}

void answerOverlap(HandlerContext& c) {
  const auto ranges = MemberOf(spuriousParameters(c), &Spurious::ISpuriousParameters::Ranges, c.status,
                               "Unable to access ranges");
  if (!ranges) return;
  bool conflicts = false;
  const auto overlapping = ranges->CheckForFrequencyConflicts(conflicts);
  CABase::CA.OutputBool(overlapping && !overlapping->empty(), c.status, c.responses);
}

void rangeTableFile(HandlerContext& c, RangeTableAction action) {
  // The text lies in the core's shared input buffer until the next input call: copy it first.
  const std::string name = CABase::CA.InputString(c.parameters);
  const auto path =
      CABase::CA.GetFileName(std::string(), name, c.status, SpuriousGlobals::RangeTableSaveAction, false);
  if (!path || path->empty()) return;
  const auto ranges = MemberOf(spuriousParameters(c), &Spurious::ISpuriousParameters::Ranges, c.status,
                               "Unable to access ranges");
  if (!ranges) return;
  if (action == RangeTableAction::Load) {
    ranges->LoadCSV(*path);
  } else {
    ranges->SaveCSV(*path);
  }
  c.status.setSuccess();
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
