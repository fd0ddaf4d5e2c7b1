/*
 * Checks the connection periodically until the location has loaded, and opens a panel by itself
 * when something fails. OnStart subscribes to the session's events and books the first round; from
 * then on the named calls "Start", "Check" and "Recheck" drive the work, and a switch between them
 * cancels what is pending. A round goes from the device's network to the room service and then to
 * the back end. Failures reach _show, which opens the card and brings it before the user's head.
 * The details are kept whole in _message, and scrolling decides from which line the label shows
 * them.
 */
#include "app/room_flow/diagnostics/DebugInfoPanel.h"

#include "app/room_flow/PhotonSession.h"
#include "app/room_flow/diagnostics/PhotonStats.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/scene/Tween.h"
#include "world/room/Connection.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::room_flow {

using relay::Client;
using relay::ClientState;
using relay::DisconnectCause;
using room::Connection;
using room::DeviceStatusManager;

namespace {

constexpr Color kSuccess{0, 0.49f, 0.03f}, kFailure{0.8f, 0, 0.24f};
constexpr float kStartDelay = 1, kCheckPeriod = 5, kRecheckDelay = 30;
constexpr int kVeryBadMilliseconds = 250;
/// The panel stays where it is while it is in front of the user and within reach of the eyes.
constexpr float kLeastAhead = 0.05f, kNearest = 0.4f, kFarthest = 2, kDistance = 0.6f;
constexpr float kBelowEyes = 0.08f;

// A press of a scroll button moves the details by a step of the panel's units, of which a text's em has
// `TextStyle::nominalSize`, and eases there.
constexpr float kScrollStep = 200, kScrollMargin = 10, kScrollSeconds = 0.15f;

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

bool IsLocationComing() {
    const auto& location = session::LocationLoading::Current();
    return location.IsDownloading || location.IsLoading;
}

}  // namespace

void DebugInfoPanelItem::UpdateState(bool state, std::string value) {
    image->text = graphics::Icon(state ? successIcon : failIcon);
    image->color = state ? kSuccess : kFailure;
    stateString->text = std::move(value);
}

void DebugInfoPanel::OnStart() {
    // A panel that starts when the client is already in a room subscribes to nothing and books no
    // checks; it then opens only through Show or Toggle.
    if (Connection::IsConnectedJoined()) return;
    session::SessionManager::Current().OnUserInfoUpdated.Add(this, &DebugInfoPanel::_stop);
    session::LoginState::Current().OnAuthSuccess.Add(
        this, [this](const model::AccountObject&, const model::UserObject&) { _stop(); });
    session::LoginState::Current().OnJoinWorkspaceSuccess.Add(this, &DebugInfoPanel::_stop);
    session::LocationLoading::Current().onLocationLoadFinished.Add(this, [this] {
        _stop();
        Hide();
    });
    PhotonSession::Instance()->OnConnectionBlocked.Add(this, [this] {
        Show();
        _recheck();
    });
    // A reconnection that gets back into the loaded location ends the checks that the blocked connection started:
    // they would take the client in its room for one that cannot reach the service, and disconnect it.
    relay::RelayEvents::Current().OnJoinedRoom.Add(this, [this] {
        if (!session::LocationLoading::Current().LocationLoadFinished) return;
        photonServerConnection->UpdateState(true, "Connected");
        _stop();
        Hide();
    });
    CallAfter("Start", kStartDelay, {this, &DebugInfoPanel::_startChecking});
}

void DebugInfoPanel::_startChecking() {
    CancelCalls();
    CallEvery("Check", kCheckPeriod, kCheckPeriod, {this, &DebugInfoPanel::_updateStats});
}

// This is a pause as long as the location has not finished loading: a recheck is booked 30 seconds
// ahead, so a login that leads nowhere comes back to the checks. Once LocationLoadFinished is set,
// nothing is booked.
void DebugInfoPanel::_stop() {
    if (IsDebugBuild()) Log::Info("Stop connection check");
    CancelCalls();
    if (session::LocationLoading::Current().LocationLoadFinished) return;
    CallAfter("Recheck", kRecheckDelay, {this, &DebugInfoPanel::_recheck});
}

void DebugInfoPanel::_recheck() {
    // While a location is downloading or loading, the restart puts itself off by another 30
    // seconds, as often as needed.
    if (IsLocationComing()) {
        if (IsDebugBuild()) Log::Info("Skip restart of connection check");
        CancelCalls();
        return CallAfter("Recheck", kRecheckDelay, {this, &DebugInfoPanel::_recheck});
    }
    if (IsDebugBuild()) Log::Info("Restart connection check");
    _startChecking();
}

Task<> DebugInfoPanel::_updateStats() {
    // The repeating call stays booked, so the rounds resume by themselves if the loading ends
    // without a _stop.
    if (IsLocationComing()) co_return;
    _setWifi();
    // Offline, the round ends here: the room service's line keeps its last state and no request is
    // sent.
    if (!DeviceStatusManager::IsConnected()) {
        _fail(*internet, "Not reachable");
        co_return _fail(*authServer, "Received invalid data");
    }
    internet->UpdateState(true, "Connected");
    // The state is read before the new probe is sent, so what Connect brings about shows in a
    // later round. Until the configuration has loaded, the room service's line is left alone.
    if (Connection::Current().OnConfigLoaded) {
        _setRoomService();
        PhotonStats::Connect();
    }
    co_await _checkBackEnd();
}

// A failure comes either as an error text in the answer or as a thrown RequestFailure, and both
// end in _onBackEndError.
Task<> DebugInfoPanel::_checkBackEnd() {
    if (!api::ApiV2::Current()) co_return;
    try {
        const auto [config, error] = co_await api::Core::GetNetworkConfig();
        error.empty() ? _onBackEndAnswer(config) : _onBackEndError();
    } catch (const api::RequestFailure&) {
        _onBackEndError();
    }
}

void DebugInfoPanel::_onBackEndAnswer(const std::optional<model::RegionObject>& config) {
    if (config) return authServer->UpdateState(true, "Connected");
    Log::Error("Empty object from api server");
    _fail(*authServer, "Received invalid data");
}

// Uses _isRoomServiceDown as _setRoomService last left it, so that has to run first. When it is
// set, the text here replaces the firewall advice in the details.
void DebugInfoPanel::_onBackEndError() {
    Log::Error("No connection to api server");
    // Neither of the server's services answers a device that is online: the server is gone, and no firewall of the
    // user's network is to blame.
    if (_isRoomServiceDown)
        _setDetails("The server does not answer: it has stopped, or it cannot be reached from here.");
    _fail(*authServer, "Not reachable");
}

/// A desktop may well be on a cable, so this line alone never opens the panel.
void DebugInfoPanel::_setWifi() {
    const Ref<DeviceStatusManager> status = DeviceStatusManager::Instance();
    const std::string name = status ? Trim(status->WifiSsid(), "\"") : "";
    // A network whose name cannot be read leaves the line as it was. The quotes are trimmed first,
    // so "Office" in quotes shows as plain Office.
    const bool isKnown = !name.empty() && name != "N/A" && name != "<unknown ssid>";
    if (isKnown) wifi->UpdateState(true, name);
}

void DebugInfoPanel::_setRoomService() {
    const NetworkStatsObject& stats = PhotonStats::GetStats();
    _isRoomServiceDown = !PhotonStats::IsReachable();
    if (_isRoomServiceDown) {
        _setDetails(
            "Cannot connect to the session. You may have a firewall problem on your corporate or guest network. We "
            "recommend that you switch to another WiFI or use a personal hotspot with your mobile device.");
        // Played only while the panel is hidden, or an open panel would sound again at each
        // failing round. The test therefore has to come before _show.
        if (!IsShown()) room::PlaySystemSound(model::SystemSoundsEnum::GuestNetworkProblems);
        photonServerConnection->UpdateState(false, stats.ConnectionStatus);
        if (!Client::Current().IsDispatching()) return;
        // What the session would try next cannot get through either.
        _show();
        if (IsDebugBuild()) Log::Info("The room service cannot be reached: the session is disconnected");
        return Connection::Disconnect();
    }
    photonServerConnection->UpdateState(true, stats.ConnectionStatus);
    // The line stays green here, but the panel opens all the same: 249 ms gives the ordinary
    // details below, 250 ms the red ones.
    if (stats.RoundTripTime >= kVeryBadMilliseconds) {
        _setDetails(
            fmt::format("Region:\t{}\nPing:\t\t<color=red>{} very bad</color>", stats.Region, stats.RoundTripTime));
        return _show();
    }
    const ClientState state = Client::Current().State();
    const bool isUp = state == ClientState::ConnectedToNameServer || state == ClientState::ConnectedToMasterServer;
    _setDetails(fmt::format("NameServer:\t{}\nRegion:\t\t{}\nPing:\t\t\t{}", isUp ? "connected" : "disconnected",
                            stats.Region, stats.RoundTripTime));
}

void DebugInfoPanel::_fail(DebugInfoPanelItem& line, std::string text) {
    line.UpdateState(false, std::move(text));
    _show();
}

// The checks may have stopped at the login, so the back end's line is brought up to date as well.
void DebugInfoPanel::Show() {
    // Has to precede _show, because the warning sound depends on the panel still being hidden.
    _setRoomService();
    _show();
    Run(_checkBackEnd());
}

void DebugInfoPanel::_setDetails(std::string text) {
    // Rounds often bring the same text again; returning here keeps the reader's place, while a
    // changed text starts from the top.
    if (text == _message) return;
    _message = std::move(text);
    Scroll(0);
}

void DebugInfoPanel::Scroll(int direction) {
    graphics::TextStyle whole = photonDetails->style;
    // The message is laid out without the label's own height, to measure all of it and not just
    // the part that fits.
    whole.box.y = 0;
    const graphics::TextLayout layout = graphics::TextLayout::Of(_message, whole);
    const float unit = whole.size / whole.nominalSize;
    // The furthest offset, with a small margin. A text 50 high in a box of 100 gives 0 with a
    // margin of 1, so it cannot scroll; one 180 high gives 81.
    const float last = std::max(0.f, layout.preferredSize.y - photonDetails->style.box.y + kScrollMargin * unit);
    // A tween still under way would go on writing _scrollOffset against the new target or the jump
    // to the top.
    scene::KillTweens(*this);
    if (direction == 0) {
        _scrollOffset = 0;
        return _showFromOffset();
    }
    // Counted from where the text is now, so a second press in the middle of the easing moves less
    // than two full steps.
    const float target = std::clamp(_scrollOffset + kScrollStep * unit * float(direction), 0.f, last);
    scene::Tween(Ref<DebugInfoPanel>(this), &DebugInfoPanel::_scrollOffset, target, kScrollSeconds)
        .OnStep({this, &DebugInfoPanel::_showFromOffset});
}

void DebugInfoPanel::_showFromOffset() {
    graphics::TextStyle whole = photonDetails->style;
    whole.box.y = 0;
    const graphics::TextLayout layout = graphics::TextLayout::Of(_message, whole);
    // The text has no clipping below a line: it shows from the line nearest to the offset.
    const float lineHeight = layout.preferredSize.y / float(layout.lines.size());
    const int visible = std::max(1, int(photonDetails->style.box.y / lineHeight));
    const int lastLine = std::max(0, int(layout.lines.size()) - visible);
    const int first = lineHeight > 0 ? std::clamp(int(std::lround(_scrollOffset / lineHeight)), 0, lastLine) : 0;
    // The clamp keeps substr within the message, as it throws when it starts beyond the end.
    const size_t from = size_t(std::clamp(layout.lines[size_t(first)].firstCharacter, 0, int(_message.size())));
    photonDetails->text = _message.substr(from);
}

// The pose changes only on opening, and only with a target; without one the panel reappears where
// it was. Unlike Show, this refreshes none of the lines.
void DebugInfoPanel::Toggle(Ref<scene::Node> target) {
    if (target && !IsShown()) GetNode().SetWorldPose(target->WorldPose());
    card->SetActive(!IsShown());
}

void DebugInfoPanel::_show() {
    card->SetActive(true);
    const Ref<scene::Node> head = view::CameraManager::CurrentHead();
    // Without a head the card is still opened, at its present place.
    if (!head) return;
    const Vec3 offset = GetNode().Position() - head->Position();
    // A panel 1 ahead of the eyes stays put; one behind the user, or 2.5 away, is brought back.
    if (Dot(offset, head->Forward()) >= kLeastAhead && Length(offset) >= kNearest && Length(offset) <= kFarthest)
        return;

    // Only the turn about the vertical axis is taken from the head, so the panel stands upright
    // even if the user is looking up or down.
    const Quat facing = Euler(0, ToEuler(head->Rotation()).y, 0);
    GetNode().SetWorldPose({head->Position() + facing * Vec3(0, -kBelowEyes, kDistance), facing});
}

}  // namespace atrium::room_flow
