// Simulated shared parameters of the pulse analysis and the pulse train its measurements detect.
#include <algorithm>
#include <iterator>

#include "measurements/sim/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

namespace {

// Supplies what the pulse displays of an analysis have in common: one object with the pulse
// settings, and a pulse train computed by formula. SharedPulseParameters searches the measurements
// already in the analysis for the settings object and makes one if there is none, so displays that
// join one after another work on the same settings. The train is a table of first values and
// steps, from which TrainResult computes a result, while DetectedPulses applies the optional cap
// on the number of pulses. The settings objects are built in the constructors and returned by
// their accessors without further checks.
template <std::size_t N>
std::shared_ptr<SimEnumParameter> Enumeration(const std::shared_ptr<SimControl>& control,
                                              const std::string& name, const char* const (&members)[N],
                                              const char* value) {
  // The parameter is a reference to an array, which keeps its length N for std::end; a plain
  // pointer would lose it.
  return std::make_shared<SimEnumParameter>(
      control, name, std::vector<std::string>(std::begin(members), std::end(members)), value);
}

// The three numbers are the value, minimum and maximum. They have the same type, so the compiler
// does not notice a swapped pair.
std::shared_ptr<SimNumericParameter> Numeric(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, double value, double minimum,
                                             double maximum) {
  return std::make_shared<SimNumericParameter>(control, name, value, minimum, maximum);
}

std::shared_ptr<SimBooleanParameter> Boolean(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, bool value) {
  return std::make_shared<SimBooleanParameter>(control, name, value);
}

// The train's pulse i has the result `first + i * step` of each type, in the order of
// PulseResultType: levels in dBm, times in seconds, rates in hertz, ratios in percent or plain,
// phases in degrees.
struct TrainColumn {
  // The result of pulse 0.
  double first;
  // The change from one pulse to the next; 0.0 makes the result the same for the whole train.
  double step;
};
// TrainResult indexes this table by enum value, so its order must follow the enum; missing entries
// at the end would become zeros without a compile error. Related rows agree and need changing
// together: the seventh is a constant 100e-6, the eighth its reciprocal 10e3, and the last
// advances by 100e-6 per pulse. The fourth, 10e-6 plus 1e-6 per pulse, divided by 100e-6 gives the
// 10 percent plus 1 per pulse of the ninth.
constexpr TrainColumn kTrain[kPulseResultTypes] = {
    {-12.0, -0.5}, {-10.0, -0.5}, {-25.0, -0.5}, {10e-6, 1e-6}, {50e-9, 5e-9}, {60e-9, 5e-9}, {100e-6, 0.0},
    {10e3, 0.0},   {10.0, 1.0},   {0.1, 0.01},   {1.5, 0.1},    {0.13, 0.01},  {2.0, 0.1},    {0.17, 0.01},
    {3.0, 0.2},    {0.26, 0.02},  {5.0, 0.5},    {2e3, 100.0},  {150.0, 10.0}, {400.0, 20.0}, {0.8, 0.05},
    {2.1, 0.1},    {1e6, 1e4},    {12.0, 0.5},   {-30.0, -1.0}, {2e-6, 1e-7},  {0.0, 100e-6}};

}  // namespace

// Reads the settings at each call, so a changed cap counts from the next call on. The cap applies
// only if both settings exist and the switch is on; otherwise the whole train is detected.
int DetectedPulses(IPulseParameters& parameters) {
  const auto capped = parameters.EnableMaxNumberOfPulses();
  const auto maximum = parameters.MaxNumberOfPulses();
  // The cast drops the fraction, so 2.9 allows two pulses. The clamp keeps a large setting from
  // exceeding the train, and a setting of 0 gives no pulses at all, which callers have to expect.
  if (capped && capped->Value() && maximum)
    return std::clamp(static_cast<int>(maximum->Value()), 0, TrainPulses);
  return TrainPulses;
}

// Pulses count from 0 here. For the fourth type, pulse 2 gives 10e-6 + 2 * 1e-6 = 12e-6. The pulse
// number is not compared with the length of the train, so callers limit it themselves, and the
// type must be below kPulseResultTypes.
double TrainResult(PulseResultType type, int pulse) {
  const TrainColumn& column = kTrain[static_cast<int>(type)];
  return column.first + column.step * pulse;
}

// Keeps a copy of the number, so later changes to settings do not alter a value already handed
// out.
SimPulseValue::SimPulseValue(double value) : value_(value) {}
double SimPulseValue::Value() const {
  return value_;
}
// The status is the same whatever the value is.
int SimPulseValue::Status() const {
  return 1;
}

std::shared_ptr<SimPulseParameters> SharedPulseParameters(Kestra::Simulation::SimAnalysis& analysis) {
  // An analysis without a measurement list is treated as one with an empty list. value_or returns
  // a vector by value, which the loop keeps alive until it ends.
  for (const auto& measurement :
       analysis.Measurements().value_or(std::vector<std::shared_ptr<Shared::IMeasurement>>{})) {
    // The cast gives null for measurements of other kinds and for null entries, and the loop
    // passes over both.
    const auto pulse = std::dynamic_pointer_cast<IPulseMeasurementBase>(measurement);
    // The second cast accepts only simulated parameters, since callers need the concrete type. The
    // first match ends the search.
    if (auto shared =
            pulse ? std::dynamic_pointer_cast<SimPulseParameters>(pulse->SharedParameters()) : nullptr)
      return shared;
  }
  // Named after the analysis and not after a display, because the object belongs to no single one.
  // It is not registered in the analysis here, so a later call finds it only after a display that
  // holds it has joined; two calls before that give two separate objects.
  return std::make_shared<SimPulseParameters>(analysis.Parameters()->SharedControl(),
                                              analysis.SimObject::Name() + ".PulseParameters");
}

// SimPulseParameters makes four of these under different name prefixes, so their settings stay
// independent. Both an absolute and a relative length exist at the same time, whichever method is
// selected.
SimPulseMeasTime::SimPulseMeasTime(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      method_(Enumeration(control, name + ".TimeMethod", kPulseMeasurementTimeMethodNames, "Relative")),
      refLevel_(Numeric(control, name + ".RefLevel", 50.0, 0.0, 100.0)),
      startOffset_(Numeric(control, name + ".StartOffset", 0.0, -1.0, 1.0)),
      absoluteLength_(Numeric(control, name + ".AbsoluteLength", 1e-6, 0.0, 1.0)),
      relativeLength_(Numeric(control, name + ".RelativeLength", 80.0, 0.0, 100.0)) {}

std::shared_ptr<Shared::IEnumParameterBase> SimPulseMeasTime::TimeMethod() {
  return method_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseMeasTime::RefLevel() {
  return refLevel_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseMeasTime::StartOffset() {
  return startOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseMeasTime::AbsoluteLength() {
  return absoluteLength_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseMeasTime::RelativeLength() {
  return relativeLength_;
}

// With these starting values DetectedPulses returns the whole train, because the switch for the
// cap starts off. Turning it on applies the starting limit of 1000, which shortens only a train
// longer than that. The limit may go down to 0, while the pulse number starts at 1 and cannot be
// set lower by its range.
SimPulseParameters::SimPulseParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      resultType_(Enumeration(control, name + ".ResultType", kPulseResultTypeNames, "AvgON")),
      signalType_(Enumeration(control, name + ".SignalType", kPulseSignalTypeNames, "Other")),
      frequencyOffsetType_(
          Enumeration(control, name + ".FrequencyOffsetType", kPulseFrequencyOffsetTypeNames, "Auto")),
      measurementFilter_(
          Enumeration(control, name + ".MeasurementFilter", kPulseMeasurementFilterNames, "Gaussian")),
      fiftyPercentLevel_(
          Enumeration(control, name + ".FiftyPercentLevel", kPulseFiftyPercentLevelNames, "Voltage")),
      pointLocationMethod_(Enumeration(control, name + ".PointLocationMethod", kPulsePointLocationMethodNames,
                                       "PulseAverageAmplitude")),
      riseFall_(Enumeration(control, name + ".RiseFall", kPulseRiseFallNames, "TenNinety")),
      measTimeType_(
          Enumeration(control, name + ".MeasTimeType", kPulseMeasurementTimeTypeNames, "FreqDomain")),
      pulseNumber_(Numeric(control, name + ".PulseNumber", 1.0, 1.0, 1000.0)),
      powerThreshold_(Numeric(control, name + ".PowerThreshold", -20.0, -100.0, 0.0)),
      timeThreshold_(Numeric(control, name + ".TimeThreshold", 1e-7, 0.0, 1.0)),
      manualFrequencyOffset_(Numeric(control, name + ".ManualFrequencyOffset", 0.0, -1e9, 1e9)),
      chirpSlope_(Numeric(control, name + ".ChirpSlope", 0.0, -1e15, 1e15)),
      measurementFilterBW_(Numeric(control, name + ".MeasurementFilterBW", 10e6, 1e3, 100e6)),
      measurementBW_(Numeric(control, name + ".MeasurementBW", 40e6, 1e3, 100e6)),
      phaseMeasurementLocation_(Numeric(control, name + ".PhaseMeasurementLocation", 0.0, -1.0, 1.0)),
      iprKeepOutTime_(Numeric(control, name + ".IPRKeepOutTime", 0.0, 0.0, 1.0)),
      maxNumberOfPulses_(Numeric(control, name + ".MaxNumberOfPulses", 1000.0, 0.0, 10000.0)),
      enableIPRAmpCorrection_(Boolean(control, name + ".EnableIPRAmpCorrection", false)),
      enableMaxNumberOfPulses_(Boolean(control, name + ".EnableMaxNumberOfPulses", false)),
      freqDomain_(std::make_shared<SimPulseMeasTime>(control, name + ".FreqDomainMeasTime")),
      impulseResponse_(std::make_shared<SimPulseMeasTime>(control, name + ".ImpulseResponseMeasTime")),
      ripple_(std::make_shared<SimPulseMeasTime>(control, name + ".RippleMeasTime")),
      overshoot_(std::make_shared<SimPulseMeasTime>(control, name + ".OvershootMeasTime")) {}

// Like the accessors below, this returns the object itself and not a copy, so a value set through
// one display is seen by the others that share these parameters.
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::ResultType() {
  return resultType_;
}
// The range of this setting begins at 1, whereas TrainResult counts pulses from 0, so the two
// differ by one for the same pulse.
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::PulseNumber() {
  return pulseNumber_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::PowerThreshold() {
  return powerThreshold_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::TimeThreshold() {
  return timeThreshold_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::SignalType() {
  return signalType_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::FrequencyOffsetType() {
  return frequencyOffsetType_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::ManualFrequencyOffset() {
  return manualFrequencyOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::ChirpSlope() {
  return chirpSlope_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::MeasurementFilter() {
  return measurementFilter_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::MeasurementFilterBW() {
  return measurementFilterBW_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::MeasurementBW() {
  return measurementBW_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::FiftyPercentLevel() {
  return fiftyPercentLevel_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::PointLocationMethod() {
  return pointLocationMethod_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::RiseFall() {
  return riseFall_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::PhaseMeasurementLocation() {
  return phaseMeasurementLocation_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseParameters::MeasTimeType() {
  return measTimeType_;
}
// This accessor and the three after it return separate groups, so a change to one leaves the other
// three as they were.
std::shared_ptr<IPulseMeasTime> SimPulseParameters::FreqDomainMeasTime() {
  return freqDomain_;
}
std::shared_ptr<IPulseMeasTime> SimPulseParameters::ImpulseResponseMeasTime() {
  return impulseResponse_;
}
std::shared_ptr<IPulseMeasTime> SimPulseParameters::RippleMeasTime() {
  return ripple_;
}
std::shared_ptr<IPulseMeasTime> SimPulseParameters::OvershootMeasTime() {
  return overshoot_;
}
std::shared_ptr<Shared::IBooleanParameter> SimPulseParameters::EnableIPRAmpCorrection() {
  return enableIPRAmpCorrection_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::IPRKeepOutTime() {
  return iprKeepOutTime_;
}
// Has an effect on DetectedPulses only together with MaxNumberOfPulses, which is ignored while
// this is off.
std::shared_ptr<Shared::IBooleanParameter> SimPulseParameters::EnableMaxNumberOfPulses() {
  return enableMaxNumberOfPulses_;
}
// Stored as a double like the other numeric settings; DetectedPulses turns it into a whole number.
std::shared_ptr<Shared::INumericParameter> SimPulseParameters::MaxNumberOfPulses() {
  return maxNumberOfPulses_;
}

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
