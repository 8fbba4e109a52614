// The error-queue answers read from a real status handler: the empty queue, three events, the
// two text formats, the cut at 1023 characters and missing texts.
#include <gtest/gtest.h>

#include <string>

#include "error_queue.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/statushand.h"
#include "srun_testing/testdriver.h"

namespace {

// Tests follow one order: report() the events, release() them, then read them through answer() or
// count(). Reading an answer takes events out of the queue, whereas count() leaves them there.
class ErrorQueue : public testing::Test {
 protected:
  // Queues an event with the texts given; release() makes what was queued readable, as the host
  // does at the end of a program message.
  void report(int code, const char* secondary, const char* ternary = nullptr) {
    EEInfoSrun record;
    record.setEvent(code, secondary, ternary);
    record.copySecondary();
    queue.report(record, &driver);
  }
  void release() { queue.releaseEvents(); }

  // `query` is any callable that takes the queue, the driver, the response list and a status, so
  // most Answer functions can be passed directly. The list is then written out to get the text a
  // client would read.
  template <class Answer>
  std::string answer(Answer query) {
    DTOListSrun responses;
    ParseStatusSrun status;
    query(queue, &driver, &responses, status);
    EXPECT_TRUE(status.isSuccess());
    // A writer of its own keeps the text of this answer apart from the driver that the events were
    // reported with.
    TestDriverSrun writer;
    ParseStatusSrun written;
    responses.writeResponses(&writer, written, nullptr);
    return writer.openResponse();
  }

  // AnswerErrorCount takes no driver, so the lambda drops that argument to fit answer().
  std::string count() {
    return answer([](StatusHandlerSrun& q, DriverSrun*, DTOListSrun* r, ParseStatusSrun& s) {
      AnswerErrorCount(q, r, s);
    });
  }

  TestDriverSrun driver;
  StatusHandlerSrun queue;
};

TEST_F(ErrorQueue, AnEmptyQueueAnswersTheNoEventsRecord) {
  EXPECT_EQ(answer(AnswerNextError), "0,\"Queue empty - No events to report\"");
  EXPECT_EQ(answer(AnswerAllErrors),
            "0,\"No events to report - queue empty;Queue empty - No events to report\"");
  EXPECT_EQ(answer(AnswerNextCode), "0");
  EXPECT_EQ(answer(AnswerAllCodes), "0");
  EXPECT_EQ(count(), "0");
}

TEST_F(ErrorQueue, AllAnswersEveryEventOldestFirstAndEmptiesTheQueue) {
  // The codes are neither rising nor falling by chance of sorting: 222, 113, 100 is simply the
  // order of reporting, and the answer must keep it.
  report(222, "Span", "SPAN 9E99");
  report(113, nullptr);
  report(100, "first");
  release();
  EXPECT_EQ(count(), "3");
  // In this format a semicolon follows the standard text and a comma separates the other two. Both
  // separators stay when texts are missing, hence "Undefined header;,".
  EXPECT_EQ(answer(AnswerAllErrors),
            "222,\"Data out of range;Span,SPAN 9E99\","
            "113,\"Undefined header;,\","
            "100,\"Command error;first,\"");
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(answer(AnswerNextCode), "0");
}

TEST_F(ErrorQueue, NextJoinsAllThreeTextsWithCommasOneEventAtATime) {
  report(222, "Span", "SPAN 9E99");
  report(113, nullptr);
  release();
  EXPECT_EQ(answer(AnswerNextError), "222,\"Data out of range,Span,SPAN 9E99\"");
  // One of the two events has been taken, so one is left for the next query.
  EXPECT_EQ(count(), "1");
  EXPECT_EQ(answer(AnswerNextError), "113,\"Undefined header,,\"")
      << "missing texts read as empty, never (null)";
}

TEST_F(ErrorQueue, TheTerminatorOfTheReceivedCommandIsNotAnswered) {
  // Two events, one for each format: the first ends in a line feed and is read by AnswerNextError,
  // the second ends in carriage return and line feed and is read by AnswerAllErrors.
  report(200, "Not implemented", ":ABORt\n");
  report(200, "Not implemented", ":ABORt\r\n");
  release();
  EXPECT_EQ(answer(AnswerNextError), "200,\"Execution error,Not implemented,:ABORt\"");
  EXPECT_EQ(answer(AnswerAllErrors), "200,\"Execution error;Not implemented,:ABORt\"");
}

TEST_F(ErrorQueue, CodesAreTakenOneOrAllAtOnce) {
  report(222, "a");
  report(113, "b");
  report(100, "c");
  release();
  EXPECT_EQ(answer(AnswerNextCode), "222");
  // 222 is already gone, so the remaining two codes come in one answer and the queue is empty
  // afterwards.
  EXPECT_EQ(answer(AnswerAllCodes), "113,100");
  EXPECT_EQ(answer(AnswerAllCodes), "0");
}

TEST_F(ErrorQueue, ALongTextIsCutTo1023Characters) {
  // Both texts have the greatest length so that the joined text passes the limit; a shorter one
  // would make substr below cut nothing and the test would prove nothing.
  const std::string secondary(EEInfoSrun::maxTextLength, 's');
  const std::string ternary(EEInfoSrun::maxTextLength, 't');
  report(100, secondary.c_str(), ternary.c_str());
  // The same event is queued twice because the first answer uses one up and the second format
  // needs its own.
  report(100, secondary.c_str(), ternary.c_str());
  release();
  const std::string expected = std::string("Command error,") + secondary + "," + ternary;
  // The limit applies to the text between the quotes; the code, the comma and the quotes come on
  // top of it.
  EXPECT_EQ(answer(AnswerNextError), "100,\"" + expected.substr(0, ErrorTextCapacity - 1) + "\"");
  const std::string all = std::string("Command error;") + secondary + "," + ternary;
  EXPECT_EQ(answer(AnswerAllErrors), "100,\"" + all.substr(0, ErrorTextCapacity - 1) + "\"");
}

}  // namespace
