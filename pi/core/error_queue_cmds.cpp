// The error-queue queries of the basic command set, on the queue of the processor that runs them.
#include "basic_handlers.h"
#include "error_queue.h"
#include "srun/cp.h"

void querySystErr(HandlerContext& c) {
  AnswerNextError(*c.processor->errorSystem(), c.driver, c.responses, c.status);
}

void querySystErrAll(HandlerContext& c) {
  AnswerAllErrors(*c.processor->errorSystem(), c.driver, c.responses, c.status);
}

void querySystErrCode(HandlerContext& c) {
  AnswerNextCode(*c.processor->errorSystem(), c.driver, c.responses, c.status);
}

void querySystErrCodeAll(HandlerContext& c) {
  AnswerAllCodes(*c.processor->errorSystem(), c.driver, c.responses, c.status);
}

void querySystErrCount(HandlerContext& c) {
  AnswerErrorCount(*c.processor->errorSystem(), c.responses, c.status);
}
