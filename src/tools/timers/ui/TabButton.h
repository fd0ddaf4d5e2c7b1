#pragma once

#include <memory>

#include "platform/canvas/Controls.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Component.h"

namespace atrium::timers {

/// A tab of its own: active and inactive colours and a small press animation. The older timer screens use it for
/// their mode tabs.
class TabButton final : public scene::Component {
public:
    Ref<canvas::Button> button;
    Ref<canvas::Image> background;
    Ref<canvas::Text> tabText;
    Ref<canvas::Image> icon;
    Color activeBackgroundColor{0.2f, 0.8f, 0.4f, 1};
    Color inactiveBackgroundColor{0.2f, 0.2f, 0.2f, 1};
    Color activeTextColor{1, 1, 1, 1};
    Color inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    Color activeIconColor{1, 1, 1, 1};
    Color inactiveIconColor{0.7f, 0.7f, 0.7f, 1};
    /// Kept for scenes that set it; the change is immediate.
    float transitionDuration = 0.2f;
    bool useAnimations = true;
    /// Set in a template, the tab shows its active colours from its first frame.
    bool isActive = false;
    /// Its own layout transform; the press animation scales it.
    Ref<canvas::RectTransform> rectTransform;

    Event<> OnClick;

    bool IsActive() const { return isActive; }
    std::string Text() const { return tabText ? tabText->text : std::string(); }
    void SetText(std::string text);
    void SetActive(bool active, bool animate = true);
    void SetColors(Color activeBackground, Color inactiveBackground, Color activeText, Color inactiveText);
    /// Shows the icon with this picture, or hides it without one.
    void SetIcon(std::shared_ptr<graphics::Texture> sprite);
    void SetAnimationsEnabled(bool enabled) { useAnimations = enabled; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _handleClick();
    void _applyVisualState();
};

}  // namespace atrium::timers
