#pragma once

#include "foundation/rendering/lod/AvatarManager.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::avatar {

/// The name tag over a remote avatar.
class PlayerHighlighter : public scene::Component, public rendering::INametag {
public:
    Ref<scene::Node> chest, canvas;
    Ref<graphics::TextRenderer> playerName;

    void UpdateName(std::string name);
    /// Whether the avatar is in sight.
    void Toggle(bool visible);

    /// For a moment, while a photo is taken.
    void HideNametag() override;
    void ShowNametag() override;
    void SetNametagLookAtCamera(Ref<graphics::Camera> camera) override;
    void SetNametagToggle(bool) override { _refresh(); }

private:
    void OnStart() override { _refresh(); }
    void OnLateUpdate() override { GetNode().SetPosition(chest->Position()); }
    void _refresh();

    bool _isInSight = true;
};

/// Adds the child "Highlighter".
void AddNametag(scene::Node& avatar, scene::Node& chest);

}  // namespace atrium::avatar
