// The simulated application that quorva serves remote control for.
#pragma once

#include <memory>

#include "kestra/sim/client.h"

namespace quorva {

// The default scenario: the application with the analyses that the command sets reach, each
// producing results from a simulated acquisition.
std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> MakeDefaultScenario();

}  // namespace quorva
