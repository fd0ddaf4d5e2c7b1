// The working day's steps with the room's things: the ball, the vase and the grid.
#include <thread>

#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/journeys/desktop/Desks.h"
#include "tests/puppet/Puppet.h"
#include "tools/room_tools/grid/SpaceGridControl.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/templates/SnapTools.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// A box of so many pixels each way about a pixel, on the screen.
std::pair<Vec2, Vec2> Around(Vec2 pixel, Vec2 reach) {
    return {glm::max(pixel - reach, Vec2(0)), glm::min(pixel + reach, Vec2(1280, 720))};
}

/// The snapping table's vase, rather than one taken from a list.
Ref<scene::Node> VaseOf(const Client& twin) {
    return twin.Ask([] {
        for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
            if (each->model && each->model->name == objects::kVaseModel) return each->model->FindDeep("Look");
        return Ref<scene::Node>();
    });
}

/// What of a node the twin sees from where it stands: where its view changes without the node.
Picture::Change SeenOf(Client& twin, Simulation& sim, scene::Node& node, Vec2 from = {0, 0}, Vec2 to = {1280, 720}) {
    const Picture with = PictureOf(twin);
    twin.Ask([&] { node.SetActive(false); });
    sim.Run(0.2s);
    const Picture without = PictureOf(twin);
    twin.Ask([&] { node.SetActive(true); });
    sim.Run(0.2s);
    return with.ChangeFrom(without, from, to);
}

/// Where the twin stood before it went with the third, with the host.
Vec3 twinEntered;

/// Puts the twin where it stood.
void PutTheTwinAt(const Client& twin, Vec3 area) {
    twin.Ask([&] {
        toolkit::Rig::PlayArea()->SetPosition(area);
        return 0;
    });
}

/// The host and the user turn by so many pixels, the third, whose hands the twin guides, comes back to where it
/// entered by way of the lobby, and all look at the point ahead.
void LookAheadAndComeHome(WorkingDay& day, BothHands& hands, Vec2 turn, Vec3 ahead) {
    Client& twin = day.hostTwin;
    for (RealApp* app : {&day.desks.host, &day.desks.user}) {
        app->display.MoveMouse(kOverhead);
        LookBy(*app, turn);
        app->display.MoveMouse(kAway);
    }
    ASSERT_NO_FATAL_FAILURE(ComeBackByTheLobby(day, day.desks.third, hands));
    ASSERT_LT(Distance(FeetOf(twin), ProjectOnPlane(twinEntered, kUp)), 0.05f) << "The third came back elsewhere";
    hands.MoveMouse(kOverhead);
    hands.Look(DragToLookAt(twin, ahead));
    hands.MoveMouse(kAway);
    for (RealApp* app : day.apps) LookAsTheTwinDoes(*app, twin);
}

}  // namespace

void HandTheBallToTheHost(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp &third = day.desks.third, &host = day.desks.host, &user = day.desks.user;
    BothHands hands(third, day.desks.sim, twin);
    const Ref<scene::Node> ball = twin.Ask([] { return scene::FindNode("Window Ball"); });
    ASSERT_TRUE(ball);
    const Vec3 seat = twin.Ask([&] { return ball->Position(); });
    const Vec3 home = twin.Ask([] { return scene::FindNode("SpawnPoint")->Position(); });
    twinEntered = twin.Ask([] { return toolkit::Rig::PlayArea()->Position(); });
    const Vec3 ahead = AheadOf(twin);
    // The boards behind the entrance hide the window seat from where they came in; from a little aside, the seat and
    // the host are both in view. The ball is to come down before the host, on the third's side.
    const Vec3 aside{-3.3f, 0, -4.4f};
    const Vec3 landing = home + Normalized(aside - home) * 1.3f;
    // The host and the user, who stand together, look down there.
    const Vec2 toLanding = DragToLookAt(twin, landing);
    for (RealApp* app : {&host, &user}) {
        app->display.MoveMouse(kOverhead);
        LookBy(*app, toLanding);
        app->display.MoveMouse(kAway);
    }

    // The third goes aside, and looks between the seat and the host.
    TeleportAndStand(third, hands, twin, aside);
    ASSERT_LT(Distance(FeetOf(twin), aside), 0.1f) << "The third landed elsewhere";
    hands.MoveMouse(kOverhead);
    hands.Look(DragToLookAt(twin, (seat + landing) / 2.f));
    hands.MoveMouse(kAway);
    LookAsTheTwinDoes(third, twin);

    // It takes the ball with the right button, lifts it off the seat, pushes it out a little with the wheel, carries
    // it over to half a metre above the landing, and lets go there: it comes down before the host. (A release in the
    // frame of a mouse move throws nothing, and one a frame later throws it as far as the frames were long, which the
    // real apps' are not alike from one run to the next.)
    const auto [seenFrom, seenTo] = Around({640, 360}, {220, 170});
    std::vector<Picture> bare;
    for (RealApp* app : {&host, &user}) bare.push_back(app->AwaitStill(seenFrom, seenTo));
    const Vec2 onSeat = twin.Ask([&] { return PixelOf(*ball); });
    const Vec2 over = twin.Ask([&] { return ScreenPoint(landing + Vec3(0, 0.5f, 0)); });
    third.AwaitStill(onSeat - Vec2(30), onSeat + Vec2(30));
    hands.MoveMouse(onSeat);
    hands.PressButton(3);
    hands.MoveMouse(onSeat + (over - onSeat) / 4.f);
    // Off the seat: pushed out there, it would be pushed into the seat and the window.
    hands.Wheel(2);
    for (int i = 2; i <= 4; ++i) hands.MoveMouse(onSeat + (over - onSeat) * float(i) / 4.f);
    hands.Wait(1s);
    std::vector<Picture> held;
    for (RealApp* app : {&host, &user}) held.push_back(app->AwaitStill(seenFrom, seenTo));
    hands.ReleaseButton(3);
    hands.MoveMouse(kAway);

    // Once it lies still on the floor before the host, the host takes it up there with the right button: where the
    // host's view differs from the one before the ball came, which the ball held in the air would take in too.
    const auto fell = [&](const Picture& shot) { return shot.ChangeFrom(held[0], seenFrom, seenTo).share > 0.003f; };
    host.display.AwaitShot(fell, 1min);
    const Picture::Change lies = host.AwaitStill(seenFrom, seenTo).ChangeFrom(bare[0], seenFrom, seenTo);
    ASSERT_GT(lies.share, 0.003f) << "The host sees no ball come down before it";
    const Vec2 onFloor = lies.middle;
    const auto [upFrom, upTo] = Around(onFloor - Vec2(0, 80), {170, 150});
    const auto [thirdsFrom, thirdsTo] = Around(twin.Ask([&] { return ScreenPoint(landing); }), {170, 170});
    const Picture hostDown = host.AwaitStill(upFrom, upTo), userDown = user.AwaitStill(upFrom, upTo),
                  thirdDown = third.AwaitStill(thirdsFrom, thirdsTo);
    const auto frames = [&] { std::this_thread::sleep_for(std::max(Seconds(1), 4 * host.FrameTime())); };
    host.display.MoveMouse(onFloor);
    frames();
    host.display.PressButton(3);
    frames();
    frames();
    for (int i = 1; i <= 2; ++i) {
        host.display.MoveMouse(onFloor - Vec2(0, 60.f * float(i)));
        frames();
    }

    // All three see it come up in the host's hand.
    const auto comesUp = [](RealApp& app, const Picture& down, Vec2 from, Vec2 to) {
        const auto up = [&](const Picture& shot) { return shot.ChangeFrom(down, from, to).share > 0.01f; };
        EXPECT_TRUE(up(app.display.AwaitShot(up, 1min))) << app.Profile() << " does not see the host take the ball";
    };
    comesUp(host, hostDown, upFrom, upTo);
    comesUp(user, userDown, upFrom, upTo);
    comesUp(third, thirdDown, thirdsFrom, thirdsTo);

    // The host puts it down where it took it, and the host and the user look ahead again. The third comes back to
    // where it entered, where they stand, by way of the lobby: an arc aimed there lands out of their personal space.
    host.display.MoveMouse(onFloor);
    frames();
    host.display.ReleaseButton(3);
    frames();
    ASSERT_NO_FATAL_FAILURE(LookAheadAndComeHome(day, hands, -toLanding, ahead));
}

void SetTheVaseOnTheTable(WorkingDay& day) {
    // The twin guides the third's hands.
    Client& twin = day.hostTwin;
    RealApp &third = day.desks.third, &host = day.desks.host, &user = day.desks.user;
    Simulation& sim = day.desks.sim;
    BothHands hands(third, sim, twin);
    const Ref<scene::Node> vase = VaseOf(twin);
    ASSERT_TRUE(vase);
    // A free place of the round table by the windows, a few metres away.
    const Vec3 spot = twin.Ask([&] { return twin.At("Physics Table").Position(); }) + Vec3(-0.25f, 0.74f, -0.3f);
    const Vec3 between = (twin.Ask([&] { return vase->Position(); }) + spot) / 2.f;
    const Vec3 ahead = AheadOf(twin);
    const Vec3 thirdStands = twin.Ask([] { return toolkit::Rig::PlayArea()->Position(); });

    // All turn to the snapping table and the round one, where they stand.
    PutTheTwinAt(twin, twinEntered);
    sim.Run(0.5s);
    const Vec2 turn = DragToLookAt(twin, between);
    LookTogether(day, hands, third, turn);
    const auto boxOfTheSpot = [&] {
        return Around(twin.Ask([&] { return ScreenPoint(spot + Vec3(0, 0.12f, 0)); }), {70, 60});
    };
    const std::pair<Vec2, Vec2> fromSpawn = boxOfTheSpot();
    std::vector<Picture> bare;
    for (RealApp* app : {&host, &user}) bare.push_back(app->AwaitStill(fromSpawn.first, fromSpawn.second));
    PutTheTwinAt(twin, thirdStands);
    sim.Run(0.5s);

    // The weather's stand hides the vase from there. The third goes a little nearer the round table, to where it sees
    // the vase best with the round table beside it, looking between the two: the twin tries a few places on its own,
    // and sees the vase where its view changes without it.
    const Vec3 looked = AheadOf(twin);
    scene::Node& table = twin.At("Physics Table");
    const auto vaseInSight = [&] {
        const Vec2 put = twin.Ask([&] { return ScreenPoint(spot); });
        const bool onScreen =
            glm::all(glm::greaterThan(put, Vec2(80))) && glm::all(glm::lessThan(put, Vec2(1200, 640)));
        if (!onScreen || SeenOf(twin, sim, table, put - Vec2(6), put + Vec2(6)).share < 0.5f) return Picture::Change();
        // Only about the vase: the screens beyond it may play.
        const Vec2 pixel = twin.Ask([&] { return PixelOf(*vase); });
        return SeenOf(twin, sim, *vase, pixel - Vec2(60), pixel + Vec2(60));
    };
    Vec3 best;
    float most = 0;
    std::string tried;
    for (const Vec3& standpoint : {Vec3(0.3f, 0, -3.7f), Vec3(0.9f, 0, -3.6f), Vec3(-0.3f, 0, -3.8f)}) {
        PutTheTwinAt(twin, standpoint);
        sim.Run(0.3s);
        TurnTwinToward(sim, twin, between);
        const float seen = vaseInSight().share;
        tried += fmt::format(" ({:.1f}, {:.1f}): {:.3f}", standpoint.x, standpoint.z, seen);
        if (seen > std::max(most, 0.02f)) std::tie(best, most) = std::pair(standpoint, seen);
    }
    PutTheTwinAt(twin, thirdStands);
    sim.Run(0.3s);
    TurnTwinToward(sim, twin, looked);
    ASSERT_GT(most, 0) << "The third finds no place where the vase and the round table are in sight";
    TeleportAndStand(third, hands, twin, best);
    hands.MoveMouse(kOverhead);
    hands.Look(DragToLookAt(twin, between));
    hands.MoveMouse(kAway);
    LookAsTheTwinDoes(third, twin);
    const Picture::Change vaseSeen = vaseInSight();
    ASSERT_TRUE(vaseSeen.share > 0.02f || Kept(PictureOf(twin), "twin-vase-unseen") ||
                Kept(third.display.Shot(), "third-vase-unseen"))
        << "The third landed where the vase is out of sight; seen" << tried;
    const std::pair<Vec2, Vec2> fromThirds = boxOfTheSpot();
    bare.push_back(third.AwaitStill(fromThirds.first, fromThirds.second));

    // The third takes the vase from its table with the right button where it sees it, pushes it out with the wheel
    // beyond the round table, and carries it over there: it comes to lie on what is under the cursor. It presses it
    // on with the left button and lets go.
    const Vec2 take = vaseSeen.middle, put = twin.Ask([&] { return ScreenPoint(spot); });
    const auto [toVase, toSpot] = twin.Ask([&] {
        const Vec3 eyes = toolkit::Rig::Head()->Position();
        return std::pair(Distance(eyes, vase->Position()), Distance(eyes, spot));
    });
    const int notches = std::max(0, int(std::ceil(std::log(1.3f * toSpot / toVase) / std::log(1.12f))));
    // Taken, the vase comes up a little with the cursor, and the view stays as it was. A hand that took nothing looks
    // instead, as when the app's frames came too slowly for the turn: it lets go, and takes it again, as a user would.
    const auto [nearFrom, nearTo] = Around(take, {40, 40});
    constexpr Vec2 kViewFrom{160, 40}, kViewTo{1120, 240};
    bool taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
        const Picture standing = third.AwaitStill(nearFrom, nearTo), view = third.display.Shot();
        hands.MoveMouse(take);
        hands.PressButton(3);
        hands.MoveMouse(take - Vec2(0, 30));
        const Picture lifted = third.AwaitStill(nearFrom, nearTo);
        taken = glm::length(ShiftBetween(view, lifted, kViewFrom, kViewTo, 60)) < 2 &&
                lifted.ChangeFrom(standing, nearFrom, nearTo).share > 0.05f;
        if (taken) break;
        Kept(lifted, fmt::format("third-vase-untaken-{}", attempt));
        hands.ReleaseButton(3);
        hands.MoveMouse(kAway);
        LookAsTheTwinDoes(third, twin);
    }
    ASSERT_TRUE(taken) << "The third's hand never takes the vase";
    if (notches > 0) hands.Wheel(notches);
    for (int i = 1; i <= 4; ++i) hands.MoveMouse(take + (put - take) * float(i) / 4.f);
    hands.PressButton(1);
    hands.ReleaseButton(3);
    hands.ReleaseButton(1);
    hands.MoveMouse(kAway);

    // All three see it stand there.
    RealApp* const seers[] = {&host, &user, &third};
    const std::pair<Vec2, Vec2> boxes[] = {fromSpawn, fromSpawn, fromThirds};
    std::vector<Picture> placed;
    for (size_t i = 0; i < 3; ++i) {
        RealApp& app = *seers[i];
        const auto [from, to] = boxes[i];
        const auto stands = [&](const Picture& shot) { return shot.ChangeFrom(bare[i], from, to).share > 0.04f; };
        const Picture shown = app.display.AwaitShot(stands, 1min);
        EXPECT_TRUE(stands(shown) || Kept(shown, app.Profile() + "-no-vase"))
            << app.Profile() << " sees no vase on the table";
        placed.push_back(app.AwaitStill(from, to));
    }

    // The host and the user look ahead again, and the third comes back to where they stand by way of the lobby.
    ASSERT_NO_FATAL_FAILURE(LookAheadAndComeHome(day, hands, -turn, ahead));

    // After the restart it stands there still, for everybody. All come back on the spawn point, and see it as the
    // host saw it then.
    const auto [from, to] = fromSpawn;
    day.afterRestart.push_back([&day, turn, bare = bare[0], placed = placed[0], from, to] {
        for (size_t i = 0; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            app.display.MoveMouse(kOverhead);
            LookBy(app, turn);
            app.display.MoveMouse(kAway);
            const Picture seen = app.AwaitStill(from, to);
            EXPECT_LT(seen.DistanceTo(placed, from, to), seen.DistanceTo(bare, from, to))
                << app.Profile() << " finds the round table without the vase";
            app.display.MoveMouse(kOverhead);
            LookBy(app, -turn);
            app.display.MoveMouse(kAway);
        }
    });
}

void SetTheGrid(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    const Ref<room_tools::SpaceGridMenu> menu =
        twin.Ask([] { return scene::FindFirst<room_tools::SpaceGridMenu>(scene::Search::All); });
    ASSERT_TRUE(menu);
    const auto pixelOf = [&](Ref<interaction::Button> room_tools::SpaceGridMenu::* button) {
        return twin.Ask([&] { return PixelOf(((*menu).*button)->GetNode()); });
    };

    // The screens' stands hide the grid's menu from where they came in, and "Stand 1" from the way to it: the host
    // goes up to it from beside that stand, makes the cells larger three times, and lays what snaps on the grid's
    // plane.
    const Vec3 atMenu = twin.Ask([&] { return Vec3(menu->GetNode().Position()); });
    constexpr Vec3 kBesideTheStand{4.5f, 0, -2.5f};
    TeleportAndStand(host, day.hands, twin, kBesideTheStand);
    ASSERT_LT(Distance(FeetOf(twin), kBesideTheStand), 0.1f) << "The host landed elsewhere";
    day.hands.MoveMouse(kOverhead);
    day.hands.Look(DragToLookAt(twin, atMenu - Vec3(0, 0.3f, 0)));
    day.hands.MoveMouse(kAway);
    LookAsTheTwinDoes(host, twin);
    const auto [from, to] = Around(pixelOf(&room_tools::SpaceGridMenu::togglePlaneSnapping), {24, 24});
    const Picture unset = host.AwaitStill(from, to);
    for (const char* cells : {"0.10", "0.15", "0.20"}) {
        PressWhenShown(host, day.hands, pixelOf(&room_tools::SpaceGridMenu::plusSnapDistanceButton));
        day.hands.MoveMouse(kAway);
        host.Await(std::string("Grid settings: cells of ") + cells + " m");
    }
    PressWhenShown(host, day.hands, pixelOf(&room_tools::SpaceGridMenu::togglePlaneSnapping));
    day.hands.MoveMouse(kAway);

    // Everybody's grid has them, and the host's menu shows plane snapping on.
    constexpr std::string_view kSet = "Grid settings: cells of 0.20 m, plane snapping on";
    for (RealApp* app : day.apps) app->Await(kSet, 1min);
    const auto shown = [&](const Picture& shot) { return shot.ChangeFrom(unset, from, to).share > 0.05f; };
    EXPECT_TRUE(shown(host.display.AwaitShot(shown, 1min))) << "The host sees the menu unchanged";

    // The host comes back to where it entered, where the others stand, by way of the lobby, and looks as it did.
    ASSERT_NO_FATAL_FAILURE(ComeBackByTheLobby(day));

    // The room gives them back to everyone who comes again, whether before or after the room's view has come.
    day.afterRestart.push_back([&day, kSet] {
        for (RealApp* app : day.apps) {
            const auto end = std::chrono::steady_clock::now() + 1min;
            while (!app->Has(kSet) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(0.5s);
            EXPECT_TRUE(app->Has(kSet)) << app->Profile() << " finds the grid as it was at first";
        }
    });
}

}  // namespace atrium::test
