/*
 * Takes a press on the tile through a join and back. A press that passes the checks marks the tile
 * as pressed, subscribes it to login, connection and session events, and then calls BeginJoin,
 * which the derived tile supplies. From there events drive the status line and, once the
 * configuration has loaded, the download bar. OnJoinFailed undoes the subscriptions, ends the
 * pressed state and locks the button for a few seconds. The button is active only while the tile
 * is joinable, not locked and not pressed, so the methods here that change one of these call
 * _refreshButton.
 */
#include "tools/room_tools/tiles/JoinTile.h"

#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "platform/base/Text.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Scenes.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/Connection.h"

namespace atrium::room_tools {

using room::Connection;
using session::LoginState;
using session::MessageQueue;

namespace {

constexpr float kLockSeconds = 6, kBusySeconds = 5, kErrorSeconds = 15, kMessageGap = 0.1f, kErrorGap = 0.05f;
/// The download is most of a join: the bar is full when this much of it is done.
constexpr float kFullAt = 0.88f;
constexpr Vec2 kBarSize{0.41f, 0.008f};

// Counts a pressed tile as well as a running load, because a tile is marked as pressed before
// BeginJoin has set anything going. The caller must ask before its own StartPress, or it would
// find itself.
bool IsAJoinUnderWay() {
    const auto& location = session::LocationLoading::Current();
    return location.IsLoading || location.IsDownloading ||
           std::ranges::any_of(scene::FindAll<JoinTile>(), [](const auto& tile) { return tile->isPressed; });
}

}  // namespace

namespace theme = graphics::theme;
using scene::Node;

void JoinTile::BuildParts() {
    card = WorkspaceCard::Build(GetNode());
    AddBorders();
    _joinButton = GetNode().AddChild("Trigger Join");
    theme::AddButton(*_joinButton, "Enter",
                     {.label = "Enter", .size = {0.1f, 0.038f}, .color = theme::kTeal, .round = true},
                     {0.162f, -0.118f, 0});
    interaction::MakePressable(*_joinButton, Vec3(kTileSize, 0.03f)).OnPressCallback.Add(this, &JoinTile::_onPress);
    _refreshButton();

    _loadingBar = GetNode().AddChild("Loading", {0, 0.002f, -3 * theme::kLift});
    theme::AddShape(*_loadingBar, "Track", graphics::shapes::RoundedRect(kBarSize, kBarSize.y / 2),
                    theme::Flat(theme::kControl));
    // The fill's node sits on the track's left edge and its bar half a width to the right of it,
    // so that scaling the node in x makes the bar grow from the left.
    Node& fill = _loadingBar->AddChild("Fill", {-kBarSize.x / 2, 0, -theme::kLift});
    theme::AddShape(fill, "Bar", graphics::shapes::RoundedRect(kBarSize, kBarSize.y / 2),
                    theme::Flat(theme::kBrightTeal), {kBarSize.x / 2, 0, 0});
    _loadingBar->SetActive(false);
}

Task<> JoinTile::_checkDownloadStatus() {
    // Progress is listened to only when the model database has finished updating; until then the
    // bar stays hidden.
    co_await Until([] { return !assets::ModelAssetDatabase::Current().IsUpdating; });
    session::LocationLoading::Current().onDownloadProgress.Add(this, &JoinTile::_onDownloadProgress);
}

void JoinTile::_onDownloadProgress(float progress) {
    if (!_loadingBar->IsActiveSelf()) _loadingBar->SetActive(true);
    // A progress of 0.44 fills half of the bar, and from 0.88 on it stays full.
    const float fill = std::clamp(progress / kFullAt, 0.f, 1.f);
    _loadingBar->Find("Fill")->SetLocalScale({std::max(fill, 0.001f), 1, 1});
}

void JoinTile::SetJoinable(bool joinable) {
    _isJoinable = joinable;
    _refreshButton();
}

void JoinTile::_refreshButton() {
    _joinButton->SetActive(_isJoinable && !_isLocked && !isPressed);
}

void JoinTile::_onPress() {
    LoginState& login = LoginState::Current();
    if (login.IsJoinProtected || !IsPressMeant()) return;
    const scene::Node& node = GetNode();
    MessageQueue::Current().SetTransform(node.Position() - node.Forward() * kMessageGap, ToEuler(node.Rotation()));
    // A clearing still due from an earlier busy message would otherwise wipe the status of this
    // press.
    CancelCalls("_resetStatus");
    if (IsAJoinUnderWay()) {
        _setStatus("Can't join workspace. Already joining a different one");
        return CallAfter("_resetStatus", kBusySeconds, {this, [this] { _setStatus(""); }});
    }
    StartPress();
    _refreshButton();
    _setStatus("");
    login.OnLoadWorkspaceSuccess.Add(this, [this] { _setStatus("Access granted"); });
    login.OnLoadWorkspaceFailed.Add(this, &JoinTile::OnJoinFailed);
    login.OnAuthFail.Add(this, &JoinTile::OnJoinFailed);
    Connection::Current().OnStateChange.Add(this, &JoinTile::_setStatus);
    Connection::Current().OnError.Add(this, &JoinTile::_setStatus);
    // The handler removes itself on its first call, so one press starts one wait for the download.
    session::SessionManager::Current().OnWorkspaceConfigLoaded.Add(this, [this] {
        session::SessionManager::Current().OnWorkspaceConfigLoaded.RemoveAll(this);
        Run(_checkDownloadStatus());
    });
    Connection::SetSolo(false);
    view::TransitionOverlays::Instance()->activeOverlays = view::TransitionOverlays::kEnteringWorkspace;
    // Comes last, so that a result which arrives at once already finds its listeners.
    BeginJoin();
}

void JoinTile::OnJoinFailed(const std::string& message) {
    LoginState& login = LoginState::Current();
    login.OnLoadWorkspaceSuccess.RemoveAll(this);
    login.OnLoadWorkspaceFailed.RemoveAll(this);
    login.OnAuthFail.RemoveAll(this);
    Connection::Current().OnStateChange.RemoveAll(this);
    Connection::Current().OnError.RemoveAll(this);
    session::SessionManager::Current().OnWorkspaceConfigLoaded.RemoveAll(this);
    session::LocationLoading::Current().onDownloadProgress.RemoveAll(this);
    _loadingBar->SetActive(false);
    // An empty message, or one with "host" in it in any case, ends the join without a log entry or
    // a message box.
    if (!message.empty() && !ContainsIgnoringCase(message, "host")) {
        Log::Error("Loading workspace failed: {}", message);
        // Must come before _lockButton, as a locked tile shows no box.
        _showErrorMessage(message);
    }
    EndPress();
    _lockButton();
    CallAfter("_unlockButton", kLockSeconds, {this, [this] {
                                                  _isLocked = false;
                                                  _setStatus("");
                                                  _refreshButton();
                                              }});
}

void JoinTile::_lockButton() {
    // A failure during the lock starts the six seconds anew; the older unlock would come too
    // early.
    CancelCalls("_unlockButton");
    _isLocked = true;
    _refreshButton();
}

void JoinTile::_showErrorMessage(const std::string& message) {
    if (message.empty() || _isLocked) return;
    const scene::Node& node = GetNode();
    session::StatusMessage box =
        session::MessageFactory::CreateMessage("Failed to join workspace", message, kErrorSeconds);
    box->position = node.Position() - node.Forward() * kErrorGap;
    box->rotation = ToEuler(node.Rotation());
    MessageQueue::Current().QueueMessage(std::move(box));
}

void JoinTile::DetachStatus() {
    Connection::Current().OnStateChange.RemoveAll(this);
    Connection::Current().OnError.RemoveAll(this);
    CancelCalls("_resetStatus");
    _setStatus("");
}

}  // namespace atrium::room_tools
