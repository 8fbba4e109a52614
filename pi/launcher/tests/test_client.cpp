// A remote-control client library for the launcher's tests, built in four kinds (TEST_CLIENT_KIND):
// 0 correct, 1 without the factory, 2 with only the other start-up form (bool), 3 whose start-up
// throws. The probe tells how many clients were started and with which flags.
#include <stdexcept>

namespace {
int starts = 0;
bool firstFlag = false;
bool secondFlag = true;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int VortlinkTestStarts() {
  return starts * 100 + (firstFlag ? 10 : 0) + (secondFlag ? 1 : 0);
}

#if TEST_CLIENT_KIND != 1
__attribute__((visibility("default"))) void* Orvanta_RF_Pelvane_PI_Vortlink_Create() {
  static int client = 0;  // a static client, so that a replaced one is no leak
  return &client;
}
#endif

#if TEST_CLIENT_KIND == 2
__attribute__((visibility("default"))) int Orvanta_RF_Pelvane_PI_Vortlink_Startup_bool(void*, bool first) {
  ++starts;
  firstFlag = first;
  return 0;
}
#else
__attribute__((visibility("default"))) int Orvanta_RF_Pelvane_PI_Vortlink_Startup_bool_bool(void*, bool first,
                                                                                            bool second) {
#if TEST_CLIENT_KIND == 3
  throw std::runtime_error("client failed to start");
#endif
  ++starts;
  firstFlag = first;
  secondFlag = second;
  return 0;
}
#endif
}
