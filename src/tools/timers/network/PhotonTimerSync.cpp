/*
 * Shares one timer's state with a room, with the master client as the source. On the master,
 * OnUpdate works out the phase each frame, and a steady loop reads it to decide when to broadcast
 * the state. On the other clients a received state passes through ApplyNetworkState into the
 * controller, and OnUpdate then smooths small corrections to a countdown. Commands run directly on
 * the master and are sent to it from elsewhere, so a follower sees their effect when the next
 * state arrives. A controller and a room view must be there by OnStart, or the sync disables
 * itself.
 */
#include "tools/timers/network/PhotonTimerSync.h"

#include <algorithm>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/WireValue.h"
#include "tools/timers/network/DebugOverlay.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::timers {

namespace events = model::PhotonEvents;

namespace {
// Broadcasts are made from this loop alone, so a send interval shorter than this gains nothing.
constexpr double kLoopSeconds = 0.1;
// Least lengths accepted on receipt: the view id and seven state fields, or the view id, command
// and payload. Extra elements are ignored.
constexpr size_t kStateLength = 8, kCommandLength = 3;
}  // namespace

void PhotonTimerSync::ListFields(Fields& fields) {
    ATRIUM_FIELDS(timerController, warningThreshold, criticalThreshold, finalThreshold, showDebugInfo);
}

// Set-up.

PhotonTimerSync::PhotonTimerSync()
    : _overlay(std::make_unique<DebugOverlay>("Timer Sync Debug", canvas::Place::TopLeft(10, 200, {400, 200}))) {}

PhotonTimerSync::~PhotonTimerSync() = default;

void PhotonTimerSync::OnDestroy() {
    _overlay->Destroy();
}

void PhotonTimerSync::OnCreate() {
    _cachedPhotonView = GetView();
    if (_cachedPhotonView) {
        _debug(fmt::format("Found room view {} on {}", _cachedPhotonView->Id(), _cachedPhotonView->GetNode().name));
    } else {
        Log::Error("PhotonTimerSync: needs a room view on its node or above it, to address its events");
    }
    // A controller that was already assigned wins over the one on the node.
    if (!timerController) timerController = Get<UnifiedTimerController>();
    // Made once: every broadcast writes into the same eight places.
    _broadcastPayload = Value::Array(kStateLength);
}

void PhotonTimerSync::OnStart() {
    if (!timerController) {
        // Both checks come before Run, so a sync lacking either part starts no loop. StartSync
        // tests for the same two parts.
        Log::Error("PhotonTimerSync: No UnifiedTimerController assigned!");
        SetEnabled(false);
        return;
    }
    if (!_cachedPhotonView) {
        Log::Error("PhotonTimerSync: No room view found, the timer cannot be synchronised");
        SetEnabled(false);
        return;
    }
    _debug(fmt::format("Initial authority state: {}", HasAuthority()));
    // The loop runs on followers too, where _tick returns at once. A client that becomes master
    // later therefore broadcasts without further set-up.
    Run(_networkLoop());
}

// A null component fails the cast like a wrong type does: the error is logged and the previous
// controller stays.
void PhotonTimerSync::Initialize(scene::Component* timerComponent) {
    if (auto* controller = dynamic_cast<UnifiedTimerController*>(timerComponent)) {
        timerController = controller;
        _debug("Initialized with timer controller");
        return;
    }
    Log::Error("PhotonTimerSync: Expected UnifiedTimerController, got {}",
               timerComponent ? scene::TypeName(typeid(*timerComponent)) : std::string("null"));
}

void PhotonTimerSync::StartSync() {
    // A follower counts as out of step until ApplyNetworkState accepts a state from the master.
    _isWaitingForSync = !HasAuthority();
    SetEnabled(true);
    // A sync that was stopped broadcasts again.
    if (!_loopRunning && HasStarted() && timerController && _cachedPhotonView) Run(_networkLoop());
    _debug(fmt::format("Started sync (Authority: {})", HasAuthority()));
}

void PhotonTimerSync::StopSync() {
    SetEnabled(false);
    StopRoutines();
    // The loop never ends by itself and so cannot clear this flag. Left set, it would keep
    // StartSync from running the loop again.
    _loopRunning = false;
    _debug("Stopped sync");
}

// Who decides.

bool PhotonTimerSync::HasAuthority() const {
    // Asked afresh each time, so a change of master counts at once. The owner of the view plays no
    // part.
    return relay::Client::Current().IsMaster();
}

bool PhotonTimerSync::IsNetworkActive() const {
    const relay::Client& client = relay::Client::Current();
    // Id 0 counts as no network, since _viewId also returns 0 for a missing view.
    return client.IsConnected() && client.InRoom() && _cachedPhotonView && _cachedPhotonView->Id() != 0;
}

bool PhotonTimerSync::IsBoosting() const {
    return _now() < _lateJoinerBoostEndTime;
}

int PhotonTimerSync::_viewId() const {
    return _cachedPhotonView ? _cachedPhotonView->Id() : 0;
}

float PhotonTimerSync::_now() const {
    return float(Time::Now());
}

void PhotonTimerSync::ForceNetworkUpdate() {
    if (!HasAuthority()) return;
    // Only marks the request; the state goes out at the next loop tick that finds the network
    // active.
    _forceNextUpdate = true;
    _debug("Forced network update requested");
}

void PhotonTimerSync::HandleAuthorityChange(bool becomeAuthority) {
    if (becomeAuthority) {
        // A smoothing left over from following would otherwise go on pulling the countdown towards
        // the former master's state.
        _isInterpolating = false;
        _forceNextUpdate = true;
        _isWaitingForSync = false;
        _triggerLateJoinerBoost();
        _debug("Became timer authority (master client)");
    } else {
        _isWaitingForSync = true;
        _debug("Lost timer authority");
    }
}

// Commands.

void PhotonTimerSync::SendCommand(TimerCommand command, int payload) {
    if (!IsNetworkActive() || !_cachedPhotonView) return;
    // The master runs the command itself instead of sending an event to its own client.
    if (HasAuthority()) {
        if (timerController) timerController->ExecuteCommand(command, payload);
        _forceNextUpdate = true;
        _debug(fmt::format("Master executed command {} (payload={}) locally", EnumName(command), payload));
        return;
    }
    relay::Client& client = relay::Client::Current();
    // The three values are packed in the order _receiveCommand reads them, and go to the master's
    // actor alone.
    client.Raise(events::TimerCommand, relay::Pack(_viewId(), uint8_t(command), int32_t(payload)),
                 {.receivers = relay::Receivers::Listed, .actors = {client.CurrentRoom()->MasterActor()}});
    _debug(fmt::format("Sent command {} (payload={}) to master via ViewID {}", EnumName(command), payload, _viewId()));
}

void PhotonTimerSync::OnEvent(const relay::RoomEvent& event) {
    if (event.code == events::TimerCommand) {
        _receiveCommand(event);
    } else if (event.code == events::TimerState) {
        _receiveState(event);
    }
}

void PhotonTimerSync::_receiveCommand(const relay::RoomEvent& event) {
    // The master may have changed while the command was on its way; a client without authority
    // drops it.
    if (!HasAuthority()) return;
    const Value& data = event.data;
    if (!data.Is(Value::Kind::Array) || data.Size() < kCommandLength) return;
    // Several timer tools can share the room, and the view id tells whose command this is.
    if (relay::FromWire<int32_t>(data.At(0)) != _viewId()) return;
    // Anybody in the room may operate the timer: the sender is not examined.
    const auto command = TimerCommand(relay::FromWire<uint8_t>(data.At(1)));
    const int payload = relay::FromWire<int32_t>(data.At(2));
    _debug(fmt::format("Master received command {} (payload={})", EnumName(command), payload));
    if (timerController) timerController->ExecuteCommand(command, payload);
    _forceNextUpdate = true;
}

// The master's broadcasts.

Task<> PhotonTimerSync::_networkLoop() {
    _loopRunning = true;
    const Wait tick = Seconds(kLoopSeconds);
    while (true) {
        // Waits before the first tick, so nothing is sent at the moment of starting.
        co_await tick;
        _tick();
    }
}

void PhotonTimerSync::_tick() {
    if (!IsNetworkActive() || !HasAuthority()) return;
    // Chosen anew each tick, so a boost that ends or a new phase changes the pace right away. It
    // also means that a value from SetSendRate lasts on the master only until the next active
    // tick.
    _currentSendRate =
        IsBoosting() ? syncConfig.lateJoinerBoostRate : NetworkTimerPhaseHelper::GetSendRate(_currentPhase, syncConfig);
    if (_lastPhase != _currentPhase) {
        _lastPhase = _currentPhase;
        _forceNextUpdate = true;
    }
    // Built before the test because a significant change is itself a reason to send. With a rate
    // of 0.5 and the last send at 10.0, a tick at 10.3 sends only if forced or changed, while one
    // at 10.5 sends regardless.
    const NetworkTimerState state = GetLocalState();
    if (_forceNextUpdate || _now() - _lastSendTime >= _currentSendRate || state.HasSignificantChange(_lastSentState)) {
        _broadcast(state);
    }
}

void PhotonTimerSync::_broadcast(const NetworkTimerState& state) {
    // The same array each time: nothing else holds it once the event is queued, so it is written in place.
    Value::Array& data = _broadcastPayload.EditArray();
    data.resize(kStateLength);
    // _receiveState reads these places by number: bytes in 1 to 3, floats in 4, 6 and 7, a double
    // in 5. Change both methods together.
    data[0] = int32_t(_viewId());
    data[1] = state.state;
    data[2] = state.mode;
    data[3] = state.flags;
    data[4] = state.initialTime;
    data[5] = state.networkStartTime;
    data[6] = state.pausedDuration;
    data[7] = state.configuredTime;
    // Unreliable delivery suits a state that is repeated: a lost one is made good by the next.
    // Sending to the others spares the master its own event.
    relay::Client::Current().Raise(events::TimerState, _broadcastPayload,
                                   {.receivers = relay::Receivers::Others, .delivery = relay::Delivery::Unreliable});
    _lastSentState = state;
    _lastSendTime = _now();
    // Cleared only after a send, so a request made while the network is inactive is kept.
    _forceNextUpdate = false;
    // Sent and received several times a second: the text is made only for a log that shows it.
    if (_isDebugging()) _debug(fmt::format("Master broadcast state: {}", state.ToString()));
}

NetworkTimerState PhotonTimerSync::GetLocalState() const {
    const Timer* timer = timerController ? timerController->ActiveTimer() : nullptr;
    // Without an active timer a default state is returned, and _tick broadcasts that like another.
    if (!timer) return {};
    NetworkTimerState state =
        NetworkTimerState::FromTimer(*timer, timerController->ActiveMode(), relay::Client::Current().ServerTime());
    // This assignment replaces the whole flags value, so it must come before the SetFlag calls.
    state.flags = NetworkTimerPhaseHelper::EncodePhaseToFlags(_currentPhase, 0);
    if (auto* countdown = dynamic_cast<const CountdownTimer*>(timer)) {
        const float remaining = countdown->RemainingTime();
        // The flags are set independently: at 8 seconds left, thresholds of 30 and 10 give both
        // warning and critical.
        state.SetFlag(NetworkTimerState::FLAG_WARNING, remaining <= warningThreshold);
        state.SetFlag(NetworkTimerState::FLAG_CRITICAL, remaining <= criticalThreshold);
        state.SetFlag(NetworkTimerState::FLAG_FINISHED, countdown->IsExpired());
    }
    return state;
}

// Following the master.

void PhotonTimerSync::_receiveState(const relay::RoomEvent& event) {
    if (HasAuthority()) return;
    const relay::Client& client = relay::Client::Current();
    // A state counts only if the present master sent it, so a late one from the previous master is
    // dropped.
    if (!client.CurrentRoom() || event.info.senderActor != client.CurrentRoom()->MasterActor()) return;
    const Value& data = event.data;
    if (!data.Is(Value::Kind::Array) || data.Size() < kStateLength) return;
    if (relay::FromWire<int32_t>(data.At(0)) != _viewId()) return;
    NetworkTimerState state;
    state.state = relay::FromWire<uint8_t>(data.At(1));
    state.mode = relay::FromWire<uint8_t>(data.At(2));
    state.flags = relay::FromWire<uint8_t>(data.At(3));
    state.initialTime = relay::FromWire<float>(data.At(4));
    state.networkStartTime = relay::FromWire<double>(data.At(5));
    state.pausedDuration = relay::FromWire<float>(data.At(6));
    state.configuredTime = relay::FromWire<float>(data.At(7));
    ApplyNetworkState(state, client.ServerTime());
    if (_isDebugging()) _debug(fmt::format("Received state: {}", state.ToString()));
}

void PhotonTimerSync::ApplyNetworkState(const NetworkTimerState& state, double networkTime) {
    // Rejected before a field changes, so the last good state stays and a waiting client goes on
    // waiting.
    if (!state.IsInRange(networkTime)) {
        Log::Warning("PhotonTimerSync: Ignored a timer state with a time that is not a number or is far too long");
        return;
    }
    // A room clock still near zero would place the start far in the future: 0.0 against a start of
    // 5000 gives minus 5000 seconds elapsed. The state is skipped and a later broadcast is used
    // instead.
    if (networkTime < 1.0 && state.networkStartTime > 100.0) {
        _debug(fmt::format("Skipping network sync - client time not ready (NetworkTime: {:.3f}, StartTime: {:.3f})",
                           networkTime, state.networkStartTime));
        return;
    }
    const bool wasWaiting = _isWaitingForSync;
    Timer* timer = timerController ? timerController->ActiveTimer() : nullptr;
    // Smoothing only bridges a small step between two states in a row; the first state, and a step that the
    // applier snaps, show the received time at once.
    _isInterpolating = false;
    // Times are comparable only within one mode, and _hasApplied ensures there is an earlier state
    // to start from.
    if (syncConfig.enableInterpolation && dynamic_cast<CountdownTimer*>(timer) && _hasApplied &&
        state.mode == _currentNetworkState.mode) {
        // Both states are evaluated at the same moment, so the difference is the correction alone
        // and not time that has passed. With a snapThreshold of 1, 20.4 against 20.0 is smoothed
        // and 25 against 20 is not.
        const float from = _currentNetworkState.CalculateCurrentTime(networkTime);
        const float to = state.CalculateCurrentTime(networkTime);
        if (std::abs(from - to) <= syncConfig.snapThreshold) {
            // Must be copied before _currentNetworkState is overwritten below.
            _interpolationStartState = _currentNetworkState;
            _interpolationTargetState = state;
            _interpolationStartTime = _now();
            // A little shorter than this client's send interval, so that the smoothing ends before
            // the next state is due: 0.5 gives 0.45 seconds.
            _interpolationDuration = 0.9f * _currentSendRate;
            _isInterpolating = true;
        }
    }
    _lastReceivedNetworkTime = networkTime;
    _currentNetworkState = state;
    _hasApplied = true;
    if (timerController) {
        // Read before ApplyRemoteState, which may set the timer running. The event below is meant
        // for a first sync that finds the master's timer running while the local one was not.
        const bool wasRunning = timer && timer->State() == TimerState::Running;
        timerController->ApplyRemoteState(state, networkTime, &syncConfig);
        if (wasWaiting && state.State() == TimerState::Running && !wasRunning) {
            timerController->TellEventsTimerUpdate();
        }
    }
    if (wasWaiting) {
        _isWaitingForSync = false;
        _debug("Initial sync completed");
    }
}

void PhotonTimerSync::OnUpdate() {
    // Also called while the overlay is still shown after showDebugInfo was switched off, so that
    // it gets the call that hides it.
    if (showDebugInfo || _overlay->IsShown()) _overlay->Show(showDebugInfo, GetDebugOverlayLines());
    if (!IsNetworkActive()) return;
    if (HasAuthority()) {
        _isInterpolating = false;
        Timer* timer = timerController ? timerController->ActiveTimer() : nullptr;
        if (!timer) return;
        auto* countdown = dynamic_cast<CountdownTimer*>(timer);
        // Refreshes the phase that _tick and GetLocalState read. A timer that is no countdown
        // passes 0 as its remaining time.
        _currentPhase = NetworkTimerPhaseHelper::GetPhase(timer->State(), countdown ? countdown->RemainingTime() : 0,
                                                          {warningThreshold, criticalThreshold, finalThreshold});
    } else if (_isInterpolating) {
        _updateInterpolation();
    }
}

void PhotonTimerSync::_updateInterpolation() {
    auto* countdown = timerController ? dynamic_cast<CountdownTimer*>(timerController->ActiveTimer()) : nullptr;
    // Progress from 0 to 1: 0.18 seconds into 0.45 gives 0.4. A duration of zero counts as
    // finished and avoids the division.
    const float t = _interpolationDuration > 0
                        ? std::clamp((_now() - _interpolationStartTime) / _interpolationDuration, 0.f, 1.f)
                        : 1.f;
    if (countdown) {
        // The start is frozen at the time of receipt while the target moves with the room's clock,
        // so the end of the smoothing meets the current time. From 20.4 towards 19.82 at t 0.4
        // gives 20.168.
        const float from = _interpolationStartState.CalculateCurrentTime(_lastReceivedNetworkTime);
        const float to = _interpolationTargetState.CalculateCurrentTime(relay::Client::Current().ServerTime());
        countdown->SetRemainingTime(from + t * (to - from));
    }
    // Tested after the countdown is set, so the last step lands on the target.
    if (t >= 1) _isInterpolating = false;
}

// Joins.

void PhotonTimerSync::OnJoinedRoom() {
    if (HasAuthority()) return;
    _isWaitingForSync = true;
    _debug("Joined room as non-authority - waiting for sync");
}

void PhotonTimerSync::OnPlayerEnteredRoom(relay::Player& player) {
    if (!HasAuthority()) return;
    _debug("Player " + player.Name() + " joined - triggering late joiner boost");
    // The newcomer gets no message of its own; it catches up from the quicker broadcasts to the
    // room.
    _triggerLateJoinerBoost();
}

void PhotonTimerSync::_triggerLateJoinerBoost() {
    _forceNextUpdate = true;
    // Counted from now, so another player joining during a boost moves its end further out.
    _lateJoinerBoostEndTime = _now() + syncConfig.lateJoinerBoostDuration;
    _debug(fmt::format("Late joiner boost triggered for {}s at {}s rate", syncConfig.lateJoinerBoostDuration,
                       syncConfig.lateJoinerBoostRate));
}

// What it tells a developer.

std::string PhotonTimerSync::GetNetworkDebugInfo() const {
    std::string owner = "null";
    // "null" stands for a missing view, "none" for a view whose owner is missing or has no name.
    if (_cachedPhotonView) {
        Ref<relay::Player> player = _cachedPhotonView->Owner();
        owner = player && !player->Name().empty() ? player->Name() : "none";
    }
    return fmt::format("PhotonTimerSync | Authority: {} | ", HasAuthority()) + "ViewOwner: " + owner + " | " +
           fmt::format("Phase: {} | SendRate: {:.2f}s", EnumName(_currentPhase), _currentSendRate) +
           (IsBoosting() ? " (BOOST)" : "") + " | " +
           fmt::format("Synced: {} | State: {}", !_isWaitingForSync, _currentNetworkState.ToString());
}

std::vector<std::string> PhotonTimerSync::GetDebugOverlayLines() const {
    return {"=== Photon Timer Sync Debug ===",
            fmt::format("Authority: {}", HasAuthority()),
            fmt::format("Phase: {} ({})", EnumName(_currentPhase),
                        NetworkTimerPhaseHelper::GetPhaseDescription(_currentPhase)),
            fmt::format("Send Rate: {:.2f}s", _currentSendRate),
            fmt::format("Network State: {}", _currentNetworkState.ToString()),
            fmt::format("Waiting for Sync: {}", _isWaitingForSync),
            fmt::format("Interpolating: {}", _isInterpolating)};
}

void PhotonTimerSync::_debug(std::string_view message) const {
    if (_isDebugging()) Log::Info("[PhotonTimerSync] {}", message);
}

}  // namespace atrium::timers
