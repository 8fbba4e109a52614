/*
 * Two flags carry the handshake; complete() clears both, so one request yields at most one event.
 */
#include "operationstate.h"

namespace brellink {

bool OperationState::complete() {
  if (!pending_) return false;
  pending_ = false;
  const bool due = eventRequested_;
  eventRequested_ = false;
  return due;
}

bool OperationState::requestCompletionEvent() {
  if (!pending_) return true;
  eventRequested_ = true;
  return false;
}

}  // namespace brellink
