/*
 * Turns a TOML scenario into a simulated application. LoadScenario parses the file, wraps the root
 * table in a Reader and passes a Reader for each nested table to the function that applies it to
 * the system, an analysis or the control. A Reader remembers which keys it was asked for, and its
 * Finish, called once the table's keys have been read, refuses the rest. Complaints from Parse and
 * the Readers travel as ScenarioError, so the caller then gets no half-built application. Readers
 * hold references to the parsed root and the file name, which must outlive them.
 */
#include "scenario.h"

#include <toml++/toml.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestra/clock.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "kestra/system.h"
#include "measurements/sim/analog_demod.h"
#include "measurements/sim/demod_displays.h"
#include "measurements/sim/demodulated_signal.h"
#include "measurements/sim/digital_demod.h"
#include "measurements/sim/digitizer_source.h"
#include "measurements/sim/lmsa.h"
#include "measurements/sim/magnitude_vs_time.h"
#include "measurements/sim/pulse.h"
#include "measurements/sim/pulse_statistics.h"
#include "measurements/sim/pulse_trace.h"
#include "measurements/sim/signal_quality.h"
#include "measurements/sim/signal_vs_time.h"
#include "measurements/sim/spectrogram.h"
#include "measurements/sim/spectrum_analyzer.h"
#include "measurements/sim/time_overview.h"
#include "ristel/sim/acpr.h"
#include "ristel/sim/ccdf.h"
#include "ristel/sim/obw.h"
#include "ristel/sim/phase_noise.h"
#include "ristel/sim/spurious.h"

namespace quorva {

namespace {

namespace sim = Orvanta::RF::Kestra::Simulation;
namespace shared = Orvanta::RF::Kestra::Shared;
namespace AnalogDemod = Orvanta::RF::Pelvane::GPAnalogDemod::Simulation;
namespace displays = Orvanta::RF::Pelvane::Measurements::Simulation;
namespace Pulse = Orvanta::RF::Pelvane::PulseAnalysis::Simulation;
using PulseResultsTable = Pulse::SimPulseDisplay<Pulse::ResultsTableDisplay>;
using PulseStatistics = Pulse::SimPulseDisplay<Pulse::StatisticsDisplay>;
using PulseTrace = Pulse::SimPulseDisplay<Pulse::PulseTraceDisplay>;
namespace DigitalDemod = Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation;
using SymbolTable = DigitalDemod::SimSymbolTableMeasurement;
using ACPRMeasurement = Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation::SimACPRMeasurement;
using PhaseNoiseMeasurement =
    Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation::SimPhaseNoiseMeasurement;
using SpuriousMeasurement = Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation::SimSpuriousMeasurement;
using CCDFMeasurement = Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation::SimCCDFMeasurement;
using OBWMeasurement = Orvanta::RF::Pelvane::GPRFAnalysis::OBW::Simulation::SimOBWMeasurement;

constexpr const char* kDefaultScenario = "scenarios/default.toml";

// The displays of the measurement library: a scenario's measurement of one of their identifiers
// runs the display (its results complete `delay_ms` into each round), and a window of it that a
// client opens after it was deleted starts it again.
using DisplayStart = void (*)(sim::SimSystem&, sim::SimAnalysis&, const std::string& identifier, long long);
// AddMeasurement treats an identifier without a row in kDisplays as a plain measurement, so a new
// display needs a row there before a scenario can start it.
struct Display {
  const char* identifier;
  DisplayStart start;
};
// Drops the identifier, so that a Start taking only system, analysis and delay fits the one
// function type that the table stores.
template <class Measurement>
void StartDisplay(sim::SimSystem& system, sim::SimAnalysis& analysis, const std::string&, long long delay) {
  Measurement::Start(system, analysis, delay);
}
// A measurement that runs under more than one identifier.
template <class Measurement>
void StartIdentifiedDisplay(sim::SimSystem& system, sim::SimAnalysis& analysis, const std::string& identifier,
                            long long delay) {
  Measurement::Start(system, analysis, identifier, delay);
}
// ACPRMeasurement has two rows, one for each of its identifiers, and its starter passes the
// identifier on so that Start knows which one was asked for. DisplayOf takes the first match, so a
// repeated identifier would hide the later row.
constexpr Display kDisplays[] = {
    {displays::SimMagnitudeVsTimeMeasurement::kIdentifier,
     StartDisplay<displays::SimMagnitudeVsTimeMeasurement>},
    {displays::SimSpectrumAnalyzerMeasurement::kIdentifier,
     StartDisplay<displays::SimSpectrumAnalyzerMeasurement>},
    {displays::SimTimeOverviewMeasurement::kIdentifier, StartDisplay<displays::SimTimeOverviewMeasurement>},
    {displays::SimLMSAMeasurement::kIdentifier, StartDisplay<displays::SimLMSAMeasurement>},
    {displays::SimPhaseVsTimeMeasurement::kIdentifier, StartDisplay<displays::SimPhaseVsTimeMeasurement>},
    {displays::SimIQVsTimeMeasurement::kIdentifier, StartDisplay<displays::SimIQVsTimeMeasurement>},
    {displays::SimFrequencyVsTimeMeasurement::kIdentifier,
     StartDisplay<displays::SimFrequencyVsTimeMeasurement>},
    {displays::SimSpectrogramMeasurement::kIdentifier, StartDisplay<displays::SimSpectrogramMeasurement>},
    {PulseResultsTable::kIdentifier, StartDisplay<PulseResultsTable>},
    {PulseStatistics::kIdentifier, StartDisplay<PulseStatistics>},
    {PulseTrace::kIdentifier, StartDisplay<PulseTrace>},
    {SymbolTable::kIdentifier, StartDisplay<SymbolTable>},
    {DigitalDemod::SimSignalQualityMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimSignalQualityMeasurement>},
    {DigitalDemod::SimIQVsTimeMeasurement::kIdentifier, StartDisplay<DigitalDemod::SimIQVsTimeMeasurement>},
    {DigitalDemod::SimFreqDevVsTimeMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimFreqDevVsTimeMeasurement>},
    {DigitalDemod::SimConstellationMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimConstellationMeasurement>},
    {DigitalDemod::SimEyeDiagramMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimEyeDiagramMeasurement>},
    {DigitalDemod::SimTrellisDiagramMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimTrellisDiagramMeasurement>},
    {DigitalDemod::SimEvmVsTimeMeasurement::kIdentifier, StartDisplay<DigitalDemod::SimEvmVsTimeMeasurement>},
    {DigitalDemod::SimPhaseErrorVsTimeMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimPhaseErrorVsTimeMeasurement>},
    {DigitalDemod::SimMagnitudeErrorVsTimeMeasurement::kIdentifier,
     StartDisplay<DigitalDemod::SimMagnitudeErrorVsTimeMeasurement>},
    {CCDFMeasurement::kIdentifier, StartDisplay<CCDFMeasurement>},
    {OBWMeasurement::kIdentifier, StartDisplay<OBWMeasurement>},
    {PhaseNoiseMeasurement::kIdentifier, StartDisplay<PhaseNoiseMeasurement>},
    {SpuriousMeasurement::kIdentifier, StartDisplay<SpuriousMeasurement>},
    {ACPRMeasurement::kAdjacentIdentifier, StartIdentifiedDisplay<ACPRMeasurement>},
    {ACPRMeasurement::kMultiCarrierIdentifier, StartIdentifiedDisplay<ACPRMeasurement>},
    {AnalogDemod::SimAmMeasurement::kIdentifier, StartDisplay<AnalogDemod::SimAmMeasurement>},
    {AnalogDemod::SimFmMeasurement::kIdentifier, StartDisplay<AnalogDemod::SimFmMeasurement>},
    {AnalogDemod::SimPmMeasurement::kIdentifier, StartDisplay<AnalogDemod::SimPmMeasurement>}};
// When a measurement's results complete in a round unless the scenario says.
constexpr long long kMeasurementDelay = 20;

// Compares the exact text; null means that the identifier is not one of the library's displays.
// The result points into the constant table and stays valid.
const Display* DisplayOf(const std::string& identifier) {
  for (const Display& display : kDisplays)
    if (identifier == display.identifier) return &display;
  return nullptr;
}

// One table of the file, read key by key; a key that nothing reads is refused as unknown. Every
// complaint names the file, the line and the key's path ("analysis[1].collection[2].delay_ms").
class Reader {
 public:
  // Only the path is copied. The table and the file name are kept by reference, so neither may be
  // a temporary.
  Reader(const toml::table& table, std::string path, const std::string& file)
      : table_(table), path_(std::move(path)), file_(file) {}

  // Takes integers as well as floating-point values, so 3 and 3.0 both fit.
  std::optional<double> Number(std::string_view key) { return Value<double>(key, "a number"); }
  // Stricter than Number: 20 is accepted, but 20.0 is a floating-point value in TOML and is
  // refused.
  std::optional<long long> Integer(std::string_view key) {
    const toml::node* node = Take(key);
    if (node == nullptr) return std::nullopt;
    if (!node->is_integer()) Fail(key, *node, "expected an integer");
    return node->value<long long>();
  }
  std::optional<bool> Boolean(std::string_view key) { return Value<bool>(key, "true or false"); }
  std::optional<std::string> Text(std::string_view key) { return Value<std::string>(key, "a string"); }
  // The dereference is sound because Missing throws and never returns. An empty string counts as
  // given.
  std::string RequiredText(std::string_view key) {
    auto text = Text(key);
    if (!text) Missing(key);
    return *text;
  }

  // An absent key and an empty list both give an empty result.
  std::vector<std::string> Texts(std::string_view key) {
    std::vector<std::string> texts;
    for (const toml::node* item : Items(key, "a list of strings")) {
      if (!item->is_string()) Fail(key, *item, "expected a list of strings");
      texts.push_back(*item->value<std::string>());
    }
    return texts;
  }

  // A list of counts (integers of at least 1), or none when the key is not given.
  std::optional<std::vector<long long>> Counts(std::string_view key) {
    // Checked before Items, which answers an absent key and an empty list alike; AddSource acts
    // differently on the two.
    if (!table_.contains(key)) return std::nullopt;
    std::vector<long long> counts;
    for (const toml::node* item : Items(key, "a list of counts")) {
      // The kind is tested first, so the value is dereferenced only for an integer. A 0 or a
      // negative count fails the whole list, and the error gives the line of that item.
      if (!item->is_integer() || *item->value<long long>() < 1) Fail(key, *item, "expected a list of counts");
      counts.push_back(*item->value<long long>());
    }
    return counts;
  }

  // A list of pairs such as [[1e9, 0.5], [2e9, 1.0]].
  std::vector<std::pair<double, double>> NumberPairs(std::string_view key) {
    std::vector<std::pair<double, double>> pairs;
    for (const toml::node* item : Items(key, "a list of number pairs")) {
      const toml::array* pair = item->as_array();
      // The size is tested before the two elements are indexed, so [1e9] or [1, 2, 3] is refused
      // without reading past the end. Integers count as numbers here too.
      if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_number() || !(*pair)[1].is_number())
        Fail(key, *item, "expected a list of number pairs");
      pairs.emplace_back(*(*pair)[0].value<double>(), *(*pair)[1].value<double>());
    }
    return pairs;
  }

  // Works as NumberPairs does, with strings: order and duplicates are kept as the file has them.
  std::vector<std::pair<std::string, std::string>> TextPairs(std::string_view key) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const toml::node* item : Items(key, "a list of string pairs")) {
      const toml::array* pair = item->as_array();
      if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_string() || !(*pair)[1].is_string())
        Fail(key, *item, "expected a list of string pairs");
      pairs.emplace_back(*(*pair)[0].value<std::string>(), *(*pair)[1].value<std::string>());
    }
    return pairs;
  }

  // The tables of an array of tables ([[key]]).
  std::vector<Reader> Tables(std::string_view key) {
    // Each returned Reader has its own record of read keys, so the caller has to call Finish on
    // each of them; Finish on this one does not look inside nested tables.
    std::vector<Reader> tables;
    int number = 0;
    for (const toml::node* item : Items(key, "a list of tables")) {
      if (!item->is_table()) Fail(key, *item, "expected tables ([[" + std::string(key) + "]])");
      // The number is raised before use, so paths count from 1: the second [[analysis.collection]]
      // of the first analysis becomes "analysis[1].collection[2]".
      tables.emplace_back(*item->as_table(), Path(key) + "[" + std::to_string(++number) + "]", file_);
    }
    return tables;
  }

  // An empty optional means that the table is absent, while a table without keys still gives a
  // Reader.
  std::optional<Reader> Table(std::string_view key) {
    const toml::node* node = Take(key);
    if (node == nullptr) return std::nullopt;
    if (!node->is_table()) Fail(key, *node, "expected a table ([" + std::string(key) + "])");
    return Reader(*node->as_table(), Path(key), file_);
  }

  // The node itself, for values whose type depends on what they are written to.
  const toml::node* Node(std::string_view key) { return Take(key); }

  // Refuses the keys that nothing has read.
  void Finish() const {
    // Must run after the last read of the table, since a key that is asked for later would be
    // refused here as unknown.
    for (const auto& [key, node] : table_) {
      if (!read_.contains(std::string(key.str()))) Fail(key.str(), node, "not a key of this table");
    }
  }

  // There is no node for an absent key, so the error carries the line of the table that lacks it.
  [[noreturn]] void Missing(std::string_view key) const { Fail(key, table_, "missing"); }

  // Being noreturn, it lets callers go on after a check as if the check had passed, for instance
  // by dereferencing a pointer that was just tested for null.
  [[noreturn]] void Fail(std::string_view key, const toml::node& node, const std::string& message) const {
    throw ScenarioError(file_ + ":" + std::to_string(node.source().begin.line) + ": key \"" + Path(key) +
                        "\": " + message);
  }

 private:
  template <class T>
  std::optional<T> Value(std::string_view key, const char* expected) {
    // Empty only when the key is absent; a value of the wrong kind throws instead, so a caller's
    // value_or default cannot hide a mistyped value.
    const toml::node* node = Take(key);
    if (node == nullptr) return std::nullopt;
    bool fits;
    // The branch is chosen at compile time, and a type other than double or bool is checked as a
    // string. A new T needs its own branch.
    if constexpr (std::is_same_v<T, double>)
      fits = node->is_number();
    else if constexpr (std::is_same_v<T, bool>)
      fits = node->is_boolean();
    else
      fits = node->is_string();
    if (!fits) Fail(key, *node, std::string("expected ") + expected);
    return node->value<T>();
  }

  // The pointers lead into the parsed tree and stay valid as long as the root table does.
  std::vector<const toml::node*> Items(std::string_view key, const std::string& expected) {
    std::vector<const toml::node*> items;
    const toml::node* node = Take(key);
    if (node == nullptr) return items;
    const toml::array* array = node->as_array();
    if (array == nullptr) Fail(key, *node, "expected " + expected);
    for (const toml::node& item : *array) items.push_back(&item);
    return items;
  }

  // Records the key even when the table does not have it. Asking again is harmless, which lets
  // error paths fetch the node a second time through Node.
  const toml::node* Take(std::string_view key) {
    read_.insert(std::string(key));
    return table_.get(key);
  }

  // The + binds tighter than +=, so the key is appended to the temporary made from path_ and the
  // dot, and path_ itself stays as it was. The root has an empty path, so its keys appear without
  // a leading dot.
  std::string Path(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." += key;
  }

  const toml::table& table_;
  std::string path_;
  const std::string& file_;
  // Belongs to this object alone: reading through a copy of the Reader would not mark the key
  // here, which is why the functions below take Reader by reference.
  std::set<std::string> read_;
};

// The verdict names of the file, as the parameters answer them.
constexpr std::pair<const char*, shared::SetVal> kVerdicts[] = {
    {"Invalid", shared::SetVal::Invalid},
    {"Accepted", shared::SetVal::Accepted},
    {"AcceptedAdjusted", shared::SetVal::AcceptedAdjusted},
    {"BelowMinimum", shared::SetVal::BelowMinimum},
    {"AboveMaximum", shared::SetVal::AboveMaximum},
    {"ChangeDisabled", shared::SetVal::ChangeDisabled},
};

// The domain names that a marker's x reading may use; ApplyMarker falls back to "time", so that
// entry has to stay.
constexpr std::pair<const char*, shared::IXDomainDescription> kMarkerDomains[] = {
    {"time", shared::MarkerX::Time},
    {"frequency", shared::MarkerX::Frequency},
    {"amplitude", shared::MarkerX::Amplitude},
};

// Looks the name up by exact, case-sensitive text and gathers the names passed on the way, so a
// failed search can list them all: "must be one of time, frequency, amplitude". The key must be
// present in the table when the name can be unknown, because the error path dereferences its node.
template <class Value, std::size_t N>
Value Named(Reader& reader, std::string_view key, const std::string& name,
            const std::pair<const char*, Value> (&names)[N]) {
  std::string known;
  for (const auto& [text, value] : names) {
    if (name == text) return value;
    known += known.empty() ? text : std::string(", ") + text;
  }
  reader.Fail(key, *reader.Node(key), "must be one of " + known);
}

// The clocks a scenario can run on: the wall clock, or simulated time that passes only while a
// wait sleeps, so that waits of seconds end at once.
std::shared_ptr<shared::IClock> WallClock() {
  return std::make_shared<shared::SystemClock>();
}
std::shared_ptr<shared::IClock> SimulatedClock() {
  return std::make_shared<shared::VirtualClock>();
}
using ClockMaker = std::shared_ptr<shared::IClock> (*)();
// Holds functions and not clocks, so a clock is created only when the scenario names it.
constexpr std::pair<const char*, ClockMaker> kClocks[] = {{"system", WallClock}, {"virtual", SimulatedClock}};

// An adjusted value counts as written, so a setting may alter the scenario's value without failing
// the load.
bool Written(shared::SetVal verdict) {
  return verdict == shared::SetVal::Accepted || verdict == shared::SetVal::AcceptedAdjusted;
}

// Writes the value given under "value" to the setting, as a client would; a refusal is an error.
void WriteValue(Reader& reader, sim::SimSetting& setting) {
  // Both the kind of setting and the kind of node must match for a branch to be taken. A string
  // goes to an enum parameter or a string parameter, whichever the setting is, while a string for
  // a numeric setting reaches the last branch and fails.
  const toml::node* node = reader.Node("value");
  if (node == nullptr) return;
  std::optional<shared::SetVal> verdict;
  if (auto* numeric = dynamic_cast<sim::SimNumericParameter*>(&setting); numeric && node->is_number()) {
    verdict = numeric->SetValue(*node->value<double>());
  } else if (auto* boolean = dynamic_cast<sim::SimBooleanParameter*>(&setting);
             boolean && node->is_boolean()) {
    verdict = boolean->SetValue(*node->value<bool>());
  } else if (auto* member = dynamic_cast<sim::SimEnumParameter*>(&setting); member && node->is_string()) {
    verdict = member->SetValueString(*node->value<std::string>());
  } else if (auto* text = dynamic_cast<sim::SimStringParameter*>(&setting); text && node->is_string()) {
    verdict = text->SetValue(*node->value<std::string>());
  } else {
    reader.Fail("value", *node, "does not fit the setting's kind of value");
  }
  // The verdict is set by now, because the branch that leaves it empty throws.
  if (!Written(*verdict)) reader.Fail("value", *node, "is refused by the setting");
}

// A bound that is not given keeps its current value, so either can be changed alone. With a
// current maximum of 5, a lone minimum of 10 is refused as an empty range.
void ApplyRange(Reader& reader, sim::SimSetting& setting) {
  const auto minimum = reader.Number("minimum");
  const auto maximum = reader.Number("maximum");
  if (!minimum && !maximum) return;
  auto* numeric = dynamic_cast<sim::SimNumericParameter*>(&setting);
  // Errors are pinned on the minimum when both bounds are given.
  const char* key = minimum ? "minimum" : "maximum";
  if (numeric == nullptr) reader.Fail(key, *reader.Node(key), "applies to numeric settings only");
  const double low = minimum.value_or(numeric->Minimum());
  const double high = maximum.value_or(numeric->Maximum());
  // Written as a negation so that a NaN bound, which TOML can express, is refused as well. Equal
  // bounds pass.
  if (!(low <= high)) reader.Fail(key, *reader.Node(key), "leaves an empty range");
  numeric->SetRange(low, high);
}

// The steps have an order: the range is set before the value, so that the value is judged against
// the new range, and the forced verdict comes after the value, because WriteValue turns a refusal
// into an error.
void ApplySetting(sim::SimControl& control, Reader& reader) {
  const std::string name = reader.RequiredText("name");
  sim::SimSetting* setting = control.FindSetting(name);
  if (setting == nullptr) reader.Fail("name", *reader.Node("name"), "names no setting: \"" + name + "\"");
  ApplyRange(reader, *setting);
  WriteValue(reader, *setting);
  if (const auto automatic = reader.Boolean("auto")) {
    auto* numeric = dynamic_cast<sim::SimNumericParameter*>(setting);
    if (numeric == nullptr) reader.Fail("auto", *reader.Node("auto"), "applies to numeric settings only");
    numeric->SetAuto(*automatic);
  }
  if (const auto enabled = reader.Boolean("enabled"))
    dynamic_cast<sim::SimParameterBase&>(*setting).SetEnabled(*enabled);
  if (const auto verdict = reader.Text("verdict"))
    control.ForceVerdict(name, Named(reader, "verdict", *verdict, kVerdicts));
  reader.Finish();
}

// The keys allowed depend on the identifier: delay_ms is read only for a library display, and
// optimized and overview only for a plain measurement. Finish therefore refuses a key of the other
// kind.
void AddMeasurement(sim::SimSystem& system, sim::SimAnalysis& analysis, Reader& reader) {
  const std::string identifier = reader.RequiredText("identifier");
  if (const Display* display = DisplayOf(identifier)) {
    const long long delay = reader.Integer("delay_ms").value_or(kMeasurementDelay);
    // Registered as well as run at once, so that the display can be started again with the same
    // delay. The closure copies the identifier and delay but refers to the system and the
    // analysis, which must live as long as it can be called.
    analysis.SetDisplayStarter(identifier, [&system, &analysis, start = display->start, identifier, delay] {
      start(system, analysis, identifier, delay);
    });
    display->start(system, analysis, identifier, delay);
  } else {
    const auto measurement = analysis.AddMeasurement(identifier);
    measurement->SetOptimized(reader.Boolean("optimized").value_or(false));
    measurement->SetOverview(reader.Boolean("overview").value_or(false));
  }
  reader.Finish();
}

// An acquisition source of the analysis's chain, with its stored record sets (the IQ pairs of each).
void AddSource(sim::SimSystem& system, sim::SimAnalysis& analysis, Reader& reader) {
  using Digitizer = Orvanta::RF::Pelvane::DigitizerSource::Simulation::SimDigitizerSource;
  const toml::node* type = reader.Node("type");
  if (type == nullptr) reader.Missing("type");
  // A type that is not a string gives an empty optional, which is unequal to the expected text, so
  // it gets the same message as a wrong name.
  if (type->value<std::string>() != Orvanta::RF::Pelvane::DigitizerSource::kRFInputSourceType)
    reader.Fail(
        "type", *type,
        std::string("expected \"") + Orvanta::RF::Pelvane::DigitizerSource::kRFInputSourceType + "\"");
  const auto source = Digitizer::Start(system, analysis);
  // Without the key the source keeps the record sets it started with; records = [] clears them and
  // adds none, and [1000, 2000] replaces them with two.
  if (const auto records = reader.Counts("records")) {
    source->ClearRecordSets();
    for (const long long samples : *records) source->AddRecordSet(static_cast<std::uint32_t>(samples));
  }
  reader.Finish();
}

// A collection is a producer with no delay unless the scenario says otherwise; only its name is
// required.
void AddCollection(sim::SimAnalysis& analysis, Reader& reader) {
  analysis.Parameters()->AddResultsCollection(reader.RequiredText("name"),
                                              reader.Boolean("producer").value_or(true),
                                              reader.Integer("delay_ms").value_or(0));
  reader.Finish();
}

// The number under key, from first to last.
int Numbered(Reader& reader, std::string_view key, int first, int last) {
  const auto number = reader.Integer(key);
  if (!number) reader.Missing(key);
  // Both ends are included. The comparison is made on the long long, before the cast, so
  // 4294967296 is refused and does not wrap to 0.
  if (*number < first || *number > last)
    reader.Fail(key, *reader.Node(key),
                "must lie in " + std::to_string(first) + " to " + std::to_string(last));
  return static_cast<int>(*number);
}

// A marker's state, and its readings in a measurement's view of it.
void ApplyMarker(sim::SimAnalysis& analysis, Reader& reader) {
  // Markers count from 0 here, unlike correction tables, which count from 1.
  const int index = Numbered(reader, "marker", 0, sim::SimMarkers::kCount - 1);
  const auto marker = analysis.Parameters()->MarkerCollection()->Marker(index);
  if (const auto enabled = reader.Boolean("enabled")) marker->SetEnabled(*enabled);
  const auto measurement = reader.Text("measurement");
  const auto x = reader.Number("x");
  const auto y = reader.Number("y");
  const std::string domain = reader.Text("domain").value_or("time");
  // A reading belongs to one measurement's view, so x or y without a measurement is an error,
  // while enabled alone needs none.
  if ((x || y) && !measurement) reader.Missing("measurement");
  if (measurement) {
    const auto view = marker->View(*measurement);
    if (x) view->XEntry(Named(reader, "domain", domain, kMarkerDomains))->Set(*x, true);
    // delta_y is read only along with y, so a delta_y on its own is left unread and refused by
    // Finish.
    if (y) view->SetY(*y, reader.Number("delta_y").value_or(0.0));
  }
  reader.Finish();
}

void ApplyCorrections(sim::SimAnalysis& analysis, Reader& reader) {
  const auto corrections = analysis.Parameters()->Corrections();
  if (const auto available = reader.Boolean("data_available"))
    corrections->SetDataCorrectionsAvailable(*available);
  for (Reader& table : reader.Tables("table")) {
    // The file counts tables from 1 and the collection from 0, so table = 1 edits index 0.
    const auto edited =
        corrections->Table(Numbered(table, "table", 1, sim::SimExternalCorrections::kTables) - 1);
    std::vector<Orvanta::RF::Pelvane::CorrectionTableElement> points;
    for (const auto& [frequency, gain] : table.NumberPairs("points")) points.emplace_back(frequency, gain);
    // Runs even when the points key is absent, in which case the table gets an empty list. Label
    // and enabled change only when given.
    edited->Points()->SetValue(points);
    if (const auto label = table.Text("label")) edited->Label()->SetValue(*label);
    if (const auto enabled = table.Boolean("enabled")) edited->Enabled()->SetValue(*enabled);
    table.Finish();
  }
  reader.Finish();
}

void ApplyHistory(sim::SimAnalysis& analysis, Reader& reader) {
  const auto history = analysis.Parameters()->History();
  for (const auto& [acquisition, frame] : reader.NumberPairs("first_frames"))
    history->SetFirstFrame(static_cast<int>(acquisition), static_cast<int>(frame));
  std::vector<shared::Setting> settings;
  for (const auto& [description, value] : reader.TextPairs("settings"))
    settings.push_back({description, value});
  // Called whether or not the file lists settings; without them the history receives an empty
  // list.
  history->SetSettings(std::move(settings));
  reader.Finish();
}

void ApplySearchResults(sim::SimAnalysis& analysis, Reader& reader) {
  auto results = reader.Tables("search_result");
  // Without any search_result the definition is left alone, which differs from setting an empty
  // list of results.
  if (results.empty()) return;
  std::vector<std::vector<std::pair<double, double>>> matches;
  for (Reader& result : results) {
    // The position in matches is the position of the table in the file, so a result without
    // matches still takes its place as an empty list.
    matches.push_back(result.NumberPairs("matches"));
    result.Finish();
  }
  analysis.Parameters()->Search()->Definition()->SetResults(std::move(matches));
}

// Builds the analysis first, because the other steps need it. Measurements come before windows, so
// a display's starter is registered by the time a window is opened, and Finish comes last because
// ApplySearchResults still reads from this same Reader.
void AddAnalysis(sim::SimSystem& system, Reader& reader) {
  const auto analysis = system.AddAnalysis(reader.RequiredText("type"));
  for (Reader& collection : reader.Tables("collection")) AddCollection(*analysis, collection);
  for (Reader& measurement : reader.Tables("measurement")) AddMeasurement(system, *analysis, measurement);
  for (Reader& source : reader.Tables("source")) AddSource(system, *analysis, source);
  for (const std::string& window : reader.Texts("windows")) system.Chain(analysis->ID())->OpenView(window);
  for (Reader& marker : reader.Tables("marker")) ApplyMarker(*analysis, marker);
  if (auto corrections = reader.Table("corrections")) ApplyCorrections(*analysis, *corrections);
  if (auto history = reader.Table("history")) ApplyHistory(*analysis, *history);
  ApplySearchResults(*analysis, reader);
  reader.Finish();
}

// The object and the message are required, while an absent member is passed on as empty text.
void AddFailure(sim::SimControl& control, Reader& reader) {
  control.FailWith(reader.RequiredText("object"), reader.Text("member").value_or(""),
                   reader.RequiredText("message"));
  reader.Finish();
}

toml::table Parse(const std::string& file) {
  std::error_code unused;
  // The overload with an error code does not throw, so a directory or a path that cannot be
  // examined ends in this message too.
  if (!std::filesystem::is_regular_file(file, unused)) throw ScenarioError(file + ": no such file");
  try {
    return toml::parse_file(file);
  } catch (const toml::parse_error& error) {
    // Converts the parser's exception to the type that callers catch, in the same file and line
    // form that Reader::Fail uses.
    throw ScenarioError(file + ":" + std::to_string(error.source().begin.line) + ": " +
                        std::string(error.description()));
  }
}

}  // namespace

// Joins the scenario's relative path to the directory that KestraSystem reports.
std::filesystem::path DefaultScenarioFile() {
  return std::filesystem::path(shared::KestraSystem::KestraDirectoryRelative()) / kDefaultScenario;
}

// Applies the file in a fixed order, whatever the order of its keys: clock, application, change
// delay, analyses, settings, failures, missing objects.
std::unique_ptr<sim::SimApplication> LoadScenario(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Declared before the Reader, like the name, since top and the Readers made from it refer to
  // both.
  const toml::table root = Parse(name);
  Reader top(root, "", name);
  // Set before the application is constructed, so construction already runs under the chosen
  // clock. The lookup returns a function, and the last pair of parentheses calls it. Without the
  // key the current clock stays.
  if (const auto clock = top.Text("clock")) shared::Clock::SetCurrent(Named(top, "clock", *clock, kClocks)());
  auto app = std::make_unique<sim::SimApplication>();
  sim::SimSystem& system = *app->System();
  if (const auto delay = top.Integer("change_delay_ms")) system.SetChangeDelay(*delay);
  for (Reader& analysis : top.Tables("analysis")) AddAnalysis(system, analysis);
  for (Reader& setting : top.Tables("setting")) ApplySetting(app->Control(), setting);
  // Failures and missing objects are registered only after the loader has done its own writes to
  // the analyses and settings.
  for (Reader& failure : top.Tables("failure")) AddFailure(app->Control(), failure);
  for (const std::string& object : top.Texts("missing")) app->Control().SetMissing(object);
  top.Finish();
  // Waits until the scenario's settings are applied, so they belong to the state that is kept;
  // ClearCalls then follows as the last step before the application is handed over.
  app->Control().KeepInitialSettings();
  app->Control().ClearCalls();
  return app;
}

}  // namespace quorva
