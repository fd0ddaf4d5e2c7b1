/*
 * Turns trigger contacts of tagged colliders into pointer events on a web page. OnTriggerEnter
 * presses, OnTriggerStay turns a far enough move into a drag, and OnTriggerExit releases and may
 * give the haptic tick. `_firstDrag` links the three: it is true from the press until a drag
 * begins, so at the exit it still marks a tap. OnUpdate notes when each hand last held its
 * trigger, which the entry uses to tell pointing from touching.
 */
#include "tools/media/webview/WebViewTouchInput.h"

#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::media {
namespace {

using interaction::XRInput;

/// The depth of the trigger, before and behind the face.
constexpr float kDepth = 0.02f;
// A pull must be above this; exactly 0.2 does not count.
constexpr float kTriggerPull = 0.2f;
/// A touch that begins this soon after its hand pulled the trigger came from pointing, not from a finger.
constexpr double kPhantomSeconds = 0.5;
constexpr float kTickAmplitude = 1, kTickSeconds = 0.1f;

}  // namespace

void WebViewTouchInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(blockInput, _surface, _inputDetector, _volume);
}

void WebViewTouchInput::OnStart() {
    if (!_surface) _surface = Get<browser::WebSurface>();
    // The detector is looked up just for a node without a surface; with one, `_detector` asks the
    // surface at each call and so follows a change of detector.
    if (!_surface) _inputDetector = Get<browser::PointerDetector>();
}

Ref<browser::PointerDetector> WebViewTouchInput::_detector() const {
    return _surface ? _surface->GetPointerDetector() : _inputDetector;
}

void WebViewTouchInput::OnUpdate() {
    for (xr::Side side : {xr::Side::Left, xr::Side::Right}) {
        const XRInput::ControllerState& state = XRInput::ControllerOn(side).currentState;
        // The time is renewed in each frame while the trigger is held, so the half second of
        // kPhantomSeconds runs from the release and not from the start of the pull.
        if (!state.IsConnected || !state.IsTracked || state.IndexTrigger <= kTriggerPull) continue;
        (side == xr::Side::Left ? _lastTriggerTimeLeft : _lastTriggerTimeRight) = Time::Now();
    }
    // Depth is left out of the comparison, so the volume is resized only when the face's width or
    // height differs.
    if (_surface && _volume && Vec2(_volume->Size()) != _surface->size) _volume->SetSize({_surface->size, kDepth});
}

// The callbacks use `_detector()` without a null check of their own and rely on this test, so it
// must come first in each of them.
bool WebViewTouchInput::_takes(const physics::Collider& other) const {
    Ref<browser::PointerDetector> detector = _detector();
    return IsActiveAndEnabled() && !blockInput && other.GetNode().tag == colliderTag && detector &&
           detector->IsActiveAndEnabled();
}

Vec3 WebViewTouchInput::_tipOf(const physics::Collider& other) {
    const scene::Node& finger = other.GetNode();
    return finger.Position() + finger.Forward() * 0.02f;
}

void WebViewTouchInput::OnTriggerEnter(physics::Collider& other) {
    if (!_takes(other)) return;
    // From behind the face, it is no touch.
    const scene::Node& face = GetNode();
    // With the face at the origin looking along +z, a collider centred at z = 0.01 gives a
    // positive product and is ignored, and one at z = -0.01 goes on to press.
    if (glm::dot(face.Forward(), other.WorldBounds().center - face.Position()) > 0) return;
    const Vec3 contact = _tipOf(other);
    _firstDrag = true;
    _detector()->PointerEnter(contact);
    _detector()->PointerDown(contact);
    _firstContactPosition = contact;
    _isLeftHand = interaction::ControllerManager::IsLeftHand(other.GetNode());
    const double lastPull = _isLeftHand ? _lastTriggerTimeLeft : _lastTriggerTimeRight;
    // The times start at -1, so a hand that never pulled is no phantom. After a hold that ended at
    // 10.0 s, a touch at 10.3 s is one and a touch at 10.6 s is not. The page is pressed either
    // way; just the tick is left out.
    _isPhantomEntry = lastPull > 0 && Time::Now() - lastPull < kPhantomSeconds;
}

void WebViewTouchInput::OnTriggerStay(physics::Collider& other) {
    if (!_takes(other)) return;
    const Vec3 contact = other.GetNode().Position();
    if (!_firstDrag) {
        _detector()->Drag(contact);
    } else if (Distance(contact, _firstContactPosition) >= kDragThreshold) {
        _detector()->BeginDrag(contact);
        _firstDrag = false;
    }
}

void WebViewTouchInput::OnTriggerExit(physics::Collider& other) {
    if (!_takes(other)) return;
    // Read before the reset on the next line, which readies the flag for the next touch.
    const bool wasTap = _firstDrag;
    _firstDrag = true;
    const Vec3 contact = _tipOf(other);
    _detector()->PointerUp(contact);
    _detector()->PointerExit(contact);
    _firstContactPosition = contact;
    if (wasTap && !_isPhantomEntry) {
        _tick(int(_isLeftHand ? XRInput::Controller::LController : XRInput::Controller::RController));
    }
}

// The controller travels as an int because the header does not bring in XRInput, and is cast back
// here.
Task<> WebViewTouchInput::_tick(int controller) {
    XRInput::SendHapticsPulse(kTickAmplitude, XRInput::Controller(controller), kTickSeconds);
    co_await Seconds(0.1);
    XRInput::CancelHapticsPulse(XRInput::Controller(controller));
}

WebViewTouchInput& AddTouchInput(browser::WebSurface& surface) {
    physics::BoxCollider& volume = physics::AddBoxCollider(surface.GetNode(), {surface.size, kDepth});
    volume.SetTrigger();
    // The initializer fills private members, which the friend declaration allows. With `_surface`
    // set, OnStart has nothing to look up.
    return surface.GetNode().Add<WebViewTouchInput>([&](WebViewTouchInput& touch) {
        touch._surface = surface;
        touch._volume = volume;
    });
}

}  // namespace atrium::media
