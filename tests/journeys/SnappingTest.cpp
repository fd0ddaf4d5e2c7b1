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

}  // namespace
}  // namespace atrium::test
