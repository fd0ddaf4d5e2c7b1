#pragma once

#include "platform/scene/Component.h"

namespace atrium::objects {

/// Says whether physics objects made from now on start with their physics on. The last one that runs decides.
class PhysicManager : public scene::Component {
public:
    bool enablePhysicsAtStart = true;

    /// Off until a manager sets it; it keeps its value when the manager is gone.
    static bool& AutoEnablePhysics() { return Slot<AutoEnable>().value; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(enablePhysicsAtStart); }

private:
    struct AutoEnable {
        bool value = false;
    };
    void OnCreate() override { AutoEnablePhysics() = enablePhysicsAtStart; }
    void OnUpdate() override;
};

/// Lets the body on its node spin and fly fast.
class PhysiscsConfig : public scene::Component {
public:
    static constexpr float kSpeedLimit = 500;

private:
    void OnStart() override;
};

}  // namespace atrium::objects
