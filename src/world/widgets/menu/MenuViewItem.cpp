#include "world/widgets/menu/MenuViewItem.h"

#include "platform/graphics/Material.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::widgets {

namespace {

using State = MenuViewItemAbstract::StateEnum;

constexpr Color kBlinkColor{1, 0.32f, 0};
constexpr float kBlinkSeconds = 0.5f, kChosenSwatchScale = 0.8f;
constexpr int kBlinks = 7;

bool IsDeactivated(State state) {
    return state == State::Deactivated || state == State::DeactivatedButActive;
}

}  // namespace

void MenuViewItemAbstract::Init(Vec3 position) {
    _position = position;
    GetNode().SetLocalPosition(position);
}

void MenuViewItemAbstract::SetDisabled(bool isDisabled) {
    _disabled = isDisabled;
    SetState(isDisabled ? State::Deactivated : State::Normal);
}

Ref<interaction::ButtonBase> MenuViewItem::GetButton() const {
    return GetNode().GetInChildren<interaction::ButtonBase>(scene::Search::All);
}

void MenuViewItem::_init() {
    SetDisabled(_disabled);
    OnInitialized();
}

void MenuViewItem::SetState(State newState) {
    if (newState < State::Normal || newState > State::Error) throw std::invalid_argument("newState");
    if (!_disabled || IsDeactivated(newState)) _show(newState);
    _currentState = newState;
}

void MenuViewItem::_show(State state) {
    _blinking.Kill();
    SetColor(state);
    if (state == State::DeactivatedButActive) {
        _setIconTexture(iconActive);
    } else {
        _setIconTexture(state == State::Selected && iconActive ? iconActive : iconDefault);
    }
    if (state == State::Error) {
        _blink();
    } else if (IsDeactivated(state)) {
        ToggleCollider(false);
    } else if (_isVisible && IsDeactivated(_currentState)) {
        ToggleCollider(true);
    }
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
    _blinking = scene::TweenProgress(
        this, "blink", kBlinkSeconds, [] {}, [this](float t) { _setIconColor(Lerp(kRed, kBlinkColor, t)); });
    _blinking.SetLoops(kBlinks).OnEnd({this, [this] { SetColor(State::Normal); }});
}

bool MenuViewItem::_materialHas(std::string_view property) const {
    const auto material = backdropRenderer->SharedMaterial();
    return material && material->HasProperty(property);
}

void MenuViewItem::_setIconColor(Color color) {
    if (!backdropRenderer) return;
    backdropRenderer->EditPropertyBlock().SetColor(_materialHas("_LineColorA") ? "_LineColorA" : "_Color", color);
}

void MenuViewItem::_setIconTexture(std::shared_ptr<graphics::Texture> texture) {
    if (!backdropRenderer || !texture) return;
    backdropRenderer->EditPropertyBlock().SetTexture(_materialHas("_LineMap") ? "_LineMap" : "_MainTex",
                                                     std::move(texture));
}

void MenuViewItem::_setIconScale(float scale) {
    if (!backdropRenderer) return;
    backdropRenderer->EditPropertyBlock().SetFloat("_IconScale", scale);
    backdropRenderer->EditPropertyBlock().SetFloat("_Highlight_Alpha", scale < 1 ? 1 : 0);
}

void MenuViewItem::ToggleCollider(bool enable) {
    if (const auto button = GetButton()) enable && !_disabled ? button->Activate() : button->Deactivate();
}

void MenuViewItem::Disable() {
    MenuViewItemAbstract::Disable();
    SetEnabled(false);
}

void MenuViewItem::OnShow() {
    if (backdropRenderer) backdropRenderer->SetEnabled(true);
    OnHide();
}

void MenuViewItem::OnShowComplete() {
    _isVisible = true;
    ToggleCollider(!IsDeactivated(_currentState));
}

void MenuViewItem::OnHide() {
    _isVisible = false;
    ToggleCollider(false);
    if (_currentState == State::Pressed) SetStateNormal();
}

void MenuViewItem::OnHideComplete() {
    if (backdropRenderer) backdropRenderer->SetEnabled(false);
    OnHide();
}

void MenuButton::OnShowComplete() {
    MenuViewItem::OnShowComplete();
    if (!toggleColliderOnShowComplete) ToggleCollider(false);
}

void MenuButtonToggle::SetState(State newState) {
    MenuViewItem::SetState(newState);
    IsActive = newState == State::Selected;
}

void MenuButtonSwatch::SetSwatchColor(Color color) {
    _swatchColor = color;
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
    colorBlock = {_swatchColor, _swatchColor, _swatchColor, _swatchColor, _swatchColor * 0.5f};
    MenuViewItem::_init();
}

void MenuButtonDisableDelay::OnCreate() {
    if (menuButtons.empty()) menuButtons = GetNode().GetAll<MenuButton>();
    const auto menu = GetNode().GetInParents<MenuView>(scene::Search::All);
    if (!disableOnMenuShow || !menu) return;
    menu->OnOpenCallback.Add(this, &MenuButtonDisableDelay::DisableButtons);
    menu->OnCloseCallback.Add(this, &MenuButtonDisableDelay::ActivateButtons);
}

void MenuButtonDisableDelay::DisableButtons() {
    CancelCalls("_enable");
    CallAfter("_enable", delay, {this, &MenuButtonDisableDelay::ActivateButtons});
    for (const Ref<MenuButton>& button : menuButtons) {
        if (!button || IsDeactivated(button->CurrentState())) continue;
        _previousStates.emplace_back(button, button->CurrentState());
        button->SetStateDeactivated();
    }
}

void MenuButtonDisableDelay::ActivateButtons() {
    CancelCalls("_enable");
    for (const auto& [button, state] : std::exchange(_previousStates, {})) {
        if (button) button->SetState(state);
    }
}

}  // namespace atrium::widgets
