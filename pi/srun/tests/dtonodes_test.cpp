/*
 * Runs pattern words against scripted input and checks which parameter objects come out, with
 * which status. A node is a pattern word followed by one factory or object word per terminal
 * letter, and Processor supplies the comma state, response flag, used list and pool that the run
 * reads and changes. The table cases play a message, run the node, compare outcome, parameter
 * texts and comma state, and then end the unit. Prototypes that count themselves show whether the
 * objects made were released. The later tests cover a bus message, a bad letter, a factory that
 * fails, a persistent array and pooled objects.
 */
#include "srun/dtonodes.h"

#include "srun/chardto.h"
#include "srun/dtopool.h"
#include "srun/nrfarraydto.h"
#include "srun/numericdto.h"
#include "srun/suffixdto.h"

#include "dtotesting.h"

#include "srun_testing/reportcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Not reset between tests, so an object left alive by one test would also upset the checks for 0
// that run after it.
int liveObjects = 0;

// Prototypes as the command sets make them; each counts itself while alive.
template <class Base>
class Counted : public Base {
 public:
  // Arguments are copied, which is enough for the numbers, enumerators and literals used here;
  // "HZ" arrives as a plain character pointer.
  template <class... Args>
  explicit Counted(Args... args) : Base(args...) {
    ++liveObjects;
  }
  // The override compiles only when Base has a virtual destructor, so a delete through a DTO
  // pointer also reaches this decrement.
  ~Counted() override { --liveObjects; }
};

// A free function without arguments, because its address is what goes into a factory word; the
// next two have the same shape.
DTO* makeNumber() {
  return new Counted<NumericDTO>(0.0, EngineeringOutputSrun);
}
DTO* makeHertz() {
  return new Counted<SuffixDTO>("HZ");
}
DTO* makeWord() {
  return new Counted<CharDTO>();
}

// The factory of each terminal letter, in pattern order: n number, h unit suffix, c word.
std::vector<ParamWordSrun> nodeFor(const char* pattern, const char* kinds) {
  // The pattern word stands first and the factories follow in the order the terminal letters use
  // them: "Sdd" with "nh" gives the pattern, makeNumber, makeHertz.
  std::vector<ParamWordSrun> node{patternWordSrun(pattern)};
  for (const char* kind = kinds; *kind != '\0'; ++kind) {
    // Any kind letter other than n and h ends at makeWord.
    node.push_back(factoryWordSrun(*kind == 'n' ? makeNumber : *kind == 'h' ? makeHertz : makeWord));
  }
  return node;
}

// The processor's side of a pattern run: its separator state, flag, used list and pool.
struct Processor {
  CommaStateSrun commaState = ParametersStartSrun;
  bool responseHandled = false;
  DTOListSrun usedList;
  DTOPoolSrun pool;
  // Bound to the members above, so a run's changes show in commaState and responseHandled, and a
  // value set there between runs is seen by the next one. A copied Processor would still have its
  // context tied to the original's members.
  PatternContextSrun context{commaState, responseHandled, usedList, pool};
  DTOListSrun parameters;
  TestDriverSrun driver;

  OutcomeSrun run(const std::vector<ParamWordSrun>& node) {
    ParseStatusSrun status;
    driver.skipWhiteSpace();
    // Only a pointer goes in, without a length: the pattern alone tells how many words follow, so
    // a node needs a word for each terminal letter.
    runPattern(node.data(), context, &driver, parameters, status);
    return OutcomeSrun::of(status);
  }

  // The parameters as their response texts, joined by ','.
  std::string parameterTexts() {
    std::string texts;
    for (int i = 0; i < parameters.size(); ++i) {
      // A new output driver per parameter keeps openResponse down to the text of that one object,
      // and apart from the driver that holds the input.
      TestDriverSrun output;
      ParseStatusSrun status;
      parameters.fetch(i)->writeResponse(&output, status);
      texts += (i > 0 ? "," : "") + output.openResponse();
    }
    return texts;
  }

  // The end of the unit: every object used is released once.
  void endUnit() {
    // The release goes through usedList; parameters names objects of that list again, possibly one
    // object several times, and is merely emptied.
    usedList.releaseAll();
    parameters.clear();
  }
};

// The parameters and the comma state are compared after failures too, so a row also fixes what a
// failed run leaves behind.
struct PatternCase {
  const char* pattern;
  const char* kinds;
  const char* input;
  OutcomeSrun outcome;
  const char* parameters;
  CommaStateSrun commaState;
};

// Googletest finds this by argument-dependent lookup and uses it to name the case in a failure
// message; the input is printed quoted, so blanks and an empty input stay visible.
void PrintTo(const PatternCase& c, std::ostream* out) {
  *out << c.pattern << " " << testing::PrintToString(c.input);
}

// The plain tests below can use the same suite name, because the parameterized one is registered
// as Patterns/ParameterPatterns.
class ParameterPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(ParameterPatterns, ReadTheirParametersWithTheCommaRules) {
  const PatternCase& c = GetParam();
  const std::vector<ParamWordSrun> node = nodeFor(c.pattern, c.kinds);
  {
    // The inner block ends the processor's life, with its pool and lists, before the live objects
    // are counted.
    Processor processor;
    playMessageSrun(processor.driver, c.input);
    EXPECT_EQ(processor.run(node), c.outcome);
    // Has to come before endUnit, which releases the objects whose texts are read here.
    EXPECT_EQ(processor.parameterTexts(), c.parameters);
    EXPECT_EQ(processor.commaState, c.commaState);
    processor.endUnit();
  }
  // Every object a run made, unit suffixes that no number kept included, is gone.
  EXPECT_EQ(liveObjects, 0);
}

// The state tells what may come next: at the start a value needs no comma, after a value one is
// required, and consumed means that a comma was taken but no value has followed it yet.
constexpr CommaStateSrun kRequired = CommaRequiredSrun;
constexpr CommaStateSrun kStart = ParametersStartSrun;
constexpr CommaStateSrun kConsumed = CommaConsumedSrun;
// Soft while no value has been read. After a comma the same code and text come back hard, as the
// row for "Q2dd" with "1," shows.
const OutcomeSrun kUnexpectedEnd = softSrun(109, "Unexpected termination detected");
const OutcomeSrun kCommaNotFound = hardSrun(109, "Comma not found");

// As the rows show, Q2 wants two elements in order, O makes an element optional, R repeats one, A2
// tries two alternatives, and S joins a number to a unit suffix. With "Q2dd", input "1" stores
// 1.0000, then finds the end where a comma is required and fails hard with the value kept. With
// "Rd", "1,2," succeeds, since a repetition may end after a comma, and leaves the comma state
// consumed. A stray ")" is a hard error even inside a repetition.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ParameterPatterns,
    testing::Values(
        PatternCase{"d", "n", "1", okSrun(), "1.0000", kRequired},
        PatternCase{"d", "n", "", kUnexpectedEnd, "", kStart},
        PatternCase{"d", "n", ";*CLS", kUnexpectedEnd, "", kStart},
        PatternCase{"d", "n", "'x'", softSrun(104, "Unrecognized numeric data"), "", kStart},
        PatternCase{"d", "n", ")", hardSrun(101, "Unexpected character found"), "", kStart},
        PatternCase{"d", "n", "1 x", hardSrun(121, "Unexpected input following numeric data"), "", kStart},
        PatternCase{"d", "n", "1,2", okSrun(), "1.0000", kRequired},
        PatternCase{"Od", "n", "", okSrun(), "", kStart},
        PatternCase{"Od", "n", "MAX", okSrun(), "MAX", kRequired},
        PatternCase{"Sdd", "nh", "2.5MHZ", okSrun(), "2.5000E+6", kRequired},
        PatternCase{"Sdd", "nh", "2.5 khz", okSrun(), "2.5000E+3", kRequired},
        PatternCase{"Sdd", "nh", "2.5", okSrun(), "2.5000", kRequired},
        PatternCase{"Sdd", "nh", "MIN", okSrun(), "MIN", kRequired},
        PatternCase{"Sdd", "nh", "#HFF", okSrun(), "255.0000", kRequired},
        PatternCase{"Sdd", "nh", "2.5DB", hardSrun(130, "Unrecognized suffix"), "", kStart},
        PatternCase{"Sdd", "nh", "ABC", hardSrun(120, "Unrecognized numeric character data"), "", kStart},
        PatternCase{"Sdd", "nh", "'x'", softSrun(104, "Unrecognized numeric data"), "", kStart},
        PatternCase{"Sdd", "nh", "", softSrun(104, "Unrecognized numeric data"), "", kStart},
        PatternCase{"Q2dd", "nn", "1,2", okSrun(), "1.0000,2.0000", kRequired},
        PatternCase{"Q2dd", "nn", "1", kCommaNotFound, "1.0000", kRequired},
        PatternCase{"Q2dd", "nn", "1,", hardSrun(109, "Unexpected termination detected"), "1.0000",
                    kConsumed},
        PatternCase{"Q2dd", "nn", "", kUnexpectedEnd, "", kStart},
        PatternCase{"Q2SddSdd", "nhnh", "1HZ,2KHZ", okSrun(), "1.0000,2.0000E+3", kRequired},
        PatternCase{"Q2SddSdd", "nhnh", "1HZ", kCommaNotFound, "1.0000", kRequired},
        PatternCase{"Rd", "n", "1,2,3", okSrun(), "1.0000,2.0000,3.0000", kRequired},
        PatternCase{"Rd", "n", "1,2,", okSrun(), "1.0000,2.0000", kConsumed},
        PatternCase{"Rd", "n", "", okSrun(), "", kStart},
        PatternCase{"Rd", "n", "1,)", hardSrun(101, "Unexpected character found"), "1.0000", kConsumed},
        PatternCase{"Q2dOQ2dd", "nnn", "1", okSrun(), "1.0000", kRequired},
        PatternCase{"Q2dOQ2dd", "nnn", "1,2,3", okSrun(), "1.0000,2.0000,3.0000", kRequired},
        PatternCase{"Q2dOQ2dd", "nnn", "1,2", kCommaNotFound, "1.0000,2.0000", kRequired},
        PatternCase{"A2dd", "cn", "ON", okSrun(), "ON", kRequired},
        PatternCase{"A2dd", "cn", "5", okSrun(), "5.0000", kRequired},
        PatternCase{"A2dd", "cn", "'x'", softSrun(104, "No Alternate Data Types Succeeded"), "", kStart},
        PatternCase{"RA2dSdd", "cnh", "AUTO, 1KHZ,2", okSrun(), "AUTO,1000.0000,2.0000", kRequired},
        // A value that begins like data but that no alternative takes ends the repetition.
        PatternCase{"RA2dSdd", "cnh", "1,'x'", okSrun(), "1.0000", kConsumed},
        PatternCase{"RA2dSdd", "cnh", "1,)", hardSrun(101, "Unexpected character found"), "1.0000",
                    kConsumed},
        PatternCase{"RA2dSdd", "cnh", "'x'", okSrun(), "", kStart}));

TEST(ParameterPatterns, ABusMessageWhereACommaShouldBeBecomesTheStatus) {
  Processor processor;
  processor.driver.play("1").playElement(GETMsgSrun).play(",2").playEOI();
  EXPECT_EQ(processor.run(nodeFor("Q2dd", "nn")), busSrun(GETMsgSrun));
  // The held element is already the comma behind the bus message: the message was taken from the
  // input into the status, not left for the next reader.
  EXPECT_EQ(heldSrun(processor.driver), ",");
  processor.endUnit();
}

TEST(ParameterPatterns, ALetterOutsideTheAlphabetIsReportedAndChangesNothing) {
  ReportCaptureSrun capture;
  Processor processor;
  playMessageSrun(processor.driver, "1");
  EXPECT_EQ(processor.run(nodeFor("X", "")), okSrun());
  // The test asks for at least one report and does not fix their number; the status stays a
  // success and the "1" stays unread.
  EXPECT_GE(capture.asserts(), 1);
  EXPECT_EQ(processor.parameters.size(), 0);
  EXPECT_EQ(heldSrun(processor.driver), "1");
}

TEST(ParameterPatterns, AFactoryWithoutAnObjectFailsTheElement) {
  ReportCaptureSrun capture;
  Processor processor;
  playMessageSrun(processor.driver, "1");
  // The lambda captures nothing, so it converts to the plain function pointer that a factory word
  // takes.
  const std::vector<ParamWordSrun> node{patternWordSrun("d"),
                                        factoryWordSrun([]() -> DTO* { return nullptr; })};
  EXPECT_EQ(processor.run(node), hardSrun(225, "Out of memory"));
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(ParameterPatterns, APersistentArrayCollectsARepetitionUntilFull) {
  // The array lives on the test's stack and outlasts both processors, so releasing it at the end
  // of a unit must give back a use and not delete it.
  NrfArrayDTO array(3, FixedOutputSrun);
  const std::vector<ParamWordSrun> node{patternWordSrun("Rp"), objectWordSrun(&array)};
  {
    Processor processor;
    playMessageSrun(processor.driver, "1,2,3");
    EXPECT_EQ(processor.run(node), okSrun());
    // The same object stands once per element it read.
    EXPECT_EQ(processor.parameters.size(), 3);
    EXPECT_EQ(array.arraySize(), 3);
    EXPECT_EQ(array.mode(), NrfArrayDTO::CompleteModeSrun);
    EXPECT_FALSE(processor.responseHandled);
    processor.endUnit();
  }
  // The array was used once per element, three times in all, so a count of 0 shows that each use
  // was given back.
  EXPECT_EQ(array.busy(), 0);
  Processor processor;
  playMessageSrun(processor.driver, "4,5,6,7,8");
  EXPECT_EQ(processor.run(node), okSrun());
  // The element the array had no room for closes the parameter list.
  EXPECT_TRUE(processor.responseHandled);
  // Four entries for an array of three: 4, 5 and 6 were stored, and the 7 that found no room was
  // still listed.
  EXPECT_EQ(processor.parameters.size(), 4);
  EXPECT_EQ(array.arraySize(), 3);
  // The second run started the array afresh, so 4, 5, 6 replaced 1, 2, 3.
  EXPECT_EQ(array.data()[2], 6.0f);
  // The 7 has been read, but the comma after it and the 8 have not: the run stopped there.
  EXPECT_EQ(heldSrun(processor.driver), ",");
  processor.endUnit();
}

TEST(ParameterPatterns, PooledObjectsAreRegisteredAndReused) {
  const std::vector<ParamWordSrun> node{patternWordSrun("Q3sds"), factoryWordSrun(makeNumber),
                                        factoryWordSrun(makeNumber), factoryWordSrun(makeWord)};
  {
    Processor processor;
    registerPoolWords(node.data(), processor.pool);
    // Two for three terminals: the s words are pooled, while the d between them gets a new object
    // for each unit.
    EXPECT_EQ(processor.pool.size(), 2);
    // The pool is keyed by the address of the word in the node, not by the factory, since words 1
    // and 2 share makeNumber. The node must therefore stay in place while the pool is in use.
    DTO* first = processor.pool.get(node.data() + 1);
    DTO* last = processor.pool.get(node.data() + 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->storageClass(), PooledDTOSrun);
    for (int unit = 0; unit < 2; ++unit) {
      playMessageSrun(processor.driver, "1,2,ABC");
      // The context outlives the unit, and the previous one ended with a comma required; without
      // this reset the next first value would be expected after a comma.
      processor.commaState = ParametersStartSrun;
      EXPECT_EQ(processor.run(node), okSrun());
      EXPECT_EQ(processor.parameterTexts(), "1.0000,2.0000,ABC");
      EXPECT_EQ(processor.parameters.fetch(0), first);
      EXPECT_EQ(processor.parameters.fetch(2), last);
      processor.endUnit();
      // Takes the end-of-message element still held from this unit, so that the second message
      // starts at its first character.
      processor.driver.consume();
    }
    // Just the two pooled objects are left; the number made for d in each unit went with endUnit.
    EXPECT_EQ(liveObjects, 2);
  }
  EXPECT_EQ(liveObjects, 0);
}

}  // namespace
