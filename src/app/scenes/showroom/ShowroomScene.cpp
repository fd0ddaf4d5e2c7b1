/*
 * Builds a hall full of working samples: products, a tree, sound, teleport points, a sea,
 * furniture and a booth with a door. RegisterShowroom registers the shaders and then the scene,
 * and BuildShowroomScene calls one helper after another, each of which hangs its nodes under the
 * showroom node. The helpers share little beyond the hall's size, the shader names and the block
 * of view ids. Objects are joined mostly by references set here, but some by name, such as the
 * shaders, the animated parts and the source of the location, so a renamed node can break a link
 * elsewhere. The views' ids are gone over last, when all the views exist.
 */
#include "app/scenes/showroom/ShowroomScene.h"

#include "app/shell/location/LocationAuthoring.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "people/voice/VoiceChat.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/content/list/CoverFlowTemplates.h"
#include "tools/room_tools/frame/ToolFrameResizable.h"
#include "tools/room_tools/furniture/ToolFurniture.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "tools/room_tools/helpers/Water.h"
#include "tools/room_tools/props/SmallToolTemplates.h"
#include "tools/room_tools/scenery/SceneProps.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/objects/PhotonKillZone.h"
#include "world/objects/SharedGrab.h"
#include "world/tooling/factory/Spawners.h"
#include "world/widgets/status/Indicators.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;
using namespace room_tools;

namespace {

// Fixed ids for the networked objects, which must stay distinct and lie within kViewIdRange below.
enum SceneViewId {
    kProductsView = 801,
    kTreeView = 802,
    kOrbView = 803,
    kTableView = 804,
    kDoorView = 805,
    kPaintCanvasView = 806,
    kTaskDeskView = 807,
    kAlignBlockView = 808
};
/// The showroom's views keep to a block of ids of their own.
constexpr Vec2 kViewIdRange{800, 900};
// Handed to the standing table beside its view id; it is a number of another kind and does not
// belong to the block of 800 to 900.
constexpr int kTableToolId = 920001;

// Width along x and depth along z, centred on the origin, so the walls stand at x = 7 and -7 and
// at z = 6 and -6.
constexpr Vec2 kHall{14, 12};
constexpr const char* kTreeShader = "Showroom/TreeLights";
constexpr const char* kGlowFloorShader = "Showroom/ProximityFloor";
constexpr const char* kOceanShader = "Showroom/Ocean";
constexpr const char* kWaterShader = "Showroom/Water";

// Materials look these shaders up by name, so this must run before the scene is built. In the
// ocean, the limit of 0.12 m takes hold for the two longest waves (392 * 0.0004 would be 0.157),
// while the others reach 0.0112 and 0.0008 m; together they rise 0.252 m at most. In the tree's
// lights, UV2 swaps the two coordinates and UV3 runs them backwards.
void RegisterShowroomShaders() {
    // Waves of four lengths, whose sizes the ocean hands in. None is higher than 0.12 m, so that all four together
    // stay below the floor, which stands 0.6 m above the sea: the longest would otherwise lift it 2 m, into the hall.
    RegisterShader(
        {.name = kOceanShader,
         .properties = {{"_GridSizes", Vec4(5488, 392, 28, 2)}},
         .vertex = "void Displace(inout Vertex v) {\n"
                   "    vec3 w = v.position * 1000.0;  // the grid is as wide as the far plane\n"
                   "    float h = 0.0;\n"
                   "    for (int i = 0; i < 4; ++i) {\n"
                   "        float size = _GridSizes[i];\n"
                   "        h += sin((w.x + w.z * 0.7) / size * 6.2831 + uTime) * min(size * 0.0004, 0.12);\n"
                   "    }\n"
                   "    v.position.y += h;\n"
                   "}",
         .surface = "void Shade(inout Surface s) { s.albedo = mix(s.albedo, vec3(0.1, 0.35, 0.45), 0.6); }"});
    // Two normal maps that drift against each other.
    RegisterShader({.name = kWaterShader,
                    .properties = {{"_BumpMap", Texture::White()}, {"_BumpMap2", Texture::White()}},
                    .surface = "void Shade(inout Surface s) {\n"
                               "    float a = texture(_BumpMap, vUv * _BumpMap_ST.xy + _BumpMap_ST.zw).r;\n"
                               "    float b = texture(_BumpMap2, vUv * _BumpMap2_ST.xy + _BumpMap2_ST.zw).r;\n"
                               "    s.albedo *= 0.85 + 0.3 * (a * b);\n"
                               "}"});
    // The lights run along the chain's first UVs, or its second or third, as the keyword says.
    RegisterShader(
        {.name = kTreeShader,
         .isLit = false,
         .properties = {{"_EmissionAnim", Texture::White()}, {"_Speed", Vec4(1, 0, 0, 0)}, {"_UVSwitch", 0.f}},
         .surface = "void Shade(inout Surface s) {\n"
                    "    vec2 uv = vUv;\n"
                    "#ifdef _UVSWITCH_UV2\n    uv = uv.yx;\n#endif\n"
                    "#ifdef _UVSWITCH_UV3\n    uv = vec2(1.0) - uv;\n#endif\n"
                    "    float pulse = 0.5 + 0.5 * sin(uTime * 6.2831 * _Speed.x + uv.x * 12.0);\n"
                    "    s.emission = texture(_EmissionAnim, uv).rgb * _Color.rgb * (0.4 + pulse);\n"
                    "}"});
    // The glow fades evenly with the level distance and ignores height, so an orb that is held
    // high still lights the tiles below. A point with radius 0.12 reaches 0.72 m and gives half
    // the glow at 0.36 m. The lower limit of 0.01 avoids a division by zero, and the loop's bound
    // of 10 must match the size of the arrays.
    RegisterShader({.name = kGlowFloorShader,
                    .surface = "uniform vec4 _ProximityPositions[10];\n"
                               "uniform vec4 _ProximityNormals[10];\n"
                               "uniform int _ProximityCount;\n"
                               "void Shade(inout Surface s) {\n"
                               "    for (int i = 0; i < _ProximityCount && i < 10; ++i) {\n"
                               "        vec4 p = _ProximityPositions[i];\n"
                               "        float reach = max(p.w, 0.01) * 6.0;\n"
                               "        float near = 1.0 - distance(vWorldPosition.xz, p.xz) / reach;\n"
                               "        s.emission += vec3(0.27, 0.81, 0.77) * clamp(near, 0.0, 1.0);\n"
                               "    }\n"
                               "}"});
}

// Eight pixels in one row, with the first colour on the even ones and the second on the odd ones.
std::shared_ptr<Texture> LightStrip(Color a, Color b) {
    Image strip = Image::Filled(8, 1, a);
    for (int x = 1; x < 8; x += 2) strip.Set(x, 0, b);
    return std::make_shared<Texture>(std::move(strip), false);
}

std::shared_ptr<audio::AudioClip> Chime() {
    constexpr int kRate = 22050;
    // Two seconds hold 880 whole periods of the 440 Hz tone and one of the 0.5 Hz swell, so the
    // clip loops without a click. Another length or pitch should keep both whole.
    std::vector<float> samples(kRate * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / kRate;
        // The swell moves the loudness between 0.2 and 1 times the peak of 0.2.
        samples[i] = 0.2f * std::sin(2 * kPi * 440 * t) * (0.6f + 0.4f * std::sin(2 * kPi * 0.5f * t));
    }
    return audio::AudioClip::FromSamples("Showroom chime", std::move(samples), kRate);
}

void AddHall(Node& root) {
    Node& hall = root.AddChild("Hall");
    // The side walls are as long as the hall is deep, hence kHall.y as their width together with
    // the quarter turn. The back wall at +z is the one marked as a wall for tools, and the windows
    // face it.
    theme::AddFloor(hall, kHall);
    theme::AddWall(hall, {kHall.x, 3.2f}, {0, 0, kHall.y / 2}).Add<ToolFurnitureWall>();
    theme::AddWindowWall(hall, {kHall.x, 3.2f}, {0, 0, -kHall.y / 2}, 180);
    theme::AddWall(hall, {kHall.y, 3.2f}, {kHall.x / 2, 0, 0}, 90);
    theme::AddWall(hall, {kHall.y, 3.2f}, {-kHall.x / 2, 0, 0}, -90);
}

/// A bell at the counter's end that nods once for each ring: entering its ringing state clears the wish to ring,
/// which would otherwise ring it again as soon as it came to rest.
void AddServiceBell(Node& counter) {
    Node& bell = counter.AddChild("Service Bell", {0.72f, 0.9f, 0.1f});
    theme::AddShape(bell, "Base", shapes::Cylinder(0.05f, 0.012f, 0.003f), theme::Wood(theme::kDarkWood),
                    {0, 0.006f, 0});
    // The animation finds this node by the name "Dome". The shell and the knob are its children,
    // so they nod while the base stays still.
    Node& dome = bell.AddChild("Dome", {0, 0.012f, 0});
    theme::AddShape(dome, "Shell", shapes::Sphere(0.04f), theme::Metal(theme::kAmber), {0, 0.012f, 0});
    theme::AddShape(dome, "Knob", shapes::Sphere(0.008f), theme::Metal(), {0, 0.05f, 0});
    auto& animator = bell.Add<scene::Animator>();
    using Track = scene::AnimationClip::Track;
    Curve nod;
    // Swings 14 degrees one way, then 9 and 4 with changing sides, and comes to rest at 0.5 s, the
    // clip's length. It begins and ends at 0, so the dome does not jump on entering or leaving the
    // state.
    nod.keys = {{0, 0}, {0.08f, 14}, {0.2f, -9}, {0.34f, 4}, {0.5f, 0}};
    animator.clips = {{"Ring", 0.5f, false, {{"Dome", Track::Channel::EulerZ, nod}}}};
    animator.layers = {{.states = {{"Rest", ""}, {"Ringing", "Ring"}},
                        .transitions = {{"Rest", "Ringing", "ring", 1}, {"Ringing", "Rest", "", 1}}}};
    // State and bool are matched by name, so they must be spelled as in the layers above and in
    // the button's handler below.
    bell.Add<DisableAnimationValue>([](DisableAnimationValue& reset) {
        reset.state = "Ringing";
        reset.boolNames = {"ring"};
    });
    interaction::AddButton(counter, "Ring", {.label = "Ring", .icon = "bell", .size = {0.14f, 0.06f}},
                           {0.72f, 0.75f, -0.31f})
        .OnPressCallback.Add(&animator, [&animator] { animator.SetBool("ring", true); });
}

/// Three products on a counter, each with its button.
void AddProducts(Node& root) {
    Node& counter = root.AddChild("Products", {-3, 0, 3.5f});
    counter.Add<ToolFurnitureCounter>();
    theme::AddBlock(counter, "Counter", {1.8f, 0.9f, 0.6f}, theme::Wood(theme::kDarkWood), {0, 0.45f, 0});
    physics::AddBoxCollider(counter, {1.8f, 0.9f, 0.6f}, {0, 0.45f, 0});
    counter.Add<relay::View>().sceneId = kProductsView;
    // SwitchProduct takes one of the nodes that are put in objectList below.
    auto& switcher = counter.Add<ProductSwitcher>();
    const Color colors[] = {theme::kTeal, theme::kAmber, theme::kClay};
    const char* names[] = {"Kettle", "Lamp", "Vase"};
    for (int i = 0; i < 3; ++i) {
        // All three products stand on the same spot of the counter's top, because they are shown
        // in turn.
        Node& product = counter.AddChild(fmt::format("Product {}", i + 1), {0, 0.9f, 0.05f});
        // Each body is raised by half its height, so that it rests on the counter: 0.16 for the
        // sphere, 0.2 for the cone and 0.175 for the cylinder.
        if (i == 0) theme::AddShape(product, "Body", shapes::Sphere(0.16f), theme::Glossy(colors[i]), {0, 0.16f, 0});
        if (i == 1)
            theme::AddShape(product, "Body", shapes::Cone(0.15f, 0.4f, 0.02f), theme::Glossy(colors[i]), {0, 0.2f, 0});
        if (i == 2)
            theme::AddShape(product, "Body", shapes::Cylinder(0.1f, 0.35f, 0.02f), theme::Glossy(colors[i]),
                            {0, 0.175f, 0});
        theme::AddLabel(product, "Name", names[i], {0, 0.5f, 0}, {.size = 0.05f, .color = theme::kInk});
        switcher.objectList.push_back(product);
        // The handler outlives this loop and keeps a reference of its own to the product;
        // capturing the node itself by value would try to copy it.
        Ref<Node> shown = product;
        // The buttons stand at x = -0.45, 0 and 0.45, and 1 cm before the counter's front, which
        // is at z = -0.3.
        interaction::AddButton(counter, fmt::format("Show {}", i + 1),
                               {.label = names[i], .size = {0.2f, 0.06f}, .color = theme::kControl},
                               {0.45f * float(i - 1), 0.75f, -0.31f})
            .OnPressCallback.Add(&switcher, [&switcher, shown] { switcher.SwitchProduct(shown); });
    }
    AddServiceBell(counter);
}

/// A fir of three cones with a chain of lights round it, baubles, and a trigger that changes its look.
void AddTree(Node& root) {
    Node& tree = root.AddChild("Christmas Tree", {3.5f, 0, 3.5f});
    tree.Add<ToolFurniturePodest>();
    theme::AddShape(tree, "Podest", shapes::Cylinder(0.55f, 0.12f, 0.02f), theme::Wood(), {0, 0.06f, 0});
    theme::AddShape(tree, "Trunk", shapes::Cylinder(0.08f, 0.5f, 0.01f), theme::Wood(theme::kDarkWood), {0, 0.37f, 0});
    for (int i = 0; i < 3; ++i) {
        // The cones shrink as they rise and overlap: the first spans 0.55 to 1.45 m, the second
        // 1.1 to 1.85 m, and the third 1.65 to 2.25 m.
        const float radius = 0.75f - 0.2f * float(i), height = 0.9f - 0.15f * float(i);
        theme::AddShape(tree, "Crown", shapes::Cone(radius, height, 0.01f), theme::Matte(theme::kLeaf),
                        {0, 0.55f + 0.55f * float(i) + height / 2, 0});
    }
    auto& props = tree.Add<ChristmasTree>();
    tree.Add<relay::View>().sceneId = kTreeView;
    // The strips and the colours are listed in the same order, so entry 1 is bright teal in both;
    // keep them in step when adding a look.
    props.lightTextures = {LightStrip(kWhite, theme::kAmber), LightStrip(theme::kBrightTeal, kWhite),
                           LightStrip(theme::kDanger, theme::kAmber)};
    props.colors = {theme::kAmber, theme::kBrightTeal, theme::kDanger};
    // The three chains are given one material and the baubles another, so the two groups can be
    // set apart.
    auto chainMaterial = Material::Create(kTreeShader);
    for (int i = 0; i < 3; ++i) {
        // Each ring lies 0.3 m above the base of its cone, where the cone has narrowed enough for
        // the ring to stay outside it: at the lowest, 0.5 m against 0.62 m.
        auto& chain = theme::AddShape(tree, "Lights", shapes::Torus(0.62f - 0.18f * float(i), 0.012f), chainMaterial,
                                      {0, 0.85f + 0.55f * float(i), 0});
        chain.castsShadows = false;
        props.lights.push_back(chain);
    }
    auto ornamentMaterial = Material::Create(kTreeShader);
    Node& baubles = tree.AddChild("Ornament");
    auto& ornament = theme::AddShape(baubles, "Baubles", shapes::Sphere(0.05f), ornamentMaterial, {0.45f, 1.0f, 0});
    props.ornament = ornament;
    auto& glow = theme::AddShape(baubles, "Glow", shapes::Sphere(0.08f),
                                 theme::Translucent(theme::kAmber.WithAlpha(0.3f)), {0.45f, 1.0f, 0});
    glow.castsShadows = false;
    props.ornamentGlow = glow;
    // The box is centred at half its height, so it stands on the floor and closes over the top at
    // 2.25 m.
    physics::AddBoxCollider(tree, {1.2f, 2.4f, 1.2f}, {0, 1.2f, 0}).SetTrigger();
    physics::AddKinematicBody(tree);
}

/// A frame of 4:3 on the back wall, with the workspace's poster: a resizable frame round it, with its shadow.
void AddFrame(Node& root) {
    constexpr Vec2 kPicture{1.6f, 1.2f};
    // The hall's back wall is at z = 6, so the frame hangs 5 cm before it.
    Node& frame = root.AddChild("Picture Frame", {0, 1.7f, kHall.y / 2 - 0.05f});
    theme::AddCard(frame, "Mount", kPicture + Vec2(0.04f), {}, theme::kCharcoal);
    // Mount, frame and picture are each one lift nearer to the room than the last, so that their
    // flat faces do not flicker through each other.
    AddResizableFrame(frame, "Frame", {0, 0, -theme::kLift}).SetSize(kPicture);
    auto& picture = theme::AddPicture(frame, "Picture", kPicture, {}, {0, 0, -2 * theme::kLift});
    frame.Add<PictureFrame>().screenBackdrop = picture;
}

/// A corner where a chime swells as the head comes in.
void AddSoundZone(Node& root) {
    Node& zone = root.AddChild("Sound Zone", {-4.5f, 0, -3});
    theme::AddRug(zone, {2.4f, 2.4f}, {}, theme::kLinen);
    Node& speaker = zone.AddChild("Speaker Stand", {0, 0, 1});
    speaker.Add<ToolFurnitureSpeakerStand>();
    theme::AddShape(speaker, "Post", shapes::Cylinder(0.03f, 1.1f, 0.005f), theme::Metal(), {0, 0.55f, 0});
    theme::AddBlock(speaker, "Box", {0.25f, 0.35f, 0.22f}, theme::Matte(theme::kCharcoal), {0, 1.25f, 0});
    auto& source = speaker.Add<audio::AudioSource>();
    // Clip, loop and volume are set before Play, so the chime starts as a quiet loop. The trigger
    // below is given the same source and the louder volume of 0.8.
    source.clip = Chime();
    source.loop = true;
    source.volume = 0.1f;
    source.Play();
    // The trigger covers the rug and stands from the floor to 2.5 m, high enough for a standing
    // head.
    physics::AddBoxCollider(zone, {2.4f, 2.5f, 2.4f}, {0, 1.25f, 0}).SetTrigger();
    physics::AddKinematicBody(zone);
    zone.Add<AudioSourceTrigger>([&](AudioSourceTrigger& trigger) {
        trigger.audioSource = source;
        trigger.volume = 0.8f;
    });
}

/// Two rings to be put on with a touch of their buttons, facing the way that their arrows point.
void AddTeleportPoints(Node& root) {
    Node& points = root.AddChild("Teleport Points");
    const struct {
        const char* name;
        Vec3 at;
        float yaw;
    } spots[] = {{"By the tree", {2.2f, 0, 2}, 45}, {"By the window", {0, 0, -4.5f}, 180}};
    for (int i = 0; i < 2; ++i) {
        Node& spot = points.AddChild(spots[i].name, spots[i].at, Euler(0, spots[i].yaw, 0));
        // Ring and arrow are turned to lie flat, 1 cm and 1.2 cm above the floor, so that neither
        // flickers with the floor or with the other.
        theme::AddShape(spot, "Ring", shapes::Ring(0.3f, 0.36f), theme::Flat(theme::kBrightTeal), {0, 0.01f, 0},
                        Euler(90, 0, 0));
        theme::AddIcon(spot, "Arrow", "arrow-up-bold", 0.3f, {0, 0.012f, 0}, theme::kTeal)
            .GetNode()
            .SetLocalRotation(Euler(90, 0, 0));
        auto& teleport = spot.Add<TeleportManager>();
        // Switched off here; the jump is called by the pad's click below.
        teleport.onEnable = false;
        // The buttons stand apart from their points, at x = -1.5 and 1.5, on posts that reach from
        // 1.1 m down to the floor.
        Node& button = points.AddChild(fmt::format("Go {}", i + 1), {-1.5f + 3 * float(i), 1.1f, -1.2f});
        theme::AddShape(button, "Post", shapes::Cylinder(0.03f, 1.1f, 0.005f), theme::Metal(), {0, -0.55f, 0});
        theme::AddLabel(button, "Label", spots[i].name, {0, 0.12f, 0}, {.size = 0.04f, .color = theme::kInk});
        Node& pad = button.AddChild("Pad");
        theme::AddShape(pad, "Cap", shapes::Cylinder(0.06f, 0.03f, 0.008f), theme::Glossy(theme::kTeal));
        auto& highlight = theme::AddShape(pad, "Lit", shapes::Torus(0.065f, 0.006f), theme::Flat(theme::kAmber));
        highlight.SetEnabled(false);
        physics::AddBoxCollider(pad, {0.12f, 0.06f, 0.12f}).SetTrigger();
        physics::AddKinematicBody(pad);
        auto& toggle = pad.Add<ToggleButton>();
        // The ring round the cap starts hidden and is handed to the toggle as its highlight.
        toggle.highlight = highlight;
        toggle.onClick.Add(&teleport, &TeleportManager::JumpToPoint);
    }
}

/// A sign that turns to whoever looks, a line between posts, and the Wi-Fi's name.
void AddSigns(Node& root) {
    Node& sign = root.AddChild("Welcome Sign", {0, 1.6f, 0.5f});
    theme::AddCard(sign, "Card", {0.8f, 0.3f});
    theme::AddLabel(sign, "Text", "Welcome to the showroom", {0, 0, -theme::kLift}, {.size = theme::kTitleSize});
    sign.Add<view::LookAtCamera>([](view::LookAtCamera& look) {
        // With X and Z off, the sign turns about its upright axis and does not tilt towards a
        // taller or shorter visitor.
        look.X = look.Z = false;
        look.Flip = true;
    });

    Node& line = root.AddChild("Rope", {0, 0, -2});
    line.Add<ToolFurnitureBarrier>();
    auto& builder = line.Add<LineBuilder>();
    // The renderer must be set before its material and width, which are reached through the
    // builder.
    builder.lineRenderer = line.Add<LineRenderer>();
    builder.lineRenderer->SetMaterial(theme::Matte(theme::kDanger));
    builder.lineRenderer->SetWidth(0.03f);
    for (int i = 0; i < 3; ++i) {
        Node& post = line.AddChild(fmt::format("Post {}", i), {-1.2f + 1.2f * float(i), 0, 0});
        theme::AddShape(post, "Post", shapes::Cylinder(0.04f, 0.9f, 0.01f), theme::Metal(), {0, 0.45f, 0});
        // The rope runs through the hooks in the order in which they are added, from left to
        // right, 5 cm below the tops of the posts.
        builder.anchors.push_back(post.AddChild("Hook", {0, 0.85f, 0}));
    }

    Node& wifi = root.AddChild("Wifi Stela", {4.5f, 0, -3});
    wifi.Add<ToolFurnitureStela>();
    theme::AddBlock(wifi, "Stela", {0.5f, 1.4f, 0.15f}, theme::Matte(theme::kStone), {0, 0.7f, 0});
    // The stela's front is at z = -0.075, so the labels float 5 mm before it.
    Node& face = wifi.AddChild("Face", {0, 1.2f, -0.08f});
    auto& handler = wifi.Add<WifiInfoHandler>();
    handler.ssid = theme::AddLabel(face, "Ssid", "Wi-Fi", {0, 0.05f, 0}, {.size = 0.04f, .color = theme::kInk});
    // Shows a dash until the Read button asks for the values.
    handler.signalStrength =
        theme::AddLabel(face, "Signal", "-", {0, -0.02f, 0}, {.size = 0.03f, .color = theme::kMutedText});
    interaction::AddButton(face, "Read", {.label = "Read", .icon = "wifi", .size = {0.16f, 0.05f}}, {0, -0.12f, 0})
        .OnPressCallback.Add(&handler, &WifiInfoHandler::getWifiInfo);
}

/// A floor that glows round a glass orb, which anyone may carry about.
void AddGlowFloor(Node& root) {
    Node& floor = root.AddChild("Glow Floor", {0, 0, -3.2f});
    floor.Add<interaction::ProximityTracker>();
    theme::AddBlock(floor, "Tiles", {3, 0.02f, 2}, Material::Create(kGlowFloorShader, theme::kStone), {0, 0.01f, 0});
    // The pedestal is 0.88 m high and the orb's radius is 0.07 m, so the orb's centre at 0.95 m
    // rests it on top.
    Node& orb = root.AddChild("Proximity Orb", {0, 0.95f, -3.2f});
    objects::AddSharedGrab(orb);
    // The shared grab has already brought a view with it, which just needs its fixed id;
    // AddSharedGrab must therefore come first.
    orb.Get<relay::View>()->sceneId = kOrbView;
    theme::AddShape(orb, "Glass", shapes::Sphere(0.07f), theme::Glass(theme::kBrightTeal.WithAlpha(0.5f)));
    physics::AddSphereCollider(orb, 0.07f);
    // The hands have the slots before it.
    orb.Add<interaction::ProximityPoint>([](interaction::ProximityPoint& point) {
        // The index must stay below the 10 places of the shader's arrays.
        point.pointIndex = 4;
        point.radius = 0.12f;
    });
    Node& pedestal = theme::AddPedestal(root, {0, 0, -3.2f}, 0.88f, 0.15f);
    pedestal.Add<ToolFurniturePodest>();
}

// The seed changes the slant of the waves: the phase is 2x + 3y for seed 0 and 3x + 2y for seed 1,
// so the pool's two textures cross each other. The values are brought from -1..1 into 0..1 to fit
// a colour.
std::shared_ptr<Texture> Ripples(int seed) {
    Image ripples = Image::Filled(32, 32, kWhite);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float v = 0.5f + 0.5f * std::sin(float(x * (2 + seed) + y * (3 - seed)) * 0.4f);
            ripples.Set(x, y, Color(v, v, v, 1));
        }
    }
    return std::make_shared<Texture>(std::move(ripples));
}

/// The sea beyond the windows, a pool before them, and a sign whose letters flicker.
void AddWater(Node& root) {
    auto& ocean = root.AddChild("Ocean", {0, -0.6f, 0}).Add<Ocean>();
    ocean.m_oceanMat = Material::Create(kOceanShader, Color::Rgb(0x3E8FA0));
    // Repeats the height of the node above; change both together, and keep the sea more than 0.252
    // m below the floor, the most that the waves can add.
    ocean.m_seaLevel = -0.6f;
    ocean.m_resolution = 96;
    Node& pool = root.AddChild("Pool", {-2.5f, 0, -5});
    theme::AddBlock(pool, "Rim", {2.6f, 0.12f, 1.4f}, theme::Matte(theme::kStone), {0, 0.06f, 0});
    auto water = Material::Create(kWaterShader, Color::Rgb(0x5FB7C6));
    // The texture names must match the properties of the water shader, which multiplies the two.
    water->SetTexture("_BumpMap", Ripples(0));
    water->SetTexture("_BumpMap2", Ripples(1));
    // The water's top is at 0.13 m, 1 cm above the rim, so that it is not hidden inside the solid
    // block.
    auto& surface = theme::AddShape(pool, "Water", shapes::Box({2.4f, 0.02f, 1.2f}), water, {0, 0.12f, 0});
    surface.GetNode().Add<SimpleWaterMovement>().windDir = {0.03f, 0.015f};
    Node& sign = root.AddChild("Open Sign", {-6.9f, 2.2f, -1}, Euler(0, -90, 0));
    auto& neon = theme::AddShape(sign, "Neon", shapes::Quad({0.8f, 0.1f}), Material::Create(shader::kUnlit));
    theme::AddLabel(sign, "Text", "OPEN", {0, 0, -theme::kLift}, {.size = 0.08f, .color = theme::kInk});
    neon.GetNode().Add<widgets::ImageSequence>([](widgets::ImageSequence& flicker) {
        // The two strips have the same colours in opposite order, so changing between them every
        // 0.4 s makes the pixels swap.
        flicker.loadingTextures = {LightStrip(theme::kAmber, theme::kDanger),
                                   LightStrip(theme::kDanger, theme::kAmber)};
        flicker.delay = 0.4f;
    });
}

/// One of each kind of furniture that a location marks.
void AddFurniture(Node& root) {
    Node& room = root.AddChild("Furniture");
    // The marker components go on the nodes that the theme's builders return, so each marks the
    // piece as a whole.
    theme::AddTable(room, {-4.5f, 0, 1}, 90).Add<ToolFurnitureTable>();
    theme::AddChair(room, {-4.0f, 0, 1.6f}, -120).Add<SeatingToolFurniture>();
    theme::AddShelf(room, {-6.6f, 0, 4}, -90).Add<ToolFurnitureShelf>();
    Node& box = theme::AddBlock(room, "Crate", {0.5f, 0.5f, 0.5f}, theme::Wood(), {5.8f, 0.25f, 4.8f}).GetNode();
    box.Add<ToolFurnitureBox>();
    Node& stage = room.AddChild("Stage", {0, 0, 5});
    stage.Add<ToolFurnitureStage>();
    theme::AddBlock(stage, "Top", {4, 0.3f, 1.4f}, theme::Wood(), {0, 0.15f, 0});
    // The collider repeats the size and place of the visible block, so the stage's top is solid at
    // 0.3 m; keep the two alike.
    physics::AddBoxCollider(stage, {4, 0.3f, 1.4f}, {0, 0.15f, 0});
    Node& fire = room.AddChild("Fireplace", {6.8f, 0, 1}, Euler(0, 90, 0));
    fire.Add<ToolFurnitureFirePlace>();
    theme::AddBlock(fire, "Mantel", {1.4f, 1.1f, 0.4f}, theme::Matte(theme::kStone), {0, 0.55f, 0});
    // Stands 1.5 cm out of the mantel's front, which is at z = -0.2, since it would otherwise be
    // buried in the stone.
    theme::AddBlock(fire, "Hearth", {0.8f, 0.5f, 0.05f}, theme::Matte(theme::kInk), {0, 0.35f, -0.19f});
    theme::AddShape(fire, "Flame", shapes::Cone(0.15f, 0.3f), theme::Flat(theme::kAmber), {0, 0.28f, -0.12f});
    Node& shade = room.AddChild("Sunshade", {5, 0, -4});
    shade.Add<ToolFurnitureSunshadeas>();
    theme::AddShape(shade, "Pole", shapes::Cylinder(0.025f, 2.2f, 0.005f), theme::Metal(), {0, 1.1f, 0});
    theme::AddShape(shade, "Canopy", shapes::Cone(1.1f, 0.35f, 0.02f), theme::Fabric(theme::kAmber), {0, 2.3f, 0});
}

/// Lets both hands square what they hold onto the room's grid, while the showroom is open.
class HandAligners : public scene::Component {
public:
    void Align() {
        for (const Ref<AlignOjectToWorld>& aligner : _aligners) {
            // A hand may have gone since the showroom opened, so each reference is tested.
            if (aligner) aligner->Align();
        }
    }

private:
    // Looks for the hands once, at the start. A hand without a grabber is passed over, and an
    // aligner that the hand already has is used as it is.
    void OnStart() override {
        for (const xr::Side side : {xr::Side::Left, xr::Side::Right}) {
            const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(side);
            if (!grabber) continue;
            Ref<AlignOjectToWorld> aligner = grabber->Get<AlignOjectToWorld>();
            // Those added here are noted in _owned as well, so that OnDestroy takes away just
            // these.
            if (!aligner) aligner = _owned.emplace_back(grabber->GetNode().Add<AlignOjectToWorld>());
            _aligners.push_back(aligner);
        }
    }
    // The hands belong to the rig and can outlive the showroom, so what was added to them is
    // removed; aligners that were there before stay.
    void OnDestroy() override {
        for (const Ref<AlignOjectToWorld>& aligner : _owned) {
            if (aligner) aligner->Destroy();
        }
    }

    // _aligners holds those to be called and _owned the ones among them that this component added.
    std::vector<Ref<AlignOjectToWorld>> _aligners, _owned;
};

/// A table with a block to be carried and set down square: a touch of its button lets go of what a hand holds and
/// puts it on the grid of 5 cm and 15 degrees. The block's tag is neither a handle nor in the hands' way.
void AddAlignTable(Node& root) {
    Node& table = theme::AddRoundTable(root, {-2.2f, 0, 1.2f}, 0.4f, 0.74f);
    table.name = "Align Table";
    table.Add<ToolFurnitureTable>();
    // Sits on the table, so its life, and that of the aligners it adds to the hands, ends with the
    // showroom.
    auto& aligners = table.Add<HandAligners>();
    interaction::AddButton(table, "Align", {.label = "Align", .icon = "grid", .size = {0.16f, 0.06f}}, {0, 0.8f, -0.3f})
        .OnPressCallback.Add(&aligners, &HandAligners::Align);

    // Turned by 20 degrees to begin with, which is off the grid of 15, so that squaring it makes a
    // visible difference.
    Node& block = root.AddChild("Align Block", {-2.2f, 0.8f, 1.25f}, Euler(0, 20, 0));
    objects::AddSharedGrab(block);
    block.Get<relay::View>()->sceneId = kAlignBlockView;
    theme::AddBlock(block, "Block", {0.1f, 0.1f, 0.1f}, theme::Wood(), {0, 0.05f, 0});
    physics::AddBoxCollider(block, {0.1f, 0.1f, 0.1f}, {0, 0.05f, 0});
    Node& tag = block.AddChild("Tag", {0.08f, 0.05f, 0});
    theme::AddCard(tag, "Card", {0.05f, 0.03f}, {}, theme::kAmber);
    physics::AddBoxCollider(tag, {0.05f, 0.03f, 0.004f});
    // Names the tag as the object whose collider is to be ignored; the tag must exist before it is
    // listed.
    block.AddChild("Ignore Tag").Add<IgnoreCollider>().gameObjectsToIgnore = {tag};
}

/// A booth with a door, whose voice is its own while the door is shut; before it a standing table, an easel and a
/// task desk, and a sign to leave by.
void AddWorkroom(Node& root) {
    // The booth is 2.4 m wide and 2 m deep, and the door is in the middle of its west wall, as
    // (0.6 - 1.4) / 2 = -0.4.
    constexpr float kLeft = 3.4f, kRight = 5.8f, kBack = -1.4f, kFront = 0.6f, kDoorZ = -0.4f, kHigh = 2.2f;
    Node& booth = root.AddChild("Booth");
    // Block and collider get the same size and centre, so that a wall stops people exactly where
    // it is seen.
    const auto wall = [&](const char* name, Vec3 size, Vec3 center) {
        theme::AddBlock(booth, name, size, theme::Matte(theme::kWall), center);
        physics::AddBoxCollider(booth, size, center);
    };
    wall("North", {kRight - kLeft, kHigh, 0.08f}, {(kLeft + kRight) / 2, kHigh / 2, kFront});
    wall("South", {kRight - kLeft, kHigh, 0.08f}, {(kLeft + kRight) / 2, kHigh / 2, kBack});
    wall("East", {0.08f, kHigh, kFront - kBack}, {kRight, kHigh / 2, (kFront + kBack) / 2});
    // Beside the doorway, which with its posts is 1.06 m wide.
    const float doorFront = kDoorZ + 0.53f, doorBack = kDoorZ - 0.53f;
    wall("West", {0.08f, kHigh, kFront - doorFront}, {kLeft, kHigh / 2, (kFront + doorFront) / 2});
    wall("West", {0.08f, kHigh, doorBack - kBack}, {kLeft, kHigh / 2, (doorBack + kBack) / 2});
    // Fills the 7 cm between the doorway's top at 2.13 m and the top of the walls.
    theme::AddBlock(booth, "Header", {0.08f, kHigh - 2.13f, 1.06f}, theme::Matte(theme::kWall),
                    {kLeft, (kHigh + 2.13f) / 2, kDoorZ});
    // Ends 5 cm inside the centre lines of the walls, so that somebody just outside does not count
    // as being in the booth.
    Node& inside = voice::AddVoiceZone(booth, "BoothZone", {(kLeft + kRight) / 2, 0, (kFront + kBack) / 2},
                                       {kRight - kLeft - 0.1f, 2.6f, kFront - kBack - 0.1f}, 1, false, "Booth");
    // Open, the booth and the doorway before it speak together.
    Node& doorway = voice::AddVoiceZone(booth, "DoorwayZone", {(kLeft - 1 + kRight) / 2, 0, (kFront + kBack) / 2},
                                        {kRight - kLeft + 0.95f, 2.6f, kFront - kBack - 0.1f}, 1, false, "Open booth");
    // Off at the start, so that the two overlapping zones are not both active; AddDoor is given
    // both of them.
    doorway.Get<voice::RoomStateHandler>()->Deactivate();
    AddDoor(booth, kDoorView, {kLeft, 0, kDoorZ}, 90, inside, doorway);
    // The lists are added to the desk that AddTaskDesk returns.
    content::AddTaskDeskLists(AddTaskDesk(booth, kTaskDeskView, {4.4f, 0, 0.15f}, 0));

    AddStandingTable(root, kTableView, kTableToolId, {1.9f, 0, -0.2f}, 90);
    AddPaintCanvas(root, kPaintCanvasView, {2.3f, 0, 0.9f}, 120);
    AddExitSign(root, {6.3f, 0, -2.2f}, 90);
}

}  // namespace

// Light, view components and the kill zone lie outside the showroom node, which holds the exhibits
// and is the part named as the source of the location.
void BuildShowroomScene(Node& root) {
    Node& location = root.AddChild("Location");
    location.Add<view::SetActiveScene>();
    location.Add<rendering::OcclusionSystem>();
    location.Add<rendering::OcclusionCullingCameraAttach>();
    theme::AddDaylight(location);
    objects::AddKillZone(root);
    root.AddChild("SpawnPoint", {0, 0, -1});
    // Names its source by text, so this must stay the same as the name of the node that is added
    // next.
    root.AddChild("Authoring").Add<shell::SetupSimpleCustomLocation>().sourceObjectNames = {"Showroom"};
    Node& showroom = root.AddChild("Showroom");
    AddHall(showroom);
    AddProducts(showroom);
    AddTree(showroom);
    AddFrame(showroom);
    AddSoundZone(showroom);
    AddTeleportPoints(showroom);
    AddSigns(showroom);
    AddGlowFloor(showroom);
    AddFurniture(showroom);
    AddWater(showroom);
    AddWorkroom(showroom);
    AddAlignTable(showroom);
    showroom.AddChild("LadderPlace", {-6, 0, -4.5f}, Euler(0, 90, 0)).Add<tooling::LadderSpawner>();
    // Run once the showroom is up, as its author would before saving it.
    root.Find("Authoring")
        ->Add<PhotonViewRanger>([](PhotonViewRanger& ranger) { ranger.range = kViewIdRange; })
        .UpdateValues();
}

// The shaders come first, because building the scene creates materials that ask for them by name.
void RegisterShowroom() {
    RegisterShowroomShaders();
    scene::RegisterScene("Showroom", BuildShowroomScene);
}

}  // namespace atrium::scenes
