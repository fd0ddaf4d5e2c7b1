#include "people/avatar/Register.h"

#include "people/avatar/art/AvatarArt.h"
#include "people/avatar/art/HandPoses.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

void Register() {
    RegisterHandPoses();
    RegisterAvatarArt();
    scene::RegisterTemplate("Avatars/ClassicAvatar", BuildClassicAvatarTemplate);
}

}  // namespace atrium::avatar
