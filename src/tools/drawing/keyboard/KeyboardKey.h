#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class Mesh;
class MeshRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::physics {
class BoxCollider;
}
namespace atrium::interaction {
class ButtonBase;
}

namespace atrium::drawing {

/// One key of the in-world keyboard, named by its code. Its parts are found below it when not set.
class KeyboardKey : public scene::Component {
public:
    /// Becomes the node's name when the key is enabled.
    std::string code;
    /// Stays pressable without a label.
    bool isSpecialKey = false;
    bool IsPressed = false;
    Event<const std::string&> OnKeyPressed;

    Ref<interaction::ButtonBase> button;
    Ref<physics::BoxCollider> collider;
    Ref<graphics::TextRenderer> label;
    Ref<graphics::MeshRenderer> renderer;

    /// Drawn and pressable, as the label allows.
    void Show();
    void Hide();
    void Activate();
    void Deactivate();
    void SetLabel(const std::string& text);
    /// The key's cap becomes this mesh, and its collider fits it.
    void SetMesh(std::shared_ptr<graphics::Mesh> mesh);
    /// Finds what is not set.
    void FindParts();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _pressed();
    void _released();

    bool _hasLabel = false;
};

}  // namespace atrium::drawing
