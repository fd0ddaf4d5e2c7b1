/*
 * Assembles the four kinds of timer display as scene nodes and registers the shader that one of
 * them draws with. Each builder adds a node, switches it off, attaches the display component with
 * its parts, and switches the node on last, since creation runs on activation and reads the
 * references set until then. The segment display is put together digit by digit through
 * `AddDigit`, and its parts start on one shared material. The shader display needs only a quad,
 * whose look comes from the float properties registered here. The two text displays only place
 * labels.
 */
#include "tools/timers/display/DisplayBuilders.h"

#include "platform/canvas/Build.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::timers {

using namespace graphics;
using scene::Node;

namespace {

// Four digits and a colon in a quad's texture space: cells 1 wide and 2 tall, slanted a little.
constexpr const char* kDigitSurface = R"(
float SegmentDistance(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - 0.1;
}

// How lit each point of a digit is (x), and how much of it is a segment at all (y).
vec2 Digit(vec2 p, float A, float B, float C, float D, float E, float F, float G) {
    const float w = 0.42, h = 0.9, g = 0.12;
    float d[7] = float[7](
        SegmentDistance(p, vec2(-w + g, h), vec2(w - g, h)),
        SegmentDistance(p, vec2(w, h - g), vec2(w, g)),
        SegmentDistance(p, vec2(w, -g), vec2(w, -h + g)),
        SegmentDistance(p, vec2(-w + g, -h), vec2(w - g, -h)),
        SegmentDistance(p, vec2(-w, -g), vec2(-w, -h + g)),
        SegmentDistance(p, vec2(-w, h - g), vec2(-w, g)),
        SegmentDistance(p, vec2(-w + g, 0.0), vec2(w - g, 0.0)));
    float on[7] = float[7](A, B, C, D, E, F, G);
    vec2 result = vec2(0.0);
    for (int i = 0; i < 7; ++i) {
        float inside = 1.0 - smoothstep(-0.015, 0.015, d[i]);
        result.x = max(result.x, inside * on[i]);
        result.y = max(result.y, inside);
    }
    return result;
}

void Shade(inout Surface s) {
    vec2 p = (vUv - 0.5) * vec2(6.8, 2.4);
    p.x -= p.y * 0.08;
    vec2 lit = Digit(p - vec2(-2.6, 0.0), _MinuteTens_digOne, _MinuteTens_digTwo, _MinuteTens_digThree,
                     _MinuteTens_digFour, _MinuteTens_digFive, _MinuteTens_digSix, _MinuteTens_digSeven);
    lit = max(lit, Digit(p - vec2(-1.35, 0.0), _MinuteOnes_digOne, _MinuteOnes_digTwo, _MinuteOnes_digThree,
                         _MinuteOnes_digFour, _MinuteOnes_digFive, _MinuteOnes_digSix, _MinuteOnes_digSeven));
    lit = max(lit, Digit(p - vec2(1.35, 0.0), _SecondTens_digOne, _SecondTens_digTwo, _SecondTens_digThree,
                         _SecondTens_digFour, _SecondTens_digFive, _SecondTens_digSix, _SecondTens_digSeven));
    lit = max(lit, Digit(p - vec2(2.6, 0.0), _SecondOnes_digOne, _SecondOnes_digTwo, _SecondOnes_digThree,
                         _SecondOnes_digFour, _SecondOnes_digFive, _SecondOnes_digSix, _SecondOnes_digSeven));
    float dots = min(length(p - vec2(0.0, 0.38)), length(p - vec2(0.0, -0.38))) - 0.11;
    float colon = 1.0 - smoothstep(-0.015, 0.015, dots);
    lit = max(lit, vec2(colon * _ColonSeparator, colon));
    // Unlit segments stay faintly visible, as on a real panel.
    vec3 card = vec3(0.012, 0.016, 0.02);
    s.albedo = mix(card, s.albedo, lit.x) + s.albedo * 0.06 * (lit.y - lit.x);
    s.alpha = 1.0;
}
)";

constexpr Color kCardColor = theme::kWell;

// A flat hexagon lying along x and centred on the origin, with a point at each end so that
// neighbouring segments meet at a slant. Length 0.04 and thickness 0.01 give tips at x = ±0.02 and
// straight edges between x = ±0.015 at y = ±0.005. `length` must exceed `thickness`, or the
// shoulders cross.
std::shared_ptr<Mesh> SegmentMesh(float length, float thickness) {
    const float half = length / 2, side = thickness / 2;
    return shapes::Extrude(
        {{-half, 0}, {-half + side, side}, {half - side, side}, {half, 0}, {half - side, -side}, {-half + side, -side}},
        thickness * 0.3f);
}

// Builds one digit centred on `position`. `parent` has to be inactive: the digit's creation step
// reads the segment references and the override flag, and both are filled in only after the
// component is added.
SevenSegmentDigit& AddDigit(Node& parent, std::string name, Vec3 position, float height,
                            const std::shared_ptr<Material>& material) {
    Node& node = parent.AddChild(std::move(name), position);
    auto& digit = node.Add<SevenSegmentDigit>();
    // A height of 0.08 gives width 0.044, thickness 0.0096 and gap 0.0024. The gap comes off each
    // segment's length, so the tips of neighbours stay apart.
    const float width = height * 0.55f, thickness = height * 0.12f, gap = thickness * 0.25f;
    // Two meshes serve all seven segments: at height 0.08 the horizontal ones are 0.0416 long and
    // the vertical ones 0.0376. Both lie along x, so the vertical ones are turned by a quarter.
    const auto across = SegmentMesh(width - gap, thickness), along = SegmentMesh(height / 2 - gap, thickness);
    const Quat upright = Euler(0, 0, 90);
    struct Place {
        const char* name;
        Vec2 at;
        bool vertical;
    };
    // Segment centres around the middle of the digit, A to G. The order must match `fields` below,
    // because the same index picks the place and the reference it fills.
    const Place places[7] = {{"A", {0, height / 2}, false},
                             {"B", {width / 2, height / 4}, true},
                             {"C", {width / 2, -height / 4}, true},
                             {"D", {0, -height / 2}, false},
                             {"E", {-width / 2, -height / 4}, true},
                             {"F", {-width / 2, height / 4}, true},
                             {"G", {0, 0}, false}};
    Ref<Node>* fields[7] = {&digit.segmentA, &digit.segmentB, &digit.segmentC, &digit.segmentD,
                            &digit.segmentE, &digit.segmentF, &digit.segmentG};
    for (int i = 0; i < 7; ++i) {
        auto& segment = theme::AddShape(node, places[i].name, places[i].vertical ? along : across, material,
                                        {places[i].at, 0}, places[i].vertical ? upright : Quat{});
        segment.castsShadows = false;
        *fields[i] = segment.GetNode();
    }
    // Without this the digit collects no renderers at creation, and its `SetMaterial` and
    // `SetColor` return at once.
    digit.useMaterialOverride = true;
    return digit;
}

}  // namespace

// Declares the 28 segment floats and the two shared properties. The names come from
// `SegmentProperty`, the same function the display class offers, and have to agree with those
// written out in the surface code, such as "_MinuteTens_digOne". By default the segments are dark
// and the colon is lit.
void RegisterDigitShader() {
    PropertyBlock properties{{"_BaseColor", Color{0, 1, 1, 1}}, {"_ColonSeparator", 1.f}};
    for (int digit = 0; digit < 4; ++digit)
        for (int segment = 0; segment < 7; ++segment)
            properties.SetFloat(UnityDigitTimeDisplayMaterialBased::SegmentProperty(digit, segment), 0.f);
    RegisterShader({.name = std::string(kDigitShader),
                    .isLit = false,
                    .properties = std::move(properties),
                    .surface = kDigitSurface});
}

// All sizes follow from `height`, so the display scales as a whole. The origin is the middle of
// the digits, not of the card.
UnityDigitTimeDisplay& AddDigitTimeDisplay(Node& parent, std::string name, Vec3 position, float height) {
    // Created inactive, so that the display finds all of its parts at its creation.
    Node& node = parent.AddChild(std::move(name), position);
    node.SetActive(false);
    // The distance between the centres of neighbouring digits is 1.45 widths: 0.0638 for a height
    // of 0.08, which leaves about 0.02 between them.
    const float width = height * 0.55f, pitch = width * 1.45f;
    // The card lies behind the digits, as the display faces -z, and is lowered to take in the
    // context line. At height 0.08 it reaches from y = -0.0856 to 0.0664, with the context line at
    // -0.064.
    theme::AddCard(node, "Card", {pitch * 4 + width * 1.6f, height * 1.9f}, {0, -height * 0.12f, 0.004f}, kCardColor);

    auto& display = node.Add<UnityDigitTimeDisplay>();
    // These materials belong to this display alone, so a change to one does not reach another
    // display. Their colours are read from the display's fields at this point.
    display.normalMaterial = Material::Create(shader::kUnlit, display.normalColor);
    display.normalMaterial->name = "Digits Normal";
    display.warningMaterial = Material::Create(shader::kUnlit, display.warningColor);
    display.warningMaterial->name = "Digits Warning";
    display.pausedMaterial = Material::Create(shader::kUnlit, display.pausedColor);
    display.pausedMaterial->name = "Digits Paused";
    display.expiredMaterial = Material::Create(shader::kUnlit, display.expiredColor);
    display.expiredMaterial->name = "Digits Expired";

    const float colonGap = width * 0.5f;
    // Digit centres, with the two pairs pushed apart by `colonGap` to make room for the colon. At
    // height 0.08 they are about -0.107, -0.043, 0.043 and 0.107.
    const float xs[4] = {-pitch * 1.5f - colonGap / 2, -pitch * 0.5f - colonGap / 2, pitch * 0.5f + colonGap / 2,
                         pitch * 1.5f + colonGap / 2};
    display.minuteTens = AddDigit(node, "MinuteTens", {xs[0], 0, 0}, height, display.normalMaterial);
    display.minuteOnes = AddDigit(node, "MinuteOnes", {xs[1], 0, 0}, height, display.normalMaterial);
    display.secondTens = AddDigit(node, "SecondTens", {xs[2], 0, 0}, height, display.normalMaterial);
    display.secondOnes = AddDigit(node, "SecondOnes", {xs[3], 0, 0}, height, display.normalMaterial);

    // Both dots hang under one node, because `colonSeparator` refers to a single node that stands
    // for the whole colon.
    Node& colon = node.AddChild("Colon");
    const auto dot = shapes::Disc(height * 0.065f);
    for (float y : {height * 0.2f, -height * 0.2f})
        theme::AddShape(colon, y > 0 ? "Upper" : "Lower", dot, display.normalMaterial, {0, y, -0.001f}).castsShadows =
            false;
    display.colonSeparator = colon;

    Node& context = node.AddChild("Context", {0, -height * 0.8f, 0});
    display.contextDisplay = context;
    display.contextText =
        theme::AddLabel(context, "Text", "", {}, {.size = height * 0.28f, .color = theme::kMutedText});
    // The label starts empty, so its node starts hidden; it stays inactive by itself when the
    // display is switched on below.
    context.SetActive(false);
    // Has to come after the last reference is set, as this starts the creation of the display and
    // its digits.
    node.SetActive(true);
    return display;
}

UnityDigitTimeDisplayMaterialBased& AddShaderDigitTimeDisplay(Node& parent, std::string name, Vec3 position,
                                                              Vec2 size) {
    Node& node = parent.AddChild(std::move(name), position);
    node.SetActive(false);
    theme::AddCard(node, "Card", size + Vec2(0.02f, 0.05f), {0, -0.015f, 0.004f}, kCardColor);
    // No material yet: the display gives its own copy of `displayMaterial` to the target renderers
    // at creation. The small step towards -z keeps the face in front.
    auto& face = theme::AddShape(node, "Face", shapes::Quad(size), nullptr, {0, 0, -theme::kLift});
    face.castsShadows = false;

    auto& display = node.Add<UnityDigitTimeDisplayMaterialBased>();
    display.displayMaterial = std::make_shared<Material>(kDigitShader);
    display.displayMaterial->name = "Seven Segments";
    // Must be filled before the node is switched on, or creation finds no renderer to give the
    // copy to.
    display.targetRenderers = {Ref<Renderer>(face)};

    Node& context = node.AddChild("Context", {0, -size.y * 0.62f, 0});
    display.contextDisplay = context;
    display.contextText = theme::AddLabel(context, "Text", "", {}, {.size = size.y * 0.2f, .color = theme::kMutedText});
    context.SetActive(false);
    node.SetActive(true);
    return display;
}

// Has no card and no separate context node, just the two labels. The context line sits 0.85 of
// `size` below the time at about a third of its size: 0.051 lower and 0.0192 large by default.
TextMeshProTimeDisplay& AddWorldTextTimeDisplay(Node& parent, std::string name, Vec3 position, float size) {
    Node& node = parent.AddChild(std::move(name), position);
    node.SetActive(false);
    auto& display = node.Add<TextMeshProTimeDisplay>();
    display.timeText = theme::AddLabel(node, "Time", "00:00", {}, {.size = size, .weight = FontWeight::Bold});
    display.contextText =
        theme::AddLabel(node, "Context", "", {0, -size * 0.85f, 0}, {.size = size * 0.32f, .color = theme::kMutedText});
    node.SetActive(true);
    return display;
}

// Both texts fill the same rectangle and are kept apart only by alignment, the time in the middle
// and the context line at the bottom. `size` therefore needs enough height for `textSize`, or the
// two overlap.
UnityTextTimeDisplay& AddPanelTextTimeDisplay(Node& parent, std::string name, Vec2 size, float textSize) {
    Node& node = canvas::AddRect(parent, std::move(name), canvas::Place::Sized(size)).GetNode();
    node.SetActive(false);
    auto& display = node.Add<UnityTextTimeDisplay>();
    display.timeText = canvas::AddText(node, "Time", "00:00", canvas::Place::Fill(),
                                       {.size = textSize, .align = Align::Center, .weight = FontWeight::Bold});
    display.contextText = canvas::AddText(node, "Context", "", canvas::Place::Fill(),
                                          {.size = textSize * 0.32f,
                                           .color = theme::kMutedText,
                                           .align = Align::Center,
                                           .verticalAlign = VerticalAlign::Bottom});
    node.SetActive(true);
    return display;
}

}  // namespace atrium::timers
