/*
 * Offers the import options as a scene resource under a fixed name, and hooks the catalogue's
 * Dispose to both the session's cleanup and an abandoned join, so either event empties the
 * catalogue through the same action.
 */
#include "world/assets/Register.h"

#include "foundation/session/Startup.h"
#include "platform/bundles/models/Model.h"
#include "platform/scene/Resources.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/room/Connection.h"

namespace atrium::assets {

void Register() {
    scene::RegisterResource<bundles::ImportOptions>("AssetLoaderOptions",
                                                    [] { return std::make_shared<bundles::ImportOptions>(); });
    const Action<> dispose(&ModelAssetDatabase::Current(), &ModelAssetDatabase::Dispose);
    session::Startup::Current().OnCleanup.Add(dispose);
    room::Connection::Current().OnJoinAbandoned.Add(dispose);
}

}  // namespace atrium::assets
