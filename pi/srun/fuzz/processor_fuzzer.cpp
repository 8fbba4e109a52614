// Feeds arbitrary program messages through the command processor over the test command set.
// The first byte picks the processor's and the driver's settings; bytes from 0xF0 up stand for
// the end of a message and the bus messages.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "srun/aliases.h"
#include "srun/cp.h"
#include "srun/statushand.h"
#include "srun/utils.h"
#include "srun_testing/commandfixture.h"
#include "srun_testing/testdriver.h"

namespace {

const MsgTypeSrun kElements[] = {EOIMsgSrun,
                                 ResetMsgSrun,
                                 DeviceClearMsgSrun,
                                 QueryInterruptedMsgSrun,
                                 QueryUnterminatedMsgSrun,
                                 QueryUnterminatedIndefMsgSrun,
                                 QueryDeadlockedMsgSrun,
                                 GETMsgSrun,
                                 EOFMsgSrun,
                                 EOMacroMsgSrun};
constexpr int kElementCount = static_cast<int>(sizeof kElements / sizeof kElements[0]);

// Settings bits of the first byte.
enum : std::uint8_t {
  kHeaders = 1,
  kShortHeaders = 2,
  kUnknownQueries = 4,
  kAliases = 8,
  kErrorsInResponse = 16,
  kCarriageReturnEnds = 32,
  kAutoRelease = 64,
  kElementByElement = 128,  // the driver offers no in-memory text
};

struct AliasDefinition {
  const char* label;
  const char* body;
};

// A plain body, one that recurses until the depth limit, one with queries, one that fails.
constexpr AliasDefinition kAliasDefinitions[] = {
    {"TWICE", "COUN:INCR;INCR"},
    {"LOOP", "COUN:INCR;:LOOP"},
    {"ASK", "COUN?;:FREQ?;*IDN?"},
    {"BAD", "NOSUCH;INCR"},
};

void play(TestDriverSrun& driver, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] >= 0xF0) {
      driver.playElement(kElements[(data[i] - 0xF0) % kElementCount]);
    } else {
      const char ch = static_cast<char>(data[i]);
      driver.play(std::string_view(&ch, 1));
    }
  }
}

void defineAliases(CPSrun& processor) {
  for (const AliasDefinition& alias : kAliasDefinitions) {
    ParseStatusSrun status;
    processor.aliasTable().defineAlias(*processor.tree(), alias.label,
                                       static_cast<int>(std::strlen(alias.label)), alias.body,
                                       static_cast<int>(std::strlen(alias.body)), status);
    if (!status.isSuccess()) std::abort();
  }
}

// A consistency report means the runtime's own bookkeeping went wrong: stop on it. Other notes
// (an alias body left unread after a failure) are expected.
void stopOnAssert(const char* text, void*) {
  if (std::strstr(text, "Parser assert") == nullptr) return;
  std::fputs(text, stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setReportSinkSrun(stopOnAssert, nullptr);
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  // The tree and the event system (its queue is large) are built once; each run starts them over.
  static CommandFixtureSrun fixture;
  static StatusHandlerSrun events;
  CommandFixtureSrun::state() = CommandFixtureStateSrun();
  CPSrun processor(&fixture.tree(), 0, &events, nullptr, (settings & kAliases) != 0, 0);
  processor.setHeadersInResponses((settings & kHeaders) != 0);
  processor.setLongFormHeaders((settings & kShortHeaders) == 0);
  processor.setAnswerUnknownQueries((settings & kUnknownQueries) != 0);
  if ((settings & kAliases) != 0) defineAliases(processor);

  TestDriverSrun driver((settings & kCarriageReturnEnds) != 0 ? CarriageReturnEndsQualifierSrun : 1);
  driver.setErrorsInResponse((settings & kErrorsInResponse) != 0);
  driver.setAutoRelease((settings & kAutoRelease) != 0);
  driver.setOffersInput((settings & kElementByElement) == 0);
  play(driver, data + 1, size - 1);
  processor.processInput(&driver, 0);

  // Everything reported must be readable, in order.
  events.releaseEvents();
  for (int readable = events.numEvents(); readable > 0; --readable) {
    EEInfoSrun record;
    events.getEvent(record, &driver);
  }
  processor.checkInvariants();
  events.clear(&driver);
  return 0;
}
