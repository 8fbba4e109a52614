// The phosphor spectrum headers with behaviour of their own: the marker's trace, marker to
// centre, the line traces and the bitmap, the audio gain.
#include <bit>
#include <cstdint>
#include <limits>
#include <span>

#include "lmsa_family.h"

namespace Orvanta::RF::Pelvane::Measurements::LMSA {

namespace {

// The cells of the matrix as Cell (float densities or 16-bit counts) in one block. The caller
// holds the matrix's lock.
template <class Cell>
void AppendCells(const ILMSABitmapResult& matrix, ParseStatusSrun& status, DTOListSrun* out) {
  static_assert(std::endian::native == std::endian::little, "the bitmap block holds little-endian cells");
  std::span<const Cell> cells;
  matrix.GetReadOnlyReferenceToValue(cells);
  if (cells.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / sizeof(Cell)) {
    status.setError(200, "Bitmap is too large to answer");
    return;
  }
  CABase::CA.OutputBlock(cells.data(), static_cast<int>(cells.size() * sizeof(Cell)), status, out);
}

// Trace 1 to 4 as float Y values, 5 the bitmap. Without the measurement the core's "Measurement
// not running" stands; a READ whose wait for complete results fails answers nothing but the
// wait's error.
void AnswerTrace(HandlerContext& c, unsigned trace, ResultQuery query) {
  const auto measurement = lmsa(c);
  if (!measurement) return;
  const auto results = measurement->Results();
  const auto bitmap = trace == Bitmap ? results->LMSAMatrix() : nullptr;
  const auto line = trace == Bitmap ? nullptr : LMSAGlobals::GetResult(*results, trace);
  if (!bitmap && !line) {
    c.status.setError(200, "Trace not found");
    return;
  }
  if (query == ResultQuery::Read && !CABase::CA.PerformRead(c.status)) return;
  if (bitmap) {
    OutputBitmapResult(*bitmap, c.status, c.responses);
  } else {
    CABase::CA.OutputWaveformResult(*line, Shared::YMaximum, c.status, c.responses);
  }
}

int MarkerNumber(HandlerContext& c) {
  return static_cast<int>(KeywordSuffix(c.header, LMSAGlobals::MarkerKeyword));
}

}  // namespace

void setLMSAMarkerTrace(HandlerContext& c) {
  CABase::CA.SetMarkerTrace(LMSAGlobals::MeasurementId, MarkerNumber(c), LMSAGlobals::MapTraceSelection,
                            c.parameters, c.status);
}

void queryLMSAMarkerTrace(HandlerContext& c) {
  CABase::CA.QueryMarkerTrace(LMSAGlobals::MeasurementId, MarkerNumber(c), LMSAGlobals::MapTraceSelection,
                              c.responses, c.status);
}

void setLMSAMarkerCenter(HandlerContext& c) {
  if (!lmsa(c)) return;
  const auto marker = LMSAGlobals::GetMarkerParameter(c.status, MarkerNumber(c));
  if (!marker) return;
  if (const auto center = centerFrequency(c))
    CABase::CA.SetNumericParameter(
        center, CABase::GetMarkerXValue(*marker, Shared::IXDomainDescription::Frequency), c.status);
}

void fetchTrace(HandlerContext& c, ResultQuery query) {
  AnswerTrace(c, KeywordSuffix(c.header, LMSAGlobals::ResultKeyword), query);
}

void fetchTraceLegacy(HandlerContext& c, unsigned trace, ResultQuery query) {
  AnswerTrace(c, trace, query);
}

void OutputBitmapResult(ILMSABitmapResult& matrix, ParseStatusSrun& status, DTOListSrun* out) {
  const auto lock = matrix.GetLock();
  if (matrix.DensityMode()) {
    AppendCells<float>(matrix, status, out);
  } else {
    AppendCells<std::uint16_t>(matrix, status, out);
  }
}

void setAudioGain(HandlerContext& c) {
  const int gain = CABase::CA.InputInteger(c.parameters);
  if (const auto parameter = audioGain(c)) CABase::CA.SetNumericParameter(parameter, gain, c.status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::LMSA
