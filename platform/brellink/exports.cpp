// The host's exports: the functions and the data item through which the package's
// libraries reach the host.
#include <sys/eventfd.h>

#include "brellink/brellink.h"
#include "host.h"

int pkgShutdownEvent = eventfd(0, EFD_CLOEXEC);

bool PiGrammarAdd(PiGrammarFunction registration) {
  return brellink::Host::instance().addGrammar(registration);
}

void AILReportError(int code, const char* text) {
  brellink::Host::instance().reportError(code, text != nullptr ? text : "");
}

void AILsetOperationPending(int) {
  brellink::Host::instance().setOperationPending();
}

void AILsetOperationComplete(int) {
  brellink::Host::instance().setOperationComplete();
}
