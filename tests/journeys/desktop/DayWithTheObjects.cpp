// The working day's steps with the room's things: the ball, the vase and the grid.
#include <thread>

#include "platform/physics/Queries.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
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

/// Where the amber ball is on the screen: the middle of the largest patch of its colour that differs from a picture
/// where it was elsewhere. (A hand's skin, which is near it, is bluer.) The whole screen is looked over, for a ball in
/// flight goes far from one frame to the next.
std::optional<Vec2> BallIn(const Picture& shot, const Picture& before) {
    constexpr int kStep = 2;
    const int columns = shot.width / kStep, rows = shot.height / kStep;
    std::vector<uint8_t> amber(size_t(columns) * size_t(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t at = (size_t(row * kStep) * size_t(shot.width) + size_t(column * kStep)) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
            const int change =
                std::abs(r - before.rgb[at]) + std::abs(g - before.rgb[at + 1]) + std::abs(b - before.rgb[at + 2]);
            amber[size_t(row * columns + column)] =
                r > 110 && b * 10 < r * 4 && g * 10 > r * 5 && g * 10 < r * 8 && change > 60;
        }
    }
    // The patches, by a walk over their neighbours.
    Vec2 best{0};
    size_t largest = 0;
    std::vector<int> open;
    for (int start = 0; start < columns * rows; ++start) {
        if (!amber[size_t(start)]) continue;
        amber[size_t(start)] = 0;
        open.assign(1, start);
        Vec2 sum{0};
        size_t count = 0;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            sum += Vec2(float(at % columns), float(at / columns));
            ++count;
            for (const int next : {at - 1, at + 1, at - columns, at + columns}) {
                const bool beside = next >= 0 && next < columns * rows &&
                                    (next / columns == at / columns || next % columns == at % columns);
                if (beside && amber[size_t(next)]) {
                    amber[size_t(next)] = 0;
                    open.push_back(next);
                }
            }
        }
        if (count > largest) {
            largest = count;
            best = sum / float(count) * float(kStep);
        }
    }
    return largest >= 6 ? std::optional(best) : std::nullopt;
}

/// Watches the app's frames for the ball in flight, and clicks on it with the right button where the first frame that
/// shows it under way has it: the hand goes after it and closes on it in the air. Once the hand holds it, the ball
/// comes to rest by the cursor, and comes along when the cursor moves. Gives where it is held then, or says why not.
std::optional<Vec2> CatchInTheAir(RealApp& app, const Picture& before, Seconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto fails = [&](const std::string& why, const Picture& shot) {
        ADD_FAILURE() << why;
        Kept(shot, app.Profile() + "-misses-the-ball");
        return std::nullopt;
    };
    std::optional<Vec2> earlier, pressed;
    Picture last = app.display.Shot();
    for (const auto end = Clock::now() + limit; Clock::now() < end && !pressed;) {
        Picture shot = app.display.Shot();
        if (shot.rgb == last.rgb) {
            std::this_thread::sleep_for(2ms);
            continue;
        }
        last = std::move(shot);
        const std::optional<Vec2> ball = BallIn(last, before);
        // Under way: it moved since the frame before.
        if (ball && earlier && glm::distance(*ball, *earlier) > 4) pressed = ball;
        earlier = ball;
    }
    if (!pressed) return fails("It never sees the ball fly", last);
    app.display.MoveMouse(*pressed);
    app.display.PressButton(3);
    const auto frames = [&](int count) {
        std::this_thread::sleep_for(std::max(Seconds(0.2), count * app.FrameTime()));
    };
    // A body that physics brings to the hand swings in behind it: it is held once it comes to rest by the cursor. On
    // the way, it comes no lower than a little above the floor, which lies below the screen there.
    std::optional<Vec2> then;
    bool rests = false;
    float lowest = pressed->y;
    for (const auto until = Clock::now() + std::max(Seconds(3), 16 * app.FrameTime());
         !rests && Clock::now() < until;) {
        frames(2);
        last = app.display.Shot();
        const std::optional<Vec2> now = BallIn(last, before);
        rests = then && now && glm::distance(*then, *now) < 6 && glm::distance(*now, *pressed) < 150;
        if (now) lowest = std::max(lowest, now->y);
        then = now;
    }
    if (!rests) return fails("The ball never comes to rest by the cursor", last);
    if (lowest > 0.9f * float(last.height))
        return fails("The ball came down to the floor before the hand held it", last);
    // It is in the hand if it comes along when the cursor moves. (A miss holds the button on nothing, which a move of
    // the mouse would turn the view with.)
    app.display.MoveMouse(*pressed - Vec2(0, 60));
    frames(4);
    last = app.display.Shot();
    const std::optional<Vec2> moved = BallIn(last, before);
    if (!moved || moved->y > then->y - 30) return fails("The ball does not come along with the cursor", last);
    return moved;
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

void ThrowTheBallToTheHost(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp &third = day.desks.third, &host = day.desks.host, &user = day.desks.user;
    BothHands hands(third, day.desks.sim, twin);
    const Ref<scene::Node> ball = twin.Ask([] { return scene::FindNode("Window Ball"); });
    ASSERT_TRUE(ball);
    const Vec3 seat = twin.Ask([&] { return ball->Position(); });
    twinEntered = twin.Ask([] { return toolkit::Rig::PlayArea()->Position(); });
    const Vec3 ahead = AheadOf(twin);
    const Vec3 hostEyes = twin.Ask([] { return toolkit::Rig::Head()->Position(); });
    // The boards behind the entrance hide the window seat from where they came in; from a few metres aside, the seat
    // and the host are both in view.
    const Vec3 aside{-3.3f, 0, -2.6f};
    const Vec3 thirdEyes = aside + Vec3(0, hostEyes.y - twinEntered.y, 0);

    // The third is to throw it from a place in the air that both see, with room above it, and above it in the host's
    // sight. The hand throws across the view: best where the third's view of that place is square to the host's. Of
    // such places beside the seat for the third, the one from which it throws most toward the host.
    const auto clear = [&](Vec3 from, Vec3 to) {
        return twin.Ask([&] {
            const physics::Filter solid{physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer) &
                                            ~scene::MaskOf(scene::layer::kLocalAvatar),
                                        physics::Triggers::Ignore};
            return !physics::Linecast(from, to, solid);
        });
    };
    const Vec3 fromThird = Normalized(ProjectOnPlane(hostEyes - thirdEyes, kUp));
    const Vec3 toSeat = Normalized(ProjectOnPlane(seat - thirdEyes, kUp));
    std::optional<Vec3> tossed;
    float toward = 0;
    for (const float turn : {-75.f, -60.f, -45.f, -30.f, -15.f, 15.f, 30.f, 45.f, 60.f, 75.f}) {
        for (const float away : {1.8f, 2.2f, 2.6f}) {
            const Vec3 place = thirdEyes + AngleAxis(turn, kUp) * fromThird * away - Vec3(0, 0.2f, 0);
            const Vec3 way = ProjectOnPlane(hostEyes - place, Normalized(place - thirdEyes));
            const float share = Length(way) / Distance(hostEyes, place);
            const float besideSeat =
                glm::degrees(std::acos(Dot(toSeat, Normalized(ProjectOnPlane(place - thirdEyes, kUp)))));
            const bool seen = share > toward && besideSeat < 70 && Distance(hostEyes, place) > 1.8f &&
                              clear(hostEyes, place) && clear(thirdEyes, place) &&
                              clear(place, place + Vec3(0, 1.2f, 0)) && clear(hostEyes, place + Vec3(0, 1, 0));
            if (seen) std::tie(tossed, toward) = std::pair(place, share);
        }
    }
    ASSERT_TRUE(tossed) << "Nowhere to throw the ball from where both see it";
    // The host and the user, who stand together, look over there, and a little above it.
    const Vec2 toTheToss = DragToLookAt(twin, *tossed + Vec3(0, 0.4f, 0));
    for (RealApp* app : {&host, &user}) {
        app->display.MoveMouse(kOverhead);
        LookBy(*app, toTheToss);
        app->display.MoveMouse(kAway);
    }
    const auto [seenFrom, seenTo] = Around({640, 360}, {320, 240});
    std::vector<Picture> bare;
    for (RealApp* app : {&host, &user}) bare.push_back(app->AwaitStill(seenFrom, seenTo));

    // The third goes aside, and looks between the seat and that place.
    TeleportAndStand(third, hands, twin, aside);
    ASSERT_LT(Distance(FeetOf(twin), aside), 0.1f) << "The third landed elsewhere";
    hands.MoveMouse(kOverhead);
    hands.Look(DragToLookAt(twin, (seat + *tossed) / 2.f));
    hands.MoveMouse(kAway);
    LookAsTheTwinDoes(third, twin);

    // It takes the ball with the right button, lifts it off the seat, brings it as near as that place with the wheel,
    // and carries it there. (Brought in on the seat, it would be pushed into the seat and the window.)
    const Vec2 onSeat = twin.Ask([&] { return PixelOf(*ball); }),
               there = twin.Ask([&] { return ScreenPoint(*tossed); });
    third.AwaitStill(onSeat - Vec2(30), onSeat + Vec2(30));
    hands.MoveMouse(onSeat);
    hands.PressButton(3);
    hands.MoveMouse(onSeat + (there - onSeat) / 4.f);
    hands.Wait(0.5s);
    const float held = twin.Ask([&] { return Distance(toolkit::Rig::Head()->Position(), ball->Position()); });
    const float wanted = twin.Ask([&] { return Distance(toolkit::Rig::Head()->Position(), *tossed); });
    const int notches = int(std::lround(std::log(wanted / held) / std::log(1.12f)));
    if (notches != 0) hands.Wheel(notches);
    for (int i = 2; i <= 4; ++i) hands.MoveMouse(onSeat + (there - onSeat) * float(i) / 4.f);
    hands.Wait(1s);

    // It draws it back, away from the host, to swing it up toward the host from there.
    const Vec3 way = Normalized(ProjectOnPlane(hostEyes - *tossed, Normalized(*tossed - thirdEyes))) + Vec3(0, 0.8f, 0);
    const Vec2 swing = glm::normalize(twin.Ask([&] { return ScreenPoint(*tossed + way * 0.1f); }) - there);
    const auto onScreen = [](Vec2 pixel) { return glm::clamp(pixel, Vec2(5), Vec2(1275, 660)); };
    const Vec2 from = onScreen(there - swing * 450.f), to = onScreen(there + swing * 350.f);
    for (int i = 1; i <= 6; ++i) {
        third.display.MoveMouse(there + (from - there) * float(i) / 6.f);
        std::this_thread::sleep_for(0.1s);
    }
    const Picture thirdBefore = third.AwaitStill(seenFrom, seenTo);
    std::vector<Picture> before;
    for (RealApp* app : {&host, &user}) before.push_back(app->AwaitStill(seenFrom, seenTo));

    // It throws it: a swing of the mouse that it lets go of near the end. The hand throws what it holds as fast as it
    // went in its last few frames: the swing goes at one pace for longer than those, however slowly they come.
    const Seconds swinging = std::max(Seconds(0.6), 4.5 * third.FrameTime());
    constexpr int kSteps = 24;
    for (int i = 1; i <= kSteps; ++i) {
        third.display.MoveMouse(from + (to - from) * float(i) / float(kSteps));
        if (i == kSteps - 2) third.display.ReleaseButton(3);
        std::this_thread::sleep_for(swinging / kSteps);
    }

    // Once the host sees it fly, the host catches it in the air with a click on it. The third's twin, which did not
    // throw, lets go of its own.
    const std::optional<Vec2> caught = CatchInTheAir(host, before[0], 10s);
    third.display.MoveMouse(kAway);
    twin.Ask([] { xr::Input::Current().FeedButton(xr::MouseButton::Right, false); });
    hands.Wait(0.2s);
    ASSERT_TRUE(caught) << "The host did not catch the ball";

    // All three see it in the host's hand, and there it stays.
    std::this_thread::sleep_for(std::max(Seconds(1), 6 * host.FrameTime()));
    const std::optional<Vec2> ofHost = BallIn(host.AwaitStill(seenFrom, seenTo), bare[0]);
    ASSERT_TRUE(ofHost) << "The host dropped the ball";
    EXPECT_LT(glm::distance(*ofHost, *caught), 20.f) << "The ball moved in the host's hand";
    const std::optional<Vec2> ofUser = BallIn(user.AwaitStill(seenFrom, seenTo), bare[1]);
    EXPECT_TRUE(ofUser && glm::distance(*ofUser, *ofHost) < 200) << "The user does not see the ball in the host's hand";
    EXPECT_TRUE(BallIn(third.AwaitStill(seenFrom, seenTo), thirdBefore)) << "The third does not see the ball caught";

    // The host lets it down onto the floor before itself, and the host and the user look ahead again. The third comes
    // back to where it entered, where they stand, by way of the lobby: an arc aimed there lands out of their personal
    // space.
    const auto frames = [&] { std::this_thread::sleep_for(std::max(Seconds(1), 4 * host.FrameTime())); };
    host.display.MoveMouse({ofHost->x, std::min(ofHost->y + 150, 600.f)});
    frames();
    host.display.ReleaseButton(3);
    frames();
    ASSERT_NO_FATAL_FAILURE(LookAheadAndComeHome(day, hands, -toTheToss, ahead));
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
    // About the spot, a little above the table: the vase and the room around it. The vase alone fills a smaller box
    // there. The racket and the balloon beside the spot may be knocked as the vase comes, and the balloon drifts on,
    // so that after the restart only that smaller box is looked at.
    const auto pixelOfTheSpot = [&] { return twin.Ask([&] { return ScreenPoint(spot + Vec3(0, 0.12f, 0)); }); };
    const auto boxOfTheSpot = [&] { return Around(pixelOfTheSpot(), {70, 60}); };
    const std::pair<Vec2, Vec2> vaseFromSpawn = Around(pixelOfTheSpot(), {32, 40});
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
        Kept(placed.back(), app.Profile() + "-vase-placed");
        Kept(bare[i], app.Profile() + "-vase-bare");
    }

    // The host and the user look ahead again, and the third comes back to where they stand by way of the lobby.
    ASSERT_NO_FATAL_FAILURE(LookAheadAndComeHome(day, hands, -turn, ahead));

    // After the restart it stands there still, for everybody. All come back on the spawn point, and see it as the
    // host saw it then. They turn to it together.
    const auto [from, to] = vaseFromSpawn;
    day.afterRestart.push_back([&day, turn, bare = bare[0], placed = placed[0], from, to] {
        LookAllBy(day, turn);
        for (RealApp* app : day.apps) {
            const Picture seen = app->AwaitStill(from, to);
            Kept(seen, app->Profile() + "-vase-again");
            EXPECT_LT(seen.DistanceTo(placed, from, to), seen.DistanceTo(bare, from, to))
                << app->Profile() << " finds the round table without the vase";
        }
        LookAllBy(day, -turn);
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
