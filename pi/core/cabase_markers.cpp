// Markers of the selected analysis: lookup, adding and deleting in index order, the marker mode,
// the peak and signal-density criteria, trace connections, peak searches, and X and Y values.
#include <cmath>

#include "solvane/cabase.h"
#include "solvane/conversions.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::IMarkers;
using Shared::IMeasurementMarkerParameter;
using Shared::INumericParameter;
using Shared::IXDomainDescription;
using Shared::SearchMode;

// A numeric criterion of the marker collection with the texts of its failures.
struct CABase::MarkerCriterion {
  // A pointer to the member function that fetches the parameter, so one setter and one query serve
  // all five criteria. It is called on the current marker collection each time, and no parameter
  // object is kept between commands.
  std::shared_ptr<INumericParameter> (IMarkers::*parameter)();
  const char* setFailure;
  const char* queryFailure;
};

namespace {

using C = CABase::MarkerCriterion;
// A further criterion needs one such constant and a pair of thin wrappers. The texts are literals,
// so the stored pointers stay valid for the whole run.
const C kPeakThreshold{&IMarkers::PeakThreshold, "Unable to set Marker Peak Threshold",
                       "Unable to access Marker Peak Threshold"};
const C kPeakExcursion{&IMarkers::PeakExcursion, "Unable to set Marker Peak Excursion",
                       "Unable to access Marker Peak Excursion"};
const C kDensityThreshold{&IMarkers::LumenThreshold, "Unable to set Marker Signal Density Threshold",
                          "Unable to access Marker Signal Density Threshold"};
const C kDensityExcursion{&IMarkers::LumenExcursion, "Unable to set Marker Signal Density Excursion",
                          "Unable to access Marker Signal Density Excursion"};
const C kDensitySmoothing{&IMarkers::LumenSmoothing, "Unable to set Marker Signal Density Smoothing",
                          "Unable to access Marker Signal Density Smoothing"};

}  // namespace

std::shared_ptr<IMarkers> CABase::GetMarkers(ParseStatusSrun& status) {
  // The lookup gets a status of its own, so whatever it reports is dropped and the caller sees the
  // one text about markers instead.
  ParseStatusSrun lookup;
  const auto parameters = GetSelectedAnalysisParameters(lookup);
  if (!parameters) {
    status.setError(200, "Markers are unavailable.");
    return nullptr;
  }
  return parameters->Markers();
}

// Marker numbers count from zero: with a Count of 4, 0 to 3 are accepted, while 4 and -1 are
// refused before the collection is asked.
std::shared_ptr<Shared::IMarkerParameter> CABase::GetMarkerParameter(ParseStatusSrun& status, int number) {
  const auto markers = GetMarkers(status);
  if (!markers) return nullptr;
  if (number < 0 || number >= markers->Count()) {
    status.setError(200, "Invalid marker number");
    return nullptr;
  }
  return markers->GetMarker(number);
}

// When the marker exists but has no view for this measurement, null is returned without an error
// being written here. Callers must therefore test the pointer and report for themselves.
std::shared_ptr<IMeasurementMarkerParameter> CABase::GetMeasurementMarkerParameter(
    ParseStatusSrun& status, int number, const std::string& measurementId) {
  const auto marker = GetMarkerParameter(status, number);
  return marker ? marker->GetMeasurementMarker(measurementId) : nullptr;
}

// A missing X entry gives the InvalidValue sentinel instead of an error, so compare with it before
// calculating. This overload reads the marker as seen in one measurement, the next one the marker
// itself.
double CABase::GetMarkerXValue(IMeasurementMarkerParameter& view, IXDomainDescription xDomain) {
  const auto x = view.X(xDomain);
  return x ? x->XValue() : Shared::WaveformValue::InvalidValue;
}

double CABase::GetMarkerXValue(Shared::IMarkerParameter& marker, IXDomainDescription xDomain) {
  const auto x = marker.Xs(xDomain);
  return x ? x->XValue() : Shared::WaveformValue::InvalidValue;
}

// Missing entries are skipped, and success is reported even if no marker was on.
void CABase::SetAllMarkersDisabled(ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  if (!markers) return;
  for (int i = 0; i < markers->Count(); ++i) {
    if (const auto marker = markers->GetMarker(i)) marker->SetEnabled(false);
  }
  status.setSuccess();
}

namespace {

// A missing marker counts as disabled, which lets the callers below test an index without a null
// check.
bool IsEnabled(IMarkers& markers, int index) {
  const auto marker = markers.GetMarker(index);
  return marker && marker->Enabled();
}

}  // namespace

// Markers are switched on from the lowest index upwards. With five markers of which 0 and 1 are
// on, marker 2 is enabled and made active. An empty collection skips the loop and reports success.
void CABase::MarkerAdd(ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  if (!markers) return;
  const int last = markers->Count() - 1;
  for (int i = 0; i <= last; ++i) {
    // The last marker serves as the sign that the collection is full, which fits filling in index
    // order. If it is on, the first pass already refuses, whatever the state of the lower ones.
    if (IsEnabled(*markers, last)) {
      status.setError(200, "Cannot add another marker");
      return;
    }
    const auto marker = markers->GetMarker(i);
    if (marker && !marker->Enabled()) {
      marker->SetEnabled(true);
      marker->Activate();
      break;
    }
  }
  status.setSuccess();
}

// The mirror image of MarkerAdd: the highest enabled marker goes first, so with 0, 1 and 2 on,
// marker 2 is switched off. No other marker is activated in its place.
void CABase::MarkerDelete(ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  if (!markers) return;
  for (int i = markers->Count() - 1; i >= 0; --i) {
    // Marker 0 is the first to be added and the last to be removed, so when it is off there is
    // taken to be nothing left to delete.
    if (!IsEnabled(*markers, 0)) {
      status.setError(200, "Cannot delete another marker");
      return;
    }
    const auto marker = markers->GetMarker(i);
    if (marker && marker->Enabled()) {
      marker->SetEnabled(false);
      break;
    }
  }
  status.setSuccess();
}

void CABase::SetMarkerMode(const char* mnemonic, ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  // A null mnemonic becomes an empty string, because building a std::string from a null pointer is
  // not allowed.
  if (markers) SetEnumParameter(markers->Mode(), mnemonic ? mnemonic : "", MapMarkerMode, status);
}

void CABase::QueryMarkerMode(DTOListSrun* out, ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  // Success is written only after the value has gone out; if the output fails, the status is left
  // as OutputEnumParameter set it.
  if (markers && OutputEnumParameter(markers->Mode(), MapMarkerMode, status, out)) status.setSuccess();
}

void CABase::SetMarkerCriterion(const MarkerCriterion& criterion, DTOListSrun* in, ParseStatusSrun& status) {
  // The parameter is read before the markers are looked up, so a bad one throws
  // ParameterInputError first. InputInteger takes plain numbers only, which means that MINimum and
  // MAXimum are refused for these criteria.
  const int value = InputInteger(in);
  const auto markers = GetMarkers(status);
  if (!markers) {
    // Replaces the general text from GetMarkers with the one that names the criterion.
    status.setError(200, criterion.setFailure);
    return;
  }
  SetNumericParameter(((*markers).*criterion.parameter)(), static_cast<double>(value), status);
}

void CABase::QueryMarkerCriterion(const MarkerCriterion& criterion, DTOListSrun* out,
                                  ParseStatusSrun& status) {
  const auto markers = GetMarkers(status);
  // A missing collection and a missing parameter both end in a null pointer, so one test and one
  // text cover the two cases.
  const auto parameter = markers ? ((*markers).*criterion.parameter)() : nullptr;
  if (!parameter) {
    status.setError(200, criterion.queryFailure);
    return;
  }
  // The answer is an integer, matching what the setter accepts, so a fraction in the stored value
  // is not shown.
  if (OutputInteger(SaturatingTruncate<int>(parameter->Value()), status, out)) status.setSuccess();
}

void CABase::SetPeakThreshold(DTOListSrun* in, ParseStatusSrun& status) {
  SetMarkerCriterion(kPeakThreshold, in, status);
}
void CABase::SetPeakExcursion(DTOListSrun* in, ParseStatusSrun& status) {
  SetMarkerCriterion(kPeakExcursion, in, status);
}
void CABase::QueryPeakThreshold(DTOListSrun* out, ParseStatusSrun& status) {
  QueryMarkerCriterion(kPeakThreshold, out, status);
}
void CABase::QueryPeakExcursion(DTOListSrun* out, ParseStatusSrun& status) {
  QueryMarkerCriterion(kPeakExcursion, out, status);
}
void CABase::SetMarkerSignalDensityThreshold(DTOListSrun* in, ParseStatusSrun& status) {
  SetMarkerCriterion(kDensityThreshold, in, status);
}
void CABase::SetMarkerSignalDensityExcursion(DTOListSrun* in, ParseStatusSrun& status) {
  SetMarkerCriterion(kDensityExcursion, in, status);
}
void CABase::SetMarkerSignalDensitySmoothing(DTOListSrun* in, ParseStatusSrun& status) {
  SetMarkerCriterion(kDensitySmoothing, in, status);
}
void CABase::QryMarkerSignalDensityThreshold(DTOListSrun* out, ParseStatusSrun& status) {
  QueryMarkerCriterion(kDensityThreshold, out, status);
}
void CABase::QryMarkerSignalDensityExcursion(DTOListSrun* out, ParseStatusSrun& status) {
  QueryMarkerCriterion(kDensityExcursion, out, status);
}
void CABase::QryMarkerSignalDensitySmoothing(DTOListSrun* out, ParseStatusSrun& status) {
  QueryMarkerCriterion(kDensitySmoothing, out, status);
}

void CABase::SetMarkerTrace(const std::string& measurementId, int number, const EnumMappings& map,
                            DTOListSrun* in, ParseStatusSrun& status) {
  // Copied at once, because InputEnum returns a pointer into the shared buffer, which the next
  // text read would overwrite.
  const std::string mnemonic = InputEnum(in);
  const auto view = GetMeasurementMarkerParameter(status, number, measurementId);
  if (!view) {
    // Any error from the lookup, such as that for an invalid number, is replaced by this general
    // text.
    status.setError(200, "Internal Marker Error.");
    return;
  }
  SetEnumParameter(view->TraceConnection(), mnemonic, map, status);
}

// Uses the standard trace map, TRACE1 to TRACE8; measurements with other trace names call the
// overload that takes a map.
void CABase::SetMarkerTrace(const std::string& measurementId, int number, DTOListSrun* in,
                            ParseStatusSrun& status) {
  SetMarkerTrace(measurementId, number, MapTraceSelection, in, status);
}

void CABase::QueryMarkerTrace(const std::string& measurementId, int number, const EnumMappings& map,
                              DTOListSrun* out, ParseStatusSrun& status) {
  const auto view = GetMeasurementMarkerParameter(status, number, measurementId);
  if (!view) {
    status.setError(200, "Internal Marker Error.");
    return;
  }
  if (!OutputEnumParameter(view->TraceConnection(), map, status, out)) {
    // The general text is a fallback: it is written only if the output step left no error, so a
    // more exact message is kept.
    if (status.isSuccess()) status.setError(200, "Cannot query marker trace value");
    return;
  }
  status.setSuccess();
}

void CABase::QueryMarkerTrace(const std::string& measurementId, int number, DTOListSrun* out,
                              ParseStatusSrun& status) {
  QueryMarkerTrace(measurementId, number, MapTraceSelection, out, status);
}

// The common gate for operations that need a marker that is switched on. A null result means that
// the status already holds the error, so callers simply return. The text for a disabled marker
// comes from the caller.
std::shared_ptr<IMeasurementMarkerParameter> CABase::EnabledMarkerView(const std::string& measurementId,
                                                                       int number, const char* notEnabled,
                                                                       ParseStatusSrun& status) {
  const auto view = GetMeasurementMarkerParameter(status, number, measurementId);
  if (!view) {
    status.setError(200, "Internal Marker Error.");
    return nullptr;
  }
  if (!view->Enabled()) {
    status.setError(200, notEnabled);
    return nullptr;
  }
  return view;
}

// The five search commands below differ only in the mode. The view finds the new position itself,
// and ParameterSetResultHandler turns its result into the status.
void CABase::PeakSearch(const std::string& measurementId, int number, SearchMode mode,
                        ParseStatusSrun& status) {
  const auto view = EnabledMarkerView(measurementId, number, "Marker is not selected.", status);
  if (view) ParameterSetResultHandler(view->SetXValues(mode, std::nullopt), status);
}

void CABase::SetMarkerMaximum(const std::string& measurementId, int number, ParseStatusSrun& status) {
  PeakSearch(measurementId, number, SearchMode::Maximum, status);
}
void CABase::SetMarkerPeakLeft(const std::string& measurementId, int number, ParseStatusSrun& status) {
  PeakSearch(measurementId, number, SearchMode::NextPeakLeft, status);
}
void CABase::SetMarkerPeakRight(const std::string& measurementId, int number, ParseStatusSrun& status) {
  PeakSearch(measurementId, number, SearchMode::NextPeakRight, status);
}
void CABase::SetMarkerPeakHigher(const std::string& measurementId, int number, ParseStatusSrun& status) {
  PeakSearch(measurementId, number, SearchMode::NextPeakHigher, status);
}
void CABase::SetMarkerPeakLower(const std::string& measurementId, int number, ParseStatusSrun& status) {
  PeakSearch(measurementId, number, SearchMode::NextPeakLower, status);
}

// The X entry depends on the domain, so a marker that is on can still lack one; that is reported
// apart from the disabled case.
void CABase::SetMarkerXValue(const std::string& measurementId, IXDomainDescription xDomain, int number,
                             double x, ParseStatusSrun& status) {
  const auto view = EnabledMarkerView(measurementId, number, "No Peak Found.", status);
  if (!view) return;
  const auto entry = view->X(xDomain);
  if (!entry) {
    status.setError(200, "Internal Marker Error.");
    return;
  }
  ParameterSetResultHandler(entry->SetValue(x), status);
}

// Serves the X, Y and delta Y queries. The domain matters only for X and delta only for Y: asking
// for X with delta set would still give the absolute position.
void CABase::AnswerMarkerValue(const std::string& measurementId, IXDomainDescription xDomain, int number,
                               int property, bool delta, DTOListSrun* out, ParseStatusSrun& status) {
  const auto view = EnabledMarkerView(measurementId, number, "Marker is not selected.", status);
  if (!view) return;
  double value;
  // Both Y properties lead to the same reading, as a marker has a single Y value; the distinction
  // between maximum and minimum is not used.
  if (property == Shared::YMaximum || property == Shared::YMinimum) {
    const auto extension = view->Extension();
    const auto extended = extension ? extension->SelectedExtendedResults() : nullptr;
    // Extended results take the place of the built-in ones only if some are selected and the
    // extension asks for it. Testing extended first also guards the extension pointer, since
    // extended is null whenever the extension is.
    if (extended && extension->IgnoreBuiltinResults()) {
      value = delta ? extended->DeltaValue() : extended->Value();
    } else {
      value = delta ? view->DeltaYValue() : view->YValue();
    }
    // Y values have no validity flag here, so the sentinel is the only sign of a missing reading
    // and must be checked before output. X has XValueValid for the same purpose.
    if (value == Shared::WaveformValue::InvalidValue) {
      status.setError(200, "Marker Y value invalid.");
      return;
    }
  } else if (property == Shared::X) {
    const auto entry = view->X(xDomain);
    if (!entry || !entry->XValueValid()) {
      status.setError(200, "Marker X value invalid.");
      return;
    }
    value = entry->XValue();
  } else {
    status.setError(200, "Internal error");
    return;
  }
  if (OutputDouble(value, status, out)) status.setSuccess();
}

void CABase::QueryMarkerXValue(const std::string& measurementId, IXDomainDescription xDomain, int number,
                               DTOListSrun* out, ParseStatusSrun& status) {
  AnswerMarkerValue(measurementId, xDomain, number, Shared::X, false, out, status);
}

void CABase::QueryMarkerYValue(const std::string& measurementId, int number, int property, DTOListSrun* out,
                               ParseStatusSrun& status) {
  // Time merely fills the domain argument, which the Y branch does not read.
  AnswerMarkerValue(measurementId, IXDomainDescription::Time, number, property, false, out, status);
}

void CABase::GetMarkerDeltaY(const std::string& measurementId, int number, DTOListSrun* out,
                             ParseStatusSrun& status) {
  // YMaximum serves to choose the Y branch; YMinimum would give the same delta.
  AnswerMarkerValue(measurementId, IXDomainDescription::Time, number, Shared::YMaximum, true, out, status);
}

// Does not go through EnabledMarkerView, so the marker's enabled state is not tested here. Whether
// there is an answer rests on the entry existing and on DeltaXValueValid, each with its own text.
void CABase::GetMarkerDeltaX(const std::string& measurementId, IXDomainDescription xDomain, int number,
                             DTOListSrun* out, ParseStatusSrun& status) {
  const auto view = GetMeasurementMarkerParameter(status, number, measurementId);
  const auto entry = view ? view->X(xDomain) : nullptr;
  if (!entry) {
    status.setError(200, "Marker Information unavailable");
    return;
  }
  if (!entry->DeltaXValueValid()) {
    status.setError(200, "No delta x value available");
    return;
  }
  if (OutputDouble(entry->DeltaXValue(), status, out)) status.setSuccess();
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
