/*
 * Registers the component in the shared slot at scene start, destroying whichever instance was
 * registered there before.
 */
#include "foundation/api/pictures/MediaInformationManager.h"

namespace atrium::api {

void MediaInformationManager::OnStart() {
    auto& instance = Slot<Ref<MediaInformationManager>>();
    if (instance) {
        Log::Warning("Double Instance of a MonoSingleton, destroying one");
        instance->Destroy();
    }
    instance = this;
}

}  // namespace atrium::api
