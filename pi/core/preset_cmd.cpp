// The preset command of the basic command set.
#include "basic_handlers.h"

#include "solvane/cabase.h"
#include "srun/eeinfo.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;

void rstCA2(HandlerContext& c) {
  CABase::CA.SystemReset(c.status);
  c.status.setSuccess();
}
