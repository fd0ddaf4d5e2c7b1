#pragma once

#include "platform/scene/Component.h"

namespace atrium::tooling {

/// Marks the room's session object. Once the room is restored, it puts a user who came through a portal where the
/// portal leads.
class SessionController : public scene::Component {
public:
    /// The master spawns it for the room, unless the location has a `SpawnManager` of its own.
    static constexpr const char* kTemplate = "SessionController";

private:
    void OnStart() override { _placeUser(); }
    Task<> _placeUser();
};

void BuildSessionController(scene::Node& root);
/// "Tools": what a room's scene needs once, for any tool to appear in it.
void AddToolFramework(scene::Node& parent);

}  // namespace atrium::tooling
