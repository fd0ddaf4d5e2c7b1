/*
 * Registers two resources by name, each with a function that builds its default values; Register
 * passes the functions themselves and builds neither object.
 */
#include "foundation/model/Register.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/config/BuildVersion.h"
#include "platform/scene/Resources.h"

namespace atrium::model {
namespace {

// Shared by the invite and the pair PIN, so a change here alters both lengths.
constexpr int kCodeLength = 9;

std::shared_ptr<AppConfig> MakeAppConfig() {
    auto config = std::make_shared<AppConfig>();
    config->invitePinLength = kCodeLength;
    config->pairPinLength = kCodeLength;
    return config;
}

std::shared_ptr<BuildVersion> MakeBuildVersion() {
    return std::make_shared<BuildVersion>(
        BuildVersion{.AppVersion = "1.0", .BuildNumber = "0", .AppIdentifier = "app.atrium"});
}

}  // namespace

void Register() {
    scene::RegisterResource<AppConfig>("AppConfig", MakeAppConfig);
    scene::RegisterResource<BuildVersion>("BuildVersionInfo", MakeBuildVersion);
}

}  // namespace atrium::model
