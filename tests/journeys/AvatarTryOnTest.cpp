// Trying goods on the mirror avatar by hand: a hat dropped on the head hides the hair, a grip at the head takes it
// back into the hand, a shirt hangs less the further it is taken from its rack and is worn when dropped on the body,
// and the saved look is what another user sees in a room. The goods stand on a rack of this test's own.

#include <gtest/gtest.h>

#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tools/BaseInteractable.h"
#include "people/editor/zones/TryOnZones.h"
#include "platform/base/Json.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using editor::StyleObjectHandler;

/// A good of the rack: the model of its style, which a hand can take.
class RackGood : public editor::BaseInteractable, public editor::ITryOnGood {
public:
    std::shared_ptr<model::StyleObject> variant;
    std::shared_ptr<model::ModelPackage> package;

    std::shared_ptr<model::StyleObject> ProductVariant() const override { return variant; }
    std::shared_ptr<model::ModelPackage> ModelPackage() const override { return package; }
    Ref<scene::Node> SpawnedModel() const override { return spawnedAsset; }
    void Show(const scene::Template* model) {
        _init(model);
        onPositionSet();
    }
};

/// The rack's keeper, in the wardrobe manager's place: the user is always in its zone.
class Rack : public scene::Component, public editor::ITryOnManager {
public:
    std::vector<Ref<scene::Node>> worn;
    /// Its goods, wherever a hand has put them.
    std::vector<Ref<RackGood>> goods;

    bool IsStore() const override { return false; }
    bool IsActive() const override { return true; }
    Ref<scene::Node> GetSpawnedAsset(const model::StyleObject& style) override {
        for (const Ref<RackGood>& good : goods) {
            if (!good) continue;
            const bool same = good->variant->uid == style.uid || (good->package && good->package->uid == style.uid) ||
                              good->variant->name == style.name;
            if (same) return good->GetNode();
        }
        return {};
    }
    void ApplyProduct(scene::Node& good) override { worn.push_back(good); }
};

/// Three garment meshes with six shapes each: the fifth is how it hangs.
void BuildShirt(scene::Node& root) {
    auto mesh = std::make_shared<graphics::Mesh>(*graphics::shapes::Box({0.4f, 0.5f, 0.1f}));
    for (int i = 0; i < 6; ++i) {
        graphics::BlendShape& shape = mesh->blendShapes.emplace_back();
        shape.name = "shape_" + std::to_string(i);
        shape.positions.assign(mesh->positions.size(), Vec3(0, i == 5 ? -0.1f : 0, 0));
    }
    for (const char* part : {"Front", "Back", "Sleeves"}) {
        auto& renderer = root.AddChild(part).Add<graphics::SkinnedMeshRenderer>();
        renderer.mesh = mesh;
    }
    physics::AddBoxCollider(root, {0.4f, 0.5f, 0.1f});
}

Ref<RackGood> AddGood(scene::Node& rack, std::string name, Vec3 at, std::shared_ptr<model::StyleObject> variant,
                      std::shared_ptr<model::ModelPackage> package, const scene::Template* model, bool hangs = false) {
    scene::Node& node = rack.AddChild(std::move(name), at);
    node.Add<physics::Body>().SetKinematic(true);
    node.Add<toolkit::Interactable>();
    auto& good = node.Add<RackGood>([&](RackGood& g) {
        g.variant = std::move(variant);
        g.package = std::move(package);
    });
    if (hangs) node.Add<editor::ClothBlendshapeDistanceModifier>();
    good.Show(model);
    rack.Get<Rack>()->goods.push_back(good);
    return good;
}

float Hanging(Client& client, const Ref<RackGood>& shirt) {
    return client.Ask([&] {
        return shirt->GetNode().GetInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All)->BlendShapeWeight(5);
    });
}

TEST(AvatarTryOn, AHatHidesTheHairAGripTakesItBackAndTheShirtIsWornAndSeenInARoom) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([] {
                const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
                return styles && styles->currentHaircut &&
                       editor::JsonHandler::Instance()->currentAvatarObj.name == "Hana";
            });
        },
        30s));
    sim.Run(1s);

    // The rack beside the user, with a hat that hides the hair and a shirt.
    const scene::Template shirtModel{"Shirt", BuildShirt};
    Ref<RackGood> hat, shirt;
    host.Ask([&] {
        scene::Node& editor = *scene::FindNode("AvatarEditor");
        scene::Node& rack = editor.AddChild("Rack", {0.6f, 0, 0.4f});
        rack.Add<Rack>();
        const auto hats = editor::StyleObjectListHandler::Instance()->headWearList;
        std::shared_ptr<model::ModelPackage> package;
        for (const auto& each : hats->packageList) {
            if (!each->isAddable && avatar_api::GetModel(*each)) package = each;
        }
        const auto variant = package->defaultVariant ? package->defaultVariant : hats->objectList.front();
        hat = AddGood(rack, "Hat", {0, 1.2f, 0}, variant, package, avatar_api::GetModel(*package).get());
        auto cloth = std::make_shared<model::StyleObject>(
            *editor::StyleObjectListHandler::Instance()->clothList->objectList.front());
        shirt = AddGood(rack, "Shirt", {0.3f, 1.2f, 0}, cloth, nullptr, &shirtModel, true);
        return 0;
    });
    sim.Run(200ms);
    const auto hairShown = [&] {
        return host.Ask([] {
            const Ref<scene::Node> hair = StyleObjectHandler::Instance()->currentHaircut;
            return hair && hair->IsActive();
        });
    };
    ASSERT_TRUE(hairShown());

    // The hat, let go on the head.
    const auto head = [&] { return host.Ask([] { return toolkit::Rig::Head()->Position(); }); };
    ASSERT_TRUE(host.Grab(host.At("AvatarEditor/Rack/Hat")));
    host.MoveHandBy(head() + Vec3(0, 0.16f, 0) - host.Ask([&] { return hat->GetNode().Position(); }));
    host.Release();
    sim.Run(300ms);
    EXPECT_TRUE(host.Ask([] { return bool(StyleObjectHandler::Instance()->currentHeadWear); }));
    EXPECT_FALSE(hairShown());

    // A grip at the head takes it off into the hand, and the hair comes back.
    host.MoveHandTo(head() + Vec3(0, 0.2f, 0));
    sim.Run(100ms);
    host.Press(Button::Grip);
    sim.Run(200ms);
    EXPECT_TRUE(host.Ask([&] {
        const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber->Grabbed() == hat->GetNode().Get<toolkit::Interactable>();
    }));
    EXPECT_TRUE(hairShown());
    EXPECT_FALSE(host.Ask([] { return bool(StyleObjectHandler::Instance()->currentHeadWear); }));
    host.MoveHandBy({0.4f, -0.3f, 0});
    host.LetGo(Button::Grip);
    host.RestHand();
    sim.Run(300ms);

    // The shirt hangs fully on its rack and not at all half a metre away.
    EXPECT_FLOAT_EQ(Hanging(host, shirt), 100);
    ASSERT_TRUE(host.Grab(host.At("AvatarEditor/Rack/Shirt")));
    const Vec3 rest = host.Ask([&] { return shirt->GetNode().Position(); });
    const Vec3 away = Normalized(head() - Vec3(0, 0.4f, 0) - rest);
    host.MoveHandBy(away * 0.25f);
    sim.Run(100ms);
    EXPECT_NEAR(Hanging(host, shirt), 50, 2);
    host.MoveHandBy(away * 0.3f);
    sim.Run(100ms);
    EXPECT_FLOAT_EQ(Hanging(host, shirt), 0);
    // Let go on the body, it is worn.
    host.MoveHandBy(head() - Vec3(0, 0.45f, 0) - host.Ask([&] { return shirt->GetNode().Position(); }));
    host.Release();
    sim.Run(300ms);
    const std::string shirtName = host.Ask([&] { return shirt->variant->name; });
    EXPECT_EQ(host.Ask([] {
        const auto& cloth = StyleObjectHandler::Instance()->currentCloth;
        return cloth ? cloth->name : "";
    }),
              shirtName);

    // Saved, it is the look that the room sees.
    sim.Await(host.Ask([] { return editor::JsonHandler::Instance()->SetCurrentToJson(); }));
    const model::AvatarPreset saved = host.Ask([] { return editor::JsonHandler::Instance()->currentAvatarObj; });
    ASSERT_TRUE(saved.body.cloth);
    EXPECT_FALSE(saved.body.cloth->n.empty());
    host.PokeTile("Studio");
    sim.AwaitRoom(host);
    Client& guest = sim.Enter("guest", "Studio");
    std::optional<model::AvatarLook> seen;
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            const Value look = guest.Ask([] {
                for (const Ref<relay::Player>& player : relay::Client::Current().CurrentRoom()->OtherPlayers()) {
                    const Value each = player->Property(model::player_key::kAvatarLook);
                    if (each.Is(Value::Kind::Text)) return each;
                }
                return Value();
            });
            if (look.Is(Value::Kind::Text)) seen = FromJson<model::AvatarLook>(look.AsText());
            return seen && seen->body.cloth && seen->body.cloth->n == saved.body.cloth->n;
        },
        20s));
}

}  // namespace
}  // namespace atrium::test
