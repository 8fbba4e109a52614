/*
 * Checks the scripted driver that parser tests run on: elements must come back in the order
 * played, and objects behind finished responses must be released at the right moment.
 */
#include "srun/dtolist.h"

#include "srun_testing/probedto.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TestDriver, PlaysTheScriptThenAnswersEndOfInput) {
  TestDriverSrun driver;
  driver.play("*TRG").playEOI().playElement(GETMsgSrun).playElement(DeviceClearMsgSrun);
  std::vector<MsgTypeSrun> types;
  std::string text;
  // Seven elements are scripted, four characters and three messages, so the eighth take shows what
  // follows the script.
  for (int i = 0; i < 8; ++i) {
    DriverMsgSrun element;
    driver.take(element);
    types.push_back(element.type());
    if (element.isChar()) {
      text.push_back(element.character());
    }
  }
  EXPECT_EQ(text, "*TRG");
  EXPECT_EQ(types, (std::vector<MsgTypeSrun>{CharMsgSrun, CharMsgSrun, CharMsgSrun, CharMsgSrun, EOIMsgSrun,
                                             GETMsgSrun, DeviceClearMsgSrun, EOFMsgSrun}));
}

TEST(TestDriver, CollectsClosedResponsesAndAutoReleasesUnits) {
  TestDriverSrun driver;
  driver.setAutoRelease(true);
  int destroyed = 0;
  DTOListSrun responses;
  ParseStatusSrun status;
  for (const char* text : {"first", "second"}) {
    auto* probe = new ProbeDTO(text, ProbeDTO::Output::ByReference, &destroyed);
    probe->makeDynamic();
    // The probe is sent by reference, so it starts out busy and must survive until its unit is
    // released.
    probe->setBusy(1);
    responses.add(probe, status);
    responses.writeResponses(&driver, status, nullptr);
    driver.endResponseMessage();
  }
  EXPECT_EQ(driver.responses(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(driver.endedUnits(), (std::vector<int>{0, 1}));
  // Ending a response destroys nothing yet; the automatic releases take effect when the driver
  // next looks at its input.
  EXPECT_EQ(destroyed, 0);
  driver.peek();
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(driver.heldElement().isEndOfInput());
}

}  // namespace
