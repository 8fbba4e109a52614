// Reads an alias body as if it had been received, in front of the enclosing driver.
#pragma once

#include "srun/secondarydriver.h"

class AliasDriverSrun : public SecondaryDriverSrun {
 public:
  // The body is not owned and must outlive the driver.
  AliasDriverSrun(DriverSrun* wrapped, const char* body, int length);
  // Notes on the report sink when the body was not read to its end.
  ~AliasDriverSrun() override;

  // Skips the rest of the body and forwards the device clear.
  void deviceClear() override;
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override;
  // The body's characters, a pending bus message first; EOMacroMsgSrun after the body.
  void readElement(DriverMsgSrun& out) override;
  bool putBack(const DriverMsgSrun& element) override;

  int position() const { return position_; }
  bool flushed() const { return flushed_; }

 private:
  const char* body_;
  int length_;
  int position_ = 0;
  bool flushed_ = false;
  int qualifier_;
};
