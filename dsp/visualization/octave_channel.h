// The command channel to Octave's command-line interpreter, for the plotting classes.
#pragma once

#include <memory>

#include "dspl/mgraph.h"

namespace DSPL::detail {

// A channel to a newly started interpreter, or null when octave-cli is not installed or does
// not start.
std::unique_ptr<MatlabChannel> ConnectOctave();

}  // namespace DSPL::detail
