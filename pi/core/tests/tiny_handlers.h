// The handlers of the test family Tiny: each records that it ran and with what; and the root of
// its getter, a device whose settings can be missing.
#pragma once

#include <memory>

#include "kestra/parameters.h"
#include "solvane/handlers.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;

struct TinyCalls {
  int sets = 0;
  int queries = 0;
  int modeConstant = 0;
  DTOListSrun* responses = nullptr;
};
extern TinyCalls tinyCalls;

void setValue(HandlerContext& c);
void queryValue(HandlerContext& c);
void setMode(HandlerContext& c, int constant);
void queryMode(HandlerContext& c);
// Throws what throwingWhat says: 0 a std::runtime_error("Tiny failed"), 1 an int.
extern int throwingWhat;
void throwing(HandlerContext& c);

namespace tiny {

struct Settings {
  std::shared_ptr<Orvanta::RF::Kestra::Shared::INumericParameter> span;
  std::shared_ptr<Orvanta::RF::Kestra::Shared::INumericParameter> Span() { return span; }
};
struct Device {
  std::shared_ptr<tiny::Settings> settings;
  std::shared_ptr<tiny::Settings> Settings() { return settings; }
};
// The device the getter starts from; null reports 200 "No device".
extern std::shared_ptr<Device> theDevice;
std::shared_ptr<Device> device(HandlerContext& c);

}  // namespace tiny
