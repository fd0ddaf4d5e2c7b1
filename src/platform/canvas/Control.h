#pragma once

#include "platform/canvas/Image.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/PointerEvents.h"

namespace atrium::graphics {
struct InputEvent;
}

namespace atrium::canvas {

/// What all controls share. Setting a control's value raises its event only when the value differs, and never with
/// `Notify::No`.
class Control : public scene::Component, public IHoverHandler, public IPressHandler, public IArranger {
public:
    bool interactable = true;
    /// Shows whether it is hovered, pressed or locked.
    Ref<Image> background;

    /// Also false while it is disabled, or locked by a `CanvasGroup`.
    bool IsInteractable() const;
    /// Gives it the keyboard.
    void Select();
    bool IsSelected() const;

    void OnPointerEnter(const PointerEvent&) override { _isHovered = true; }
    void OnPointerExit(const PointerEvent&) override { _isHovered = _isPressed = false; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override { _isPressed = false; }
    void Arrange() override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(interactable, background); }

protected:
    void OnDisable() override;

private:
    friend class CanvasInput;

    virtual void OnSelected(bool selected) {}
    /// A key or a text while it is selected; true when it was used.
    virtual bool OnKeyboard(const graphics::InputEvent& event) { return false; }

    bool _isHovered = false;
    bool _isPressed = false;
};

enum class Notify { Yes, No };

}  // namespace atrium::canvas
