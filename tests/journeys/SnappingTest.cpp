// A note brought to a board lands on it, for everybody, and goes where the board goes; the desktop's hand presses
// notes and models onto what they go on.

#include <gtest/gtest.h>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "server/backend/Storage.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/templates/SnapCanvas.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using objects::SnappableObject;

/// Asks the master for a tool at that pose, as the catalogue does.
void SpawnTool(Client& client, const char* tool, const Pose& pose) {
    client.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{.tool = tool, .senderId = uint8_t(relay.Me().ActorNumber())};
        request.SetPose(pose);
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        relay.Flush();
        return 0;
    });
}

/// Spawned, rather than one of the studio's own.
bool WasSpawned(const scene::Component& component) {
    const Ref<relay::View> view = component.Get<relay::View>();
    return view && view->sceneId == 0;
}

Ref<SnappableObject> NoteOf(const Client& client) {
    for (const Ref<SnappableObject>& note : client.FindAll<SnappableObject>())
        if (WasSpawned(*note)) return note;
    return {};
}

Ref<scene::Node> BoardOf(const Client& client) {
    for (const Ref<objects::SnapSurface>& surface : client.FindAll<objects::SnapSurface>()) {
        if (!surface->Get<SnappableObject>() && WasSpawned(*surface)) return Ref<scene::Node>(surface->GetNode());
    }
    return {};
}

/// The model of that name among the studio's own tools: a tool's own name carries its id.
Ref<scene::Node> ModelOf(const Client& client, std::string_view name) {
    return client.Ask([&] {
        for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
            if (each->model && each->model->name == name && !WasSpawned(*each)) return each->model;
        return Ref<scene::Node>();
    });
}

template <class T>
Ref<T> ToolOf(const Client& client, std::string_view model) {
    return client.Ask([&] { return ModelOf(client, model)->Parent()->Get<T>(); });
}

/// Where the note's ray origin stands in the board's frame.
Vec3 OnBoard(const Client& client) {
    return client.Ask([&] { return BoardOf(client)->PointToLocal(NoteOf(client)->rayOrigin->Position()); });
}

TEST(Snapping, ANoteBroughtToABoardLandsOnItForEverybodyAndGoesWithIt) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    const Vec3 boardAt{0, 1.3f, 3.5f};
    a.StandAt({0, 0, 2.6f});
    a.LookAt(boardAt);
    b.StandAt({1, 0, 2});
    SpawnTool(a, objects::kSnapBoardTemplate, {boardAt});
    SpawnTool(a, drawing::ToolSticky::kTemplate, {{0.1f, 1.2f, 3.0f}});
    ASSERT_TRUE(sim.RunUntil([&] { return NoteOf(a) && NoteOf(b) && BoardOf(a) && BoardOf(b); }, 5s));
    sim.Run(0.5s);

    const Ref<scene::Node> note = a.Ask([&] { return Ref<scene::Node>(NoteOf(a)->GetNode()); });
    ASSERT_TRUE(a.Ask([&] { return note->Get<drawing::ToolSticky>() != nullptr; })) << "a real sticky note";
    ASSERT_TRUE(a.Grab(*note->Find("Sticky")));
    // Under 0.1 m the orange ray shows; the note is still in the hand.
    const float face = boardAt.z - 0.015f;
    a.MoveHandBy({0, 0, face - 0.08f - a.Ask([&] { return NoteOf(a)->rayOrigin->Position().z; })});
    sim.Run(0.1s);
    EXPECT_TRUE(a.Ask([&] { return NoteOf(a)->GetNode().Get<graphics::LineRenderer>()->IsEnabled(); }));
    EXPECT_FALSE(a.Ask([&] { return NoteOf(a)->IsSnapped; }));
    // Under 0.05 m it glides on, and rests 0.01 m off the face.
    a.MoveHandBy({0, 0, 0.05f});
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return NoteOf(a)->IsSnapped; }));
    EXPECT_NEAR(OnBoard(a).z, -0.015f - 0.01f, 2e-3f);
    // It slides with the hand.
    const float x = OnBoard(a).x;
    a.MoveHandBy({0.1f, 0, 0});
    sim.Run(0.3s);
    EXPECT_NEAR(OnBoard(a).x, x + 0.1f, 0.01f);
    // Pulled back, it returns to the hand; brought back, it lands again.
    const Vec3 inHand = a.Ask([&] { return NoteOf(a)->GetNode().Position(); }) - a.HandPose().position;
    a.MoveHandBy({0, 0, -0.3f});
    sim.Run(0.3s);
    EXPECT_FALSE(a.Ask([&] { return NoteOf(a)->IsSnapped; }));
    EXPECT_LT(Distance(a.Ask([&] { return NoteOf(a)->GetNode().Position(); }) - a.HandPose().position, inHand), 0.03f);
    a.MoveHandBy({0, 0, 0.3f});
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return NoteOf(a)->IsSnapped; }));
    a.Release();
    sim.Run(1s);
    ASSERT_TRUE(a.Ask([&] { return NoteOf(a)->IsSnapped; }));
    EXPECT_TRUE(b.Ask([&] { return NoteOf(b)->IsSnapped && NoteOf(b)->SnapTarget().Get() == BoardOf(b).Get(); }));
    EXPECT_LT(Distance(OnBoard(b), OnBoard(a)), 0.01f) << "B sees it in place";

    // Moving the board carries the note, for both.
    const Vec3 held = OnBoard(a);
    a.Ask([&] {
        BoardOf(a)->SetPosition(boardAt + Vec3(0.5f, 0.2f, 0));
        return 0;
    });
    sim.Run(1.5s);
    EXPECT_LT(Distance(OnBoard(a), held), 0.01f);
    EXPECT_LT(Distance(OnBoard(b), held), 0.01f);
    // Scaled, it keeps the note at the same place of its face, for both.
    a.Ask([&] {
        BoardOf(a)->SetLocalScale(Vec3(1.5f));
        return 0;
    });
    sim.Run(1.5s);
    for (Client* client : {&a, &b}) {
        const Vec3 now = OnBoard(*client);
        EXPECT_LT(Distance(Vec3(now.x, now.y, 0), Vec3(held.x, held.y, 0)), 0.01f) << client->Profile();
        EXPECT_LT(now.z, -0.015f) << "still before the face";
        EXPECT_GT(now.z, -0.015f - 0.02f) << "and on it";
    }

    // Deleting the board removes the note, for both.
    a.Ask([&] {
        auto& tools = *tooling::ToolManager::Instance();
        tools.Run(tools.KillPhotonObject(BoardOf(a)->Get<relay::View>()));
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return !NoteOf(a) && !NoteOf(b); }, 5s));
}

TEST(Snapping, AVaseLandsOnItsBottomWithItsShadowAndABoxStackedOnItLocksItsTopForEverybody) {
    using objects::DynamicSnapManager;
    using objects::ThreeDSnappableObject;
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    const Ref<scene::Node> vase = ModelOf(a, objects::kVaseModel);
    const Vec3 start = a.Ask([&] { return vase->Position(); });
    a.StandAt(start + Vec3(-0.5f, 0, 0));
    a.LookAt(start);
    const Ref<ThreeDSnappableObject> vaseOfA = ToolOf<ThreeDSnappableObject>(a, objects::kVaseModel);
    const Ref<ThreeDSnappableObject> vaseOfB = ToolOf<ThreeDSnappableObject>(b, objects::kVaseModel);

    // Lifted high, it looks for nothing; brought down near the table, it lands on its bottom face.
    ASSERT_TRUE(a.Grab(*vase));
    a.MoveHandBy({0, 0.2f, 0});
    sim.Run(0.4s);
    EXPECT_FALSE(a.Ask([&] { return vaseOfA->IsSnapped; }));
    a.MoveHandBy({0.05f, -0.17f, 0});
    sim.Run(0.4s);
    ASSERT_TRUE(a.Ask([&] { return vaseOfA->IsSnapped; }));
    EXPECT_EQ(a.Ask([&] { return vaseOfA->GetCurrentSnapAxis(); }), model::AxisEnum::Down);
    a.Release();
    const Ref<graphics::Renderer> shadow =
        a.Ask([&] { return vase->Find("shadowplaneDown")->Get<graphics::Renderer>(); });
    const auto strength = [&] { return a.Ask([&] { return shadow->GetPropertyBlock().GetColor("_Color").a; }); };
    sim.Run(0.5s);
    EXPECT_TRUE(a.Ask([&] { return shadow->IsEnabled(); }));
    EXPECT_GT(strength(), 0.05f);
    EXPECT_LT(strength(), 0.45f) << "half way in";
    sim.Run(1s);
    EXPECT_NEAR(strength(), 0.5f, 1e-3f);
    const float top = a.Ask([&] { return vaseOfA->rayOrigin->Position().y; });
    EXPECT_NEAR(top, 0.74f + vaseOfA->surfaceOffset, 3e-3f) << "its bottom face rests on the table";
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([&] { return vaseOfB->IsSnapped; }); }, 3s));
    const Vec3 placed = a.Ask([&] { return vaseOfA->GetNode().Position(); });
    EXPECT_LT(Distance(b.Ask([&] { return vaseOfB->GetNode().Position(); }), placed), 0.01f) << "B sees it in place";

    // A second hand makes it larger where it stands: its bottom face stays on the table, for both.
    ASSERT_TRUE(a.Grab(*vase));
    ASSERT_TRUE(a.Grab(*vase, Side::Left));
    const Vec3 outwards = a.Ask([&] { return Normalized(a.HandPose(Side::Left).position - vase->Position()); });
    a.MoveHandBy(outwards * 0.025f, Side::Left, 0.4f);
    sim.Run(0.2s);
    a.Release(Side::Left);
    a.Release();
    sim.Run(1.5s);
    const float grown = a.Ask([&] { return vase->Parent()->LocalScale().x; });
    EXPECT_GT(grown, 1.05f);
    EXPECT_TRUE(a.Ask([&] { return vaseOfA->IsSnapped; }));
    EXPECT_NEAR(a.Ask([&] { return vaseOfA->rayOrigin->Position().y; }), top, 3e-3f) << "it grew from the table up";
    ASSERT_TRUE(sim.RunUntil(
        [&] { return std::abs(b.Ask([&] { return vaseOfB->GetNode().LocalScale().x; }) - grown) < 1e-3f; }, 3s));
    const Vec3 rescaled = a.Ask([&] { return vaseOfA->GetNode().Position(); });
    EXPECT_LT(Distance(b.Ask([&] { return vaseOfB->GetNode().Position(); }), rescaled), 0.01f);

    // One press turns dynamic snapping on for every object of the room.
    const Ref<scene::Node> box = ModelOf(a, "Box");
    const Ref<objects::DynamicSnappableObject> boxOfA = ToolOf<objects::DynamicSnappableObject>(a, "Box");
    const Ref<objects::DynamicSnappableObject> boxOfB = ToolOf<objects::DynamicSnappableObject>(b, "Box");
    a.StandAt(a.Ask([&] { return box->Position(); }) + Vec3(-0.6f, 0, 0));
    a.LookAt(a.Ask([&] { return box->Position(); }));
    a.Poke(*a.Ask([&] { return Ref<scene::Node>(boxOfA->snappingButton->GetNode()); }));
    sim.Run(0.3s);
    EXPECT_TRUE(a.Ask([] { return DynamicSnapManager::GetCurrentSnappingMode(); }));
    EXPECT_TRUE(a.Ask([&] { return boxOfA->DynamicSnappingEnabled && vaseOfA->DynamicSnappingEnabled; }));

    // Held, the box's axis follows the hand's push.
    ASSERT_TRUE(a.Grab(*box));
    a.MoveHandBy({0, 0.25f, 0});
    a.MoveHandBy({0, 0, 0.12f}, Side::Right, 0.3f);
    sim.Run(0.3s);
    const Vec3 pushed = a.Ask([&] {
        return boxOfA->GetNode().DirectionToWorld(objects::SnapUtils::AxisToVector(boxOfA->GetCurrentSnapAxis()));
    });
    EXPECT_GT(pushed.z, 0.9f) << FormatVector(pushed);

    // Set on the vase, it stands on it: the vase's top is locked for everybody, and it stays where it stood.
    const Vec3 above = rescaled + Vec3(0, 0.24f * grown + 0.22f, 0);
    a.MoveHandBy(above - a.Ask([&] { return boxOfA->GetNode().Position(); }), Side::Right, 0.4f);
    a.MoveHandBy({0, -0.1f, 0}, Side::Right, 0.4f);
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return boxOfA->IsSnapped && boxOfA->SnapTarget().Get() == &vaseOfA->GetNode(); }));
    a.Release();
    sim.Run(1.5s);
    const int boxId = a.Ask([&] { return boxOfA->ToolInstanceID(); });
    for (Client* client : {&a, &b}) {
        const Ref<ThreeDSnappableObject> own = client == &a ? vaseOfA : vaseOfB;
        EXPECT_EQ(client->Ask([&] { return own->DynamicAxesLock.GetLockedAxes(); }),
                  (std::map<int, model::AxisEnum>{{boxId, model::AxisEnum::Up}}))
            << client->Profile();
        EXPECT_LT(Distance(client->Ask([&] { return own->GetNode().Position(); }), rescaled), 2e-3f)
            << client->Profile();
    }
    EXPECT_TRUE(b.Ask([&] { return boxOfB->IsSnapped && boxOfB->SnapTarget().Get() == &vaseOfB->GetNode(); }));
}

/// The catalogue's id of one of the demo site's sample models.
std::string SampleModelId(std::string_view file) {
    return server::UidOf(fmt::format("/GlobalResources/Tools/threed/models/Samples/{}", file));
}

/// Reaches into a list of the catalogue's models, which asks the master for that one in the hand, upright as the
/// list shows it.
void PullModel(Client& client, const std::string& id) {
    const Pose hand{client.HandPose().position};
    client.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{.tool = content::ModelSpawnedItem::kTemplate,
                                 .senderId = uint8_t(relay.Me().ActorNumber()),
                                 .autoGrab = true,
                                 .config = Value::Array{"", 1.0, id}};
        request.SetPose(hand);
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        relay.Flush();
        return 0;
    });
}

Ref<content::ModelSpawnedItem> PulledOf(const Client& client) {
    return client.Ask([&] {
        const Ref<content::ModelSpawnedItem> item = client.Find<content::ModelSpawnedItem>();
        return item && item->IsInstantiated() ? item : Ref<content::ModelSpawnedItem>();
    });
}

TEST(Snapping, APlinthPulledFromTheCatalogueLandsOnItsBottomWithItsShadowAndKeepsItsContactWhenRescaled) {
    using objects::ThreeDSnappableObject;
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    // A free place of the studio's table, before its vase.
    const Pose vase = a.Ask([&] { return ModelOf(a, objects::kVaseModel)->Parent()->WorldPose(); });
    const Vec3 spot = vase.position + vase.rotation * Vec3(-0.75f, 0, 0.34f);
    a.StandAt(spot + Vec3(-0.5f, 0, 0));
    a.LookAt(spot + Vec3(0, 0.3f, 0));
    // The hand closes on the list's model, and keeps closed while the model comes.
    a.Press(Button::Grip);
    PullModel(a, SampleModelId("Plinth_SNAP-Y.glb"));
    ASSERT_TRUE(sim.RunUntil([&] { return PulledOf(a) && PulledOf(b); }, 5s));
    const Ref<ThreeDSnappableObject> mine = a.Ask([&] { return PulledOf(a)->Get<ThreeDSnappableObject>(); });
    const Ref<ThreeDSnappableObject> seen = b.Ask([&] { return PulledOf(b)->Get<ThreeDSnappableObject>(); });
    ASSERT_TRUE(mine && seen);
    ASSERT_TRUE(
        sim.RunUntil([&] { return a.Ask([&] { return mine->Get<toolkit::Interactable>()->IsGrabbed(); }); }, 2s))
        << "it came into the hand";
    EXPECT_EQ(a.Ask([&] { return mine->StaticSnapAxis; }), model::AxisEnum::Down) << "by its name";
    const Vec3 size = a.Ask([&] { return mine->Bounds->GetBounds(true).size; });
    EXPECT_NEAR(size.y, 0.2f, 2e-3f) << "the shadow planes and the menus are no part of its box";

    // Held upright and brought down to the table, it lands on its bottom face.
    const Quat tilt = a.Ask([&] { return mine->GetNode().Rotation(); });
    a.MoveHand({a.HandPose().position, Inverse(tilt) * a.HandPose().rotation}, Side::Right, 0.3f);
    const auto bottom = [&] { return a.Ask([&] { return mine->rayOrigin->Position(); }); };
    a.MoveHandBy(spot + Vec3(0, 0.03f, 0) - bottom(), Side::Right, 0.5f);
    sim.Run(0.4s);
    ASSERT_TRUE(a.Ask([&] { return mine->IsSnapped; }));
    a.Release();
    // Its model's own shadow plane under the bottom fades in; the others stay hidden.
    const auto shadows = [&] {
        return a.Ask([&] {
            std::map<std::string, bool> shown;
            for (const auto& renderer : mine->GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All))
                if (Contains(renderer->GetNode().name, "shadowplane"))
                    shown[renderer->GetNode().name] = renderer->IsEnabled();
            return shown;
        });
    };
    sim.Run(1.5s);
    EXPECT_EQ(std::ranges::count_if(shadows(), [](const auto& each) { return each.second; }), 1);
    EXPECT_TRUE(shadows()["shadowplaneDown"]);
    EXPECT_NEAR(bottom().y, spot.y + mine->surfaceOffset, 3e-3f) << "its bottom face rests on the table";
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([&] { return seen->IsSnapped; }); }, 3s));
    const Vec3 placed = a.Ask([&] { return mine->GetNode().Position(); });
    EXPECT_LT(Distance(b.Ask([&] { return seen->GetNode().Position(); }), placed), 0.01f) << "B sees it in place";

    // A second hand makes it larger where it stands: its bottom face stays on the table, for both.
    const Ref<scene::Node> look = a.Ask([&] { return PulledOf(a)->SpawnedAsset(); });
    ASSERT_TRUE(a.Grab(*look));
    ASSERT_TRUE(a.Grab(*look, Side::Left));
    const Vec3 outwards = a.Ask([&] { return Normalized(a.HandPose(Side::Left).position - placed); });
    a.MoveHandBy(outwards * 0.025f, Side::Left, 0.4f);
    sim.Run(0.2s);
    a.Release(Side::Left);
    a.Release();
    sim.Run(1.5s);
    const float grown = a.Ask([&] { return mine->GetNode().LocalScale().x; });
    EXPECT_GT(grown, 1.05f);
    EXPECT_TRUE(a.Ask([&] { return mine->IsSnapped; }));
    EXPECT_NEAR(bottom().y, spot.y + mine->surfaceOffset, 3e-3f) << "it grew from the table up";
    ASSERT_TRUE(sim.RunUntil(
        [&] { return std::abs(b.Ask([&] { return seen->GetNode().LocalScale().x; }) - grown) < 1e-3f; }, 3s));
    EXPECT_LT(
        Distance(b.Ask([&] { return seen->GetNode().Position(); }), a.Ask([&] { return mine->GetNode().Position(); })),
        0.01f);
}

/// The spawned tools whose models have that name, in the order they came.
std::vector<Ref<scene::Node>> SpawnedModels(const Client& client, std::string_view name) {
    return client.Ask([&] {
        std::vector<Ref<scene::Node>> models;
        for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
            if (each->model && each->model->name == name && WasSpawned(*each)) models.push_back(each->model);
        std::ranges::sort(models, {}, [](const Ref<scene::Node>& model) {
            return model->Parent()->Get<room::ToolInstance>()->toolInstanceId;
        });
        return models;
    });
}

/// Brings the thing in the hand to a hand's breadth before the point, along the direction, and on to it.
void BringTo(Client& client, Vec3 point, Vec3 along, const Ref<scene::Node>& thing) {
    const Vec3 offset = client.Ask([&] { return thing->Position(); }) - client.HandPose().position;
    client.MoveHandTo(point - along * 0.12f - offset, Side::Right, 0.4f);
    client.MoveHandTo(point - along * 0.025f - offset, Side::Right, 0.4f);
}

/// A canvas of the studio as a test sees it: its first page, and its buttons that turn the pages.
struct PagesOfACanvas {
    std::function<Ref<scene::Node>(const Client&)> firstPage;
    /// "Next" or "Previous".
    std::function<Ref<scene::Node>(const Client&, const char*)> button;
};

/// Two notes, one on the other, and a model snap onto the canvas's first page; they hide and show with it for
/// everybody, a newcomer sees them in place, and a saved room brings them back there.
void SnapThreeOntoAPage(const PagesOfACanvas& canvas) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    sim.Run(1s);
    const Ref<scene::Node> page = canvas.firstPage(a);
    ASSERT_TRUE(page);
    const Vec3 face = a.Ask([&] { return page->PointToWorld({0, 0, 0}); });
    const Vec3 into = a.Ask([&] { return page->Forward(); });
    // Along the page, level.
    const Vec3 along = a.Ask([&] { return Normalized(ProjectOnPlane(page->Right(), kUp)); });
    a.StandAt(face - into * 0.7f);
    a.LookAt(face);
    // Two notes that turn their backs to the page, and a plinth.
    const Quat facing = a.Ask([&] { return page->Rotation(); });
    SpawnTool(a, objects::kSnapNoteTemplate, {face - into * 0.4f + (kUp * -0.3f + along * 0.1f), facing});
    SpawnTool(a, objects::kSnapNoteTemplate, {face - into * 0.4f + (kUp * -0.3f - along * 0.1f), facing});
    SpawnTool(a, objects::kSnapPlinthTemplate, {face - into * 0.4f + (kUp * -0.3f + along * 0.3f), facing});
    ASSERT_TRUE(sim.RunUntil(
        [&] { return SpawnedModels(a, "Memo").size() == 2 && SpawnedModels(b, "Plinth_SNAP-Y").size() == 1; }, 5s));
    sim.Run(1s);
    const auto notesOf = [&](const Client& client) {
        std::vector<Ref<SnappableObject>> notes;
        for (const Ref<scene::Node>& model : SpawnedModels(client, "Memo"))
            notes.push_back(client.Ask([&] { return model->Parent()->Get<SnappableObject>(); }));
        return notes;
    };
    const auto plinthOf = [&](const Client& client) {
        return client.Ask([&] {
            return SpawnedModels(client, "Plinth_SNAP-Y").front()->Parent()->Get<objects::ThreeDSnappableObject>();
        });
    };
    const std::vector<Ref<SnappableObject>> notes = notesOf(a);

    // The first note onto the page, the second onto the first.
    ASSERT_TRUE(a.Grab(*SpawnedModels(a, "Memo")[0]));
    BringTo(a, face + kUp * 0.1f + along * 0.15f, into, Ref<scene::Node>(notes[0]->rayOrigin));
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return notes[0]->IsSnapped; }));
    a.Release();
    sim.Run(0.5s);
    ASSERT_TRUE(a.Grab(*SpawnedModels(a, "Memo")[1]));
    const Vec3 onFirst = a.Ask([&] { return notes[0]->GetNode().PointToWorld({0.02f, 0.02f, -0.003f}); });
    BringTo(a, onFirst, into, Ref<scene::Node>(notes[1]->rayOrigin));
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return notes[1]->IsSnapped && notes[1]->SnapTarget().Get() == &notes[0]->GetNode(); }));
    a.Release();
    sim.Run(0.5s);

    // The plinth goes on along the hand's push, once dynamic snapping is on.
    const Ref<objects::ThreeDSnappableObject> plinth = plinthOf(a);
    a.Poke(*a.Ask([&] { return Ref<scene::Node>(plinth->snappingButton->GetNode()); }));
    sim.Run(0.3s);
    ASSERT_TRUE(a.Grab(*SpawnedModels(a, "Plinth_SNAP-Y")[0]));
    a.MoveHandBy(into * 0.05f, Side::Right, 0.3f);
    sim.Run(0.3s);
    BringTo(a, face - kUp * 0.05f - along * 0.2f, into, Ref<scene::Node>(plinth->rayOrigin));
    sim.Run(0.5s);
    ASSERT_TRUE(a.Ask([&] { return plinth->IsSnapped && plinth->SnapTarget().Get() == page.Get(); }));
    a.Release();
    sim.Run(1.5s);

    // All three stand on the page for both, and hide and show with it.
    const auto threeOf = [&](const Client& client) {
        std::vector<Ref<SnappableObject>> things = notesOf(client);
        things.push_back(plinthOf(client));
        return things;
    };
    const auto seen = [&](const Client& client) {
        return client.Ask([&] {
            int count = 0;
            for (const Ref<SnappableObject>& thing : threeOf(client))
                count += thing->GetNode()
                             .Get<objects::BuiltInModel>()
                             ->model->Find("Look")
                             ->Get<graphics::Renderer>()
                             ->IsEnabled();
            return count;
        });
    };
    const auto posesOf = [&](const Client& client) {
        return client.Ask([&] {
            std::vector<Vec3> poses;
            for (const Ref<SnappableObject>& thing : threeOf(client)) poses.push_back(thing->GetNode().Position());
            return poses;
        });
    };
    const auto samePoses = [](const std::vector<Vec3>& one, const std::vector<Vec3>& other) {
        if (one.size() != other.size()) return false;
        for (size_t i = 0; i < one.size(); ++i)
            if (Distance(one[i], other[i]) > 0.01f) return false;
        return true;
    };
    const std::vector<Vec3> poses = posesOf(a);
    ASSERT_TRUE(sim.RunUntil([&] { return samePoses(posesOf(b), poses); }, 3s));
    const auto canvasButton = [&](Client& client, const char* name) { return canvas.button(client, name); };
    a.Poke(*canvasButton(a, "Next"));
    sim.Run(0.5s);
    EXPECT_EQ(seen(a), 0);
    EXPECT_EQ(seen(b), 0);
    b.StandAt(face - into * 0.8f + along * 0.4f);
    b.LookAt(face);
    b.Poke(*canvasButton(b, "Previous"));
    sim.Run(0.5s);
    EXPECT_EQ(seen(a), 3);
    EXPECT_EQ(seen(b), 3);

    // A latecomer sees the same poses, snaps and physics.
    const auto physicsOf = [&](const Client& client) {
        return client.Ask([&] {
            std::vector<bool> flags;
            for (const Ref<SnappableObject>& thing : threeOf(client))
                flags.push_back(thing->Get<objects::PhysicObject>()->PhysicsEnabled());
            return flags;
        });
    };
    Client& c = sim.Enter("guest", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return samePoses(posesOf(c), poses); }, 5s));
    EXPECT_EQ(physicsOf(c), physicsOf(a));
    EXPECT_TRUE(c.Ask([&] {
        const std::vector<Ref<SnappableObject>> three = threeOf(c);
        return three[0]->IsSnappedToCanvas() && three[1]->SnapTarget().Get() == &three[0]->GetNode() &&
               three[2]->IsSnapped;
    }));

    // Saved, left and entered again, the room has them on the page as they were.
    const std::vector<bool> physics = physicsOf(a);
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    for (Client* client : {&c, &b, &a}) client->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return threeOf(again).size() == 3 && samePoses(posesOf(again), poses); }, 20s));
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return again.Ask([&] {
                const std::vector<Ref<SnappableObject>> three = threeOf(again);
                return three[0]->IsSnappedToCanvas() && three[0]->SnapTarget() &&
                       three[1]->SnapTarget().Get() == &three[0]->GetNode() && three[2]->IsSnappedToCanvas();
            });
        },
        15s));
    EXPECT_EQ(physicsOf(again), physics);
}

TEST(Snapping, NotesAndAModelOnACanvasPageHideWithItAreSeenByANewcomerAndComeBackWithTheSavedRoom) {
    SnapThreeOntoAPage(
        {.firstPage =
             [](const Client& client) {
                 return client.Ask(
                     [&] { return Ref<scene::Node>(client.Find<objects::PagedCanvas>()->Pages().front()->GetNode()); });
             },
         .button =
             [](const Client& client, const char* name) {
                 return client.Ask(
                     [&] { return Ref<scene::Node>(client.Find<objects::PagedCanvas>()->GetNode().Find(name)); });
             }});
}

TEST(Snapping, NotesAndAModelOnTheBoardOfTheStudiosCanvasToolHideWithItAndComeBackWithTheSavedRoom) {
    using room_tools::ToolCanvas;
    SnapThreeOntoAPage({.firstPage =
                            [](const Client& client) {
                                return client.Ask([&] {
                                    const Ref<ToolCanvas> tool = client.Find<ToolCanvas>();
                                    return tool && !tool->Items().empty()
                                               ? Ref<scene::Node>(tool->Items().front()->GetNode())
                                               : Ref<scene::Node>();
                                });
                            },
                        .button =
                            [](const Client& client, const char* name) {
                                return client.Ask([&] {
                                    const Ref<ToolCanvas> tool = client.Find<ToolCanvas>();
                                    const auto& button =
                                        std::string_view(name) == "Next" ? tool->buttonNext : tool->buttonPrev;
                                    return Ref<scene::Node>(button->GetNode());
                                });
                            }});
}

TEST(Snapping, TheWorkshopComesWithAStackOnTheBoardAndANoteOnTheCanvas) {
    Simulation sim;
    Client& host = sim.Enter("host", "Workshop");
    const auto noteOf = [&](int id) {
        return host.Ask([&] {
            const Ref<scene::Node> tool = room::ToolRegistry::FindToolInstance(id);
            return tool ? tool->Get<SnappableObject>() : Ref<SnappableObject>();
        });
    };
    ASSERT_TRUE(sim.RunUntil([&] { return noteOf(5001) && noteOf(5002) && noteOf(5003); }, 20s));
    const Vec3 saved = host.Ask([&] { return noteOf(5002)->GetNode().Position(); });
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([&] {
                const Ref<scene::Node> board = room::ToolRegistry::FindToolInstance(900001);
                return noteOf(5001)->SnapTarget().Get() == board.Get() &&
                       noteOf(5002)->SnapTarget().Get() == &noteOf(5001)->GetNode() &&
                       noteOf(5003)->IsSnappedToCanvas() && noteOf(5003)->SnapTarget();
            });
        },
        15s));
    EXPECT_LT(Distance(host.Ask([&] { return noteOf(5002)->GetNode().Position(); }), saved), 1e-3f);
    // The canvas's note lies on its first page, where the canvas stands.
    const float offPage = host.Ask([&] {
        const scene::Node& page = host.Find<objects::PagedCanvas>()->Pages().front()->GetNode();
        return Length(page.PointToLocal(noteOf(5003)->GetNode().Position()) * Vec3(1, 1, 0));
    });
    EXPECT_LT(offPage, 0.35f);
    // Moved, the board carries the stack.
    host.Ask([&] {
        const Ref<scene::Node> board = room::ToolRegistry::FindToolInstance(900001);
        board->SetPosition(board->Position() + Vec3(0, 0.2f, 0));
        return 0;
    });
    sim.Run(1s);
    EXPECT_NEAR(host.Ask([&] { return noteOf(5002)->GetNode().Position().y; }), saved.y + 0.2f, 2e-3f);
}

/// A desktop user in the studio, whose mouse, wheel and keys are fed as a real one's come.
struct AtTheDesktop {
    Simulation& sim;
    Client& user;

    AtTheDesktop(Simulation& sim) : sim(sim), user(TwinInTheStudio(sim, "user")) {}
    void MoveMouse(Vec2 pixel) {
        user.Ask([&] { MoveCursorTo(pixel); });
        sim.Run(0.4s);
    }
    void Button(xr::MouseButton button, bool down) {
        user.Ask([&] { xr::Input::Current().FeedButton(button, down); });
        sim.Run(1s);
    }
    void Wheel(int notches, bool shift = false) {
        user.Ask([&] {
            xr::Input::Current().FeedKey(xr::Key::LeftShift, shift);
            xr::Input::Current().FeedWheel(float(notches));
        });
        sim.Run(0.4s);
        user.Ask([&] { xr::Input::Current().FeedKey(xr::Key::LeftShift, false); });
    }
    void Look(Vec2 pixels) {
        MoveMouse(kOverhead);
        Button(xr::MouseButton::Right, true);
        user.Ask([&] {
            xr::Input& input = xr::Input::Current();
            input.FeedMouse(input.MousePosition(), {pixels.x, -pixels.y});
        });
        sim.Run(0.4s);
        Button(xr::MouseButton::Right, false);
    }
    Vec2 PixelOf(const scene::Node& node) const {
        return user.Ask([&] { return test::PixelOf(node); });
    }
    /// Carries what is under the cursor to the pixel, turned by so many notches of Shift and the wheel, and presses
    /// it on with the left button before letting go.
    void CarryAndPressOn(Vec2 from, Vec2 to, int turn) {
        MoveMouse(from);
        Button(xr::MouseButton::Right, true);
        for (int i = 1; i <= 4; ++i) MoveMouse(from + (to - from) * float(i) / 4.f);
        if (turn != 0) Wheel(turn, true);
        Button(xr::MouseButton::Left, true);
        Button(xr::MouseButton::Right, false);
        Button(xr::MouseButton::Left, false);
        MoveMouse({1275, 715});
    }
};

TEST(Snapping, OnTheDesktopANoteTurnedWithShiftIsPressedOntoTheCanvasAndTheVaseOntoATable) {
    Simulation sim;
    AtTheDesktop desk(sim);
    Client& user = desk.user;
    Client& other = sim.Enter("host", "Studio");

    // A note from the dispenser, turned with its back to the canvas and pressed onto it.
    const Ref<scene::Node> dispenser =
        user.Ask([&] { return Ref<scene::Node>(scene::FindFirst<drawing::StickNoteSource>()->GetNode()); });
    const Ref<scene::Node> board =
        user.Ask([] { return scene::FindFirst<room_tools::ToolCanvas>()->GetNode().Find("CanvasContainer"); });
    const Vec2 turn = DragToLookAt(user, user.Ask([&] { return (dispenser->Position() + board->Position()) / 2.f; }));
    desk.Look(turn);
    desk.MoveMouse(desk.PixelOf(*dispenser));
    desk.Button(xr::MouseButton::Left, true);
    desk.Button(xr::MouseButton::Left, false);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(NoteOf(user)); }, 5s));
    const Ref<SnappableObject> note = NoteOf(user);
    desk.CarryAndPressOn(desk.PixelOf(*note->GetNode().Find("Sticky")), {300, 330}, -6);
    ASSERT_TRUE(user.Ask([&] { return note->IsSnapped; })) << "The note is not on the canvas";
    EXPECT_TRUE(user.Ask([&] {
        return note->SnapTarget() && note->SnapTarget()->GetInParents<room_tools::ToolCanvas>();
    })) << "It is on another thing than the canvas";
    ASSERT_TRUE(sim.RunUntil([&] { return NoteOf(other) && other.Ask([&] { return NoteOf(other)->IsSnapped; }); }));
    desk.Look(-turn);

    // The vase, from the snapping table onto the round one.
    const Ref<scene::Node> vase = ModelOf(user, objects::kVaseModel);
    const Vec3 spot = user.Ask([&] { return user.At("Physics Table").Position(); }) + Vec3(-0.25f, 0.74f, -0.3f);
    desk.Look(DragToLookAt(user, (user.Ask([&] { return vase->Position(); }) + spot) / 2.f));
    desk.CarryAndPressOn(desk.PixelOf(*user.Ask([&] { return vase->FindDeep("Look"); })),
                         user.Ask([&] { return ScreenPoint(spot); }), 0);
    const Ref<objects::ThreeDSnappableObject> placed =
        ToolOf<objects::ThreeDSnappableObject>(user, objects::kVaseModel);
    ASSERT_TRUE(user.Ask([&] { return placed->IsSnapped; })) << "The vase is not on the table";
    const Vec3 stands = user.Ask([&] { return placed->GetNode().Position(); });
    EXPECT_NEAR(stands.y, 0.74f, 0.02f) << "It stands on the top, rather than in the air above it";
    EXPECT_LT(Distance(stands, spot), 0.6f) << "It stands on the round table";
}

TEST(Snapping, OnTheDesktopABoxIsCarriedOverAnotherAndStandsOnItsTopForBoth) {
    Simulation sim;
    AtTheDesktop desk(sim);
    Client& user = desk.user;
    Client& other = sim.Enter("host", "Studio");
    const auto boxesOf = [](const Client& client) {
        return client.Ask([&] {
            std::vector<Ref<objects::DynamicSnappableObject>> found;
            for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>()) {
                if (each->model && each->model->name == "Box")
                    found.push_back(each->model->Parent()->Get<objects::DynamicSnappableObject>());
            }
            return found;
        });
    };
    const auto boxes = boxesOf(user), othersBoxes = boxesOf(other);
    ASSERT_GE(boxes.size(), 2u);
    ASSERT_EQ(othersBoxes.size(), boxes.size());
    const Ref<objects::DynamicSnappableObject> below = boxes[0], box = boxes[1];
    // From where the room is entered, six metres off, a click on the toggle of the box below turns snapping on for the
    // room: the other box's toggle stands behind the weather station from there.
    const Ref<scene::Node> toggle = user.Ask([&] { return Ref<scene::Node>(below->snappingButton->GetNode()); });
    const Vec2 turn = DragToLookAt(user, user.Ask([&] { return toggle->Position(); }));
    desk.Look(turn);
    const float away = user.Ask([&] { return Distance(toolkit::Rig::Head()->Position(), toggle->Position()); });
    ClickOnTwin(sim, user, desk.PixelOf(*toggle));
    ASSERT_TRUE(user.Ask([&] { return box->DynamicSnappingEnabled; }))
        << "The click did not turn snapping on from " << away << " m";
    desk.Look(-turn);

    // The user teleports to the hall's side of the snapping table, and looks at the two boxes.
    const Vec3 belowAt = user.Ask([&] { return below->GetNode().Position(); });
    TeleportTwinToward(sim, user, belowAt * Vec3(1, 0, 1) + Vec3(-1.1f, 0, 0));
    desk.Look(DragToLookAt(user, (belowAt + user.Ask([&] { return box->GetNode().Position(); })) / 2.f));

    // Carried over the other, it glides onto its top, and the left button sets it down there, where it snaps to the
    // other.
    const Vec3 top = user.Ask([&] {
        const Ref<scene::Node> model = below->GetNode().FindDeep("Box");
        return model->Position() + kUp * 0.1f;
    });
    desk.CarryAndPressOn(desk.PixelOf(*user.Ask([&] { return box->GetNode().FindDeep("Box"); })),
                         user.Ask([&] { return ScreenPoint(top); }), 0);
    ASSERT_TRUE(user.Ask([&] { return box->IsSnapped && box->SnapTarget().Get() == &below->GetNode(); }))
        << "It does not snap to the other";
    // It stands on the other's top, a box's height of 0.2 m above it, for both, and stays there.
    sim.Run(2s);
    const Vec3 stands = user.Ask([&] { return box->GetNode().Position(); }) - belowAt;
    EXPECT_NEAR(stands.y, 0.2f, 0.03f) << "It is not on the other's top";
    EXPECT_LT(glm::length(Vec2(stands.x, stands.z)), 0.1f) << "It stands beside the other";
    const Ref<objects::DynamicSnappableObject> seen = othersBoxes[1];
    EXPECT_TRUE(sim.RunUntil(
        [&] { return other.Ask([&] { return Distance(Vec3(seen->GetNode().Position()), belowAt + stands) < 0.01f; }); },
        3s))
        << "The other does not see it stand there";
    EXPECT_TRUE(other.Ask([&] { return seen->IsSnapped && seen->SnapTarget().Get() == &othersBoxes[0]->GetNode(); }));
}

}  // namespace
}  // namespace atrium::test

namespace atrium::test {
namespace {

// The vase carried over to the round table and left there is where it was left in the next session, for whoever
// opens the room and whoever comes after.
TEST(Snapping, TheVaseSetOnTheRoundTableIsThereInTheNextSession) {
    using objects::ThreeDSnappableObject;
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    const Ref<scene::Node> vase = ModelOf(a, objects::kVaseModel);
    const Vec3 spot = a.Ask([&] { return a.At("Physics Table").Position(); }) + Vec3(-0.25f, 0.74f, -0.3f);
    const Vec3 start = a.Ask([&] { return vase->Position(); });
    a.StandAt(start + Vec3(-0.5f, 0, 0));
    a.LookAt(start);
    ASSERT_TRUE(a.Grab(*vase));
    a.MoveHandBy({0, 0.3f, 0});
    a.StandAt(spot + Vec3(-0.5f, -spot.y, 0));
    sim.Run(0.5s);
    const Vec3 held = a.Ask([&] { return vase->Position(); });
    a.MoveHandBy(spot + Vec3(0, 0.05f, 0) - held);
    sim.Run(0.5s);
    const Ref<ThreeDSnappableObject> vaseOfA = ToolOf<ThreeDSnappableObject>(a, objects::kVaseModel);
    a.Release();
    sim.Run(2s);
    const Vec3 placed = a.Ask([&] { return vaseOfA->GetNode().Position(); });
    ASSERT_GT(Distance(placed, start), 2.f) << "The vase was not taken over to the round table";
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    a.Kill();
    sim.Run(30s);
    const auto vaseOf = [](Client& client) {
        return client.Ask(
            [&] { return ToolOf<ThreeDSnappableObject>(client, objects::kVaseModel)->GetNode().Position(); });
    };
    Client& again = sim.Enter("host", "Studio");
    sim.Run(10s);
    EXPECT_LT(Distance(vaseOf(again), placed), 0.02f) << "The vase went back to the snapping table";
    Client& newcomer = sim.Enter("guest", "Studio");
    sim.Run(5s);
    EXPECT_LT(Distance(vaseOf(newcomer), placed), 0.02f) << "A newcomer sees the vase where the room began";
    EXPECT_LT(Distance(vaseOf(again), placed), 0.02f) << "The vase moved when the newcomer came";
}

}  // namespace
}  // namespace atrium::test
