#include <gtest/gtest.h>

#include "foundation/api/ApiV2.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/session/LoginState.h"
#include "platform/browser/StandIn.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Stage.h"
#include "tools/media/webview/WebViewManager.h"

namespace atrium::media {
namespace {

using namespace test;

class Settings : public testing::Test {
protected:
    Settings() { Provide<browser::IBrowser>(browser); }

    Ref<WebViewManager> Manager(bool ignoreSslErrors = false) {
        return scene::Node::Create("WebViews").Add<WebViewManager>([&](WebViewManager& manager) {
            manager.IgnoreSslErrors = ignoreSslErrors;
        });
    }

    Stage stage;
    std::shared_ptr<browser::StandInBrowser> browser = std::make_shared<browser::StandInBrowser>();
};

TEST(UserAgent, NamesTheHeadsetWithoutItsMakersPrefix) {
    // The first two rows lose their first word and the third keeps it; underscores become spaces
    // in what is left.
    for (auto [model, name] : {std::pair{"Meta_Quest_3", "Quest 3"},
                               {"Oculus_Link_Quest_2", "Link Quest 2"},
                               {"Pico_4_Enterprise", "Pico 4 Enterprise"},
                               {"None", "None"}}) {
        EXPECT_EQ(WebViewManager::UserAgentFor(model),
                  fmt::format("Mozilla/5.0 (X11; Linux x86_64; {}) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "OculusBrowser/28.4.0.8.70.506346446 SamsungBrowser/4.0 Chrome/114.0.5735.196 VR "
                              "Safari/537.36",
                              name));
    }
}

TEST_F(Settings, AreAppliedOnceARunAndHoldBrowsersBackAtEachStart) {
    Manager(true);
    stage.Step();
    EXPECT_FALSE(WebViewManager::IsInitialized());
    // The start is held back for 150 ms, so the single step above was too short and 0.2 s is
    // enough.
    stage.Run(0.2s);
    EXPECT_TRUE(WebViewManager::IsInitialized());
    EXPECT_TRUE(WebViewManager::IsWebViewSettingsInitialized());
    EXPECT_TRUE(browser->IgnoresCertificateErrors());
    EXPECT_TRUE(browser->IsStorageEnabled());
    EXPECT_EQ(browser->UserAgent(), WebViewManager::UserAgentFor(EnumName(core::DeviceInfo::DeviceModel())));
    EXPECT_EQ(WebViewManager::PreferredPluginType(), std::vector<WebPluginType>{WebPluginType::Android});

    // A scene loads again.
    browser->SetUserAgent("");
    // This manager asks for the opposite certificate setting, and the user agent has just been
    // overwritten, so the last two checks fail if the settings are applied a second time.
    Manager(false);
    stage.Step();
    EXPECT_FALSE(WebViewManager::IsInitialized());
    stage.Run(0.1s);
    EXPECT_FALSE(WebViewManager::IsInitialized()) << "for 150 ms";
    stage.Run(0.1s);
    EXPECT_TRUE(WebViewManager::IsInitialized());
    EXPECT_TRUE(browser->IgnoresCertificateErrors()) << "the first manager's";
    EXPECT_EQ(browser->UserAgent(), "");
}

TEST_F(Settings, KeepOneOffScreenPageAndClearAllDataAtLogout) {
    Manager();
    stage.Await(WebViewManager::LoadOffScreenBrowser());
    // The second call has to find the page of the first: two loads, but one page and one log line.
    stage.Await(WebViewManager::LoadOffScreenBrowser());
    EXPECT_EQ(browser->PageCount(), 1);
    EXPECT_EQ(stage.log.Count("Off screen browser created"), 1);
    EXPECT_TRUE(WebViewManager::IsWebViewOffScreenRunning());
    WebViewManager::DisposeOffScreenBrowser();
    EXPECT_EQ(browser->PageCount(), 0);

    session::LoginState::Current().OnLogout();
    stage.Run(0.1s);
    EXPECT_EQ(browser->TimesCleared(), 1);
}

TEST(BackEndPages, AreOpenedWithTheLoginWhichNoOtherSiteGets) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // Made inside Ask, so that Current() is the browser of this client.
    std::unique_ptr<browser::IWebPage> page = host.Ask([] { return browser::Current().CreatePage(800, 600); });
    int loads = 0;
    Object listener;
    page->OnLoaded.Add(&listener, [&](const std::string&) { ++loads; });
    host.Ask([&] { page->Load(api::ApiV2::GetSlideShowUrl("studio") + "/1"); });
    ASSERT_TRUE(sim.RunUntil([&] { return loads == 1; }));
    EXPECT_EQ(host.Ask([&] { return sim.Await(page->RunScript("document.title")); }), Value("Slideshows"));
    ASSERT_EQ(host.Requests("view/slideshows/1").size(), 1u);
    EXPECT_TRUE(host.Requests("view/slideshows/1")[0].headers.Get("Authorization").starts_with("Bearer "));

    host.Ask([&] { page->Load("http://elsewhere.test/"); });
    // Waits for the request and not for OnLoaded, as only its headers matter here. It is the same
    // page that sent the login before, so the header must depend on the address and not on the
    // page.
    ASSERT_TRUE(sim.RunUntil([&] { return !host.Requests("elsewhere.test").empty(); }));
    EXPECT_FALSE(host.Requests("elsewhere.test")[0].headers.Has("Authorization"));
}

}  // namespace
}  // namespace atrium::media
