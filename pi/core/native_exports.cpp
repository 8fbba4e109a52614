// The functions exported to native callers: the command trace and the registration of threads
// that the host creates.
#include <cstdio>

#include "kestra/threads.h"
#include "kestra/trace.h"
#include "solvane/ansi_string.h"
#include "solvane/pi_native_wrapper.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::AnsiString;
using namespace Orvanta::RF::Kestra::Shared;

void GPIBTrace(const char* text) {
  Trace::GPIBCommands().Trace(AnsiString(text).Text());
}

void InitializeRAZIThread(const char* name) {
  const std::string threadName = AnsiString(name).Text().value_or("");
  std::fprintf(stderr, "InitializeRAZIThread %s\n", threadName.c_str());
  ThreadName::SetCurrent(threadName);
  ManagedThreads::Threads().AddCurrentThread();
}
