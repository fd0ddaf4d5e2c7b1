#include "app/scenes/studio/StudioWebCorner.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/panel/BrowserPanelTemplates.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamHandler.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/WebViewEncoder.h"
#include "tools/room_tools/props/SmallTools.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::scenes {

namespace theme = graphics::theme;
using scene::Node;

namespace {

constexpr Vec2 kPage{1.6f, 1};
/// The page's middle above the floor.
constexpr float kPageMiddle = 1.75f;
/// The mirror and the live view stand on wings of the panel's card, level with the page's top.
constexpr Vec2 kSideScreen{0.72f, 0.45f};
constexpr float kFrame = 0.04f;
constexpr Vec2 kWing{kSideScreen.x + 2 * kFrame, kPage.y + 2 * kFrame};
constexpr float kWingMiddle = kPage.x / 2 + kFrame + kWing.x / 2;
constexpr Vec2 kSwitch{0.34f, 0.07f};

/// A wing of the panel's card, with its screen's place at the top and a caption below it; gives the screen's place.
Vec3 AddWing(Node& wing, const std::string& caption) {
    theme::AddCard(wing, "Card", kWing, {0, 0, 0.012f}, theme::kCharcoal);
    const Vec3 screen{0, kPage.y / 2 - kSideScreen.y / 2, 0};
    theme::AddLabel(
        wing, "Caption", caption, screen + Vec3(-kSideScreen.x / 2, -kSideScreen.y / 2 - 0.05f, 0),
        {.size = theme::kHeadingSize * 1.4f, .align = graphics::Align::Left, .weight = graphics::FontWeight::Medium});
    return screen;
}

}  // namespace

void WebCornerControls::OnStart() {
    _mirroring = _mirrorThePanel();
}

/// The mirror names the panel by its object's view.
Task<> WebCornerControls::_mirrorThePanel() {
    co_await Until([this] { return !panel || (panel->MainSurface() && panel->MainSurface()->IsInitialized()); });
    const Ref<relay::View> view = panel ? relay::View::Of(*panel) : nullptr;
    if (!mirror || !view) co_return;
    auto node = std::make_shared<model::MediaNode>();
    node->MediaType = model::MediaType::WebStream;
    node->FilePath = std::to_string(view->Id());
    mirror->Init(node);
}

void WebCornerControls::StartRemoteViewers() {
    // This client presents: its encoder sends, and the others show what it sends.
    if (encoder) encoder->SetEnabled(true);
    if (handler) handler->StartRemoteClients();
}

void WebCornerControls::StopRemoteViewers() {
    if (handler) handler->StopRemoteClients();
    if (encoder) encoder->SetEnabled(false);
}

void WebCornerControls::SetStandIn(bool on) {
    if (!on) {
        if (_standIn) _standIn->Destroy();
        _standIn = nullptr;
        return;
    }
    if (!_standIn) _standIn = &scene::Instantiate(scene::FindTemplate("Media/SubstituteAvatar"));
}

void WebCornerControls::OnDestroy() {
    if (_standIn) _standIn->Destroy();
}

void AddWebCorner(Node& root, int panelViewId, Vec3 position, float yaw) {
    Node& corner = root.AddChild("WebCorner", position, Euler(0, yaw, 0));
    media::WebView& panel = media::AddBrowserPanel(corner, "BrowserPanel", panelViewId, {0, kPageMiddle, 0}, 0, kPage);
    // An account with a presentation of its own opens on it, in place of the workspace's start page.
    panel.GetNode().Add<room_tools::ToolPresentation>();

    // On the left, the frames of the panel's stream as the others get them.
    Node& left = panel.GetNode().AddChild("MirrorWing", {-kWingMiddle, 0, 0});
    const Vec3 mirrorPlace = AddWing(left, "Shared stream");
    // Behind the mirror's screen, which stays off until the first frame comes.
    theme::AddCard(left, "Waiting", kSideScreen, mirrorPlace + Vec3(0, 0, 0.006f), theme::kWell);
    theme::AddLabel(left, "WaitingText", "Nothing is shared yet", mirrorPlace + Vec3(0, 0, 0.003f),
                    {.size = theme::kHeadingSize * 1.2f, .color = theme::kMutedText});
    media::WebStream& mirror = media::AddWebStreamFace(left.AddChild("Mirror", mirrorPlace), kSideScreen);
    theme::AddLabel(left, "Hint", "The stream button beside the keys shows this page to everyone, a picture a second.",
                    mirrorPlace + Vec3(0, -kSideScreen.y / 2 - 0.2f, 0),
                    {.size = theme::kBodySize * 1.6f, .color = theme::kMutedText, .box = {kSideScreen.x, 0.2f}});

    // On the right, the live view, with the switches of the room's viewers and of a stand-in avatar under it.
    Node& right = panel.GetNode().AddChild("LiveWing", {kWingMiddle, 0, 0});
    const Vec3 livePlace = AddWing(right, "Live view");
    media::WebviewStreamHandler& handler = media::AddLiveView(panel, Vec3(kWingMiddle, 0, 0) + livePlace, kSideScreen);
    auto& encoder = panel.GetNode().Add<media::WebViewEncoder>();
    encoder.SetEnabled(false);

    Node& controls = handler.GetNode().AddChild("Controls", {0, -kSideScreen.y / 2 - 0.17f, 0});
    auto& switches = controls.Add<WebCornerControls>([&](WebCornerControls& switches) {
        switches.panel = panel;
        switches.mirror = mirror;
        switches.handler = handler;
        switches.encoder = encoder;
    });
    const float column = kSwitch.x / 2 + 0.01f;
    interaction::AddButton(controls, "StartRemoteViewers", {.label = "Show to all", .icon = "cast", .size = kSwitch},
                           {-column, 0, 0})
        .OnClick.Add(&switches, &WebCornerControls::StartRemoteViewers);
    interaction::AddButton(controls, "StopRemoteViewers", {.label = "Own views", .icon = "monitor", .size = kSwitch},
                           {column, 0, 0})
        .OnClick.Add(&switches, &WebCornerControls::StopRemoteViewers);
    auto& standIn = interaction::AddToggle(
        controls, "StandIn",
        {.label = "Stand-in avatar", .icon = "account-switch", .size = {2 * kSwitch.x + 0.02f, kSwitch.y}},
        {0, -kSwitch.y - 0.03f, 0});
    standIn.OnToggleOn.Add(&switches, [&switches] { switches.SetStandIn(true); });
    standIn.OnToggleOff.Add(&switches, [&switches] { switches.SetStandIn(false); });
}

}  // namespace atrium::scenes
