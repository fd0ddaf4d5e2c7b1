#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "tests/stage/Stage.h"
#include "tools/media/webview/TempDisplayLoader.h"

namespace atrium::media {
namespace {

using namespace test;

TEST(PageLoaders, TheDisplayLoaderPutsTheWorkspacesStartPageOnItsScreen) {
    Stage stage;
    std::vector<std::string> shown;
    auto loader = [&](bool disabled) -> Ref<TempDisplayLoader> {
        return scene::Node::Create("Screen").Add<TempDisplayLoader>([&](TempDisplayLoader& loader) {
            loader.OnShowMedia.Add([&](const auto& node) { shown.push_back(node->FilePath); });
            if (disabled) loader.SetEnabled(false);
        });
    };
    loader(false);
    EXPECT_EQ(shown, std::vector<std::string>{model::SessionConfig::DefaultStartUrl()});

    model::SessionConfig config;
    config.browserStartUrl = "https://example.org/start";
    session::SessionManager::Current().SetSessionConfig(config);
    Ref<TempDisplayLoader> later = loader(true);
    EXPECT_EQ(shown.size(), 1u) << "only when it is enabled";
    later->SetEnabled(true);
    EXPECT_EQ(shown.back(), "https://example.org/start");
}

}  // namespace
}  // namespace atrium::media
