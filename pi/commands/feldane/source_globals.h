// What the digitizer source family shares: the detector-mode map, the lookups of the acquisition
// source, its settings and records, and the handlers of its own. Every lookup reports 200 with its
// text and answers null; a handler then reports its own text over it.
#pragma once

#include <memory>

#include "measurements/digitizer_source.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"

namespace PelvaneSources {

using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
namespace Digitizer = Orvanta::RF::Pelvane::DigitizerSource;
namespace Shared = Orvanta::RF::Kestra::Shared;

// The acquisition parameter a detector-parameter header reads or writes.
enum class AcqParameters : int { Span, Seconds, Samples, CapacitySamples, CapacitySeconds, UsedPercent };

class SourceGlobals {
 public:
  static const EnumMappings MapDetectorMode;

  static std::shared_ptr<Digitizer::IAcqSource> GetAcqSource(ParseStatusSrun& status);
  static std::shared_ptr<Digitizer::IRFInputSourceSettingsInternal> GetRFSettings(ParseStatusSrun& status);
  static std::shared_ptr<Digitizer::IAcquisitionParametersInternal> GetAcqParams(ParseStatusSrun& status);
  static std::shared_ptr<Digitizer::IDataSource> GetSource(ParseStatusSrun& status);
  static std::shared_ptr<Shared::IRecordSetCollection> GetRecordCollection(ParseStatusSrun& status);
  // The one real-time record of record set `id` (-1 the latest).
  static std::shared_ptr<Shared::IRecord> GetRecord(int id, ParseStatusSrun& status);
};

// ---- Roots of the getters: the acquisition parameters, with the texts of their headers ----
std::shared_ptr<Digitizer::IAcquisitionParametersInternal> acquisitionParameters(HandlerContext& c);
std::shared_ptr<Digitizer::IAcquisitionParametersInternal> detectorParameters(HandlerContext& c);

// ---- Handlers ----
void fetchRecordIDS(HandlerContext& c);
void fetchRecordIQDATA(HandlerContext& c);
void fetchRecordHeader(HandlerContext& c);
void setChannel(HandlerContext& c);
void getChannel(HandlerContext& c);
void setDetectorParams(HandlerContext& c, AcqParameters selector);
void queryDetectorParams(HandlerContext& c, AcqParameters selector);

}  // namespace PelvaneSources
