#include <gtest/gtest.h>

#include "platform/browser/PointerDetector.h"
#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/net/Http.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tools/media/webview/WebViewTouchInput.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

/// A tall page with a link across its middle.
class Site final : public net::IHttp {
public:
    Task<net::Response> Send(net::Request request) override {
        co_await NextFrame();
        net::Response response{.status = 200};
        response.headers.Set("Content-Type", "text/html");
        // The first page is 3000 px high so that it can scroll, and its link covers the top 1000
        // px so that a tap on the middle of the screen hits it.
        response.body = request.url.ends_with("/next") ? "<body style='background:#00f'>next</body>"
                                                       : R"(<body style="margin:0;height:3000px">
<a href="/next" style="position:absolute;left:0;top:0;width:100%;height:1000px">on</a></body>)";
        co_return response;
    }
};

class Touch : public testing::Test {
protected:
    Touch() {
        // The site and the browser are provided before the surface is made and its page loaded.
        Provide<net::IHttp>(std::make_shared<Site>());
        Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
        scene::Build("Rig", toolkit::BuildBasicRig);
        Node::Create("Input").Add<interaction::XRInputManager>();
        Node& screen = Node::Create("Screen");
        screen.SetLocalPosition({0, 1.3f, 0.6f});
        surface = browser::AddWebSurface(screen, "Page", {1, 0.6f});
        touch = AddTouchInput(*surface);
        user.Headset().OnVibrated.Add([this](const xr::SimulatedHeadset::Vibration& vibration) {
            // A vibration of zero amplitude can't be felt, so it isn't counted as a tick.
            if (vibration.amplitude > 0) ticks.push_back(vibration.seconds);
        });
        user.Step(2);
        surface->Page()->Load("http://site.test/");
        stage.Run(0.2s);
    }

    float ScrollY() { return float(stage.Await(surface->Page()->RunScript("scrollY")).ToDouble()); }

    Stage stage;
    // The puppet moves by stepping the stage, so the stage is declared first: it is built before
    // the puppet and destroyed after it.
    Puppet user{[this] { stage.Step(); }};
    Ref<browser::WebSurface> surface;
    Ref<WebViewTouchInput> touch;
    std::vector<float> ticks;
};

TEST_F(Touch, ATapClicksAndTicksTheHand) {
    user.Poke(surface->GetNode());
    EXPECT_TRUE(stage.RunUntil([&] { return surface->Page()->Address() == "http://site.test/next"; }));
    EXPECT_EQ(ticks, std::vector<float>{0.1f});
}

TEST_F(Touch, ASwipeScrollsWithoutATick) {
    const Vec3 middle = surface->GetNode().Position();
    user.StandBefore(surface->GetNode());
    // The finger starts 5 cm in front of the page, touches it after 0.1 s, and is then drawn up 10
    // cm in half a second while still on it.
    user.MoveFingertipTo(middle - kForward * 0.05f, xr::Side::Right, 0);
    user.MoveFingertipTo(middle, xr::Side::Right, 0.1f);
    user.MoveHandBy({0, 0.1f, 0}, xr::Side::Right, 0.5f);
    user.RestHand();
    stage.Step(3);
    EXPECT_GT(ScrollY(), 40) << "drawn up, it shows what lies below";
    // The swipe began on the link, so an unchanged address shows that it wasn't taken for a click.
    EXPECT_EQ(surface->Page()->Address(), "http://site.test/");
    EXPECT_TRUE(ticks.empty());
}

TEST_F(Touch, WhatIsNoTouchOfAFingerDoesNothing) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool fromBehind = false;
    };
    const Case cases[] = {
        {"blocked", [&] { touch->blockInput = true; }},
        {"without its detector", [&] { surface->GetPointerDetector()->SetEnabled(false); }},
        {"switched off", [&] { touch->SetEnabled(false); }},
        {"from behind", [] {}, true},
    };
    // The cases share one page, which works as long as none of them opens the link. Each sets its
    // own obstacle, and all three switches are put back afterwards so that the next case meets
    // only its own.
    for (const Case& test : cases) {
        test.before();
        const Vec3 middle = surface->GetNode().Position();
        if (test.fromBehind) {
            // The user stands 0.9 m beyond the screen and pokes back towards the front.
            user.StandAt(middle + kForward * 0.9f);
            user.Poke(middle, -kForward);
        } else {
            user.Poke(surface->GetNode());
        }
        // Leaves a click that got through time to open the next page before the address is
        // checked.
        stage.Run(0.3s);
        EXPECT_EQ(surface->Page()->Address(), "http://site.test/") << test.what;
        touch->blockInput = false;
        touch->SetEnabled(true);
        surface->GetPointerDetector()->SetEnabled(true);
    }
    EXPECT_TRUE(ticks.empty());
}

TEST_F(Touch, AFingerThatPointedJustBeforeGetsNoTick) {
    user.Click(Button::Trigger);
    // The poke comes only 0.2 s after the trigger click; it still opens the link, but the hand
    // must not tick.
    user.Wait(0.2f);
    user.Poke(surface->GetNode());
    EXPECT_TRUE(stage.RunUntil([&] { return surface->Page()->Address() == "http://site.test/next"; }));
    EXPECT_TRUE(ticks.empty()) << "a touch that came from pointing";
}

}  // namespace
}  // namespace atrium::media
