#pragma once

#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace atrium::avatar {

class AvatarEntity;

/// A standing mirror in which users see themselves: a copy of the user's own avatar (the Mirror kind) takes the
/// user's pose and look, and a camera behind the glass draws the room as reflected, with that copy in it. Only the
/// mirror's camera sees the copy.
class AvatarMirror : public scene::Component {
public:
    /// The glass's width and height, in metres.
    Vec2 size{0.8f, 1.7f};
    /// The reflection's texture follows the window's size times `screenScaleFactor`, or else is `textureSize`.
    bool scaleWithScreen = true;
    float screenScaleFactor = 0.5f;
    Vec2 textureSize{1024, 1024};
    /// Samples per pixel of the reflection.
    int antiAliasing = 1;

    /// The layer of the copy, which only the mirror's camera draws.
    static constexpr int kMirrorLayer = 13;
    /// The layer of the mirror's own frame and glass, which its camera leaves out.
    static constexpr int kFrameLayer = 14;

    Ref<scene::Node> MirrorAvatar() const { return _avatar; }
    Ref<graphics::Camera> MirrorCamera() const { return _camera; }
    Ref<graphics::MeshRenderer> Glass() const { return _glass; }
    /// The view that the reflection is drawn for, while it is drawn.
    Ref<graphics::Camera> RenderingFor() const { return _camera && _camera->IsEnabled() ? _viewer : nullptr; }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    Ref<AvatarEntity> _own();

    Ref<scene::Node> _avatar;
    Ref<graphics::Camera> _camera;
    Ref<AvatarEntity> _ownAvatar;
    Ref<graphics::MeshRenderer> _glass;
    Ref<graphics::Camera> _viewer;
    std::shared_ptr<graphics::Material> _glassMaterial;
};

/// A mirror on two feet, facing along the node's -z.
void AddMirror(scene::Node& parent, Vec3 position, float yawDegrees);

}  // namespace atrium::avatar
