// Lines between clients: live strokes, newcomers, saves, and what a peer may not do.

#include "foundation/model/wire/Vocabulary.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRDrawSyncPhoton.h"
#include "tools/drawing/lines/VRLine.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::drawing {
namespace {

using namespace test;

/// A stroke of that many points, drawn as the pen draws it: the first point and the rest a millimetre apart.
int Draw(Client& client, int points, Vec3 from = {1.5f, 1.2f, 5}, Color color = kWhite) {
    return client.Ask([&] {
        const Ref<VRDrawManager> store = scene::FindFirst<VRDrawManager>();
        const int id = store->AddNewLine(from, 0.01f, 0.01f, color, 0, 0, true);
        for (int i = 1; i < points; ++i) {
            store->UpdateLine(id, from + Vec3(0.001f * float(i % 100), 0.001f * float(i / 100), 0), i == points - 1,
                              false, true);
        }
        return id;
    });
}

/// A stroke through these points, the first where it starts.
int DrawThrough(Client& client, const std::vector<Vec3>& points) {
    return client.Ask([&] {
        const Ref<VRDrawManager> store = scene::FindFirst<VRDrawManager>();
        const int id = store->AddNewLine(points.front(), 0.01f, 0.01f, kWhite, 0, 0, true);
        for (size_t i = 1; i < points.size(); ++i)
            store->UpdateLine(id, points[i], i + 1 == points.size(), false, true);
        return id;
    });
}

struct Seen {
    int id, player, points, groupRoot;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> Lines(Client& client) {
    return client.Ask([] {
        std::vector<Seen> seen;
        for (const Ref<VRLine>& line : scene::FindFirst<VRDrawManager>()->GetAllLines())
            seen.push_back({line->lineId, line->playerId, line->PointCount(), line->groupRootLineId});
        return seen;
    });
}
std::ostream& operator<<(std::ostream& out, const Seen& line) {
    return out << "{" << line.id << " of " << line.player << ", " << line.points << " points, root " << line.groupRoot
               << "}";
}

/// The counts of the point batches that reach a client.
std::shared_ptr<std::vector<int>> CountBatches(Client& client) {
    auto counts = std::make_shared<std::vector<int>>();
    client.Ask([&] {
        const Ref<VRDrawSyncPhoton> sync = scene::FindFirst<VRDrawSyncPhoton>();
        sync->GetView()->Bind(
            "Receive_UpdateLineChunk", sync.Get(),
            [counts](std::vector<int>, std::vector<Vec3>, std::vector<bool>, int count) { counts->push_back(count); });
    });
    return counts;
}

TEST(LinesTogether, AStrokeArrivesInBatchesAndItsSegmentsGoTogetherForEverybody) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    const auto batches = CountBatches(b);
    const int root = Draw(a, 4500);
    sim.Run(1s);

    const std::vector<Seen> drawn = Lines(a);
    ASSERT_EQ(drawn.size(), 3u);
    // The same segments, with their group, also where they were not drawn. There a segment's end comes as a point
    // of its own, a copy of its last.
    std::vector<Seen> received = Lines(b);
    for (size_t i = 0; i + 1 < received.size(); ++i) --received[i].points;
    EXPECT_EQ(received, drawn);
    for (const Seen& segment : drawn) EXPECT_EQ(segment.groupRoot, root);
    EXPECT_LE(*std::ranges::max_element(*batches), 20);
    EXPECT_GE(batches->size(), 4499u / 20);
    // No point of a segment came after its end: each ends where the next begins.
    b.Ask([&] {
        const auto store = scene::FindFirst<VRDrawManager>();
        for (size_t i = 0; i + 1 < drawn.size(); ++i) {
            const Vec3 end = store->FindLine(drawn[i].id)->GetPointsInWorldSpace().back();
            EXPECT_NEAR(Distance(end, store->FindLine(drawn[i + 1].id)->GetPointsInWorldSpace().front()), 0, 1e-5f);
        }
    });

    // B erases the last segment: the whole line goes, for both.
    b.Ask([&] { scene::FindFirst<VRDrawManager>()->DeleteLine(drawn.back().id); });
    sim.Run(0.5s);
    EXPECT_TRUE(Lines(a).empty());
    EXPECT_TRUE(Lines(b).empty());
}

TEST(LinesTogether, ANewcomerGetsEveryLineOnceWithItsParent) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    const Vec3 onBoard = a.At("SketchBoard").Position() - a.At("SketchBoard").Forward() * 0.01f;
    for (int i = 0; i < 4; ++i) Draw(a, 300, {1.0f + 0.1f * float(i), 1.2f, 5}, Color{0.1f * float(i), 0.5f, 1, 1});
    const int onTheBoard = Draw(b, 50, onBoard);
    sim.Run(1s);
    b.Ask([&] {
        const auto line = scene::FindFirst<VRDrawManager>()->FindLine(onTheBoard);
        line->parentContainer->AddParent(scene::FindNode("SketchBoard"));
    });
    // A long line that was never split, as an older save may hold: it travels alone.
    const int longLine = a.Ask([] {
        const auto store = scene::FindFirst<VRDrawManager>();
        const int id = store->AddNewLine({2, 1.5f, 5}, 0.01f, 0.01f, kWhite, 0, 0, false);
        for (int i = 1; i < 2500; ++i)
            store->UpdateLine(id, {2 + 0.0005f * float(i), 1.5f, 5}, i == 2499, false, false);
        return id;
    });
    sim.Run(1s);

    Client& c = JoinStudio(sim, "guest");
    // Drawn by the newcomer, and by another, before the master's transfer comes: neither may come twice.
    const int mine = Draw(c, 30, {1, 1.6f, 5});
    const int live = Draw(b, 30, {1, 1.7f, 5});
    sim.Run(6s);
    std::vector<Seen> expected = Lines(a), got = Lines(c);
    std::erase_if(expected, [&](const Seen& line) { return line.id == mine || line.id == live; });
    std::erase_if(got, [&](const Seen& line) { return line.id == mine || line.id == live; });
    for (Seen& line : expected) line.groupRoot = -1;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Lines(c).size(), Lines(a).size() + 0) << "none twice";
    EXPECT_TRUE(std::ranges::any_of(got, [&](const Seen& line) { return line.id == longLine && line.points == 2500; }));
    c.Ask([&] {
        const auto line = scene::FindFirst<VRDrawManager>()->FindLine(onTheBoard);
        EXPECT_EQ(line->GetNode().Parent().Get(), scene::FindNode("SketchBoard").Get());
    });
}

TEST(LinesTogether, ALineWithAPointAtItsStartHasItForANewcomerToo) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    // A pen pressed and let go where it stands ends its line at its start; another comes back to where it began.
    // The master draws one, and hears the other drawn.
    const Vec3 dot{1, 1.2f, 5}, loop{1, 1.4f, 5};
    const int drawn = DrawThrough(a, {dot, dot});
    const int heard = DrawThrough(b, {loop, loop + Vec3(0.05f, 0, 0), loop + Vec3(0.05f, 0.05f, 0), loop});
    sim.Run(1s);
    ASSERT_EQ(Lines(b), Lines(a));

    Client& c = JoinStudio(sim, "guest");
    sim.Run(6s);
    EXPECT_EQ(Lines(c), Lines(a)) << "the newcomer's copies are the master's, point for point";
    for (const Seen& line : Lines(c)) EXPECT_EQ(line.points, line.id == drawn ? 2 : line.id == heard ? 4 : 0);
}

TEST(LinesTogether, OneWhoseLinkWentWhileLinesWereDrawnComesBackWithTheMastersCopies) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    const auto inRoom = [&] { return b.Ask([] { return relay::Client::Current().InRoom(); }); };
    // A stroke of each begins where both see it. Then B's link goes, unnoticed at first: the rest of B's stroke
    // reaches nobody else, and the rest of the master's never reaches B.
    const auto start = [](Client& client, Vec3 from) {
        return client.Ask(
            [&] { return scene::FindFirst<VRDrawManager>()->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true); });
    };
    const auto goOn = [](Client& client, int id, Vec3 from) {
        client.Ask([&] {
            const auto store = scene::FindFirst<VRDrawManager>();
            for (int i = 1; i <= 5; ++i)
                store->UpdateLine(id, from + Vec3(0.01f * float(i), 0, 0), i == 5, false, true);
        });
    };
    const Vec3 fromB{1, 1.2f, 5}, fromA{1, 1.4f, 5};
    const int ofB = start(b, fromB), ofA = start(a, fromA);
    sim.Run(1s);
    b.device->cutOff = true;
    goOn(b, ofB, fromB);
    goOn(a, ofA, fromA);
    ASSERT_TRUE(sim.RunUntil([&] { return !inRoom(); }, 40s));
    ASSERT_EQ(Lines(a).size(), 2u);
    ASSERT_NE(Lines(b), Lines(a));

    // B comes back into the room with its scene, as the room flow brings it after a lost link.
    b.device->cutOff = false;
    const auto link = [&](auto step) { return b.Ask([&] { return step(relay::Client::Current()); }); };
    link([](relay::Client& client) { return client.Connect(); });
    ASSERT_TRUE(sim.RunUntil([&] { return link([](relay::Client& client) { return client.IsReady(); }); }, 10s));
    link([](relay::Client& client) { return client.JoinRoom("studio"); });
    ASSERT_TRUE(sim.RunUntil(inRoom, 10s));
    sim.Run(8s);
    EXPECT_EQ(Lines(b), Lines(a)) << "the master's copy is the room's";
}

TEST(LinesTogether, OneWhoComesBackWhileOthersDrawGetsEveryPointOnceInItsPlace) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user"), &c = JoinStudio(sim, "guest");
    const auto inRoom = [&] { return b.Ask([] { return relay::Client::Current().InRoom(); }); };
    // The master's word takes a while to come: points drawn by a third person while its lines travel come first.
    a.device->delay = 0.1;
    const auto start = [](Client& client, Vec3 from) {
        return client.Ask(
            [&] { return scene::FindFirst<VRDrawManager>()->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true); });
    };
    struct Stroke {
        Client* client;
        int id;
        Vec3 from;
        int drawn;
    };
    std::vector<Stroke> strokes;
    const auto draw = [&](bool last) {
        for (Stroke& stroke : strokes) {
            stroke.client->Ask([&] {
                const auto store = scene::FindFirst<VRDrawManager>();
                for (int i = 0; i < 2; ++i, ++stroke.drawn) {
                    const Vec3 at = stroke.from + Vec3(0.0005f * float(stroke.drawn), 0.0001f * float(i), 0);
                    store->UpdateLine(stroke.id, at, last && i == 1, false, true);
                }
            });
        }
    };
    // A third person's stroke that B saw begin.
    const Vec3 fromC{1, 1.2f, 5}, fromA{1, 1.4f, 5};
    strokes.push_back({&c, start(c, fromC), fromC, 1});
    draw(false);
    sim.Run(1s);
    b.device->cutOff = true;
    ASSERT_TRUE(sim.RunUntil([&] { return !inRoom(); }, 40s));
    // Drawn on while B is away, and one of the master's that B never saw begin.
    strokes.push_back({&a, start(a, fromA), fromA, 1});
    draw(false);

    // Both go on drawing, a few points a frame, while B comes back and takes the master's copies.
    sim.onFrame = [&] { draw(false); };
    b.device->cutOff = false;
    const auto link = [&](auto step) { return b.Ask([&] { return step(relay::Client::Current()); }); };
    link([](relay::Client& client) { return client.Connect(); });
    ASSERT_TRUE(sim.RunUntil([&] { return link([](relay::Client& client) { return client.IsReady(); }); }, 10s));
    link([](relay::Client& client) { return client.JoinRoom("studio"); });
    ASSERT_TRUE(sim.RunUntil(inRoom, 10s));
    // And one comes for the first time.
    Client& d = JoinStudio(sim, "admin");
    sim.Run(8s);
    sim.onFrame = {};
    draw(true);
    sim.Run(2s);

    const auto points = [](Client& client, int id) {
        return client.Ask([&] {
            const Ref<VRLine> line = scene::FindFirst<VRDrawManager>()->FindLine(id);
            return line ? line->line->points : std::vector<Vec3>{};
        });
    };
    for (const Stroke& stroke : strokes) {
        const std::vector<Vec3> drawn = points(*stroke.client, stroke.id);
        ASSERT_EQ(drawn.size(), size_t(stroke.drawn));
        EXPECT_TRUE(points(a, stroke.id) == drawn);
        const std::vector<Vec3> there = points(b, stroke.id);
        EXPECT_EQ(there.size(), drawn.size()) << "line " << stroke.id << " where it came back";
        EXPECT_TRUE(there == drawn) << "each point in its place, line " << stroke.id;
        EXPECT_TRUE(points(d, stroke.id) == drawn) << "for the newcomer too, line " << stroke.id;
        EXPECT_TRUE(b.Ask([&] {
            const Ref<VRLine> line = scene::FindFirst<VRDrawManager>()->FindLine(stroke.id);
            return line && line->IsLineFinished();
        }));
    }
    EXPECT_EQ(b.Ask([] { return scene::FindFirst<VRDrawManager>()->HeldPointCount(); }), 0);
}

TEST(LinesTogether, OneWhoLacksPointsOfALineAsksTheMasterForItAndElseGoesOnFromItsLastPoint) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    sim.Run(5s);
    const Vec3 from{1, 1.2f, 5};
    const auto at = [&](int i) { return from + Vec3(0.001f * float(i), 0, 0); };
    const auto points = [](Client& client, int id) {
        return client.Ask([&] { return scene::FindFirst<VRDrawManager>()->FindLine(id)->line->points; });
    };
    // Ten points of the master's stroke reach nobody else, as if sent before B could hear them.
    const int id = a.Ask([&] {
        const auto store = scene::FindFirst<VRDrawManager>();
        const int id = store->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true);
        for (int i = 1; i < 50; ++i) store->UpdateLine(id, at(i), i == 49, false, i < 20 || i >= 30);
        return id;
    });
    sim.Run(3s);
    EXPECT_EQ(points(b, id).size(), 50u);
    EXPECT_TRUE(points(b, id) == points(a, id)) << "the points after the gap in their places";
    EXPECT_TRUE(b.log.Has("asking the master"));

    // What the master's copy lacks too, nobody has: the points go on from the line's last.
    const auto send = [&](std::vector<int> ids, int count) {
        a.Ask([&] {
            scene::FindFirst<VRDrawSyncPhoton>()->GetView()->Call(relay::Target::Others, "Receive_UpdateLineChunk", ids,
                                                                  std::vector<Vec3>{at(60), at(61)},
                                                                  std::vector<bool>{false, true}, count);
        });
    };
    send({id, id, 70, 71}, 2);
    sim.Run(1s);
    EXPECT_EQ(b.log.Count("asking the master"), 2);
    EXPECT_EQ(points(b, id).size(), 52u);
    EXPECT_EQ(b.Ask([] { return scene::FindFirst<VRDrawManager>()->HeldPointCount(); }), 0);
    // An older peer's batch, without the points' places, is taken as it comes.
    send({id, id}, 2);
    sim.Run(1s);
    EXPECT_EQ(points(b, id).size(), 54u);
}

TEST(LinesTogether, TheLinesThatALeavingMasterOwedANewcomerComeFromTheNextMasterOnce) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    Draw(a, 40, {1, 1.2f, 5});
    Draw(b, 40, {1, 1.3f, 5});
    sim.Run(1s);
    // The master dies as soon as the newcomer is in its room, before it has handed over the lines.
    sim.onFrame = [&] {
        if (!a.IsRunning()) return;
        const int inside = a.Ask([] {
            const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
            return room ? room->PlayerCount() : 0;
        });
        if (inside == 3) a.Kill();
    };
    Client& c = JoinStudio(sim, "guest");
    sim.onFrame = {};
    ASSERT_FALSE(a.IsRunning());
    ASSERT_TRUE(sim.RunUntil([&] { return b.Ask([] { return relay::Client::Current().IsMaster(); }); }, 30s));
    ASSERT_TRUE(sim.RunUntil([&] { return Lines(c).size() == 2; }, 15s)) << ::testing::PrintToString(Lines(c));
    sim.Run(2s);
    EXPECT_EQ(Lines(c), Lines(b));
    EXPECT_EQ(Lines(b).size(), 2u) << "none twice";
}

TEST(LinesTogether, ASavedRoomGetsItsLinesBackAndTheRebuildEnds) {
    Simulation sim;
    Client* a = &JoinStudio(sim, "host");
    const int red = Draw(*a, 40, {1, 1.2f, 5}, Color{1, 0, 0, 1});
    a->Ask([] { scene::FindFirst<VRDrawManager>()->maxLineCount = 30; });
    for (int i = 0; i < 33; ++i) Draw(*a, 5, {1, 1.3f + 0.01f * float(i), 5});
    sim.Run(1s);
    const std::vector<Seen> before = Lines(*a);
    EXPECT_EQ(before.size(), 31u) << "one more than the limit";
    EXPECT_GT(a->Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    relay::Client::Current().LeaveRoom(false);
    sim.Run(0.5s);

    // With a lower limit the new session refuses some of them, and the restore still ends.
    a = &JoinStudio(sim, "host", [] {
        session::SessionManager::Current().QualitySettings = model::QualityConfigObject{.strokeLimit = 20};
    });
    sim.Run(2s);
    const std::vector<Seen> after = Lines(*a);
    EXPECT_EQ(after.size(), 21u);
    a->Ask([&] {
        const auto line = scene::FindFirst<VRDrawManager>()->FindLine(red);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->line->SharedMaterial()->MainColor(), (Color{1, 0, 0, 1}));
        EXPECT_EQ(line->line->widthMultiplier, 0.01f);
        EXPECT_EQ(line->PointCount(), 40);
    });
    EXPECT_FALSE(a->Ask([] { return session::RestoreState::Current().isLoading; }));
}

TEST(LinesTogether, AClientThatUnloadsItsSceneTakesNobodysLinesButALineDestroyedWithItsBoardGoesEverywhere) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    Draw(a, 30);
    const int onTheBoard = Draw(a, 30, {1, 1.4f, 5});
    sim.Run(1s);
    a.Ask([&] {
        scene::FindFirst<VRDrawManager>()
            ->FindLine(onTheBoard)
            ->parentContainer->AddParent(scene::FindNode("SketchBoard"));
    });
    sim.Run(1s);
    ASSERT_EQ(Lines(b).size(), 2u);

    // The board is destroyed on A: its line goes with it, and is deleted for B too.
    a.Ask([] { scene::FindNode("SketchBoard")->Destroy(); });
    sim.Run(1s);
    EXPECT_EQ(Lines(a).size(), 1u);
    EXPECT_EQ(Lines(b).size(), 1u);

    // B unloads its studio while in the room: A keeps its line.
    b.Ask([] { return scene::UnloadScene(scene::FindScene("Studio")); });
    sim.Run(1s);
    EXPECT_EQ(Lines(a).size(), 1u);
}

TEST(LinesTogether, APeerThatIsNotTheMasterCannotHandOutLinesNorOverrunItsArrays) {
    Simulation sim;
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    NetworkVRLine forged;
    forged.lineId = 999;
    forged.playerId = 1;
    forged.points = {{0, 0, 0}, {0.1f, 0, 0}};
    forged.positionCount = 2;
    b.Ask([&] {
        const Value records = Value::Array{relay::PackCustom(forged)};
        relay::Client::Current().Raise(model::PhotonEvents::photonNetworkLineUpdate, Value::Array{records},
                                       {.receivers = relay::Receivers::Others});
        scene::FindFirst<VRDrawSyncPhoton>()->GetView()->Call(relay::Target::Others, "Receive_UpdateLineChunk",
                                                              std::vector<int>{5}, std::vector<Vec3>{{1, 1, 1}},
                                                              std::vector<bool>{false}, 7);
    });
    sim.Run(1s);
    EXPECT_TRUE(Lines(a).empty());
    EXPECT_TRUE(a.log.Has("who is not the master"));
    EXPECT_TRUE(a.log.Has("exceeds one of their arrays"));

    // From the master it is taken.
    a.Ask([&] {
        scene::FindFirst<VRDrawSyncPhoton>()->Send_NetworkLines(
            {forged}, relay::Client::Current().CurrentRoom()->OtherPlayers()[0]->ActorNumber());
    });
    sim.Run(1s);
    ASSERT_EQ(Lines(b).size(), 1u);
    EXPECT_EQ(Lines(b)[0].id, 999);

    // The older forms are taken too: parallel arrays, and the saved form's texts.
    forged.lineId = 998;
    a.Ask([&] {
        const auto sync = scene::FindFirst<VRDrawSyncPhoton>();
        const int other = relay::Client::Current().CurrentRoom()->OtherPlayers()[0]->ActorNumber();
        sync->Send_ArrayLineUpdate({forged}, other);
        model::LineInformationList saved{{{.linePlayerId = 1,
                                           .lineId = 997,
                                           .linePosition = {1, 1, 1},
                                           .linePositions = {{0, 0, 0}, {0, 0.1f, 0}}}}};
        sync->Send_LinesAsJson({ToJson(saved)}, other);
    });
    sim.Run(1s);
    EXPECT_EQ(Lines(b).size(), 3u);
}

}  // namespace
}  // namespace atrium::drawing
