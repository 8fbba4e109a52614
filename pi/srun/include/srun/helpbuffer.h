// A bounded text buffer that the help listing of the command tree fills.
#pragma once

class HelpBufferSrun {
 public:
  static constexpr int capacity = 256;
  static constexpr int maxLength = 254;

  HelpBufferSrun();
  virtual ~HelpBufferSrun();
  virtual void checkInvariants() const;
  // True when n more characters fit.
  virtual bool hasRoom(int n) const;

  void reset();
  // An append that does not fit sets the overflow flag and appends nothing; once the
  // flag is set, later appends do nothing.
  void append(const char* text);
  void appendChar(char ch);
  void appendNumber(int n);

  const char* text() const { return text_; }
  int length() const { return length_; }
  bool overflowed() const { return overflow_ != 0; }

 private:
  void appendRun(const char* text, int length);

  char text_[capacity];
  int length_;
  int overflow_;
};
