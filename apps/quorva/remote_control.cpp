/*
 * Attaches one application to the shared CABase::CA for as long as a RemoteControl lives; the
 * destructor undoes the attachment in reverse order.
 */
#include "remote_control.h"

#include "solvane/cabase.h"
#include "solvane/pi_native_wrapper.h"

namespace quorva {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::PiNativeWrapper;

RemoteControl::RemoteControl(Orvanta::RF::Kestra::Simulation::SimApplication& app) {
  CABase::CA.SetClient(app.Client());
  CABase::CA.SetSystem(app.System());
  CABase::CA.SubscribeToEvents(false);
  PiNativeWrapper::LoadGrammars();
}

RemoteControl::~RemoteControl() {
  // Events are dropped first, while the system and the client are still set.
  CABase::CA.UnsubscribeFromEvents(false);
  CABase::CA.SetSystem(nullptr);
  CABase::CA.SetClient(nullptr);
}

}  // namespace quorva
