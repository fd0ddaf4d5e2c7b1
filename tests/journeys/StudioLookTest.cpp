#include <gtest/gtest.h>

#include <iostream>

#include "foundation/rendering/quality/PerformanceManager.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/InSight.h"

namespace atrium::test {
namespace {

TEST(StudioLook, TheBoothsFurnishingsHideBehindItsWallButNotBehindItsGlass) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    scene::Node& furnishings = host.At("Props/Furnishings");
    const Vec3 middle = furnishings.PointToWorld({0.3f, 0.6f, 0.5f});
    const auto isDrawn = [&] { return !furnishings.GetInChildren<graphics::Renderer>()->occluded; };

    // South of the booth and east of its door, with only plaster between.
    host.StandAt(middle + Vec3(1.3f, 0, -4.6f));
    host.LookAt(middle);
    host.Wait(0.5f);
    EXPECT_FALSE(isDrawn());

    // Before its glass front.
    host.StandAt(middle + Vec3(-3.8f, 0, 0));
    host.LookAt(middle);
    host.Wait(0.5f);
    EXPECT_TRUE(isDrawn());
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(StudioLook, TheCairnLosesItsPebblesFarOffAndHidesWithItsCaptionBehindAWall) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    scene::Node& cairn = host.At("Cairn");
    const auto shown = [&](std::string_view part) { return host.Ask([&] { return cairn.Find(part)->IsActive(); }); };
    const auto lookFrom = [&](Vec3 at) {
        host.StandAt(at);
        host.LookAt(cairn.Position() + Vec3(0, 0.5f, 0));
        host.Wait(0.5f);
    };
    // On the terrace beside it; from inside the hall, through the glass; from beyond the hall's solid east wall.
    lookFrom(cairn.Position() + Vec3(0, 0, 2));
    EXPECT_TRUE(shown("Pebbles") && shown("Stones") && shown("Highlighter/Caption"));
    lookFrom(cairn.Position() + Vec3(8, 0, 0));
    EXPECT_FALSE(shown("Pebbles"));
    EXPECT_TRUE(shown("Stones") && shown("Highlighter/Caption"));
    lookFrom(cairn.Position() + Vec3(19.6f, 0, 0));
    EXPECT_FALSE(shown("Stones") || shown("Highlighter/Caption"));
    lookFrom(cairn.Position() + Vec3(0, 0, 2));
    EXPECT_TRUE(shown("Pebbles") && shown("Stones"));
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

/// The named label of the meeting table's timer.
Ref<scene::Node> TimersLabel(Client& host, std::string_view text) {
    return host.Ask([&]() -> Ref<scene::Node> {
        for (const Ref<graphics::TextRenderer>& label : scene::FindAll<graphics::TextRenderer>()) {
            Ref<scene::Node> root = label->GetNode();
            while (root->Parent()) root = root->Parent();
            if (label->text == text && root->name.starts_with("Meeting Timer")) return label->GetNode();
        }
        return {};
    });
}

TEST(StudioLook, FromWhereTheRoomIsEnteredTheSignsOfTheGridAndTheNotesAndTheMeetingTimersTabsAreInSight) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    host.Wait(0.5f);
    // The grid's over the screens that stand before its table; the notes' over the ladder and the meeting corner's
    // signs, which stand before the dispenser, and beside it.
    const Vec3 dispenser = host.Ask([&] { return host.At("StudioTools/Sticky Dispenser").Position(); });
    for (const auto& [sign, name] :
         {std::pair("Grid Sign/Plate", "Grid"), std::pair("StudioTools/Notes Sign/Plate", "Notes")}) {
        scene::Node& plate = host.At(sign);
        host.LookAt(plate.Position());
        EXPECT_EQ(DrawnBefore(host, plate.Position(), &plate), std::vector<std::string>()) << name;
        EXPECT_TRUE(host.Shows(name));
    }
    const Vec3 plate = host.Ask([&] { return host.At("StudioTools/Notes Sign/Plate").Position(); });
    EXPECT_LT(Distance(ProjectOnPlane(plate, kUp), ProjectOnPlane(dispenser, kUp)), 0.5f);
    // Past the signs of the camera and of the meeting corner.
    for (const char* tab : {"Countdown", "Stopwatch", "Players"}) {
        const Ref<scene::Node> label = TimersLabel(host, tab);
        ASSERT_TRUE(label) << tab;
        host.LookAt(label->Position());
        EXPECT_EQ(DrawnBefore(host, label->Position(), &*label), std::vector<std::string>()) << tab;
    }
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(StudioLook, ALowQualityDrawsNoPanesAndCapsADisplaysPicture) {
    Simulation sim;
    for (const auto& [title, drawn] : {std::pair("Studio", true), std::pair("Bare", false)}) {
        Client& user = sim.Enter(drawn ? "host" : "tester", title);
        size_t panes = 0;
        for (const auto& renderer : user.FindAll<graphics::Renderer>()) {
            if (renderer->GetNode().name != "Glass") continue;
            ++panes;
            EXPECT_EQ(renderer->IsEnabled(), drawn) << title;
        }
        EXPECT_GE(panes, 3u) << title;
        // A display a metre wide: the low quality's texture level of 2 quarters the picture's width.
        EXPECT_EQ(user.Ask([] { return rendering::PerformanceManager::CalcMaxTextureResolution(1); }),
                  drawn ? 2048 : 512);
    }
}

}  // namespace
}  // namespace atrium::test
