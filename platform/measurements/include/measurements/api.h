// Visibility of the measurement objects: their interfaces and simulated classes are exported by
// their libraries (libHalden, libMovrane) so that every deliverable sees one definition of each
// type.
#pragma once

#define HALDEN_API __attribute__((visibility("default")))
// The same for the digitizer source objects of libFerrolt.
#define FERROLT_API __attribute__((visibility("default")))
// The same for the pulse analysis objects of libPelgrin.
#define PELGRIN_API __attribute__((visibility("default")))
// The same for the digital demodulation objects of libMovrane.
#define MOVRANE_API __attribute__((visibility("default")))
