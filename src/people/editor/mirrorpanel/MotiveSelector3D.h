#pragma once

#include <any>

#include "people/editor/styles/TextureObject.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Renderer;
}
namespace atrium::interaction {
class Button;
}

namespace atrium::editor {

class MotiveSelector3D;

/// One of the user's pictures in the motive row; pressing it prints it on the shirt.
class MotiveButton3D : public scene::Component {
public:
    Ref<interaction::Button> _button;

    void Init(const TextureObject& motive, Ref<MotiveSelector3D> motiveManager);
    const TextureObject& Motive() const { return _currentMotive; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void _onClick();
    Task<> _showPicture(TextureObject motive);

    Ref<MotiveSelector3D> _motiveManager;
    Ref<graphics::Renderer> _toggleRenderer;
    graphics::PropertyBlock _matBlock;
    TextureObject _currentMotive;
    Task<> _picture;
};

/// The row of the user's own motives beside the mirror, opened and closed by the motive toggle. The motives that
/// come with the app are not offered here, and one of them on the shirt stays there.
class MotiveSelector3D : public scene::Component {
public:
    std::vector<Ref<MotiveButton3D>> buttonList;
    Ref<interaction::Button> deleteButton;

    void ActivateButtons();
    void DeactivateAll();
    /// Returns at once; the picture goes on when it has arrived.
    void ButtonPressed(const TextureObject& motive);
    void ClearMotive();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onToggle(const std::string& key, const std::any& payload);
    Task<> _apply(TextureObject motive);

    Task<> _applying;
};

}  // namespace atrium::editor
