#pragma once

#include "people/editor/mirrorpanel/ButtonWiring.h"
#include "platform/base/Color.h"

namespace atrium::editor {

/// An on/off button of the mirror panel and the face interface: a press flips it, colours it and sends its key on
/// the event bus with the new state.
class ToggleButton3D : public scene::Component {
public:
    static constexpr Color kSelectedColor{0.7960785f, 0.4078431f, 0.2784314f, 1};
    static constexpr Color kDeselectedColor{1, 1, 1, 1};

    /// The state before the first frame.
    bool toggleIsActive = false;
    /// Sent with the new state on every change; empty sends nothing.
    std::string signalToSend;
    std::shared_ptr<graphics::Texture> toggleSprite;
    Ref<graphics::Renderer> _toggleRenderer;

    bool IsActive() const { return _currentState; }
    void Select();
    void Deselect();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void _pressedButton();
    void _dispatchSignal();
    void _colorRenderer(Color color);
    void _syncToggle();
    void _announceOff();

    bool _currentState = false;
    Ref<interaction::Button> _button;
};

}  // namespace atrium::editor
