// The slideshow board of the developer hall: a user walks up, and its next button steps to the next slide.

#include <gtest/gtest.h>

#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "tests/harness/Simulation.h"
#include "tools/media/slides/SlideshowBufferController.h"

namespace atrium::test {
namespace {

using media::SlideshowBufferController;

TEST(Billboard, TheNextButtonStepsToTheNextSlideInThreeQuartersOfASecond) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    Client& a = sim.Enter("host", "Studio");
    const auto board = [&] { return a.Ask([] { return scene::FindFirst<SlideshowBufferController>(); }); };
    const auto slide = [&] { return a.Ask([&] { return board()->CurrentImageIndex(); }); };

    // Coming near, the board loads its slides.
    scene::Node& next = a.At("Slides/Slides/Next");
    a.StandBefore(next, 0.45f);
    ASSERT_TRUE(sim.RunUntil([&] { return a.Ask([&] { return board()->ImageCount() > 1; }); }, 20s));
    EXPECT_EQ(slide(), 0);
    EXPECT_TRUE(a.Shows("1 of"));

    // From the press, as the board's first step of hiding tells it.
    double start = -1;
    a.Ask([&] {
        board()->Callbacks().OnContentFadeProgress = [&](float) {
            if (start < 0) start = sim.clock->Seconds();
        };
    });
    a.Poke(next);
    ASSERT_TRUE(sim.RunUntil([&] { return start >= 0; }, 2s));
    // A quarter to hide, the change, a quarter to show.
    ASSERT_TRUE(sim.RunUntil(
        [&] { return a.Ask([&] { return !board()->IsTransitioning() && !scene::IsTweening(*board()); }); }, 3s));
    EXPECT_NEAR(sim.clock->Seconds() - start, 0.75, 0.1);
    EXPECT_EQ(slide(), 1);
    EXPECT_TRUE(a.Shows("2 of"));
    EXPECT_EQ(a.log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test
