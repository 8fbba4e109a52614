// BrellinkServe ends on SIGTERM and signals the package's shutdown event (which stays
// signalled for the rest of the process, hence a program of its own).
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "brellink/brellink.h"
#include "loopbackclient.h"

namespace brellink {
namespace {

bool shutdownSignalled() {
  pollfd entry{pkgShutdownEvent, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

void tellPort(const char*, int port, void* context) {
  static_cast<std::promise<int>*>(context)->set_value(port);
}

TEST(Shutdown, SigtermEndsServingCleanlyAndSignalsTheShutdownEvent) {
  std::promise<int> port;
  BrellinkServeOptions options{"127.0.0.1:0", 0, 0, 0, tellPort, &port};
  int status = -1;
  std::thread server([&] { status = BrellinkServe(&options); });
  {
    testing::LoopbackClient client(port.get_future().get());
    EXPECT_EQ(client.ask("*OPC?"), "1");
    EXPECT_FALSE(shutdownSignalled());
    kill(getpid(), SIGTERM);
    server.join();
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(shutdownSignalled());
}

}  // namespace
}  // namespace brellink
