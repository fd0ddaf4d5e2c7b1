/*
 * Enters the physics components in the scene's registry, each under its class name. The names are
 * plain strings, so renaming a class does not change the name it is registered under.
 */
#include "platform/physics/Register.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/FixedJoint.h"
#include "platform/scene/Resources.h"

namespace atrium::physics {

void Register() {
    scene::RegisterComponent<BoxCollider>("BoxCollider");
    scene::RegisterComponent<SphereCollider>("SphereCollider");
    scene::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    scene::RegisterComponent<MeshCollider>("MeshCollider");
    scene::RegisterComponent<Body>("Body");
    scene::RegisterComponent<FixedJoint>("FixedJoint");
    scene::RegisterComponent<CharacterMover>("CharacterMover");
}

}  // namespace atrium::physics
