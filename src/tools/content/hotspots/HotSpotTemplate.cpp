// The hotspot's parts, built in code: a character with a face and lips, the text card, the playback panel, the
// object on its stand, and the zone that calls it.

#include <cmath>

#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/rendering/animation/AnimatorSetters.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "tools/content/triggers/Trigger.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"

namespace atrium::content {

using namespace graphics;
using interaction::Toggle;
using scene::Node;

namespace {

/// A soft two-note chime, the sound of the hotspot coming.
std::shared_ptr<audio::AudioClip> Chime() {
    // The clip has 24000 * 0.8 = 19200 samples, and the second note sets in at 0.25 s, sample
    // 6000. The sine runs on the whole clip's time, yet does not click at the change: 660 * 0.25 =
    // 165 and 880 * 0.25 = 220 are whole cycles, so one note ends and the other begins at zero. A
    // new pitch or change time has to keep that.
    constexpr int kRate = 24000;
    std::vector<float> samples(size_t(kRate * 0.8));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / kRate;
        const bool second = t >= 0.25f;
        const float note = second ? 880.0f : 660.0f;
        // The decay starts afresh with the second note: the first has sunk to exp(-1.5), about
        // 0.22, when the second comes in at full strength. At the clip's end that one is down to
        // exp(-3.3), about 0.04, so the cut is hardly heard.
        samples[i] = 0.25f * std::sin(2 * float(M_PI) * note * t) * std::exp(-6 * (second ? t - 0.25f : t));
    }
    return audio::AudioClip::FromSamples("HotSpotChime", std::move(samples), kRate);
}

void BuildCharacter(Node& character, ToolHotSpotCharacterManager& manager) {
    Node& body = character.AddChild("Body");
    theme::AddShape(body, "Torso", shapes::Capsule(0.16f, 0.62f), theme::Fabric(theme::kTeal), {0, 0.45f, 0});
    MeshRenderer& face =
        theme::AddShape(body, "Face", shapes::Sphere(0.13f), theme::Matte(Color::Rgb(0xE8C4A0)), {0, 0.92f, 0});
    for (float x : {-0.045f, 0.045f})
        theme::AddShape(body, x < 0 ? "EyeL" : "EyeR", shapes::Sphere(0.018f), theme::Matte(theme::kInk),
                        {x, 0.95f, -0.118f});
    // The lips hang below a node of their own, whose height is scaled to 0.15, so the closed mouth
    // is 0.03 * 0.15 = 0.0045 high. Scaling that node opens the mouth without changing the block.
    Node& mouth = body.AddChild("Mouth", {0, 0.865f, -0.12f});
    theme::AddBlock(mouth, "Lips", {0.06f, 0.03f, 0.012f}, theme::Matte(Color::Rgb(0x9C3D3A)));
    mouth.SetLocalScale({1, 0.15f, 1});
    // The body has no Animator yet; ToolHotSpot::_prepare adds one to this node when it finds
    // none.
    manager.characterAnimator = &body;
    manager.characterMesh = &face;
    manager.mouth = &mouth;
}

using scene::AnimationClip;
using scene::Animator;
using Channel = AnimationClip::Track::Channel;

AnimationClip Clip(std::string name, float length, bool loops, std::vector<AnimationClip::Track> tracks) {
    return {.name = std::move(name), .length = length, .loops = loops, .tracks = std::move(tracks)};
}

/// The whole node grown from nothing, or held at a size.
std::vector<AnimationClip::Track> Scaled(Curve curve) {
    std::vector<AnimationClip::Track> tracks;
    for (const Channel channel : {Channel::ScaleX, Channel::ScaleY, Channel::ScaleZ})
        tracks.push_back({.channel = channel, .curve = curve});
    return tracks;
}

/// The object's states, which the object's own clips take over: it rests, and turns while the guide speaks.
scene::AnimatorController ObjectController(bool always) {
    // The clips have no tracks, so on their own they move nothing. Their names are the keys by
    // which ToolHotSpot::_overrideClips puts an object's clips in place, so they have to equal the
    // texts of AnimationStateName.
    scene::AnimatorController controller{.name = always ? "HotSpotObjectAlways" : "HotSpotObject"};
    controller.clips = {Clip("object_idle", 1, true, {}), Clip("object_action", 1, true, {})};
    Animator::Layer base{.name = "Base"};
    if (always) {
        base.states = {{.name = "object_action", .clip = "object_action"}};
    } else {
        base.states = {{.name = "object_idle", .clip = "object_idle"},
                       {.name = "object_action", .clip = "object_action"}};
        // Action is the parameter that BuildHotSpot's setter writes: 1 starts the turn, 0 goes
        // back to rest. The name has to be the same in both places.
        base.transitions = {{.from = "object_idle", .to = "object_action", .parameter = "Action", .value = 1},
                            {.from = "object_action", .to = "object_idle", .parameter = "Action", .value = 0}};
    }
    controller.layers = {std::move(base)};
    return controller;
}

/// How the object comes: it grows from nothing the first time the hotspot shows, and then keeps its size.
scene::AnimatorController AppearController() {
    scene::AnimatorController controller{.name = "HotSpotAppearDisappear"};
    // The growth ends at scale 1 and the idle clip holds 1 from end to end, so the size does not
    // jump between the two.
    controller.clips = {Clip("object_appear", 0.6f, false, Scaled(Curve::EaseInOut(0, 0, 0.6f, 1))),
                        Clip("object_idle", 0.1f, false, Scaled(Curve::Linear(0, 1, 0.1f, 1)))};
    Animator::Layer base{.name = "Base"};
    base.states = {{.name = "object_appear", .clip = "object_appear"}, {.name = "object_idle", .clip = "object_idle"}};
    base.transitions = {{.from = "object_appear", .to = "object_idle"}};
    controller.layers = {std::move(base)};
    return controller;
}

/// The crystal that the studio's guides hand out: it floats while it rests, turns while the guide speaks, and grows
/// in as the guide comes.
void BuildHotSpotCrystal(Node& root) {
    theme::AddBlock(root, "Gem", Vec3(0.12f), theme::Glossy(theme::kAmber));
    auto& animator = root.Add<Animator>();
    // The entries in AddHotSpotCorner look these clips up by name, so both places change together.
    // The looping clips end as they begin, the float at height 0 and the turn at 360 degrees, so
    // no jump shows at the seam. crystal_grow is kept here although it plays on the animator above
    // the object, because _overrideClips searches the object's animator too.
    animator.clips = {
        Clip("crystal_float", 3, true, {{.channel = Channel::PositionY, .curve = {{{0, 0}, {1.5f, 0.015f}, {3, 0}}}}}),
        Clip("crystal_turn", 2, true, {{.channel = Channel::EulerY, .curve = Curve::Linear(0, 0, 2, 360)}}),
        Clip("crystal_grow", 0.6f, false, Scaled(Curve::EaseInOut(0, 0, 0.6f, 1)))};
}

Toggle& AddPanelToggle(Node& bar, std::string name, std::string icon, float x) {
    return interaction::AddToggle(bar, std::move(name), {.icon = std::move(icon), .size = Vec2(0.045f)}, {x, 0, 0});
}

}  // namespace

// The visible parts go under Shown, which ToolHotSpot turns on and off as its appearance. The
// view, the speaker, the timer and ToolHotSpot itself sit on the root, so hiding the hotspot does
// not turn them off. ToolHotSpot is added last, since it is given references to parts built before
// it and binds its calls to the view.
void BuildHotSpot(Node& root) {
    root.Add<relay::View>();
    // What shows while the hotspot is there.
    Node& shown = root.AddChild("Shown");
    Node& character = shown.AddChild("Character", {-0.35f, 0, 0});
    auto& characterManager = character.Add<ToolHotSpotCharacterManager>(
        [&](ToolHotSpotCharacterManager& manager) { BuildCharacter(character, manager); });
    // The voice is a sibling of the character, so speech can sound when the configuration turns
    // the character off. It has a mount of its own because ApplyConfiguration moves the voice's
    // parent to the character's placement; directly under Shown, that would move the whole
    // hotspot.
    Node& voiceMount = shown.AddChild("VoiceMount", character.LocalPosition());
    Node& voice = voiceMount.AddChild("Voice", {0, 0.9f, 0});
    auto& speech = voice.Add<audio::AudioSource>();

    Node& card = shown.AddChild("TextCard", {0.15f, 1.25f, 0});
    theme::AddCard(card, "Card", {0.56f, 0.34f});
    TextRenderer& text = theme::AddLabel(card, "Text", "", {0, 0, -0.002f}, {.size = 0.024f, .box = {0.5f, 0.3f}});

    // The object stands on a plinth; it can be picked up, and goes back when the hotspot goes.
    theme::AddShape(shown, "Plinth", shapes::Cylinder(0.12f, 0.8f, 0.01f), theme::Matte(theme::kStone),
                    {0.35f, 0.4f, 0});
    // The centre hangs 0.12 above the plinth's top at 0.4 + 0.4 = 0.8. The crystal's corners reach
    // 0.06 * 1.73, about 0.104, from its centre, so it clears the plinth however it turns.
    Node& container = shown.AddChild("Object", {0.35f, 0.92f, 0});
    // ToolHotSpot::_prepareGrabbing looks for the grab parts on this node, not on the object, so
    // they stay when the object is swapped.
    objects::AddSharedGrab(container);
    container.Add<toolkit::TwoHandScale>();
    physics::AddBoxCollider(container, Vec3(0.16f));
    // This node's animator scales the object in, while the object's own animator moves it below.
    // The chime sits beside this node, so it can sound with the object turned off.
    Node& optional = container.AddChild("Optional");
    auto& appearing = optional.Add<Animator>();
    // When another object is swapped in, _swapOptionalObject takes over this crystal's pose and
    // destroys it.
    Node& crystal =
        theme::AddBlock(optional, "Crystal", Vec3(0.12f), theme::Glossy(theme::kAmber), {}, Euler(35, 45, 0)).GetNode();
    Node& sound = container.AddChild("Sound");
    sound.Add<audio::AudioSource>().clip = Chime();

    Node& panel = shown.AddChild("Panel", {0.15f, 1.02f, -0.02f});
    // ToolHotSpot::OnCreate reads the replay and stop buttons from this manager, so they are set
    // before ToolHotSpot is added.
    auto& ui = panel.Add<HotSpotUIManager>();
    Node& player = panel.AddChild("PlayerBar", {-0.06f, 0, 0});
    ui.playBtn = &AddPanelToggle(player, "Play", "play", -0.05f);
    ui.pauseBtn = &AddPanelToggle(player, "Pause", "pause", 0);
    ui.stopBtn = &AddPanelToggle(player, "Stop", "stop", 0.05f);
    Node& replay = panel.AddChild("ReplayBar", {0.1f, 0, 0});
    ui.replayBtn = &AddPanelToggle(replay, "Replay", "repeat", 0);
    Node& volume = panel.AddChild("VolumeBar", {0.19f, 0, 0});
    theme::AddIcon(volume, "Icon", "volume-high", 0.03f);
    ui.playerBar = &player;
    ui.replayBar = &replay;
    ui.volumeBar = &volume;

    Node& switches = root.AddChild("Switches");
    switches.SetActive(false);
    Toggle& onZone = switches.AddChild("OnZoneEnter").Add<Toggle>();
    Toggle& onStart = switches.AddChild("OnStart").Add<Toggle>();
    // The setters that the object's reactions use, pointed at its animator once it is set up.
    Node& setters = switches.AddChild("AnimatorSetters");
    auto& action = setters.Add<rendering::AnimatorSetBool>();
    action.parameterName = "Action";
    // Captured by value, so that each reaction can test whether the setter is still there.
    const Ref<rendering::AnimatorSetBool> acting = &action;
    // The authored reactions: the chime as the hotspot comes, the object's turn while the guide speaks, and its rest
    // when the speech is over or the hotspot goes.
    onZone.OnToggleOn.Add(&root, [&sound, &onStart] {
        if (const Ref<audio::AudioSource> source = sound.Get<audio::AudioSource>()) source->Play();
        // Pressed now, so that the action's start releases it.
        if (!onStart.IsActive) onStart.DoPress();
    });
    onZone.OnToggleOff.Add(&root, [acting] {
        if (acting) acting->SetValue(false);
    });
    // The turn hangs on the toggle's release: the zone's reaction has pressed it, and letting it
    // go sets Action to true.
    onStart.OnToggleOff.Add(&root, [acting] {
        if (acting) acting->SetValue(true);
    });

    auto& speaker = root.Add<voice::TextToSpeech>();
    speaker.audioSource = &speech;
    // Manual keeps the timer from starting by itself. ToolHotSpot listens to the same event, so
    // the timer's end rests the object here and takes the hotspot to Idle there.
    auto& timer = root.Add<core::DelayEvent>(
        [](core::DelayEvent& delay) { delay.startType = core::DelayEvent::StartTypeEnum::Manual; });
    timer.onDelayFinished.Add(&root, [acting] {
        if (acting) acting->SetValue(false);
    });
    // The parts are handed over in the callback, because OnCreate needs them to find the managers
    // and note the initial placements.
    root.Add<ToolHotSpot>([&](ToolHotSpot& hotSpot) {
        hotSpot.appearance = &shown;
        hotSpot.character = &character;
        hotSpot.textCard = &card;
        hotSpot.textInformation = &text;
        hotSpot.optionalObjectAndAudio = &container;
        hotSpot.optionalObject = &optional;
        hotSpot.currentOptionalObject = &crystal;
        hotSpot.optionalObjectAnimatorAppearDisappear = &appearing;
        hotSpot.optionalObjectAnimationController = ObjectController(false);
        hotSpot.optionalObjectAnimateAlwaysAnimationController = ObjectController(true);
        hotSpot.appearDisappearAnimationController = AppearController();
        hotSpot.setBoolSetFloatForAnimator = &setters;
        hotSpot.UIElements = &panel;
        hotSpot.voice = &voice;
        hotSpot.optionalSound = &sound;
        hotSpot.textToSpeech = &speaker;
        hotSpot.delayEventSpeakTimeOff = &timer;
        hotSpot.buttonOnZoneEnter = &onZone;
        hotSpot.toggleOnStart = &onStart;
        (void)characterManager;
    });
}

// The zone lies one metre from the spawner, on the -z side. An entry runs from the trigger through
// the command node to the actuator, whose event asks the spawner for its hotspot and starts it;
// leaving runs the same way to StartDisappear.
Node& AddHotSpotCorner(Node& parent, std::string name, Vec3 position, Quat rotation, const HotSpotCorner& setup) {
    Node& corner = parent.AddChild(std::move(name), position, rotation);
    Node& zone = corner.AddChild("Zone", {0, 0, -1.0f});
    zone.Add<relay::View>().sceneId = setup.zoneViewId;
    theme::AddBlock(zone, "Mat", {1.2f, 0.008f, 1.2f}, theme::Matte(Lerp(theme::kLinen, theme::kAmber, 0.35f)),
                    {0, 0.004f, 0});
    Node& floor = zone.AddChild("Floor", {0, 0.01f, 0.46f}, Euler(90, 0, 0));
    theme::AddLabel(floor, "Label", "Hotspot", {}, {.size = 0.07f, .color = theme::kInk, .weight = FontWeight::Bold});
    // Centred at 1.1 with a height of 2.2, the volume reaches up from the floor over the mat's 1.2
    // by 1.2. Its layer keeps rays from stopping at it.
    Node& volume = zone.AddChild("Volume", {0, 1.1f, 0});
    volume.SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(volume, {1.2f, 2.2f, 1.2f}).SetTrigger();
    TriggerZone& trigger = volume.Add<TriggerZone>([](TriggerZone& added) { added.triggerTags = {"HMD_Trigger"}; });

    Node& spawnerNode = corner.AddChild("Spawner");
    HotSpotSpawner& spawner = spawnerNode.Add<HotSpotSpawner>([&](HotSpotSpawner& added) {
        added.toolInstanceId = setup.toolInstanceId;
        added.config.multiplayerConfiguration = SynchronizationType::AllUsers;
        added.config.activateCharacter = true;
        added.config.activateOptionalObject = true;
        added.config.activateVoiceOutput = true;
        added.config.activateTextCard = true;
        added.config.activateOptionalSound = true;
        added.config.activatePlayerBar = true;
        added.config.activateReplayBar = true;
        added.config.activateVolumeBar = true;
        added.config.objectIsGrabbable = true;
        added.config.inputText = setup.text;
        added.optionalObjectPrefab = {"HotSpotCrystal", BuildHotSpotCrystal};
        // Names and lengths repeat those in BuildHotSpotCrystal. These two play on the object's
        // own animator, the additional one on the Optional node above it.
        added.optionalObjectAnimations = {
            {.AnimationClip = "crystal_float", .clipLength = 3, .AnimationName = AnimationNames::object_idle},
            {.AnimationClip = "crystal_turn", .clipLength = 2, .AnimationName = AnimationNames::object_action}};
        added.optionalObjectAdditionalAnimations = {
            {.AnimationClip = "crystal_grow", .clipLength = 0.6f, .AnimationName = AnimationNames::object_appear}};
    });

    GenericActuator& events = zone.AddChild("Events").Add<GenericActuator>();
    Ref<HotSpotSpawner> spawnerRef = &spawner;
    // The hotspot is asked for when the event fires, because the spawner may have none when this
    // is set up. Without a spawner or a hotspot the event does nothing.
    events.onEnable.Add(&events, [spawnerRef] {
        if (Ref<ToolHotSpot> hotSpot = spawnerRef ? spawnerRef->SpawnedHotspot() : nullptr) hotSpot->StartAppear();
    });
    events.onEnd.Add(&events, [spawnerRef] {
        if (Ref<ToolHotSpot> hotSpot = spawnerRef ? spawnerRef->SpawnedHotspot() : nullptr) hotSpot->StartDisappear();
    });
    events.GetNode().Add<CommandControlNode>([&](CommandControlNode& node) {
        node.linkedTrigger = &trigger;
        node.linkedActuator = &events;
        node.stateCommandMapping = {
            {.state = TriggerState::Entered, .command = ActuatorCommand::Enable},
            {.state = TriggerState::Exited, .command = ActuatorCommand::End},
        };
    });
    return corner;
}

}  // namespace atrium::content
