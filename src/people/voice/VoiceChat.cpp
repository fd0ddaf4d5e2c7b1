/*
 * Builds the node trees that carry voice: the room-wide chat with its session and transport, the
 * voice parts of an avatar, and the trigger areas of a location with their floors and signs. The
 * functions assemble and configure components and connect their events; the talking itself is done
 * by those components afterwards. Areas share AddTriggerBox, which puts the node at the middle of
 * the box, and AddAreaLook counts on that when it looks for the floor. Rooms are matched by name,
 * so the sending trigger, the receiving trigger and the token of an area carry the same string.
 */
#include "people/voice/VoiceChat.h"

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "people/voice/dictation/Dictation.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/indicator/PlayerDebug.h"
#include "people/voice/indicator/SpeakerIndicator.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/lipsync/LipSync.h"
#include "people/voice/players/PhotonPlayer.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"

namespace atrium::voice {

using scene::Node;
namespace theme = graphics::theme;

namespace {

constexpr float kVoiceRadius = 0.12f, kSignHeight = 1.45f;
/// A voice's label hangs below the mouth that it plays from, in front of the chest.
constexpr Vec3 kPlaybackLabelOffset{0, -0.22f, 0.1f};
constexpr Vec2 kPlaybackLabelSize{0.3f, 0.05f};

/// The name of the voice that plays from here, among the voice diagnostics. The handler writes it once it knows whose
/// the voice is.
void AddPlaybackLabel(Node& playback) {
    Node& label = playback.AddChild("Label", kPlaybackLabelOffset);
    auto& turner = label.Add<view::LookAtCamera>();
    // With X and Z off the label turns about the upright axis and does not tilt with the viewer's
    // head.
    turner.Flip = true;
    turner.X = turner.Z = false;
    theme::AddCard(label, "Card", kPlaybackLabelSize).castsShadows = false;
    // The name comes first, as the first text below the playback is the one that the handler writes.
    auto& name = theme::AddLabel(label, "Name", "", {0.02f, 0, 0}, {.size = 0.026f, .box = {0.24f, 0.04f}});
    // The text is a user's name, so any markup in it is shown as typed.
    name.style.richText = false;
    theme::AddIcon(label, "Icon", "speaker", 0.03f, {-0.12f, 0, 0}, theme::kBrightTeal);
    // Follows the diagnostics switch as it stands when the playback is built.
    label.SetActive(VoiceDiagnosticsShown());
}

// Sending and hearing are separate triggers. Both need the same room name, or users would speak
// into a room that they do not listen to.
void AddGlobalTriggers(Node& root) {
    Node& node = root.AddChild("Global");
    node.Add<voip::VoiceBroadcastTrigger>([](voip::VoiceBroadcastTrigger& trigger) {
        trigger.roomName = RoomController::GlobalIdentifier;
        trigger.tokens = {RoomController::GlobalIdentifier};
    });
    node.Add<voip::VoiceReceiptTrigger>([](voip::VoiceReceiptTrigger& trigger) {
        trigger.roomName = RoomController::GlobalIdentifier;
        trigger.tokens = {RoomController::GlobalIdentifier};
    });
}

/// The marks beside the name: speaking, muted, and the speak time below.
void AddMarks(Node& avatar, SpeakerIndicator& indicator) {
    // The marks hang on the name tag's canvas. An avatar without one gets no marks, and its
    // indicator is left without a speak time text.
    Ref<Node> canvas = avatar.Find("Highlighter/Canvas");
    if (!canvas) return;
    Node& marks = canvas->AddChild("Voice");
    theme::AddCard(marks, "TimeCard", {0.26f, 0.045f}, {0, -0.07f, 0}).castsShadows = false;
    indicator.speakTimeText = theme::AddLabel(marks, "SpeakTime", SpeakTimeLabel(0), {0, -0.07f, 0},
                                              {.size = 0.026f, .color = theme::kMutedText});
    auto addMark = [&](const char* name, std::string_view icon, float x, Color color) -> Node& {
        Node& mark = marks.AddChild(name, {x, 0, 0});
        theme::AddCard(mark, "Card", {0.075f, 0.075f}).castsShadows = false;
        theme::AddIcon(mark, "Icon", icon, 0.055f, {}, color);
        return mark;
    };
    Node& speaking = addMark("Speaking", "volume-high", -0.26f, theme::kBrightTeal);
    Node& muted = addMark("Muted", "microphone-off", 0.26f, theme::kDanger);
    // The events below report changes, so both marks start hidden until the first one arrives.
    speaking.SetActive(false);
    muted.SetActive(false);
    // The highlighter is told of the marks if there is one; without it they still follow the
    // indicator's events.
    if (auto tag = canvas->Parent()->Get<avatar::PlayerHighlighter>()) {
        tag->speakTime = indicator.speakTimeText;
        tag->speakerSprite = speaking;
        tag->recorderSprite = muted;
    }
    // The handlers outlive this function, so they hold their own Ref copies. The indicator is the
    // key under which they are subscribed.
    Ref<Node> speakingMark = speaking, mutedMark = muted;
    indicator.onStartSpeaking.Add(&indicator, [speakingMark] { speakingMark->SetActive(true); });
    indicator.onStopSpeaking.Add(&indicator, [speakingMark] { speakingMark->SetActive(false); });
    indicator.onStartMute.Add(&indicator, [mutedMark] { mutedMark->SetActive(true); });
    indicator.onStopMute.Add(&indicator, [mutedMark] { mutedMark->SetActive(false); });
}

// The analyser's results go straight to the uLipSyncAvatar beside it, which has its vowel table
// set as it is added.
void AddLipSync(Node& avatar) {
    Node& node = avatar.AddChild("LipSync");
    auto& analyser = node.Add<voip::VowelAnalyser>();
    node.Add<DissonanceMicrophone>();
    auto& vowels = node.Add<uLipSyncAvatar>([](uLipSyncAvatar& lips) { lips.vowels = AvatarVowels(); });
    analyser.OnResult.Add(&vowels, &uLipSyncAvatar::OnLipSyncUpdate);
}

/// A tinted floor with a border, and a name plate over its far edge, so that people see where the area is. `shift`
/// moves the plate along its edge, out from behind the plate of a zone around this one.
void AddAreaLook(Node& area, Vec3 size, Color color, const std::string& caption, std::string_view icon, float lift = 0,
                 float shift = 0) {
    // The area's node is at half the box's height, so minus size.y / 2 is the ground. The lift
    // sets the mats of overlapping zones at different heights, as two at the same height would
    // flicker.
    Node& floor = area.AddChild("Floor", {0, -size.y / 2 + 0.006f + lift, 0});
    auto& mat = theme::AddShape(floor, "Mat", graphics::shapes::RoundedBox({size.x, 0.006f, size.z}, 0.003f),
                                theme::Matte(Lerp(color, theme::kPaper, 0.72f)), {});
    mat.castsShadows = false;
    // The border is 4 cm wider on each side and lies 2 mm lower, so it shows as a rim around the
    // mat.
    auto& border =
        theme::AddShape(floor, "Border", graphics::shapes::RoundedBox({size.x + 0.08f, 0.004f, size.z + 0.08f}, 0.002f),
                        theme::Matte(color), {0, -0.002f, 0});
    border.castsShadows = false;
    // On a post at the edge that faces the middle of the location, readable from there.
    const Vec3 toMiddle = -area.Position();
    // The sign takes the edge across the longer way to the middle. An area at x 3, z 1 has
    // toMiddle -3, -1: alongX is true, side is -1, the edge is at -size.x / 2 and the stand is
    // turned by 90 degrees. An area right at the middle gets side 1 on the z edge.
    const bool alongX = std::abs(toMiddle.x) > std::abs(toMiddle.z);
    const float side = (alongX ? toMiddle.x : toMiddle.z) >= 0 ? 1.f : -1.f;
    // The shift is a share of the edge's length, counted from its centre: 0.3 on a 4 m edge is 1.2
    // m, and 0.5 would reach the corner.
    const Vec3 edge = alongX ? Vec3(side * size.x / 2, -size.y / 2, shift * size.z)
                             : Vec3(shift * size.x, -size.y / 2, side * size.z / 2);
    Node& stand = area.AddChild("Sign", edge, Euler(0, alongX ? -90 * side : (side > 0 ? 180 : 0), 0));
    // The post stands 3 cm off the plate's plane and has a radius of 2 cm, so it does not cut
    // through the plate.
    theme::AddShape(stand, "Post", graphics::shapes::Cylinder(0.02f, kSignHeight), theme::Metal(),
                    {0, kSignHeight / 2, 0.03f});
    Node& sign = stand.AddChild("Plate", {0, kSignHeight, 0});
    theme::AddCard(sign, "Card", {0.9f, 0.2f});
    theme::AddIcon(sign, "Icon", icon, 0.09f, {-0.34f, 0, 0}, color);
    // Not a "Caption": a room that hides its far captions still shows what its signs say.
    theme::AddLabel(sign, "Name", caption, {0.06f, 0, 0},
                    {.size = 0.07f, .weight = graphics::FontWeight::Medium, .box = {0.7f, 0.16f}});
}

// The centre is given on the floor and the node is raised by half the height: with a height of 3
// and a centre at y 0 the node is at y 1.5.
Node& AddTriggerBox(Node& parent, const std::string& name, Vec3 center, Vec3 size) {
    Node& node = parent.AddChild(name, center + kUp * (size.y / 2));
    physics::AddBoxCollider(node, size).SetTrigger();
    return node;
}

}  // namespace

void AddVoiceChat(Node& root, Ref<Node> muteIcon) {
    Node& node = root.AddChild("Voice");
    Node& comms = node.AddChild("Comms");
    // The session and the transport are added switched off, so building the tree does not start
    // the voice by itself.
    comms.Add<voip::VoiceSession>([](voip::VoiceSession& session) {
        session.playbackPrefab = AddPlaybackLabel;
        session.SetEnabled(false);
    });
    comms.Add<voip::VoiceTransport>([](voip::VoiceTransport& transport) {
        // Clients find each other's voice frames and speakers by this event code and property key,
        // so a change here must reach all of them together.
        transport.eventCode = model::PhotonEvents::VoiceFrame;
        transport.speakerProperty = model::player_key::kVoiceId;
        transport.SetEnabled(false);
    });
    AddGlobalTriggers(node);
    node.Add<DissonanceHandler>([&](DissonanceHandler& handler) { handler.headsetMuteIcon = muteIcon; });
    // Text input: the library's recogniser and router, and the app's own dictation beside them.
    node.Add<SpeechRecognition>();
    node.Add<InputManager>();
    // The dictation manager looks for its recogniser on its own node first, so these two belong on
    // the same one.
    node.Add<dictation::SpeechRecognition>();
    node.Add<dictation::InputManager>();
}

void AddAvatarVoice(Node& avatar, Node& mouth, bool isLocal) {
    Node& voice = avatar.AddChild("Voice");
    voice.SetLayer(scene::layer::kPlayer);
    // The voice is a child of the avatar and follows the mouth from there, so it is not part of
    // the mouth's own subtree.
    voice.Add<toolkit::TransformFollower>().target = mouth;
    // The sphere starts disabled and touches no zone until it is enabled.
    physics::AddSphereCollider(voice, kVoiceRadius).SetTrigger().SetEnabled(false);
    physics::AddKinematicBody(voice);
    voice.Add<PhotonPlayer>();
    if (isLocal) {
        voice.Add<RoomAccessHandler>();
        voice.Add<RoomPriorityHandler>();
        AddLipSync(avatar);
    }
    // The local avatar gets an indicator too, though no marks: VoicePorts::SpeakSeconds reads the
    // speak time from the one under the play area.
    auto& indicator = avatar.AddChild("SpeakerIndicator").Add<SpeakerIndicator>();
    if (!isLocal) {
        AddMarks(avatar, indicator);
        AddVoiceOverlay(avatar);
    }
}

// The name is the room's identity in the controller, in both triggers and in their tokens. It must
// differ from that of other rooms and from RoomController::GlobalIdentifier, or their voices would
// mix.
Node& AddClosedRoom(Node& parent, const std::string& name, Vec3 center, Vec3 size) {
    Node& node = AddTriggerBox(parent, name, center, size);
    // This callback and those below capture parameters by reference, so they rely on Add running
    // them before it returns.
    node.Add<RoomController>([&](RoomController& room) { room.roomIdentifier = name; });
    node.Add<voip::VoiceBroadcastTrigger>([&](voip::VoiceBroadcastTrigger& trigger) {
        trigger.roomName = name;
        trigger.tokens = {name};
    });
    node.Add<voip::VoiceReceiptTrigger>([&](voip::VoiceReceiptTrigger& trigger) {
        trigger.roomName = name;
        trigger.tokens = {name};
    });
    return node;
}

Node& AddVoiceZone(Node& parent, const std::string& name, Vec3 center, Vec3 size, int priority, bool mutesOnEnter,
                   const std::string& caption) {
    Node& node = AddTriggerBox(parent, name, center, size);
    node.Add<voip::VoiceBroadcastTrigger>([&](voip::VoiceBroadcastTrigger& trigger) {
        trigger.priority = priority;
        // Unlike the triggers of a closed room, these two go by the box's collider.
        trigger.useColliderTrigger = true;
    });
    node.Add<voip::VoiceReceiptTrigger>().useColliderTrigger = true;
    node.Add<RoomStateHandler>([&](RoomStateHandler& zone) { zone.mutePlayerOnEnter = mutesOnEnter; });
    // A muting zone has a fixed look. For the others the priority decides: 1 gives teal, a lift of
    // 4 mm and a centred sign; 2 gives amber, a lift of 8 mm and a sign shifted by 0.3 of its
    // edge, clear of the sign of a zone around it.
    if (mutesOnEnter) {
        AddAreaLook(node, size, theme::kDanger, "Quiet zone", "microphone-off");
    } else {
        const std::string said = priority > 1 ? "Table talk" : "Meeting corner";
        AddAreaLook(node, size, priority > 1 ? theme::kAmber : theme::kBrightTeal, caption.empty() ? said : caption,
                    "forum", 0.004f * float(priority), priority > 1 ? 0.3f : 0);
    }
    return node;
}

Node& AddPresenterZone(Node& parent, const std::string& name, Vec3 center, Vec3 size, float signShift) {
    Node& node = AddTriggerBox(parent, name, center, size);
    node.Add<BoostPlayerVoice>();
    AddAreaLook(node, size, theme::kAmber, "Presenter", "bullhorn", 0, signShift);
    return node;
}

Node& AddZoneLayouts(Node& parent, const std::function<void(Node& layout, int level)>& build) {
    Node& node = parent.AddChild("VoiceZones");
    auto& controller = node.Add<VoiceZonesController>();
    // The place in this list is the zone level, so a new or moved name changes the levels after
    // it.
    for (const char* name : {"Global", "Levels", "Sectors"}) {
        Node& layout = node.AddChild(name);
        // Read before the layout is appended, so the levels run 0, 1, 2 and match the indices in
        // zoneGroups.
        const int level = int(controller.zoneGroups.size());
        // The layout is filled first, so its zones exist by the time RoomGroupHandler is added.
        build(layout, level);
        layout.Add<RoomGroupHandler>();
        controller.zoneGroups.emplace_back(layout);
    }
    // Sets the level to the value it already has, now that the controller has its groups: it had
    // none when it was added.
    controller.SetVoiceZoneLevel(controller.VoiceZoneLevel());
    return node;
}

}  // namespace atrium::voice
