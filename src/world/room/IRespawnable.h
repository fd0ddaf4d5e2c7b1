#pragma once

namespace atrium::room {

/// A component that puts its object back when it has fallen out of the room. Its colliders bear `kTag`.
class IRespawnable {
public:
    static constexpr const char* kTag = "Respawnable";

    virtual ~IRespawnable() = default;
    virtual void Respawn() = 0;
};

}  // namespace atrium::room
