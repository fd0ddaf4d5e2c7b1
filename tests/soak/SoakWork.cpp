/*
 * Plays single pieces of a simulated user's work in the Studio and reads back what each client
 * then holds, so that the copies can be compared. The acting functions draw from the given Random,
 * tell their step to Say and then move, poke, grab or type as the user. WorkOf takes a snapshot of
 * one client's scene; Differences sets two snapshots side by side, and SavedLineIds and
 * SavedNoteTexts pull lists from a save. Scene lookups that name no client run inside Client::Ask.
 * Simulated time passes between the steps of an action, so several references are tested again
 * after a wait or a walk.
 */
#include "tests/soak/SoakWork.h"

#include <fmt/core.h>

#include <cmath>
#include <tuple>

#include "app/scenes/studio/StudioScene.h"
#include "foundation/model/media/MediaNode.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/input/TextPage.h"
#include "platform/base/Json.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/View.h"
#include "tests/harness/Client.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "tools/drawing/notes/StickyNoteSpeechInput.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/timers/core/Timer.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"

namespace atrium::test::soak {
namespace {

using scene::Node;

constexpr const char* kPen = "Pen3D";
constexpr const char* kDispenser = "StudioTools/Sticky Dispenser/Source";
constexpr const char* kWall = "Displays/Wall Display";
constexpr const char* kTimer = scenes::kStudioMeetingTimer;
// Entries here and in kWords are picked by a random index, so adding, removing or reordering them
// changes what an existing seed does.
const std::vector<std::string> kVideos = {"Clock.mp4", "Silent Clock.mp4"};
const std::vector<std::string> kWords = {"plan", "ship it", "ask Ana", "draft", "12:30", "löwe", "why?"};

/// How closely the copies must agree once things have settled.
constexpr float kPlaceTolerance = 0.01f, kTimerTolerance = 0.5f;
// Unless both screens are paused they are held to the facade's own correction threshold, so this
// check moves along with that constant.
constexpr float kScreenTolerance = display::DisplayFacade::SpeedCorrectionThreshold;
/// A follower that the room's pause finds within a second of it stops where it stands rather than seek: paused
/// screens agree that closely.
constexpr float kPausedScreenTolerance = 1.0f;
/// Longer than a frame of the demo's clips.
constexpr float kLastFrame = 0.15f;

// Gives 0 for a component without a view. The id is what matches the same thing across clients, so
// the snapping code leaves out whatever has 0.
int ViewIdOf(const scene::Component& component) {
    const Ref<relay::View> view = component.Get<relay::View>();
    return view ? view->Id() : 0;
}

// Null when the wall's node or its facade is absent; callers test for that before they use it.
Ref<display::DisplayFacade> WallOf(const Client& user) {
    const Ref<Node> node = user.FindNode(kWall);
    return node ? node->Get<display::DisplayFacade>() : nullptr;
}

std::string Describe(Vec3 point) {
    return fmt::format("({:.3f}, {:.3f}, {:.3f})", point.x, point.y, point.z);
}

Ref<drawing::VRDraw> PenOf(const Client& user) {
    return user.At(kPen).GetInChildren<drawing::VRDraw>(scene::Search::All);
}

// Sets the analogue value and the button together so that the two agree. A value equal to the
// threshold already counts as pressed.
void Trigger(Client& user, float value) {
    user.Headset().state.controllers[xr::Side::Right].trigger = value;
    user.Headset().state.controllers[xr::Side::Right].pressed.Set(xr::Button::Trigger, value >= xr::kPressThreshold);
}

/// Puts the tip of the pen in the right hand at a point, the pen pointing down.
void TipTo(Client& user, Vec3 point, float seconds) {
    // Both poses are read in one Ask so that they belong to the same moment; read apart, a moving
    // hand would give a wrong offset between them.
    const auto [hand, tip] =
        user.Ask([&] { return std::pair{user.HandPose(), PenOf(user)->objectToTrackMovement->WorldPose()}; });
    const Pose tipInHand = hand.Inverted() * tip;
    const Pose wanted{point, LookRotation(ProjectOnPlane(kForward, -kUp), kUp)};
    // The tip's pose is the hand's pose times tipInHand, so undoing that offset gives the hand
    // pose that puts the tip on the target. Without rotation, a tip 0.1 m ahead of the hand and a
    // target at z = 1 send the hand to z = 0.9.
    user.MoveHand(wanted * tipInHand.Inverted(), xr::Side::Right, seconds);
}

/// The node by which a hand takes something that snaps.
Ref<Node> HandleOf(const objects::SnappableObject& snappable) {
    Node& node = snappable.GetNode();
    // The order matters: a child named "Sticky" wins over a built-in model, and the snappable's
    // own node is the last resort, so the result is never null.
    if (const Ref<Node> sticky = node.Find("Sticky")) return sticky;
    if (const Ref<objects::BuiltInModel> model = node.Get<objects::BuiltInModel>(); model && model->model)
        return model->model;
    return Ref<Node>(node);
}

}  // namespace

// Everything is gathered in one Ask, so the parts of a snapshot belong together. What the client
// lacks is left empty, and Differences then reports it against a client that has it.
Work WorkOf(const Client& client) {
    return client.Ask([&] {
        Work work;
        if (const auto store = scene::FindFirst<drawing::VRDrawManager>()) {
            for (const Ref<drawing::VRLine>& line : store->GetAllLines())
                work.lines[line->lineId] = {line->PointCount(), line->GetNode().Position()};
        }
        for (const Ref<drawing::ToolSticky>& note : scene::FindAll<drawing::ToolSticky>()) {
            // A note on its way out counts as gone already, so a client that is still removing it
            // does not seem to have one more than the others.
            if (note->IsDeleting()) continue;
            // The text is taken twice, from the field that shows it and from the note's data,
            // since the two can differ. Differences compares text, while Summary counts a note as
            // written by kept.
            work.notes[ViewIdOf(*note)] = {note->textField_A ? note->textField_A->text : "",
                                           note->CurrentData() ? note->CurrentData()->Text : "", note->activeColor,
                                           note->GetNode().Position()};
        }
        if (const Ref<display::DisplayFacade> wall = WallOf(client)) {
            const auto media = wall->CurrentMedia();
            const display::PlaybackManager* playback = wall->GetPlaybackManager();
            // Without a playback manager the screen reads as paused at 0 s with a duration of 0,
            // which the end-of-clip test in Differences does not take for a finished clip.
            work.screen = {media ? media->FilePath : "",        EnumName(wall->CurrentState()),
                           playback && playback->IsPlaying(),   playback ? playback->CurrentTime() : 0,
                           playback ? playback->Duration() : 0, ""};
            const display::DisplayState state = wall->CurrentState();
            // The first reason that applies wins: the facade's state, then its sync block, then
            // the player's own seek. Busy stays empty when the screen is at rest. Differences does
            // not look at it, so a comparison made while it is set may report a difference that
            // would have passed.
            if (state == display::DisplayState::Loading || state == display::DisplayState::Seeking)
                work.screen.busy = EnumName(state);
            else if (wall->IsSyncBlocked())
                work.screen.busy = "putting itself in step";
            else if (playback && playback->IsSeeking())
                work.screen.busy = "seeking";
        }
        for (const Ref<timers::UnifiedTimerController>& timer : scene::FindAll<timers::UnifiedTimerController>()) {
            // A controller without an active timer gets no entry. The state is kept as an int and
            // cast back to TimerState where it is named.
            if (timer->ActiveTimer())
                work.timers[ViewIdOf(*timer)] = {int(timer->ActiveTimer()->State()), timer->GetCurrentTime()};
        }
        for (const Ref<objects::SnappableObject>& snappable : scene::FindAll<objects::SnappableObject>()) {
            // Things without a view id are skipped, as nothing would tell which copy on another
            // client belongs to them.
            if (const int id = ViewIdOf(*snappable)) {
                const Ref<Node> target = snappable->SnapTarget();
                work.snaps[id] = {snappable->IsSnapped, snappable->GetNode().Position(), target ? target->name : ""};
            }
        }
        return work;
    });
}

std::string Summary(const Work& work) {
    int points = 0, written = 0, running = 0, snapped = 0;
    for (const auto& [id, line] : work.lines) points += line.points;
    // Adds a bool, so each note with text counts as one; the snapped count below works the same
    // way.
    for (const auto& [id, note] : work.notes) written += !note.kept.empty();
    for (const auto& [id, timer] : work.timers) running += timer.state == int(timers::TimerState::Running);
    for (const auto& [id, snap] : work.snaps) snapped += snap.snapped;
    return fmt::format(
        "{} lines of {} points, {} notes ({} written), the wall screen {} \"{}\" at {:.1f} s, {} of {} "
        "timers running, {} of {} things snapped",
        work.lines.size(), points, work.notes.size(), written, work.screen.playing ? "playing" : "paused on",
        work.screen.media, work.screen.time, running, work.timers.size(), snapped, work.snaps.size());
}

// Empty when the two agree. The names one and other only label the messages.
std::vector<std::string> Differences(const std::string& one, const Work& a, const std::string& other, const Work& b) {
    std::vector<std::string> wrong;
    const auto both = [&](const char* what, const auto& mine, const auto& theirs, const auto& differ) {
        for (const auto& [id, thing] : mine) {
            const auto found = theirs.find(id);
            if (found == theirs.end()) {
                wrong.push_back(fmt::format("{} has {} {} that {} lacks", one, what, id, other));
            } else if (const std::string how = differ(thing, found->second); !how.empty()) {
                wrong.push_back(fmt::format("{} {} differs between {} and {}: {}", what, id, one, other, how));
            }
        }
        for (const auto& [id, thing] : theirs) {
            if (!mine.contains(id)) wrong.push_back(fmt::format("{} lacks {} {} that {} has", one, what, id, other));
        }
    };
    both("line", a.lines, b.lines, [](const Work::Line& x, const Work::Line& y) {
        // A line is judged by its number of points and the position of its node; the points in
        // between are not compared. The first mismatch found is the one reported.
        if (x.points != y.points) return fmt::format("{} points against {}", x.points, y.points);
        if (Distance(x.start, y.start) > kPlaceTolerance)
            return fmt::format("starts at {} against {}", Describe(x.start), Describe(y.start));
        return std::string();
    });
    both("note", a.notes, b.notes, [](const Work::Note& x, const Work::Note& y) {
        if (x.text != y.text) return fmt::format("\"{}\" against \"{}\"", x.text, y.text);
        if (x.colour != y.colour) return fmt::format("colour {} against {}", x.colour, y.colour);
        if (Distance(x.position, y.position) > kPlaceTolerance)
            return fmt::format("at {} against {}", Describe(x.position), Describe(y.position));
        return std::string();
    });
    both("timer", a.timers, b.timers, [](const Work::Timer& x, const Work::Timer& y) {
        // The states must be equal and the readings within half a second: 12.2 s against 12.6 s
        // passes, 12.2 s against 12.8 s does not.
        if (x.state != y.state || std::abs(x.shows - y.shows) > kTimerTolerance)
            return fmt::format("{} at {:.2f} s against {} at {:.2f} s", EnumName(timers::TimerState(x.state)), x.shows,
                               EnumName(timers::TimerState(y.state)), y.shows);
        return std::string();
    });
    both("snappable", a.snaps, b.snaps, [](const Work::Snap& x, const Work::Snap& y) {
        // A thing snapped onto what is no tool, as the room's furniture is, or where it stands has no target: it is
        // snapped in place.
        const auto how = [](const Work::Snap& snap) {
            // The trailing space of the other results joins them to the "at" of the message; a
            // loose thing adds nothing. Targets are only named here: what decides is the snapped
            // flag and the position.
            if (!snap.snapped) return std::string();
            return snap.target.empty() ? std::string("snapped in place ") : "snapped to " + snap.target + " ";
        };
        if (x.snapped != y.snapped || Distance(x.position, y.position) > kPlaceTolerance)
            return fmt::format("{}at {} against {}at {}", how(x), Describe(x.position), how(y), Describe(y.position));
        return std::string();
    });
    const Work::Screen &x = a.screen, &y = b.screen;
    // A clip that has played to its end shows its last frame, whether its time reads the end or that frame's.
    const auto atTheEnd = [](const Work::Screen& screen) {
        // For a clip of 10 s, a paused screen counts as ended from 9.85 s on. The test for a
        // positive duration keeps a screen without a clip, at 0 of 0 s, from counting as ended.
        return !screen.playing && screen.duration > 0 && screen.time >= screen.duration - kLastFrame;
    };
    const bool bothAtTheEnd = atTheEnd(x) && atTheEnd(y);
    // Ready and playing are told apart by whether it plays.
    const auto failed = [](const Work::Screen& screen) {
        // Compared by name because the snapshot keeps the state as text. Being in error on one
        // side only is a fault; other state names merely appear in the message.
        return screen.state == EnumName(display::DisplayState::Error);
    };
    // The looser limit needs both screens paused. If just one plays, the playing flags differ and
    // that is a fault whatever the times.
    const float tolerance = !x.playing && !y.playing ? kPausedScreenTolerance : kScreenTolerance;
    if (x.media != y.media || x.playing != y.playing || failed(x) != failed(y) ||
        (std::abs(x.time - y.time) > tolerance && !bothAtTheEnd)) {
        wrong.push_back(
            fmt::format("the wall screen shows \"{}\" ({}) {} at {:.2f} s for {}, \"{}\" ({}) {} at {:.2f} s "
                        "for {}",
                        x.media, x.state, x.playing ? "playing" : "paused", x.time, one, y.media, y.state,
                        y.playing ? "playing" : "paused", y.time, other));
    }
    return wrong;
}

std::vector<int> SavedLineIds(const Value& saved) {
    std::vector<int> ids;
    // The save may hold the list as JSON text or as a value that is parsed already; both end up in
    // the same form here.
    const Value list = saved.Is(Value::Kind::Text) ? ParseJson(saved.AsText()) : saved;
    const Value& lines = list["dataList"];
    if (!lines.Is(Value::Kind::Array)) return ids;
    for (const Value& line : lines.AsArray()) ids.push_back(int(line["lineId"].ToFloat()));
    // Sorted so that two lists can be compared whatever order the lines were saved in. Duplicates
    // stay, so a line saved twice shows.
    std::ranges::sort(ids);
    return ids;
}

std::vector<std::string> SavedNoteTexts(const Value& saved) {
    std::vector<std::string> texts;
    if (!saved.Is(Value::Kind::Array)) return texts;
    for (const Value& entry : saved.AsArray()) {
        if (entry["tool"] != Value(drawing::ToolSticky::kTemplate)) continue;
        const Value& config = entry["config"];
        // The text is read from index 5 of the config, so a change to that saved layout must be
        // followed here. A shorter config or an entry of another kind gives an empty text rather
        // than no entry, which keeps the number of notes right: one blank note and one reading
        // "plan" give "" and "plan".
        texts.push_back(config.Size() > 5 && config.At(5).Is(Value::Kind::Text) ? config.At(5).AsText() : "");
    }
    std::ranges::sort(texts);
    return texts;
}

void Draw(Client& user, Random& random, const Say& say) {
    const Ref<Node> pen = user.FindNode(kPen);
    // When the VRDraw node is active already, the step ends before it draws a random number or
    // reports anything.
    if (!pen || user.Ask([&] { return PenOf(user)->GetNode().IsActive(); })) return;
    const int points = random.Range(3, 40);
    say(fmt::format("{} draws a line of about {} points", user.Profile(), points));
    user.StandBefore(*pen, 0.45f);
    if (!user.Grab(user.At(std::string(kPen) + "/Grip"))) {
        // A failed grab still releases and rests the hand, so that the next step starts from an
        // empty one.
        user.Release();
        return user.RestHand();
    }
    user.Wait(0.8f);
    // Read after the grab and the wait, then kept fixed: 15 to 35 cm above the pen's node, up to
    // 15 cm to either side and up to 20 cm back along z.
    const Vec3 start = user.Ask([&] { return user.At(kPen).Position(); }) +
                       Vec3(random.Range(-0.15f, 0.15f), random.Range(0.15f, 0.35f), random.Range(-0.2f, 0.f));
    // The tip must be at the start before the trigger goes down, or the way there would be drawn
    // as well.
    TipTo(user, start, 0.1f);
    Trigger(user, 1);
    const Vec3 way{random.Range(-0.006f, 0.006f), random.Range(-0.004f, 0.004f), random.Range(-0.006f, 0.006f)};
    // Each target is counted from the start and not from the last position, so small errors do not
    // add up. At 6 mm a step along one axis, 39 steps reach about 23 cm and take roughly 0.8 s.
    for (int step = 1; step <= points; ++step) TipTo(user, start + way * float(step), 0.02f);
    Trigger(user, 0);
    user.Wait(0.2f);
    user.Release();
    user.RestHand();
}

void Write(Client& user, Random& random, const Say& say) {
    const std::vector<Ref<drawing::ToolSticky>> notes = user.FindAll<drawing::ToolSticky>();
    // With no notes the random number is not drawn at all, because the test stops at its first
    // half. Otherwise one step in four presses the dispenser although there are notes to write on.
    if (notes.empty() || random.Unit() < 0.25f) {
        say(user.Profile() + " presses the note dispenser");
        const Vec3 top = user.Ask([&] { return user.At(kDispenser).Position(); }) + Vec3(0, 0.04f, 0);
        user.StandBefore(user.At(kDispenser), 0.45f);
        user.Poke(top, {0, -1, 0});
        return user.RestHand();
    }
    // The upper bound of an integer range is left out, which is what makes the size a valid limit
    // here.
    const Ref<drawing::ToolSticky> note = notes[size_t(random.Range(0, int(notes.size())))];
    const std::string& words = kWords[size_t(random.Range(0, int(kWords.size())))];
    say(fmt::format("{} writes \"{}\" on note {}", user.Profile(), words, user.Ask([&] { return ViewIdOf(*note); })));
    const Ref<Node> key = user.Ask([&] { return note->GetNode().FindDeep("Key"); });
    const Ref<Node> menuButton = user.Ask([&] { return note->GetNode().Find("MenuButton"); });
    if (!key || !menuButton) return;
    // The typing key stands on the edit panel, which comes with the note's menu.
    user.StandBefore(note->GetNode(), 0.5f);
    // The menu button is poked only while the key is hidden, as a press on an open menu might
    // close it again.
    if (!user.Ask([&] { return key->IsActive(); })) {
        user.Poke(*menuButton);
        user.RestHand();
        user.Wait(0.8f);
    }
    // The note may have been deleted by another user while this one walked and poked, so it is
    // tested again before the key is used.
    if (!note || !user.Ask([&] { return key->IsActive(); })) return say("  (the typing key is not there)");
    user.PointAndClick(user.Ask([&] { return key->Position(); }));
    user.Wait(0.2f);
    // Goes on only if the keyboard has something to type into; otherwise the words would go
    // nowhere and the report would claim a written note.
    if (!user.Ask([] { return voice::InputManager::Instance()->KeyboardHandler()->Current() != nullptr; }))
        return say("  (the key did not start the typing)");
    // The key edits the last line that was dictated here: on a note without one, a line comes first, as the
    // recogniser's result would.
    const bool dictates = user.Ask([&] {
        const Ref<drawing::StickyNoteSpeechInput> speech = note ? note->Get<drawing::StickyNoteSpeechInput>() : nullptr;
        if (!speech || !speech->textPage || speech->textPage->GetLastTextBlock()) return false;
        speech->textPage->DoCommand(
            std::make_shared<voice::WriteCommand>(*speech->textPage, std::make_shared<voice::TextObject>("dictated")));
        return true;
    });
    if (dictates) say("  (it dictates \"dictated\" first)");
    // The leading space parts the words from the text before them, so "plan" typed after
    // "dictated" reads "dictated plan".
    user.Type(" " + words);
    user.Wait(0.1f);
    // The key can vanish together with its note during the typing, hence the test before the
    // second click.
    if (key) user.PointAndClick(user.Ask([&] { return key->Position(); }));
    user.RestHand();
}

// Lets go of the trigger only; whatever the grip holds stays in the hand.
void PutDown(Client& user) {
    Trigger(user, 0);
}

// Takes the usual spot 3 m away and does not check whether something blocks the view, which
// WatchUntilSeen does.
void Watch(Client& user) {
    const Ref<Node> wall = user.FindNode(kWall);
    if (!wall) return;
    user.StandBefore(*wall, 3.f);
    user.LookAt(user.Ask([&] { return wall->Position(); }));
}

// False only when the screen is still occluded from the last of the spots. The user is left at the
// spot where the search ended.
bool WatchUntilSeen(Client& user) {
    const Ref<Node> wall = user.FindNode(kWall);
    const Ref<display::DisplayFacade> screen = user.Ask([&] { return WallOf(user); });
    // Without a screen there is nothing to be hidden, so this counts as seen and does not hold up
    // the caller.
    if (!wall || !screen) return true;
    const auto [middle, forward, right] = user.Ask([&] {
        Vec3 face = wall->Rotation() * kForward;
        // Flattened so that the spots are measured along the floor even if the screen is tilted;
        // it must not face straight up or down, which would leave nothing to normalise. The third
        // vector is this one turned a quarter: a face of (0, 0, 1) gives a right of (1, 0, 0).
        face = Normalized(Vec3(face.x, 0, face.z));
        return std::tuple{Puppet::MiddleOf(*wall), face, Vec3(face.z, 0, -face.x)};
    });
    // Across and away from the screen's face, in metres: the usual spot first.
    for (const Vec2& spot : {Vec2(0, 3), {1.2f, 3}, {-1.2f, 3}, {0, 2}, {1.5f, 2.2f}, {-1.5f, 2.2f}, {0, 1.4f}}) {
        // The viewer stands against the node's forward direction. With the screen at the origin
        // and facing +z, the spot (1.2, 3) becomes (1.2, 0, -3).
        user.StandAt(middle - forward * spot.y + right * spot.x);
        user.LookAt(middle);
        // The occlusion's rays run in one frame and their answer is applied in the next.
        user.Step(3);
        if (!user.Ask([&] { return screen->IsDisplayOccluded(); })) return true;
    }
    return false;
}

void WorkTheScreen(Client& user, Random& random, const Say& say) {
    const Ref<display::DisplayFacade> wall = user.Ask([&] { return WallOf(user); });
    if (!wall) return;
    const auto media = user.Ask([&] { return wall->CurrentMedia(); });
    const float roll = random.Unit();
    // One roll picks the action: below 0.1 loads a clip, up to 0.6 presses the panel's button and
    // the rest seeks. Without a video on the screen it is always a load, as the other two need
    // one.
    if (!media || media->MediaType != model::MediaType::Video || roll < 0.1f) {
        const std::string& name = kVideos[size_t(random.Range(0, int(kVideos.size())))];
        const bool play = random.Unit() < 0.5f;
        say(fmt::format("{} puts \"{}\" on the wall screen{}", user.Profile(), name, play ? " and plays it" : ""));
        Watch(user);
        user.Ask([&] {
            // Loading, like seeking below, goes straight to the facade; only play and pause are
            // worked by hand through the panel.
            wall->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/" + name), play);
            return 0;
        });
        return user.Wait(0.5f);
    }
    if (roll < 0.6f) {
        say(user.Profile() + " presses play or pause on the wall screen's panel");
        const Ref<Node> button = user.Ask([&] {
            const auto panel = wall->GetNode().GetInChildren<display::DisplayUIController>();
            return panel && panel->buttonPlayPause ? Ref<Node>(panel->buttonPlayPause->GetNode()) : Ref<Node>();
        });
        if (!button) return;
        user.StandBefore(*button, 0.4f);
        // Tested again because time passes while the user walks up to the panel.
        if (button) user.Poke(*button);
        user.RestHand();
        Watch(user);
        return user.Wait(0.3f);
    }
    const float duration = user.Ask([&] {
        const display::PlaybackManager* playback = wall->GetPlaybackManager();
        return playback ? playback->Duration() : 0.f;
    });
    // Covers a clip whose length is not known yet, and keeps the range below from being empty.
    // Targets stay at least a second off the end: a clip of 60 s is sought between 0 and 59 s.
    if (duration <= 1) return;
    const float to = random.Range(0.f, duration - 1);
    say(fmt::format("{} seeks the wall screen to {:.1f} s", user.Profile(), to));
    Watch(user);
    user.Ask([&] { return wall->Seek(to), 0; });
    user.Wait(0.3f);
}

void WorkTheTimer(Client& user, Random& random, const Say& say) {
    const Ref<Node> root = user.FindNode(kTimer);
    if (!root) return;
    const float roll = random.Unit();
    const char* button = roll < 0.6f ? "Play" : roll < 0.8f ? "Stop" : "Reset";
    // Compared as a string, since comparing the two pointers would not compare the text. The
    // second number is drawn for Play only, so about 24 steps in 100 set the preset first.
    const bool shorten = button == std::string("Play") && random.Unit() < 0.4f;
    say(fmt::format("{} {}presses {} on the meeting timer", user.Profile(), shorten ? "sets 30 s and " : "", button));
    user.StandBefore(*root->Find("Face"), 0.55f);
    if (shorten) {
        // A preset that is missing or hidden is passed over, and Play is pressed all the same.
        if (const Ref<Node> preset = user.Ask([&] { return root->FindDeep("Preset30s"); });
            preset && user.Ask([&] { return preset->IsActive(); })) {
            user.PointAndClick(user.Ask([&] { return preset->Position(); }));
            user.Wait(0.2f);
        }
    }
    if (!root) return;
    user.Poke(*root->Find(std::string("Face/Buttons/") + button));
    user.RestHand();
    user.Wait(0.2f);
}

void Snap(Client& user, Random& random, const Say& say) {
    std::vector<Ref<objects::SnappableObject>> snappables;
    for (const Ref<objects::SnappableObject>& each : user.FindAll<objects::SnappableObject>()) {
        if (user.Ask([&] { return ViewIdOf(*each) != 0; })) snappables.push_back(each);
    }
    const Ref<Node> table = user.FindNode("Snap Table");
    // The board's name carries its tool id.
    const Ref<Node> board = user.Ask([] {
        for (const Ref<objects::SnapSurface>& surface : scene::FindAll<objects::SnapSurface>()) {
            if (surface->GetNode().name.starts_with("Snap Board")) return Ref<Node>(surface->GetNode());
        }
        return Ref<Node>();
    });
    if (snappables.empty() || !board || !table) return;
    const Ref<objects::SnappableObject> chosen = snappables[size_t(random.Range(0, int(snappables.size())))];
    const Ref<Node> handle = user.Ask([&] { return HandleOf(*chosen); });
    const bool toBoard = random.Unit() < 0.5f;
    // The target is fixed before the user moves. On the board it lies 4 cm off the surface,
    // against the board's forward; on the table it is 77 to 85 cm above the table node's origin.
    const Vec3 to = user.Ask([&] {
        if (toBoard) {
            return board->Position() - board->Forward() * 0.04f + board->Right() * random.Range(-0.35f, 0.35f) +
                   kUp * random.Range(-0.2f, 0.2f);
        }
        return table->Position() + table->Right() * random.Range(-0.5f, 0.5f) +
               table->Forward() * random.Range(-0.25f, 0.25f) + kUp * random.Range(0.77f, 0.85f);
    });
    say(fmt::format("{} brings {} {} to the snap corner's {} at {}", user.Profile(), handle->name,
                    user.Ask([&] { return ViewIdOf(*chosen); }), toBoard ? "board" : "table", Describe(to)));
    user.StandBefore(*handle, 0.4f);
    // The handle may have gone during the walk, so it is tested before the grab. Either way the
    // hand is released and rested.
    if (!handle || !user.Grab(*handle)) {
        user.Release();
        return user.RestHand();
    }
    // Measured after the grab, because being taken may shift the thing. If it has gone, the target
    // itself is used and the hand moves by nothing.
    const Vec3 held = user.Ask([&] { return handle ? handle->Position() : to; });
    // The hand moves by the distance that the handle still has to go: from (0, 1, 0) to (0.3, 1.2,
    // 0) that is (0.3, 0.2, 0). This brings the handle there as long as it keeps its place in the
    // hand.
    user.MoveHandBy(to - held, Side::Right, random.Range(0.2f, 0.8f));
    user.Wait(0.5f);
    user.Release();
    user.RestHand();
}

}  // namespace atrium::test::soak
