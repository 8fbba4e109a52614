// Helpers of the data-object tests: parse one scripted input and describe what happened.
#pragma once

#include "srun/basedto.h"
#include "srun/driver.h"
#include "srun/dtolist.h"

#include "srun_testing/testdriver.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

// The status of a step, in a form that test tables compare.
struct OutcomeSrun {
  int state = 0;
  int code = 0;
  std::string text;

  static OutcomeSrun of(const ParseStatusSrun& status) {
    OutcomeSrun outcome;
    outcome.state = status.state();
    if (status.kind() == EventInfoSrun) {
      outcome.code = status.errorCode();
      const char* text = status.secondaryString();
      outcome.text = text != nullptr ? text : "";
    } else if (status.kind() == BusMessageInfoSrun) {
      outcome.code = -status.busMessageType();
    }
    return outcome;
  }
  bool operator==(const OutcomeSrun&) const = default;
};

inline OutcomeSrun okSrun() {
  return {};
}
inline OutcomeSrun softSrun(int code, std::string text) {
  return {SoftErrorStateSrun, code, std::move(text)};
}
inline OutcomeSrun hardSrun(int code, std::string text) {
  return {HardErrorStateSrun, code, std::move(text)};
}
// A bus message taken into the status.
inline OutcomeSrun busSrun(MsgTypeSrun type) {
  return {HardErrorStateSrun, -static_cast<int>(type), ""};
}

inline std::ostream& operator<<(std::ostream& out, const OutcomeSrun& outcome) {
  return out << "{state " << outcome.state << ", code " << outcome.code << ", \"" << outcome.text << "\"}";
}

// The element the driver holds, as text: the character itself, or "<EOI>", "<EOF>", "<bus N>".
inline std::string heldSrun(DriverSrun& driver) {
  const DriverMsgSrun& held = driver.heldElement();
  switch (held.type()) {
    case CharMsgSrun:
      return std::string(1, held.character());
    case EOIMsgSrun:
      return "<EOI>";
    case EOFMsgSrun:
      return "<EOF>";
    default:
      return "<bus " + std::to_string(held.type()) + ">";
  }
}

// Plays input followed by the end of the message.
inline void playMessageSrun(TestDriverSrun& driver, std::string_view input) {
  driver.play(input).playEOI();
}

inline OutcomeSrun parseSrun(DTO& dto, TestDriverSrun& driver, SuffixDTO* suffix = nullptr) {
  ParseStatusSrun status;
  dto.parse(&driver, status, suffix);
  return OutcomeSrun::of(status);
}

// The text that a response list holding only dto writes, and the status of the writing.
inline std::string respondSrun(DTO& dto, TestDriverSrun& driver, OutcomeSrun* outcome = nullptr) {
  ParseStatusSrun status;
  dto.writeResponse(&driver, status);
  if (outcome != nullptr) {
    *outcome = OutcomeSrun::of(status);
  }
  return driver.openResponse();
}
