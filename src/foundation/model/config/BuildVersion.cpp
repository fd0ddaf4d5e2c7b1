#include "foundation/model/config/BuildVersion.h"

#include "platform/base/Slot.h"
#include "platform/scene/Resources.h"

namespace atrium::model {

BuildVersion& BuildVersion::Instance() {
    auto& instance = Slot<std::shared_ptr<BuildVersion>>();
    if (!instance) instance = scene::LoadResource<BuildVersion>("BuildVersionInfo");
    if (!instance) instance = std::make_shared<BuildVersion>();
    return *instance;
}

}  // namespace atrium::model
