/*
 * Checks how strokes get from a drawing tip to the whiteboards of the other clients. Points that a
 * tip paints are queued by DrawSync, packed by the pointblock functions and handed to a transport;
 * a received block is unpacked and replayed into the other hit receivers of the tip. The tests
 * replace the transport and the painters with recorders, so what is sent and what is replayed can
 * be compared point by point. The rest covers what happens at the board: filling a stroke between
 * frames, when contact begins and ends, and that equal hits give equal pixels, on which a shared
 * picture depends.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/paint/Paint.h"
#include "tests/stage/LogWatch.h"
#include "tests/stage/Stage.h"
#include "tools/drawing/whiteboard/DrawSync.h"
#include "tools/drawing/whiteboard/HitDataPoint.h"
#include "tools/drawing/whiteboard/SnapToCanvas.h"

namespace atrium::drawing {
namespace {

using namespace test;
using scene::Node;

// Nearly every field changes with the number, so a lost, swapped or reordered point shows in a
// comparison. Point 4 has no preview, priority -3, seed 1004, pressure 0.29 and x 0.4.
HitDataPoint PointNumber(int i) {
    return {.Preview = i % 3 == 0,
            .Priority = i - 7,
            .Seed = 1000 + i,
            .Pressure = 0.25f + 0.01f * float(i),
            .Position = {0.1f * float(i), 1.5f, -2.f},
            .Rotation = Normalized(Quat(1, 0.1f * float(i), 0.2f, 0.3f))};
}

// The second argument is the number of the first point: Points(20, 20) gives points 20 to 39.
std::vector<HitDataPoint> Points(int count, int first = 0) {
    std::vector<HitDataPoint> points;
    for (int i = 0; i < count; ++i) points.push_back(PointNumber(first + i));
    return points;
}

TEST(PointBlock, RecordsKeepEveryFieldAndTheirPlaces) {
    const std::vector<HitDataPoint> one = Points(1, 4);
    const Bytes record = pointblock::ToArray(one, false);
    // 41 bytes are 1 for the preview, 4 each for priority, pressure and seed, 12 for the position
    // and 16 for the rotation. Clients exchange these records, so their layout must not shift.
    ASSERT_EQ(record.size(), 41u);
    EXPECT_EQ(record[0], 0) << "preview of point 4";
    EXPECT_EQ(record[1], uint8_t(-3)) << "priority, little-endian";
    // The seed begins at 1 + 4 + 4 = 9, and the low byte of 1004 is 236.
    EXPECT_EQ(record[9], uint8_t(1004 & 255)) << "the seed after the pressure";
    EXPECT_EQ(pointblock::FromArray(record, false, 20), one);

    for (const int count : {1, 7, 20}) {
        const std::vector<HitDataPoint> points = Points(count);
        const Bytes block = pointblock::ToArray(points, true);
        EXPECT_EQ(Gunzip(block, 1 << 20)->size(), 41u * size_t(count));
        EXPECT_EQ(pointblock::FromArray(block, true, 20), points) << count;
    }
    EXPECT_TRUE(pointblock::ToArray({}, false).empty());

    // The codings of a vector and of a rotation, which the block does not use.
    EXPECT_EQ(pointblock::ByteToVector3(pointblock::Vector3ToByte({1, -2, 3.5f})), Vec3(1, -2, 3.5f));
    const Quat turn = Normalized(Quat(0.5f, 0.1f, -0.7f, 0.2f));
    EXPECT_EQ(pointblock::ByteToQuaternion(pointblock::QuaternionToByte(turn)), turn);
}

TEST(PointBlock, APeersBadBlockIsDropped) {
    Bytes trailing = pointblock::ToArray(Points(3), false);
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
    Bytes twentyAndAPart = pointblock::ToArray(Points(20), false);
    // 40 more bytes are one short of a 21st record, so the block still counts as twenty points.
    twentyAndAPart.resize(twentyAndAPart.size() + 40);
    Bytes damaged = pointblock::ToArray(Points(5), true);
    damaged[damaged.size() / 2] ^= 0x5a;
    std::vector<HitDataPoint> notFinite = Points(2);
    // One bad number in the second point is enough to lose the whole block, the good first point
    // included.
    notFinite[1].Position.x = std::numeric_limits<float>::quiet_NaN();
    // A bomb: a few hundred bytes that would unpack to megabytes.
    const Bytes bomb = Gzip(Bytes(4 << 20, 0));

    const struct {
        const char* what;
        Bytes block;
        // Empty where the whole block must be refused; otherwise the number of points that must
        // come out of it.
        std::optional<size_t> points;
    } cases[] = {
        {"a trailing partial record is ignored", Gzip(trailing), 3},
        {"twenty records and a partial one", Gzip(twentyAndAPart), 20},
        {"twenty-one records", pointblock::ToArray(Points(21), true), {}},
        {"a bomb", bomb, {}},
        {"damaged", damaged, {}},
        {"not a stream", {1, 2, 3}, {}},
        {"a number that is not finite", pointblock::ToArray(notFinite, true), {}},
    };
    for (const auto& c : cases) {
        const auto points = pointblock::FromArray(c.block, true, 20);
        ASSERT_EQ(points.has_value(), c.points.has_value()) << c.what;
        if (points) EXPECT_EQ(points->size(), *c.points) << c.what;
    }
}

/// A transport that keeps what is sent.
class Wire final : public scene::Component, public IDrawSync {
public:
    bool ExecuteLocal() const override { return localFirst; }
    bool IsOnline() const override { return online; }
    int GetPlayerId() const override { return 1; }
    void Send_AddNewPoints(std::span<const HitDataPoint> points, DrawTargets targets) override {
        // The span only borrows the points, so they are copied for the checks that come later.
        sent.emplace_back(points.begin(), points.end());
        this->targets.push_back(targets);
    }
    void Receive_AddNewPoints(Bytes data) override {
        // Only a block that unpacks is passed on; a refused one ends here without a call.
        if (auto points = pointblock::FromArray(data, true, 20)) On_NewPoints_Received(std::span(*points));
    }

    bool localFirst = true;
    bool online = true;
    std::vector<std::vector<HitDataPoint>> sent;
    std::vector<DrawTargets> targets;
};

/// A receiver that keeps what it is handed.
class Receiver final : public scene::Component, public toolkit::IHitPoint {
public:
    void HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) override {
        // The call has the pressure before the seed and the record has them the other way round,
        // so the order here is deliberate.
        got.push_back({preview, priority, seed, pressure, position, rotation});
    }
    std::vector<HitDataPoint> got;
};

struct Tip {
    // Must stay the first member: members are initialised in the order they are declared, and each
    // of the others is added to this node.
    Node& node = Node::Create("Tip");
    Wire& wire = node.Add<Wire>();
    Receiver& painter = node.Add<Receiver>();
    Receiver& below = node.AddChild("Below").Add<Receiver>();
    DrawSync& sync = node.Add<DrawSync>();

    void Paint(const std::vector<HitDataPoint>& points) {
        for (const HitDataPoint& p : points)
            sync.HandleHitPoint(p.Preview, p.Priority, p.Pressure, p.Seed, p.Position, p.Rotation);
    }
};

TEST(DrawSync, SendsTwentyPointsAFifthOfASecondOldestFirst) {
    Stage stage;
    LogWatch log;
    log.Watch("");
    Tip tip;
    stage.Step();
    ASSERT_EQ(tip.sync.hitPoints.size(), 3u) << "the painter, itself and the one below";

    const std::vector<HitDataPoint> painted = Points(45);
    tip.Paint(painted);
    stage.Run(0.7s);
    // At a fifth of a second per block, 0.7 s has room for three: 45 points go out as 20, 20 and
    // 5.
    ASSERT_EQ(tip.wire.sent.size(), 3u);
    EXPECT_EQ(tip.wire.sent[0], Points(20));
    EXPECT_EQ(tip.wire.sent[1], Points(20, 20));
    EXPECT_EQ(tip.wire.sent[2], Points(5, 40));
    EXPECT_EQ(tip.wire.targets[0], DrawTargets::Others);
    // Nothing pending: nothing sent, nothing logged.
    const size_t lines = log.entries.size();
    stage.Run(1s);
    EXPECT_EQ(tip.wire.sent.size(), 3u);
    EXPECT_EQ(log.entries.size(), lines);

    // Through the server to all when the transport does not paint locally first.
    tip.wire.localFirst = false;
    tip.Paint(Points(1));
    stage.Run(0.3s);
    EXPECT_EQ(tip.wire.targets.back(), DrawTargets::All);

    // Offline the points are dropped, with a line each step.
    tip.wire.online = false;
    tip.Paint(Points(30));
    stage.Run(0.5s);
    // The count stays at four, the three blocks and the single point sent to all. The 30 offline
    // points are used up in two steps, of 20 and 10, which makes the two log lines below.
    EXPECT_EQ(tip.wire.sent.size(), 4u);
    EXPECT_TRUE(tip.sync.hitDataPointsList.empty());
    EXPECT_EQ(log.Count("Not connected. Executing offline"), 2);
}

TEST(DrawSync, AReceivedBlockIsReplayedIntoTheOtherReceiversAndNotSentOn) {
    Stage stage;
    Tip tip;
    stage.Step();
    const std::vector<HitDataPoint> block = Points(6);
    tip.wire.Receive_AddNewPoints(pointblock::ToArray(block, true));
    EXPECT_EQ(tip.painter.got, block);
    EXPECT_EQ(tip.below.got, block);
    stage.Run(0.5s);
    // DrawSync is one of its own hit receivers, so a replay that included it would queue the
    // points again and clients would send them back and forth without end.
    EXPECT_TRUE(tip.wire.sent.empty());

    // While disabled it hears nothing.
    tip.sync.SetEnabled(false);
    tip.wire.Receive_AddNewPoints(pointblock::ToArray(block, true));
    // Still the six points of the first block; the second added none.
    EXPECT_EQ(tip.painter.got.size(), 6u);
}

/// The paint package, and a board of a metre a side whose near face stands at z = 1.
Node& AddBoard() {
    toolkit::RegisterPaint();
    Node& board = Node::Create("Board");
    board.SetPosition({0, 1, 1});
    // The box is 2 cm thick and its centre lies 1 cm behind the node, so it reaches from z = 1 to
    // 1.02.
    physics::AddBoxCollider(board, {1, 1, 0.02f}, {0, 0, 0.01f});
    return board;
}

TEST(HitNearby, AStrokeInUnbrokenContactIsOneLineHoweverSlowTheFrames) {
    Stage stage;
    Node& board = AddBoard();
    auto& paintable = board.Add<toolkit::PaintableTexture>();
    paintable.size = {1, 1};
    Node& tip = Node::Create("Tip");
    tip.Add<toolkit::PaintSphere>();
    tip.Add<toolkit::HitNearby>();
    for (const double frameSeconds : {0.02, 0.5}) {
        stage.frameSeconds = frameSeconds;
        const int before = paintable.Spots();
        // Ten centimetres in two frames, and a frame off the board.
        for (const float x : {-0.05f, 0.f, 0.05f}) {
            tip.SetPosition({x, 1, 0.995f});
            stage.Step();
        }
        // Only three positions are given, 5 cm apart, so more than 40 spots can come only from
        // filling the way between them. The frame time must make no difference.
        EXPECT_GT(paintable.Spots() - before, 40) << frameSeconds << " s frames fill the stroke between its points";
        // Almost ten centimetres back from the board, which breaks the contact. Without it the
        // next round would be joined to this stroke.
        tip.SetPosition({0, 1, 0.9f});
        stage.Step();
    }
}

TEST(SnapToCanvas, ContactBeginsWithinFiveMillimetresAndEndsBeyondFifteen) {
    Stage stage;
    AddBoard();
    Node& tipNode = Node::Create("Tip");
    auto& sphere = tipNode.Add<toolkit::PaintSphere>();
    auto& snap = tipNode.Add<SnapToCanvas>();
    auto& sync = tipNode.Add<DrawSync>();
    stage.Step();
    EXPECT_EQ(snap.pSphere.Get(), &sphere);

    // The order of the steps is the point, since the state before decides between 5 and 15 mm: 8
    // mm is no contact when coming nearer, but 12 mm still is one when moving away. After 20 mm
    // has ended it, 10 mm does not bring it back.
    const struct {
        float gap;
        bool contact;
    } steps[] = {{0.03f, false}, {0.008f, false}, {0.004f, true}, {0.012f, true},
                 {0.009f, true}, {0.02f, false},  {0.01f, false}, {0.003f, true}};
    for (const auto& step : steps) {
        tipNode.SetPosition({0, 1, 1 - step.gap});
        stage.Step();
        EXPECT_EQ(snap.isActive, step.contact) << step.gap;
        EXPECT_EQ(tipNode.LocalScale().x, step.contact ? 2.f : 1.f) << step.gap;
        // Only points made in contact are kept for the others.
        sync.hitDataPointsList.clear();
        sync.HandleHitPoint(false, 0, 1, 0, tipNode.Position(), {});
        EXPECT_EQ(sync.hitDataPointsList.size(), step.contact ? 1u : 0u) << step.gap;
    }

    // Switched off, it tests nothing and keeps its state.
    snap.SetEnabled(false);
    // A metre from the board would end the contact if the test still ran, so the state can only be
    // the old one.
    tipNode.SetPosition({0, 1, 0});
    stage.Step();
    EXPECT_TRUE(snap.isActive);
}

TEST(Paint, TheSameHitsGiveTheSamePicture) {
    Stage stage;
    auto board = [&](float x) -> toolkit::PaintableTexture& {
        Node& node = Node::Create("Board");
        node.SetPosition({x, 1, 1});
        auto& paintable = node.Add<toolkit::PaintableTexture>();
        paintable.size = {0.5f, 0.5f};
        return paintable;
    };
    toolkit::PaintableTexture& first = board(0);
    toolkit::PaintableTexture& second = board(2);
    Node& tip = Node::Create("Tip");
    auto& sphere = tip.Add<toolkit::PaintSphere>();
    stage.Step();
    // Copied before painting, because the view of the pixels would show the later picture.
    const Bytes blank(first.Texture()->Pixels().begin(), first.Texture()->Pixels().end());
    for (const float x : {0.f, 2.f}) {
        // Both boards get the same seeds, pressures and places relative to their own centre, from
        // 10 cm left to 9 cm right of it.
        for (int i = 0; i < 20; ++i)
            sphere.HandleHitPoint(false, 0, 0.8f, i, {x - 0.1f + 0.01f * float(i), 1.05f, 1}, {});
        // A preview and a hit off the board paint nothing.
        sphere.HandleHitPoint(true, 0, 1, 0, {x, 0.9f, 1}, {});
        sphere.HandleHitPoint(false, 0, 1, 0, {x, 0.9f, 1.2f}, {});
    }
    // 22 hits were made for this board and 20 count: the preview and the hit 20 cm behind the
    // board leave no spot.
    EXPECT_EQ(first.Spots(), 20);
    const ByteView a = first.Texture()->Pixels(), b = second.Texture()->Pixels();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    // Two boards left unpainted would be equal as well, so the picture must also differ from the
    // blank one.
    EXPECT_FALSE(std::equal(a.begin(), a.end(), blank.begin(), blank.end()));
}

}  // namespace
}  // namespace atrium::drawing
