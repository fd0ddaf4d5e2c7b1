#pragma once

#include "world/widgets/menu/MenuView.h"

namespace atrium::widgets {

/// Stands for a menu that lives elsewhere on its tool, and scales it while it is opened from afar.
class RemoteMenuLink : public scene::Component, public IMenu {
public:
    /// A link that scales finds the first menu of its tree by itself.
    Ref<MenuView> remoteMenu;
    float remoteScaleFactor = 1;

    int NumberOfMenuItems() const override { return remoteMenu ? remoteMenu->NumberOfMenuItems() : 0; }
    int ItemsPerRow() const override { return remoteMenu ? remoteMenu->ItemsPerRow() : 0; }
    bool IsRemoteMenu() const override { return remoteMenu && remoteMenu->IsRemoteMenu(); }
    Vec3 MenuCenter() const override { return remoteMenu ? remoteMenu->MenuCenter() : Vec3(); }
    bool HasFixedLocalPosition() const override { return remoteMenu && remoteMenu->HasFixedLocalPosition(); }
    // These three wait until the link is ready.
    void ToggleMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) override;
    void ShowMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) override;
    void ShowMenuLocalFixed() override { _whenReady(&MenuView::ShowMenuLocalFixed); }
    void HideMenu() override;

    void ApplyScalingFactor() { ResetScale(_defaultScale * remoteScaleFactor); }
    void ResetScale(Vec3 scale) { remoteMenu->GetNode().SetLocalScale(scale); }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(remoteMenu, remoteScaleFactor); }

private:
    void OnStart() override { _link(); }
    Task<> _link();
    Task<> _whenReady(std::function<void(MenuView&)> call);

    Vec3 _defaultScale{1};
    bool _isInitialized = false;
};

}  // namespace atrium::widgets
