#include "world/objects/Register.h"

#include "platform/scene/Resources.h"
#include "world/objects/PhotonKillZone.h"
#include "world/objects/RespawnAtStart.h"

namespace atrium::objects {

void Register() {
    scene::RegisterComponent<PhotonKillZone>("PhotonKillZone");
    scene::RegisterComponent<RespawnAtStart>("RespawnAtStart");
    scene::RegisterTemplate(PhotonKillZone::kTemplate, BuildKillZone);
}

}  // namespace atrium::objects
