/*
 * Follows a row of boards that slides sideways to show the selected one, in several simulated
 * clients. The selected index, currentSelectedCanvas, ties it together: it decides the row's
 * offset and which board is visible, and it is what a newcomer and a later session must receive.
 * The first test changes it with the next button, the second through SetConfig and a remote call
 * with values outside the row.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/theme/Theme.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using room_tools::CanvasItem;
using room_tools::ToolCanvas;

// Board i stands at x = -2.12 * i within the row, so the row itself moves to +2.12 * i to show it:
// 2.12 for board 1.
float RowAt(Client& user) {
    return user.Ask([&] { return user.Find<ToolCanvas>()->canvasContainer->LocalPosition().x; });
}

bool Shows(Client& user, int board) {
    return user.Ask([&] { return user.Find<ToolCanvas>()->Items().at(board)->IsVisible(); });
}

TEST(Canvas, NextSlidesTheRowForEverybodyAndANewcomerGetsTheSameBoard) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    sim.Run(0.5s);
    host.Use();
    const Ref<ToolCanvas> canvas = host.Find<ToolCanvas>();
    ASSERT_GE(canvas->Items().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(canvas->Items()[i]->GetNode().LocalPosition().x, -2.12f * float(i), 1e-4f);
    for (Client* each : {&host, &user}) {
        EXPECT_TRUE(Shows(*each, 0));
        EXPECT_FALSE(Shows(*each, 1));
    }
    // Something on the first board, as a drawn line is: it hides with the board.
    host.Use();
    scene::Node& mark = canvas->Items()[0]->GetNode().AddChild("Mark");
    // The mark is put on the host's copy alone, so it is checked there alone.
    graphics::theme::AddBlock(mark, "Look", {0.1f, 0.1f, 0.01f}, graphics::theme::Matte(graphics::theme::kAmber));

    scene::Node& next = canvas->buttonNext->GetNode();
    host.StandBefore(next, 0.45f);
    host.Poke(next);
    sim.Run(0.5s);
    // Halfway, the boards are smaller.
    host.Use();
    const float half = canvas->Items()[1]->GetNode().LocalScale().x;
    // Strictly between the limits, as the incoming board is still growing. At the end of the slide
    // it is back at 1.
    EXPECT_GT(half, 0.01f);
    EXPECT_LT(half, 1);
    sim.Run(1s);
    for (Client* each : {&host, &user}) {
        EXPECT_NEAR(RowAt(*each), 2.12f, 1e-3f) << each->Profile();
        EXPECT_FALSE(Shows(*each, 0));
        EXPECT_TRUE(Shows(*each, 1));
    }
    host.Use();
    EXPECT_FALSE(mark.GetInChildren<graphics::Renderer>(scene::Search::All)->IsEnabled());
    EXPECT_NEAR(canvas->Items()[1]->GetNode().LocalScale().x, 1, 1e-3f);

    Client& newcomer = JoinStudio(sim, "admin");
    EXPECT_TRUE(sim.RunUntil(
        [&] { return newcomer.Ask([&] { return newcomer.Find<ToolCanvas>()->currentSelectedCanvas; }) == 1; }, 5s));
    sim.Run(1.5s);
    EXPECT_NEAR(RowAt(newcomer), 2.12f, 1e-3f);
    EXPECT_TRUE(Shows(newcomer, 1));

    // Saved and left by all: the room's next session opens on the same board.
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(2s);
    for (Client* each : {&newcomer, &user, &host}) each->Kill();
    // With the three clients gone and this time passed, the next one must get its board from the
    // saved session and not from a peer still in the room.
    sim.Run(30s);
    Client& again = JoinStudio(sim, "host");
    sim.Run(1.5s);
    EXPECT_EQ(again.Ask([&] { return again.Find<ToolCanvas>()->currentSelectedCanvas; }), 1);
    EXPECT_TRUE(Shows(again, 1));
    EXPECT_NEAR(RowAt(again), 2.12f, 1e-3f);
}

TEST(Canvas, ASavedOrReceivedPositionOutsideTheRowIsNotTaken) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    host.Use();
    const Ref<ToolCanvas> canvas = host.Find<ToolCanvas>();
    canvas->SetConfig({7});
    EXPECT_EQ(canvas->currentSelectedCanvas, 0);
    canvas->SetConfig({-3});
    EXPECT_EQ(canvas->currentSelectedCanvas, 0);
    canvas->SetConfig({"two"});
    EXPECT_EQ(canvas->currentSelectedCanvas, 0);
    // A valid index is taken, which shows that the refusals above are not just SetConfig doing
    // nothing.
    canvas->SetConfig({2});
    EXPECT_EQ(canvas->currentSelectedCanvas, 2);
    canvas->SetConfig({0});
    EXPECT_EQ(canvas->GetConfig().AsArray().at(0).AsInt32(), 0);

    // Previous on the first board does nothing; a peer's position beyond the row is ignored.
    canvas->Previous();
    // A call to All also reaches its sender, so the host, alone in the room, handles the 9 itself.
    canvas->GetView()->Call(relay::Target::All, "_selectCanvas", 9);
    // As long as a whole slide is given in the other test, so a wrongly started one would show in
    // the row's position.
    sim.Run(1.5s);
    host.Use();
    EXPECT_EQ(canvas->currentSelectedCanvas, 0);
    EXPECT_NEAR(RowAt(host), 0, 1e-4f);
}

}  // namespace
}  // namespace atrium::test
