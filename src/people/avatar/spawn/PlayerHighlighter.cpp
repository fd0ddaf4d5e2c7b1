/*
 * Builds the name tag of an avatar and decides when and on which layer it is drawn. AddNametag
 * makes the canvas with its card and labels; OnStart then looks for the voice player in the avatar
 * above, and its type tells the user's own tag from a remote one. A remote tag follows Toggle,
 * while the user's own follows joining a workspace and logout. For a photo, HideNametag or
 * ShowNametag changes the tag at once and schedules ResetNametagLayers. OnLateUpdate keeps the tag
 * at the chest joint.
 */
#include "people/avatar/spawn/PlayerHighlighter.h"

#include "foundation/session/LoginState.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "platform/base/Log.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/voip/VoiceLog.h"
#include "platform/voip/VoiceSession.h"

namespace atrium::avatar {

namespace theme = graphics::theme;
using rendering::AvatarManager;

namespace {

constexpr float kHeightAboveChest = 0.67f, kNameSize = 0.045f, kRoleSize = 0.026f, kCaptureSeconds = 0.1f;
constexpr Vec2 kCardSize{0.42f, 0.085f}, kNameBox{0.39f, 0.07f}, kRoleBox{0.42f, 0.035f};
// The name under which the pending call is made and cancelled; both sides must use the same one.
constexpr const char* kResetCall = "ResetNametagLayers";
// Searched from the avatar's node, the parent of the tag, so it has to match the joint names of
// the skeleton exactly.
constexpr const char* kChestPath = "root_JNT/body_JNT/chest_JNT";

}  // namespace

// The tag must be a direct child of the avatar: OnStart and OnLateUpdate reach the voice player
// and the chest joint through its parent.
void AddNametag(scene::Node& avatar) {
    scene::Node& node = avatar.AddChild("Highlighter");
    auto& tag = node.Add<PlayerHighlighter>();
    tag.canvas = node.AddChild("Canvas", kUp * kHeightAboveChest);
    auto& turner = tag.canvas->Add<view::LookAtCamera>();
    turner.Flip = true;
    turner.X = turner.Z = false;
    theme::AddCard(*tag.canvas, "Card", kCardSize).castsShadows = false;
    tag.playerName = theme::AddLabel(*tag.canvas, "Name", "", {}, {.size = kNameSize, .box = kNameBox});
    // A name is text from outside the tag, so markup in it is shown as typed instead of styling
    // the label.
    tag.playerName->style.richText = false;
    // Above the card, so that a tag without a role looks no different.
    tag.roleTitle = theme::AddLabel(*tag.canvas, "Role", "", {0, 0.065f, 0},
                                    {.size = kRoleSize, .color = theme::kMutedText, .box = kRoleBox});
    tag.roleTitle->style.richText = false;
}

void PlayerHighlighter::OnCreate() {
    if (roleTitle) roleTitle->text.clear();
    if (canvas) _lookAtCamera = canvas->Get<view::LookAtCamera>();
}

void PlayerHighlighter::OnStart() {
    const Ref<scene::Node> parent = GetNode().Parent();
    Ref<voip::IVoicePlayer> player = parent ? parent->GetInChildren<voip::IVoicePlayer>(scene::Search::All) : nullptr;
    // Disabling stops the following of the chest. _photonPlayerComponent stays empty, which also
    // makes Toggle and SetNametagToggle do nothing.
    if (!player || !voip::VoiceSession::Current()) {
        SetEnabled(false);
        return;
    }
    _photonPlayer = player.Get();
    // The same player as the raw pointer above, held as a component. _isLocal tests this reference
    // first and follows the raw pointer only when it is set.
    _photonPlayerComponent = dynamic_cast<scene::Component*>(player.Get());
    // A remote tag appears at once where name tags are on. The user's own does so only when the
    // core voice log is at debug level; otherwise it waits for EnableLocalHighlighter.
    if (!_isLocal() || voip::LogLevels()[size_t(voip::LogCategory::Core)] == voip::LogLevel::Debug) {
        canvas->SetActive(AvatarManager::AreNametagsVisible());
        ResetNametagLayers();
    }
    if (_isLocal()) {
        auto& login = session::LoginState::Current();
        login.OnJoinWorkspaceSuccess.Add(this, &PlayerHighlighter::EnableLocalHighlighter);
        login.OnLogout.Add(this, &PlayerHighlighter::DisableLocalHighlighter);
        _isSubscribed = true;
    }
}

void PlayerHighlighter::OnLateUpdate() {
    // The search is repeated in each late update until the joint is found, so the skeleton may
    // arrive after the tag. Then only the joint's position is taken, not its rotation.
    if (!_chestJoint) {
        if (const Ref<scene::Node> parent = GetNode().Parent()) _chestJoint = parent->Find(kChestPath);
    }
    if (_chestJoint) GetNode().SetPosition(_chestJoint->Position());
}

void PlayerHighlighter::OnDestroy() {
    // The login state is shared and outlives the tag, so handlers left there would be called on a
    // destroyed object. Tags that never subscribed skip this.
    if (_isSubscribed) {
        session::LoginState::Current().OnJoinWorkspaceSuccess.RemoveAll(this);
        session::LoginState::Current().OnLogout.RemoveAll(this);
    }
}

// Also false before OnStart has run and where no voice player was found, so "not local" does not
// prove a remote player.
bool PlayerHighlighter::_isLocal() const {
    return _photonPlayerComponent && _photonPlayer->Type() == voip::PlayerType::Local;
}

// The layer kThirdParty is what keeps the tag out of the user's own eyes, so it is set again at
// each joining of a workspace.
void PlayerHighlighter::EnableLocalHighlighter() {
    const bool shown = AvatarManager::AreNametagsVisible();
    canvas->SetActive(shown);
    playerName->GetNode().SetActive(shown);
    canvas->SetLayer(scene::layer::kThirdParty);
    playerName->GetNode().SetLayer(scene::layer::kThirdParty);
}

void PlayerHighlighter::DisableLocalHighlighter() {
    canvas->SetActive(false);
    playerName->GetNode().SetActive(false);
}

void PlayerHighlighter::UpdateName(std::string name) {
    if (playerName) playerName->text = std::move(name);
}

void PlayerHighlighter::SetRole(const std::string& role) {
    Log::Info("Set role label {}", role);
    if (roleTitle) roleTitle->text = role;
}

void PlayerHighlighter::VoiceActivationStart() {
    Log::Info("Started speaking");
}

void PlayerHighlighter::VoiceActivationStop() {
    Log::Info("Stopped speaking");
}

void PlayerHighlighter::Toggle(bool visible) {
    if (!_photonPlayerComponent || _isLocal()) return;
    // Sight and the general setting must both allow the tag: an avatar in sight with name tags
    // switched off stays without one.
    const bool shown = visible && AvatarManager::AreNametagsVisible();
    canvas->SetActive(shown);
    if (speakTime) speakTime->GetNode().SetActive(shown);
    playerName->GetNode().SetActive(shown);
}

// Unlike Toggle, this acts on the user's own tag too and takes the value as given, without asking
// AreNametagsVisible.
void PlayerHighlighter::SetNametagToggle(bool visible) {
    if (_photonPlayerComponent) canvas->SetActive(visible);
}

void PlayerHighlighter::HideNametag() {
    // A reset left from an earlier photo would end this one too soon. With calls at 0 s and 0.06
    // s, the first reset would come at 0.1 s instead of 0.16 s.
    CancelCalls(kResetCall);
    if (_isLocal())
        canvas->SetActive(false);
    else
        canvas->SetLayer(scene::layer::kDoNotCapture);
    CallAfter(kResetCall, kCaptureSeconds, {this, &PlayerHighlighter::ResetNametagLayers});
}

void PlayerHighlighter::ShowNametag() {
    CancelCalls(kResetCall);
    if (_isLocal()) {
        canvas->SetActive(AvatarManager::AreNametagsVisible());
        canvas->SetLayer(scene::layer::kThirdParty);
    } else {
        canvas->SetLayer(scene::layer::kDefault);
    }
    // Name tags are wanted on this photo, but the nodes in doNotCaptureOnPhoto are not; the reset
    // brings them back after 0.1 s.
    SetDoNotCaptureVisible(false);
    CallAfter(kResetCall, kCaptureSeconds, {this, &PlayerHighlighter::ResetNametagLayers});
}

void PlayerHighlighter::ResetNametagLayers() {
    SetDoNotCaptureVisible(true);
    // The user's own tag must not go to the default layer, where remote tags are drawn for the
    // user.
    if (_isLocal()) return;
    // Name tags may have been switched off during the photo. Where they are on, only the layers
    // are restored; whether the canvas is active remains the business of Toggle.
    if (!AvatarManager::AreNametagsVisible())
        canvas->SetActive(false);
    else
        SetLayerRecursive(*canvas, scene::layer::kDefault);
}

void PlayerHighlighter::SetDoNotCaptureVisible(bool visible) {
    for (const Ref<scene::Node>& node : doNotCaptureOnPhoto) {
        if (node) node->SetActive(visible);
    }
}

void PlayerHighlighter::SetLayerRecursive(scene::Node& node, int layer) {
    node.SetLayerOfTree(layer);
}

// Without a camera the tag keeps turning to the one it had.
void PlayerHighlighter::SetNametagLookAtCamera(Ref<graphics::Camera> camera) {
    if (camera && _lookAtCamera) _lookAtCamera->mainCamera = camera->GetNode();
}

}  // namespace atrium::avatar
