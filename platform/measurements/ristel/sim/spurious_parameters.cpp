// Settings of the simulated spurious search: scale, trace, the range table and its CSV files.
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "ombrel/gprf_enumerations.h"
#include "ristel/sim/spurious.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation {

namespace {

using GPRFAnalysis::Simulation::MemberNames;

// Ranges start out side by side: number 1 runs from 500e6 to 1e9, number 2 from 1e9 to 1.5e9.
constexpr double kRangeWidth = 500e6;
// Ranges 1 to 4 start enabled, which covers 500e6 to 2.5e9 without a gap.
constexpr std::size_t kEnabledRanges = 4;

// Taking the array by reference lets the compiler deduce its length, so a longer or shorter name
// table needs no change here.
template <std::size_t N>
std::vector<std::string> Names(const char* const (&members)[N]) {
  return {std::begin(members), std::end(members)};
}

// The columns of the CSV form after the range's number: each a setting of the range.
enum class Column { Number, Flag, Choice, Automatic };
struct RangeColumn {
  const char* member;
  // Selects which reader CellOf calls and which parser and setter Apply uses, so it must match the
  // map that holds the member.
  Column kind;
};
// The order here is the column order for the heading, SaveCSV and LoadCSV alike. Adding, removing
// or moving an entry changes the heading, and files saved before then no longer load.
// FilterBandwidth appears twice, as number and as automatic flag; cells are applied from left to
// right, so the flag has the last word on the automatic state.
constexpr RangeColumn kRangeColumns[] = {
    {"Enabled", Column::Flag},
    {"StartFrequency", Column::Number},
    {"StopFrequency", Column::Number},
    {"FilterShape", Column::Choice},
    {"FilterBandwidth", Column::Number},
    {"FilterBandwidth", Column::Automatic},
    {"VideoBandwidth", Column::Number},
    {"VideoBandwidthEnable", Column::Flag},
    {"SpurAbsoluteThreshold", Column::Number},
    {"SpurExcursion", Column::Number},
    {"Detector", Column::Choice},
    {"AbsoluteLimitStart", Column::Number},
    {"AbsoluteLimitStop", Column::Number},
    {"RelativeLimitStart", Column::Number},
    {"RelativeLimitStop", Column::Number},
    {"LimitTypeSelection", Column::Choice},
};

// The suffix keeps the two FilterBandwidth columns apart: "FilterBandwidth" and
// "FilterBandwidthAuto".
std::string Heading(const RangeColumn& column) {
  return std::string(column.member) + (column.kind == Column::Automatic ? "Auto" : "");
}

// to_chars writes the shortest text that from_chars reads back as the same double, so 500e6
// becomes "5e+08" and a save and load loses no digits. It ignores the locale, so a decimal comma
// cannot split a cell. The longest such text has 24 characters and fits the buffer.
std::string NumberText(double value) {
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
  return {text, end};
}

// Reads through NumberOf, FlagOf, ChoiceOf and AutoOf, which skip the missing check, so a table
// can be saved even when the control hides some settings.
std::string CellOf(const SimSpuriousRange& range, const RangeColumn& column) {
  switch (column.kind) {
    case Column::Number:
      return NumberText(range.NumberOf(column.member));
    case Column::Flag:
      return range.FlagOf(column.member) ? "1" : "0";
    case Column::Choice:
      return range.ChoiceOf(column.member);
    case Column::Automatic:
      return range.AutoOf(column.member) ? "1" : "0";
  }
  return {};
}

[[noreturn]] void Refuse(const std::string& path, std::size_t line, const std::string& why) {
  throw std::runtime_error("Range table " + path + " line " + std::to_string(line) + ": " + why);
}

// An adjusted value counts as a success, so a loaded setting may end up holding something other
// than the text in its cell.
bool Accepted(Shared::SetVal verdict) {
  return verdict == Shared::SetVal::Accepted || verdict == Shared::SetVal::AcceptedAdjusted;
}

std::optional<double> ParsedNumber(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole cell. "12abc" stops early, while " 12", "+12" and an empty cell
  // fail at once, since from_chars skips no blanks and takes no plus sign.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParsedFlag(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

// Writes one cell into a range made for the load; false when the text is not a value the setting
// takes.
bool Apply(SimSpuriousRange& range, const RangeColumn& column, const std::string& text) {
  switch (column.kind) {
    case Column::Number: {
      const auto value = ParsedNumber(text);
      const auto setting = range.Numeric(column.member);
      // The order of the tests matters: both value and setting are known to be present before they
      // are dereferenced. A setting the control reports as missing gives null, hence false, and
      // the load is refused.
      return value && setting && Accepted(setting->SetValue(*value));
    }
    case Column::Flag: {
      const auto value = ParsedFlag(text);
      const auto setting = range.Boolean(column.member);
      return value && setting && Accepted(setting->SetValue(*value));
    }
    case Column::Choice: {
      const auto setting = range.Choice(column.member);
      // The text goes to the parameter as it stands; whether it names a valid choice is the
      // parameter's verdict.
      return setting && Accepted(setting->SetValueString(text));
    }
    case Column::Automatic: {
      const auto value = ParsedFlag(text);
      // The automatic flag has no parameter of its own; it is a state of the numeric one, so the
      // lookup goes to the numbers.
      const auto setting = range.Numeric(column.member);
      return value && setting && Accepted(setting->SetAuto(*value));
    }
  }
  return false;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  std::string cell;
  while (std::getline(stream, cell, ',')) cells.push_back(cell);
  // getline yields nothing after a final comma: "1,2," gives two cells, and this adds the empty
  // third. Without it, a row whose last value is blank would be refused for its cell count and not
  // for the invalid value.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// SaveCSV writes this line and LoadCSV compares against it exactly, so both sides follow
// kRangeColumns together.
std::string HeadingLine() {
  std::string line = "Range";
  for (const auto& column : kRangeColumns) line += "," + Heading(column);
  return line;
}

}  // namespace

// Each number row gives the member, its starting value, then the lowest and highest values. The
// member texts must match those in the accessors below, because a mismatch compiles and shows up
// only as a logic_error when the accessor is called.
SimSpuriousScale::SimSpuriousScale(std::shared_ptr<SimControl> control, std::string name)
    : SimSettings(
          control, name,
          {{"FrequencyStart", 500e6, 0.0, 26.5e9},
           {"FrequencyStop", 5.5e9, 0.0, 26.5e9},
           {"VerticalScale", 100.0, 1.0, 200.0},
           {"TopOfGraph", 0.0, -200.0, 50.0}},
          {{"FrequencyAutoScale", false}, {"VerticalAutoScale", false}, {"LogFrequencyDisplay", false}}) {}
// Like the other accessors built on Boolean, Numeric and Choice, this returns null when the
// control reports the setting as missing.
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousScale::FrequencyAutoScale() {
  return Boolean("FrequencyAutoScale");
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousScale::VerticalAutoScale() {
  return Boolean("VerticalAutoScale");
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousScale::LogFrequencyDisplay() {
  return Boolean("LogFrequencyDisplay");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousScale::FrequencyStart() {
  return Numeric("FrequencyStart");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousScale::FrequencyStop() {
  return Numeric("FrequencyStop");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousScale::VerticalScale() {
  return Numeric("VerticalScale");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousScale::TopOfGraph() {
  return Numeric("TopOfGraph");
}

// A choice row holds the member, the list of allowed names and the starting name, so the start is
// picked by text and not by position.
SimSpuriousTrace::SimSpuriousTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimSettings(
          control, name, {{"NumberOfProcessedTraces", 10.0, 1.0, 10000.0}},
          {{"EnableCountedTraceProcessing", false}, {"ResetProcessing", false}, {"FreezeInView", false}},
          {{"MultiTraceProcessing", Names(kTraceProcessingNames), "None"}}) {}
std::shared_ptr<Shared::INumericParameter> SimSpuriousTrace::NumberOfProcessedTraces() {
  return Numeric("NumberOfProcessedTraces");
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousTrace::EnableCountedTraceProcessing() {
  return Boolean("EnableCountedTraceProcessing");
}
// Returns the flag parameter for the caller to set; the call itself resets nothing.
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousTrace::ResetProcessing() {
  return Boolean("ResetProcessing");
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousTrace::FreezeInView() {
  return Boolean("FreezeInView");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousTrace::MultiTraceProcessing() {
  return Choice("MultiTraceProcessing");
}

// The number counts from 1 and goes into both the name and the default frequencies: number 3 is
// named table + ".Range3" and runs from 1.5e9 to 2e9. Number 20 would stop at 10.5e9, still well
// inside the 26.5e9 maximum. The starting limits are flat, with equal start and stop values.
SimSpuriousRange::SimSpuriousRange(std::shared_ptr<SimControl> control, const std::string& table,
                                   std::size_t number)
    : SimSettings(control, table + ".Range" + std::to_string(number),
                  {{"StartFrequency", kRangeWidth * static_cast<double>(number), 0.0, 26.5e9},
                   {"StopFrequency", kRangeWidth * static_cast<double>(number + 1), 0.0, 26.5e9},
                   {"FilterBandwidth", 100e3, 1.0, 10e6},
                   {"VideoBandwidth", 300e3, 1.0, 10e6},
                   {"SpurAbsoluteThreshold", -80.0, -200.0, 30.0},
                   {"SpurExcursion", 6.0, 0.0, 100.0},
                   {"AbsoluteLimitStart", -50.0, -200.0, 30.0},
                   {"AbsoluteLimitStop", -50.0, -200.0, 30.0},
                   {"RelativeLimitStart", -40.0, -200.0, 30.0},
                   {"RelativeLimitStop", -40.0, -200.0, 30.0}},
                  {{"Enabled", number <= kEnabledRanges}, {"VideoBandwidthEnable", false}},
                  {{"FilterShape", MemberNames<Filter>(), "RBW"},
                   {"Detector", MemberNames<DetectorType>(), "PlusPeak"},
                   {"LimitTypeSelection", Names(kLimitTypeNames), "Absolute"}}) {
  // The settings table has no field for the automatic state, so it is set once the parameter
  // exists. OwnNumeric is used because Numeric could return null here.
  OwnNumeric("FilterBandwidth").SetAuto(true);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousRange::Enabled() {
  return Boolean("Enabled");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::StartFrequency() {
  return Numeric("StartFrequency");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::StopFrequency() {
  return Numeric("StopFrequency");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousRange::FilterShape() {
  return Choice("FilterShape");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousRange::Detector() {
  return Choice("Detector");
}
// This one parameter carries both the bandwidth and its automatic state, which the CSV form stores
// in two columns.
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::FilterBandwidth() {
  return Numeric("FilterBandwidth");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::VideoBandwidth() {
  return Numeric("VideoBandwidth");
}
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousRange::VideoBandwidthEnable() {
  return Boolean("VideoBandwidthEnable");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::SpurAbsoluteThreshold() {
  return Numeric("SpurAbsoluteThreshold");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::SpurExcursion() {
  return Numeric("SpurExcursion");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::AbsoluteLimitStart() {
  return Numeric("AbsoluteLimitStart");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::AbsoluteLimitStop() {
  return Numeric("AbsoluteLimitStop");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::RelativeLimitStart() {
  return Numeric("RelativeLimitStart");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousRange::RelativeLimitStop() {
  return Numeric("RelativeLimitStop");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousRange::LimitTypeSelection() {
  return Choice("LimitTypeSelection");
}

// The ranges take their names from the collection's name, and LoadCSV names its new ranges the
// same way, so a replaced range keeps its full name.
SimSpuriousRanges::SimSpuriousRanges(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {
  for (std::size_t number = 1; number <= kDefaultRanges; ++number)
    ranges_.push_back(std::make_shared<SimSpuriousRange>(control, name, number));
}

// The mutex guards the list of ranges, which LoadCSV can replace, and not the settings inside a
// range.
std::size_t SimSpuriousRanges::Count() const {
  std::lock_guard lock(mutex_);
  return ranges_.size();
}

// The index counts from 0, unlike the numbers in range names, the CSV and the conflict list, which
// count from 1. Past the end the result is null. A range handed out here stays alive after a load,
// but is then no longer part of the table.
std::shared_ptr<ISpuriousMeasurementRange> SimSpuriousRanges::Item(std::size_t index) {
  std::lock_guard lock(mutex_);
  return index < ranges_.size() ? ranges_[index] : nullptr;
}

// Copies the pointers under the lock, so callers can loop without holding it while a load swaps
// the list. The ranges themselves are shared, not copied.
std::vector<std::shared_ptr<SimSpuriousRange>> SimSpuriousRanges::Ranges() const {
  std::lock_guard lock(mutex_);
  return ranges_;
}

// Returns the numbers, counted from 1, of the enabled ranges that overlap another enabled range.
// Disabled ranges are neither reported nor compared against. The optional is filled even when
// there is no conflict; the list is then empty and the flag false.
std::optional<std::vector<int>> SimSpuriousRanges::CheckForFrequencyConflicts(bool& conflicts) {
  Received("CheckForFrequencyConflicts");
  const auto ranges = Ranges();
  std::vector<int> overlapping;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto& range = *ranges[i];
    if (!range.FlagOf("Enabled")) continue;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      const auto& other = *ranges[k];
      if (k == i || !other.FlagOf("Enabled")) continue;
      // Strict comparisons let neighbours touch: 500e6 to 1e9 and 1e9 to 1.5e9 do not conflict, as
      // 1e9 is not below 1e9. If the second range started at 900e6, both tests would hold and both
      // ranges would be listed.
      if (range.NumberOf("StartFrequency") < other.NumberOf("StopFrequency") &&
          other.NumberOf("StartFrequency") < range.NumberOf("StopFrequency")) {
        overlapping.push_back(static_cast<int>(i + 1));
        // One overlap is enough; without the break a range would be listed once for each partner.
        break;
      }
    }
  }
  conflicts = !overlapping.empty();
  return overlapping;
}

// The table is built in memory before the file is opened, because opening truncates it. An
// exception while reading the settings therefore leaves an existing file untouched.
void SimSpuriousRanges::SaveCSV(const std::string& path) {
  Received("SaveCSV", path);
  std::ostringstream table;
  table << HeadingLine() << "\n";
  const auto ranges = Ranges();
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    table << i + 1;
    for (const auto& column : kRangeColumns) table << "," << CellOf(*ranges[i], column);
    table << "\n";
  }
  // Binary mode keeps the line ends as a bare "\n" on every platform. LoadCSV also reads in
  // binary, and a "\r" left at the end of the heading would make its comparison fail.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << table.str();
  // Closing flushes the buffer, so a failed write may show only now. The test comes afterwards and
  // also catches a file that could not be opened.
  file.close();
  if (!file) throw std::runtime_error("Unable to write range table " + path);
}

// The whole file is read and checked before any range changes: a table with a bad line leaves the
// ranges as they were.
void SimSpuriousRanges::LoadCSV(const std::string& path) {
  Received("LoadCSV", path);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Unable to read range table " + path);
  std::string line;
  // An empty file and a heading with different, missing or reordered columns are refused alike,
  // before any row is read.
  if (!std::getline(file, line) || line != HeadingLine()) Refuse(path, 1, "not a range table");
  std::vector<std::shared_ptr<SimSpuriousRange>> loaded;
  // Counts lines of the file for the messages, blank ones included, so it can run ahead of the
  // number of ranges loaded.
  for (std::size_t number = 2; std::getline(file, line); ++number) {
    if (line.empty()) continue;
    // Tested after blank lines are skipped, so empty lines behind a full table do no harm.
    if (loaded.size() == kMaximumRanges) Refuse(path, number, "more than 20 ranges");
    const auto cells = Cells(line);
    // The 16 columns and the leading range number make 17 cells. This check also keeps the cells[c
    // + 1] access below within bounds.
    if (cells.size() != std::size(kRangeColumns) + 1) Refuse(path, number, "wrong number of values");
    // Rows must be numbered 1, 2, 3 without gaps or repeats. The comparison is on text, so "01" is
    // refused too.
    if (cells[0] != std::to_string(loaded.size() + 1)) Refuse(path, number, "ranges out of order");
    // A new object is filled instead of the current one, so a bad cell further on costs nothing
    // but this temporary range. The columns cover each setting in the range's tables, so none is
    // left at its starting value.
    auto range = std::make_shared<SimSpuriousRange>(SharedControl(), Name(), loaded.size() + 1);
    for (std::size_t c = 0; c < std::size(kRangeColumns); ++c)
      if (!Apply(*range, kRangeColumns[c], cells[c + 1]))
        Refuse(path, number, "invalid " + Heading(kRangeColumns[c]) + " \"" + cells[c + 1] + "\"");
    loaded.push_back(std::move(range));
  }
  if (loaded.empty()) Refuse(path, 2, "no ranges");
  // The lock is taken only for the swap. While the file is read and checked, other callers still
  // see the old list, and afterwards the complete new one, never a mix. The number of ranges may
  // change with the load.
  std::lock_guard lock(mutex_);
  ranges_ = std::move(loaded);
}

// The settings live in the base, while scale, graph, trace and ranges are objects of their own,
// named by adding a suffix to this object's name, such as ".Scale". That full name is what the
// missing check in Unless looks up, so renaming a suffix changes which entry hides the object.
SimSpuriousParameters::SimSpuriousParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimSettings(control, name,
                  {{"SpurNumber", 1.0, 1.0, 1000.0},
                   {"ReferencePowerLevel", 0.0, -200.0, 30.0},
                   {"CarrierFrequency", 1e9, 0.0, 26.5e9},
                   {"CarrierChannelWidth", 5e6, 1e3, 1e9},
                   {"CarrierResolutionBandwidth", 30e3, 1.0, 10e6},
                   {"CarrierIntegrationBandwidth", 3.84e6, 1e3, 1e9},
                   {"CarrierThreshold", -40.0, -200.0, 30.0}},
                  {{"Reset", false}},
                  {{"ShowLimits", Names(kWhichLimitsNames), "Line"},
                   {"WhichRanges", Names(kWhichRangesNames), "Multi"},
                   {"SignalPath", Names(kSignalPathNames), "Auto"},
                   {"IncludeSpurs", Names(kWhichSpursNames), "All"},
                   {"PowerReference", Names(kPowerReferenceNames), "Carrier"},
                   {"CarrierDetector", MemberNames<DetectorType>(), "Average"},
                   {"NumberTracePoints", Names(kTracePointsNames), "Points801"}}),
      scale_(std::make_shared<SimSpuriousScale>(control, name + ".Scale")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      trace_(std::make_shared<SimSpuriousTrace>(control, name + ".TraceParameters")),
      ranges_(std::make_shared<SimSpuriousRanges>(control, name + ".Ranges")) {
  // As for a range's FilterBandwidth, the automatic state has no place in the table and is
  // switched on here.
  OwnNumeric("CarrierResolutionBandwidth").SetAuto(true);
}

// Does for a whole sub-object what Reached does for a single setting: null when the control lists
// its full name as missing. The object still exists and keeps its state.
template <class T>
std::shared_ptr<T> SimSpuriousParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}
std::shared_ptr<ISpuriousScaleParameters> SimSpuriousParameters::Scale() {
  return Unless(scale_);
}
std::shared_ptr<Shared::IGraphParameters> SimSpuriousParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::ShowLimits() {
  return Choice("ShowLimits");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::WhichRanges() {
  return Choice("WhichRanges");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::SignalPath() {
  return Choice("SignalPath");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::IncludeSpurs() {
  return Choice("IncludeSpurs");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::PowerReference() {
  return Choice("PowerReference");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::CarrierDetector() {
  return Choice("CarrierDetector");
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpuriousParameters::NumberTracePoints() {
  return Choice("NumberTracePoints");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::SpurNumber() {
  return Numeric("SpurNumber");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::ReferencePowerLevel() {
  return Numeric("ReferencePowerLevel");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::CarrierFrequency() {
  return Numeric("CarrierFrequency");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::CarrierChannelWidth() {
  return Numeric("CarrierChannelWidth");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::CarrierResolutionBandwidth() {
  return Numeric("CarrierResolutionBandwidth");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::CarrierIntegrationBandwidth() {
  return Numeric("CarrierIntegrationBandwidth");
}
std::shared_ptr<Shared::INumericParameter> SimSpuriousParameters::CarrierThreshold() {
  return Numeric("CarrierThreshold");
}
// Hands out the flag parameter; calling this changes no setting.
std::shared_ptr<Shared::IBooleanParameter> SimSpuriousParameters::Reset() {
  return Boolean("Reset");
}
std::shared_ptr<ISpuriousTraceParameters> SimSpuriousParameters::TraceParameters() {
  return Unless(trace_);
}
// May be null, so callers must test the result before using the collection.
std::shared_ptr<ISpuriousMeasurementRangeCollection> SimSpuriousParameters::Ranges() {
  return Unless(ranges_);
}
// Skips the missing check and returns the concrete type, giving access to members such as the
// snapshot from Ranges() even when the interface accessor above returns null.
std::shared_ptr<SimSpuriousRanges> SimSpuriousParameters::SimRanges() const {
  return ranges_;
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation
