// A note brought to a board lands on it, for everybody, and goes where the board goes.

#include <gtest/gtest.h>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Text.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/templates/SnapTools.h"
#include "world/tooling/ToolManager.h"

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
    SpawnTool(a, objects::kSnapNoteTemplate, {{0.1f, 1.2f, 3.0f}});
    ASSERT_TRUE(sim.RunUntil([&] { return NoteOf(a) && NoteOf(b) && BoardOf(a) && BoardOf(b); }, 5s));
    sim.Run(0.5s);

    const Ref<scene::Node> note = a.Ask([&] { return Ref<scene::Node>(NoteOf(a)->GetNode()); });
    ASSERT_TRUE(a.Grab(*note->Find("Memo")));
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
        a.Ask([&] { return vase->Find("shadowplane_down")->Get<graphics::Renderer>(); });
    const auto strength = [&] { return a.Ask([&] { return shadow->GetPropertyBlock().GetColor("_Color").a; }); };
    sim.Run(0.5s);
    EXPECT_TRUE(a.Ask([&] { return shadow->IsEnabled(); }));
    EXPECT_GT(strength(), 0.05f);
    EXPECT_LT(strength(), 0.35f) << "half way in";
    sim.Run(1s);
    EXPECT_NEAR(strength(), 0.4f, 1e-3f);
    const float top = a.Ask([&] { return vaseOfA->rayOrigin->Position().y; });
    EXPECT_NEAR(top, 0.74f + vaseOfA->surfaceOffset, 3e-3f) << "its bottom face rests on the table";
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([&] { return vaseOfB->IsSnapped; }); }, 3s));
    const Vec3 placed = a.Ask([&] { return vaseOfA->GetNode().Position(); });
    EXPECT_LT(Distance(b.Ask([&] { return vaseOfB->GetNode().Position(); }), placed), 0.01f) << "B sees it in place";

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
    const Vec3 above = placed + Vec3(0, 0.24f + 0.22f, 0);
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
        EXPECT_LT(Distance(client->Ask([&] { return own->GetNode().Position(); }), placed), 2e-3f) << client->Profile();
    }
    EXPECT_TRUE(b.Ask([&] { return boxOfB->IsSnapped && boxOfB->SnapTarget().Get() == &vaseOfB->GetNode(); }));
}

}  // namespace
}  // namespace atrium::test
