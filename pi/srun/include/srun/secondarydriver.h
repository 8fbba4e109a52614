// A driver that forwards to a wrapped driver; the base of the alias driver.
#pragma once

#include "srun/driver.h"

class SecondaryDriverSrun : public DriverSrun {
 public:
  explicit SecondaryDriverSrun(DriverSrun* wrapped);

  void deferRelease(DTO* object) override;
  void endResponseUnit() override;
  void deviceClear() override;
  DriverSrun* baseDriver() override;
  void beginMessage() override;
  void endResponseMessage() override;
  int characterQualifier() override;
  void putCharacter(char ch) override;
  void putBuf(const char* text, int length) override;
  void putBufCopy(const char* text, int length) override;
  // Its own held bus message first, otherwise the wrapped driver's.
  bool takeBusMessage(DriverMsgSrun& out) override;
  void statusByteChanged(int condition, int enable) override;
  void setResponsePending(int flag) override;
  bool errorsInResponse() override;
  void checkInvariants() override;
  int reservedQuery() override;
  void readElementWaiting(DriverMsgSrun& out) override;
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override;
  // Never reached (endResponseUnit forwards): a consistency report.
  void responseUnitEnded(int tag) override;
  void readElement(DriverMsgSrun& out) override;
  bool putBack(const DriverMsgSrun& element) override;
  void releaseTag(int tag, DTO* keep) override;
  virtual void setWrapped(DriverSrun* wrapped);

  DriverSrun* wrapped() const { return wrapped_; }

  // The readCharacters contract over any driver's readElement: up to max times, read an
  // element; stop at one that is not a character, or (unless takeAll) whose class byte has
  // no bit of mask, and leave it in out; otherwise store the full character. out is empty
  // when max characters were stored. Answers the number stored.
  static int readCharactersVia(DriverSrun& source, char* buffer, int max, const unsigned char* classTable,
                               int mask, bool takeAll, DriverMsgSrun& out);

 private:
  DriverSrun* wrapped_;
};
