/*
 * Turns an item's state into a colour, an icon and a button that can or cannot be pressed.
 * SetState runs the visual step of the state and then records it; the steps write to one property
 * block, which is applied to the backdrop renderer. The show and hide hooks drive IsVisible, which
 * the steps read before they switch the button on. The block and the button come from _init, so it
 * has to run before a state can show. MenuButtonDisableDelay locks buttons through these states.
 */
#include "world/widgets/menu/MenuViewItem.h"

#include "platform/graphics/Material.h"
#include "platform/physics/Collider.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::widgets {

namespace {

using State = MenuViewItemAbstract::StateEnum;

constexpr Color kBlinkColor{1, 0.32f, 0};
constexpr float kBlinkSeconds = 0.5f, kChosenSwatchScale = 0.8f, kSwatchFadeSeconds = 0.5f;
constexpr int kBlinks = 7;

bool IsDeactivated(State state) {
    return state == State::Deactivated || state == State::DeactivatedButActive;
}

}  // namespace

void MenuViewItemObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, group, type, menuViewItem);
}

MenuViewItemAbstract& MenuViewItemAbstract::Init(const MenuViewItemObject& itemObject, Vec3 position) {
    _itemObject = itemObject;
    _position = position;
    GetNode().SetLocalPosition(position);
    return *this;
}

// The flag goes first: the step for Normal returns early while _disabled is true, so in the other
// order a re-enabled item would keep its deactivated look.
void MenuViewItemAbstract::_toggleActive(bool isDisabled) {
    _disabled = isDisabled;
    SetState(isDisabled ? State::Deactivated : State::Normal);
}

Ref<interaction::ButtonBase> MenuViewItem::GetButton() const {
    return _buttonBase ? _buttonBase : GetNode().GetInChildren<interaction::ButtonBase>(scene::Search::All);
}

// The collider, button and block have to be in place before _toggleActive, whose state step uses
// them. That step is Normal or Deactivated, so running this again drops a state such as Selected;
// an existing block is kept with its values.
void MenuViewItem::_init() {
    _collider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    _buttonBase = GetNode().GetInChildren<interaction::ButtonBase>(scene::Search::All);
    if (!_backdropBlock) _backdropBlock.emplace();
    _toggleActive(_disabled);
    OnInitialized();
}

void MenuViewItem::SetState(State newState) {
    switch (newState) {
        case State::Normal: _setStateNormal(); break;
        case State::Hover: _setStateHover(); break;
        case State::Pressed: _setStatePressed(); break;
        case State::Selected: _setStateSelected(); break;
        case State::Deactivated: _setStateDeactivated(); break;
        case State::DeactivatedButActive: _setStateDeactivatedButActive(); break;
        case State::Error: _setStateError(); break;
        default: throw std::invalid_argument("newState");
    }
    // Recorded even when a disabled item's step did nothing, so Enable can bring that look up
    // later. An unknown value throws above and leaves the old state.
    _currentState = newState;
}

void MenuViewItem::_showActive(State state, const std::shared_ptr<graphics::Texture>& icon) {
    _blinking.Kill();
    SetColor(state);
    _setIconTexture(icon);
    // An item in flight or hidden takes the new look but not the button; OnShowComplete switches
    // that on.
    if (_collider && IsVisible) _toggleCollider(true);
}

void MenuViewItem::_setStateNormal() {
    if (!_disabled) _showActive(State::Normal, iconDefault);
}
void MenuViewItem::_setStateHover() {
    if (!_disabled) _showActive(State::Hover, iconDefault);
}
void MenuViewItem::_setStatePressed() {
    if (!_disabled) _showActive(State::Pressed, iconDefault);
}
void MenuViewItem::_setStateSelected() {
    if (!_disabled) _showActive(State::Selected, iconActive ? iconActive : iconDefault);
}

// Has no _disabled test, unlike the steps above, because _toggleActive comes here with the flag
// already raised.
void MenuViewItem::_setStateDeactivated() {
    _blinking.Kill();
    SetColor(State::Deactivated);
    _setIconTexture(iconDefault);
    if (_collider) _toggleCollider(false);
}

void MenuViewItem::_setStateDeactivatedButActive() {
    _blinking.Kill();
    SetColor(State::DeactivatedButActive);
    _setIconTexture(iconActive);
    if (_collider) _toggleCollider(false);
}

void MenuViewItem::_setStateError() {
    if (_disabled) return;
    _blinking.Kill();
    SetColor(State::Error);
    _setIconTexture(iconDefault);
    _blink();
}

void MenuViewItem::SetColor(State state) {
    switch (state) {
        case State::Normal: return _setIconColor(colorBlock.normal);
        case State::Hover: return _setIconColor(colorBlock.highlighted);
        case State::Pressed: return _setIconColor(colorBlock.pressed);
        case State::Selected: return _setIconColor(colorBlock.selected);
        case State::Deactivated:
        case State::DeactivatedButActive: return _setIconColor(colorBlock.disabled);
        case State::Error: return _setIconColor(kRed);
    }
    throw std::invalid_argument("state");
}

void MenuViewItem::_blink() {
    if (!backdropRenderer || !_backdropBlock) return;
    const Color from = _getIconColor();
    _blinking = scene::TweenProgress(
        this, "blink", kBlinkSeconds, [] {},
        [this, from](float t) {
            // Dispose may have dropped the block while the tween was running.
            if (!_backdropBlock) return;
            _backdropBlock->SetColor(graphics::kMainColor, Lerp(from, kBlinkColor, t));
            _applyBlock();
        });
    _blinking.SetLoops(kBlinks).OnEnd({this, [this] { _setIconColor(colorBlock.normal); }});
}

bool MenuViewItem::_materialHas(std::string_view property) const {
    const auto material = backdropRenderer->SharedMaterial();
    return material && material->HasProperty(property);
}

void MenuViewItem::_applyBlock() {
    backdropRenderer->SetPropertyBlock(*_backdropBlock);
}

Color MenuViewItem::_getIconColor() const {
    return _backdropBlock ? _backdropBlock->GetColor(graphics::kMainColor) : Color();
}

void MenuViewItem::_setIconColor(Color color) {
    if (!backdropRenderer || !_backdropBlock) return;
    _backdropBlock->SetColor(_materialHas("_LineColorA") ? "_LineColorA" : graphics::kMainColor, color);
    _applyBlock();
}

void MenuViewItem::_setIconTexture(std::shared_ptr<graphics::Texture> texture) {
    if (!backdropRenderer || !_backdropBlock) return;
    if (texture) _backdropBlock->SetTexture(_materialHas("_LineMap") ? "_LineMap" : graphics::kMainTexture, texture);
    _applyBlock();
}

void MenuViewItem::_setIconScale(float scale) {
    if (!backdropRenderer || !_backdropBlock) return;
    _backdropBlock->SetFloat("_IconScale", scale);
    // The highlight goes with a reduced icon: the chosen swatch's 0.8 gives 1, the full size of 1
    // gives 0.
    _backdropBlock->SetFloat("_Highlight_Alpha", scale < 1 ? 1 : 0);
    _applyBlock();
}

// Notes the wish even when _disabled or _outOfReach overrules it, so SetOutOfReach can replay it.
// Wanted on while out of reach, the button is deactivated; back in reach, the same wish activates
// it.
void MenuViewItem::_toggleCollider(bool state) {
    _colliderWanted = state;
    if (const auto button = GetButton())
        state && !_disabled && !_outOfReach ? button->Activate() : button->Deactivate();
}

void MenuViewItem::SetOutOfReach(bool outOfReach) {
    if (std::exchange(_outOfReach, outOfReach) != outOfReach) _toggleCollider(_colliderWanted);
}

void MenuViewItem::_toggleRenderer(bool state) {
    if (backdropRenderer) backdropRenderer->SetEnabled(state);
    IsVisible = state;
}

// Unlike SetDisabled, keeps _currentState, which Enable replays.
void MenuViewItem::Disable() {
    MenuViewItemAbstract::Disable();
    SetEnabled(false);
}

void MenuViewItem::Enable() {
    MenuViewItemAbstract::Enable();
    SetEnabled(true);
    // Its look and, for a shown item, its collider come back with its state.
    SetState(CurrentState());
}

void MenuViewItem::Dispose() {
    MenuViewItemAbstract::Dispose();
    // From here on the colour, texture and scale helpers return at their test of the block, until
    // _init makes a new one.
    _backdropBlock.reset();
}

void MenuViewItem::OnShow() {
    _toggleRenderer(true);
    _toggleCollider(false);
    // _toggleRenderer has just set this to true; it goes back to false so that a state change
    // during the flight does not switch the button on.
    IsVisible = false;
}

// A deactivated item stays out of reach as its menu opens, whatever the state that it is in was set by.
void MenuViewItem::OnShowComplete() {
    IsVisible = true;
    _toggleCollider(!IsDeactivated(_currentState));
}

void MenuViewItem::OnHide() {
    // Comes before SetStateNormal, which would switch the button on again for a visible item.
    IsVisible = false;
    _toggleCollider(false);
    if (_currentState == State::Pressed) SetStateNormal();
}

void MenuViewItem::OnHideComplete() {
    _toggleRenderer(false);
    OnHide();
}

void MenuButton::OnShowComplete() {
    IsVisible = true;
    // MenuButtonDisableDelay clears the flag, so a button it has locked does not become pressable
    // on arrival.
    _toggleCollider(toggleColliderOnShowComplete && !IsDeactivated(_currentState));
}

void MenuButtonToggle::SetState(State newState) {
    MenuViewItem::SetState(newState);
    IsActive = newState == State::Selected;
}

void MenuButtonSwatch::SetSwatchColor(Color color) {
    _swatchColor = color;
    // Repaints through _init, which also puts an enabled, selected swatch back to Normal and its
    // icon back to full size.
    _init();
}

void MenuButtonSwatch::SetState(State newState) {
    MenuViewItem::SetState(newState);
    if (_disabled) return;
    if (newState == State::Normal) _setIconScale(1);
    if (newState == State::Selected) _setIconScale(kChosenSwatchScale);
}

void MenuButtonSwatch::ListFields(Fields& fields) {
    MenuViewItem::ListFields(fields);
    fields("swatchColor", _swatchColor);
}

void MenuButtonSwatch::_init() {
    const Color halved = _swatchColor * 0.5f;
    // The first four are alike, so a chosen swatch stands out by its icon scale and not by its
    // colour. Set before the base _init, which paints from this block.
    colorBlock = {_swatchColor, _swatchColor, _swatchColor, _swatchColor, halved, 1, kSwatchFadeSeconds};
    MenuViewItem::_init();
}

void MenuButtonDisableDelay::OnCreate() {
    if (menuButtons.empty()) menuButtons = GetNode().GetAll<MenuButton>();
    _previousStates.assign(menuButtons.size(), std::nullopt);
    if (!disableOnMenuShow || menuButtons.empty()) return;
    _menu = GetNode().GetInParents<MenuView>(scene::Search::All);
    if (!_menu) return;
    _menu->OnOpenCallback.Add(this, &MenuButtonDisableDelay::DisableButtons);
    _menu->OnCloseCallback.Add(this, &MenuButtonDisableDelay::OnMenuClose);
}

void MenuButtonDisableDelay::_disable() {
    _previousStates.resize(menuButtons.size());
    // A second lock restarts the wait instead of leaving an earlier _enable to cut it short.
    CancelCalls("_enable");
    CallAfter("_enable", delay, {this, &MenuButtonDisableDelay::_enable});
    for (size_t i = 0; i < menuButtons.size(); ++i) {
        const Ref<MenuButton>& button = menuButtons[i];
        if (!button) continue;
        button->toggleColliderOnShowComplete = false;
        // Locked again before the delay ran out: what it was before the first lock is what comes back.
        if (!_previousStates[i]) _previousStates[i] = button->CurrentState();
        if (!IsDeactivated(button->CurrentState())) button->SetStateDeactivated();
    }
}

void MenuButtonDisableDelay::_enable() {
    _previousStates.resize(menuButtons.size());
    for (size_t i = 0; i < menuButtons.size(); ++i) {
        // Emptying the slot makes a second call do nothing: with no state saved, the button is
        // left alone.
        const std::optional<State> state = std::exchange(_previousStates[i], std::nullopt);
        if (!menuButtons[i] || !state || IsDeactivated(*state)) continue;
        menuButtons[i]->SetState(*state);
        // The step for Error does not touch the collider, so SetState alone would leave that
        // button locked.
        menuButtons[i]->ToggleCollider(true);
    }
}

void MenuButtonDisableDelay::OnMenuClose() {
    CancelCalls("_enable");
    _enable();
}

void MenuButtonDisableDelay::OnDisable() {
    CancelCalls("_enable");
    _enable();
}

}  // namespace atrium::widgets
