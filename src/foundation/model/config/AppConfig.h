#pragma once

#include <string>
#include <vector>

#include "platform/base/EnumNames.h"
#include "platform/base/Files.h"

namespace atrium::model {

enum class DevelopmentBranchEnum { Experimental, Development, Staging, Production, Localhost };
ATRIUM_ENUM_NAMES(DevelopmentBranchEnum, Experimental, Development, Staging, Production, Localhost)

/// A set of branches: the bit of a branch is 1 shifted by its value.
enum class DevelopmentBranchFlags {
    Any = -1,
    Experimental = 1,
    Development = 2,
    Staging = 4,
    Production = 8,
    Localhost = 16
};

/// The build's configuration: the resource "AppConfig", with the operator's settings laid over it.
struct AppConfig {
    struct TestAccount {
        std::string loginPin, userPin;
    };

    /// The first call loads it, makes the cache folders and clears stale files from them.
    static AppConfig& Instance();

    // Base addresses for the current branch, without a final slash. An unknown branch throws `std::out_of_range`.
    /// The settings "apiUrl", "apiUrlV1" (by default "apiUrl") and "storageUrl" each replace a whole address.
    static std::string ApiBaseUrlV2();
    static std::string ApiBaseUrlV1();
    static std::string StorageUrl();

    static const std::string& AppTokenIdentifier() { return Instance().appTokenIdentifier; }
    static const std::string& AppToken() { return Instance().appToken; }
    static DevelopmentBranchEnum DevelopmentBranch() { return Instance().developmentBranch; }
    /// For development tools. The addresses and the debug flag follow at once.
    static void SetDevelopmentBranch(DevelopmentBranchEnum branch);

    int PinLength() const { return pinLength; }
    int InvitePinLength() const { return invitePinLength; }
    int PairPinLength() const { return pairPinLength; }
    // Despite their names, these give the lifetimes in whole seconds.
    int AssetDependencyDays() const;
    int AssetCacheDays() const;
    int ImageCacheDays() const;
    const std::vector<TestAccount>& TestAccounts() const;

    /// In days.
    float assetDependencyLifeTime = 5, assetCacheLifeTime = 5, imageCacheLifeTime = 5;
    Path imageCacheDirectory, assetCacheDirectory, dependencyCacheDirectory;
    std::string lobbyScene = "Login";
    /// The setting "branch".
    DevelopmentBranchEnum developmentBranch = DevelopmentBranchEnum::Development;
    std::string appTokenIdentifier = "AppAuthorization";
    /// The setting "appToken".
    std::string appToken;
    int pinLength = 4, invitePinLength = 11, pairPinLength = 11;
    /// Typed in front of a PIN, it switches the pad to its override mode. The setting "testPinPrefix".
    std::string TestPinPrefix;
    std::vector<TestAccount> testAccountsExperimental, testAccountsDevelopment, testAccountsStaging,
        testAccountsProduction;
    /// The production hosts: the settings "apiHostV1", "apiHostV2" and "storageHost".
    std::string APIUrlV1 = "api-v1.atrium.example", APIUrlV2 = "api.atrium.example",
                storageHost = "storage.atrium.example";
};

}  // namespace atrium::model
