// The simulated application that quorva serves remote control for, built from a scenario file.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "kestra/sim/client.h"

namespace quorva {

// A scenario file that cannot be used; the message names the file, the line and the key.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The default scenario's file, installed beside the program.
std::filesystem::path DefaultScenarioFile();

// Builds the application that the scenario file describes (its format is documented in the
// default scenario's file); throws ScenarioError.
std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> LoadScenario(
    const std::filesystem::path& file);

}  // namespace quorva
