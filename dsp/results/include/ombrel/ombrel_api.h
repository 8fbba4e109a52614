#pragma once

// Marks what libOmbrel.so exports; everything else in the library stays hidden.
#define OMBREL_API __attribute__((visibility("default")))
