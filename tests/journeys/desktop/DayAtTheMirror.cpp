// The working day's steps at the avatar editor beside the lobby: a new look, that the others see in the room.
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>

#include "people/editor/look/JsonHandler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/scene/Scenes.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// The look in the editor's mirror, once the editor is there.
std::string EditorLook(const Client& client) {
    return client.Ask([] {
        const bool loaded = scene::FindScene("AvatarEditor") && scene::FindScene("Wardrobe");
        return loaded && editor::JsonHandler::Instance() ? editor::JsonHandler::Instance()->currentAvatarObj.name
                                                         : std::string();
    });
}

/// The looks that the app has seen the others wear, by its log.
std::vector<std::string> LooksSeenBy(const RealApp& app) {
    std::vector<std::string> names;
    constexpr std::string_view kWears = " wears \"";
    const std::string log = app.Output();
    for (size_t at = log.find(kWears); at != std::string::npos; at = log.find(kWears, at + 1)) {
        const size_t from = at + kWears.size(), to = log.find('"', from);
        if (to != std::string::npos) names.push_back(log.substr(from, to - from));
    }
    return names;
}

/// Waits until the app's log of this start says that somebody wears the look.
void AwaitWorn(RealApp& app, const std::string& name) {
    const std::string line = fmt::format("wears \"{}\"", name);
    if (!app.Has(line)) app.Await(line, 2min);
}

}  // namespace

void WearAnotherLook(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    Simulation& sim = day.desks.sim;
    BothHands& hands = day.hands;
    const std::vector<std::string> othersLooks = LooksSeenBy(host);
    const auto pixelOf = [&](const scene::Node& node) { return twin.Ask([&] { return PixelOf(node); }); };
    const auto turnToward = [&](Vec3 point) {
        hands.MoveMouse(kOverhead);
        TurnToward(hands, twin, point);
        LookAsTheTwinDoes(host, twin);
        hands.MoveMouse(kAway);
    };
    model::AvatarPreset chosen;

    // The host leaves for the lobby, where the editor's mirror shows its look.
    LookAsTheTwinDoes(host, twin);
    ASSERT_NO_FATAL_FAILURE(ComeBackByTheLobby(day, [&] {
        ASSERT_TRUE(sim.RunUntil([&] { return !EditorLook(twin).empty(); }, 60s)) << "The editor has no look";
        sim.Run(1s);
        const model::AvatarPreset saved = twin.Ask([] { return editor::JsonHandler::Instance()->currentAvatarObj; });
        const Vec3 home = FeetOf(twin);

        // It teleports before the preset picker, and shows the presets.
        const auto [picker, before] = twin.Ask([&] {
            const scene::Node& node = twin.At("AvatarEditor/PresetPicker");
            const Vec3 middle = Puppet::MiddleOf(node),
                       spot = middle - Normalized(ProjectOnPlane(node.Forward(), kUp)) * 1.2f;
            return std::pair(middle, Vec3(spot.x, 0, spot.z));
        });
        TeleportAndStand(host, hands, twin, before);
        turnToward(picker);
        PressWhenShown(host, hands, pixelOf(twin.At("AvatarEditor/PresetPicker/Show")));
        hands.MoveMouse(kAway);
        const auto tiles = [&] { return twin.Ask([] { return scene::FindAll<editor::PresetItem>(); }); };
        ASSERT_TRUE(sim.RunUntil([&] { return tiles().size() == 9; }, 30s)) << tiles().size() << " presets shown";
        sim.Run(1s);

        // A look with other hair and another shirt, that none of the others wears.
        const auto differs = [&](const model::AvatarPreset& look) {
            return look.head.hairElements.n != saved.head.hairElements.n && look.body.cloth && saved.body.cloth &&
                   ToJson(look.body.cloth->shaderElements) != ToJson(saved.body.cloth->shaderElements) &&
                   std::ranges::find(othersLooks, look.name) == othersLooks.end();
        };
        Ref<editor::PresetItem> tile;
        for (const Ref<editor::PresetItem>& each : tiles()) {
            if (!tile && twin.Ask([&] { return differs(each->preset); })) tile = each;
        }
        ASSERT_TRUE(tile) << "No preset differs in hair and shirt from " << saved.name;
        chosen = twin.Ask([&] { return tile->preset; });
        PressWhenShown(host, hands, pixelOf(tile->GetNode()));
        hands.MoveMouse(kAway);
        ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(twin) == chosen.name; }, 30s)) << EditorLook(twin);
        PressWhenShown(host, hands, pixelOf(twin.At("AvatarEditor/PresetPicker/Save")));
        hands.MoveMouse(kAway);
        sim.Run(1s);
        EXPECT_EQ(EditorLook(twin), chosen.name);

        // It goes back before the listing.
        TeleportAndStand(host, hands, twin, home);
        turnToward(twin.Ask([] {
            for (const auto& each : scene::FindAll<room_tools::WorkspaceTile>()) {
                if (each->Workspace().config.title == "Studio")
                    return Puppet::MiddleOf(*each->GetNode().Find("Trigger Join/Enter"));
            }
            throw std::runtime_error("No tile of the studio");
        }));
    }));

    // In the studio, it stands and looks as it did on entering first, and the others see the new look.
    for (RealApp* app : day.apps) {
        if (app != &host) AwaitWorn(*app, chosen.name);
    }
    for (RealApp* app : day.apps) LookAsTheTwinDoes(*app, twin);
    for (RealApp* app : day.apps) app->display.MoveMouse(kAway);

    day.afterRestart.push_back([&day, name = chosen.name] {
        for (RealApp* app : day.apps) {
            if (app != &day.desks.host) AwaitWorn(*app, name);
        }
    });
}

}  // namespace atrium::test
