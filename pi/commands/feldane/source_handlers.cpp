// The digitizer source family's own handlers: the stored records, the input channel and the
// detector parameters, which depend on the detector mode.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "solvane/cabase.h"
#include "source_family.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"

namespace PelvaneSources {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

namespace {

// Answers the digitizer commands by fetching objects through SourceGlobals, checking them, and
// writing values to the responses or an error to the status. Record queries go from a record id to
// the record and its data settings, whose sample count bounds the I/Q range sent back. Channel
// commands translate between an input's name and its index in the settings' list. Detector writes
// first ask whether the detector mode allows them, while detector queries skip that check.
// Handlers return as soon as a needed object is missing, leaving the error in the status.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The record's acquisition settings, or null with 200 `text`.
std::shared_ptr<Digitizer::IRFInputDataSettings> DataSettingsOf(Shared::IRecord& record,
                                                                ParseStatusSrun& status, const char* text) {
  return Required(std::dynamic_pointer_cast<Digitizer::IRFInputDataSettings>(record.GetDataSettingsObject()),
                  status, text);
}

// The pairs a query asks for: the whole record, or the range of its two further parameters, clipped
// to the record.
struct PairRange {
  // Zero-based offset of the first pair; count is a number of pairs, not the index of the last
  // one.
  long long first = 0;
  long long count = 0;
};

// Both ends of the requested range are inclusive. With 1000 samples, 10 to 19 gives first 10 and
// count 10; 990 to 2000 gives first 990 and a count cut to 10. A negative begin starts at 0, so -5
// to 9 gives the ten pairs 0 to 9.
PairRange RangeOf(HandlerContext& c, std::uint32_t samples) {
  PairRange range{0, samples};
  if (c.parameters->size() > 1) {
    const long long first = CABase::CA.InputInteger(c.parameters, 1);
    const long long last = CABase::CA.InputInteger(c.parameters, 2);
    range.first = first < 0 ? 0 : std::min(first, last);
    range.count = std::min(last - range.first + 1, static_cast<long long>(samples));
  }
  // Must come before the clamp: with first at most samples, the upper bound cannot fall below 0,
  // which std::clamp requires. For 1500 to 1600 of 1000 samples, first becomes 1000 and count 0.
  range.first = std::min(range.first, static_cast<long long>(samples));
  range.count = std::clamp(range.count, 0LL, static_cast<long long>(samples) - range.first);
  return range;
}

// The member of the acquisition parameters that `selector` names.
std::shared_ptr<Shared::IReadOnlyNumericSetting> Selected(
    Digitizer::IAcquisitionParametersInternal& parameters, AcqParameters selector) {
  // The members are returned as read-only settings, which is enough for queries; setDetectorParams
  // casts the result back before writing.
  switch (selector) {
    case AcqParameters::Span:
      return parameters.AcquisitionSpan();
    case AcqParameters::Seconds:
      return parameters.AcquisitionLength();
    case AcqParameters::Samples:
      return parameters.AcquisitionSamples();
    case AcqParameters::CapacitySamples:
      return parameters.MemoryCapacitySamples();
    case AcqParameters::CapacitySeconds:
      return parameters.MemoryCapacitySeconds();
    case AcqParameters::UsedPercent:
      return parameters.MemoryUsedPercent();
  }
  // Reached only by a selector value outside the enumerators, since each of them returns above.
  return nullptr;
}

// Why the detector mode refuses a write of `selector`, or null when it allows it.
const char* ModeRefusal(const std::string& mode, AcqParameters selector) {
  using Digitizer::AcqControl;
  // Compares by name, using the enumerator as index, so kAcqControlNames must keep the order of
  // AcqControl.
  const auto is = [&mode](AcqControl member) {
    return mode == Digitizer::kAcqControlNames[static_cast<int>(member)];
  };
  // AUTO refuses every selector. The other two modes each refuse one: BWSamples refuses Seconds
  // but lets Samples and Span through, and BWLength refuses Samples but lets Seconds and Span
  // through.
  if (is(AcqControl::Auto)) return "Can't set value while Detector Mode is in AUTO";
  if (selector == AcqParameters::Seconds && is(AcqControl::BWSamples))
    return "Can't set value while Detector Mode is SAMPles";
  if (selector == AcqParameters::Samples && is(AcqControl::BWLength))
    return "Can't set value while Detector Mode is LENGth";
  return nullptr;
}

}  // namespace

std::shared_ptr<Digitizer::IAcquisitionParametersInternal> acquisitionParameters(HandlerContext& c) {
  return Required(SourceGlobals::GetAcqParams(c.status), c.status, "Acquisition parameters are unavailable");
}

// Looks up the same object as acquisitionParameters; only the error text differs.
std::shared_ptr<Digitizer::IAcquisitionParametersInternal> detectorParameters(HandlerContext& c) {
  return Required(SourceGlobals::GetAcqParams(c.status), c.status, "Cannot access Detector Mode");
}

void fetchRecordIDS(HandlerContext& c) {
  const auto collection = SourceGlobals::GetRecordCollection(c.status);
  if (!collection) return;
  const auto latest = collection->GetLatestRecordSet();
  // The latest set decides both answers: without one the reply is -1, -1, and FirstRecordSet is
  // not asked.
  CABase::CA.OutputInteger(latest ? collection->FirstRecordSet() : -1, c.status, c.responses);
  CABase::CA.OutputInteger(latest ? latest->ID() : -1, c.status, c.responses);
}

void fetchRecordIQDATA(HandlerContext& c) {
  // Checked before parameter 0 is read as the record id.
  if (c.parameters->size() < 1) {
    c.status.setError(200, "Use <RECORD ID [,Begin IQ PAIR,End IQ PAIR]");
    return;
  }
  const auto record = Required(SourceGlobals::GetRecord(CABase::CA.InputInteger(c.parameters, 0), c.status),
                               c.status, "Record not found");
  if (!record) return;
  const auto settings = DataSettingsOf(*record, c.status, "Record DataSettings not found");
  if (!settings) return;
  // The settings are needed before the data because their sample count limits the range.
  const PairRange range = RangeOf(c, settings->AcquisitionSamples());
  Shared::IQArray pairs;
  if (auto* data = dynamic_cast<Shared::IIQData*>(record.get())) {
    data->GetData2(range.first, range.count, pairs);
  } else {
    // Unlike the failures above, this one leaves the handler as an exception and sets no status
    // itself.
    throw std::runtime_error("The record holds no IQ data");
  }
  std::vector<float> values;
  values.reserve(2 * pairs.size());
  // Interleaves the pairs as I, Q, I, Q, so the block holds two floats per pair.
  for (const Shared::IQPair& pair : pairs) values.insert(values.end(), {pair.I, pair.Q});
  // The length is in bytes, not values: 10 pairs make 20 floats, or 80 bytes with four-byte
  // floats.
  CABase::CA.OutputBlock(values.data(), static_cast<int>(values.size() * sizeof(float)), c.status,
                         c.responses);
}

void fetchRecordHeader(HandlerContext& c) {
  const auto record = Required(SourceGlobals::GetRecord(CABase::CA.InputInteger(c.parameters), c.status),
                               c.status, "Record not found");
  if (!record) return;
  // Separates two failures: no settings object at all is reported as "Record not found", one of
  // another type by the next step's text.
  if (!Required(record->GetDataSettingsObject(), c.status, "Record not found")) return;
  const auto settings = DataSettingsOf(*record, c.status, "IRFInputDataSettings not found");
  if (!settings) return;
  // The fifth item repeats the first: controllers read the answer by position.
  for (const double value :
       {settings->AcquisitionBandwidth(), settings->SamplingFrequency(),
        static_cast<double>(settings->AcquisitionSamples()), settings->CenterFrequency(),
        settings->AcquisitionBandwidth(), settings->ReferenceLevel(), record->TriggerPosition()})
    CABase::CA.OutputDouble(value, c.status, c.responses);
  // Follows the seven numbers above, so the timestamp is the eighth item and the id the ninth;
  // inserting a value earlier would shift both.
  CABase::CA.OutputString(record->Timestamp(), c.status, c.responses);
  CABase::CA.OutputInteger(record->QuillmarkID(), c.status, c.responses);
}

void setChannel(HandlerContext& c) {
  const std::string wanted = Capitals(CABase::CA.InputString(c.parameters));
  const auto settings =
      Required(SourceGlobals::GetRFSettings(c.status), c.status, "Acquisition parameters are unavailable");
  if (!settings) return;
  const auto inputs = settings->Inputs();
  // The setting stores the position in the input list, not the name. Both names are compared in
  // capitals, and the first match wins.
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    if (Capitals(inputs[index]) != wanted) continue;
    CABase::CA.SetNumericParameter(settings->SelectedInput(), static_cast<double>(index), c.status);
    return;
  }
  c.status.setError(200, "Invalid Channel selection");
}

void getChannel(HandlerContext& c) {
  const auto settings =
      Required(SourceGlobals::GetRFSettings(c.status), c.status, "Acquisition parameters are unavailable");
  if (!settings) return;
  const auto inputs = settings->Inputs();
  const auto selected = settings->SelectedInput();
  const double index = selected ? selected->Value() : -1.0;
  // Written as a negated range test so that NaN is refused too. It also protects the cast below:
  // with two inputs, 2.0 is refused, while 1.0 picks the second.
  if (!(index >= 0 && index < static_cast<double>(inputs.size()))) {
    c.status.setError(200, "Selected input does not exist");
    return;
  }
  CABase::CA.OutputString(inputs[static_cast<std::size_t>(index)], c.status, c.responses);
}

void setDetectorParams(HandlerContext& c, AcqParameters selector) {
  const double value = CABase::CA.InputDouble(c.parameters);
  const auto parameters =
      Required(SourceGlobals::GetAcqParams(c.status), c.status, "Unable to access Detector Parameters.");
  if (!parameters) return;
  const auto mode = parameters->AcquisitionControl();
  // The mode is checked before the setting is looked up, so a refused write leaves the parameters
  // untouched.
  if (const char* refusal = ModeRefusal(mode ? mode->ValueString() : "", selector)) {
    c.status.setError(200, refusal);
    return;
  }
  // The cast finds out whether the selected member can be written; only then is the value passed
  // on.
  const auto setting = std::dynamic_pointer_cast<Shared::INumericSetting>(Selected(*parameters, selector));
  if (setting) CABase::CA.SetNumericParameter(setting, value, c.status);
}

// Does not consult the detector mode, so values that AUTO protects from writing can still be read.
void queryDetectorParams(HandlerContext& c, AcqParameters selector) {
  const auto parameters =
      Required(SourceGlobals::GetAcqParams(c.status), c.status, "Unable to access Detector Parameters.");
  if (!parameters) return;
  const auto setting =
      Required(Selected(*parameters, selector), c.status, "Unable to access Detector Parameters.");
  if (setting) CABase::CA.OutputDouble(setting->Value(), c.status, c.responses);
}

}  // namespace PelvaneSources
