// Feeds arbitrary input through the parameter patterns the command sets use, over every kind
// of parameter object, then writes each parsed parameter back as a response. The first byte
// picks the node; bytes from 0xF0 up stand for the end of a message and the bus messages.

#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/chardto.h"
#include "srun/dtolist.h"
#include "srun/dtonodes.h"
#include "srun/enumdto.h"
#include "srun/nrfarraydto.h"
#include "srun/numericdto.h"
#include "srun/stringdto.h"
#include "srun/suffixdto.h"

#include "srun_testing/testdriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

DTO* number() {
  return new NumericDTO(0.0, EngineeringOutputSrun);
}
DTO* hertz() {
  return new SuffixDTO("HZ");
}
DTO* mnemonic() {
  return new EnumDTO("ABSolute", "RELative", "TRACe4", "MARKer?");
}
DTO* flag() {
  return new BoolOnceDTO(0);
}
DTO* word() {
  return new CharDTO();
}
DTO* text() {
  return new StringBufDTO(16, 1);
}
DTO* block() {
  return new BlockDTO(nullptr, 8, 0, 0);
}

struct Node {
  const char* pattern;
  std::vector<DTOFactorySrun> factories;
};

const Node nodes[] = {
    {"d", {number}},
    {"d", {mnemonic}},
    {"d", {flag}},
    {"d", {word}},
    {"d", {text}},
    {"d", {block}},
    {"Od", {number}},
    {"Sdd", {number, hertz}},
    {"Rd", {number}},
    {"Q2dd", {text, number}},
    {"Q2SddSdd", {number, hertz, number, hertz}},
    {"Q2dOQ2dd", {mnemonic, number, block}},
    {"RA2dSdd", {mnemonic, number, hertz}},
    {"A2dd", {flag, text}},
    {"RA3ddd", {block, text, word}},
};
constexpr int nodeCount = static_cast<int>(sizeof nodes / sizeof nodes[0]);

const MsgTypeSrun elements[] = {
    EOIMsgSrun, ResetMsgSrun, DeviceClearMsgSrun, QueryInterruptedMsgSrun, QueryUnterminatedMsgSrun,
    GETMsgSrun, EOFMsgSrun,   EOMacroMsgSrun};
constexpr int elementCount = static_cast<int>(sizeof elements / sizeof elements[0]);

void play(TestDriverSrun& driver, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (data[i] >= 0xF0) {
      driver.playElement(elements[(data[i] - 0xF0) % elementCount]);
    } else {
      const char ch = static_cast<char>(data[i]);
      driver.play(std::string_view(&ch, 1));
    }
  }
  driver.playEOI();
}

// A consistency report means the runtime's own bookkeeping went wrong: stop on it.
void stopOnReport(const char* text, void*) {
  std::fputs(text, stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setReportSinkSrun(stopOnReport, nullptr);
  if (size == 0) {
    return 0;
  }
  const Node& chosen = nodes[data[0] % nodeCount];
  std::vector<ParamWordSrun> node{patternWordSrun(chosen.pattern)};
  for (DTOFactorySrun factory : chosen.factories) {
    node.push_back(factoryWordSrun(factory));
  }

  TestDriverSrun driver(data[0] & 0x80 ? CarriageReturnEndsQualifierSrun : 1);
  play(driver, data + 1, size - 1);
  CommaStateSrun commaState = ParametersStartSrun;
  bool responseHandled = false;
  DTOListSrun usedList;
  DTOPoolSrun pool;
  PatternContextSrun context{commaState, responseHandled, usedList, pool};
  DTOListSrun parameters;
  ParseStatusSrun status;
  driver.skipWhiteSpace();
  runPattern(node.data(), context, &driver, parameters, status);

  // Written as a query's echo would be: the used list gives up the objects to the queue.
  driver.setAutoRelease(true);
  ParseStatusSrun written;
  parameters.writeResponses(&driver, written, &usedList);
  driver.skipToEndOfMessage();
  usedList.releaseAll();
  return 0;
}
