#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// Marks content that users have placed, and may throw away.
class IDiscardable {
public:
    virtual ~IDiscardable() = default;
};

/// Removes, for everybody, what gets into its trigger. The master's copy decides.
class ToolBin : public scene::Component, public physics::ITriggerListener {
public:
    void OnTriggerEnter(physics::Collider& other) override;
};

/// Marks the basketball game.
class ToolBasketball : public scene::Component {};

}  // namespace atrium::room_tools
