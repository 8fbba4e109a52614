// Makers of the simulated settings that the measurement simulations share, and the result
// collection of a display.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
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

// A numeric setting of a display's table: its member, first value and range.
struct NumericSetting {
  const char* member;
  double value, minimum, maximum;
};

// The numeric settings "<owner>.<member>" of `table`, in its order.
template <std::size_t N>
std::array<std::shared_ptr<Kestra::Simulation::SimNumericParameter>, N> Numerics(
    const std::shared_ptr<Kestra::Simulation::SimControl>& control, const std::string& owner,
    const NumericSetting (&table)[N]) {
  std::array<std::shared_ptr<Kestra::Simulation::SimNumericParameter>, N> numerics;
  for (std::size_t i = 0; i < N; ++i)
    numerics[i] =
        Numeric(control, owner + "." + table[i].member, table[i].value, table[i].minimum, table[i].maximum);
  return numerics;
}

// The analysis's result collection `identifier`: the one an earlier run of the display added, so
// that a display opened again and again does not add collections, or a new one.
inline std::shared_ptr<Kestra::Simulation::SimResultsCollection> DisplayCollection(
    Kestra::Simulation::SimAnalysisParameters& parameters, const std::string& identifier,
    long long completionDelayMilliseconds) {
  const std::string name = parameters.SimObject::Name() + ".results." + identifier;
  for (const auto& collection : parameters.Collections()) {
    if (collection->SimObject::Name() != name) continue;
    collection->SetCompletionDelay(completionDelayMilliseconds);
    return collection;
  }
  return parameters.AddResultsCollection(identifier, true, completionDelayMilliseconds);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
