// The avatar editor beside the lobby: it comes with the lobby, shows the saved look in its mirror, and goes when the
// user enters a location.

#include <gtest/gtest.h>

#include <map>

#include "people/avatar/Avatar.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::test {
namespace {

using editor::BlendshapeHandler;
using editor::JsonHandler;

// Gives "" until both scenes are loaded and the handler exists, so a test may poll it from the
// moment of login.
std::string EditorLook(Client& client) {
    return client.Ask([] {
        const bool loaded = scene::FindScene("AvatarEditor") && scene::FindScene("Wardrobe");
        return loaded && JsonHandler::Instance() ? JsonHandler::Instance()->currentAvatarObj.name : "";
    });
}

// Precondition: the editor is up, with its handler and renderer. Weights are read by index, so the
// name is first looked up on the mesh.
float FaceWeight(Client& client, const std::string& name) {
    return client.Ask([&] {
        const auto& mesh = BlendshapeHandler::Instance()->avatarSkinnedMeshRenderer;
        return mesh->BlendShapeWeight(mesh->mesh->FindBlendShape(name));
    });
}

// Samples every shape's weight per frame while the saved look is put on, then checks one shape
// twice: at rest it must equal the saved value, and on the way some frame must have shown less.
// After that come the haircuts, and last that entering a room takes the editor away.
TEST(AvatarEditor, TheLobbyBringsTheEditorWithTheSavedLookAndALocationTakesItAway) {
    Simulation sim;
    // Every frame's weights of the mirror avatar's head, from the lobby's start, to see them ease.
    std::map<std::string, std::vector<float>> seen;
    const auto sample = [&] {
        if (sim.Clients().empty()) return;
        sim.Clients().front()->Ask([&] {
            const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
            // Early frames, before the editor has its handler and renderer, add nothing, so the
            // lists start with the face's first frame.
            if (!shapes || !shapes->avatarSkinnedMeshRenderer) return;
            const auto& mesh = shapes->avatarSkinnedMeshRenderer;
            for (size_t i = 0; i < mesh->mesh->blendShapes.size(); ++i)
                seen[mesh->mesh->blendShapes[i].name].push_back(mesh->BlendShapeWeight(int(i)));
        });
    };
    // Set before LogIn, because that call already steps through the loading of the lobby, and the
    // easing could be over when it returns.
    sim.onFrame = sample;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 30s));
    sim.Run(600ms);
    sim.onFrame = nullptr;
    const model::Shape shape = host.Ask([] {
        for (const model::Shape& each : JsonHandler::Instance()->currentAvatarObj.head.shapes) {
            // A value above 10 leaves room for frames between 0 and the target; without such a
            // shape the empty name fails the ASSERT below.
            if (each.v > 10) return each;
        }
        return model::Shape{};
    });
    ASSERT_FALSE(shape.n.empty());
    EXPECT_FLOAT_EQ(FaceWeight(host, shape.n), shape.v);
    // A face that jumps from 0 straight to the saved value has no weight strictly between them and
    // fails here.
    EXPECT_TRUE(std::ranges::any_of(seen[shape.n], [&](float weight) { return weight > 0 && weight < shape.v; }));
    EXPECT_TRUE(host.Ask([] {
        const Ref<editor::StyleObjectHandler> styles = editor::StyleObjectHandler::Instance();
        return styles->currentHaircut && styles->currentHaircut->IsWithin(*styles->avatarHeadJnt) &&
               styles->currentHaircutVR;
    }));

    host.PokeTile("Studio");
    sim.AwaitRoom(host);
    EXPECT_TRUE(sim.RunUntil(
        [&] { return host.Ask([] { return !scene::FindScene("AvatarEditor") && !editor::AppHandler::Instance(); }); },
        20s));
}

// The mirror's front lies along its negative z, so the two spots are 3 and 7 before it, each
// looking at a point 1 up. At the near one the texture is 2048 wide, at the far one 1024, and the
// change must come within 500 ms, which is 25 frames.
TEST(AvatarEditor, WalkingFromThreeToSevenMetresHalvesTheMirrorsTexture) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 30s));
    scene::Node& mirror = host.At("AvatarEditor/Mirror");
    const auto size = [&] { return host.Ask([&] { return mirror.Get<avatar::AvatarMirror>()->textureSize; }); };
    const auto target = [&] {
        return host.Ask([&] {
            const auto& texture = mirror.Get<avatar::AvatarMirror>()->MirrorCamera()->target;
            return texture ? texture->Width() : 0;
        });
    };
    host.StandAt(host.Ask([&] { return mirror.PointToWorld({0, 0, -3}); }));
    host.LookAt(host.Ask([&] { return mirror.PointToWorld({0, 1, 0}); }));
    sim.Run(1500ms);
    const Vec2 near = size();
    EXPECT_EQ(near, Vec2(2048, 2048));
    EXPECT_EQ(target(), 2048);
    host.StandAt(host.Ask([&] { return mirror.PointToWorld({0, 0, -7}); }));
    host.LookAt(host.Ask([&] { return mirror.PointToWorld({0, 1, 0}); }));
    EXPECT_TRUE(sim.RunUntil([&] { return size() == near / 2.f; }, 500ms)) << size().x;
    // The wait ends on the frame that changes textureSize; one frame more lets the camera's target
    // follow it.
    sim.Step();
    EXPECT_EQ(target(), 1024);
}

TEST(AvatarEditor, APresetTileDressesTheMirrorAvatarAndClosingPutsTheSavedLookBack) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 30s));
    host.StandBefore(host.At("AvatarEditor/PresetPicker"), 0.6f);
    host.Poke("AvatarEditor/PresetPicker/Show");
    const auto tiles = [&] { return host.Ask([] { return scene::FindAll<editor::PresetItem>(); }); };
    ASSERT_TRUE(sim.RunUntil([&] { return tiles().size() == 9; }, 10s));
    for (const Ref<editor::PresetItem>& tile : tiles()) EXPECT_EQ(host.Ask([&] { return tile->preset.gender; }), "f");
    sim.Run(1s);
    const Ref<editor::PresetItem> first = tiles().front();
    const std::string name = host.Ask([&] { return first->preset.name; });
    // The first tile is at the left end of the row, which is centred under the picker's buttons: the left hand
    // reaches it without brushing the next.
    host.Poke(first->GetNode(), Side::Left);
    EXPECT_TRUE(sim.RunUntil([&] { return EditorLook(host) == name; }, 10s));
    host.Poke("AvatarEditor/PresetPicker/Close");
    EXPECT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 10s));
    EXPECT_TRUE(tiles().empty());
}

TEST(AvatarEditor, AUserWithoutALookSeesTheRandomPreset) {
    Simulation sim;
    Client& user = sim.LogIn("user");
    // EditorLook is "" until the editor is up, so one wait covers both loading and dressing; a
    // failure prints the look that was there instead.
    EXPECT_TRUE(sim.RunUntil([&] { return EditorLook(user) == "Mei"; }, 30s)) << EditorLook(user);
}

/// The names of the looks that the others' avatars wear, as the client sees them.
std::vector<std::string> OthersLooks(Client& client) {
    return client.Ask([] {
        std::vector<std::string> names;
        for (const Ref<avatar::Avatar>& avatar : scene::FindAll<avatar::Avatar>()) {
            // The node's name tells the others' avatars from the client's own. Callers compare
            // with a list of one name, so a second remote avatar would fail them too.
            if (avatar->GetNode().name.starts_with("RemoteAvatar")) names.push_back(avatar->Look().name);
        }
        return names;
    });
}

// A desktop user teleports to the preset picker, wears a ready-made look with other hair and another shirt, and
// enters the studio in it; the next time all come, it still wears it. The "Wear" button hides itself once pressed:
// the rest of that click must press nothing else.
TEST(AvatarEditor, ADesktopUserWearsAPresetThatTheOthersSeeThenAndAfterAllComeBack) {
    Simulation sim;
    Client& host = LaunchTwin(sim, "host");
    host.Type(sim.PinOf("host"));
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 30s));
    sim.Run(1s);
    // The pixel holds for the view at the moment of the call, so it is asked for after each
    // teleport or turn, just before the click.
    const auto pixelOf = [&](const scene::Node& node) { return host.Ask([&] { return PixelOf(node); }); };
    // Copied before anything is worn, since currentAvatarObj changes with the preset.
    const model::AvatarPreset saved = host.Ask([] { return JsonHandler::Instance()->currentAvatarObj; });
    const Vec3 home = host.Ask([] { return toolkit::Rig::PlayArea()->Position(); });
    const auto [picker, before] = host.Ask([&] {
        const scene::Node& node = host.At("AvatarEditor/PresetPicker");
        // Goes 1.2 from the picker against its forward, flattened to the ground, then drops to
        // height 0. With the middle at (2, 1.5, 3) and forward (0, 0, 1), spot is (2, 1.5, 1.8)
        // and the place to stand is (2, 0, 1.8).
        const Vec3 middle = Puppet::MiddleOf(node),
                   spot = middle - Normalized(ProjectOnPlane(node.Forward(), kUp)) * 1.2f;
        return std::pair(middle, Vec3(spot.x, 0, spot.z));
    });
    TeleportTwinToward(sim, host, before);
    TurnTwinToward(sim, host, picker);
    ClickOnTwin(sim, host, pixelOf(host.At("AvatarEditor/PresetPicker/Show")));
    const auto tiles = [&] { return host.Ask([] { return scene::FindAll<editor::PresetItem>(); }); };
    ASSERT_TRUE(sim.RunUntil([&] { return tiles().size() == 9; }, 10s));
    sim.Run(1s);
    // A look with other hair and another shirt.
    const auto differs = [&](const model::AvatarPreset& look) {
        // Both looks need a cloth before their shader elements are read; a look without one does
        // not count as different.
        return look.head.hairElements.n != saved.head.hairElements.n && look.body.cloth && saved.body.cloth &&
               ToJson(look.body.cloth->shaderElements) != ToJson(saved.body.cloth->shaderElements);
    };
    Ref<editor::PresetItem> tile;
    for (const Ref<editor::PresetItem>& each : tiles()) {
        if (!tile && host.Ask([&] { return differs(each->preset); })) tile = each;
    }
    ASSERT_TRUE(tile);
    const model::AvatarPreset chosen = host.Ask([&] { return tile->preset; });
    ClickOnTwin(sim, host, pixelOf(tile->GetNode()));
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == chosen.name; }, 10s)) << EditorLook(host);
    ClickOnTwin(sim, host, pixelOf(host.At("AvatarEditor/PresetPicker/Save")));
    sim.Run(1s);
    // Save must keep the preset on, where Close in the test above brings the saved look back.
    EXPECT_EQ(EditorLook(host), chosen.name);

    // The host goes back before the listing and enters the studio, where the other sees the new look.
    Client& user = sim.Enter("user", "Studio");
    const auto studioTile = [&]() -> const scene::Node& {
        const Ref<scene::Node> enter = host.Ask([] {
            for (const auto& each : scene::FindAll<room_tools::WorkspaceTile>()) {
                if (each->Workspace().config.title == "Studio") return each->GetNode().Find("Trigger Join/Enter");
            }
            throw std::runtime_error("No tile of the studio");
        });
        return *enter;
    };
    TeleportTwinToward(sim, host, home);
    TurnTwinToward(sim, host, host.Ask([&] { return Puppet::MiddleOf(studioTile()); }));
    ClickOnTwin(sim, host, pixelOf(studioTile()));
    sim.AwaitRoom(host);
    EXPECT_TRUE(sim.RunUntil([&] { return OthersLooks(user) == std::vector{chosen.name}; }, 10s))
        << Join(OthersLooks(user), ", ");

    // All go, and come back: the host wears it still.
    for (Client* client : {&user, &host}) client->Kill();
    // With both apps killed, only the clock, the network and the servers go on, so the servers
    // have five seconds to part with two clients that left without a goodbye.
    sim.Run(5s);
    // A new app on the host's old profile: the look it wears must come from what was saved, not
    // from the memory of the app that chose it.
    sim.Enter("host", "Studio");
    Client& again = sim.Enter("user", "Studio");
    EXPECT_TRUE(sim.RunUntil([&] { return OthersLooks(again) == std::vector{chosen.name}; }, 10s))
        << Join(OthersLooks(again), ", ");
}

}  // namespace
}  // namespace atrium::test
