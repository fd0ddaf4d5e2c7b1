#include "app/lobby/pin_pad/PinInput.h"

#include "app/lobby/login/LoginManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/MessageFactory.h"
#include "platform/base/Settings.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/xr/Input.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using namespace graphics;
using scene::Node;
using session::LoginState;
using session::MessageFactory;
using session::MessageQueue;

namespace {

constexpr float kResultSeconds = 2, kMessageSeconds = 10, kMessageGap = 0.1f;
constexpr float kKeySize = 0.078f, kKeySpacing = 0.105f, kSelectedScale = 1.2f, kSelectSeconds = 0.25f;
constexpr size_t kGroupLength = 3, kGroups = 3;

/// "123-456-789".
std::string Grouped(std::string code) {
    for (size_t place : {kGroupLength, 2 * kGroupLength + 1}) {
        if (place <= code.size()) code.insert(place, "-");
    }
    return code;
}

}  // namespace

Task<> PinInput::_start() {
    LoginState& login = LoginState::Current();
    login.OnLogout.Add(this, &PinInput::ShowUI);
    login.OnAuthFail.Add(this, &PinInput::_onAuthFailed);
    login.OnInviteFail.Add(this, &PinInput::_onInviteFail);
    HideUI();
    co_await Until([&] { return login.IsReady; });
    if (!login.IsLoggedIn()) ShowUI();
}

void PinInput::OnUpdate() {
    if (!isVisible) return;
    const xr::Input& input = xr::Input::Current();
    for (int digit = 1; digit <= 9; ++digit) {
        for (xr::Key zero : {xr::Key::Digit0, xr::Key::Keypad0}) {
            if (input.WasPressed(xr::Key(int(zero) + digit))) AddFigure(char('0' + digit));
        }
    }
    if (input.WasPressed(xr::Key::Escape)) {
        for (char figure : Setting("quickEntryPin")) AddFigure(figure);
    }
}

bool PinInput::AddFigure(char figure) {
    if (!isVisible || _isBusy || (!_takesCode() && _userPut.ends_with(figure))) return false;
    _userPut += figure;
    const std::string& prefix = model::AppConfig::Instance().TestPinPrefix;
    if (!prefix.empty() && _userPut.starts_with(prefix)) pinMode = PinModeEnum::Override;
    _showFigures();
    if (_userPut.size() == _requiredLength()) _submit();
    return true;
}

void PinInput::PressKey(Node& key) {
    if (!AddFigure(key.name.front()) || _takesCode()) return;
    scene::TweenScale(key, Vec3(kSelectedScale), kSelectSeconds).SetEase(scene::Ease::OutBounce);
    const std::optional<Vec3> from = std::exchange(_linePrevPosition, key.LocalPosition());
    if (!from) return;
    LineRenderer& line = _part("Lines").AddChild("Line").Add<LineRenderer>();
    line.useWorldSpace = false;
    line.points = {*from, key.LocalPosition()};
    line.startColor = line.endColor = theme::kBrightTeal.WithAlpha(1 / float(_userPut.size() - 1));
}

size_t PinInput::_requiredLength() const {
    const model::AppConfig& config = model::AppConfig::Instance();
    switch (pinMode) {
        case PinModeEnum::Invite: return size_t(config.invitePinLength);
        case PinModeEnum::Pair: return size_t(config.pairPinLength);
        case PinModeEnum::Override: return size_t(config.pinLength) + config.TestPinPrefix.size();
        default: return size_t(config.pinLength);
    }
}

void PinInput::_submit() {
    _isBusy = true;
    const Node& pad = GetNode();
    MessageQueue::Current().SetTransform(pad.Position() - pad.Forward() * kMessageGap, ToEuler(pad.Rotation()));
    if (_takesCode()) {
        LoginManager::Instance()->SetInviteCode({.password = Grouped(_userPut)}, this);
    } else {
        LoginManager::Instance()->SetCredentials({.password = _userPut}, this);
    }
}

void PinInput::_showFigures() {
    std::string text;
    if (_takesCode()) {
        text = _userPut;
        text.resize(kGroups * kGroupLength, '_');
        text = Grouped(text);
    } else {
        for (size_t i = 0; i < _requiredLength(); ++i)
            text += fmt::format("{}{}", i ? "  " : "", i < _userPut.size() ? "●" : "○");
    }
    TextRenderer& figures = *_part("Figures").Get<TextRenderer>();
    figures.text = text;
    figures.color = theme::kBrightTeal;
}

void PinInput::ShowValidationResult(bool success) {
    _isBusy = true;
    const Color color = success ? kGreen : kRed;
    for (const auto& line : _part("Lines").GetAllInChildren<LineRenderer>()) {
        line->startColor = line->endColor = color.WithAlpha(line->startColor.a);
    }
    _part("Figures").Get<TextRenderer>()->color = success ? theme::kSuccess : theme::kDanger;
    CallAfter("Result", kResultSeconds, {this, success ? &PinInput::HideUI : &PinInput::ShowUI});
}

void PinInput::_onAuthFailed(const std::string& errorMessage) {
    if (!_isBusy) return;
    std::string text =
        "Invalid pin entered.\nPlease check for your user pin in the manage backend or you might need to pair your "
        "device.";
    if (errorMessage != "Login Failed: Unable to handle request.") text += "\n\n" + errorMessage;
    MessageQueue::Current().QueueMessage(MessageFactory::CreateMessage("Login Failed", text, kMessageSeconds));
}

void PinInput::_onInviteFail(const std::string& errorMessage) {
    if (!_isBusy) return;
    HideUI();
    const char* text =
        errorMessage == "LEGAL_DENIED"
            ? "You have to accept the legals to follow the invitation"
            : "Unable to accept invitation.\nContact workspace administrator if the invitation code is still valid.";
    MessageQueue::Current().QueueMessage(
        MessageFactory::CreateMessage("Invitation Error", text, kMessageSeconds, {this, &PinInput::ShowUI}));
}

void PinInput::ToggleInviteMode() {
    if (_isBusy) return;
    _setPinMode(pinMode == PinModeEnum::Pin ? PinModeEnum::Invite : PinModeEnum::Pin);
    room::PlaySystemSound(_takesCode() ? model::SystemSoundsEnum::EnterPairingCode
                                       : model::SystemSoundsEnum::EnterPinCode);
}

void PinInput::_setPinMode(PinModeEnum mode) {
    pinMode = mode;
    _part("Prompt").Get<TextRenderer>()->text = _takesCode() ? "Enter your code" : "Enter your PIN";
    _part("Mode/Cap/Label").Get<TextRenderer>()->text = _takesCode() ? "Use a PIN" : "I have a code";
    ClearInput();
}

void PinInput::ClearInput() {
    _userPut.clear();
    _isBusy = false;
    _linePrevPosition.reset();
    for (const Ref<Node>& line : std::vector(_part("Lines").Children())) line->Destroy();
    for (const Ref<Node>& key : _part("Keys").Children()) {
        scene::KillTweens(*key);
        key->SetLocalScale(Vec3(1));
    }
    _showFigures();
}

void PinInput::ShowUI() {
    CancelCalls("Result");
    GetNode().Find("Pad")->SetActive(isVisible = true);
    _setPinMode(pinMode);
    _showExtras(true);
}

void PinInput::HideUI() {
    CancelCalls("Result");
    GetNode().Find("Pad")->SetActive(isVisible = false);
    ClearInput();
    _showExtras(false);
}

void PinInput::_showExtras(bool shown) {
    for (const Ref<Node>& part : {trialButton, debugPanelButton, deviceStatus, teleportBlocker}) {
        if (part) part->SetActive(shown);
    }
}

void TeleportBlocker::OnEnable() {
    for (const auto& teleporter : scene::FindAll<toolkit::Teleporter>(scene::Search::All)) {
        auto& nodes = teleporter->invalidTargets.nodes;
        for (const auto& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All)) {
            if (std::ranges::count(nodes, Ref(&collider->GetNode())) == 0) nodes.emplace_back(&collider->GetNode());
        }
    }
}

void TeleportBlocker::OnDisable() {
    for (const auto& teleporter : scene::FindAll<toolkit::Teleporter>(scene::Search::All)) {
        std::erase_if(teleporter->invalidTargets.nodes,
                      [&](const Ref<Node>& node) { return !node || node->IsWithin(GetNode()); });
    }
}

PinInput& AddPinPad(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("PinPad", position);
    Node& pad = root.AddChild("Pad");
    theme::AddCard(pad, "Card", {0.42f, 0.6f});
    theme::AddLabel(pad, "Prompt", "", {0, 0.245f, 0}, {.size = theme::kTitleSize, .weight = FontWeight::Medium});
    theme::AddLabel(pad, "Figures", "", {0, 0.185f, 0}, {.size = 0.028f});
    constexpr Vec3 kGrid{0, -0.02f, 0};
    pad.AddChild("Lines", kGrid - kForward * 2.f * theme::kLift);
    Node& keys = pad.AddChild("Keys", kGrid);

    PinInput& input = root.Add<PinInput>();
    for (int i = 0; i < 9; ++i) {
        const std::string figure = std::to_string(i + 1);
        auto& key = interaction::AddButton(keys, figure, {.label = figure, .size = Vec2(kKeySize), .round = true},
                                           Vec3(i % 3 - 1, 1 - i / 3, 0) * kKeySpacing);
        key.OnPressCallback.Add(&input, [&input, node = Ref(&key.GetNode())] { input.PressKey(*node); });
    }
    interaction::AddButton(pad, "Mode",
                           {.label = "I have a code", .size = {0.19f, 0.046f}, .color = theme::kTeal, .round = true},
                           {-0.065f, -0.24f, 0})
        .OnReleaseCallback.Add(&input, &PinInput::ToggleInviteMode);
    interaction::AddButton(pad, "Clear", {.label = "Clear", .size = {0.11f, 0.046f}, .round = true},
                           {0.105f, -0.24f, 0})
        .OnReleaseCallback.Add(&input, &PinInput::ClearInput);
    return input;
}

}  // namespace atrium::lobby
