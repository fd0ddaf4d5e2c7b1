// The desktop's hand presses what a click pokes, and nothing that its fingers lie in.

#include <gtest/gtest.h>

#include "people/avatar/body/AvatarHandCollider.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

TEST(DesktopHand, AButtonWhereTheAvatarsFingersRestIsPressedByAClickAlone) {
    Simulation sim;
    Client& user = TwinInTheStudio(sim, "user");
    int presses = 0;
    // A button about each fingertip of the user's own avatar, as the watch's menu comes to lie about the fingers of
    // the hand that wears it.
    const std::vector<Ref<scene::Node>> buttons = user.Ask([&] {
        std::vector<Ref<scene::Node>> made;
        for (const Ref<avatar::AvatarHandCollider>& hand : scene::FindAll<avatar::AvatarHandCollider>()) {
            if (!hand->FingerCollider()) continue;
            const Vec3 tip = hand->FingerCollider()->GetNode().Position();
            made.push_back(scene::Build("Button by the finger", [&](scene::Node& root) {
                root.SetPosition(tip);
                interaction::Button& button = interaction::MakePressable(root, Vec3(0.06f));
                button.OnPressCallback.Add(&button, [&] { ++presses; });
            }));
        }
        return made;
    });
    ASSERT_EQ(buttons.size(), 2u) << "The avatar has no fingertips";
    sim.Run(2s);
    EXPECT_EQ(presses, 0) << "A finger pressed a button that nobody clicked";

    // A click on one presses it once.
    ClickOnTwin(sim, user, user.Ask([&] { return PixelOf(*buttons[0]); }));
    sim.Run(1s);
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace atrium::test
