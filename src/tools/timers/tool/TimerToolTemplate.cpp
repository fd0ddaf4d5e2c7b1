#include "tools/timers/tool/TimerToolTemplate.h"

#include "platform/audio/AudioSource.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/events/BasicTimerEvents.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::timers {

using namespace graphics;
using scene::Node;

namespace {

/// The face: a card that leans back a little on its foot.
constexpr Vec2 kCard{0.46f, 0.54f};
constexpr float kLean = -14, kFootHeight = 0.05f;
/// The buttons stand before the card: the row keeps clear of its lower edge by more than their depth, so that from
/// above, as at a table, they do not reach past it.
constexpr float kTabsY = 0.235f, kTimeY = 0.16f, kPageY = -0.045f, kButtonsY = -0.22f;
/// The pages' canvas, in its units of a millimetre.
constexpr Vec2 kPage{430, 240};

Node& AddFoot(Node& root) {
    theme::AddBlock(root, "Foot", {kCard.x * 0.9f, kFootHeight, 0.16f}, theme::Matte(theme::kCharcoal),
                    {0, kFootHeight / 2, 0});
    theme::AddContactShadow(root, {kCard.x, 0.22f});
    physics::AddBoxCollider(root, {kCard.x * 0.9f, kFootHeight, 0.16f}, {0, kFootHeight / 2, 0});
    Node& face = root.AddChild("Face", {0, kFootHeight + kCard.y / 2 + 0.01f, 0}, Euler(kLean, 0, 0));
    // Behind the card's face, so that a ray reaches the pages in front of it.
    physics::AddBoxCollider(face, {kCard.x, kCard.y, 0.02f}, {0, 0, 0.012f});
    return face;
}

std::vector<Ref<Node>> AddTabs(Node& face, UnifiedTimerController& controller) {
    Node& tabs = face.AddChild("Tabs", {0, kTabsY, 0});
    controller.tabContainer = tabs;
    std::vector<Ref<Node>> buttons;
    for (int mode = 0; mode < 3; ++mode) {
        interaction::Button& tab = interaction::AddButton(
            tabs, "Tab " + controller.modeNames[size_t(mode)],
            {.label = controller.modeNames[size_t(mode)], .size = {0.13f, 0.032f}}, {0.14f * float(mode - 1), 0, 0});
        tab.OnClick.Add(&controller, [&controller, mode] { controller.OnTabClicked(mode); });
        buttons.push_back(tab.GetNode());
    }
    return buttons;
}

void AddButtons(Node& face, UnifiedTimerController& controller) {
    Node& row = face.AddChild("Buttons", {0, kButtonsY, 0});
    struct Entry {
        const char* name;
        const char* icon;
        Color color;
        void (UnifiedTimerController::*press)();
    };
    const Entry entries[] = {{"Play", "play-pause", theme::kTeal, &UnifiedTimerController::OnPlayClicked},
                             {"Stop", "stop", theme::kControl, &UnifiedTimerController::OnStopClicked},
                             {"Reset", "refresh", theme::kControl, &UnifiedTimerController::OnResetClicked},
                             {"Lap", "flag", theme::kControl, &UnifiedTimerController::OnLapClicked}};
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& entry = entries[i];
        interaction::Button& button =
            interaction::AddButton(row, entry.name, {.icon = entry.icon, .size = {0.07f, 0.045f}, .color = entry.color},
                                   {0.09f * (float(i) - 1.5f), 0, 0});
        button.OnClick.Add(&controller, entry.press);
    }
}

audio::AudioSource& AddSound(Node& sounds, const char* name) {
    return sounds.AddChild(name).Add<audio::AudioSource>([&](audio::AudioSource& source) {
        source.clip = scene::LoadResource<audio::AudioClip>(std::string(kTimerSoundFolder) + "/" + name);
        source.spatialBlend = 1;
        source.minDistance = 1.5f;
        source.maxDistance = 20;
    });
}

/// The events that the tool's look and sounds follow. The styles are pushed only by `RefreshUI`, so it follows every
/// change of state, every reset and the warning; at 9 the warning comes at 9.9 s, after the display has turned to
/// its own warning at 10 s.
BasicTimerEvents& AddEvents(Node& root, UnifiedTimerController& controller) {
    Node& sounds = root.AddChild("Sounds", {0, 0.25f, 0});
    audio::AudioSource& start = AddSound(sounds, "Start");
    audio::AudioSource& warning = AddSound(sounds, "Warning");
    audio::AudioSource& alarm = AddSound(sounds, "Alarm");
    auto& events = root.Add<BasicTimerEvents>([](BasicTimerEvents& made) { made.countdownWarningThreshold = 9; });
    events.onTimerStateChangedUnity.Add(&controller, &UnifiedTimerController::RefreshUI);
    events.onTimerResetUnity.Add(&controller, &UnifiedTimerController::RefreshUI);
    events.onCountdownWarningUnity.Add(&controller, &UnifiedTimerController::RefreshUI);
    const auto play = [](audio::AudioSource& source) { return Action<>(&source, [&source] { source.Play(); }); };
    events.onCountdownStartedUnity.Add(play(start));
    events.onStopwatchStartedUnity.Add(play(start));
    events.onCountdownWarningUnity.Add(Action<float>(&warning, [&warning] { warning.Play(); }));
    // The ring is logged with the tool's name, for whoever follows a session by its log.
    events.onAlarmTriggeredUnity.Add(Action<>(&alarm, [&alarm, &root] {
        alarm.Play();
        Log::Info("{} rings: its countdown is over", root.name);
    }));
    return events;
}

/// The pages of the three modes below the time, one container each: the countdown's plus, minus and preset buttons
/// on a canvas of their own, the other two on a shared one.
void AddPages(Node& face, UnifiedTimerController& controller) {
    Node& countdown = face.AddChild("Countdown Container", {0, kPageY + 0.03f, -theme::kLift});
    controller.panelContainers.push_back(countdown);
    controller.countdownPanel = BuildBasicCountdownPage(countdown, "CountdownPage");
    Node& canvas = canvas::AddCanvas(face, "Pages", kPage, {0, kPageY, -theme::kLift}).GetNode();
    for (const char* name : {"Stopwatch", "Players"}) {
        controller.panelContainers.push_back(canvas::AddRect(canvas, std::string(name) + " Container").GetNode());
    }
    controller.stopwatchPanel = AddStopwatchPanel(*controller.panelContainers[1]);
    controller.multiplayerPanel = AddMultiPlayerPanel(*controller.panelContainers[2]);
}

}  // namespace

void BuildTimerTool(Node& root, int sceneViewId) {
    // A carried one has its view already.
    root.GetOrAdd<relay::View>().sceneId = sceneViewId;
    Node& face = AddFoot(root);
    theme::AddCard(face, "Card", kCard);

    auto& controller = root.Add<UnifiedTimerController>();
    controller.tabButtons = AddTabs(face, controller);
    controller.timeDisplayComponents = {AddDigitTimeDisplay(face, "Time", {0, kTimeY, -theme::kLift}, 0.075f)};
    AddPages(face, controller);
    AddButtons(face, controller);
    controller.timerEventsComponent = AddEvents(root, controller);
    root.Add<PhotonTimerSync>([&](PhotonTimerSync& sync) { sync.timerController = controller; });
    if (root.Get<room::ToolInstance>()) {
        Node& place = face.AddChild("Extra Button", {0.2f, kButtonsY, 0});
        for (const auto& add : TimerToolAdditions::Current().additions) add(root, place);
    }
}

void BuildSpawnedTimerTool(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    root.Add<RoomTimer>();
    BuildTimerTool(root);
}

void BuildPlacedTimerTool(Node& root, int sceneViewId, int toolInstanceId) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>().toolInstanceId = toolInstanceId;
    BuildTimerTool(root, sceneViewId);
}

}  // namespace atrium::timers
