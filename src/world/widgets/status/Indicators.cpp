/*
 * Shows progress and help: a spinner that steps through textures, a bar that follows the download,
 * and a help card toggled by keys. The Add functions build the nodes and hand them over in the
 * callback of Add, since DownloadIndicator and HelpScreen use theirs as early as OnCreate. The
 * spinner and the help card are driven by OnUpdate, whereas the bar moves when LocationLoading
 * raises its progress event.
 */
#include "world/widgets/status/Indicators.h"

#include <algorithm>

#include "foundation/core/scenes/SceneLoadManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LocationLoading.h"
#include "platform/base/Time.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shapes.h"
#include "platform/xr/Input.h"

namespace atrium::widgets {

using namespace graphics;
using scene::Node;
using session::LocationLoading;

namespace {

/// The download is this share of the whole load.
constexpr float kDownloadShare = 0.9f, kMinProgress = 0.003f;
constexpr int kSpinnerDots = 8, kSpinnerPixels = 64;

// Dot 0 leads at full strength and the rest trail behind it, each 45 degrees back and an eighth
// weaker, so dot 4 has half the alpha. One frame on, the ring has turned by one dot, and eight
// frames close the circle.
std::shared_ptr<Texture> DrawSpinner(int frame) {
    constexpr int kReach = 7;
    Image image = Image::Filled(kSpinnerPixels, kSpinnerPixels, kWhite.WithAlpha(0));
    for (int dot = 0; dot < kSpinnerDots; ++dot) {
        const float angle = 2 * kPi * float(frame - dot) / kSpinnerDots;
        const Vec2 middle = float(kSpinnerPixels) * (0.5f + 0.36f * Vec2(std::sin(angle), std::cos(angle)));
        for (int y = int(middle.y) - kReach; y <= int(middle.y) + kReach; ++y) {
            for (int x = int(middle.x) - kReach; x <= int(middle.x) + kReach; ++x) {
                // Full within 5 pixels of the middle and gone at 6, which the 7-pixel reach
                // covers. The middles lie between about 9 and 55, so the box stays inside the
                // 64-pixel image.
                const float cover = Clamp01(kReach - 1 - glm::distance(Vec2(x, y), middle));
                if (cover > 0) image.Set(x, y, kWhite.WithAlpha(cover * (1 - float(dot) / kSpinnerDots)));
            }
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

}  // namespace

void LoadingIndicator::OnEnable() {
    _index = 0;
    _lastChange = Time::Now();
}

void LoadingIndicator::OnUpdate() {
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (loadingTextures.empty() || Time::Now() <= _lastChange + delay) return;
    _lastChange = Time::Now();
    _index = (_index + 1) % loadingTextures.size();
    _show(loadingTextures[_index]);
}

void LoadingIndicator::_show(const std::shared_ptr<Texture>& frame) {
    if (material) {
        material->SetMainTexture(frame);
    } else if (const auto renderer = Get<Renderer>(); renderer && !renderer->materials.empty()) {
        renderer->OwnMaterial().SetMainTexture(frame);
    }
}

void ImageSequence::_show(const std::shared_ptr<Texture>& frame) {
    LoadingIndicator::_show(frame);
    if (const auto image = Get<canvas::Image>()) image->texture = frame;
}

void DownloadIndicator::OnCreate() {
    _originalScale = _newScale = bar->LocalScale();
    _toggle(false);
}

void DownloadIndicator::OnEnable() {
    LocationLoading::Current().onDownloadProgress.Add(this, &DownloadIndicator::_onLocationLoadProgress);
    LocationLoading::Current().onLocationLoadFinished.Add(this, &DownloadIndicator::_onLocationLoadFinished);
}

void DownloadIndicator::OnDisable() {
    LocationLoading::Current().onDownloadProgress.RemoveAll(this);
    LocationLoading::Current().onLocationLoadFinished.RemoveAll(this);
}

void DownloadIndicator::_onLocationLoadProgress(float progress) {
    _newScale.x = progress;
    const Vec3 scale = _newScale / kDownloadShare;
    bar->SetLocalScale(scale);
    // Keeps the left end at -0.5 as the bar grows: progress 0.45 gives a scale of 0.5 and a middle
    // at -0.25, so it reaches from -0.5 to 0.
    bar->SetLocalPosition({scale.x / 2 - 0.5f, 0, 0});
    _toggle(progress > kMinProgress && progress < kDownloadShare);
}

// Hiding switches the parts and not the node, so later progress can show them again. With the
// lobby scene loaded, a request to show switches off the node itself.
void DownloadIndicator::_toggle(bool shown) {
    if (shown && core::SceneLoadManager::IsSceneLoaded(model::AppConfig::Instance().lobbyScene))
        return GetNode().SetActive(false);
    for (const Ref<Node>& part : {backdrop, text, bar}) part->SetActive(shown);
}

void HelpScreen::OnCreate() {
    auto& instance = Slot<Ref<HelpScreen>>();
    if (instance) return GetNode().Destroy();
    instance = this;
    helpCanvas->SetEnabled(false);
    _isOpen = false;
}

void HelpScreen::OnUpdate() {
    // all_of is true for an empty range, so without the first test a screen with no keys would
    // count as held.
    const bool isHeld =
        !Toggle.empty() && std::ranges::all_of(Toggle, [](xr::Key key) { return xr::Input::Current().IsHeld(key); });
    // Stores the new value and tests the old one, so the screen flips once as the last key goes
    // down, however long the keys are held.
    if (std::exchange(_isPressed, isHeld) || !isHeld) return;
    _isOpen = !_isOpen;
    helpCanvas->SetEnabled(_isOpen);
}

LoadingIndicator& AddLoadingIndicator(Node& parent, Vec3 position, float size) {
    auto& picture = theme::AddShape(parent, "LoadingIndicator", shapes::Quad(Vec2(size)),
                                    theme::Translucent(theme::kBrightTeal), position);
    return picture.GetNode().Add<LoadingIndicator>([&](LoadingIndicator& spinner) {
        for (int frame = 0; frame < kSpinnerDots; ++frame) spinner.loadingTextures.push_back(DrawSpinner(frame));
        picture.OwnMaterial().SetMainTexture(spinner.loadingTextures.front());
    });
}

DownloadIndicator& AddDownloadIndicator(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("DownloadIndicator", position);
    return root.Add<DownloadIndicator>([&](DownloadIndicator& indicator) {
        indicator.backdrop = theme::AddCard(root, "Backdrop", {1.12f, 0.22f}, {0, 0.04f, 0.004f}).GetNode();
        // Below the backdrop, so that it hides with it, but placed in the root's space: 0.002 lies
        // between the card at 0.004 and the bar at 0.
        theme::AddShape(*indicator.backdrop, "Track", shapes::Quad({1, 0.024f}), theme::Flat(theme::kWell))
            .GetNode()
            .SetPosition(root.PointToWorld({0, 0, 0.002f}));
        indicator.text =
            theme::AddLabel(root, "Text", "Downloading the location", {0, 0.08f, 0}, {.size = 0.045f}).GetNode();
        AddLoadingIndicator(*indicator.text, {-0.33f, 0, 0}, 0.06f);
        // Lower than the track because _onLocationLoadProgress divides the height by 0.9 too:
        // 0.0216 becomes 0.024, the height of the track.
        indicator.bar =
            theme::AddShape(root, "Bar", shapes::Quad({1, 0.0216f}), theme::Flat(theme::kBrightTeal)).GetNode();
    });
}

HelpScreen& AddHelpScreen(Node& parent) {
    constexpr std::pair<const char*, const char*> kLines[] = {
        {"W A S D", "Walk"},
        {"Right button, drag", "Look around"},
        {"Left button", "Press what is under the cursor"},
        {"Right button on a thing", "Take it, and carry it while held"},
        {"Wheel", "Move what you carry nearer or further"},
        {"Shift + wheel", "Turn what you carry"},
        {"V", "Look at your watch: mute, or leave"},
        {"Ctrl + H", "Show or hide this help"}};
    // Eight lines make the card 80 + 24 + 34 * 8 = 376 high, which leaves 24 below the last one.
    constexpr float kLineHeight = 34, kFirstLine = 80;
    canvas::Canvas& screen = canvas::AddScreenCanvas(parent, "HelpScreen", 100);
    Node& card = canvas::AddCard(screen.GetNode(), "Card",
                                 canvas::Place::At({}, {560, kFirstLine + 24 + kLineHeight * std::size(kLines)}))
                     .GetNode();
    canvas::AddText(card, "Title", "Help", canvas::Place::TopLeft(28, 20, {400, 44}), canvas::kTitle);
    float y = kFirstLine;
    for (const auto& [keys, meaning] : kLines) {
        canvas::AddText(card, "Keys", keys, canvas::Place::TopLeft(28, y, {200, kLineHeight}),
                        {.color = theme::kBrightTeal});
        canvas::AddText(card, "Meaning", meaning, canvas::Place::TopLeft(230, y, {310, kLineHeight}));
        y += kLineHeight;
    }
    return screen.GetNode().Add<HelpScreen>([&](HelpScreen& help) {
        // The Ctrl + H entry in kLines is plain text and has to be changed along with these.
        help.Toggle = {xr::Key::LeftControl, xr::Key::H};
        help.helpCanvas = screen;
    });
}

}  // namespace atrium::widgets
