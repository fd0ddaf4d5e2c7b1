/*
 * Tells whether the app is in the lobby or in a room, and carries out the way out of a room
 * through the relay client. The flags and events sit in one object held in a slot, which the
 * static methods reach through `Current`. `SaveAndLeaveRoom` may close the room and call for a
 * save, and it ends in `LeaveRoom`, which marks the exit, plays a sound and leaves once the fade
 * is done.
 */
#include "world/room/Connection.h"

#include <algorithm>

#include "foundation/core/signals/Signals.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "world/room/SystemCommands.h"

namespace atrium::room {

using relay::Client;

namespace {

constexpr double kLingerSeconds = 3;
constexpr int kFirstSoloNumber = 13243, kSoloNumberLimit = 987138;

}  // namespace

Connection& Connection::Current() {
    return Slot<Connection>();
}

bool Connection::IsConnected() {
    return Client::Current().InLobby() || Client::Current().InRoom();
}

bool Connection::IsConnectedJoined() {
    return Client::Current().InRoom();
}

int Connection::ActivePlayerCount() {
    Ref<relay::Room> room = Client::Current().CurrentRoom();
    if (!room) return 0;
    return int(std::ranges::count_if(room->Players(), [](const auto& player) { return !player->IsInactive(); }));
}

void Connection::LeaveRoom() {
    SetSolo(false);
    if (!IsConnectedJoined()) return;
    // Set before the fade, so that a connection lost while the view darkens already counts as a
    // wanted exit.
    Current().IsLeaving = true;
    PlaySystemSound(model::SystemSoundsEnum::Disconnected);
    FadeToBlack([] { Client::Current().LeaveRoom(); });
}

Task<> Connection::SaveAndLeaveRoom() {
    if (!IsConnectedJoined()) co_return;
    if (Client::Current().IsMaster() && Client::Current().CurrentRoom()->IsOpen()) {
        // The count includes this client, so 1 means that nobody else is active.
        if (ActivePlayerCount() <= 1) {
            CloseRoom();
            Current().OnForceSave();
        }
        co_await Seconds(kLingerSeconds);
    }
    // The room may have gone during the wait. `LeaveRoom` checks that again, and then just ends
    // solo mode.
    LeaveRoom();
}

void Connection::CloseRoom() {
    if (Ref<relay::Room> room = Client::Current().CurrentRoom()) {
        room->SetVisible(false);
        room->SetOpen(false);
    }
}

void Connection::Disconnect() {
    Client& client = Client::Current();
    const bool isUnderWay = client.State() == relay::ClientState::Disconnecting;
    if (App::Current().Options().isDebugBuild) {
        Log::Info("Disconnect... {} IsConnected:{} IsConnectedAndReady:{}", EnumName(client.State()),
                  client.IsConnected(), client.IsReady());
        Log::Info("{}", isUnderWay ? "Already disconnecting" : "Regular Disconnect");
    }
    if (!isUnderWay) client.Disconnect();
}

void Connection::DisconnectAllClients() {
    SystemCommands::Send(model::SystemCommandEnum::ForceDisconnectAll, {}, {.receivers = relay::Receivers::All});
}

void Connection::SetSolo(bool state) {
    Current().joinSolo = state;
    std::string& version = Client::Current().settings.appVersion;
    // An earlier suffix is cut first, so repeated calls do not pile up: "1.4:20000" becomes "1.4"
    // and then, if solo, "1.4:51234".
    version = version.substr(0, version.find(':'));
    if (state) version += fmt::format(":{}", Random::Current().Range(kFirstSoloNumber, kSoloNumberLimit));
}

void FadeToBlack(Action<> then) {
    const Ref<view::OculusSceneFader> fader = view::OculusSceneFader::Instance();
    // Without a fader the action runs at once, so leaving does not depend on one.
    fader ? fader->FadeUp(std::move(then)) : then();
}

void PlaySystemSound(model::SystemSoundsEnum sound) {
    core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, sound);
}

}  // namespace atrium::room
