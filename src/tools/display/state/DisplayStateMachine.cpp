/*
 * Guards and carries out a screen's state changes. A request checks the current state and returns
 * false when it does not fit, while a report that comes at the wrong moment mostly falls through
 * without effect. Both end in small setters that skip an unchanged value, store the new one and
 * then raise the event, so a handler that reads the object back sees the new value. Loading runs
 * from `RequestLoad` through `ReportLoadStarted`, which sets the media, to `ReportLoadComplete`; a
 * seek runs from `RequestSeek` to `ReportSeekComplete`.
 */
#include "tools/display/state/DisplayStateMachine.h"

#include <algorithm>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"

namespace atrium::display {

namespace {
struct Poster {
    std::shared_ptr<model::MediaNode> node;
};
}  // namespace

// Returned by reference so that `OnStart` can fill it. It is null until a first screen has
// started.
std::shared_ptr<model::MediaNode>& DisplayStateMachine::_defaultImageNode() {
    return Slot<Poster>().node;
}

// The first screen to start makes the poster and later ones find it and leave, so the account is
// read once.
void DisplayStateMachine::OnStart() {
    if (_defaultImageNode()) return;
    const auto& account = session::SessionManager::Current().AccountObject;
    // Without an account the node is still made, with an empty path, so `RequestStop` has an
    // object to fall back to.
    auto poster = std::make_shared<model::ImageNode>(account ? account->videodisplayposter : std::string(),
                                                     model::FileLocation::Remote);
    poster->MediaType = model::MediaType::Image;
    _defaultImageNode() = std::move(poster);
}

// The table behind `CanTransitionTo`; `SetState` does not consult it. Staying in place counts as
// allowed for Idle, Error and Loading, but not for Ready, Playing or Seeking.
bool DisplayStateMachine::IsAllowed(DisplayState from, DisplayState to) {
    using enum DisplayState;
    switch (to) {
        case Idle:
        case Error: return true;
        case Loading: return from != Seeking;
        case Ready: return from == Loading || from == Playing || from == Seeking;
        case Playing: return from == Ready || from == Seeking;
        case Seeking: return from == Ready || from == Playing;
    }
    // Reached only by a value outside the enum, since each case above returns.
    return false;
}

bool DisplayStateMachine::CanTransitionTo(DisplayState target) const {
    return IsAllowed(_currentState, target);
}

void DisplayStateMachine::SetState(DisplayState state) {
    // A repeated state raises nothing: `RequestLoad` while already Loading returns true, yet
    // subscribers hear no second change.
    if (state == _currentState) return;
    DisplayState old = _currentState;
    _currentState = state;
    OnStateChanged(old, state);
}

void DisplayStateMachine::SetTriggerContext(TriggerContext context) {
    if (context == _currentTriggerContext) return;
    _currentTriggerContext = context;
    OnTriggerContextChanged(context);
}

void DisplayStateMachine::SetSyncMode(SyncMode mode) {
    if (mode == _currentSyncMode) return;
    _currentSyncMode = mode;
    OnSyncModeChanged(mode);
}

void DisplayStateMachine::SetMedia(const std::shared_ptr<model::MediaNode>& media) {
    // Compares pointers, not contents: an equal node in another object still counts as new media.
    if (media == _currentMedia) return;
    _currentMedia = media;
    OnMediaChanged(_currentMedia);
}

bool DisplayStateMachine::RequestLoad(const std::shared_ptr<model::MediaNode>& media) {
    if (!media || _currentState == DisplayState::Seeking) return false;
    SetState(DisplayState::Loading);
    return true;
}

bool DisplayStateMachine::RequestPlay() {
    // Seeking is accepted too: playing then ends the seek early, and a later `ReportSeekComplete`
    // finds another state and does nothing.
    if (_currentState != DisplayState::Ready && _currentState != DisplayState::Seeking) return false;
    SetState(DisplayState::Playing);
    return true;
}

bool DisplayStateMachine::RequestPause() {
    if (_currentState == DisplayState::Seeking) {
        // A pause during a seek also drops the wish to play on once the seek is done.
        _wasPlayingBeforeSeek = false;
    } else if (_currentState != DisplayState::Playing) {
        return false;
    }
    SetState(DisplayState::Ready);
    return true;
}

bool DisplayStateMachine::RequestStop() {
    if (_currentState == DisplayState::Idle) return false;
    // The position is cleared before the events, so handlers read 0. The state changes before the
    // media, so a handler of `OnStateChanged` still sees the old media.
    _currentTimestamp = 0;
    SetState(DisplayState::Idle);
    SetMedia(_defaultImageNode());
    return true;
}

bool DisplayStateMachine::RequestSeek(float timestamp, bool playAfterSeek) {
    if (_currentState != DisplayState::Ready && _currentState != DisplayState::Playing) return false;
    _currentTimestamp = timestamp;
    // Decides where `ReportSeekComplete` leads: from Ready with `playAfterSeek` false it returns
    // to Ready; from Playing, or with true, it goes to Playing. A second seek is refused while one
    // runs, so this value is not overwritten midway.
    _wasPlayingBeforeSeek = _currentState == DisplayState::Playing || playAfterSeek;
    SetState(DisplayState::Seeking);
    return true;
}

bool DisplayStateMachine::EnterTrigger(const std::string& triggerId, TriggerContext context,
                                       const std::shared_ptr<model::MediaNode>&) {
    // Zones do not nest: a screen inside one must leave through `ExitTrigger` before it can enter
    // the next.
    if (triggerId.empty() || _currentTriggerContext != TriggerContext::Outside) return false;
    _currentTriggerId = triggerId;
    SetTriggerContext(context);
    switch (context) {
        case TriggerContext::InsideGroup:
            // An empty list means that nobody was added to the group before, so this client leads
            // it. With one member already listed it follows instead.
            if (_groupMembers.empty()) {
                BecomeGroupMaster();
            } else {
                SetSyncMode(SyncMode::GroupSync);
            }
            break;
        case TriggerContext::InsideAsync: SetSyncMode(SyncMode::Asynchronous); break;
        case TriggerContext::InsideSync: SetSyncMode(SyncMode::Synchronized); break;
        case TriggerContext::Outside: break;
    }
    return true;
}

bool DisplayStateMachine::ExitTrigger() {
    if (_currentTriggerContext == TriggerContext::Outside) return false;
    // Trigger, mastership and members are cleared before the events, so handlers find no trace of
    // the group. The members go without an `OnPlayerLeftGroup` for each.
    _currentTriggerId.reset();
    _isGroupMaster = false;
    _groupMembers.clear();
    SetTriggerContext(TriggerContext::Outside);
    SetSyncMode(SyncMode::Synchronized);
    return true;
}

void DisplayStateMachine::ReportLoadStarted(const std::shared_ptr<model::MediaNode>& media) {
    if (media) SetMedia(media);
}

void DisplayStateMachine::ReportLoadComplete() {
    if (_currentState == DisplayState::Loading) SetState(DisplayState::Ready);
}

void DisplayStateMachine::ReportLoadFailed(const std::string& error) {
    Log::Error("[DisplayStateMachine] Load failed: {}", error);
    SetState(DisplayState::Error);
}

void DisplayStateMachine::ReportError(const std::string& error) {
    Log::Error("[DisplayStateMachine] Error: {}", error);
    SetState(DisplayState::Error);
}

void DisplayStateMachine::ReportPlaybackFinished() {
    if (_currentState == DisplayState::Playing) SetState(DisplayState::Ready);
}

void DisplayStateMachine::ReportSeekComplete() {
    if (_currentState == DisplayState::Seeking) {
        SetState(_wasPlayingBeforeSeek ? DisplayState::Playing : DisplayState::Ready);
    }
}

void DisplayStateMachine::AddPlayerToGroup(int actorNumber) {
    // Keeps an actor number from being listed twice, which also lets `RemovePlayerFromGroup` stop
    // at the first match.
    if (std::ranges::find(_groupMembers, actorNumber) != _groupMembers.end()) return;
    _groupMembers.push_back(actorNumber);
    OnPlayerJoinedGroup(actorNumber);
}

void DisplayStateMachine::RemovePlayerFromGroup(int actorNumber) {
    auto found = std::ranges::find(_groupMembers, actorNumber);
    if (found == _groupMembers.end()) return;
    _groupMembers.erase(found);
    OnPlayerLeftGroup(actorNumber);
}

void DisplayStateMachine::BecomeGroupMaster() {
    // Flag and mode are both set before `OnBecameGroupMaster`. If the mode was Master already,
    // that event is still raised.
    _isGroupMaster = true;
    SetSyncMode(SyncMode::Master);
    OnBecameGroupMaster();
}

void DisplayStateMachine::Reset() {
    _currentSyncMode = SyncMode::Synchronized;
    _currentTriggerContext = TriggerContext::Outside;
    _currentState = DisplayState::Idle;
    _currentTriggerId.reset();
    _currentMedia = nullptr;
    _currentTimestamp = 0;
    _isGroupMaster = false;
    _groupMembers.clear();
    _wasPlayingBeforeSeek = false;
}

}  // namespace atrium::display
