/*
 * Fills in its unset references from its own node tree, then colours background, text and icon by
 * isActive. Start, SetActive and SetColors end in the same repaint, so the colours follow the
 * flag. A click is passed on through OnClick and leaves isActive alone; the listener decides
 * whether to call SetActive.
 */
#include "tools/timers/ui/TabButton.h"

namespace atrium::timers {

namespace {
// Depth first: the node's own text wins, then the whole subtree of one child is searched before
// the next. The result is empty when there is no text.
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
                  inactiveTextColor, activeIconColor, inactiveIconColor, transitionDuration, useAnimations, isActive,
                  rectTransform);
}

void TabButton::OnCreate() {
    if (!rectTransform) rectTransform = Get<canvas::RectTransform>();
    if (!button) button = Get<canvas::Button>();
    if (!background) background = Get<canvas::Image>();
    if (!tabText) tabText = FirstText(GetNode());
    if (!icon) {
        // The icon is the first other picture, where the tab has more than its background.
        const std::vector<Ref<canvas::Image>> images = GetNode().GetAllInChildren<canvas::Image>(scene::Search::All);
        if (images.size() >= 2) {
            for (const Ref<canvas::Image>& image : images) {
                if (image != background) {
                    icon = image;
                    break;
                }
            }
        }
    }
}

void TabButton::OnStart() {
    if (button) button->OnClick.Add(this, &TabButton::_handleClick);
    // Paints a tab that a template marks as active; SetActive(true) would return early for it and
    // change no colour.
    _applyVisualState();
}

void TabButton::OnDestroy() {
    if (button) button->OnClick.Remove(this, &TabButton::_handleClick);
}

void TabButton::SetText(std::string text) {
    if (tabText) tabText->SetText(std::move(text));
}

void TabButton::SetActive(bool active, bool animate) {
    // An unchanged state ends here, so callers may repeat the call on every refresh without
    // touching colours or scale.
    if (active == isActive) return;
    isActive = active;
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

void TabButton::SetIcon(std::shared_ptr<graphics::Texture> sprite) {
    if (!icon) return;
    // Tested before the move, which leaves sprite null.
    const bool shown = sprite != nullptr;
    icon->texture = std::move(sprite);
    icon->GetNode().SetActive(shown);
}

void TabButton::_applyVisualState() {
    if (background) background->color = isActive ? activeBackgroundColor : inactiveBackgroundColor;
    if (tabText) tabText->color = isActive ? activeTextColor : inactiveTextColor;
    if (icon) icon->color = isActive ? activeIconColor : inactiveIconColor;
}

void TabButton::_handleClick() {
    OnClick();
    if (useAnimations && rectTransform) GetNode().SetLocalScale(Vec3(0.95f));
}

}  // namespace atrium::timers
