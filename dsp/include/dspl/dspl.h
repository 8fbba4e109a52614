// Everything the library offers.
#pragma once

#include "dspl/allocation.h"
#include "dspl/bit_vector.h"
#include "dspl/checksum.h"
#include "dspl/complex.h"
#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/interpolation.h"
#include "dspl/iqk_reader.h"
#include "dspl/mat_files.h"
#include "dspl/math_utils.h"
#include "dspl/matrices.h"
#include "dspl/mgraph.h"
#include "dspl/timer.h"
#include "dspl/unit_test_recorder.h"
#include "dspl/utilities.h"
#include "dspl/vectors.h"
