// The error-queue answers. Every query that takes records removes them; the ALL forms count the
// released records once, before the first is taken. A refused append leaves the list's error on
// the status and ends the answer; what was appended before stays.
#include "error_queue.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/numericdto.h"
#include "srun/statushand.h"
#include "srun/stringdto.h"

namespace {

constexpr const char* QueueEmptyText = "Queue empty - No events to report";

// A missing text reads as an empty one.
const char* TextOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// Appends a new response object the list then owns; false (object deleted) when refused.
bool AppendOwned(DTO* item, DTOListSrun* responses, ParseStatusSrun& status) {
  if (item == nullptr) {
    status.setError(225, "Out of memory");
    return false;
  }
  item->makeDynamic();
  responses->add(item, status);
  if (status.isSuccess()) return true;
  item->deleteSelf(1);
  return false;
}

bool AppendCode(int code, DTOListSrun* responses, ParseStatusSrun& status) {
  return AppendOwned(new (std::nothrow) NumericDTO(code, IntegerOutputSrun), responses, status);
}

bool AppendText(const char* text, int length, DTOListSrun* responses, ParseStatusSrun& status) {
  return AppendOwned(new (std::nothrow) StringBufDTO(text, length, 1, 1), responses, status);
}

// Formats into a bounded buffer: at most ErrorTextCapacity - 1 characters are kept.
struct ErrorText {
  char buffer[ErrorTextCapacity];
  int length = 0;

  template <class... Arguments>
  explicit ErrorText(const char* format, Arguments... arguments) {
    const int wanted = std::snprintf(buffer, sizeof buffer, format, arguments...);
    length = wanted < 0 ? 0 : (wanted < ErrorTextCapacity ? wanted : ErrorTextCapacity - 1);
    buffer[length] = '\0';
  }
};

// The received characters of a record without the line feed or carriage return that ended the
// program message: an answer never breaks a controller's line.
int CommandLength(const EEInfoSrun& record) {
  const char* text = TextOrEmpty(record.ternaryString());
  int length = static_cast<int>(std::strlen(text));
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  return length;
}

// "<primary><separator><secondary>,<received characters>".
ErrorText RecordText(const EEInfoSrun& record, char separator) {
  return ErrorText("%s%c%s,%.*s", TextOrEmpty(record.primaryString()), separator,
                   TextOrEmpty(record.secondaryString()), CommandLength(record),
                   TextOrEmpty(record.ternaryString()));
}

// One record taken off the queue (the no-events record when none is released). Records are
// filled in place: a record may point into its own text buffer, so it is never copied.
class TakenRecord {
 public:
  TakenRecord(StatusHandlerSrun& queue, DriverSrun* driver) { queue.getEvent(record_, driver); }
  TakenRecord(const TakenRecord&) = delete;
  TakenRecord& operator=(const TakenRecord&) = delete;
  const EEInfoSrun* operator->() const { return &record_; }
  const EEInfoSrun& operator*() const { return record_; }

 private:
  EEInfoSrun record_;
};

}  // namespace

void AnswerNextError(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                     ParseStatusSrun& status) {
  const bool queued = queue.numEvents() > 0;
  const TakenRecord record(queue, driver);
  const ErrorText text = queued ? RecordText(*record, ',') : ErrorText("%s", QueueEmptyText);
  if (AppendCode(record->errorCode(), responses, status))
    AppendText(text.buffer, text.length, responses, status);
}

void AnswerAllErrors(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                     ParseStatusSrun& status) {
  const int count = queue.numEvents();
  if (count == 0) {
    const TakenRecord record(queue, driver);
    const ErrorText text("%s;%s", TextOrEmpty(record->primaryString()), QueueEmptyText);
    if (AppendCode(record->errorCode(), responses, status))
      AppendText(text.buffer, text.length, responses, status);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const TakenRecord record(queue, driver);
    const ErrorText text = RecordText(*record, ';');
    if (!AppendCode(record->errorCode(), responses, status)) return;
    if (!AppendText(text.buffer, text.length, responses, status)) return;
  }
}

void AnswerNextCode(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                    ParseStatusSrun& status) {
  AppendCode(TakenRecord(queue, driver)->errorCode(), responses, status);
}

void AnswerAllCodes(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                    ParseStatusSrun& status) {
  const int count = queue.numEvents();
  for (int i = 0; i < (count > 0 ? count : 1); ++i) {
    if (!AppendCode(TakenRecord(queue, driver)->errorCode(), responses, status)) return;
  }
}

void AnswerErrorCount(StatusHandlerSrun& queue, DTOListSrun* responses, ParseStatusSrun& status) {
  AppendCode(queue.numEvents(), responses, status);
}
