// The operation-complete handshake of the server thread: whether an overlapped operation is
// pending, and whether *OPC waits to set the operation-complete event when it ends.
#pragma once

namespace brellink {

class OperationState {
 public:
  void setPending() { pending_ = true; }
  // Ends the pending operation. True when *OPC was waiting for it: the operation-complete
  // event is due now. A completion without a pending operation does nothing.
  bool complete();
  bool pending() const { return pending_; }
  // *OPC: true when nothing is pending and the event is due at once; otherwise the event
  // waits for the completion.
  bool requestCompletionEvent();
  // *CLS and *RST: a waiting *OPC is forgotten.
  void cancelCompletionEvent() { eventRequested_ = false; }
  // The controller left: the next one finds nothing pending and no waiting *OPC. A completion
  // of the forgotten operation arriving later does nothing.
  void forget() { pending_ = eventRequested_ = false; }

 private:
  bool pending_ = false;
  bool eventRequested_ = false;
};

}  // namespace brellink
