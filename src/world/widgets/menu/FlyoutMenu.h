#pragma once

#include "platform/physics/Colliders.h"
#include "platform/scene/Animator.h"
#include "world/interaction/buttons/Toggle.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::widgets {

/// A panel that an animator unfolds with a menu, or with its own toggle. Its buttons, the colliders under its first
/// child, can be used only once it has been open for `buttonDelay`.
class FlyoutMenu : public scene::Component {
public:
    float buttonDelay = 0.7f;
    std::string openAnimation, closeAnimation;
    /// The opening button, this node's own collider and every renderer below, shows only while the panel is open.
    bool hideBurgerMenu = false;

    void Open();
    void Close();
    bool IsOpen() const { return _isOpen; }
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(buttonDelay, openAnimation, closeAnimation, hideBurgerMenu, _isOpen);
    }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    Task<> _afterDelay(bool opened);
    void _setColliders(bool enabled);
    void _showBurgerMenu(bool shown);

    Ref<interaction::Toggle> _toggle;
    Ref<MenuView> _menuView;
    Ref<scene::Animator> _animator;
    std::vector<Ref<physics::Collider>> _colliders;
    bool _isOpen = false;
    Ref<physics::Collider> _burgerMenuCollider;
    std::vector<Ref<graphics::Renderer>> _burgerMenuRenderers;
    Task<> _pending;
};

}  // namespace atrium::widgets
