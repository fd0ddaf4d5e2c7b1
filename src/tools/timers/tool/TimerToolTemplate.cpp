#include "tools/timers/tool/TimerToolTemplate.h"

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::timers {

using namespace graphics;
using scene::Node;

namespace {

/// The face: a card that leans back a little on its foot.
constexpr Vec2 kCard{0.46f, 0.4f};
constexpr float kLean = -14, kFootHeight = 0.05f;
constexpr float kTabsY = 0.165f, kTimeY = 0.09f, kPageY = -0.035f, kButtonsY = -0.165f;
constexpr Vec2 kPage{0.42f, 0.17f};

/// Stands in for a page until the mode's own is built into its container.
class TimerPage : public scene::Component {};

Node& AddFoot(Node& root) {
    theme::AddBlock(root, "Foot", {kCard.x * 0.9f, kFootHeight, 0.16f}, theme::Matte(theme::kCharcoal),
                    {0, kFootHeight / 2, 0});
    theme::AddContactShadow(root, {kCard.x, 0.22f});
    physics::AddBoxCollider(root, {kCard.x, kCard.y + kFootHeight, 0.16f}, {0, (kCard.y + kFootHeight) / 2, 0});
    return root.AddChild("Face", {0, kFootHeight + kCard.y / 2 + 0.01f, 0}, Euler(kLean, 0, 0));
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
                             {"Reset", "restore", theme::kControl, &UnifiedTimerController::OnResetClicked},
                             {"Lap", "flag-checkered", theme::kControl, &UnifiedTimerController::OnLapClicked}};
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& entry = entries[i];
        interaction::Button& button =
            interaction::AddButton(row, entry.name, {.icon = entry.icon, .size = {0.07f, 0.045f}, .color = entry.color},
                                   {0.09f * (float(i) - 1.5f), 0, 0});
        button.OnClick.Add(&controller, entry.press);
    }
}

void AddSounds(Node& root) {
    Node& sounds = root.AddChild("Sounds", {0, 0.25f, 0});
    for (const char* name : {"Start", "Warning", "Alarm"}) {
        sounds.AddChild(name).Add<audio::AudioSource>([&](audio::AudioSource& source) {
            source.clip = scene::LoadResource<audio::AudioClip>(std::string(kTimerSoundFolder) + "/" + name);
            source.spatialBlend = 1;
            source.minDistance = 1.5f;
            source.maxDistance = 20;
        });
    }
}

}  // namespace

void BuildTimerTool(Node& root, int sceneViewId) {
    root.Add<relay::View>([&](relay::View& view) { view.sceneId = sceneViewId; });
    Node& face = AddFoot(root);
    theme::AddCard(face, "Card", kCard);

    auto& controller = root.Add<UnifiedTimerController>([&](UnifiedTimerController& made) {
        made.tabButtons = AddTabs(face, made);
        Node& pages = face.AddChild("Pages", {0, kPageY, -theme::kLift});
        const char* names[] = {"Countdown", "Stopwatch", "Players"};
        for (const char* name : names) {
            Node& container = pages.AddChild(std::string(name) + " Container");
            made.panelContainers.push_back(container);
        }
        made.countdownPanel = made.panelContainers[0]->Add<TimerPage>();
        made.stopwatchPanel = made.panelContainers[1]->Add<TimerPage>();
        made.multiplayerPanel = made.panelContainers[2]->Add<TimerPage>();
        (void)kTimeY, (void)kPage;
    });
    AddButtons(face, controller);
    AddSounds(root);
    root.Add<PhotonTimerSync>([&](PhotonTimerSync& sync) { sync.timerController = controller; });
}

void BuildSpawnedTimerTool(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    root.Add<RoomTimer>();
    BuildTimerTool(root);
}

}  // namespace atrium::timers
