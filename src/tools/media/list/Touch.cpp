/*
 * Tests the collider's own node first, and falls back to the body it hangs on, if any.
 */
#include "tools/media/list/Touch.h"

#include "platform/physics/Body.h"

namespace atrium::media {

bool IsTouchedBy(const physics::Collider& other, std::string_view tag) {
    if (other.GetNode().tag == tag) return true;
    const Ref<physics::Body> body = other.AttachedBody();
    return body && body->GetNode().tag == tag;
}

}  // namespace atrium::media
