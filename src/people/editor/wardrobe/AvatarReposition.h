#pragma once

#include "platform/base/Cancellation.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// A trigger area that moves something of the editor to a pose marked there when the headset comes in; with
/// `flipBehind` the mirror also turns round while the user stands behind the pose, so that it faces the user.
class AvatarRepositionBase : public scene::Component, public physics::ITriggerListener {
public:
    static constexpr float kCheckSeconds = 0.5f;

    bool onEnable = false;
    bool flipBehind = false;
    /// The target pose; this node's own when unset.
    Ref<scene::Node> overrideTransform;

    void SetPosition() { _setPosition(); }
    /// Whether the object stands in front of the target: a dot product of 0 counts as in front.
    static bool IsInFront(const scene::Node& objectToCheck, const scene::Node& checkTarget);

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void _setPosition() {}

    /// (0, 0, 0) in front, (0, 180, 0) behind.
    Vec3 _rotationOffset{};

private:
    void _updateBehind();
};

/// Moves the mirror.
class MirrorReposition : public AvatarRepositionBase {
private:
    void _setPosition() override;
    Ref<scene::Node> _mirror;
    bool _searched = false;
};

/// Moves the editor avatar, once the editor is there.
class MirrorAvatarReposition : public AvatarRepositionBase {
private:
    void _setPosition() override;
    void OnDestroy() override;
    Task<> _move();
    CancelSource _cancellationTokenSource;
};

}  // namespace atrium::editor
