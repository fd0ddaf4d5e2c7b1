#pragma once

#include "platform/scene/Component.h"

namespace atrium::editor {

/// The desktop viewer: it turns the editor's VR mode off once the editor is up, and its menu shows the panel's
/// containers.
class ShaderHairElement;

class DesktopViewer : public scene::Component {
public:
    static constexpr const char* kSceneName = "AvatarEditor 2D Viewer";
    static const std::vector<std::string> kMenu;
    /// The switches of the hair drawn on the scalp, given the editor's skin material once the editor is up.
    Ref<ShaderHairElement> hairOnSkin;

private:
    void OnUpdate() override;
};

/// The scene "AvatarEditor 2D Viewer": the editor beside it, a menu of the body parts and categories, and the panel.
void BuildEditorViewerScene(scene::Node& root);

}  // namespace atrium::editor
