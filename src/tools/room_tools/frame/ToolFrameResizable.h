#pragma once

#include "platform/scene/Component.h"
#include "tools/display/config/DisplayConfig.h"

namespace atrium::graphics {
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace atrium::graphics

namespace atrium::room_tools {

/// The frame around a screen, with a shadow panel behind it: a skinned mesh whose corner bones follow the screen's
/// size. After each change the pose is baked into a still mesh, so that the frame costs no skinning while it rests;
/// the changes of one frame make one bake.
class ToolFrameResizable : public scene::Component, public display::IResizableFrame {
public:
    struct Anchors {
        Ref<scene::Node> Root, TopLeft, TopRight, BottomLeft, BottomRight;
        ATRIUM_RECORD(Root, TopLeft, TopRight, BottomLeft, BottomRight)
    };
    /// How long a bake waits before it shows.
    static constexpr float kBakeDelay = 0.05f;

    Anchors anchors;
    /// When empty, the first below it.
    Ref<graphics::SkinnedMeshRenderer> displayFrame;
    Ref<scene::Node> shadow;

    void enableShadow(bool enabled);
    void SetSize(Vec2 size) override;
    void SetOffset(Vec3 offset) override;
    void SetShadowEnabled(bool enabled) override { enableShadow(enabled); }
    void Toggle(bool shown) override;
    bool IsShown() const override;
    /// The still copy that is shown, once the first bake is in.
    Ref<graphics::MeshRenderer> Baked() const { return _renderer; }
    int BakeCount() const { return _bakes; }

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void _requestRebuild();
    void _updateMesh();
    void _showBake(std::shared_ptr<graphics::Mesh> baked);

    Ref<graphics::MeshRenderer> _renderer;
    int _bakes = 0;
};

/// A frame with its bones and shadow, sized 1 × 1 until it is told otherwise.
ToolFrameResizable& AddResizableFrame(scene::Node& parent, std::string name, Vec3 position = {});

}  // namespace atrium::room_tools
