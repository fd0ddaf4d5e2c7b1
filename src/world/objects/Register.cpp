#include "world/objects/Register.h"

#include "platform/scene/Resources.h"
#include "world/objects/PhotonKillZone.h"

namespace atrium::objects {

void Register() {
    scene::RegisterComponent<PhotonKillZone>("PhotonKillZone");
    scene::RegisterTemplate(PhotonKillZone::kTemplate, BuildKillZone);
}

}  // namespace atrium::objects
