#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// Marks content that users have placed, and may throw away.
class IDiscardable {
public:
    virtual ~IDiscardable() = default;
};

/// Removes, for everybody, what gets into its trigger. The master's copy decides; what still lies in it when another
/// client becomes master, because the last one went in the middle of it, goes then.
class ToolBin : public scene::Component, public physics::ITriggerListener {
public:
    void OnTriggerEnter(physics::Collider& other) override { _discard(other); }
    void OnTriggerStay(physics::Collider& other) override { _discard(other); }

private:
    void _discard(physics::Collider& other);

    /// What it is removing now, once each.
    std::vector<Ref<scene::Node>> _removing;
};

/// Marks the basketball game.
class ToolBasketball : public scene::Component {};

}  // namespace atrium::room_tools
