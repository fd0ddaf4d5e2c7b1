/*
 * Passes menu calls on to a menu elsewhere, with toggles and shows held back until _link has
 * finished. For a scale factor other than 1, _link finds the menu if none is set, notes its scale
 * and hooks the events that apply and undo the factor. Hiding does not wait.
 */
#include "world/widgets/menu/RemoteMenuLink.h"

#include "platform/base/Log.h"

namespace atrium::widgets {

void RemoteMenuLink::ToggleMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) {
    _whenReady([=](MenuView& menu) { menu.ToggleMenu(showRemote, menuPosition, playerPose); });
}

void RemoteMenuLink::ShowMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) {
    _whenReady([=](MenuView& menu) { menu.ShowMenu(showRemote, menuPosition, playerPose); });
}

void RemoteMenuLink::HideMenu() {
    if (remoteMenu) remoteMenu->HideMenu();
}

Task<> RemoteMenuLink::_link() {
    if (!Near(remoteScaleFactor, 1)) {
        while (!remoteMenu && !GetNode().Root().GetInChildren<MenuView>()) co_await NextFrame();
        if (!remoteMenu) remoteMenu = GetNode().Root().GetInChildren<MenuView>();
        if (!remoteMenu) {
            Log::Info("[RemoteMenuLink] No MenuView found for {}", GetNode().name);
            co_return;
        }
        // Read before the handlers are added, since both compute from it.
        _defaultScale = remoteMenu->GetNode().LocalScale();
        remoteMenu->OnRemoteOpenCallback.Add(this, &RemoteMenuLink::ApplyScalingFactor);
        remoteMenu->OnCloseCallback.Add(this, [this] { ResetScale(_defaultScale); });
    }
    _isInitialized = true;
}

Task<> RemoteMenuLink::_whenReady(std::function<void(MenuView&)> call) {
    while (!_isInitialized) co_await NextFrame();
    // Without a menu the request is dropped.
    if (remoteMenu) call(*remoteMenu);
}

}  // namespace atrium::widgets
