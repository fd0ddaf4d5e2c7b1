#include "world/assets/Register.h"

#include "foundation/session/Startup.h"
#include "platform/bundles/models/Model.h"
#include "platform/scene/Resources.h"
#include "world/assets/ModelAssetDatabase.h"

namespace atrium::assets {

void Register() {
    scene::RegisterResource<bundles::ImportOptions>("AssetLoaderOptions",
                                                    [] { return std::make_shared<bundles::ImportOptions>(); });
    session::Startup::Current().OnCleanup.Add(&ModelAssetDatabase::Current(), &ModelAssetDatabase::Dispose);
}

}  // namespace atrium::assets
