// Interfaces that the test plug-ins implement.
#pragma once

#include <string>

namespace KestraTest {

class IGreeter {
 public:
  static constexpr const char* PluginInterfaceName = "KestraTest.IGreeter";
  // The virtual destructor lets an implementation be destroyed through a pointer to this
  // interface, which the derived class's own destructor needs to run.
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};

class ICounter {
 public:
  static constexpr const char* PluginInterfaceName = "KestraTest.ICounter";
  virtual ~ICounter() = default;
  virtual int Next() = 0;
};

}  // namespace KestraTest
