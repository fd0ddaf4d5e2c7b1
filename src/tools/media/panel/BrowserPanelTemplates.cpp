/*
 * Builds two node trees in code: a browser panel with its stand, and a live view hung below such a
 * panel. AddBrowserPanel sets the panel's sizes before AddStand, which derives the card, collider
 * and post from them. AddLiveView lays two pictures of one size in the same place, one for the
 * decoder's frames and one for the panel's page, and hands both to the WebviewStreamHandler.
 * AddLiveView needs the finished panel, since it adds its nodes under the panel's own.
 */
#include "tools/media/panel/BrowserPanelTemplates.h"

#include "platform/browser/Keyboard.h"
#include "platform/browser/PointerDetector.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "tools/media/mirrors/Copy.h"
#include "tools/media/panel/CloneView.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamHandler.h"
#include "tools/media/panel/WebviewStreamManager.h"
#include "tools/media/slides/SlideshowManager.h"
#include "tools/media/webview/WebViewDecoder.h"
#include "tools/media/webview/WebViewTouchInput.h"

namespace atrium::media {

namespace theme = graphics::theme;
using scene::Node;

namespace {

constexpr float kBorder = 0.04f, kPostRadius = 0.035f;
/// Of the volume that fingers touch, before and behind a face.
constexpr float kTouchDepth = 0.02f;

/// The panel's height below its page's middle, down to the keyboard's lower edge.
float ReachBelow(const WebView& panel) {
    const float height = panel.WebViewSize.y;
    // For a page 1 m high this is 0.5 to its lower edge, 0.25 more, and then the scaled keyboard's
    // height.
    return height / 2 + 0.25f * height + browser::Keyboard::kSize.y * panel.KeyboardScale;
}

/// A dark card behind the page, the bar and the keys, on a post with a foot on the floor.
void AddStand(Node& root, const WebView& panel, float floorBelow) {
    const Vec2 page = panel.WebViewSize;
    // Heights are measured from the page's middle, so bottom is negative; a page 1 m high has its
    // top at 0.54.
    const float top = page.y / 2 + kBorder, bottom = -ReachBelow(panel) - kBorder;
    Node& stand = root.AddChild("Stand");
    theme::AddCard(stand, "Back", {page.x + 2 * kBorder, top - bottom}, {0, (top + bottom) / 2, 0.012f},
                   theme::kCharcoal);
    physics::AddBoxCollider(stand, {page.x + 2 * kBorder, top - bottom, 0.03f}, {0, (top + bottom) / 2, 0.03f});
    // What is left between the card and the floor: with the floor 1.5 below and bottom at -1.2 the
    // post is 0.3 long, centred at -1.35. A card that reaches the floor gets neither post nor
    // foot.
    const float post = floorBelow + bottom;
    if (post <= 0) return;
    theme::AddShape(stand, "Post", graphics::shapes::Cylinder(kPostRadius, post), theme::Metal(theme::kCharcoal),
                    {0, bottom - post / 2, 0.05f});
    // The turn by 90 degrees lays the slab flat, and half its thickness of 0.025 lifts it to rest
    // on the floor.
    theme::AddShape(stand, "Foot", graphics::shapes::Slab({0.7f, 0.36f, 0.025f}, 0.06f, 0.008f),
                    theme::Metal(theme::kCharcoal), {0, -floorBelow + 0.0125f, 0.05f}, Euler(90, 0, 0));
}

}  // namespace

WebView& AddBrowserPanel(Node& parent, std::string name, int sceneViewId, Vec3 position, float yaw, Vec2 pageSize) {
    Node& root = parent.AddChild(std::move(name), position, Euler(0, yaw, 0));
    root.Add<relay::View>([&](relay::View& view) { view.sceneId = sceneViewId; });
    WebView& panel = root.Add<WebView>([&](WebView& panel) {
        panel.WebViewSize = pageSize;
        // ReachBelow reads this scale, so a change here also moves the card's lower edge and
        // shortens or lengthens the post.
        panel.KeyboardScale = 2.6f;
        panel.HomeButtonPrefab = scene::FindTemplate("Media/BrowserPanel/HomeButton");
        panel.StreamButtonPrefab = scene::FindTemplate("Media/BrowserPanel/StreamButton");
        panel.SlideshowButtonPrefab = scene::FindTemplate("Media/BrowserPanel/SlideshowButton");
    });
    root.Add<WebviewStreamManager>();
    root.Add<SlideshowManager>();
    // The position's y is taken as the height above the floor, so the parent's origin has to lie
    // at floor level for the foot to stand on it.
    AddStand(root, panel, position.y);
    return panel;
}

WebviewStreamHandler& AddLiveView(WebView& panel, Vec3 position, Vec2 size) {
    Node& root = panel.GetNode().AddChild("LiveView", position);
    // The face looks towards -z: 0.006 sets the frame behind the pictures, and the detector's
    // -0.002 sets it just before them.
    theme::AddCard(root, "Frame", size + Vec2(2 * kBorder), {0, 0, 0.006f}, theme::kCharcoal);
    physics::AddBoxCollider(root, {size + Vec2(2 * kBorder), 0.02f}, {0, 0, 0.016f});

    // The pictures of the presenter's encoder.
    auto& frames = theme::AddPicture(root, "Frames", size, graphics::Texture::Black());
    auto& decoder = root.Add<WebViewDecoder>();
    decoder.TargetMesh = frames.GetNode();

    // The panel's own page, which a pointer works from here too.
    Node& live = root.AddChild("Live");
    auto& screen = theme::AddPicture(live, "Screen", size, graphics::Texture::Black());
    auto& copy = screen.GetNode().Add<Copy>();
    // Fingers touch a volume before it, which rays pass through.
    browser::PointerDetector& input = browser::AddPointerDetector(live, "Input", size, {0, 0, -0.002f});
    input.GetNode().SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(input.GetNode(), {size, kTouchDepth}).SetTrigger();
    input.GetNode().Add<WebViewTouchInput>();
    auto& clone = live.Add<CloneView>();
    // The clone draws through the Copy on the screen's node, not on the picture directly.
    clone.target = copy;

    return root.Add<WebviewStreamHandler>([&](WebviewStreamHandler& handler) {
        handler.targetRenderer = frames;
        handler.liveView = clone;
    });
}

}  // namespace atrium::media
