#pragma once

#include "platform/physics/Colliders.h"
#include "platform/physics/Listeners.h"

// All of physics in one include, and the rules of the current app's world. The step's length is `Time::FixedDelta`.
namespace atrium::physics {

Vec3 Gravity();
void SetGravity(Vec3 gravity);

/// Two colliders that ignore each other raise neither contacts nor triggers. It lasts while they are disabled.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool IsCollisionIgnored(const Collider& a, const Collider& b);

/// The same for all colliders of two layers. At first every layer meets every other.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool IsLayerCollisionIgnored(int a, int b);

/// Hands the nodes' moves to the simulation now, rather than at the next step or query: after a jump of the player.
void SyncTransforms();

}  // namespace atrium::physics
