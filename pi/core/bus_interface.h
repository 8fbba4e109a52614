// A kept entry point of the older bus-server interface.
#pragma once

#include <cstdint>

// Takes the instrument's GPIB primary address; the bus server it fed is gone, so it does nothing.
void gpibSetGPIBPrimaryAddress(std::uint16_t address);
