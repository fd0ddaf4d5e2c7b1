#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Puts a tool that was just spawned into the hand of the user who spawned it.
class SnapOnSpawn : public scene::Component {
public:
    /// When empty, its own node.
    Ref<scene::Node> grabGameObject;

    /// `data` begins with the spawning actor, whether to grab, and whether with the left hand.
    void SetConfig(const Value::Array& data);
    void SnapHand();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(grabGameObject); }

private:
    void OnStart() override;

    bool _isLeft = false;
    /// The hold's precision grab, put back once the forced grab is done.
    bool _hasPrecisionGrab = false;
};

}  // namespace atrium::interaction
