// Marks the classes and functions that libTessadyn.so exports; everything else stays hidden.
#pragma once

#define DSPL_API __attribute__((visibility("default")))
