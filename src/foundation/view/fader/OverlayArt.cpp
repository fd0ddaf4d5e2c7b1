/*
 * Builds the fader's node and the card shown while the view is covered, with pictures painted in
 * code. `AddFader` creates the components, and `BuildOverlays` fills in the card's picture, labels
 * and icons. `Paint` computes a landscape pixel by pixel from a `Landscape`, and `Picture` keeps
 * the result so that each one is painted once.
 */
#include <cmath>

#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "platform/base/Time.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::view {

using namespace graphics;
using scene::Node;

namespace {

// 16 to 9, the same shape as the 1.6 by 0.9 picture on the card.
constexpr int kPictureWidth = 256, kPictureHeight = 144;
constexpr float kDistance = 2.4f;

// Colours and sun position of one picture. With heights as the unit, x runs from 0 to about 1.78,
// so a sun at {1.2, 0.62} sits near column 173 and row 89.
struct Landscape {
    Color sky, horizon, sun, hills;
    Vec2 sunAt;
};

constexpr Landscape kLandscapes[] = {
    {Color::Rgb(0x8FC7CC), Color::Rgb(0xF7EAD2), theme::kAmber, Color::Rgb(0x0B5C5F), {1.2f, 0.62f}},
    {Color::Rgb(0x2C4A63), Color::Rgb(0xF0B58A), theme::kPaper, Color::Rgb(0x1B3340), {0.5f, 0.56f}},
    {Color::Rgb(0xBFDDE6), Color::Rgb(0xFCF6E8), theme::kAmber, Color::Rgb(0x35694A), {0.6f, 0.72f}},
    {Color::Rgb(0xF2CF9C), Color::Rgb(0xFBEFDC), theme::kPaper, Color::Rgb(0x8F4E36), {1.3f, 0.7f}},
};

/// Three ridges of hills before a sun. Lengths are in picture heights.
Image Paint(const Landscape& land) {
    constexpr int kRidges = 3;
    // Turns a depth inside a shape into a share of colour, for soft edges. On the edge it is 0.5;
    // one pixel inside gives 1.1, full colour, and one pixel outside gives -0.1, none.
    auto cover = [](float depth) { return depth * kPictureHeight * 0.6f + 0.5f; };
    Image image = Image::Filled(kPictureWidth, kPictureHeight, kBlack);
    for (int column = 0; column < kPictureWidth; ++column) {
        float x = float(column) / kPictureHeight, ridges[kRidges];
        for (int i = 0; i < kRidges; ++i) {
            // Shifts the waves, so that ridges and landscapes differ in outline.
            float phase = float(i) * 2.3f + land.sunAt.x * 5;
            // The ridges lie around 0.44, 0.31 and 0.18, and the waves move them by at most 0.08.
            ridges[i] = 0.44f - 0.13f * float(i) + 0.06f * std::sin(x * 3 + phase) + 0.02f * std::sin(x * 7 - phase);
        }
        for (int row = 0; row < kPictureHeight; ++row) {
            float y = float(row) / kPictureHeight;
            // Row 0 is on the hills' side. The sky blends in from 0.4 upwards: at 0.7 it is half
            // horizon, half sky.
            Color color = Lerp(land.horizon, land.sky, (y - 0.4f) / 0.6f);
            color = Lerp(color, land.sun, cover(0.1f - std::hypot(x - land.sunAt.x, y - land.sunAt.y)));
            // Far to near, so nearer ridges paint over farther ones. The hill colour's part grows
            // from 0.4 through 0.7 to 1, which makes the distance look hazy.
            for (int i = 0; i < kRidges; ++i) {
                if (float share = cover(ridges[i] - y); share > 0) {
                    color = Lerp(color, Lerp(land.horizon, land.hills, 0.4f + 0.3f * float(i)), share);
                }
            }
            image.Set(column, row, color);
        }
    }
    return image;
}

template <size_t Index>
std::shared_ptr<Texture> Picture() {
    // One static per index: later calls reuse the pixels but get a texture of their own.
    static const Image kImage = Paint(kLandscapes[Index]);
    auto texture = std::make_shared<Texture>(kImage);
    // Keeps filtering at an edge from mixing in the opposite edge.
    texture->wrap = Wrap::Clamp;
    return texture;
}

class Spinner : public scene::Component {
    static constexpr double kDegreesPerSecond = -240;

    void OnUpdate() override {
        // A turn takes 1.5 s. The remainder is taken in double, before the cast to float, so the
        // angle stays exact after a long run: 2 s gives -480, and so -120 degrees.
        GetNode().SetLocalRotation(Euler(0, 0, float(std::fmod(Time::Real() * kDegreesPerSecond, 360))));
    }
};

void BuildOverlays(Node& node, TransitionOverlays& overlays) {
    Node& container = node.AddChild("Graphics");
    Node& card = container.AddChild("Card", {0, 0.1f, kDistance});
    overlays.graphicsContainer = container;
    overlays.centerGraphic = theme::AddPicture(card, "Picture", {1.6f, 0.9f}, {}, {}, 0.06f);
    overlays.logoObjects = {theme::AddLabel(card, "Logo", "Atrium", {0, 0.62f, 0},
                                            {.size = theme::kFarTitleSize, .weight = FontWeight::Medium})
                                .GetNode()};
    Node& loading = card.AddChild("Loading", {0, -0.62f, 0});
    theme::AddShape(loading, "Spinner", shapes::Ring(0.052f, 0.064f, 270), theme::Flat(theme::kBrightTeal))
        .GetNode()
        .Add<Spinner>();
    overlays.loadingObjects = {loading};
    overlays.downloadObjects = {theme::AddIcon(card, "Download", "arrow-down", 0.06f, {0, -0.62f, 0}).GetNode()};
    overlays.primaryImage = Picture<2>();
    overlays.primaryImageReturnLobby = Picture<1>();
    overlays.primaryImageWorkspace = Picture<0>();
    // Shares two of the textures made above and adds the fourth landscape.
    overlays.secondaryImageSequence = {overlays.primaryImageReturnLobby, overlays.primaryImage, Picture<3>()};
    // Comes last, so that it reaches all the nodes added to the container above.
    container.SetLayerOfTree(scene::layer::kOverlay);
}

}  // namespace

void AddFader(Node& parent) {
    Node& node = parent.AddChild("Fader");
    Node& messages = node.AddChild("Messages");
    messages.SetLayer(scene::layer::kOverlay);
    node.Add<OculusSceneFader>([&](OculusSceneFader& fader) { fader.messageContainer = messages; });
    // "Graphics" goes under the fader's node, beside "Messages", so moving the messages to the
    // camera does not take it along.
    node.Add<TransitionOverlays>([&](TransitionOverlays& overlays) { BuildOverlays(node, overlays); });
}

}  // namespace atrium::view
