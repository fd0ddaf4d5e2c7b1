/*
 * Fills developer stands with props, rendering components and a panel of buttons that drive them.
 * Each Build function makes its panel first, then calls the unnamed helpers for the props, and
 * wires the buttons to the components those helpers leave behind. Handlers hold references to
 * these components, so props and buttons have to live together. Work that needs the rest of the
 * scene waits in AtStart or OnceLit. Switches made by AddSharedToggle carry a relay view with a
 * fixed id; the wind toggle and the plain exhibit buttons get none here.
 */
#include "app/scenes/developer/RenderingExhibits.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/rendering/animation/AnimatorSetters.h"
#include "foundation/rendering/diagnostics/Instancing.h"
#include "foundation/rendering/frames/RectTransformFrame.h"
#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/rendering/frustum/CullingManager.h"
#include "foundation/rendering/lighting/LightEstimation.h"
#include "foundation/rendering/lighting/SceneLightMeterVR.h"
#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/rendering/materials/MaterialProperties.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Physics.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/grab/Holds.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::scenes {

using namespace graphics;
using namespace rendering;
using scene::Node;

namespace {

// The height is given to AddPedestal and used again as the offset of whatever stands on top, so
// that both follow when it changes.
constexpr float kPedestal = 0.9f;
// Fixed ids, so that every client that builds these stands gives the same switch the same number.
// No two may be equal.
constexpr int kWaterSwitchView = 930, kPlantSwitchView = 931, kHidePlantView = 932;

/// Runs once the rig and the sun are there.
class AtStart : public scene::Component {
public:
    // Has to be assigned before the component starts, since OnStart hands it on and nothing reads
    // it afterwards.
    std::function<void()> run;

private:
    void OnStart() override { CallAfter("run", 0, run); }
};

/// Runs once the main scene's lighting is in place: taking it in gathers the probes anew, and would drop any set
/// before.
class OnceLit : public scene::Component {
public:
    // Empty once it has run, which is what ends the check made on each update.
    std::function<void()> run;

private:
    void OnUpdate() override {
        // The exchange empties run before the old function is called, so the work is done once,
        // even though the component stays and keeps updating.
        if (run && view::SetActiveScene::MainSceneLightmapsLoaded()) std::exchange(run, {})();
    }
};

/// A floor tile whose light is baked, brighter towards +x; and probes that say the same of the air above it.
void AddBakedLight(Node& stand) {
    // Lifted by 0.004 so that the tile does not share a plane with a floor at height 0, which
    // would make the two flicker.
    MeshRenderer& tile = theme::AddShape(stand, "Baked Tile", shapes::Ground({1.6f, 1}), theme::Matte(theme::kPaper),
                                         {0, 0.004f, -0.6f});
    physics::AddBoxCollider(tile.GetNode(), {1.6f, 0.004f, 1});
    // The component sits on the stand and the tile is the stand's child, so both captured
    // references are good for as long as this can run.
    stand.Add<OnceLit>().run = [&tile, &stand] {
        // Two texels are the whole lightmap: the bluish grey filled in here remains on the left,
        // and the next line makes the right one a warm light tone.
        auto lightmap = std::make_shared<Texture>(Image::Filled(2, 1, Color::Rgb(0x586878)), false);
        lightmap->SetPixel(1, 0, Color::Rgb(0xFFE2B0));
        // With a repeating texture, filtering at either edge would mix in the colour of the
        // opposite end.
        lightmap->wrap = Wrap::Clamp;
        Lighting& lighting = Lighting::Current();
        // The index is taken before the push: with three lightmaps in the list the tile gets 3,
        // which is where the new one then lands. Swapping the two lines would point past the end.
        tile.lightmapIndex = int(lighting.lightmaps.size());
        lighting.lightmaps.push_back(lightmap);
        // The probes stand at x -0.6 and 0.6, one over each half of the 1.6 wide tile. Their
        // positions are turned into world space because the list belongs to the whole scene, not
        // to the stand.
        for (float side : {-1.f, 1.f}) {
            LightProbe probe{stand.PointToWorld({side * 0.6f, 1, -0.6f}), lighting.Ambient()};
            // Both probes start from the ambient light; the one over the bright half alone gains
            // amber, so that probes and lightmap agree on which side is brighter.
            if (side > 0) probe.light.AddDirectional(kUp, theme::kAmber, 0.15f);
            lighting.lightProbes.push_back(probe);
        }
    };
}

// BuildLightMeter has to come before the button, because the button is bound to the
// SceneLightMeterVR that is looked up on the node.
void AddLightMeter(Node& stand, Node& panel) {
    theme::AddPedestal(stand, {-0.6f, 0, -0.6f}, kPedestal, 0.16f);
    // The collider is 0.06 high, so a centre 0.03 above the pedestal sets its underside level with
    // the top at 0.9.
    Node& node = stand.AddChild("Light Meter", {-0.6f, kPedestal + 0.03f, -0.6f});
    BuildLightMeter(node);
    physics::AddBoxCollider(node, {0.18f, 0.06f, 0.06f});
    // Kinematic, so that gravity does not pull the meter off its pedestal while nobody holds it.
    physics::AddKinematicBody(node);
    node.Add<toolkit::ChildHold>();
    node.Add<toolkit::Interactable>();
    AddExhibitButton(panel, "Source", "swap-horizontal", {-0.25f, -0.08f})
        .OnTouched.Add(node.Get<SceneLightMeterVR>(), &SceneLightMeterVR::ToggleSamplingSource);
}

/// A second layer of the vane's animator, in which the flag flutters while "flutter" is set. Its weight eases in and
/// out, so that the flag neither starts nor stops with a jerk.
void AddFlutter(Node& vane, scene::Animator& animator) {
    using Channel = scene::AnimationClip::Track::Channel;
    // Keys fall every 0.15 s with the values 0, 9, 0, -9, 0. The last, at 0.6 s, equals the first
    // and lies at the clip's end, so the loop closes without a jump.
    Curve wave;
    for (int key = 0; key <= 4; ++key) wave.keys.push_back({0.15f * float(key), key % 2 ? (key == 1 ? 9.f : -9.f) : 0});
    // This track swings the Flag below the vane about Z, while the Turn clip works on EulerY, so
    // the two movements do not fight over one angle.
    animator.clips.push_back({"Flutter", 0.6f, true, {{"Flag", Channel::EulerZ, wave}}});
    // Starts with no weight, so the flutter stays invisible until the weight setter raises it,
    // whatever state the layer is in.
    animator.layers.push_back({.name = "Wind",
                               .weight = 0,
                               .states = {{"Calm", ""}, {"Flutter", "Flutter"}},
                               .transitions = {{"Calm", "Flutter", "flutter", 1}, {"Flutter", "Calm", "flutter", 0}}});
    vane.Add<AnimatorSetBool>().parameterName = "flutter";
    auto& weight = vane.Add<AnimatorSetLayerWeight>();
    // The base layer is 0 and this one was pushed after it. Another layer put in between would
    // need a new index here.
    weight.layerIndex = 1;
    weight.animationDuration = 0.4f;
}

/// A dial that eases a pointer round.
void AddDialAndPointer(Node& stand) {
    // Top lies at the pedestal's upper face, so the children below are placed relative to that
    // face and not to the floor.
    Node& top = theme::AddPedestal(stand, {0.75f, 0, -0.4f}, kPedestal, 0.2f).AddChild("Top", kUp * kPedestal);
    Node& vane = top.AddChild("Vane", {0, 0.16f, 0.07f});
    theme::AddShape(top, "Pole", shapes::Cylinder(0.006f, 0.16f), theme::Metal(), {0, 0.08f, 0.07f});
    theme::AddShape(vane, "Flag", shapes::Extrude({{0, -0.06f}, {0.12f, -0.03f}, {0, 0}}, 0.004f),
                    theme::Matte(theme::kAmber));
    auto& animator = vane.Add<scene::Animator>();
    // One second of the clip covers half a turn evenly: time 0.25 stands at 45 degrees, time 0.5
    // at 90.
    animator.clips = {
        {"Turn", 1, false, {{"", scene::AnimationClip::Track::Channel::EulerY, Curve::Linear(0, 0, 1, 180)}}}};
    animator.layers = {{.states = {{"Turn", "Turn", 1, "turn"}}}};
    auto& setter = vane.Add<AnimatorSetFloat>();
    // Must be the name used in the layer's state above, or the dial would move a parameter that
    // nothing follows.
    setter.parameterName = "turn";
    setter.animationDuration = 0.5f;
    // Comes after clips and layers have been assigned, because it appends to both; called earlier,
    // its additions would be overwritten.
    AddFlutter(vane, animator);

    Node& knob = theme::AddShape(top, "Knob", shapes::Cylinder(0.04f, 0.036f, 0.006f), theme::Glossy(theme::kTeal),
                                 {0, 0.02f, -0.09f})
                     .GetNode();
    // A round knob looks the same at any angle, so the off-centre mark is what shows it turning.
    // It reaches from 0.004 to 0.032 along z, inside the radius of 0.04.
    theme::AddBlock(knob, "Mark", {0.006f, 0.004f, 0.028f}, theme::Matte(theme::kPaper), {0, 0.018f, 0.018f});
    physics::AddSphereCollider(knob, 0.042f);
    auto& dial = knob.Add<toolkit::RotaryControl>();
    dial.turnsWithWrist = true;
    // The same 180 as the end of the Turn clip; if one changes, the other should too, so that knob
    // and vane go on covering the same angle.
    dial.maximum = 180;
    dial.OnChanged.Add(
        &setter, [&setter](const toolkit::ControlChange& change) { setter.SetValueFromRotator(change.fraction); });
}

/// A toggle that everyone in the room sees switch together, as a room's debug panel has them.
interaction::Toggle& AddSharedToggle(Node& panel, const std::string& label, int sceneId, Vec3 position,
                                     std::function<void(bool on)> apply) {
    // Both toggle events are folded into one callback that takes the new state. Each handler keeps
    // its own copy of it, since the parameter is gone when this function returns.
    interaction::Toggle& button =
        interaction::AddToggle(panel, label + " switch", {.label = label, .size = {0.16f, 0.06f}}, position);
    auto& view = button.GetNode().Add<relay::View>();
    view.sceneId = sceneId;
    // Lets a user who does not own the switch at the moment take it over in order to press it.
    view.ownership = relay::Ownership::TakeOver;
    button.GetNode().Add<interaction::NetworkedButtonPhoton>();
    button.OnToggleOn.Add({&button, [apply] { apply(true); }});
    button.OnToggleOff.Add({&button, [apply] { apply(false); }});
    return button;
}

/// A switch of the location's: "on" hides.
void AddLocationSwitch(Node& panel, const std::string& label, int sceneId, Vec3 position,
                       void (LocationPerformanceController::*toggle)(bool) const) {
    // The controller's methods take "shown" while the switch means "hidden", hence the negation:
    // switching Water on calls ToggleWater(false). The controller is looked up at each press, and
    // a press without one does nothing.
    AddSharedToggle(panel, label, sceneId, position, [toggle](bool on) {
        if (const Ref<LocationPerformanceController> location = LocationPerformanceController::Instance())
            (*location.*toggle)(!on);
    });
}

void AddPool(Node& stand, Node& panel) {
    Node& basin = theme::AddShape(stand, "Basin", shapes::Cylinder(0.36f, 0.2f, 0.02f), theme::Matte(theme::kStone),
                                  {-0.7f, 0.1f, -0.5f})
                      .GetNode();
    // The basin is 0.2 high about its centre, so its rim is at 0.1 and the water lies 0.004 above
    // it. The radius of 0.32 leaves a stone border of 0.04, and the quarter turn about X lays the
    // disc flat.
    Node& water = theme::AddShape(basin, "Water", shapes::Disc(0.32f), std::make_shared<Material>(kWaterShader),
                                  kUp * 0.104f, Euler(90, 0, 0))
                      .GetNode();
    Node& reeds = theme::AddPlant(stand, {-1.15f, 0, -0.75f}, 0.6f);
    auto& switches = stand.Add<LocationPerformanceController>();
    // The lists decide which nodes each location switch acts on: the water alone here, not the
    // basin, and the reeds on the next line.
    switches.disableWater = {water};
    switches.disablePlants = {reeds};
    AddLocationSwitch(panel, "Water", kWaterSwitchView, {-0.3f, -0.1f, 0}, &LocationPerformanceController::ToggleWater);
    AddLocationSwitch(panel, "Plants", kPlantSwitchView, {-0.12f, -0.1f, 0},
                      &LocationPerformanceController::TogglePlants);
}

/// The wind, for this user only.
void AddWindToggle(Node& stand, Node& panel) {
    interaction::Toggle& wind =
        interaction::AddToggle(panel, "Wind switch", {.label = "Wind", .size = {0.16f, 0.06f}}, {0.06f, -0.1f, 0});
    // Found by name, so AddDialAndPointer has to have run on this stand before. If there is no
    // such node, the switch still moves but does nothing.
    Ref<Node> vane = stand.FindDeep("Vane");
    const auto blow = [vane](bool on) {
        if (!vane) return;
        // Both calls are needed: the bool picks the fluttering state, and the weight lets that
        // layer show. With the weight left at 0 the flag would hang still.
        vane->Get<AnimatorSetBool>()->SetValue(on);
        vane->Get<AnimatorSetLayerWeight>()->SetValue(on ? 1 : 0);
    };
    wind.OnToggleOn.Add({&wind, [blow] { blow(true); }});
    wind.OnToggleOff.Add({&wind, [blow] { blow(false); }});
}

using Channel = scene::AnimationClip::Track::Channel;

/// A clip that holds each of the named nodes shown or hidden.
scene::AnimationClip Showing(const std::string& name, std::vector<std::pair<std::string, bool>> shown) {
    scene::AnimationClip clip{name, 0.1f};
    // The bool becomes 0 or 1 at both ends of the curve, so the value is the same wherever it is
    // sampled, and it does not matter that the curve runs on past the clip's 0.1 s.
    for (auto& [path, on] : shown) clip.tracks.push_back({path, Channel::Active, Curve::Linear(0, on, 1, on)});
    return clip;
}

/// A signal whose lamp follows the number "signal": 0 stop, 1 wait, 2 go.
AnimatorSetInt& AddSignal(Node& stand) {
    Node& top = theme::AddPedestal(stand, {-0.85f, 0, -0.5f}, kPedestal, 0.16f).AddChild("Top", kUp * kPedestal);
    Node& signal = top.AddChild("Signal", kUp * 0.17f);
    theme::AddBlock(signal, "Housing", {0.12f, 0.34f, 0.09f}, theme::Matte(theme::kCharcoal));
    // The dark glass of the three is one block of properties.
    Node& lenses = signal.AddChild("Lenses");
    Node& lit = signal.AddChild("Lit");
    const std::pair<const char*, Color> lamps[] = {
        {"Red", theme::kDanger}, {"Amber", theme::kAmber}, {"Green", theme::kSuccess}};
    for (int row = 0; auto [name, color] : lamps) {
        // The rows come out at y 0.105, 0 and -0.105. At z -0.045 the centres lie on the front
        // face of the 0.09 deep housing, so half of each sphere sticks out.
        const Vec3 at{0, 0.105f - 0.105f * float(row++), -0.045f};
        theme::AddShape(lenses, name, shapes::Sphere(0.034f), theme::Glossy(theme::kControl), at);
        // Slightly larger than the dark lens at the same place, 0.036 against 0.034, so that a lit
        // lamp covers it completely. All start inactive until a clip shows one.
        theme::AddShape(lit, name, shapes::Sphere(0.036f), theme::Flat(color), at).GetNode().SetActive(false);
    }
    lenses.Add<EnableGpuInstancing>();

    auto& animator = signal.Add<scene::Animator>();
    // The position in this array is also the lamp's row and the value of "signal", so the order
    // must match that of lamps.
    const char* states[] = {"Stop", "Wait", "Go"};
    for (int state = 0; state < 3; ++state) {
        std::vector<std::pair<std::string, bool>> shown;
        // Each clip sets all three lamps, not just its own; otherwise the lamp of the previous
        // state would stay lit. "Wait" gives Red off, Amber on, Green off.
        for (int lamp = 0; lamp < 3; ++lamp) shown.emplace_back(std::string("Lit/") + lamps[lamp].first, lamp == state);
        animator.clips.push_back(Showing(states[state], shown));
    }
    scene::Animator::Layer layer;
    for (int state = 0; state < 3; ++state) {
        layer.states.push_back({states[state], states[state]});
        // The value to match is the state's index, so SetValue(2) leads to "Go".
        layer.transitions.push_back({"", states[state], "signal", float(state)});
    }
    animator.layers = {layer};
    auto& setter = signal.Add<AnimatorSetInt>();
    setter.parameterName = "signal";
    return setter;
}

/// A chest whose lid opens while "open" is set. Its clips would be chained in the order of their names.
AnimatorSetBoolGeneric& AddChest(Node& stand) {
    Node& top = theme::AddPedestal(stand, {0.85f, 0, -0.5f}, kPedestal, 0.2f).AddChild("Top", kUp * kPedestal);
    Node& chest = top.AddChild("Chest");
    theme::AddBlock(chest, "Body", {0.28f, 0.14f, 0.18f}, theme::Wood(), kUp * 0.07f);
    // The gem reaches 0.155, above the body's top at 0.14 but below the upper side of the closed
    // lid at 0.165, so it is covered until the lid opens.
    theme::AddShape(chest, "Gem", shapes::Sphere(0.035f), theme::Glossy(theme::kAmber), kUp * 0.12f);
    // This node is the hinge: it sits on the body's upper edge, at y 0.14 and z 0.09. The board
    // hangs 0.09 in front of it, so turning the node about X swings the lid round that edge and
    // not round its middle.
    Node& lid = chest.AddChild("Lid", {0, 0.14f, 0.09f});
    theme::AddBlock(lid, "Board", {0.29f, 0.025f, 0.19f}, theme::Matte(theme::kDarkWood), {0, 0.0125f, -0.09f});
    theme::AddBlock(lid, "Clasp", {0.04f, 0.04f, 0.012f}, theme::Metal(), {0, 0, -0.186f});

    auto& animator = chest.Add<scene::Animator>();
    // Each clip begins at the angle where the other ends, 100 or 0 degrees, so a finished movement
    // can be followed by its reverse without a jump.
    animator.clips = {{"Close", 0.6f, false, {{"Lid", Channel::EulerX, Curve::Linear(0, 100, 0.6f, 0)}}},
                      {"Open", 0.6f, false, {{"Lid", Channel::EulerX, Curve::Linear(0, 0, 0.6f, 100)}}}};
    // "Closed" is reached only from "Open", so the closing clip cannot play before the chest has
    // been opened once. Nothing leads back to "Shut"; from then on the layer moves between the
    // other two.
    animator.layers = {
        {.states = {{"Shut", ""}, {"Open", "Open"}, {"Closed", "Close"}},
         .transitions = {{"Shut", "Open", "open", 1}, {"Closed", "Open", "open", 1}, {"Open", "Closed", "open", 0}}}};
    chest.Add<SequencedClipsAnimCtrlCreator>();
    return chest.Add<AnimatorSetBoolGeneric>();
}

/// A card round a text, in three sizes; the text's type grows with it, and a strip beside it keeps to its height.
void AddFramedCard(Node& panel) {
    Node& canvas = canvas::AddCanvas(panel, "Frames", {1300, 270}, {0, 0.005f, -0.012f}).GetNode();
    auto& row = canvas::AddRow(canvas, "Row", canvas::Place::Fill(10), 14);
    row.stretch = false;
    row.alignment = {0.5f, 0.5f};
    Node& strip = canvas::AddImage(row.GetNode(), "Strip", canvas::Place::Sized({18, 120}), theme::kAmber, 4).GetNode();
    Node& card = canvas::AddImage(row.GetNode(), "Card", canvas::Place::Sized({380, 120}), theme::kPaper, 12).GetNode();
    // The text is 28 smaller than the card both ways, 352 by 92 in 380 by 120, the same margin
    // that the Size button keeps.
    auto& text = canvas::AddText(card, "Text", "The type grows with the card; the strip keeps to its height.",
                                 canvas::Place::Sized({352, 92}), {.size = 22, .color = theme::kInk});
    strip.Add<canvas::LayoutElement>().preferredSize = {18, 120};
    strip.Add<LayoutElementMatchSize>(
        [&card](LayoutElementMatchSize& match) { match.source = card.Get<canvas::RectTransform>(); });

    auto& cardFrame = card.Add<RectTransformFrame>();
    auto& textFrame = text.GetNode().Add<TextMeshProFrame>();
    textFrame.adjustFontSize = true;
    AddExhibitButton(panel, "Size", "arrow-expand", {0.1f, -0.19f}).OnTouched.Add(&cardFrame, [&cardFrame, &textFrame] {
        constexpr Vec2 kSizes[] = {{380, 120}, {510, 165}, {640, 210}};
        const Vec2 now = cardFrame.Require<canvas::RectTransform>()->SizeDelta();
        // The next size follows from the present one, so no counter is kept: 380 by 120 is index 0
        // and leads to 1, while index 2 gives 3 % 3 and returns to the first. A size not in the
        // list counts as index 3 and leads to 4 % 3, the middle one.
        const Vec2 next = kSizes[(std::ranges::find(kSizes, now) - kSizes + 1) % std::size(kSizes)];
        cardFrame.SetSize(next.x, next.y);
        // Takes 14 off each side, so the text stays inside the card at every size.
        textFrame.SetSize(next.x - 28, next.y - 28);
    });
}

/// Shows, through a pane, how far away what lies behind it is, from the view's depth: near is light, far is dark.
constexpr char kDepthViewShader[] = "Developer/Depth View";

void AddDepthPane(Node& stand) {
    // The shader has to be registered before a material is created from its name. It unprojects
    // the drawn depth at the pane's own pixel and measures the distance to the eye: up to 1.7 is
    // white, from 3.2 on is black, and 2.45 gives a nearness of 0.5, squared to 0.25. The fetch
    // goes by pixel coordinates, so the depth texture must have the resolution of the view.
    RegisterShader({.name = kDepthViewShader,
                    .isLit = false,
                    .isTransparent = true,
                    .properties = {{"_Nearest", 1.7f}, {"_Farthest", 3.2f}},
                    .surface = R"(uniform sampler2D _InputTexture;
void Shade(inout Surface s) {
    // The point behind this one on the screen: its own place there, at the depth that was drawn.
    vec4 clip = uWorldToClip * vec4(vWorldPosition, 1.0);
    float depth = texelFetch(_InputTexture, ivec2(gl_FragCoord.xy), 0).r;
    vec4 behind = uClipToWorld * vec4(clip.xy / clip.w, depth * 2.0 - 1.0, 1.0);
    float away = distance(behind.xyz / behind.w, uEye);
    float nearness = clamp((_Farthest - away) / (_Farthest - _Nearest), 0.0, 1.0);
    s.albedo = vec3(nearness * nearness);
    s.alpha = 1.0;
})"});
    auto pane = Material::Create(kDepthViewShader);
    // Casts no shadow, as it would otherwise darken the blocks that are to be seen through it.
    theme::AddShape(stand, "Depth Pane", shapes::Quad({0.7f, 0.5f}), pane, {0.2f, 1.35f, -0.3f}).castsShadows = false;
    stand.Add<DepthTextureFeature>([&](DepthTextureFeature& feature) {
        feature.m_TextureType = DepthTextureFeature::TextureType::Depth;
        // Before the see-through things, so that the pane reads the depth of the view it is drawn in.
        feature.m_PassEvent = RenderPassEvent::AfterRenderingOpaques;
        // The feature gets the very material the pane is drawn with, as its shader is the one that
        // reads _InputTexture.
        feature.m_Material = pane;
    });
    const Color kColors[] = {theme::kTeal, theme::kAmber, theme::kPaper};
    for (int i = 0; i < 3; ++i) {
        // Each block stands 0.45 further back than the last, and 0.36 to the side and 0.12 higher,
        // so that they show as three separate greys. Their width of 0.28 leaves gaps of 0.08
        // between them.
        theme::AddBlock(stand, "Block " + std::to_string(i + 1), Vec3(0.28f), theme::Matte(kColors[i]),
                        {0.2f + 0.36f * float(i - 1), 1.3f + 0.12f * float(i - 1), 0.45f * float(i)});
    }
}

}  // namespace

void BuildDepthExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "The depth behind the pane", {0.8f, 0.3f}, -0.85f);
    AddExhibitText(panel, "Text", "Near is light, far is dark.", {0.7f, 0.08f}, {0, 0.0f});
    AddDepthPane(stand);
}

// Two kinds of culling stand side by side: the plant is left to the OcclusionSystem, the stool to
// the frustum CullingManager.
void BuildCullingExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Step round the screen", {0.8f, 0.36f}, -0.7f);
    AddExhibitText(panel, "Text", "The plant is drawn only while it is seen.", {0.7f, 0.08f}, {0, 0.02f});
    // The collider has the size of the visible block, so that what is tested against physics is
    // stopped just where the eye is.
    physics::AddBoxCollider(
        theme::AddBlock(stand, "Screen", {1, 1.8f, 0.06f}, theme::Fabric(theme::kTeal), {0.5f, 0.9f, -0.2f}).GetNode(),
        {1, 1.8f, 0.06f});

    auto& system = stand.Add<OcclusionSystem>();
    stand.Add<OcclusionCullingCameraAttach>();
    Node& plant = theme::AddPlant(stand, {0.5f, 0, 0.5f}, 0.9f);
    // Covers the plant only from the floor up to 0.27; the bounds given to MakeOccludable are set
    // apart from it.
    physics::AddBoxCollider(plant, {0.26f, 0.27f, 0.26f}, {0, 0.135f, 0});
    MakeOccludable(plant, {kUp * 0.5f, {0.5f, 0.8f, 0.5f}});
    plant.Add<OptimizePerformance>().probeAnchor = stand;

    Node& stool = theme::AddStool(stand, {-0.7f, 0, 0.6f});
    stool.Add<frustum::CullMesh>();
    stool.Add<frustum::CullHandler>();
    auto& culling = stand.Add<frustum::CullingManager>();
    // The main camera may not exist while the stand is being built, so the manager gets it only at
    // the start.
    stand.Add<AtStart>().run = [&culling] {
        culling.targetCamera = Camera::Main();
        culling.drawOnlyCulled = true;
    };

    AddExhibitButton(panel, "Rays", "eye", {-0.2f, -0.08f}).OnTouched.Add(&system, [&system] {
        system.drawDebug ^= true;
    });
    // As a canvas hides what is snapped to it, for everyone: what was off stays off when it comes back.
    AddSharedToggle(panel, "Hide", kHidePlantView, {0.2f, -0.1f, 0}, [plant = Ref<Node>(plant)](bool on) {
        // The handler sits on the panel's toggle and not on the plant, so it holds a Ref and
        // checks it before use.
        if (!plant) return;
        on ? HideObjectsHelper::Instance().HideObject(plant) : HideObjectsHelper::Instance().ShowObject(plant);
        // The occludable also has a say in whether the plant is drawn, so it is told too. "On"
        // means hidden here, hence the negation.
        if (const auto occludable = plant->Get<Occludable>()) occludable->SetVisibility(!on);
    });
}

void BuildLightExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Carry the meter about", {0.9f, 0.36f});
    AddExhibitText(panel, "Text", "It reads the probes or the lightmap.", {0.7f, 0.08f}, {0, 0.02f});
    AddBakedLight(stand);
    AddLightMeter(stand, panel);

    auto& estimation = stand.AddChild("Light Estimation").Add<LightEstimation>();
    estimation.UseBuiltInShaders();
    // Off until the button is pressed, so the stand begins with its baked light alone.
    estimation.SetEnabled(false);
    AddExhibitButton(panel, "Real light", "camera", {0.25f, -0.08f}).OnTouched.Add(&estimation, [&estimation] {
        // Looked up on each press, since the light need not exist when the stand is built, and set
        // before the component is enabled so that it is there when the estimation begins.
        estimation.directionalLight = scene::FindFirst<Light>();
        estimation.SetEnabled(!estimation.IsEnabled());
    });

    // What a device without a usable camera gets: it opens nothing, and so never runs.
    auto& fallback = stand.AddChild("Fallback Camera").Add<GenericWebcamProvider>();
    TextRenderer& status = AddExhibitText(panel, "Camera status", "", {0.8f, 0.03f}, {0, -0.145f}, 0.022f);
    AddExhibitButton(panel, "Camera", "webcam", {0, -0.08f}).OnTouched.Add(&fallback, [&fallback, &status] {
        fallback.Initialize(640, 480, 30);
        status.text = fallback.IsRunning() ? "The fallback camera runs."
                                           : "The fallback camera opens nothing, so the light stays baked.";
    });
}

// AddDialAndPointer has to stay ahead of AddWindToggle, which searches the stand for the vane.
void BuildSurfacesExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "F1 counts the instances", {0.8f, 0.36f});
    stand.Add<InstancingDebugger>().showDebugInfo = false;
    AddPool(stand, panel);
    AddDialAndPointer(stand);
    AddWindToggle(stand, panel);

    // Made without a mesh, which RoundedPlaneMesh supplies. The material is plain white, so the
    // teal comes from the _Color that the setter below applies.
    Node& backdrop =
        theme::AddShape(stand, "Backdrop", nullptr, theme::Flat(kWhite), {0, 1.9f, 0.3f}, Euler(0, 180, 0)).GetNode();
    auto& plane = backdrop.Add<RoundedPlaneMesh>();
    plane.width = plane.height = 0.4f;
    plane.cornerRadius = 0.06f;
    auto& tint = backdrop.Add<MaterialPropertiesSetter>();
    tint.colors = {{{"_Color"}, theme::kTeal}};
    tint.applyOnAwake = true;
    AddExhibitButton(panel, "Resize", "arrow-expand", {0.27f, -0.1f}).OnTouched.Add(&plane, [&plane] {
        // The plane starts at 0.4 by 0.4, a ratio of 1, so the first press makes it 3 and the next
        // brings it back to 1.
        plane.SetAspectRatio(plane.GetAspectRatio() > 1 ? 1 : 3);
    });

    auto& inspector = backdrop.Add<ShaderPropertyInspector>();
    auto& quick = backdrop.Add<QuickInstancingTest>();
    auto& beads = panel.AddChild("Beads", {-0.225f, 0.02f, -0.02f}).Add<InstancingColorTest>();
    beads.testMesh = shapes::Sphere(0.018f);
    beads.testMaterial = theme::Glossy(theme::kAmber);
    // The mesh and material above must be set before the test runs; the first run waits for the
    // start, later ones come from the Report button.
    beads.GetNode().Add<AtStart>().run = [&beads] { beads.RunTest(); };
    // Writes to the log what the backdrop's values come from, and lines up the beads again.
    AddExhibitButton(panel, "Report", "clipboard-text", {0.27f, 0.125f})
        .OnTouched.Add(&beads, [&inspector, &quick, &beads] {
            // The checks come before RunTest, so that they deal with the beads as they stood when
            // the button was pressed.
            inspector.Inspect();
            quick.CheckInstancing();
            beads.CheckShaderProperties();
            beads.RunTest();
        });
}

}  // namespace atrium::scenes

namespace atrium::scenes {

void BuildStatesExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Set a state, size a frame", {1.4f, 0.5f});
    AddFramedCard(panel);
    AnimatorSetInt& signal = AddSignal(stand);
    // The order of the entries is the meaning of the buttons: their index is the number sent to
    // the signal, and also sets their places at x -0.58, -0.38 and -0.18.
    for (int state = 0;
         auto [label, icon] : {std::pair{"Stop", "stop-circle"}, {"Wait", "pause-circle"}, {"Go", "play-circle"}}) {
        // The state is captured by value, because the loop variable goes on counting and is gone
        // by the time a button is pressed.
        AddExhibitButton(panel, label, icon, {-0.58f + 0.2f * float(state), -0.19f})
            .OnTouched.Add(&signal, [&signal, state] { signal.SetValue(state); });
        ++state;
    }
    AnimatorSetBoolGeneric& chest = AddChest(stand);
    // The parameter's name is passed with each press instead of being stored in the setter, and
    // must match the one in the transitions of AddChest.
    AddExhibitButton(panel, "Open", "package-variant", {0.38f, -0.19f}).OnTouched.Add(&chest, [&chest] {
        chest.ActivateBoolParameter("open");
    });
    // Before the first opening this has no visible effect, as no transition leaves "Shut" while
    // "open" is 0.
    AddExhibitButton(panel, "Close", "package-variant-closed", {0.58f, -0.19f}).OnTouched.Add(&chest, [&chest] {
        chest.DeactivateBoolParameter("open");
    });
}

}  // namespace atrium::scenes
