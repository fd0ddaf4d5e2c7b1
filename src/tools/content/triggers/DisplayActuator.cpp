/*
 * Turns a trigger's commands into calls on a display facade and reports each result back through
 * `_finish`. Enable comes first: it takes the fixed screen or gets one spawned in a slot, then
 * subscribes to its events. A load and a play are reported later, by the media and playback
 * handlers, which match them through `_pendingCommand`; an End waits for a state change under two
 * flags of its own. Enabling and loading run as tasks that wait across frames, so both test the
 * shared references again after waiting, because the slot or the screen may have gone meanwhile.
 */
#include "tools/content/triggers/DisplayActuator.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/content/Slideshow.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Wait.h"
#include "platform/relay/Client.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::content {

using display::DisplayState;
using display::TriggerContext;

namespace {

bool IsMaster() {
    return relay::Client::Current().IsMaster();
}

/// The media that a payload names, before it is looked up; null when it names none.
std::shared_ptr<model::MediaNode> NodeOf(const CommandPayload& payload) {
    std::shared_ptr<model::MediaNode> node;
    switch (payload.mediaType) {
        case model::MediaType::Image:
        case model::MediaType::Video: {
            // An image or video without a source counts as no media even when the payload carries
            // an id, so the search by id is not reached for it.
            if (payload.source.empty()) return nullptr;
            if (payload.mediaType == model::MediaType::Image) {
                node = std::make_shared<model::ImageNode>(payload.source, model::FileLocation::Remote);
            } else {
                node = std::make_shared<model::VideoNode>(payload.source, model::FileLocation::Remote);
            }
            // The prefix covers "https" as well. Any other source, such as "clips/a.mp4", keeps
            // the Remote location given above.
            if (payload.source.starts_with("http")) {
                node->FullFilePath = payload.source;
                node->FileLocation = model::FileLocation::Web;
            }
            break;
        }
        case model::MediaType::Web:
        case model::MediaType::WebStream:
        case model::MediaType::WebClone:
            // An empty source is let through here: for a Web payload the slideshow look-up in
            // `_load` can still supply the address from the id.
            node = std::make_shared<model::WebNode>(payload.source, model::MediaType::Web);
            break;
        default: return nullptr;
    }
    // This id is what `_load` searches the workspace by; an empty one does not overwrite the
    // node's own.
    if (!payload.mediaNodeId.empty()) node->Uid = payload.mediaNodeId;
    return node;
}

TriggerContext ContextOf(SyncOption option) {
    switch (option) {
        case SyncOption::SyncIndividual: return TriggerContext::InsideAsync;
        case SyncOption::SyncGroup: return TriggerContext::InsideGroup;
        default: return TriggerContext::InsideSync;
    }
}

}  // namespace

// Only Enable and Load wait, so they run as tasks. Disable just reports itself: the screen stays
// connected until `_connect` or `OnDestroy` removes the handlers.
void DisplayActuator::ExecuteCommand(const StateCommand& stateCommand) {
    switch (stateCommand.command) {
        case ActuatorCommand::Enable: Run(_enable(stateCommand.payload.source)); break;
        case ActuatorCommand::Load: Run(_load(stateCommand)); break;
        case ActuatorCommand::Action: _action(stateCommand.payload); break;
        case ActuatorCommand::End: _end(); break;
        case ActuatorCommand::Disable: _finish(ActuatorCommand::Disable); break;
        default: break;
    }
}

// The id is taken by value because the task may outlive the command whose payload held it.
Task<> DisplayActuator::_enable(std::string selectorId) {
    if (screen) {
        _connect(screen);
        co_return;
    }
    // A slot registers when its room has been built, which may be long after the zone began.
    for (int tries = 0; !(_toolSpawner = tooling::ToolManager::GetToolSelectorById(selectorId));) {
        // The 500th failed try gives up, after 499 waits of 0.25 s, which is about 125 seconds.
        if (++tries >= MaxToolSpawnerTries) {
            Log::Error("[DisplayActuator] Failed to find tool spawner");
            co_return;
        }
        co_await Seconds(ToolSpawnerRetryDelay);
    }
    // A slot already set to the display tool is not filled again. Writing the index at once lets a
    // repeated Enable go straight to waiting for the instance.
    if (_toolSpawner->CurrentConfig->toolIndex != DisplayToolIndex) {
        _toolSpawner->SpawnTool(0, true, DisplayToolIndex);
        _toolSpawner->CurrentConfig->toolIndex = DisplayToolIndex;
    }
    // The count starts afresh, so the instance gets a full wait of its own. The slot can vanish
    // during a wait and is tested before the loop condition reads through it again.
    for (int tries = 0; !_toolSpawner->ToolInstance;) {
        if (++tries >= MaxToolSpawnerTries) {
            Log::Error("[DisplayActuator] Failed to get tool instance");
            co_return;
        }
        co_await Seconds(ToolSpawnerRetryDelay);
        if (!_toolSpawner) {
            Log::Error("[DisplayActuator] Tool spawner is null");
            co_return;
        }
    }
    Log::Info("A zone's screen stands in slot {}", selectorId);
    co_await Seconds(InitDelay);
    // Slot and instance are both read anew, since either may have gone during the delay.
    Ref<scene::Node> tool = _toolSpawner ? _toolSpawner->ToolInstance : Ref<scene::Node>();
    Ref<display::DisplayFacade> facade =
        tool ? tool->GetInChildren<display::DisplayFacade>(scene::Search::All) : Ref<display::DisplayFacade>();
    if (!facade) {
        Log::Error("[DisplayActuator] DisplayFacade not found on tool instance");
        co_return;
    }
    // Stored before `_connect` reports Enable, because a load that follows may use it as the
    // trigger id.
    if (Ref<room::ToolInstance> instance = facade->GetNode().Root().Get<room::ToolInstance>())
        _toolInstanceID = instance->toolInstanceId;
    if (!displayConfigPreset.empty() && IsMaster())
        if (Ref<display::DisplayConfig> config = tool->GetInChildren<display::DisplayConfig>(scene::Search::All))
            config->ApplyPreset(displayConfigPreset);
    _connect(facade);
}

void DisplayActuator::_connect(Ref<display::DisplayFacade> facade) {
    // A zone that comes back to the same screen hears it once.
    _unsubscribe();
    // Replaced only after `_unsubscribe`, which takes the handlers off whichever screen this field
    // still names.
    _displayFacade = facade;
    facade->OnStateChanged.Add(this, &DisplayActuator::_onStateChanged);
    facade->OnMediaReady.Add(this, &DisplayActuator::_onMediaReady);
    facade->OnPlaybackStarted.Add(this, &DisplayActuator::_onPlaybackStarted);
    facade->OnPlaybackFinished.Add(this, &DisplayActuator::_onPlaybackFinished);
    // Reported last, so that a command given in answer finds the screen and its handlers in place.
    _finish(ActuatorCommand::Enable);
}

// Builds a node from the payload, completes it from the workspace, waits for the screen to settle
// and enters the trigger with it. Success is not reported here but by `_onMediaReady`, which is
// why the pending command is set before the first wait.
Task<> DisplayActuator::_load(StateCommand entry) {
    _pendingCommand = ActuatorCommand::Load;
    std::shared_ptr<model::MediaNode> node = NodeOf(entry.payload);
    if (!node) co_return;
    const std::shared_ptr<session::Workspace> workspace = session::SessionManager::Current().Workspace;
    // The look-ups give their answers as values: a load that ends meanwhile (the room left, the zone deleted or its
    // node deactivated) takes them with it.
    try {
        // Without an id or a workspace the node goes to the screen as the payload described it.
        if (node->Uid.empty() || !workspace) {
        } else if (entry.payload.mediaType == model::MediaType::Image ||
                   entry.payload.mediaType == model::MediaType::Video) {
            // The workspace's record wins over the payload's path; when nothing is found, the
            // payload's own source stays in use.
            if (std::shared_ptr<model::MediaNode> found = co_await workspace->SearchMediaNode(node->Uid)) {
                node->FilePath = found->FilePath;
                node->FullFilePath = found->FullFilePath;
                node->Uid = found->Uid;
                node->FileLocation = found->FileLocation;
            }
        } else if (entry.payload.mediaType == model::MediaType::Web) {
            // The payload's type is tested, not the node's: `NodeOf` gives streams and clones the
            // type Web too, and those skip this look-up.
            const std::string uid = node->Uid;
            const auto [slideshow, error] = co_await workspace->GetSlideShow(uid);
            if (!error.empty()) Log::Error("GetSlideShow error: {}", error);
            if (slideshow) {
                // A slideshow without a view address gets one built from its ids: source "s1" and
                // uid "u7" give the base address plus
                // "/app/workspace/s1/view/slideshow/public/u7/1/1".
                std::string address = !slideshow->viewUrl.empty()
                                          ? slideshow->viewUrl
                                          : model::AppConfig::ApiBaseUrlV2() + "/app/workspace/" +
                                                slideshow->source_id + "/view/slideshow/public/" + uid + "/1/1";
                if (!address.empty()) node->FilePath = std::move(address);
            }
        }
    } catch (const Cancelled&) {
        // Passed on ahead of the general handler, so that an ended load stops here instead of
        // going on to the screen.
        throw;
    } catch (const std::exception& error) {
        // A failed look-up does not end the load; the node goes on with the fields it has.
        Log::Error("[DisplayActuator] The media could not be looked up: {}", error.what());
    }
    if (!_displayFacade) {
        Log::Error("[DisplayActuatorNew] Facade is null, cannot load media");
        co_return;
    }
    // Gives a busy screen about five seconds, some 250 frames at 0.02 s each, and then enters the
    // trigger whatever its state. The screen is tested on each pass because it may go between
    // frames.
    for (float waited = 0; waited < 5.0f && _displayFacade &&
                           (_displayFacade->CurrentState() == DisplayState::Loading ||
                            _displayFacade->CurrentState() == DisplayState::Seeking);) {
        co_await NextFrame();
        waited += Time::Delta();
    }
    if (!_displayFacade) co_return;
    _displayFacade->EnterTrigger(_triggerId(), ContextOf(entry.syncOption), node);
}

// The fixed `screen` path never sets `_toolInstanceID`, so with an empty `triggerId` it yields "0"
// while that field has its initial value.
std::string DisplayActuator::_triggerId() const {
    return triggerId.empty() ? std::to_string(_toolInstanceID) : triggerId;
}

// The caller must have tested `_displayFacade`. When there is no state machine, or it names no
// trigger, the screen counts as this zone's: `value_or` then compares the own id with itself.
bool DisplayActuator::_holdsScreen() const {
    if (_displayFacade->CurrentDisplayTriggerContext() == TriggerContext::Outside) return false;
    const display::IDisplayStateMachine* machine = _displayFacade->StateMachine();
    return !machine || machine->CurrentTriggerId().value_or(_triggerId()) == _triggerId();
}

// The play commands return without a report, which `_onPlaybackStarted` gives once the media runs.
// The others start no playback to wait for and are reported at once, as is any action without a
// screen.
void DisplayActuator::_action(const CommandPayload& payload) {
    if (!_displayFacade) return _finish(ActuatorCommand::Action);
    _pendingCommand = ActuatorCommand::Action;
    switch (payload.playbackControl) {
        case PlaybackControl::PlayOnce:
            _displayFacade->SetLoop(false);
            _displayFacade->Play();
            return;
        case PlaybackControl::PlayLoop:
            _displayFacade->SetLoop(true);
            _displayFacade->Play();
            return;
        case PlaybackControl::PlayTimestamp: _displayFacade->Play(); return;
        case PlaybackControl::Pause: _displayFacade->Pause(); break;
        case PlaybackControl::Stop: _displayFacade->Stop(); break;
        // The volume comes in quarter steps: 0 gives 0.0, 2 gives 0.5 and 4 gives 1.0.
        case PlaybackControl::Volume: _displayFacade->SetVolume(float(payload.playbackIntValue) * 0.25f); break;
        default: break;
    }
    _finish(ActuatorCommand::Action);
}

void DisplayActuator::_end() {
    if (!_displayFacade) return _finish(ActuatorCommand::End);
    // One's own zone and a group's are left by each of their users alone; the room's by the master for all.
    const TriggerContext context = _displayFacade->CurrentDisplayTriggerContext();
    if (_displayFacade->CurrentDisplaySyncMode() == display::SyncMode::Asynchronous ||
        context == TriggerContext::InsideGroup || IsMaster()) {
        // Raised before `ExitTrigger`, because a state change that came within that call would
        // otherwise find no End waiting.
        _isEndPending = true;
        // A screen that another zone holds stays with it.
        if (_holdsScreen()) {
            _displayFacade->ExitTrigger();
            return;
        }
        // Nothing is exited here, so no state change is due. The flags are cleared so that a
        // later, unrelated change does not report End again.
        _isEndPending = _isRemoteEndPending = false;
        return _finish(ActuatorCommand::End);
    }
    // A client that may not end a shared screen itself only waits for the screen's state to
    // change.
    _isRemoteEndPending = true;
}

// Passing states such as Loading leave the flags up. They are cleared before the report, so a run
// of Loading, Playing, Idle gives one End, at Playing.
void DisplayActuator::_onStateChanged(DisplayState, DisplayState current) {
    if (!_isEndPending && !_isRemoteEndPending) return;
    if (current != DisplayState::Idle && current != DisplayState::Ready && current != DisplayState::Playing) return;
    _isEndPending = _isRemoteEndPending = false;
    _finish(ActuatorCommand::End);
}

void DisplayActuator::_onMediaReady(const std::shared_ptr<model::MediaNode>&) {
    if (_pendingCommand != ActuatorCommand::Load) return;
    // Disable serves as the resting value, for which no handler waits: a second ready event for
    // the same load is not reported.
    _pendingCommand = ActuatorCommand::Disable;
    _finish(ActuatorCommand::Load);
}

void DisplayActuator::_onPlaybackStarted() {
    if (_pendingCommand != ActuatorCommand::Action) return;
    _pendingCommand = ActuatorCommand::Disable;
    _finish(ActuatorCommand::Action);
}

// Not matched to a pending command: the end of playback is reported whenever the screen signals
// it.
void DisplayActuator::_onPlaybackFinished() {
    _finish(ActuatorCommand::ActionFinished);
}

// Must mirror the additions in `_connect`; a handler added there alone would still be registered
// after this object is gone.
void DisplayActuator::_unsubscribe() {
    if (!_displayFacade) return;
    _displayFacade->OnStateChanged.Remove(this, &DisplayActuator::_onStateChanged);
    _displayFacade->OnMediaReady.Remove(this, &DisplayActuator::_onMediaReady);
    _displayFacade->OnPlaybackStarted.Remove(this, &DisplayActuator::_onPlaybackStarted);
    _displayFacade->OnPlaybackFinished.Remove(this, &DisplayActuator::_onPlaybackFinished);
}

// The handlers go first, so that removing the tool cannot call back into an object being
// destroyed. A fixed screen has no spawner and stays where it is.
void DisplayActuator::OnDestroy() {
    _unsubscribe();
    if (!IsMaster() && _toolSpawner && _toolSpawner->ToolInstance) _toolSpawner->ParseRemoveTool();
}

}  // namespace atrium::content
