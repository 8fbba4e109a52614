// A file that a self-check case writes into the current directory and removes again: the
// removal happens when the case's scope ends, also when a read or write throws.
#pragma once

#include <unistd.h>

namespace DSPL::detail {

class TemporaryFile {
 public:
  explicit TemporaryFile(const char* name) : name_(name) {}
  ~TemporaryFile() { unlink(name_); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const char* Name() const { return name_; }

 private:
  const char* name_;
};

}  // namespace DSPL::detail
