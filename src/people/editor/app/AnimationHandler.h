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
    void OnDestroy() override;

    int _eyesClosed = -1;
};

}  // namespace atrium::editor
