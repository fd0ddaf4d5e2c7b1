#include "world/objects/snapping/SnappableObject.h"

// The snap in the saved room.
namespace atrium::objects {

void SnappableObject::SetSaveState(const Value::Array& saveStateData) {}

Value::Array SnappableObject::GetSaveState() const {
    return {};
}

void SnappableObject::RestoreParentedSnap(Ref<scene::Node> parent) {}

}  // namespace atrium::objects
