#include "tools/timers/ui/TabButton.h"

namespace atrium::timers {

namespace {
Ref<canvas::Text> FirstText(scene::Node& node) {
    if (auto text = node.Get<canvas::Text>()) return text;
    for (const Ref<scene::Node>& child : node.Children()) {
        if (auto text = FirstText(*child)) return text;
    }
    return {};
}
}  // namespace

void TabButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(button, background, tabText, icon, activeBackgroundColor, inactiveBackgroundColor, activeTextColor,
                  inactiveTextColor, activeIconColor, inactiveIconColor, transitionDuration, useAnimations);
}

void TabButton::OnCreate() {
    if (!button) button = Get<canvas::Button>();
    if (!background) background = button ? button->background : Get<canvas::Image>();
    if (!tabText) tabText = FirstText(GetNode());
}

void TabButton::OnStart() {
    if (button) button->OnClick.Add(this, &TabButton::_handleClick);
    _applyVisualState();
}

void TabButton::OnDestroy() {
    if (button) button->OnClick.Remove(this, &TabButton::_handleClick);
}

void TabButton::SetText(std::string text) {
    if (tabText) tabText->SetText(std::move(text));
}

void TabButton::SetActive(bool active, bool animate) {
    if (active == _isActive) return;
    _isActive = active;
    _applyVisualState();
    if (animate && useAnimations) GetNode().SetLocalScale(Vec3(active ? 1.05f : 1.0f));
}

void TabButton::SetColors(Color activeBackground, Color inactiveBackground, Color activeText, Color inactiveText) {
    activeBackgroundColor = activeBackground;
    inactiveBackgroundColor = inactiveBackground;
    activeTextColor = activeText;
    inactiveTextColor = inactiveText;
    _applyVisualState();
}

void TabButton::_applyVisualState() {
    if (background) background->color = _isActive ? activeBackgroundColor : inactiveBackgroundColor;
    if (tabText) tabText->color = _isActive ? activeTextColor : inactiveTextColor;
    if (icon) icon->color = _isActive ? activeIconColor : inactiveIconColor;
}

void TabButton::_handleClick() {
    OnClick();
    if (useAnimations) GetNode().SetLocalScale(Vec3(0.95f));
}

}  // namespace atrium::timers
