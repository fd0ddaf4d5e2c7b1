// The avatar editor beside the lobby: it comes with the lobby, shows the saved look in its mirror, and goes when the
// user enters a location.

#include <gtest/gtest.h>

#include <map>

#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using editor::BlendshapeHandler;
using editor::JsonHandler;

std::string EditorLook(Client& client) {
    return client.Ask([] {
        const bool loaded = scene::FindScene("AvatarEditor") && scene::FindScene("Wardrobe");
        return loaded && JsonHandler::Instance() ? JsonHandler::Instance()->currentAvatarObj.name : "";
    });
}

float FaceWeight(Client& client, const std::string& name) {
    return client.Ask([&] {
        const auto& mesh = BlendshapeHandler::Instance()->avatarSkinnedMeshRenderer;
        return mesh->BlendShapeWeight(mesh->mesh->FindBlendShape(name));
    });
}

TEST(AvatarEditor, TheLobbyBringsTheEditorWithTheSavedLookAndALocationTakesItAway) {
    Simulation sim;
    // Every frame's weights of the mirror avatar's head, from the lobby's start, to see them ease.
    std::map<std::string, std::vector<float>> seen;
    const auto sample = [&] {
        if (sim.Clients().empty()) return;
        sim.Clients().front()->Ask([&] {
            const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
            if (!shapes || !shapes->avatarSkinnedMeshRenderer) return;
            const auto& mesh = shapes->avatarSkinnedMeshRenderer;
            for (size_t i = 0; i < mesh->mesh->blendShapes.size(); ++i)
                seen[mesh->mesh->blendShapes[i].name].push_back(mesh->BlendShapeWeight(int(i)));
        });
    };
    sim.onFrame = sample;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(sim.RunUntil([&] { return EditorLook(host) == "Hana"; }, 30s));
    sim.Run(600ms);
    sim.onFrame = nullptr;
    const model::Shape shape = host.Ask([] {
        for (const model::Shape& each : JsonHandler::Instance()->currentAvatarObj.head.shapes) {
            if (each.v > 10) return each;
        }
        return model::Shape{};
    });
    ASSERT_FALSE(shape.n.empty());
    EXPECT_FLOAT_EQ(FaceWeight(host, shape.n), shape.v);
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
    EXPECT_TRUE(sim.RunUntil([&] { return EditorLook(user) == "Mei"; }, 30s)) << EditorLook(user);
}

}  // namespace
}  // namespace atrium::test
