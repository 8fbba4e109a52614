// The common handler shapes over simulated application objects: each set shape writes through the
// set-result mapping, each query shape answers the current value, and a getter that finds nothing
// leaves its error and touches nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "kestra/sim/control.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "solvane/handlers.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/booldto.h"
#include "srun/enumdto.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

namespace pi = Orvanta::RF::Kestra::PiNativeWrapperdll;
namespace sim = Orvanta::RF::Kestra::Simulation;
namespace shared = Orvanta::RF::Kestra::Shared;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;
using solvane_testing::Written;

// The application objects the getters find, unless `missing` is set.
struct Objects {
  // Must stay the first member, because the initialisers below pass it on and members are
  // initialised in the order of their declaration.
  std::shared_ptr<sim::SimControl> control = std::make_shared<sim::SimControl>();
  std::shared_ptr<sim::SimNumericParameter> number =
      std::make_shared<sim::SimNumericParameter>(control, "Span", 10.0, 1.0, 100.0);
  std::shared_ptr<sim::SimBooleanParameter> flag =
      std::make_shared<sim::SimBooleanParameter>(control, "Show", false);
  std::shared_ptr<sim::SimEnumParameter> mode = std::make_shared<sim::SimEnumParameter>(
      control, "Mode", std::vector<std::string>{"Fast", "Slow"}, "Fast");
  std::shared_ptr<sim::SimScalarResult> scalar = std::make_shared<sim::SimScalarResult>(control, "Peak");
  std::shared_ptr<sim::SimWaveformResult> waveform =
      std::make_shared<sim::SimWaveformResult>(control, "Trace");
  bool missing = false;
};
// The getters are passed to the shapes as template arguments and take nothing but the context, so
// they reach the running test's objects through this pointer. The fixture sets it in its
// constructor and clears it in its destructor, and a getter must not run outside that span.
Objects* objects = nullptr;

// Gives a getter its object with the status untouched. When the objects are marked missing it sets
// error 200 and returns null instead, which a shape has to take as the sign to stop.
template <class T>
std::shared_ptr<T> Found(const std::shared_ptr<T>& object, ParseStatusSrun& status) {
  if (!objects->missing) return object;
  status.setError(200, "Measurement not running");
  return nullptr;
}
std::shared_ptr<sim::SimNumericParameter> number(pi::HandlerContext& c) {
  return Found(objects->number, c.status);
}
std::shared_ptr<sim::SimBooleanParameter> flag(pi::HandlerContext& c) {
  return Found(objects->flag, c.status);
}
std::shared_ptr<sim::SimEnumParameter> mode(pi::HandlerContext& c) {
  return Found(objects->mode, c.status);
}
std::shared_ptr<sim::SimScalarResult> scalar(pi::HandlerContext& c) {
  return Found(objects->scalar, c.status);
}
std::shared_ptr<sim::SimWaveformResult> waveform(pi::HandlerContext& c) {
  return Found(objects->waveform, c.status);
}

// Pairs the remote keyword with the application's name: SLOW received is written as "Slow", and a
// query turns "Slow" back into SLOW. The map is a template argument of the enumeration shapes, so
// it needs static storage.
const pi::EnumMappings ModeMap{{"FAST", "Fast"}, {"SLOW", "Slow"}};

class HandlerShapes : public testing::Test {
 protected:
  HandlerShapes() { objects = &app; }
  ~HandlerShapes() override { objects = nullptr; }

  // Calls a set shape directly with a fresh status and no response list. A shape that takes no
  // parameter, such as Trigger, is given a null list.
  template <class Shape>
  Outcome set(Shape shape, DTOListSrun* parameters) {
    ParseStatusSrun status;
    pi::HandlerContext context{nullptr, parameters, nullptr, nullptr, header, status};
    shape(context);
    return Outcome::of(status);
  }
  // The counterpart for queries: the context has responses but no parameters. The result is the
  // written text, empty if the shape wrote nothing, and the status is handed out only if the
  // caller asks for it.
  template <class Shape>
  std::string query(Shape shape, Outcome* outcome = nullptr) {
    DTOListSrun responses;
    ParseStatusSrun status;
    pi::HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
    shape(context);
    if (outcome != nullptr) *outcome = Outcome::of(status);
    return Written(responses);
  }
  template <class D>
  DTOListSrun* parameter(std::unique_ptr<D> object, const char* text) {
    // The list member keeps the parameter alive until the test ends, and a std::list does not move
    // its elements as it grows, so pointers returned earlier stay valid.
    lists.emplace_back().Add(std::move(object), text);
    return lists.back().get();
  }
  DTOListSrun* numberParameter(const char* text) {
    return parameter(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), text);
  }
  DTOListSrun* boolParameter(const char* text) { return parameter(std::make_unique<BoolDTO>(0), text); }

  std::list<ParameterList> lists;

  Objects app;
  HeaderSrun header;
};

TEST_F(HandlerShapes, NumericSettingsWriteThroughTheSetResultMapping) {
  EXPECT_EQ(set(pi::SetNumeric<number>, numberParameter("25")), success());
  EXPECT_EQ(app.number->Value(), 25.0);
  EXPECT_EQ(std::stod(query(pi::QueryNumeric<number>)), 25.0);
  EXPECT_EQ(set(pi::SetNumeric<number>, numberParameter("MAX")), success());
  EXPECT_EQ(app.number->Value(), 100.0);
  // The verdict is forced on the parameter by its name, and AboveMaximum has to come out as error
  // 222.
  app.control->ForceVerdict("Span", shared::SetVal::AboveMaximum);
  EXPECT_EQ(set(pi::SetNumeric<number>, numberParameter("500")), error(222, "Data Out of Range"));
}

TEST_F(HandlerShapes, AutoBooleanAndEnumerationSettings) {
  EXPECT_EQ(set(pi::SetAuto<number>, boolParameter("ON")), success());
  EXPECT_TRUE(app.number->Auto());
  EXPECT_EQ(query(pi::QueryAuto<number>), "1");

  EXPECT_EQ(set(pi::SetBoolean<flag>, boolParameter("1")), success());
  EXPECT_TRUE(app.flag->Value());
  EXPECT_EQ(query(pi::QueryBoolean<flag>), "1");

  DTOListSrun* slow = parameter(std::make_unique<EnumDTO>(ModeMap.EnumList, nullptr), "SLOW");
  EXPECT_EQ(set(pi::SetEnum<mode, ModeMap>, slow), success());
  EXPECT_EQ(app.mode->ValueString(), "Slow");
  EXPECT_EQ(query(pi::QueryEnum<mode, ModeMap>), "SLOW");
}

TEST_F(HandlerShapes, TriggerWritesTrue) {
  EXPECT_EQ(set(pi::Trigger<flag>, nullptr), success());
  EXPECT_TRUE(app.flag->Value());
}

TEST_F(HandlerShapes, ResultsAnswerTheirValueOrTheInvalidNumber) {
  app.scalar->Set(-42.5);
  EXPECT_EQ(std::stod(query(pi::AnswerScalar<scalar>)), -42.5);
  // The second argument marks the value as invalid. Four decimals round the mantissa by at most
  // 0.00005, so the ratio below stays within 1e-4 of 1.
  app.scalar->Set(1.0, 0);
  // The invalid-value number, the lowest float, in four-decimal exponent form.
  EXPECT_NEAR(std::stod(query(pi::AnswerScalar<scalar>)) / shared::WaveformValue::InvalidValue, 1.0, 1e-4);

  app.waveform->Set({{1.0, 2.0f, 3.0f}, {4.0, 5.0f, 6.0f}});
  // Two points with two selected floats of 4 bytes make 16 bytes, so the block starts with #, the
  // digit count 2 and the length 16. The third number of a point, 3 or 6, is not selected and must
  // not appear.
  const std::string block = query(pi::AnswerWaveform<waveform, shared::X | shared::YMaximum>);
  ASSERT_EQ(block.substr(0, 4), "#216");
  float values[4];
  // The floats start at byte 4 of the text, after the prefix, and are copied out because a char
  // buffer promises no float alignment.
  std::memcpy(values, block.data() + 4, sizeof values);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[1], 2.0f);
  EXPECT_EQ(values[2], 4.0f);
  EXPECT_EQ(values[3], 5.0f);
}

TEST_F(HandlerShapes, AMissingObjectLeavesTheGettersErrorAndWritesNothing) {
  app.missing = true;
  const Outcome notRunning = error(200, "Measurement not running");
  EXPECT_EQ(set(pi::SetNumeric<number>, numberParameter("25")), notRunning);
  EXPECT_EQ(set(pi::SetBoolean<flag>, boolParameter("ON")), notRunning);
  EXPECT_EQ(set(pi::Trigger<flag>, nullptr), notRunning);
  Outcome outcome;
  EXPECT_EQ(query(pi::QueryNumeric<number>, &outcome), "");
  EXPECT_EQ(outcome, notRunning);
  EXPECT_EQ(query(pi::AnswerScalar<scalar>, &outcome), "");
  EXPECT_EQ(outcome, notRunning);
  // The control records the calls made on the objects, so an empty record shows that the shapes
  // stopped at the null object.
  EXPECT_TRUE(app.control->Calls().empty());
}

}  // namespace
