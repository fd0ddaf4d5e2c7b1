/*
 * Builds the watch on the left hand and runs it. Each frame the watch compares the gaze and the
 * microphone with two remembered flags and acts when one of them has changed: a gaze change grows
 * or shrinks the watch, a mute change recolours its icons. The texts are refreshed by a repeating
 * call instead. `AddWristWatch` assembles the parts and fills the watch's references, which the
 * methods then use mostly without null checks, so a new part has to be assigned there.
 */
#include "tools/room_tools/watch/ToolWristWatch.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/NotificationObject.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/Time.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Shapes.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/ILocalVoice.h"
#include "world/tooling/controls/WristWatchMenu.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/status/StatusBar.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kGrowSeconds = 0.25f, kMuteNoticeSeconds = 3, kPulseSeconds = 0.03f;
/// The watch is looked at while it lies within the first angle of the gaze, and its face is turned less than the
/// second from the eyes. Once awake, it allows a little more.
constexpr float kGazeAngle = 30, kFaceAngle = 65, kAwakeSlack = 10;

}  // namespace

void ToolWristWatch::OnStart() {
    display->SetActive(false);
    // Fills the texts at once, so that they aren't empty until the first repeated call.
    _updateTime();
    CallEvery("_updateTime", 1, 1, {this, &ToolWristWatch::_updateTime});
}

void ToolWristWatch::OnUpdate() {
    // While the menu is open `_wake` returns without touching `_isAwake`, so a gaze that has left
    // is tried again each frame and takes effect once the menu closes.
    if (const bool isLookedAt = _isLookedAt(); isLookedAt != _isAwake) _wake(isLookedAt, false);
    const auto* voice = FindPort<room::ILocalVoice>();
    // The voice port is polled, so a mute made elsewhere shows here too. Without a voice the watch
    // counts as unmuted.
    if (const bool muted = voice && voice->IsMuted(); muted != _showsMuted) _setMuteIcons(muted);
}

bool ToolWristWatch::_isLookedAt() const {
    const Ref<Node> head = toolkit::Rig::Head();
    if (!head) return false;
    // Runs from the eyes to the watch. The watch's forward axis points away from its face, so a
    // face turned straight to the eyes gives an angle near 0 to this line.
    const Vec3 sight = GetNode().Position() - head->Position();
    // The slack keeps the watch from flickering at the limit: at 35 degrees off the gaze a
    // sleeping watch stays asleep (limit 30), while an awake one stays awake (limit 40).
    const float slack = _isAwake ? kAwakeSlack : 0;
    return Angle(head->Forward(), sight) < kGazeAngle + slack && Angle(GetNode().Forward(), sight) < kFaceAngle + slack;
}

// Growing and shrinking both start from the current scale, so a glance that ends halfway turns
// back from there. The display goes off before the shrinking starts and comes on after the growing
// ends.
void ToolWristWatch::_wake(bool awake, bool instant) {
    if (menu->Visible()) return;
    _isAwake = awake;
    scene::KillTweens(GetNode());
    if (!awake) display->SetActive(false);
    // The end callback reads `_isAwake` when it runs, not the `awake` passed in, so the display
    // follows the latest state.
    scene::TweenScale(GetNode(), Vec3(awake ? scaleFactor : 1), instant ? 0 : kGrowSeconds)
        .OnEnd({this, [this] { display->SetActive(_isAwake); }});
}

void ToolWristWatch::_updateTime() {
    // `MinuteOffset` is turned into seconds: 90 adds 5400.
    const DateTime now =
        session::SessionManager::Current().TimeSyncService->LocalTime().AddSeconds(60.0 * MinuteOffset);
    m_TimeText->text = fmt::format("<size=180%><b>{}<alpha=#FF>:{}</b></size>  {}", now.Format("HH"), now.Format("mm"),
                                   now.Format("dddd, dd MMMM yyyy"));
    const auto* voice = FindPort<room::ILocalVoice>();
    // Fractions of a second are cut off, so 754.9 becomes 754 and reads 12:34. The minutes start
    // over after an hour: 3725 reads 02:05.
    const int spoken = voice ? int(voice->SpeakSeconds()) : 0;
    speakTime->text = fmt::format("<color=white>Speak time:</color>\n<size=170%><b>{:02}:{:02}</b></size>",
                                  spoken / 60 % 60, spoken % 60);
}

// Called on a change only, so the look built by `AddWristWatch` must match the unmuted state that
// `_showsMuted` starts with: headset icon hidden, face in `kWell`, icon "menu".
void ToolWristWatch::_setMuteIcons(bool muted) {
    _showsMuted = muted;
    headsetMuteIcon->SetActive(muted);
    displayRenderer->SetColor(muted ? theme::kDanger : theme::kWell);
    muteIcon->text = Icon(muted ? "microphone-off" : "menu");
    muted ? toggleMute->SetStateSelected() : toggleMute->SetStateNormal();
}

void ToolWristWatch::ToggleMute(bool state) {
    auto* voice = FindPort<room::ILocalVoice>();
    if (voice) voice->SetMute(state);
    menu->HideItems();
    // The state is read back after the request. If there is no voice or it did not take the state,
    // neither the notice nor the report goes out. The icons are left to the next `OnUpdate`.
    if (!voice || voice->IsMuted() != state) return;
    // The notice is for muting alone; the report below covers unmuting as well.
    if (state)
        core::Signals::Dispatch(model::NOTIFICATION_MESSAGE,
                                model::NotificationObject{kMuteNoticeSeconds, "You are muted now"});
    if (const auto analytics = view::Analytics::Instance()) analytics->ReportWristMute();
}

void ToolWristWatch::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag != toolkit::kFingertipTag) return;
    // The pulse goes to the hand whose finger touched the watch. If its side is unknown the right
    // one is taken, as the watch sits on the left.
    xr::Tracking::Vibrate(toolkit::Rig::SideOf(other.GetNode()).value_or(xr::Side::Right), 1, kPulseSeconds);
}

namespace {

void AddDisplay(ToolWristWatch& watch, Node& root) {
    using canvas::Place;
    Node& panel = canvas::AddCanvas(root, "Display", {340, 130}, {0, 0.052f, 0}, 0.0004f).GetNode();
    // The whole canvas is the display, so switching this one node hides the time, the speak time
    // and the status bar together. The texts start empty and are filled by `_updateTime`.
    watch.display = panel;
    Node& card = canvas::AddCard(panel).GetNode();
    watch.m_TimeText =
        canvas::AddText(card, "Time", "", Place::Top(8, 42, 20), {.size = 15, .overflow = Overflow::Shrink});
    watch.speakTime =
        canvas::AddText(card, "SpeakTime", "", Place::Top(50, 46, 20), {.size = 13, .color = theme::kBrightTeal});
    widgets::AddStatusBar(card, Place::TopLeft(20, 98, {300, 24}));
}

/// While the watch is awake or its menu open, the names by the buttons of the controller that wears it give way to
/// it: they would stand across its display and menu.
class QuietHandHelp : public scene::Component {
public:
    Ref<ToolWristWatch> watch;
    Ref<Node> hand;

private:
    void OnLateUpdate() override {
        if (!watch || !hand) return;
        // Looked up until it is found, then kept, so the help may be added to the hand after the
        // watch.
        if (!_help) _help = hand->Find("Help");
        if (!_help) return;
        const bool inUse =
            (watch->display && watch->display->IsActiveSelf()) || (watch->menu && watch->menu->Visible());
        // Writes only when the state has to change. It also switches the help back on when the
        // watch is not in use, so other code can't keep that node hidden for long.
        if (_help->IsActiveSelf() == inUse) _help->SetActive(!inUse);
    }
    Ref<Node> _help;
};

void AddMenus(ToolWristWatch& watch, Node& root) {
    constexpr float kItemSize = 0.034f;
    auto& menu = widgets::AddMenu(root, "Menu", {-0.036f, -0.045f, -0.005f}, kItemSize, 2);
    // The confirmation is a child of the menu's node and so moves with it.
    auto& confirm = widgets::AddMenu(menu.GetNode(), "ExitMenu", {0.084f, 0, 0}, kItemSize, 2);
    for (widgets::MenuView* each : {&menu, &confirm}) {
        each->alignment = widgets::MenuViewAlignment::TopLeft;
        each->offset = {kItemSize / 2, 0};
    }
    watch.menu = menu;
    watch.toggleMute =
        widgets::AddMenuToggle(menu, "Mute", {.icon = "microphone", .activeIcon = "microphone-off", .caption = "Mute"},
                               {&watch, [&watch] { watch.ToggleMute(!watch.toggleMute->IsActive); }});
    // Both menus must exist by now: the exit component is handed the menu, the confirmation and
    // the buttons of each.
    auto& exit = root.Add<tooling::WristWatchMenu>();
    exit.menu = menu;
    exit.buttonExitSubmenu = confirm;
    exit.buttonExit = widgets::AddMenuButton(menu, "Exit", {.icon = "exit-to-app", .caption = "Exit"}).GetButton();
    exit.buttonExitCancel = widgets::AddMenuButton(confirm, "Cancel", {.icon = "close", .caption = "Stay"}).GetButton();
    exit.buttonExitAccept =
        widgets::AddMenuButton(confirm, "Accept", {.icon = "check", .caption = "Leave", .color = theme::kDanger})
            .GetButton();
}

}  // namespace

ToolWristWatch& AddWristWatch(Node& leftHand, Node& head) {
    // Forward is the hand's down, so the face looks up from the back of the hand, as `_isLookedAt`
    // expects.
    Node& root = leftHand.AddChild("WristWatch", {0, 0.035f, -0.1f}, LookRotation(-kUp, -kRight));
    auto& watch = root.Add<ToolWristWatch>();
    theme::AddShape(root, "Case", shapes::Cylinder(0.021f, 0.009f, 0.003f), theme::Metal(), {0, 0, 0.005f},
                    Euler(90, 0, 0));
    Node& face = root.AddChild("Face");
    watch.displayRenderer = AddMesh(face, shapes::Disc(0.018f), theme::Flat(theme::kWell));
    watch.muteIcon = theme::AddIcon(face, "Icon", "menu", 0.02f, {}, theme::kText);
    // On a card of its own, so that it reads against any room.
    Node& muted = head.AddChild("MuteIcon", {-0.18f, -0.16f, 0.5f});
    theme::AddCard(muted, "Card", {0.042f, 0.042f}).castsShadows = false;
    theme::AddIcon(muted, "Icon", "microphone-off", 0.03f, {}, theme::kDanger);
    watch.headsetMuteIcon = muted;
    // Hidden by hand, because `_setMuteIcons` does not run until the first mute.
    watch.headsetMuteIcon->SetActive(false);
    AddDisplay(watch, root);
    AddMenus(watch, root);
    // Waking comes before the toggle, since `_wake` does nothing once the menu is open. It is
    // instant, so the menu opens on a watch of full size. A press with the menu open skips the
    // waking and just toggles.
    interaction::MakePressable(face, {0.04f, 0.04f, 0.012f}).OnPressCallback.Add(&watch, [&watch] {
        watch.OnLookAt(true);
        watch.menu->ToggleMenu(false, {}, {});
    });
    // The trigger that leads to `OnTriggerEnter`, which gives the pulse; presses go through the
    // face instead.
    physics::AddSphereCollider(root, 0.005f, {0, 0, 0.005f}).SetTrigger();
    auto& quiet = root.Add<QuietHandHelp>();
    quiet.watch = watch;
    quiet.hand = leftHand;
    return watch;
}

}  // namespace atrium::room_tools
