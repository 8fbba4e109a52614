// What the core's test plug-ins share: each registration function writes "<family> <package>"
// to the command trace when the host calls it back, so a test can read the order of
// registration.
#pragma once

#include <string>

#include "kestra/trace.h"

inline void Registered(const char* family, int package) {
  Orvanta::RF::Kestra::Shared::Trace::GPIBCommands().Trace(std::string(family) + " " +
                                                           std::to_string(package));
}
