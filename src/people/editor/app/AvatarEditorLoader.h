#pragma once

#include "platform/scene/Component.h"

namespace atrium::editor {

/// Brings the editor's scenes in beside the lobby, when the app is not in a room.
class AvatarEditorLoader : public scene::Component {
public:
    std::vector<std::string> scenes{"AvatarEditor", "Wardrobe", "Store"};

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
};

/// Loads one scene additively unless it is loaded or on its way: a second request never doubles a scene.
void LoadEditorScene(const std::string& name);

}  // namespace atrium::editor
