// The error-queue and preset commands run by the command processor over the registered basic
// set: errors of earlier program messages read back in order, in every format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_family.h"
#include "srun/cp.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/statushand.h"
#include "srun_testing/testdriver.h"

namespace {

class ErrorQueueCommands : public testing::Test {
 protected:
  ErrorQueueCommands() {
    gpibBasicCmds(&tree, 1, &registration);
    processor.setHeadersInResponses(false);
  }

  // Runs one program message; at its end the events become readable, as the host makes them.
  void run(const std::string& message) {
    TestDriverSrun driver;
    driver.setAutoRelease(true);
    driver.play(message).playEOI();
    processor.processInput(&driver, 0);
    processor.errorSystem()->releaseEvents();
    answer = driver.responses().empty() ? "" : driver.responses().back();
  }
  const std::string& last() const { return answer; }

  ParseTreeSrun tree;
  PTErrorSrun registration;
  CPSrun processor{&tree, 0, nullptr, nullptr, false, 0};
  std::string answer;
};

TEST_F(ErrorQueueCommands, ReadsTheErrorsOfEarlierMessagesInOrder) {
  run(":SYST:ERR?");
  EXPECT_EQ(last(), "0,\"Queue empty - No events to report\"");
  run(":ABORt");
  run(":NOSUCH:HEADer");
  run(":INIT:CONT ON");
  run(":SYST:ERR:COUN?");
  EXPECT_EQ(last(), "3");
  run(":SYST:ERR?");
  EXPECT_EQ(last(), "200,\"Execution error,No selected application,:ABORt\"");
  run(":SYSTem:ERRor:ALL?");
  EXPECT_EQ(last(),
            "113,\"Undefined header;Command not found,:NOSUCH:HEADer\",200,\"Execution error;No selected "
            "application,:INIT:CONT ON\"");
  run(":SYST:ERR:CODE:ALL?");
  EXPECT_EQ(last(), "0");
}
}  // namespace
