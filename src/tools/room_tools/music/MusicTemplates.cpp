/*
 * Builds the node trees of the music station, with one or two decks, and of the music speaker, and
 * registers both as fixed tools together with the components they carry. The station goes up in
 * order: sound sources and radio player, then the console, then the playlist board, whose buttons
 * and nodes are handed to the one MusicStationController on the root. Playlist entries are a
 * template of their own, looked up by name while a station is built. Settings made on a spawner
 * reach a speaker through a callback registered with its kind.
 */
#include "tools/room_tools/music/MusicTemplates.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SourceGroup.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/video/Radio.h"
#include "tools/room_tools/music/MusicSpeakers.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "world/interaction/buttons/Build.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/factory/Spawners.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;
using tooling::FixedTool;

namespace {

// Registration and lookup share this constant, so the controller's prefab can't drift from the
// registered name.
constexpr const char* kEntryTemplate = "MusicStationEntry";
// One button is made for each value, and its index also gives its height and place, so another
// value makes the row longer: five run from 0.06 left of the controls' centre to 0.12 right of it.
constexpr float kVolumes[] = {0.08f, 0.25f, 0.5f, 0.75f, 1};

/// A wide button with the entry's title over its artist.
void BuildEntry(Node& root, float width) {
    interaction::AddButton(root, "Button", {.size = {width, 0.044f}});
    // AddButton has to come first, because the labels hang from the Cap node that it makes; the
    // result of Find is dereferenced without a test.
    Node& cap = *root.Find("Button/Cap");
    // The left edge plus a margin: at the registered width of 0.34 both texts start at x = -0.156.
    const float left = -width / 2 + 0.014f;
    theme::AddLabel(cap, "Title", "", {left, 0.007f, -0.006f},
                    {.size = theme::kBodySize, .align = Align::Left, .weight = FontWeight::Medium});
    theme::AddLabel(cap, "Artist", "", {left, -0.011f, -0.006f},
                    {.size = theme::kCaptionSize, .color = theme::kMutedText, .align = Align::Left});
}

/// A platter whose disc turns about the panel's normal, with a mark on its label that shows it turning.
void AddDeck(Node& top, std::string name, Vec3 at) {
    Node& platter = top.AddChild(std::move(name), at);
    // Cylinders stand along y, so a quarter turn about x lays the platter's faces parallel to the
    // panel.
    theme::AddShape(platter, "Platter", shapes::Cylinder(0.15f, 0.012f, 0.003f), theme::Matte(theme::kWell), {},
                    Euler(90, 0, 0));
    // The platter is 0.012 thick, so z = -0.0065 lifts the disc 0.0005 off its face. The disc's
    // quarter turn brings its own y axis onto the panel's normal; its flat shapes turn back by the
    // same angle and so stay in the panel's plane.
    Node& disc = platter.AddChild("Disc", {0, 0, -0.0065f}, Euler(90, 0, 0));
    theme::AddShape(disc, "Groove", shapes::Ring(0.06f, 0.14f), theme::Flat(theme::kControl), {}, Euler(-90, 0, 0));
    theme::AddShape(disc, "Label", shapes::Disc(0.05f), theme::Flat(theme::kAmber), {0, -0.0001f, 0}, Euler(-90, 0, 0));
    // Small negative y steps on the disc come out as -z on the panel, towards the viewer, which
    // keeps the mark in front of the label. It sits 0.03 off centre, inside the label's radius of
    // 0.05; at the centre it would not show the turning.
    theme::AddShape(disc, "Mark", shapes::Disc(0.008f), theme::Flat(theme::kInk), {0.03f, -0.0002f, 0},
                    Euler(-90, 0, 0));
    theme::AddShape(platter, "Spindle", shapes::Cylinder(0.006f, 0.02f), theme::Metal(), {}, Euler(90, 0, 0));
    disc.Add<VinylRotator>();
}

}  // namespace

// The layout distinguishes one deck from more than one; the registered kinds pass 1 and 2.
void BuildMusicStation(Node& root, int decks) {
    // Each deck takes 0.62 and the ends add 0.12 in all: one deck gives 0.74, two give 1.36. The
    // body, the board, the fascia and the collider are all derived from this.
    const float width = 0.62f * float(decks) + 0.12f;
    root.Add<relay::View>();
    auto& source = root.Add<audio::AudioSource>();
    source.spatialBlend = 1;
    source.minDistance = 1.5f;
    root.Add<audio::SourceGroup>();
    // The radio plays from the station itself; the speakers replay it.
    Node& radio = root.AddChild("Radio", {0, 1, 0});
    auto& radioSource = radio.Add<audio::AudioSource>();
    radioSource.spatialBlend = 1;
    radioSource.minDistance = 1.5f;
    // Made before the clone and the controller, which are both given this same player.
    auto& player = radio.Add<video::RadioPlayer>();
    radio.Add<AudioStore>();
    // A tap of the stream that plays a clip of its own beside the radio.
    Node& clone = radio.AddChild("Clone");
    clone.Add<audio::AudioSource>().spatialBlend = 1;
    clone.Add<CloneAudioSource>().player = player;

    theme::AddBlock(root, "Body", {width, 0.86f, 0.5f}, theme::Wood(theme::kDarkWood), {0, 0.43f, 0});
    theme::AddBlock(root, "Kick", {width - 0.06f, 0.08f, 0.46f}, theme::Matte(theme::kCharcoal), {0, 0.04f, 0.015f});
    // Tilted by 78 degrees, the top lies almost flat, yet its parts are laid out as on an upright
    // board: x runs across, y away from the player and -z out of the surface.
    Node& top = root.AddChild("Top", {0, 0.9f, 0}, Euler(78, 0, 0));
    theme::AddCard(top, "Panel", {width - 0.04f, 0.46f}, {0, 0, -0.005f});
    for (int deck = 0; deck < decks; ++deck) {
        // Centres the row of decks on x = 0: a single deck stands at 0, two stand at -0.31 and
        // 0.31.
        const float x = 0.62f * (float(deck) - float(decks - 1) / 2);
        AddDeck(top, fmt::format("Deck {}", deck + 1), {x - 0.06f, 0.02f, -0.006f});
        for (int fader = 0; fader < 3; ++fader) {
            const Vec3 at{x + 0.17f + 0.04f * float(fader), 0.02f, -0.006f};
            theme::AddBlock(top, "Fader", {0.008f, 0.2f, 0.004f}, theme::Flat(theme::kWell), at);
            // The knobs are set at -0.04, 0 and 0.04 along their wells, so the three faders show
            // different positions.
            theme::AddBlock(top, "Knob", {0.03f, 0.016f, 0.014f}, theme::Glossy(theme::kBrightTeal),
                            at + Vec3(0, 0.04f * float(fader - 1), -0.007f));
        }
    }
    theme::AddLabel(top, "Title", "Music", {0, -0.19f, -theme::kLift},
                    {.size = theme::kHeadingSize, .color = theme::kMutedText});

    // The playlist and its controls on a board at the back, upright, towards the one who plays.
    const Vec2 board{width - 0.04f, 0.44f};
    Node& screen = root.AddChild("Screen", {0, 1.2f, 0.2f});
    theme::AddCard(screen, "Card", board);
    theme::AddBlock(screen, "Stem", {0.04f, 0.28f, 0.03f}, theme::Metal(), {0, -0.33f, 0.03f});
    // The board is 0.70 wide with one deck and 1.32 with two. Both list widths leave room for an
    // entry, whose width is 0.34.
    const float listWidth = decks > 1 ? 0.62f : 0.36f;
    const float listLeft = -board.x / 2 + 0.02f + listWidth / 2;
    theme::AddLabel(screen, "Heading", "Playlist", {-board.x / 2 + 0.02f, 0.19f, -theme::kLift},
                    {.size = theme::kHeadingSize, .align = Align::Left, .weight = FontWeight::Medium});
    Node& list = screen.AddChild("Playlist", {listLeft, 0.14f, -0.001f});

    // The centre of the controls, from which the buttons, volume steps and gauge are placed: 0.35
    // - 0.02 - 0.14 = 0.19 with one deck, 0.66 - 0.02 - 0.2 = 0.44 with two.
    const float controlsX = board.x / 2 - 0.02f - (decks > 1 ? 0.2f : 0.14f);
    auto& station = root.Add<MusicStationController>();
    const auto transport = [&](const char* name, const char* icon, float dx) {
        return Ref<interaction::ButtonBase>(interaction::AddButton(
            screen, name, {.icon = icon, .size = {0.05f, 0.05f}, .round = true}, {controlsX + dx, 0.1f, -0.001f}));
    };
    station.m_PreviousButton = transport("Previous", "skip-previous", -0.065f);
    station.m_PauseButton = transport("PlayPause", "play-pause", 0);
    station.m_NextButton = transport("Next", "skip-next", 0.065f);
    theme::AddIcon(screen, "VolumeIcon", "volume-high", 0.03f, {controlsX - 0.1f, 0.0f, -theme::kLift},
                   theme::kMutedText);
    // Heights grow from 0.018 to 0.05, and a pitch of 0.045 leaves 0.015 between buttons 0.03
    // wide. Each button is stored with its volume, so the controller needs no table of its own.
    for (int i = 0; i < int(std::size(kVolumes)); ++i) {
        auto& step = interaction::AddButton(screen, fmt::format("Volume {}", i + 1),
                                            {.size = {0.03f, 0.018f + 0.008f * float(i)}},
                                            {controlsX - 0.06f + 0.045f * float(i), 0.0f, -0.001f});
        station.m_VolumeButtons.push_back({kVolumes[i], step});
    }
    // The gauge: a well with a bar that fills from its left end.
    theme::AddShape(screen, "Gauge", shapes::RoundedRect({0.17f, 0.012f}, 0.006f), theme::Flat(theme::kWell),
                    {controlsX, -0.05f, -theme::kLift});
    // The node sits at the well's left end, half of 0.17 from the centre, and the bar is shifted
    // right by the same 0.085. Scaling the node along x therefore shrinks the bar towards that
    // end; with the bar centred on the node it would shrink from both sides.
    Node& fill = screen.AddChild("GaugeFill", {controlsX - 0.085f, -0.05f, -2 * theme::kLift});
    theme::AddShape(fill, "Bar", shapes::RoundedRect({0.17f, 0.008f}, 0.004f), theme::Flat(theme::kBrightTeal),
                    {0.085f, 0, 0});
    station.m_VolumeFill = fill;
    Node& buffering = screen.AddChild("Buffering", {controlsX, -0.11f, -theme::kLift});
    theme::AddIcon(buffering, "Icon", "timer-sand", 0.03f, {-0.05f, 0, 0}, theme::kAmber);
    theme::AddLabel(buffering, "Text", "Tuning in", {0.01f, 0, 0}, {.color = theme::kMutedText});
    station._buffering = buffering;
    station.m_ButtonContainer = list;
    station.m_ButtonPrefab = scene::FindTemplate(kEntryTemplate);
    // Entries go downwards; they are 0.044 high, so a step of 0.05 leaves a gap of 0.006.
    station.buttonStep = {0, -0.05f, 0};
    station.m_RadioPlayer = player;

    // Half a turn makes the card face +z, away from the player. The body's back is at z = 0.25, so
    // 0.262 keeps the card clear of it.
    Node& fascia = root.AddChild("Fascia", {0, 0.5f, 0.262f}, Euler(0, 180, 0));
    theme::AddCard(fascia, "Card", {width - 0.12f, 0.5f}, {}, theme::kCharcoal);
    theme::AddIcon(fascia, "Icon", "music-note", 0.22f, {0, 0.02f, 0}, theme::kAmber);
    theme::AddContactShadow(root, {width + 0.2f, 0.7f});
    // The box ends at a height of 0.95, below the board's lower edge at 1.2 - 0.22 = 0.98, so it
    // does not cover the playlist and its controls.
    physics::AddBoxCollider(root, {width, 0.95f, 0.5f}, {0, 0.475f, 0});
}

void BuildMusicSpeaker(Node& root) {
    // Everything that shows is under the first child, which a placeholder may hide.
    Node& body = root.AddChild("Body");
    theme::AddBlock(body, "Cabinet", {0.34f, 0.95f, 0.3f}, theme::Matte(theme::kCharcoal), {0, 0.5f, 0});
    theme::AddBlock(body, "Plinth", {0.3f, 0.05f, 0.26f}, theme::Matte(theme::kInk), {0, 0.025f, 0});
    // Each pair is a height and a cone radius, and the cap follows from the radius: 0.12 gives a
    // cap of radius 0.0336 at z = -0.14 - 0.066 = -0.206.
    for (const auto& [height, radius] : {std::pair(0.32f, 0.12f), std::pair(0.7f, 0.07f), std::pair(0.87f, 0.035f)}) {
        theme::AddShape(body, "Surround", shapes::Torus(radius, 0.012f), theme::Matte(theme::kWell),
                        {0, height, -0.152f}, Euler(90, 0, 0));
        theme::AddShape(body, "Cone", shapes::Dome(radius), theme::Matte(theme::kControl), {0, height, -0.14f},
                        Euler(90, 0, 0));
        theme::AddShape(body, "Cap", shapes::Sphere(radius * 0.28f), theme::Glossy(theme::kSteel),
                        {0, height, -0.14f - radius * 0.55f});
    }
    theme::AddContactShadow(body, {0.5f, 0.45f});
    // The collider and the sound hang from the root, not from the body, so hiding the body leaves
    // both in place.
    physics::AddBoxCollider(root, {0.34f, 1, 0.3f}, {0, 0.5f, 0});
    // The sound leaves by the front, which faces -z: the forward axis of its own node points there.
    Node& front = root.AddChild("Sound", {0, 0.6f, -0.16f}, Euler(0, 180, 0));
    auto& source = front.Add<audio::AudioSource>();
    source.spatialBlend = 1;
    source.minDistance = 1;
    source.maxDistance = 12;
    front.Add<video::Loudspeaker>();
    front.Add<DirectionalAudioSource>();
}

void RegisterMusic() {
    scene::RegisterComponent<MusicStationController>("MusicStationController");
    // Stations, by their controller, and speakers, by their directional source, are collected
    // under the same config member.
    tooling::SpawnManager::CollectAs<MusicStationController>(&model::SessionConfig::MusicStation);
    tooling::SpawnManager::CollectAs<DirectionalAudioSource>(&model::SessionConfig::MusicStation);
    scene::RegisterComponent<VinylRotator>("VinylRotator");
    scene::RegisterComponent<DirectionalAudioSource>("DirectionalAudioSource");
    scene::RegisterComponent<AudioStore>("AudioStore");
    scene::RegisterComponent<CloneAudioSource>("CloneAudioSource");
    // The width is fixed here, so entries are equally wide on both kinds of station.
    scene::RegisterTemplate(kEntryTemplate, [](Node& root) { BuildEntry(root, 0.34f); });
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.AddFixed(FixedTool::musicStation, "TOOL_MusicStation", [](Node& root) { BuildMusicStation(root, 1); });
    kinds.AddFixed(FixedTool::musicStationDouble, "TOOL_MusicStationDouble",
                   [](Node& root) { BuildMusicStation(root, 2); });
    // The callback copies the spawner's settings onto the new speaker. The cast is not checked at
    // run time: it relies on this kind being spawned by a MusicSpeakerSpawner.
    kinds.AddFixed(FixedTool::musicSpeaker, "TOOL_MusicSpeaker", BuildMusicSpeaker,
                   [](tooling::ToolSpawnerBase& spawner, Node& tool) {
                       const auto& place = static_cast<const tooling::MusicSpeakerSpawner&>(spawner);
                       const Ref<DirectionalAudioSource> sound = tool.GetInChildren<DirectionalAudioSource>();
                       // A tool without the directional source is left as built.
                       if (!sound) return;
                       sound->isDirectional = place.isDirectional;
                       sound->behindDistance = place.behindDistance;
                       sound->forwardDistance = place.forwardDistance;
                   });
}

}  // namespace atrium::room_tools
