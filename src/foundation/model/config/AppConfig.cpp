#include "foundation/model/config/AppConfig.h"

#include "foundation/core/DebugFlag.h"
#include "platform/base/App.h"
#include "platform/base/FileTimes.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/scene/Resources.h"

namespace atrium::model {
namespace {

using Branch = DevelopmentBranchEnum;

int WholeSeconds(float days) {
    return TruncateToInt(days * 24 * 60 * 60);
}

std::string BaseUrl(const std::string& replacement, const std::string& host) {
    if (!replacement.empty()) return replacement.substr(0, replacement.find_last_not_of('/') + 1);
    const AppConfig& config = AppConfig::Instance();
    switch (config.developmentBranch) {
        case Branch::Experimental:
        case Branch::Development:
        case Branch::Staging: return fmt::format("https://{}.{}", ToLower(EnumName(config.developmentBranch)), host);
        case Branch::Production: return "https://" + host;
        case Branch::Localhost: return host == config.APIUrlV2 ? "https://development." + host : "http://localhost";
    }
    throw std::out_of_range("Unknown development branch " + EnumName(config.developmentBranch));
}

void ApplyBranchSetting(AppConfig& config) {
    const std::string wanted = Setting("branch");
    bool found = wanted.empty();
    ForEachEnumerator<Branch>([&](Branch branch, std::string_view name) {
        if (!EqualsIgnoringCase(name, wanted)) return;
        config.developmentBranch = branch;
        found = true;
    });
    if (!found) Log::Error("AppConfig: the setting \"branch\" names no branch: {}", wanted);
}

Path MakeCacheFolder(const char* name) {
    Path folder = App::Current().DataFolder() / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("AppConfig: cannot create {}: {}", folder.string(), error.message());
    return folder;
}

struct LoadedConfig {
    LoadedConfig() {
        if (auto shipped = scene::LoadResource<AppConfig>("AppConfig")) config = *shipped;
        ApplyBranchSetting(config);
        core::DebugFlag::Current().developmentBranch = config.developmentBranch == Branch::Development;
        config.appToken = Setting("appToken", config.appToken);
        config.TestPinPrefix = Setting("testPinPrefix", config.TestPinPrefix);
        config.APIUrlV1 = Setting("apiHostV1", config.APIUrlV1);
        config.APIUrlV2 = Setting("apiHostV2", config.APIUrlV2);
        config.storageHost = Setting("storageHost", config.storageHost);

        config.dependencyCacheDirectory = MakeCacheFolder("DependencyCache");
        config.imageCacheDirectory = MakeCacheFolder("ImageCache");
        config.assetCacheDirectory = MakeCacheFolder("AssetCache");
        ClearOldFiles(config.imageCacheDirectory, config.ImageCacheDays());
        ClearOldFiles(config.assetCacheDirectory, config.AssetCacheDays());
    }

    AppConfig config;
};

}  // namespace

AppConfig& AppConfig::Instance() {
    return Slot<LoadedConfig>().config;
}

void AppConfig::SetDevelopmentBranch(Branch branch) {
    Instance().developmentBranch = branch;
    core::DebugFlag::Current().developmentBranch = branch == Branch::Development;
}

std::string AppConfig::ApiBaseUrlV2() {
    return BaseUrl(Setting("apiUrl"), Instance().APIUrlV2);
}

std::string AppConfig::ApiBaseUrlV1() {
    return BaseUrl(Setting("apiUrlV1", Setting("apiUrl")), Instance().APIUrlV1);
}

std::string AppConfig::StorageUrl() {
    return BaseUrl(Setting("storageUrl"), Instance().storageHost);
}

int AppConfig::AssetDependencyDays() const {
    return WholeSeconds(assetDependencyLifeTime);
}

int AppConfig::AssetCacheDays() const {
    return WholeSeconds(assetCacheLifeTime);
}

int AppConfig::ImageCacheDays() const {
    return WholeSeconds(imageCacheLifeTime);
}

const std::vector<AppConfig::TestAccount>& AppConfig::TestAccounts() const {
    switch (developmentBranch) {
        case Branch::Experimental:
        case Branch::Localhost: return testAccountsExperimental;
        case Branch::Staging: return testAccountsStaging;
        case Branch::Production: return testAccountsProduction;
        default: return testAccountsDevelopment;
    }
}

}  // namespace atrium::model
