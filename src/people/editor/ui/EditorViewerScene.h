#pragma once

#include "platform/scene/Component.h"

namespace atrium::editor {

/// The desktop viewer: it turns the editor's VR mode off once the editor is up, and its menu shows the panel's
/// containers.
class DesktopViewer : public scene::Component {
public:
    static constexpr const char* kSceneName = "AvatarEditor 2D Viewer";
    static const std::vector<std::string> kMenu;

private:
    void OnUpdate() override;
};

/// The scene "AvatarEditor 2D Viewer": the editor beside it, a menu of the body parts and categories, and the panel.
void BuildEditorViewerScene(scene::Node& root);

}  // namespace atrium::editor
