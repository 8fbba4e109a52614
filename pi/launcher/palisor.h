// The package entry that starts the remote-control client (see palisor.cpp).
#pragma once

namespace Orvanta::RF::Pelvane::PI {

// Holds the started client for the life of the process; nothing reads it back.
struct RemoteClientHost {
  static void* PIClient;
};

void StartupPI();

}  // namespace Orvanta::RF::Pelvane::PI

// The exported entry: starts the client and returns; never reports a failure.
extern "C" __attribute__((visibility("default"))) void PiLoadGrammarPackage();
