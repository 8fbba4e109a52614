// The digitizer source family's map and lookups.
#include "source_globals.h"

#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace PelvaneSources {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

// Finds the objects the digitizer handlers work on by walking from the selected analysis chain to
// its RF input source, and from there along one of two branches. One branch leads through the
// settings to the acquisition parameters, the other through the data source to the record
// collection and a single record. Each lookup calls the one before it, passes a null result on,
// and reports status 200 with a text for the step that failed.
const EnumMappings SourceGlobals::MapDetectorMode{
    {"AUTO", "Auto"}, {"SAMPles", "BWSamples"}, {"LENGth", "BWLength"}};

std::shared_ptr<Digitizer::IAcqSource> SourceGlobals::GetAcqSource(ParseStatusSrun& status) {
  const auto chain =
      Required(CABase::CA.GetSelectedAnalysisChain(status), status, "Analysis chain unavailable");
  if (!chain) return nullptr;
  const auto sources = chain->Sources();
  if (!sources) {
    status.setError(200, "Sources Parameters unavailable");
    return nullptr;
  }
  // The first element of the RF input type settles the search. If its instance is missing or of
  // another kind, the answer is "source not found" and later elements are not tried; the error
  // after the loop is for a list without that type.
  for (const auto& element : *sources) {
    if (element.AcquisitionSourceType != Digitizer::kRFInputSourceType) continue;
    const auto system = CABase::CA.GetSystem();
    const auto instance = system ? system->Sources().GetSourceInstance(element.ID) : nullptr;
    return Required(std::dynamic_pointer_cast<Digitizer::IAcqSource>(instance), status, "source not found");
  }
  status.setError(200, "RFInputSource not available");
  return nullptr;
}

std::shared_ptr<Digitizer::IRFInputSourceSettingsInternal> SourceGlobals::GetRFSettings(
    ParseStatusSrun& status) {
  const auto source = GetAcqSource(status);
  return Required(source ? source->Settings() : nullptr, status, "Internal DigitizerSource error");
}

std::shared_ptr<Digitizer::IAcquisitionParametersInternal> SourceGlobals::GetAcqParams(
    ParseStatusSrun& status) {
  const auto settings = GetRFSettings(status);
  return Required(settings ? settings->AcquisitionSettings() : nullptr, status,
                  "Internal DigitizerSource error");
}

std::shared_ptr<Digitizer::IDataSource> SourceGlobals::GetSource(ParseStatusSrun& status) {
  const auto source = GetAcqSource(status);
  return Required(source ? source->DataSrc() : nullptr, status, "Internal DigitizerSource error");
}

std::shared_ptr<Shared::IRecordSetCollection> SourceGlobals::GetRecordCollection(ParseStatusSrun& status) {
  // A missing source passes through Required twice, here and in GetSource, before the collection
  // is asked for.
  const auto source = Required(GetSource(status), status, "Source is unavailable");
  return Required(source ? source->GetDataSetObject() : nullptr, status, "Record Collection not found");
}

std::shared_ptr<Shared::IRecord> SourceGlobals::GetRecord(int id, ParseStatusSrun& status) {
  const auto collection = GetRecordCollection(status);
  if (!collection) return nullptr;
  // Only -1 selects the latest set; other ids go to GetRecordSet as they are.
  const auto set = Required(id == -1 ? collection->GetLatestRecordSet() : collection->GetRecordSet(id),
                            status, "Record Set not found");
  if (!set) return nullptr;
  const auto records = set->Records();
  if (records.empty()) {
    status.setError(200, "No records available.");
    return nullptr;
  }
  // The empty case has returned above, so records[0] exists here. A set of two records is refused
  // even if both are real-time.
  if (records.size() > 1 || !records[0] || !records[0]->RealTime()) {
    status.setError(200, "Query available only in Real-Time mode.");
    return nullptr;
  }
  return records[0];
}

}  // namespace PelvaneSources
