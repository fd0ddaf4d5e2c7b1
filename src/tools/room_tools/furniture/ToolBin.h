#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// Marks content that users have placed, and may throw away.
class IDiscardable {
public:
    virtual ~IDiscardable() = default;
    /// Whether it has not moved since it was made, as a saved room puts it back.
    virtual bool LiesWhereItWasMade() const = 0;
};

/// Removes, for everybody, what users put into its trigger. The master's copy decides; what still lies in it when
/// another client becomes master, because the last one went in the middle of it, goes then. Users may move the bin, and
/// a new room puts it back in its place: what the restore of a saved room puts there was not thrown in, and stays
/// until a user moves it.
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
