/*
 * Makes the shared physics world on first use and hooks it to the physics phase. Each step
 * simulates first, so that triggers test the resulting places, and tells the simulation's
 * listeners last.
 */
#include "platform/physics/detail/World.h"

#include "platform/base/App.h"

namespace atrium::physics::detail {

World::World() {
    App::Current().On(Phase::Physics).Add(this, &World::Step);
}

const std::shared_ptr<World>& World::Shared() {
    auto& world = Slot<std::shared_ptr<World>>();
    if (!world) world = std::make_shared<World>();
    return world;
}

Solid* World::Find(int id) const {
    auto found = solids.find(id);
    return found == solids.end() ? nullptr : found->second;
}

void World::Step() {
    simulation.Step(Time::FixedDelta());
    triggers.Step(index);
    simulation.TellListeners();
}

}  // namespace atrium::physics::detail
