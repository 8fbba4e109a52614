// The filter block: the measurement and reference filters, the user filter tables and the
// correction response, each held as a 2048-point complex frequency response.
#pragma once

#include "engine_limits.h"
#include "filter_shapes.h"

namespace varnok {

// A designed response on the 2048-point FFT grid whose full width is the design rate times the
// symbol rate: bin 0 is 0 Hz, bins 1..1023 positive and 1025..2047 negative frequencies.
struct FilterResponse {
  const FilterShape* shape;  // nullptr: no filter
  double parameter;          // roll-off or BT
  double designRate;         // samples per symbol of the design grid
  double re[kResponseSize];
  double im[kResponseSize];
};

// The inverse of the channel's frequency response, on the grid of the input sampling rate.
struct CorrectionResponse {
  bool on;
  double re[kResponseSize];
  double im[kResponseSize];
};

struct FilterBlock {
  double samplingInterval;
  double symbolPeriod;
  FilterResponse measurement;
  FilterResponse reference;
  FilterResponse smoothedReference;  // the reference pulse convolved with a one-symbol rectangle
  bool useSmoothedReference;         // read by the reference syntheses
  UserFilterTable measurementUser;
  UserFilterTable referenceUser;
  CorrectionResponse correction;
};

FilterBlock& filterBlock();

// Both need the block's sampling interval and symbol period; -1 without them (nothing changes)
// or for an unknown name (the filter becomes none). A null name counts as the empty name.
int setMeasurementFilter(const char* name, double parameter);
int setReferenceFilter(const char* name, double parameter);

// Redesign with the stored shape and parameter when the design rate has changed; called before
// every use of the filter. Does nothing while the block lacks interval or period.
void redesignMeasurementFilter();
void redesignReferenceFilter();

// The response that the reference syntheses use: the smoothed copy while selected.
const FilterResponse& activeReference();

// -1 unless 1 <= count <= 1024 and step > 0 (the previous table stays). im may be null (zeros).
int loadUserFilter(UserFilterTable& table, const double* re, const double* im, double step, int count);

// Both arrays null: correction off. Else -1 for a count that is not accepted (the previous
// correction stays).
int setCorrectionTable(const double* magnitudeDb, const double* phaseDegrees, int count);

}  // namespace varnok
