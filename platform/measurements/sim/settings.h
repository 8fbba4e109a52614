// Makers of the simulated settings that the measurement simulations share.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/parameters.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

template <std::size_t N>
std::shared_ptr<Kestra::Simulation::SimEnumParameter> Enumeration(
    const std::shared_ptr<Kestra::Simulation::SimControl>& control, const std::string& name,
    const char* const (&members)[N], const char* value) {
  return std::make_shared<Kestra::Simulation::SimEnumParameter>(
      control, name, std::vector<std::string>(std::begin(members), std::end(members)), value);
}

inline std::shared_ptr<Kestra::Simulation::SimNumericParameter> Numeric(
    const std::shared_ptr<Kestra::Simulation::SimControl>& control, const std::string& name, double value,
    double minimum, double maximum) {
  return std::make_shared<Kestra::Simulation::SimNumericParameter>(control, name, value, minimum, maximum);
}

inline std::shared_ptr<Kestra::Simulation::SimBooleanParameter> Boolean(
    const std::shared_ptr<Kestra::Simulation::SimControl>& control, const std::string& name, bool value) {
  return std::make_shared<Kestra::Simulation::SimBooleanParameter>(control, name, value);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
