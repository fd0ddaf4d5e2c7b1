#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::browser {
class PointerDetector;
class WebSurface;
}  // namespace atrium::browser
namespace atrium::physics {
class BoxCollider;
}

namespace atrium::media {

/// Lets hands work a web page as a touch screen: a fingertip that enters the surface's trigger from its face presses
/// where it is, a move of 0.03 m begins a drag, and leaving lets go. A tap, unless the hand's trigger was pulled just
/// before, gives that hand a haptic tick of 0.1 s.
class WebViewTouchInput : public scene::Component, public physics::ITriggerListener {
public:
    /// Only colliders of this tag touch.
    static constexpr const char* colliderTag = "VRController";
    static constexpr float kDragThreshold = 0.03f;

    /// While set, touches are ignored.
    bool blockInput = false;

    void ListFields(Fields& fields) override;

private:
    friend WebViewTouchInput& AddTouchInput(browser::WebSurface& surface);

    void OnStart() override;
    void OnUpdate() override;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    bool _takes(const physics::Collider& other) const;
    /// The one that works the page now, which its owner may have lent to it.
    Ref<browser::PointerDetector> _detector() const;
    /// Where a finger that comes or goes touches: a little ahead of it.
    static Vec3 _tipOf(const physics::Collider& other);
    Task<> _tick(int controller);

    Ref<browser::WebSurface> _surface;
    /// Taken before the first frame, where there is no surface.
    Ref<browser::PointerDetector> _inputDetector;
    Ref<physics::BoxCollider> _volume;
    bool _firstDrag = true;
    Vec3 _firstContactPosition{std::numeric_limits<float>::infinity()};
    double _lastTriggerTimeLeft = -1, _lastTriggerTimeRight = -1;
    bool _isPhantomEntry = false;
    bool _isLeftHand = false;
};

/// Touch for a surface: a trigger the size of its face, which follows the face's size, and the touch input.
WebViewTouchInput& AddTouchInput(browser::WebSurface& surface);

}  // namespace atrium::media
