// An in-memory message driver for the parser runtime's tests: it plays a scripted input of
// characters and bus elements and collects each closed response message.
#pragma once

#include "srun/driver.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TestDriverSrun : public DriverSrun {
 public:
  // qualifier: the qualifier of every scripted character (2 makes a carriage return end a message).
  explicit TestDriverSrun(int qualifier = 1);
  // Releases every object still waiting in the release queue.
  ~TestDriverSrun() override;

  // Script building; each call appends to the input. After the script the driver delivers
  // EOFMsgSrun at every read.
  TestDriverSrun& play(std::string_view characters);
  TestDriverSrun& playEOI();
  TestDriverSrun& playElement(MsgTypeSrun type);
  TestDriverSrun& playRelease(int tag);

  // When set, every ended response unit is answered at once by its release notice, placed
  // in front of the remaining input (after earlier notices), as a host does once it has sent
  // the unit.
  void setAutoRelease(bool on) { autoRelease_ = on; }
  void setErrorsInResponse(bool on) { errorsInResponse_ = on; }
  // Makes putBack refuse (answer false) from now on.
  void setRefusePutBack(bool on) { refusePutBack_ = on; }
  // When set (the default), the leading run of scripted characters is offered to the base as
  // in-memory text, as a host with a message buffer does; otherwise every element is read
  // through readElement.
  void setOffersInput(bool on) { offersInput_ = on; }

  // Closed response messages, in order, and the text of the open one.
  const std::vector<std::string>& responses() const { return responses_; }
  const std::string& openResponse() const { return open_; }
  // Numbers of the ended response units, in order.
  const std::vector<int>& endedUnits() const { return endedUnits_; }
  // Every statusByteChanged call as (condition, enable).
  const std::vector<std::pair<int, int>>& statusBytes() const { return statusBytes_; }
  int deviceClears() const { return deviceClears_; }
  int messagesBegun() const { return messagesBegun_; }
  int responsePending() const { return responsePending_; }
  // Scripted elements not yet read.
  int remainingInput() const { return static_cast<int>(input_.size()) + offeredCount(); }

  void deviceClear() override;
  void beginMessage() override;
  void endResponseMessage() override;
  int characterQualifier() override;
  void putCharacter(char ch) override;
  void putBuf(const char* text, int length) override;
  void putBufCopy(const char* text, int length) override;
  void statusByteChanged(int condition, int enable) override;
  void setResponsePending(int flag) override;
  bool errorsInResponse() override;
  void readElementWaiting(DriverMsgSrun& out) override;
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override;
  void responseUnitEnded(int tag) override;
  void readElement(DriverMsgSrun& out) override;
  bool putBack(const DriverMsgSrun& element) override;
  void offerBufferedInput() override;

 private:
  // Places the offered characters not read yet in front of the input again.
  void withdrawOffered();

  int qualifier_;
  std::deque<DriverMsgSrun> input_;
  std::vector<std::string> responses_;
  std::string open_;
  std::vector<int> endedUnits_;
  std::vector<std::pair<int, int>> statusBytes_;
  int deviceClears_ = 0;
  int messagesBegun_ = 0;
  int responsePending_ = 0;
  bool autoRelease_ = false;
  bool errorsInResponse_ = false;
  bool refusePutBack_ = false;
  bool offersInput_ = true;
  std::string offered_;
};
