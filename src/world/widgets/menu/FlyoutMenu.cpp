/*
 * Plays a panel's opening and closing animations when its menu, or failing that its own toggle,
 * opens or closes. `Open` and `Close` each switch the colliders off at once and leave the rest to
 * one delayed task in `_pending`, which the next call cancels. `_isOpen` makes a repeated call do
 * nothing.
 */
#include "world/widgets/menu/FlyoutMenu.h"

#include "platform/graphics/Renderer.h"

namespace atrium::widgets {

void FlyoutMenu::OnCreate() {
    _animator = GetNode().GetInChildren<scene::Animator>(scene::Search::All);
    if (!GetNode().Children().empty()) {
        _colliders = GetNode().Children().front()->GetAllInChildren<physics::Collider>(scene::Search::All);
    }
    _toggle = Get<interaction::Toggle>();
    _setColliders(false);
    // The animator runs only between a call of `Open` or `Close` and the end of `_afterDelay`.
    if (_animator) _animator->SetEnabled(false);
    if (!hideBurgerMenu) return;
    _burgerMenuCollider = Get<physics::Collider>();
    _burgerMenuRenderers = GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
}

void FlyoutMenu::OnEnable() {
    // A menu among the parents takes precedence: the toggle is listened to only when there is
    // none.
    if (!_menuView) _menuView = GetNode().GetInParents<MenuView>();
    if (_menuView) {
        _menuView->OnOpenCallback.Add(this, &FlyoutMenu::Open);
        _menuView->OnCloseCallback.Add(this, &FlyoutMenu::Close);
    } else if (_toggle) {
        _toggle->OnActivateCallback.Add(this, &FlyoutMenu::Open);
        _toggle->OnDeactivateCallback.Add(this, &FlyoutMenu::Close);
    }
}

void FlyoutMenu::OnDisable() {
    if (_menuView) {
        _menuView->OnOpenCallback.Remove(this, &FlyoutMenu::Open);
        _menuView->OnCloseCallback.Remove(this, &FlyoutMenu::Close);
    }
    if (_toggle) {
        _toggle->OnActivateCallback.Remove(this, &FlyoutMenu::Open);
        _toggle->OnDeactivateCallback.Remove(this, &FlyoutMenu::Close);
    }
}

void FlyoutMenu::OnStart() {
    if (hideBurgerMenu) _showBurgerMenu(false);
}

void FlyoutMenu::Open() {
    if (std::exchange(_isOpen, true)) return;
    // A task left from `Close` would stop the animator in mid-opening: closed at 0 s and reopened
    // at 0.3 s, it would fire at 0.7 s, 0.4 s into the new animation.
    _pending.Cancel();
    _setColliders(false);
    if (_animator) {
        _animator->SetEnabled(true);
        _animator->Play(openAnimation);
    }
    _pending = Run(_afterDelay(true));
    // Keeps the toggle in step when the menu, not the toggle, opened the panel.
    if (_toggle) _toggle->IsActive = true;
    if (hideBurgerMenu) _showBurgerMenu(true);
}

void FlyoutMenu::Close() {
    if (!std::exchange(_isOpen, false)) return;
    _pending.Cancel();
    if (_animator) {
        _animator->SetEnabled(true);
        _animator->Play(closeAnimation);
    }
    _setColliders(false);
    _pending = Run(_afterDelay(false));
    if (_toggle) _toggle->IsActive = false;
    if (hideBurgerMenu) _showBurgerMenu(false);
}

/// Lets the animation end before the buttons take a touch.
Task<> FlyoutMenu::_afterDelay(bool opened) {
    co_await Seconds(buttonDelay);
    if (opened) _setColliders(true);
    // An animation longer than `buttonDelay` is cut off here.
    if (_animator) _animator->SetEnabled(false);
    // The menu's idle time counts afresh from the moment the buttons can be used.
    if (opened && _menuView) _menuView->UpdateLastInteractionTime();
}

void FlyoutMenu::_setColliders(bool enabled) {
    for (const auto& collider : _colliders) {
        if (collider) collider->SetEnabled(enabled);
    }
}

void FlyoutMenu::_showBurgerMenu(bool shown) {
    if (_burgerMenuCollider) _burgerMenuCollider->SetEnabled(shown);
    for (const auto& renderer : _burgerMenuRenderers) {
        if (renderer) renderer->SetEnabled(shown);
    }
}

}  // namespace atrium::widgets
