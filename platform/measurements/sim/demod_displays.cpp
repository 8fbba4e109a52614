// The simulated symbol displays of the digital demodulation analysis: their settings and their
// acquisition.
#include "measurements/sim/demod_displays.h"

#include <iterator>
#include <utility>

#include "settings.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

namespace {

using Measurements::Simulation::Boolean;
using Measurements::Simulation::Enumeration;
using Measurements::Simulation::Numeric;

// Vertical scales (initial value and range) of the displays, in their units.
constexpr double kEyeScale = 2.0, kEyeScaleMinimum = 1e-3, kEyeScaleMaximum = 100.0;                // volts
// Used for the trellis, whose phase trace covers 360 degrees, so the initial scale matches a full
// turn.
constexpr double kTrellisScale = 360.0, kTrellisScaleMinimum = 1.0, kTrellisScaleMaximum = 3600.0;  // degrees
// Shared by the EVM and magnitude error displays, so a change here affects both.
constexpr double kPercentScale = 10.0, kPercentScaleMinimum = 0.01, kPercentScaleMaximum = 1000.0;
// Applies to the phase error display only; the trellis has its own, wider scale in degrees.
constexpr double kDegreeScale = 10.0, kDegreeScaleMinimum = 0.01, kDegreeScaleMaximum = 360.0;

}  // namespace

// One object plays two roles: it is the trace settings and also the trace they contain. The
// drawing mode is thus reached by TraceSettings, then ConstellationTrace, then
// ConstellationDrawing, without a second object.
SimConstellationTrace::SimConstellationTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      drawing_(
          Enumeration(control, name + ".ConstellationDrawing", kConstellationTraceDrawingNames, "Points")) {}

std::shared_ptr<Shared::IEnumParameterBase> SimConstellationTrace::ConstellationDrawing() {
  return drawing_;
}
// Needs the object to be owned by a shared_ptr already, as it is when SimConstellationParameters
// creates it with make_shared. On an unowned object shared_from_this throws std::bad_weak_ptr.
std::shared_ptr<IConstellationTraceParameters> SimConstellationTrace::ConstellationTrace() {
  return shared_from_this();
}

// Control and name are copied into the base because the member initialisers go on using them;
// moving them there would leave the children with an empty name and a null control.
SimConstellationParameters::SimConstellationParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trace_(std::make_shared<SimConstellationTrace>(control, name + ".TraceSettings")),
      graph_(std::make_shared<SimGraphParameters>(control, name + ".Graph")),
      phaseMultiplier_(Enumeration(control, name + ".ConstellationPhaseMultiplier",
                                   kGPConstellationPhaseMultiplierNames, "X1")) {}

std::shared_ptr<IConstellationTraceSettings> SimConstellationParameters::TraceSettings() {
  return trace_;
}
std::shared_ptr<Shared::IGraphParameters> SimConstellationParameters::Graph() {
  return graph_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimConstellationParameters::ConstellationPhaseMultiplier() {
  return phaseMultiplier_;
}

// Serves both eye and trellis, which differ only in the scale figures passed in. The offset starts
// at 0 and takes its range from the scale's maximum: plus or minus 100 for the eye, plus or minus
// 3600 for the trellis. Raising a maximum therefore widens the offset range too.
SimDiagramParameters::SimDiagramParameters(std::shared_ptr<SimControl> control, std::string name,
                                           double scale, double minimum, double maximum)
    : SimObject(control, name),
      scale_(Numeric(control, name + ".VerticalScale", scale, minimum, maximum)),
      offset_(Numeric(control, name + ".VerticalOffset", 0.0, -maximum, maximum)),
      autoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      graph_(std::make_shared<SimGraphParameters>(control, name + ".Graph")),
      iTrace_(std::make_shared<SimTraceParameters>(control, name + ".ITrace")),
      qTrace_(std::make_shared<SimTraceParameters>(control, name + ".QTrace")) {}

std::shared_ptr<Shared::INumericParameter> SimDiagramParameters::VerticalScale() {
  return scale_;
}
std::shared_ptr<Shared::INumericParameter> SimDiagramParameters::VerticalOffset() {
  return offset_;
}
std::shared_ptr<Shared::IBooleanParameter> SimDiagramParameters::VerticalAutoScale() {
  return autoScale_;
}
std::shared_ptr<Shared::IGraphParameters> SimDiagramParameters::Graph() {
  return graph_;
}
std::shared_ptr<Shared::ITraceParameters> SimDiagramParameters::ITrace() {
  return iTrace_;
}
std::shared_ptr<Shared::ITraceParameters> SimDiagramParameters::QTrace() {
  return qTrace_;
}

SimErrorVsTimeParameters::SimErrorVsTimeParameters(std::shared_ptr<SimControl> control, std::string name,
                                                   double scale, double minimum, double maximum)
    : SimObject(control, name),
      scale_(Numeric(control, name + ".VerticalScale", scale, minimum, maximum)),
      offset_(Numeric(control, name + ".VerticalOffset", 0.0, -maximum, maximum)),
      autoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      graph_(std::make_shared<SimGraphParameters>(control, name + ".Graph")) {}

std::shared_ptr<Shared::INumericParameter> SimErrorVsTimeParameters::VerticalScale() {
  return scale_;
}
std::shared_ptr<Shared::INumericParameter> SimErrorVsTimeParameters::VerticalOffset() {
  return offset_;
}
std::shared_ptr<Shared::IBooleanParameter> SimErrorVsTimeParameters::VerticalAutoScale() {
  return autoScale_;
}
std::shared_ptr<Shared::IGraphParameters> SimErrorVsTimeParameters::Graph() {
  return graph_;
}

// The MakeParameters and MakeResults pairs from here on are where the displays differ.
// SimDemodDisplay calls them from its constructor without knowing which classes they build, so a
// display's scale, trace choice and error table are all picked here. Control and name are taken by
// value and moved on, since neither is used again.
std::shared_ptr<SimConstellationParameters> Constellation::MakeParameters(std::shared_ptr<SimControl> control,
                                                                          std::string name) {
  return std::make_shared<SimConstellationParameters>(std::move(control), std::move(name));
}
std::shared_ptr<SimConstellationResults> Constellation::MakeResults(std::shared_ptr<SimControl> control,
                                                                    std::string name) {
  return std::make_shared<SimConstellationResults>(std::move(control), std::move(name));
}
std::shared_ptr<SimDiagramParameters> EyeDiagram::MakeParameters(std::shared_ptr<SimControl> control,
                                                                 std::string name) {
  return std::make_shared<SimDiagramParameters>(std::move(control), std::move(name), kEyeScale,
                                                kEyeScaleMinimum, kEyeScaleMaximum);
}
std::shared_ptr<SimDiagramResults> EyeDiagram::MakeResults(std::shared_ptr<SimControl> control,
                                                           std::string name) {
  // False makes ResultTrace return the in-phase trace.
  return std::make_shared<SimDiagramResults>(std::move(control), std::move(name), false);
}
std::shared_ptr<SimDiagramParameters> TrellisDiagram::MakeParameters(std::shared_ptr<SimControl> control,
                                                                     std::string name) {
  return std::make_shared<SimDiagramParameters>(std::move(control), std::move(name), kTrellisScale,
                                                kTrellisScaleMinimum, kTrellisScaleMaximum);
}
std::shared_ptr<SimDiagramResults> TrellisDiagram::MakeResults(std::shared_ptr<SimControl> control,
                                                               std::string name) {
  // True makes ResultTrace return the phase trace in degrees, which fits the degree-based scale
  // chosen in MakeParameters.
  return std::make_shared<SimDiagramResults>(std::move(control), std::move(name), true);
}
std::shared_ptr<SimErrorVsTimeParameters> EvmVsTime::MakeParameters(std::shared_ptr<SimControl> control,
                                                                    std::string name) {
  return std::make_shared<SimErrorVsTimeParameters>(std::move(control), std::move(name), kPercentScale,
                                                    kPercentScaleMinimum, kPercentScaleMaximum);
}
std::shared_ptr<SimErrorVsTimeResults> EvmVsTime::MakeResults(std::shared_ptr<SimControl> control,
                                                              std::string name) {
  // The table passed here selects which error vector and figures of a round the generic results
  // class reads. It has to agree in unit with the scale in MakeParameters, as nothing in the code
  // ties the two together.
  return std::make_shared<SimErrorVsTimeResults>(std::move(control), std::move(name), kErrorVectorMagnitude);
}
std::shared_ptr<SimErrorVsTimeParameters> PhaseErrorVsTime::MakeParameters(
    std::shared_ptr<SimControl> control, std::string name) {
  return std::make_shared<SimErrorVsTimeParameters>(std::move(control), std::move(name), kDegreeScale,
                                                    kDegreeScaleMinimum, kDegreeScaleMaximum);
}
std::shared_ptr<SimErrorVsTimeResults> PhaseErrorVsTime::MakeResults(std::shared_ptr<SimControl> control,
                                                                     std::string name) {
  return std::make_shared<SimErrorVsTimeResults>(std::move(control), std::move(name), kPhaseError);
}
std::shared_ptr<SimErrorVsTimeParameters> MagnitudeErrorVsTime::MakeParameters(
    std::shared_ptr<SimControl> control, std::string name) {
  return std::make_shared<SimErrorVsTimeParameters>(std::move(control), std::move(name), kPercentScale,
                                                    kPercentScaleMinimum, kPercentScaleMaximum);
}
std::shared_ptr<SimErrorVsTimeResults> MagnitudeErrorVsTime::MakeResults(std::shared_ptr<SimControl> control,
                                                                         std::string name) {
  return std::make_shared<SimErrorVsTimeResults>(std::move(control), std::move(name), kMagnitudeError);
}

// Kind supplies the interface types, the concrete Parameters and Results types and the two Make
// functions. The rest of the display is common code.
template <class Kind>
std::shared_ptr<SimDemodDisplay<Kind>> SimDemodDisplay<Kind>::Start(Kestra::Simulation::SimSystem& system,
                                                                    Kestra::Simulation::SimAnalysis& analysis,
                                                                    long long completionDelayMilliseconds) {
  // Passes this class to the base as the type to start. The typename and template keywords are
  // required because the base depends on Kind, and the compiler can't otherwise tell that Start is
  // a template.
  return SimDemodMeasurement<typename Kind::Interface>::template Start<SimDemodDisplay>(
      system, analysis, completionDelayMilliseconds);
}

// Only the demodulation is moved into the base; control, name and analysis are read again by the
// members below. The analysis must not be null, because its marker collection is fetched here.
// Child names extend the display's name, so a display called "D" has a scale called
// "D.Parameters.VerticalScale" if its kind has one.
template <class Kind>
SimDemodDisplay<Kind>::SimDemodDisplay(std::shared_ptr<SimControl> control, std::string name,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                                       std::shared_ptr<SimDemodulation> demodulation)
    : SimDemodMeasurement<typename Kind::Interface>(control, name, kIdentifier, analysis,
                                                    std::move(demodulation)),
      markers_(analysis->MarkerCollection()),
      parameters_(Kind::MakeParameters(control, name + ".Parameters")),
      results_(Kind::MakeResults(control, name + ".Results")) {}

template <class Kind>
std::shared_ptr<typename Kind::ParametersInterface> SimDemodDisplay<Kind>::Parameters() {
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename Kind::ResultsInterface> SimDemodDisplay<Kind>::Results() {
  return results_;
}
// Gives the concrete type, for code that needs more than the interface returned by Parameters.
// Both point to the same object.
template <class Kind>
std::shared_ptr<typename Kind::Parameters> SimDemodDisplay<Kind>::SimParameters() const {
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename Kind::Results> SimDemodDisplay<Kind>::SimResults() const {
  return results_;
}

// Packs the demodulation, the shared settings and the markers into one round, so that the results
// classes can have the same Produce signature whatever they use of it.
template <class Kind>
void SimDemodDisplay<Kind>::Produce(const DemodulationResult& result) {
  // The display doesn't keep the marker collection alive itself. The locked pointer holds it for
  // the length of this call, which keeps the raw pointer passed below valid, and it is null once
  // the collection is gone.
  const auto markers = markers_.lock();
  // The explicit this-> is needed because SharedParameters comes from a base class that depends on
  // Kind. Its result is dereferenced, so it has to be non-null by the time a round is produced.
  results_->Produce(SimDemodRound{result, *this->SharedParameters(), markers.get()});
}

// The template's member functions are defined in this source file, so other files can link only
// against the kinds instantiated here. A new kind of display needs its own line in this list.
template class SimDemodDisplay<Constellation>;
template class SimDemodDisplay<EyeDiagram>;
template class SimDemodDisplay<TrellisDiagram>;
template class SimDemodDisplay<EvmVsTime>;
template class SimDemodDisplay<PhaseErrorVsTime>;
template class SimDemodDisplay<MagnitudeErrorVsTime>;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
