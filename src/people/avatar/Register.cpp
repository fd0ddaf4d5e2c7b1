/*
 * Registers the avatars' hand poses, art and classic template, and has the session's cleanup
 * dispose of the shared resource list.
 */
#include "people/avatar/Register.h"

#include "foundation/session/Startup.h"
#include "people/avatar/art/AvatarArt.h"
#include "people/avatar/art/HandPoses.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

void Register() {
    RegisterHandPoses();
    RegisterAvatarArt();
    scene::RegisterTemplate("Avatars/ClassicAvatar", BuildClassicAvatarTemplate);
    // The list is looked up when cleanup runs, so registering does not touch it.
    session::Startup::Current().OnCleanup.Add([] {
        Log::Info("AvatarConfigLoader.ResourcesList: Dispose");
        AvatarConfigLoader::ResourcesList().Dispose();
    });
}

}  // namespace atrium::avatar
