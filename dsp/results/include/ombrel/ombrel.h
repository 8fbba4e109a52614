#pragma once

// The public interface of libOmbrel.so: result types shared by the DSP side, the application
// and the RF command set.
#include "ombrel/ccdf_blocks.h"
#include "ombrel/enum_table.h"
#include "ombrel/gprf_enumerations.h"
