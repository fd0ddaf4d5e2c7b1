#include "world/tooling/controls/WristWatchMenu.h"

#include "foundation/core/scenes/SceneLoadManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/view/notices/NotificationBox.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::tooling {

namespace {

constexpr float kCleanupDelay = 1, kMinSaveWait = 1.5f, kMaxSaveWait = 7, kWaitWithoutStore = 2, kQuitDelay = 0.5f;

bool IsInLobby() {
    return core::SceneLoadManager::IsSceneLoaded(model::AppConfig::Instance().lobbyScene);
}

}  // namespace

void WristWatchMenu::OnStart() {
    buttonExit->OnPressCallback.Add(this, [this] { buttonExitSubmenu->ToggleItems(); });
    buttonExitCancel->OnReleaseCallback.Add(this, [this] { menu->HideItems(); });
    buttonExitAccept->OnReleaseCallback.Add(this, &WristWatchMenu::_exitSession);
}

void WristWatchMenu::_exitSession() {
    if (buttonExitSubmenu->Hidden()) return;
    menu->HideItemsInstant();
    if (!relay::Client::Current().InRoom()) return void(_quitApplication());
    CancelCalls();
    Log::Info("Exit via wristwatch");
    // A peer that has just crashed still counts until the relay gives up on it, and it will never save what came
    // after the last timed save: so the master saves whenever it leaves, alone or not.
    const bool isAlone = room::Connection::ActivePlayerCount() <= 1;
    if (!IsSavingEnabled() || !(isAlone || relay::Client::Current().IsMaster())) return room::Connection::LeaveRoom();

    const Ref<SessionStore> store = SessionStore::Instance();
    const float estimate = store ? store->SaveSessionData(true) : kWaitWithoutStore;
    const float wait = Clamp(estimate, kMinSaveWait, kMaxSaveWait);
    CallAfter("_cleanup", kCleanupDelay, [] { Events().OnCleanup(); });
    CallAfter("_leaveRoom", wait, [] { room::Connection::LeaveRoom(); });
    room::PlaySystemSound(model::SystemSoundsEnum::SavingSessionWait);
    // The menu is gone, and the room stays for a few seconds: the user is told why.
    view::NotificationBox::Post("Saving the room, then leaving", wait);
}

Task<> WristWatchMenu::_quitApplication() {
    if (!IsInLobby()) co_return Log::Info("skip quitting application because not in lobby");
    Events().OnQuitting();
    co_await Seconds(kQuitDelay);
    if (IsInLobby()) App::Current().Quit();
}

}  // namespace atrium::tooling
