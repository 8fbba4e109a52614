// Kept entry points of the older bus-server interface.
#include "bus_interface.h"
#include "solvane/pi_native_wrapper.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

void PiNativeWrapper::GpibInit() {}
void PiNativeWrapper::GpibRun() {}
void PiNativeWrapper::VirtualGpibInit() {}
void PiNativeWrapper::GPIBShutdown() {}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll

void gpibSetGPIBPrimaryAddress(std::uint16_t) {}
