// The working day's steps with the sticky notes: one spoken onto the canvas.
#include <fmt/core.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>

#include "platform/base/Text.h"
#include "platform/scene/Scenes.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/StickyNotes.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// The share of a note's paper that a line of its words covers, at the least.
constexpr float kWords = 0.006f;
/// What the note logs when its dictation heard a sound but no words in it.
constexpr std::string_view kMissed = "StickNoteSpeechInput: OnError: Speech could not be recognized";

/// Whether the pixel of the picture is the yellow of a note's paper.
bool IsPaper(const Picture& shot, int x, int y) {
    const uint8_t* pixel = &shot.rgb[(size_t(y) * shot.width + x) * 3];
    return pixel[0] > 170 && pixel[1] > 150 && pixel[2] < 140 && pixel[0] - pixel[2] > 70;
}

/// The middle of the yellow paper of a note in the box, if there is one. Given the picture from before the note came,
/// only what has turned yellow since counts: a yellow thing that stood there already would draw the middle to it.
std::optional<Vec2> PaperIn(const Picture& shot, Vec2 from, Vec2 to, const Picture* before = nullptr) {
    Vec2 sum{0};
    int count = 0;
    for (int y = std::max(0, int(from.y)); y < std::min(shot.height, int(to.y)); ++y) {
        for (int x = std::max(0, int(from.x)); x < std::min(shot.width, int(to.x)); ++x) {
            if (IsPaper(shot, x, y) && !(before && IsPaper(*before, x, y))) sum += Vec2(float(x), float(y)), ++count;
        }
    }
    if (count < 50) return std::nullopt;
    return sum / float(count);
}
/// How far the box of the one picture lies in the other, within so many pixels of where it was: the shift at which the
/// two are most alike.
Vec2 WhereItLies(const Picture& model, Vec2 from, Vec2 to, const Picture& shot, int reach) {
    const int left = std::max(0, int(from.x)), top = std::max(0, int(from.y));
    const int right = std::min(model.width, int(to.x)), bottom = std::min(model.height, int(to.y));
    const auto unlikeness = [&](int dx, int dy) {
        int64_t sum = 0;
        for (int y = top; y < bottom; y += 2) {
            for (int x = left; x < right; x += 2) {
                const int sx = std::clamp(x + dx, 0, shot.width - 1), sy = std::clamp(y + dy, 0, shot.height - 1);
                const uint8_t* a = &model.rgb[(size_t(y) * model.width + x) * 3];
                const uint8_t* b = &shot.rgb[(size_t(sy) * shot.width + sx) * 3];
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
            }
        }
        return sum;
    };
    std::pair<int64_t, Vec2> best{std::numeric_limits<int64_t>::max(), Vec2(0)};
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx)
            best =
                std::min(best, {unlikeness(dx, dy), Vec2(dx, dy)}, [](auto& a, auto& b) { return a.first < b.first; });
    }
    return best.second;
}

}  // namespace

void DictateANoteOntoTheCanvas(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& user = day.desks.user;
    // The second's hands; the host's twin does as they do, and so tells where things are on the second's screen too.
    BothHands hands(user, day.desks.sim, twin);
    const Ref<scene::Node> dispenser =
        twin.Ask([] { return Ref<scene::Node>(scene::FindFirst<drawing::StickNoteSource>()->GetNode()); });
    const Ref<scene::Node> board =
        twin.Ask([] { return scene::FindFirst<room_tools::ToolCanvas>()->GetNode().Find("CanvasContainer"); });
    ASSERT_TRUE(dispenser && board);

    // All turn round to the canvas behind the entrance, with the note dispenser by the meeting table beyond it.
    const Vec2 turn = DragToLookAt(twin, twin.Ask([&] { return (dispenser->Position() + board->Position()) / 2.f; }));
    LookTogether(day, hands, user, turn);
    const auto [boardFrom, boardTo] = twin.Ask([&] { return ScreenBox(*board); });
    std::vector<Picture> bare;
    for (RealApp* app : day.apps) bare.push_back(app->AwaitStill(boardFrom, boardTo));
    const Picture twinsBare = PictureOf(twin);

    // The second takes a note from the dispenser, carries it to the canvas with the right button, turns its back to
    // the canvas with Shift and the wheel, and presses it on with the left button.
    PressWhenShown(user, hands, twin.Ask([&] { return PixelOf(*dispenser); }));
    hands.MoveMouse(kAway);
    user.Await("New Sticky");
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return bool(twin.Find<drawing::ToolSticky>()); }, 10s))
        << "The twin got no note";
    const Ref<drawing::ToolSticky> note = twin.Find<drawing::ToolSticky>();
    const Vec2 from = twin.Ask([&] { return PixelOf(*note->GetNode().Find("Sticky")); }),
               to = twin.Ask([&] { return ScreenPoint(board->Position()); });
    user.AwaitStill(from - Vec2(24, 14), from + Vec2(24, 14));
    hands.MoveMouse(from);
    hands.PressButton(3);
    for (int i = 1; i <= 4; ++i) hands.MoveMouse(from + (to - from) * float(i) / 4.f);
    hands.KeyDown("shift");
    hands.Wheel(-6);
    hands.KeyUp("shift");
    hands.PressButton(1);
    hands.ReleaseButton(3);
    hands.ReleaseButton(1);
    hands.MoveMouse(kAway);
    const Ref<objects::SnappableObject> snap = twin.Ask([&] { return note->Get<objects::SnappableObject>(); });
    ASSERT_TRUE(day.desks.sim.RunUntil(
        [&] {
            return twin.Ask([&] {
                return snap->IsSnapped && snap->SnapTarget() &&
                       snap->SnapTarget()->GetInParents<room_tools::ToolCanvas>();
            });
        },
        5s))
        << "The twin's note is not on the canvas";
    // The box on the screen around the twin's note. The real one lies a little elsewhere on the canvas, as the hand
    // pressed it there at other frames: each app finds it by its yellow paper.
    const auto [paperFrom, paperTo] = twin.Ask([&] {
        Vec2 least{1e9f}, most{-1e9f};
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
            const Vec2 pixel = ScreenPoint(note->GetNode().PointToWorld(Vec3(corner * drawing::kStickySize / 2.f, 0)));
            least = glm::min(least, pixel), most = glm::max(most, pixel);
        }
        return std::pair(least, most);
    });
    const std::optional<Vec2> twinsPaper = PaperIn(PictureOf(twin), boardFrom, boardTo, &twinsBare);
    ASSERT_TRUE(twinsPaper) << "The twin sees no note";
    std::vector<Vec2> noteFrom, noteTo;
    for (size_t i = 0; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        // The others' copies of the note glide to where the second pressed it: it is looked at once it stands.
        app.display.AwaitShot([&](const Picture& shot) { return bool(PaperIn(shot, boardFrom, boardTo, &bare[i])); },
                              1min);
        const Picture shot = app.AwaitStill(boardFrom, boardTo);
        const std::optional<Vec2> paper = PaperIn(shot, boardFrom, boardTo, &bare[i]);
        Kept(shot, app.Profile() + "-note");
        ASSERT_TRUE(paper) << app.Profile() << " sees no note on the canvas";
        const Vec2 shift = *paper - *twinsPaper;
        noteFrom.push_back(paperFrom + shift), noteTo.push_back(paperTo + shift);
        EXPECT_GT(shot.ChangeFrom(bare[i], noteFrom[i], noteTo[i]).share, 0.3f)
            << app.Profile() << " sees no note on the canvas";
    }
    std::vector<Picture> blank;
    for (size_t i = 0; i < day.apps.size(); ++i) blank.push_back(day.apps[i]->AwaitStill(noteFrom[i], noteTo[i]));

    // On the canvas, the second opens the note's menu by its button and presses the microphone: the note takes down
    // what is said, for everybody. A second press ends it. The menu closes by itself when untouched for a while: a
    // press that its log does not answer opens it again and presses once more. The twin opens its menu to tell where
    // the microphone is then.
    const Vec2 shift = noteFrom[1] - paperFrom;
    const Vec2 twinsOpener = twin.Ask([&] { return PixelOf(*note->GetNode().Find("MenuButton")); });
    const Ref<widgets::MenuView> menu = twin.Ask([&] { return note->GetNode().GetInChildren<widgets::MenuView>(); });
    if (twin.Ask([&] { return menu->Hidden(); })) ClickOnTwin(day.desks.sim, twin, twinsOpener);
    day.desks.sim.Run(1s);
    ASSERT_FALSE(twin.Ask([&] { return menu->Hidden(); })) << "The twin's note shows no menu";
    // The real menu stands as the twin's does from the real note, but a few pixels may part them: the microphone is
    // pressed where the twin's menu is seen best in the real one.
    const Vec2 twinsMicrophone = twin.Ask([&] { return PixelOf(*menu->GetNode().Find("Items/Record")); });
    const Picture twinsMenu = PictureOf(twin);
    const Vec2 twinsFrom = glm::min(twinsOpener, twinsMicrophone) - Vec2(24),
               twinsTo = glm::max(twinsOpener, twinsMicrophone) + Vec2(24);
    const Vec2 opener = twinsOpener + shift;
    Vec2 microphone = twinsMicrophone + shift;
    const Vec2 menuFrom = glm::min(opener, microphone) - Vec2(30), menuTo = glm::max(opener, microphone) + Vec2(30);
    Kept(twinsMenu, "twin-menu");
    const auto openMenu = [&] {
        const Picture closed = user.AwaitStill(menuFrom, menuTo);
        user.Press(opener);
        user.display.MoveMouse(kAway);
        user.display.AwaitShot(
            [&](const Picture& shot) { return shot.ChangeFrom(closed, menuFrom, menuTo).share > 0.02f; }, 30s);
        const Picture open = user.AwaitStill(menuFrom, menuTo);
        Kept(open, "user-menu");
        microphone = twinsMicrophone + WhereItLies(twinsMenu, twinsFrom, twinsTo, open, 40);
        fmt::print("The twin's microphone at ({}, {}), the second's at ({}, {})\n", twinsMicrophone.x,
                   twinsMicrophone.y, microphone.x, microphone.y);
    };
    const auto count = [&](std::string_view text) {
        size_t found = 0;
        const std::string output = user.Output();
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++found;
        return found;
    };
    const auto pressMicrophone = [&](std::string_view answer) {
        const size_t before = count(answer);
        for (int attempt = 0; attempt < 3; ++attempt) {
            openMenu();
            user.Press(microphone);
            user.display.MoveMouse(kAway);
            for (auto end = std::chrono::steady_clock::now() + std::max(Seconds(20), 20 * user.FrameTime());
                 std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(200ms)) {
                if (count(answer) > before) return true;
            }
        }
        return false;
    };
    constexpr std::string_view kStopped = "Event: SessionStopped";
    // Its words come on the note as they are heard. A dictation ends by itself after half a minute, and meanwhile its
    // menu stays open; then its button closes it. One that began on the tail of a sentence may hear no words in it:
    // the note says so, its dictation ends, and the second presses the microphone again.
    const auto hasWords = [&](const Picture& shot) {
        return shot.ChangeFrom(blank[1], noteFrom[1], noteTo[1]).share > kWords;
    };
    bool heard = false;
    for (int session = 0; session < 3 && !heard; ++session) {
        const size_t stops = count(kStopped), misses = count(kMissed);
        ASSERT_TRUE(pressMicrophone("SpeechRecognition: ---- Recognition started")) << "The note does not listen";
        const Picture shot = user.display.AwaitShot(
            [&](const Picture& shot) { return hasWords(shot) || count(kStopped) > stops; }, 2min);
        for (auto end = std::chrono::steady_clock::now() + 3min;
             count(kStopped) == stops && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_GT(count(kStopped), stops) << "The dictation does not end";
        const size_t missed = count(kMissed) - misses;
        for (size_t i = 0; i < missed; ++i) day.provoked.emplace_back(&user, std::string(kMissed));
        heard = missed == 0 && hasWords(user.AwaitStill(noteFrom[1], noteTo[1]));
        if (!heard) Kept(shot, fmt::format("user-unheard-{}", session));
        user.Press(opener);
        user.display.MoveMouse(kAway);
    }
    ASSERT_TRUE(heard) << "The note takes down no words";

    // All see the note's words.
    for (size_t i = 0; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        app.AwaitStill(menuFrom, menuTo);
        const Picture shot = app.AwaitStill(noteFrom[i], noteTo[i]);
        Kept(shot, app.Profile() + "-words");
        EXPECT_GT(shot.ChangeFrom(blank[i], noteFrom[i], noteTo[i]).share, kWords)
            << app.Profile() << " sees no words on the note";
    }
    LookTogether(day, day.hands, day.desks.host, -turn);

    // Once they are back, all find it there, with its words.
    day.afterRestart.push_back([&day, turn, bare, blank, noteFrom, noteTo] {
        LookAllBy(day, turn);
        for (size_t i = 0; i < day.apps.size(); ++i) {
            RealApp& app = *day.apps[i];
            const Picture seen = app.AwaitStill(noteFrom[i], noteTo[i]);
            Kept(seen, app.Profile() + "-note-again");
            EXPECT_GT(seen.ChangeFrom(bare[i], noteFrom[i], noteTo[i]).share, 0.3f)
                << app.Profile() << " finds no note on the canvas";
            EXPECT_GT(seen.ChangeFrom(blank[i], noteFrom[i], noteTo[i]).share, kWords)
                << app.Profile() << " finds the note without its words";
        }
        LookAllBy(day, -turn);
    });
}

}  // namespace atrium::test
