// The error-queue queries of the basic command set, on the queue of the processor that runs them.
#include "basic_handlers.h"
#include "error_queue.h"
#include "srun/cp.h"

void querySystErr(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver, HeaderSrun&,
                  ParseStatusSrun& status) {
  AnswerNextError(*processor->errorSystem(), driver, responses, status);
}

void querySystErrAll(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver, HeaderSrun&,
                     ParseStatusSrun& status) {
  AnswerAllErrors(*processor->errorSystem(), driver, responses, status);
}

void querySystErrCode(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver,
                      HeaderSrun&, ParseStatusSrun& status) {
  AnswerNextCode(*processor->errorSystem(), driver, responses, status);
}

void querySystErrCodeAll(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver,
                         HeaderSrun&, ParseStatusSrun& status) {
  AnswerAllCodes(*processor->errorSystem(), driver, responses, status);
}

void querySystErrCount(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                       ParseStatusSrun& status) {
  AnswerErrorCount(*processor->errorSystem(), responses, status);
}
