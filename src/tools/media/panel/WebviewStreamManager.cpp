/*
 * Keeps a panel's stream state and button in step with two room properties, the streamed flag and
 * the sender's number. Starting or stopping only writes them; the state follows when the change is
 * reported back, so the host and the others take the same path. _startUp comes first: it completes
 * the property key, makes the writer and reader, and picks up a stream that already runs. Later
 * changes arrive through _onPropertiesUpdated.
 */
#include "tools/media/panel/WebviewStreamManager.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/streaming/StreamReader.h"
#include "tools/media/streaming/StreamWriter.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/room/Connection.h"

namespace atrium::media {

using relay::Client;

namespace {

// How often _startUp looks whether the panel has handed over its button.
constexpr float kButtonWaitSeconds = 0.3f;

}  // namespace

void WebviewStreamManager::OnCreate() {
    const Ref<relay::View> view = GetView();
    // The id goes into the property key and the file name, which keeps the panels of one room
    // apart.
    _viewId = view ? view->Id() : 0;
    if (view) view->Bind(std::string(kDownloadCall), this, &WebviewStreamManager::_downloadScreenshot);
}

void WebviewStreamManager::OnEnable() {
    RoomBehaviour::OnEnable();
    relay::RelayEvents::Current().OnRoomPropertiesChanged.Add(this, &WebviewStreamManager::_onPropertiesUpdated);
}

void WebviewStreamManager::OnDisable() {
    RoomBehaviour::OnDisable();
    relay::RelayEvents::Current().OnRoomPropertiesChanged.RemoveAll(this);
}

void WebviewStreamManager::OnDestroy() {
    // Ends the repeated upload, which would otherwise go on calling this component.
    CancelCalls();
    if (const Ref<relay::View> view = GetView()) view->Unbind(this);
}

// Needs _sessionId, which _startUp sets. The last part must match the name given to the writer:
// view 12 yields 12_webstream.jpg with the default settings.
std::string WebviewStreamManager::DownloadAddress() const {
    return fmt::format("{0}/Workspaces/{1}/{2}/{3}_{4}", model::AppConfig::StorageUrl(), _sessionId, uploadDirectory,
                       _viewId, uploadFile);
}

Task<> WebviewStreamManager::_startUp() {
    // Changes the key in place, "Web" becoming "Web-12" for view 12. This must run only once, as a
    // second pass would add the id again.
    streamId = fmt::format("{0}-{1}", streamId, _viewId);
    co_await Until([] { return Client::Current().InRoom(); });
    // The workspace's id names its room; the frames are kept in its folder.
    const auto& account = session::SessionManager::Current().AccountObject;
    // The logged-in workspace stands in when the account names no room.
    _sessionId = account && !account->room.empty() ? account->room : model::LoggedInIds::Current().LoggedInWorkspaceId;
    // Until the writer exists, _uploadScreenShot does nothing.
    _streamWriter = std::make_shared<StreamWriter>(uploadDirectory, fmt::format("{0}_{1}", _viewId, uploadFile));
    _streamReader = std::make_shared<StreamReader>(DownloadAddress());

    const Ref<relay::Room> room = Client::Current().CurrentRoom();
    const Value flag = room ? room->Property(streamId) : Value();
    // No flag means no stream was ever noted for this panel, and the state stays Normal. Otherwise
    // the button is awaited first, because _updateButton does nothing without it.
    if (!flag.IsNull()) {
        while (!button) co_await Seconds(kButtonWaitSeconds);
        // After the button's own start, which makes it pressable.
        co_await NextFrame();
        _setStateFromFlag(flag.Is(Value::Kind::Bool) && flag.AsBool());
        _updateButton();
    }
    const Value sender = room ? room->Property(streamId + model::room_key::kStreamSenderSuffix) : Value();
    // Read after the button's update, which sets _hostId to -1 in the Normal state. The sender's
    // number stays in the room after a stream has ended, so it counts only while one runs.
    if (_state != StreamState::Normal && sender.Is(Value::Kind::Int32)) {
        _hostId = sender.AsInt32();
        Log::Info("Stream sender is {0}", _hostId);
    }
}

void WebviewStreamManager::StartStreaming() {
    const Ref<browser::WebSurface> surface = GetNode().GetInChildren<browser::WebSurface>();
    if (!surface || !surface->Page()) {
        Log::Error("[WebviewStreamManager] StartStreaming: WebView is null — cannot start streaming");
        return;
    }
    _webView = surface;
    // Set before the properties are written, because the state is derived from it: with the flag
    // on, a host becomes Sending, anyone else Receiving.
    isHost = true;
    // Drops the repeat of an earlier start, so that pressing twice does not upload at twice the
    // rate.
    CancelCalls("_uploadScreenShot");
    CallEvery("_uploadScreenShot", 0, updateDelay, {this, &WebviewStreamManager::_uploadScreenShot});
    _writeProperties(true);
    core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, model::SystemSoundsEnum::ScreenBroadcastStarted);
}

// Only further ticks are cancelled. A frame already being encoded or uploaded runs to its end, and
// its announcement is ignored once the flag is false.
void WebviewStreamManager::StopStreaming() {
    isHost = false;
    CancelCalls("_uploadScreenShot");
    _writeProperties(false);
}

void WebviewStreamManager::_writeProperties(bool streamed) {
    const relay::Properties properties{
        {streamId, streamed}, {streamId + model::room_key::kStreamSenderSuffix, Client::Current().Me().ActorNumber()}};
    // Outside a room the panel follows its own change.
    if (room::Connection::IsConnectedJoined()) return Client::Current().CurrentRoom()->SetProperties(properties);
    // Takes the same path as a change reported by the room.
    _onPropertiesUpdated(properties);
}

void WebviewStreamManager::_onPropertiesUpdated(const relay::Properties& properties) {
    // The sender first: a stream that ends has no host, whoever ended it.
    if (const Value* sender = properties.Find(streamId + model::room_key::kStreamSenderSuffix);
        sender && sender->Is(Value::Kind::Int32))
        _hostId = sender->AsInt32();
    // A change that does not mention the flag leaves the state alone. When a stream by player 5
    // ends, _hostId first becomes 5 from the sender property and then -1 through the Normal case
    // below.
    if (const Value* flag = properties.Find(streamId)) {
        _setStateFromFlag(flag->Is(Value::Kind::Bool) && flag->AsBool());
        _updateButton();
    }
}

void WebviewStreamManager::_setStateFromFlag(bool streamed) {
    _state = !streamed ? StreamState::Normal : isHost ? StreamState::Sending : StreamState::Receiving;
}

// Besides drawing the button, this is where _hostId falls back to -1, in the Normal and
// Deactivated cases.
void WebviewStreamManager::_updateButton() {
    Log::Info("Stream state of {0}: {1}", streamId, EnumName(_state));
    if (!Get<WebView>() || !button) return;
    // The Normal look; the cases below change only what differs from it.
    Color color = kWhite;
    bool shown = true, pressable = true;
    switch (_state) {
        case StreamState::Normal: _hostId = -1; break;
        case StreamState::Sending: color = {1, 0.84f, 0.63f, 1}; break;
        // Only the host can end the stream.
        case StreamState::Receiving:
            color = {1, 1, 1, 0.3f};
            pressable = false;
            break;
        case StreamState::Deactivated:
            shown = pressable = false;
            _hostId = -1;
            break;
    }
    // The button's own renderer takes the colour; its icon fades with it.
    _buttonBlock.SetColor(graphics::kMainColor, color);
    const std::vector<Ref<graphics::Renderer>> renderers =
        button->GetAllInChildren<graphics::Renderer>(scene::Search::All);
    for (const Ref<graphics::Renderer>& renderer : renderers) {
        // The first renderer found counts as the button's own and gets the whole colour. The rest
        // take only its alpha: 1 while sending, 0.3 while receiving.
        if (renderer == renderers.front()) {
            renderer->SetPropertyBlock(_buttonBlock);
        } else {
            renderer->alpha = color.a;
        }
        renderer->SetEnabled(shown);
    }
    // A button without a ButtonBase has no disabled state, so its colliders are switched to block
    // the press.
    if (const Ref<interaction::ButtonBase> pressed = button->Get<interaction::ButtonBase>()) {
        pressed->SetState(pressable ? interaction::ButtonState::Normal : interaction::ButtonState::Disabled);
    } else {
        for (const Ref<physics::Collider>& collider : button->GetAllInChildren<physics::Collider>(scene::Search::All))
            collider->SetEnabled(pressable);
    }
}

void WebviewStreamManager::OnPlayerLeftRoom(relay::Player& player) {
    if (session::SessionManager::IsDebug()) Log::Info("Stop receiving stream if it was the sender");
    // Only the master writes, so the clients do not all send the same change. A client that
    // streams itself leaves the flag alone, as its own stream still runs.
    if (!Client::Current().IsMaster() || isHost) return;
    // The master's number is written as the sender here, but the false flag resets _hostId to -1
    // on each client that handles the change. A _hostId of -1 means there is no stream to end.
    if (_hostId != -1 && _hostId == player.ActorNumber()) _writeProperties(false);
}

}  // namespace atrium::media
