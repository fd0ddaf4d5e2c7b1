/*
 * Checks the two components that put a workspace's web pages on a screen without anyone choosing
 * them. Each sends the node to show through OnShowMedia, and the tests record what arrives there.
 * The start page comes from the session configuration, the slideshow from the workspace id, and
 * the poster that replaces it from the account. These are shared session state, so they have to be
 * set before a loader is enabled.
 */
#include <gtest/gtest.h>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "tests/stage/Stage.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/TempDisplayLoader.h"
#include "tools/media/webview/TempSlideShowLoader.h"

namespace atrium::media {
namespace {

using namespace test;

TEST(PageLoaders, TheDisplayLoaderPutsTheWorkspacesStartPageOnItsScreen) {
    Stage stage;
    std::vector<std::string> shown;
    auto loader = [&](bool disabled) -> Ref<TempDisplayLoader> {
        // The handler is added while the component is being set up, because an enabled loader
        // sends its page at once and a later listener would miss it.
        return scene::Node::Create("Screen").Add<TempDisplayLoader>([&](TempDisplayLoader& loader) {
            loader.OnShowMedia.Add([&](const auto& node) { shown.push_back(node->FilePath); });
            if (disabled) loader.SetEnabled(false);
        });
    };
    loader(false);
    // No configuration has been set yet, so the default page is expected, and exactly once.
    EXPECT_EQ(shown, std::vector<std::string>{model::SessionConfig::DefaultStartUrl()});

    model::SessionConfig config;
    config.browserStartUrl = "https://example.org/start";
    session::SessionManager::Current().SetSessionConfig(config);
    Ref<TempDisplayLoader> later = loader(true);
    EXPECT_EQ(shown.size(), 1u) << "only when it is enabled";
    // Enabling is what sends the page, and by now the configured address replaces the default.
    later->SetEnabled(true);
    EXPECT_EQ(shown.back(), "https://example.org/start");
}

TEST(PageLoaders, TheSlideshowButtonLoadsTheWorkspacesSlideshowAndPressedAgainPutsThePosterBack) {
    Stage stage;
    RegisterWebDisplays();
    session::SessionManager::Current().AccountObject.emplace().videodisplayposter = "/posters/room.jpg";
    WebDisplay& face = AddWebDisplayFace(scene::Node::Create("Screen"));
    Ref<TempSlideShowLoader> loader = face.Get<TempSlideShowLoader>();
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->IsEnabled()) << "a new screen shows no slideshow";
    std::vector<std::pair<model::MediaType, std::string>> shown;
    loader->OnShowMedia.Add([&](const auto& node) { shown.emplace_back(node->MediaType, node->FilePath); });

    const std::string api = model::AppConfig::ApiBaseUrlV2();
    // An empty workspace id is not treated specially: it leaves two slashes in a row in the
    // address.
    for (const auto& [workspace, page] : {std::pair{"studio", "/app/workspace/studio/view/slideshows"},
                                          std::pair{"", "/app/workspace//view/slideshows"}}) {
        SCOPED_TRACE(workspace);
        shown.clear();
        // The toggle goes by the state of the face, so each round has to begin with no slideshow
        // on it.
        face.slideShow = false;  // as the face's next page leaves it
        // The address is built from this id when the slideshow is switched on, so it is set before
        // the toggle.
        model::LoggedInIds::Current().LoggedInWorkspaceId = workspace;
        loader->ToggleSlideShow();
        // The stored address lacks the ending /allow_media, which is added only to the page that
        // is sent to the screen.
        EXPECT_EQ(loader->slideShowPageUrl, api + page);
        EXPECT_TRUE(face.slideShow);
        loader->ToggleSlideShow();
        EXPECT_FALSE(loader->IsEnabled());
        // The whole list is compared, so a page or poster sent twice would fail as well as a wrong
        // one.
        EXPECT_EQ(shown, (std::vector<std::pair<model::MediaType, std::string>>{
                             {model::MediaType::Web, api + page + "/allow_media"},
                             {model::MediaType::Image, "/posters/room.jpg"}}))
            << "the poster comes once";
    }

    // Switched on, it loads; switched off, it stops.
    shown.clear();
    // Enabling and disabling the component directly has the same effect as the button: first the
    // web page, then the poster image.
    loader->SetEnabled(true);
    loader->SetEnabled(false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, model::MediaType::Web);
    EXPECT_EQ(shown[1].first, model::MediaType::Image);
}

}  // namespace
}  // namespace atrium::media
