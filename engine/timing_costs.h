// Costs of a candidate symbol instant (input samples from the region's first sample) over the
// symbols of the region; lower is better.
#pragma once

namespace varnok {

using TimingCost = double (*)(double instant, int symbols);

double amplitudeSpreadCost(double instant, int symbols);
double peakMinusMeanCost(double instant, int symbols);
double phaseStepCost(double instant, int symbols);
double fskEyeCost(double instant, int symbols);
double fskLevelClusterCost(double instant, int symbols);
double askTransitionCost(double instant, int symbols);

// True when the PSK phase steps at the instant all lie within one decision sector.
bool phaseStepsStable(double instant, int symbols);

}  // namespace varnok
