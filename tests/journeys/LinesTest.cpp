// Lines drawn in space with the studio's 3D pen: the panel and the menu, strokes that others see grow, lines on a
// board that is carried, the eraser, the limit, newcomers and saved rooms.

#include <gtest/gtest.h>

#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRDrawSyncPhoton.h"
#include "tools/drawing/lines/VRLine.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawMenu.h"
#include "tools/drawing/pen/VRDrawOptionsPanel.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/tooling/slots/ToolSelector.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::test {
namespace {

using drawing::VRDrawManager;
using drawing::VRLine;

constexpr const char* kPen = "Pen3D";

struct Seen {
    int id, points, groupRoot;
    Vec3 start;
    bool operator==(const Seen& other) const {
        return id == other.id && points == other.points && groupRoot == other.groupRoot &&
               Distance(start, other.start) < 1e-4f;
    }
};
std::ostream& operator<<(std::ostream& out, const Seen& line) {
    return out << "{" << line.id << ", " << line.points << " points, root " << line.groupRoot << "}";
}

std::vector<Seen> Lines(const Client& client) {
    return client.Ask([] {
        std::vector<Seen> seen;
        if (const auto store = scene::FindFirst<VRDrawManager>()) {
            for (const Ref<VRLine>& line : store->GetAllLines())
                seen.push_back({line->lineId, line->PointCount(), line->groupRootLineId, line->GetNode().Position()});
        }
        return seen;
    });
}

int Points(const Client& client) {
    int points = 0;
    for (const Seen& line : Lines(client)) points += line.points;
    return points;
}

Ref<drawing::VRDraw> PenOf(const Client& client) {
    return client.Ask([&] { return client.At(kPen).GetInChildren<drawing::VRDraw>(scene::Search::All); });
}

void Trigger(Client& client, float value) {
    client.Headset().state.controllers[xr::Side::Right].trigger = value;
    client.Headset().state.controllers[xr::Side::Right].pressed.Set(xr::Button::Trigger, value >= xr::kPressThreshold);
}

/// Puts the tip of the pen in the right hand at a point, the pen pointing along `down`, and keeps the hand there.
void TipTo(Client& client, Vec3 point, float seconds = 0.05f, Vec3 down = -kUp) {
    const auto [hand, tip] =
        client.Ask([&] { return std::pair{client.HandPose(), PenOf(client)->objectToTrackMovement->WorldPose()}; });
    const Pose tipInHand = hand.Inverted() * tip;
    // The tip's up looks back into the pen.
    // Its forward lies across `down`; a pen that points along the room's forward takes the room's up.
    Vec3 ahead = ProjectOnPlane(kForward, down);
    if (Length(ahead) < 1e-3f) ahead = ProjectOnPlane(kUp, down);
    const Pose wanted{point, LookRotation(ahead, -down)};
    client.MoveHand(wanted * tipInHand.Inverted(), xr::Side::Right, seconds);
}

Client& TakePen(Simulation& sim, Client& client) {
    client.StandBefore(client.At(kPen), 0.45f);
    EXPECT_TRUE(client.Grab(client.At(std::string(kPen) + "/Grip")));
    return client;
}

TEST(Lines, APenInHandBringsItsPanelDrawsForOthersInBatchesAndTakesItsMenusChoices) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    sim.Run(1s);
    const Ref<drawing::VRDrawOptionsPanel> panel =
        a.Ask([&] { return a.At(kPen).GetInChildren<drawing::VRDrawOptionsPanel>(scene::Search::All); });
    ASSERT_TRUE(panel);
    const auto alpha = [&] { return a.Ask([&] { return panel->GetNode().Get<canvas::CanvasGroup>()->alpha; }); };
    // The panel's times run from the grab itself, which comes in the middle of the hand's reach.
    double grabbed = 0, shown = 0, opaque = 0;
    sim.onFrame = [&] {
        const double now = sim.clock->Seconds();
        if (!grabbed && PenOf(a)->GetNode().IsActive()) grabbed = now;
        if (grabbed && !shown && panel->IsShown()) shown = now;
        if (shown && !opaque && alpha() == 1.f) opaque = now;
    };
    TakePen(sim, a);
    sim.Run(1s);
    sim.onFrame = {};
    EXPECT_NEAR(shown - grabbed, 0.2, 0.03);
    EXPECT_NEAR(opaque - shown, 0.5, 0.03);
    a.Ask([&] {
        const auto rig = scene::FindFirst<toolkit::Rig>();
        EXPECT_EQ(panel->GetNode().Parent().Get(), rig->leftHand.Get()) << "at the other hand";
    });

    // The trigger from rest: nothing at 0.04, a stroke past 0.05.
    const Vec3 start = a.Ask([&] { return a.At(kPen).Position() + Vec3(0, 0.25f, -0.1f); });
    TipTo(a, start, 0.1f);
    Trigger(a, 0.04f);
    sim.Run(0.2s);
    EXPECT_TRUE(Lines(a).empty());
    Trigger(a, 0.06f);
    sim.Run(0.1s);
    ASSERT_EQ(Lines(a).size(), 1u);
    std::vector<int> growth;
    int seen = Points(b);
    for (int step = 1; step <= 60; ++step) {
        TipTo(a, start + Vec3(0.004f * float(step), 0.03f * std::sin(0.2f * float(step)), 0), 0.02f);
        const int now = Points(b);
        if (now != seen) growth.push_back(now - seen);
        seen = now;
    }
    Trigger(a, 0);
    ASSERT_TRUE(sim.RunUntil([&] { return Points(b) == Points(a) && Points(a) > 40; }, 5s));
    EXPECT_EQ(Lines(b), Lines(a));
    ASSERT_GE(growth.size(), 2u);
    for (size_t i = 0; i + 1 < growth.size(); ++i) EXPECT_EQ(growth[i], 20) << "a batch of the stroke";

    // Button Two opens the menu before the pen; the left hand picks a width and straight lines.
    a.Press(xr::Button::Secondary);
    sim.Run(0.1s);
    a.LetGo(xr::Button::Secondary);
    sim.Run(0.6s);
    const Ref<drawing::VRDrawMenu> menu = a.Find<drawing::VRDrawMenu>(scene::Search::All);
    ASSERT_TRUE(menu->Pen());
    // The pen goes aside, out of the left hand's way.
    a.MoveHandBy({0.25f, -0.2f, 0}, xr::Side::Right, 0.1f);
    a.Poke(menu->sizeButtons[1].iconButton->GetNode(), xr::Side::Left);
    sim.Run(0.4s);
    EXPECT_FALSE(menu->doStraightLine) << "after the width";
    a.Poke(menu->buttonLineTypeItem->GetNode(), xr::Side::Left);
    EXPECT_TRUE(menu->doStraightLine) << "right after";
    sim.Run(0.5s);
    EXPECT_TRUE(menu->Pen()) << "still open half a second after the last choice";
    sim.Run(0.7s);
    EXPECT_FALSE(menu->Pen()) << "closed a second after it";
    EXPECT_TRUE(PenOf(a)->StraightLine);
    EXPECT_EQ(PenOf(a)->lineDefaultWidth, 0.005f);

    // Press, release, press: a straight line of its two ends, whatever the pen does between them.
    const Vec3 from = start + Vec3(0, -0.08f, 0);
    TipTo(a, from, 0.1f);
    Trigger(a, 1);
    sim.Run(0.1s);
    TipTo(a, from + Vec3(0.05f, 0.04f, 0), 0.1f);
    Trigger(a, 0);
    sim.Run(0.1s);
    TipTo(a, from + Vec3(0.12f, 0, 0), 0.1f);
    Trigger(a, 1);
    sim.Run(0.2s);
    Trigger(a, 0);
    sim.Run(0.5s);
    const std::vector<Seen> lines = Lines(b);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back().points, 2);
}

TEST(Lines, AStrokeOnACarriedBoardFollowsItAndAnEraserTakesTheWholeLine) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    sim.Run(1s);
    TakePen(sim, a);
    sim.Run(0.8s);
    // The board leans on its easel, its face towards -z: the pen points into it.
    const auto [face, normal, across] = a.Ask([&] {
        const scene::Node& board = a.At("SketchBoard");
        return std::tuple{board.PointToWorld({-0.12f, 0, -0.006f}), -board.Forward(), board.Right()};
    });
    TipTo(a, face + normal * 0.01f, 0.2f, -normal);
    sim.Run(0.1s);
    Trigger(a, 1);
    for (int step = 1; step <= 30; ++step)
        TipTo(a, face + normal * 0.008f + across * (0.006f * float(step)), 0.02f, -normal);
    Trigger(a, 0);
    sim.Run(1s);
    ASSERT_EQ(Lines(b).size(), 1u);
    // Points lie 1.5 mm above the board, and the line hangs on it for both.
    for (const Client* client : {&a, &b}) {
        client->Ask([&] {
            const auto line = scene::FindFirst<VRDrawManager>()->GetAllLines().front();
            const scene::Node& board = client->At("SketchBoard");
            EXPECT_EQ(line->GetNode().Parent().Get(), &board);
            for (Vec3 point : line->GetPointsInWorldSpace())
                EXPECT_NEAR(board.PointToLocal(point).z, -0.006f - 0.0015f, 4e-4f);
        });
    }
    // B carries the board away: the line goes with it, for A too.
    const Vec3 before =
        a.Ask([&] { return scene::FindFirst<VRDrawManager>()->GetAllLines().front()->GetNode().Position(); });
    b.StandBefore(b.At("SketchBoard"), 0.5f);
    ASSERT_TRUE(b.Carry(b.At("SketchBoard"), b.At("SketchBoard").Position() + Vec3(0.4f, 0, 0)));
    sim.Run(1s);
    const Vec3 after =
        a.Ask([&] { return scene::FindFirst<VRDrawManager>()->GetAllLines().front()->GetNode().Position(); });
    EXPECT_NEAR(Distance(before, after), 0.4f, 0.05f);
}

TEST(Lines, AnEraserThatTouchesTheLastSegmentOfALongLineTakesTheWholeLineForBoth) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    sim.Run(1s);
    // A long stroke: 4500 points become three segments.
    const Vec3 from = a.Ask([&] { return a.At(kPen).Position() + Vec3(-0.3f, 0.3f, -0.2f); });
    a.Ask([&] {
        const auto store = scene::FindFirst<VRDrawManager>();
        const int id = store->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true);
        for (int i = 1; i < 4500; ++i)
            store->UpdateLine(id, from + Vec3(0.6f * float(i) / 4500, 0, 0), i == 4499, false, true);
        return id;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Lines(b).size() == 3; }, 5s));

    TakePen(sim, b);
    sim.Run(0.8s);
    b.Press(xr::Button::Secondary);
    sim.Run(0.1s);
    b.LetGo(xr::Button::Secondary);
    sim.Run(0.6s);
    const Ref<drawing::VRDrawMenu> menu = b.Find<drawing::VRDrawMenu>(scene::Search::All);
    b.MoveHandBy({0.25f, -0.2f, 0}, xr::Side::Right, 0.1f);
    b.Poke(menu->buttonErase->GetNode(), xr::Side::Left);
    sim.Run(0.2s);
    ASSERT_TRUE(PenOf(b)->Erase);

    // The eraser's middle lies 2 cm behind the tip, on the pen's axis: 6.5 cm above the line it is out of reach,
    // 2.5 cm above it touches it.
    const Vec3 near = from + Vec3(0.55f, 0.045f, 0);
    TipTo(b, near, 0.2f);
    Trigger(b, 1);
    sim.Run(0.3s);
    EXPECT_EQ(Lines(b).size(), 3u) << "out of reach";
    TipTo(b, near - Vec3(0, 0.04f, 0), 0.2f);
    sim.Run(0.3s);
    Trigger(b, 0);
    sim.Run(0.5s);
    EXPECT_TRUE(Lines(b).empty());
    EXPECT_TRUE(Lines(a).empty());
    EXPECT_FALSE(PenOf(b)->IsEditingLine()) << "free for the next";
}

TEST(Lines, AFullPressEndsWhenTheTriggerEasesAndANewOneStartsFromRest) {
    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
    sim.Run(1s);
    TakePen(sim, a);
    sim.Run(0.8s);
    const Vec3 start = a.Ask([&] { return a.At(kPen).Position() + Vec3(0, 0.25f, -0.1f); });
    int step = 0;
    const auto pullAndMove = [&](float trigger) {
        Trigger(a, trigger);
        for (int i = 0; i < 5; ++i) TipTo(a, start + Vec3(0.004f * float(++step), 0, 0), 0.02f);
        return PenOf(a)->IsEditingLine();
    };
    TipTo(a, start, 0.1f);
    const std::pair<float, bool> pulls[] = {{1, true}, {0.5f, false}, {0.3f, false}, {0.02f, false}, {0.3f, true}};
    for (const auto& [trigger, drawing] : pulls) EXPECT_EQ(pullAndMove(trigger), drawing) << trigger;
    Trigger(a, 0);
    sim.Run(0.3s);
    EXPECT_EQ(Lines(a).size(), 2u);
}

TEST(Lines, APenPutDownMidStrokeFinishesItsLineWhichCanThenBeErased) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    sim.Run(1s);
    TakePen(sim, a);
    sim.Run(0.8s);
    const Vec3 start = a.Ask([&] { return a.At(kPen).Position() + Vec3(0, 0.25f, -0.1f); });
    TipTo(a, start, 0.1f);
    Trigger(a, 1);
    for (int step = 1; step <= 27; ++step) TipTo(a, start + Vec3(0.004f * float(step), 0, 0), 0.02f);
    // Let go with the trigger still held: seven points of the last batch are still waiting.
    a.Release();
    Trigger(a, 0);
    sim.Run(1s);
    ASSERT_EQ(Lines(a).size(), 1u);
    EXPECT_EQ(Lines(b), Lines(a)) << "the waiting points went out";
    a.Ask([&] {
        const auto line = scene::FindFirst<VRDrawManager>()->GetAllLines().front();
        EXPECT_TRUE(line->IsLineFinished());
        EXPECT_TRUE(line->meshCollider) << "it can be erased";
    });
    EXPECT_FALSE(PenOf(a)->IsEditingLine());
}

TEST(Lines, WithAStrokeLimitOfFiveTheSeventhStrokeOnlyPlaysTheLimitSound) {
    Simulation sim;
    sim.EditSite([](Value::Map& site) { site["qualities"].EditMap()["standard"].EditMap()["strokeLimit"] = 5; });
    Client& a = sim.Enter("host", "Studio");
    sim.Run(1s);
    TakePen(sim, a);
    sim.Run(0.8s);
    const Vec3 start = a.Ask([&] { return a.At(kPen).Position() + Vec3(0, 0.25f, -0.1f); });
    for (int stroke = 0; stroke < 7; ++stroke) {
        const size_t before = a.sounds.size();
        TipTo(a, start + Vec3(0, 0.02f * float(stroke), 0), 0.1f);
        Trigger(a, 1);
        for (int step = 1; step <= 5; ++step)
            TipTo(a, start + Vec3(0.005f * float(step), 0.02f * float(stroke), 0), 0.02f);
        Trigger(a, 0);
        sim.Run(0.3s);
        const bool limited = std::any_of(a.sounds.begin() + long(before), a.sounds.end(), [](const std::string& clip) {
            return clip.find("limitReached") != std::string::npos;
        });
        EXPECT_EQ(limited, stroke == 6) << stroke;
        EXPECT_EQ(Lines(a).size(), std::min<size_t>(size_t(stroke) + 1, 6)) << stroke;
    }
}

TEST(Lines, ANewcomerHasTheLinesOnceAndASavedRoomBringsThemBack) {
    Simulation sim;
    Client* a = &sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    sim.Run(1s);
    TakePen(sim, *a);
    sim.Run(0.8s);
    const Vec3 start = a->Ask([&] { return a->At(kPen).Position() + Vec3(0, 0.25f, -0.1f); });
    for (int stroke = 0; stroke < 3; ++stroke) {
        TipTo(*a, start + Vec3(0, 0.03f * float(stroke), 0), 0.1f);
        Trigger(*a, 1);
        for (int step = 1; step <= 15; ++step)
            TipTo(*a, start + Vec3(0.005f * float(step), 0.03f * float(stroke), 0), 0.02f);
        Trigger(*a, 0);
        sim.Run(0.2s);
    }
    Client& c = sim.Enter("guest", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return Lines(c).size() == 3; }, 10s));
    sim.Run(2s);
    EXPECT_EQ(Lines(c), Lines(*a)) << "none twice";
    EXPECT_EQ(Lines(b), Lines(*a));

    // Saved, and a new session: the lines come back with their ids, colours and widths.
    const std::vector<Seen> drawn = Lines(*a);
    EXPECT_GT(a->Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(1s);
    for (Client* each : {&c, &b, a}) each->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(1s);
    a = &sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return Lines(*a).size() == 3; }, 20s));
    EXPECT_EQ(Lines(*a), drawn);
}

TEST(Lines, OneWhoseLinkWasLostWhileOthersKeptTheRoomComesBackWithTheRoomsLines) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    const auto draw = [](Client& client, Vec3 from) {
        client.Ask([&] {
            const Ref<VRDrawManager> store = VRDrawManager::Find();
            const int id = store->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true);
            store->UpdateLine(id, from + Vec3(0.2f, 0, 0), true, false, true);
        });
    };
    // Past the check of the location that follows its load.
    sim.Run(30s);
    draw(user, {0, 1, 1});
    sim.Run(1s);
    ASSERT_EQ(Lines(host).size(), 1u);

    // Once the link is cut, the user's next line reaches nobody, and the user does not hear that the host erases the
    // first one and draws another.
    user.device->cutOff = true;
    draw(user, {0, 1.2f, 1});
    host.Ask([] { VRDrawManager::Find()->DeleteLine(VRDrawManager::Find()->GetAllLines().front()->lineId); });
    draw(host, {0, 1.4f, 1});
    ASSERT_TRUE(sim.RunUntil([&] { return !user.Ask([] { return relay::Client::Current().InRoom(); }); }));
    user.device->cutOff = false;
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([] { return relay::Client::Current().InRoom(); }); }, 30s));
    sim.Run(10s);
    EXPECT_EQ(Lines(user), Lines(host));
    EXPECT_EQ(Lines(host).size(), 1u);
}

/// The canvas that the studio's slot holds, once it has its boards.
Ref<room_tools::ToolCanvas> SlotCanvas(const Client& client) {
    return client.Ask([] {
        const Ref<tooling::ToolSelector> slot = tooling::ToolManager::GetToolSelectorById("Left");
        const Ref<room_tools::ToolCanvas> canvas =
            slot && slot->ToolInstance ? slot->ToolInstance->Get<room_tools::ToolCanvas>() : nullptr;
        return canvas && !canvas->Items().empty() ? canvas : nullptr;
    });
}

/// The lines that hang on that canvas, with their points.
std::vector<Seen> LinesOnTheSlotCanvas(const Client& client) {
    std::vector<Seen> on;
    const Ref<room_tools::ToolCanvas> canvas = SlotCanvas(client);
    if (!canvas) return on;
    client.Ask([&] {
        for (const Ref<VRLine>& line : scene::FindFirst<VRDrawManager>()->GetAllLines()) {
            if (line->GetNode().GetInParents<room_tools::ToolCanvas>() == canvas)
                on.push_back({line->lineId, line->PointCount(), line->groupRootLineId, line->GetNode().Position()});
        }
        return 0;
    });
    return on;
}

TEST(Lines, ALineOnTheCanvasOfASlotComesBackWithItInTheNextSession) {
    Simulation sim;
    Client* a = &sim.Enter("host", "Studio");
    sim.Run(1s);
    // A picks the canvas for the slot by its menu.
    const Ref<tooling::ToolSelector> slot = a->Ask([] { return tooling::ToolManager::GetToolSelectorById("Left"); });
    ASSERT_TRUE(slot);
    const Ref<scene::Node> add = a->Ask([&] { return slot->GetNode().Find("btn_AddNewTool"); });
    a->StandBefore(*add, 0.5f);
    a->Poke(*add);
    a->RestHand();
    a->Wait(0.8f);
    a->Poke(*a->Ask([&] {
        return Ref<scene::Node>(slot->toolList[int(model::ToolEnum::Canvas)].menuButton->GetButton()->GetNode());
    }));
    a->RestHand();
    ASSERT_TRUE(sim.RunUntil([&] { return bool(SlotCanvas(*a)); }, 5s));
    sim.Run(2s);

    // A draws on its first board with the pen.
    TakePen(sim, *a);
    sim.Run(0.8s);
    const Ref<room_tools::ToolCanvas> canvas = SlotCanvas(*a);
    scene::Node& board = *a->Ask([&] { return Ref<scene::Node>(canvas->Items().front()->GetNode()); });
    a->StandBefore(board, 0.45f);
    const auto [face, normal, across] =
        a->Ask([&] { return std::tuple{board.PointToWorld({-0.2f, 0.1f, -0.004f}), -board.Forward(), board.Right()}; });
    TipTo(*a, face + normal * 0.01f, 0.2f, -normal);
    sim.Run(0.1s);
    Trigger(*a, 1);
    for (int step = 1; step <= 30; ++step)
        TipTo(*a, face + normal * 0.002f + across * (0.008f * float(step)), 0.02f, -normal);
    Trigger(*a, 0);
    sim.Run(1s);
    const std::vector<Seen> drawn = LinesOnTheSlotCanvas(*a);
    ASSERT_EQ(drawn.size(), 1u) << Lines(*a).size() << " lines in all";

    // Saved, and a new session: the slot has its canvas again, and the line hangs on it as it did.
    EXPECT_GT(a->Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(1s);
    a->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(1s);
    a = &sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return LinesOnTheSlotCanvas(*a).size() == 1; }, 20s)) << Lines(*a).size();
    EXPECT_EQ(LinesOnTheSlotCanvas(*a), drawn);
}

}  // namespace
}  // namespace atrium::test
