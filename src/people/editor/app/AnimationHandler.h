#pragma once

#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// Closes the mirror avatar's eyes for make-up, and raises its hands.
class AnimationHandler : public scene::Component {
public:
    static Ref<AnimationHandler>& Instance();

    Ref<graphics::SkinnedMeshRenderer> avatarSkinnedMeshRenderer;
    Ref<scene::Node> handLeft, handRight;
    Vec3 leftHandTopPosition{}, rightHandTopPosition{};

    static constexpr float kSeconds = 0.4f;

    void ToggleEyeLid(bool closed);
    void ToggleHands(bool raised);
    /// -1 when the mesh has no eyes-closed shape.
    int EyesClosedIndex() const { return _eyesClosed; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void _findEyesClosed();

    int _eyesClosed = -1;
    /// While the lids are shut or on their way, they hold against the face's own blinking.
    float _lid = 0;
    bool _holdsLids = false;
};

}  // namespace atrium::editor
