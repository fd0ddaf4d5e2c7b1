/*
 * Exercises a line store alone on a test stage: forming ids, refusing lines past the limit,
 * sharing materials, splitting long strokes, deleting, switching colliders and rebuilding received
 * lines. Each test builds its own AStore, adds lines to it and reads the outcome from the store,
 * its events or the stage's log. Deleting and rebuilding are spread over frames, so a count taken
 * before the first step shows what the call did at once, and later counts show what each step
 * added or removed.
 */
#include <gtest/gtest.h>

#include "foundation/model/notices/SystemSoundsEnum.h"
#include "platform/base/ThreadTime.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/physics/Colliders.h"
#include "tests/stage/Stage.h"
#include "tools/drawing/lines/LineTemplates.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"

namespace atrium::drawing {
namespace {

using namespace test;

/// A line store on its own, without a transport: everything runs here.
struct AStore {
    // Declared before the store, so it is built before the constructor makes nodes and is
    // destroyed after the reference to the store.
    Stage stage;
    Ref<VRDrawManager> store;

    AStore() {
        RegisterLines();
        // A finished line is baked for the user's camera into its touchable shape.
        scene::Node::Create("Head").Add<graphics::Camera>().GetNode().tag = "MainCamera";
        store = scene::Node::Create("Store").Add<VRDrawManager>();
    }
    // An id of 0 lets the store form one. The line keeps its single point and stays unfinished,
    // since no update follows.
    int Add(Vec3 at = {0, 1, 0}, Color color = kWhite, int player = 0, int id = 0, bool send = false) {
        return store->AddNewLine(at, 0.01f, 0.01f, color, player, id, send);
    }
    /// A stroke as a pen draws it: the first point and `points - 1` more, a millimetre apart.
    int Draw(int points, Vec3 from = {0, 1, 0}) {
        const int id = store->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true);
        // The updates keep naming the first id even when the stroke has been split; the store
        // carries them on into the newest segment. The last one finishes the stroke, so with
        // `points` at 1 the loop does not run and the line stays unfinished.
        for (int i = 1; i < points; ++i) {
            store->UpdateLine(id, from + Vec3(0.001f * float(i), 0, 0), i == points - 1, false, true);
        }
        return id;
    }
    // Ids in the order in which the store's dictionary yields them; the segment counts of the long
    // stroke rely on that order.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& [id, line] : store->LineStorageDict) ids.push_back(id);
        return ids;
    }
};

TEST(LineStore, KeepsToItsLimitWithOneMoreAndFormsIdsFromThePlayer) {
    AStore room;
    room.store->maxLineCount = 3;
    // The player number is written first and the counter after it: player 3 and counter 1 give 31.
    EXPECT_EQ(room.Add({0, 1, 0}, kWhite, 3), 31);
    EXPECT_EQ(room.Add({0, 1, 0}, kWhite, 3, 33), 33) << "a free id is kept";
    EXPECT_EQ(room.Add({0, 1, 0}, kWhite, 3, 33), 34) << "a taken one is formed anew, past those taken";
    EXPECT_FALSE(room.store->IsLimitReached());
    // The counter is not begun anew for another player: player 12 gets 125, not 121. Three lines
    // meet the limit of 3 and this fourth is still taken; the next is refused.
    EXPECT_EQ(room.Add({0, 1, 0}, kWhite, 12), 125) << "a store at its limit takes one more";
    EXPECT_TRUE(room.store->IsLimitReached());
    EXPECT_TRUE(room.stage.log.Has("No Line created, maximum lines reached. Please buy more lines"));
    EXPECT_EQ(room.Add(), VRDrawManager::kRefused);

    // A player number and counter that do not fit in an id refuse the line, and leave the store free.
    room.store->maxLineCount = 300;
    // Any digit after this player number overflows an int: even 0 would give 2147483650, above the
    // largest value, 2147483647.
    EXPECT_EQ(room.Add({0, 1, 0}, kWhite, 214748365), VRDrawManager::kRefused);
    EXPECT_GT(room.Add({0, 1, 0}, kWhite, 5), 0);
}

TEST(LineStore, OneMaterialForEachColour) {
    AStore room;
    const auto material = [&](int id) { return room.store->FindLine(id)->line->SharedMaterial(); };
    const int red = room.Add({0, 1, 0}, Color{1, 0, 0, 1}), alsoRed = room.Add({0, 1, 0}, Color{1, 0, 0, 1});
    const int blue = room.Add({0, 1, 0}, Color{0, 0, 1, 1});
    EXPECT_EQ(material(red), material(alsoRed));
    EXPECT_NE(material(red), material(blue));
    // A shared material bears the id of the line it was first made for.
    EXPECT_EQ(material(blue)->name, fmt::format("Material_Line_{}", blue));
    EXPECT_EQ(material(blue)->GetShader().name, "Unlit DoubleSided");
}

TEST(LineStore, ALongStrokeBecomesGroupedSegmentsThatGoTogether) {
    AStore room;
    std::vector<std::pair<int, int>> splits;
    room.store->OnLineSegmentSplit.Add([&](int from, int to) { splits.emplace_back(from, to); });
    const int root = room.Draw(4500);
    room.stage.Step(2);

    ASSERT_EQ(room.Ids().size(), 3u);
    std::vector<int> counts;
    for (int id : room.Ids()) {
        const Ref<VRLine> segment = room.store->FindLine(id);
        counts.push_back(segment->PointCount());
        EXPECT_EQ(segment->groupRootLineId, root);
        EXPECT_TRUE(segment->IsLineFinished());
    }
    // The sum is 4502 for 4500 drawn points, because each of the two splits repeats the last point
    // of one segment as the first of the next, leaving no gap in the stroke.
    EXPECT_EQ(counts, (std::vector{2000, 2000, 502}));
    ASSERT_EQ(splits.size(), 2u);
    const Ref<VRLine> second = room.store->FindLine(splits[0].second);
    EXPECT_EQ(second->GetNode().Parent().Get(), &room.store->FindLine(root)->GetNode()) << "hung under the root";
    EXPECT_NEAR(
        Distance(second->GetPointsInWorldSpace().front(), room.store->FindLine(root)->GetPointsInWorldSpace().back()),
        0, 1e-5f);

    std::vector<int> deleted;
    room.store->OnLineDeleted.Add([&](VRLine& line) { deleted.push_back(line.lineId); });
    room.store->DeleteLine(splits[1].second);
    room.stage.Step();
    EXPECT_TRUE(room.Ids().empty());
    // Deleting any segment takes the whole group. The event comes for the segment named and for
    // the root; the middle one, a child of the root's node, goes without an event of its own.
    EXPECT_EQ(deleted, (std::vector{splits[1].second, root}));
    // An id that the store does not hold must be passed over without harm.
    room.store->DeleteLine(12345);
}

TEST(LineStore, ALineThatArrivesMeanwhileLeavesTheStrokeItsSplits) {
    AStore room;
    const int stroke = room.store->AddNewLine({0, 1, 0}, 0.01f, 0.01f, kWhite, 0, 0, true);
    // Leaves the stroke at 1990 points, ten short of a full segment, so the split falls after the
    // other line has arrived.
    for (int i = 1; i < 1990; ++i) room.store->UpdateLine(stroke, {0.001f * float(i), 1, 0}, false, false, true);
    room.Add({5, 1, 0}, kWhite, 7, 71);
    for (int i = 1990; i < 2100; ++i) room.store->UpdateLine(stroke, {0.001f * float(i), 1, 0}, false, false, true);
    // The stroke's first segment, its second, and the line with id 71.
    EXPECT_EQ(room.Ids().size(), 3u) << "the stroke went on in a second segment";
    EXPECT_EQ(room.store->FindLine(stroke)->groupRootLineId, stroke);
}

TEST(LineStore, DeletingAllTakesOnlyTheLinesThatWereThere) {
    AStore room;
    for (int i = 0; i < 50; ++i) room.Add();
    room.store->DeleteAllLines();
    // The first 21 of the 50 go within the call itself. The steps then take 21 and the last 8,
    // while the line added in between must stay.
    EXPECT_EQ(room.Ids().size(), 29u) << "21 a frame";
    const int drawnMeanwhile = room.Add();
    room.stage.Step(3);
    EXPECT_EQ(room.Ids(), std::vector{drawnMeanwhile});
}

TEST(LineStore, SwitchesOnOnlyTheCollidersNearTheEraser) {
    AStore room;
    // The near stroke passes 2 cm from the eraser's centre, within its radius of 3 cm; the far one
    // is 3 m off.
    const int near = room.Draw(10, {0, 1, 0}), far = room.Draw(10, {3, 1, 0}), dot = room.Draw(1, {0, 1, 0.01f});
    room.stage.Step(2);
    // A line without a collider counts as off, as does one whose collider is disabled.
    const auto on = [&](int id) {
        const auto collider = room.store->FindLine(id)->meshCollider;
        return collider && collider->IsEnabled();
    };
    room.store->ActivateLineCollidersInRadius({0.004f, 1, 0.02f}, 0.03f);
    EXPECT_TRUE(on(near));
    EXPECT_FALSE(on(far));
    // No line lies within a radius of 0 around a point at infinity, so this switches off what the
    // call before had switched on.
    room.store->ActivateLineCollidersInRadius(Vec3(std::numeric_limits<float>::infinity()), 0);
    EXPECT_FALSE(on(near));
    EXPECT_FALSE(on(dot));
}

TEST(LineStore, RebuildsReceivedLinesWithinTheShareOfAFrameThatTheAppsWorkClockMeasures) {
    AStore room;
    // A clock that counts a millisecond at each look, as a simulation does that must not depend on the machine: the
    // rebuild's three and a half milliseconds take four lines a frame, however long each took the processor.
    class Counted final : public IWorkClock {
    public:
        double Seconds() override { return _looks++ * 0.001; }

    private:
        double _looks = 0;
    };
    // Must stand before the lines are received, as the first share of the rebuild runs inside that
    // call.
    Provide<IWorkClock>(std::make_shared<Counted>());
    room.store->rebuildSecondsPerFrame = 0.0035f;
    std::vector<NetworkVRLine> lines(10);
    for (int i = 0; i < 10; ++i) {
        lines[size_t(i)].lineId = 100 + i;
        lines[size_t(i)].lineStartWidth = lines[size_t(i)].lineEndWidth = 0.01f;
        lines[size_t(i)].colorA = 1;
        lines[size_t(i)].points = {{0, 0, 0}, {0.001f, 0, 0}, {0.002f, 0, 0}};
    }
    room.store->ReceiveNetworkLines(lines);
    std::vector<size_t> counts{room.Ids().size()};
    for (int frame = 0; frame < 3; ++frame) {
        room.stage.Step();
        counts.push_back(room.Ids().size());
    }
    // Four lines come with the call and four with the first step, the last two with the second;
    // the third step must add nothing.
    EXPECT_EQ(counts, (std::vector<size_t>{4, 8, 10, 10}));
}

}  // namespace
}  // namespace atrium::drawing
