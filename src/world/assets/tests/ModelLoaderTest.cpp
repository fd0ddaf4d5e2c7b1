#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Renderer.h"
#include "tests/stage/Stage.h"
#include "world/assets/Register.h"
#include "world/assets/models/ModelLoader.h"

namespace atrium::assets {
namespace {

/// What a loader may say instead of giving a model.
bool IsKnownError(const std::string& fileName, const std::string& error) {
    if (error == "Failed to load") return true;
    for (const char* reason : {"\n\nLoad Error:\nFailed to process animations",
                               "\n\nLoad Error:\nOnly files generated with FBX SDK prior to version 7 can be loaded.",
                               "\n\nLoad Error:\nFile is too large.\nPlease reduce poly count and/or texture size.",
                               "\n\nAn error occurred while loading your Model"}) {
        if (error == fileName + reason) return true;
    }
    return false;
}

/// Each model of a foreign collection, with whatever lies beside it as its texture list, as the catalogue gives it.
TEST(ModelLoader, EveryFileOfAForeignCollectionLoadsOrSaysWhyNot) {
    test::Stage stage;
    Register();
    const Path collection = "/usr/share/assimp/models";
    if (!std::filesystem::exists(collection)) GTEST_SKIP() << "the collection of test models is not installed";

    int loaded = 0, refused = 0;
    std::vector<std::string> invalidRefused;
    double slowest = 0;
    std::string slowestFile;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(collection)) {
        const std::string name = entry.path().filename();
        if (!entry.is_regular_file() || !bundles::IsModelName(name)) continue;
        SCOPED_TRACE(entry.path());
        std::vector<model::UrlObject> beside;
        for (const auto& other : std::filesystem::directory_iterator(entry.path().parent_path())) {
            if (!other.is_regular_file() || other.path() == entry.path() || other.file_size() > (4 << 20)) continue;
            const auto& url = beside.emplace_back("http://storage.test/" + other.path().filename().string(), 1,
                                                  int64_t(other.file_size()));
            std::filesystem::copy_file(other.path(), url.CacheFile(),
                                       std::filesystem::copy_options::overwrite_existing);
        }

        const auto start = std::chrono::steady_clock::now();
        ModelLoader::Outcome outcome = stage.Await(ModelLoader::Load({entry.path(), name, beside, 1}, {}));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) slowest = seconds, slowestFile = entry.path();
        for (const auto& url : beside) std::filesystem::remove(url.CacheFile());

        if (outcome.root) {
            ++loaded;
            EXPECT_EQ(outcome.root->name, name);
            EXPECT_FALSE(outcome.root->Root().IsActive()) << "it waits, dormant, to be copied";
            outcome.root->Root().Destroy();
        } else {
            ++refused;
            if (Contains(entry.path().string(), "/invalid/")) invalidRefused.push_back(name);
            EXPECT_TRUE(IsKnownError(name, outcome.error)) << outcome.error;
        }
    }
    std::cout << fmt::format("{} loaded, {} refused ({} of them in the invalid folder); slowest {:.1f} s: {}\n", loaded,
                             refused, invalidRefused.size(), slowest, slowestFile);
    EXPECT_GT(loaded, 3 * refused);
    std::ranges::sort(invalidRefused);
    // A missing material is no reason to refuse a model.
    EXPECT_EQ(atrium::Join(invalidRefused, " "), "empty.obj empty.ply malformed.obj");
}

}  // namespace
}  // namespace atrium::assets
