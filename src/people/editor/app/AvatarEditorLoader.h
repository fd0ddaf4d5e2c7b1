#pragma once

#include "platform/scene/Component.h"

namespace atrium::editor {

/// Brings the editor's scenes in beside the lobby, when the app is not in a room.
class AvatarEditorLoader : public scene::Component {
public:
    /// In the order they are loaded; a scene may add more, as the lobby adds the store.
    std::vector<std::string> scenes{"AvatarEditor", "Wardrobe"};

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
};

/// Loads one scene additively unless it is loaded or on its way: a second request never doubles a scene.
void LoadEditorScene(const std::string& name);

}  // namespace atrium::editor
