// The single CABase instance and its life: the client, the system, and the subscriptions to the
// application's analysis chains and GPIB address.
#include "solvane/cabase.h"

#include <any>

#include "bus_interface.h"
#include "solvane/conversions.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::ClientNotifyArgs;
using Shared::Identifier;

// Keeps the remote-control side in step with the application. SetSystem supplies the system,
// SubscribeToEvents hooks its chain events, and OnAnalysisAdded records and selects the analysis
// an event names. UnsubscribeFromEvents needs the system to reach those events, so it must run
// before SetSystem(nullptr). The system and the selection have a lock each, and are read through
// RunningSystem and Selection, which hand out shared pointers.
CABase CABase::CA;

ParameterInputError::ParameterInputError(const std::string& message) : std::runtime_error(message) {}
ParameterInputError::~ParameterInputError() = default;

CABase::CABase() : m_buffer(InitialBufferSize) {}
CABase::~CABase() = default;

void CABase::SetClient(const std::shared_ptr<IOverlappedCmdWaitTarget>& target) {
  m_pOverlappedCmdWaitTarget = target;
  // A target that is not an IPIClient still serves overlapped waits, but Client() then throws.
  m_PIClient = std::dynamic_pointer_cast<IPIClient>(target);
}

void CABase::SetSystem(const std::shared_ptr<Shared::IKestraSystem>& system) {
  bool goingAway;
  {
    std::lock_guard lock(m_systemLock);
    // True only when a system is replaced by none. Going from null to null, or from one system to
    // another, gives false, which also clears an earlier shutting-down flag.
    goingAway = m_pSystem && !system;
    m_pSystem = system;
  }
  m_appShuttingDown = goingAway;
  if (goingAway) {
    // The cleanup runs after the lock is released, so code it reaches can call RunningSystem,
    // which takes the same lock.
    EndOverlappedWait();
    Select(nullptr);
    ForgetAnalysisRecords();
    m_delegator = nullptr;
  }
}

std::shared_ptr<Shared::IKestraSystem> CABase::RunningSystem() const {
  std::lock_guard lock(m_systemLock);
  // The copy is made under the lock and keeps the system alive for the caller even if SetSystem
  // replaces it meanwhile.
  return m_pSystem;
}

void CABase::AppShuttingDown() {
  m_appShuttingDown = true;
}

bool CABase::IsAppShuttingDown() const {
  return m_appShuttingDown;
}

void CABase::SubscribeToEvents(bool skipAddressWatch) {
  const auto system = RunningSystem();
  if (!system) throw std::runtime_error("Server not running");
  auto& chains = system->AnalysisChains();
  // The client context is initialized before its delegator is taken from it. m_delegator does not
  // own the delegator and is reset when the system goes or the subscriptions end.
  Shared::ClientContext::Initialize(Shared::ClientType::RemoteControl);
  m_delegator = &Shared::ClientContext::Client().Delegator();
  m_chainAddedToken = chains.AnalysisChainAdded().Add(
      [this](const ClientNotifyArgs& arguments) { OnAnalysisAdded(arguments); });
  m_chainRemovedToken = chains.AnalysisChainRemoved().Add(
      [this](const ClientNotifyArgs& arguments) { OnAnalysisRemoved(arguments); });
  if (!skipAddressWatch) WatchAddress(system);
  // An analysis that was active before the subscription raises no event here, so it is passed to
  // the handler by hand. Subscribing first leaves no gap in which an addition could be missed.
  const Identifier active = chains.ActiveAnalysis();
  if (!active.IsEmpty()) OnAnalysisAdded(ClientNotifyArgs{active});
}

void CABase::UnsubscribeFromEvents(bool skipAddressWatch) {
  const auto system = RunningSystem();
  if (!system) return;
  auto& chains = system->AnalysisChains();
  if (m_chainAddedToken) chains.AnalysisChainAdded().Remove(*m_chainAddedToken);
  if (m_chainRemovedToken) chains.AnalysisChainRemoved().Remove(*m_chainRemovedToken);
  m_chainAddedToken.reset();
  m_chainRemovedToken.reset();
  m_delegator = nullptr;
  if (!skipAddressWatch) StopWatchingAddresses();
}

void CABase::OnAnalysisAdded(const ClientNotifyArgs& arguments) {
  // The pointer form of any_cast gives null for an argument of another type, so such an event is
  // ignored, not thrown on.
  const auto* id = std::any_cast<Identifier>(&arguments.Argument);
  const auto system = RunningSystem();
  if (!id || !system) return;
  auto analysis = system->Analyses().GetAnalysisInstance(*id);
  if (!analysis) return;
  AddAnalysisRecord(analysis);
  Select(std::move(analysis));
}

namespace {

void ForwardAddress(const Shared::INumericParameter& address) {
  gpibSetGPIBPrimaryAddress(static_cast<std::uint16_t>(SaturatingTruncate<int>(address.Value())));
}

}  // namespace

void CABase::WatchAddress(const std::shared_ptr<Shared::IKestraSystem>& system) {
  auto* pelvane = dynamic_cast<Pelvane::IPelvaneSystem*>(system.get());
  const auto globals = pelvane ? pelvane->GlobalPIParameters() : nullptr;
  auto address = globals ? globals->GPIBPrimaryAddress() : nullptr;
  if (!address) return;
  // The callback captures a raw pointer because a shared one, stored inside the parameter's own
  // event, would keep the parameter alive forever. The AddressWatch entry holds the owning pointer
  // and the token needed for removal.
  const auto token =
      address->ValueChanged().Add([raw = address.get()](Shared::IParameter*) { ForwardAddress(*raw); });
  // The event reports later changes only, so the present address is forwarded once here.
  ForwardAddress(*address);
  m_subscribedAddress.push_back(AddressWatch{std::move(address), token});
}

void CABase::StopWatchingAddresses() {
  for (const auto& watch : m_subscribedAddress) watch.parameter->ValueChanged().Remove(watch.token);
  m_subscribedAddress.clear();
}

std::shared_ptr<Shared::IAnalysis> CABase::Selection() const {
  std::lock_guard lock(m_selectionLock);
  return m_pSelectedAnalysis;
}

void CABase::Select(std::shared_ptr<Shared::IAnalysis> analysis) {
  std::lock_guard lock(m_selectionLock);
  m_pSelectedAnalysis = std::move(analysis);
}

IPIClient& CABase::Client() {
  if (!m_PIClient) throw std::logic_error("No remote-control client is set");
  return *m_PIClient;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
