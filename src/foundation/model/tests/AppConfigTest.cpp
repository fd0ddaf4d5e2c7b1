/*
 * Checks how addresses are built from branch and environment, how the first use of the
 * configuration tidies the cache folders, and how cached copies of a remote file are named, judged
 * and cleared. Each test sets up a Stage first, which supplies the environment, data folder, clock
 * and log that the code under test then sees.
 */
#include <gtest/gtest.h>

#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/UrlObject.h"
#include "platform/base/FileTimes.h"
#include "tests/stage/Stage.h"

namespace atrium::model {
namespace {

using namespace test;
using std::filesystem::exists;

TEST(AppConfig, AddressesFollowTheBranch) {
    using enum DevelopmentBranchEnum;
    // The two API hosts and the storage host get different names, so a mix-up shows in the joined
    // text below.
    Stage stage({.environment = {
                     {"ATRIUM_API_HOST_V2", "two"}, {"ATRIUM_API_HOST_V1", "one"}, {"ATRIUM_STORAGE_HOST", "files"}}});
    // The branch becomes a prefix of the host, except in production. Localhost still takes the V2
    // address from development, and the other two lose their configured host.
    const std::pair<DevelopmentBranchEnum, const char*> cases[] = {
        {Development, "https://development.two https://development.one https://development.files"},
        {Staging, "https://staging.two https://staging.one https://staging.files"},
        {Production, "https://two https://one https://files"},
        {Localhost, "https://development.two http://localhost http://localhost"},
    };
    for (const auto& [branch, expected] : cases) {
        AppConfig::SetDevelopmentBranch(branch);
        EXPECT_EQ(AppConfig::ApiBaseUrlV2() + " " + AppConfig::ApiBaseUrlV1() + " " + AppConfig::StorageUrl(),
                  expected);
        // Setting the branch also switches the debug flag, which is on for Development alone.
        EXPECT_EQ(core::IsDebug(), branch == Development);
    }
    // 9 is no branch of the enum, and the failure comes when an address is asked for.
    AppConfig::SetDevelopmentBranch(DevelopmentBranchEnum(9));
    EXPECT_THROW(AppConfig::StorageUrl(), std::out_of_range);
}

TEST(AppConfig, SettingsReplaceWholeAddresses) {
    Stage stage({.environment = {{"ATRIUM_API_URL", "http://localhost:81/"}, {"ATRIUM_BRANCH", "staging"}}});
    // The whole address wins over branch and host, and its closing slash is dropped; storage still
    // follows the branch.
    EXPECT_EQ(AppConfig::ApiBaseUrlV2(), "http://localhost:81");
    EXPECT_EQ(AppConfig::StorageUrl(), "https://staging.storage.atrium.example");
}

TEST(AppConfig, FirstUseClearsStaleAndEmptyFiles) {
    // Four and six days lie on either side of the age limit.
    for (const int days : {4, 6}) {
        Stage stage;
        for (const char* file : {"ImageCache/a", "AssetCache/a", "AssetCache/deep/a", "DependencyCache/a"}) {
            WriteFile(stage.folder / file, AsBytes("content"));
        }
        WriteFile(stage.folder / "ImageCache/tiny", AsBytes("x"));
        // The clock is set relative to the file's real access time, so the age is exact whenever
        // the test runs.
        stage.clock->start = ReadFileTimes(stage.folder / "ImageCache/a")->accessed.AddDays(days);

        AppConfig::Instance();
        EXPECT_EQ(exists(stage.folder / "ImageCache/a"), days < 5);
        EXPECT_EQ(exists(stage.folder / "AssetCache/a"), days < 5);
        EXPECT_FALSE(exists(stage.folder / "ImageCache/tiny"));
        // Files in subfolders and in the dependency cache stay, whatever their age.
        EXPECT_TRUE(exists(stage.folder / "AssetCache/deep/a") && exists(stage.folder / "DependencyCache/a"));
    }
}

TEST(AppConfig, ACacheFolderThatCannotBeMadeCostsOnlyALogLine) {
    Stage stage;
    // A plain file with the folder's name makes creating the folder fail, while the asset cache is
    // still made.
    WriteFile(stage.folder / "ImageCache", AsBytes("a file in the way"));
    EXPECT_TRUE(exists(AppConfig::Instance().assetCacheDirectory));
    EXPECT_EQ(stage.log.Count("cannot create"), 1);
}

TEST(UrlObject, CopiesAreNamedByStampAndAddressAndJudgedBySize) {
    TemporaryFolder folder;
    // The data folder contains the separator of the file names, so a split of the full path would
    // go wrong.
    Stage stage({.dataFolder = folder / "two__underscores"});
    const UrlObject old("abc", 7, 3), current("abc", 42, 4), other("ABC", 42, 3);
    EXPECT_EQ(current.CacheFile().filename(), "42__kAFQmDzST7DWlj99KOF-cg==");
    EXPECT_FALSE(current.HasCacheFile());
    EXPECT_TRUE(stage.log.Errors().empty());

    // Each copy is 3 bytes long, but `current` expects 4. It therefore counts as absent, now with
    // a log line, where a missing file gave none.
    for (const UrlObject& each : {old, current, other}) WriteFile(each.CacheFile(), AsBytes("123"));
    EXPECT_FALSE(current.HasCacheFile());
    EXPECT_TRUE(stage.log.Has("Asset filesize in cache does not match"));

    // Both copies of "abc" go, stamps 7 and 42; "ABC" is another address and keeps its own.
    current.ClearOld();
    EXPECT_FALSE(exists(old.CacheFile()) || exists(current.CacheFile()));
    EXPECT_TRUE(other.HasCacheFile());
}

}  // namespace
}  // namespace atrium::model
