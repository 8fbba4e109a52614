// The carrier frequency search of the synchronisation passes (not FSK).
#pragma once

namespace varnok {

// Frequency error, radians per symbol, at the context's timing over `symbols` symbols.
double carrierSearch(int symbols);

}  // namespace varnok
