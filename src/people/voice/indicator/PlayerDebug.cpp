/*
 * Builds a card of voice readings over an avatar and refreshes it while it is shown.
 * AddVoiceOverlay creates the nodes and hands the texts and marks to a PlayerDebug, which hides
 * the card on start. Its frame update waits for the voice session, finds the avatar's PhotonPlayer
 * and, if VoiceDiagnosticsShown agrees, calls Activate. From then on a repeating call runs
 * _updateValues, which joins two sources: the PhotonPlayer gives id, tracking and mute, and the
 * voice session gives the rest for that id.
 */
#include "people/voice/indicator/PlayerDebug.h"

#include "foundation/session/SessionManager.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/World.h"

namespace atrium::voice {

namespace theme = graphics::theme;
using voip::LogLevel;

namespace {

constexpr float kFirstUpdate = 2, kUpdatePeriod = 1;
constexpr float kLineSize = 0.02f, kWidth = 0.5f, kHeight = 0.33f;
constexpr const char* kUpdateCall = "_updateValues";
constexpr const char* kNoState = "NO STATE";

// The set is sorted, so the lines keep their order between refreshes. An empty set gives the
// heading alone, which tells a known user in no room from one without a state.
std::string RoomsText(const std::set<std::string>& rooms) {
    std::string text = "Rooms Listening";
    for (const std::string& room : rooms) text += "\n" + room;
    return text;
}

std::string ChannelsText(const std::set<std::string>& channels) {
    // The voice chat speaks only into rooms, so every channel is of the one type.
    std::string text = "Channels Speaking";
    for (const std::string& channel : channels) text += fmt::format("\n{0}: {1}", "Room", channel);
    return text;
}

}  // namespace

void VoiceMark::Set(bool on) {
    isOn = on;
    if (!icon) return;
    icon->text = graphics::Icon(on ? "checkbox-marked-circle" : "checkbox-blank-circle-outline");
    icon->color = on ? theme::kSuccess : theme::kMutedText;
}

void PlayerDebug::OnStart() {
    // AddVoiceOverlay sets canvas after it adds the component, so the copy is taken here. The
    // other methods use _canvas, and a later change of canvas does not reach them.
    _canvas = canvas;
    if (_canvas) _canvas->SetActive(false);
}

void PlayerDebug::OnUpdate() {
    // Looked for in each frame until it is there, and then never again: the frame hook is dropped.
    if (_isSetUp) return;
    const Ref<voip::VoiceSession>& comms = DissonanceHandler::DissonanceComms();
    if (!comms) return;
    _comms = comms;
    _isSetUp = true;
    scene::World::Current().DropHook(*this, scene::World::kUpdate);
    // This look-up happens once. Without a view above the node, or a PhotonPlayer below that view,
    // _photonPlayer stays null and _updateValues returns before it writes anything.
    _photonView = GetNode().GetInParents<relay::View>();
    if (_photonView) _photonPlayer = _photonView->GetNode().GetInChildren<PhotonPlayer>(scene::Search::All);
    if (!VoiceDiagnosticsShown()) return;
    Activate();
    // AddVoiceOverlay hangs the card below the node Highlighter/Canvas where there is one, and a
    // hidden parent would hide the card too.
    if (auto tag = GetNode().GetInParents<avatar::PlayerHighlighter>(); tag && tag->canvas)
        tag->canvas->SetActive(true);
}

bool VoiceDiagnosticsShown() {
    // The handler's level counts when there is a handler, otherwise the voice library's level for
    // its core category. Trace or Debug is enough by itself; the session config needs both flags,
    // and a missing config means no.
    const Ref<DissonanceHandler> handler = DissonanceHandler::Instance();
    const LogLevel level = handler ? handler->logLevelPlayCore : voip::LogLevels()[size_t(voip::LogCategory::Core)];
    if (level == LogLevel::Trace || level == LogLevel::Debug) return true;
    const auto& config = session::SessionManager::Current().SessionConfig;
    return config && config->DebugAudio && config->DebugUi;
}

void PlayerDebug::Activate() {
    // Cancelled first, so that a second Activate leaves one repeating call and not two. The first
    // refresh comes after 2 seconds, the next ones 1 second apart.
    CancelCalls(kUpdateCall);
    CallEvery(kUpdateCall, kFirstUpdate, kUpdatePeriod, {this, &PlayerDebug::_updateValues});
    if (_canvas) _canvas->SetActive(true);
}

void PlayerDebug::Deactivate() {
    CancelCalls(kUpdateCall);
    if (_canvas) _canvas->SetActive(false);
}

void PlayerDebug::_updateValues() {
    if (!_canvas || !_canvas->IsActiveSelf() || !_photonPlayer) return;
    const std::string id = _photonPlayer->PlayerId();
    textId->text = "Id: " + id;
    toggleTracking.Set(_photonPlayer->IsTracking());
    toggleMuted.Set(_photonPlayer->IsMuted);
    // Without an id there is nobody to look up: id, tracking and mute are fresh, and the other
    // fields keep what they showed before.
    if (id.empty()) return;
    _playerState = _comms ? _comms->FindPlayer(id) : nullptr;
    if (!_playerState) {
        textLoss->text = "Loss: NO STATE";
        textVolume->text = "Volume: NO STATE";
        for (VoiceMark* mark : {&toggleConnected, &togglePositional, &toggleSpeaking}) mark->Set(false);
        textRooms->text = fmt::format("Rooms Listening\n{}", kNoState);
        textChannels->text = fmt::format("Channels Speaking\n{}", kNoState);
        return;
    }
    // An unknown loss leaves the text after the label blank, unlike a loss of 0. A volume of
    // 0.01234 shows as 0.0123.
    const std::optional<float> loss = _playerState->PacketLoss();
    textLoss->text = "Loss: " + (loss ? fmt::format("{}", *loss) : std::string());
    textVolume->text = fmt::format("Volume: {:.4f}", _playerState->Amplitude());
    toggleConnected.Set(_playerState->IsConnected());
    togglePositional.Set(_playerState->Tracked() != nullptr);
    toggleSpeaking.Set(_playerState->IsSpeaking());
    textRooms->text = RoomsText(_playerState->Rooms());
    textChannels->text = ChannelsText(_playerState->SpeakingChannels());
}

PlayerDebug& AddVoiceOverlay(scene::Node& avatar) {
    Ref<scene::Node> tag = avatar.Find("Highlighter/Canvas");
    scene::Node& parent = tag ? *tag : avatar;
    scene::Node& node = parent.AddChild("VoiceOverlay");
    auto& overlay = node.Add<PlayerDebug>();
    scene::Node& card = node.AddChild("Card", {0, 0.28f, 0});
    overlay.canvas = card;
    theme::AddCard(card, "Back", {kWidth, kHeight}).castsShadows = false;
    const float left = -kWidth / 2 + 0.02f;
    // Each line hangs from its top left corner.
    auto line = [&](const char* name, std::string text, Vec2 topLeft, Vec2 box = {0.46f, 0.03f}) {
        // Labels are placed by their centre, so half the box is added to x and taken from y. The
        // id line, with its corner at (-0.23, 0.15) and a box of 0.46 by 0.03, lands at (0,
        // 0.135).
        const Vec3 at{topLeft.x + box.x / 2, topLeft.y - box.y / 2, 0};
        return Ref<graphics::TextRenderer>(theme::AddLabel(card, name, std::move(text), at,
                                                           {.size = kLineSize,
                                                            .align = graphics::Align::Left,
                                                            .box = box,
                                                            .verticalAlign = graphics::VerticalAlign::Top}));
    };
    overlay.textId = line("Id", "Id: ", {left, 0.15f});
    // Two rows of marks, each an indicator and its label.
    struct MarkSpec {
        const char* name;
        Ref<graphics::TextRenderer>* label;
        VoiceMark* mark;
    };
    const MarkSpec marks[] = {{"Tracking", &overlay.textTracking, &overlay.toggleTracking},
                              {"Muted", &overlay.textMute, &overlay.toggleMuted},
                              {"Connected", &overlay.textConnected, &overlay.toggleConnected},
                              {"Positional", &overlay.textPositional, &overlay.togglePositional},
                              {"Speaking", nullptr, &overlay.toggleSpeaking}};
    for (size_t i = 0; i < std::size(marks); ++i) {
        // Three marks to a row. Speaking has index 4, so column 1 of row 1: x = -0.23 + 0.16 =
        // -0.07 and y = 0.1 - 0.04 = 0.06.
        const Vec2 at{left + 0.16f * float(i % 3), 0.1f - 0.04f * float(i / 3)};
        Ref<graphics::TextRenderer> label =
            line(marks[i].name, marks[i].name, {at.x + 0.03f, at.y + 0.013f}, {0.12f, 0.03f});
        if (marks[i].label) *marks[i].label = label;
        marks[i].mark->icon = theme::AddIcon(card, std::string(marks[i].name) + "Mark", "checkbox-blank-circle-outline",
                                             0.022f, {at.x + 0.01f, at.y, 0}, theme::kMutedText);
    }
    overlay.textVolume = line("Volume", "Volume: ", {left, 0.03f}, {0.22f, 0.03f});
    overlay.textLoss = line("Loss", "Loss: ", {left + 0.24f, 0.03f}, {0.22f, 0.03f});
    overlay.textRooms = line("Rooms", "Rooms Listening", {left, -0.01f}, {0.22f, 0.145f});
    overlay.textChannels = line("Channels", "Channels Speaking", {left + 0.24f, -0.01f}, {0.22f, 0.145f});
    return overlay;
}

}  // namespace atrium::voice
