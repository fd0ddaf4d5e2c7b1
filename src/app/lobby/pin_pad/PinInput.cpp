/*
 * Collects the figures of a PIN or a code on a keypad and hands them to the login manager once
 * enough are in. Keys and the keyboard both feed `AddFigure`, which stores the figure and lets
 * `ValidateInput` compare the count with the length that the mode requires. Failures come back
 * through events of `LoginState`, and `ShowValidationResult` colours the drawn path and schedules
 * what follows. The entered figures, the mode and the visibility are shared by all these steps,
 * and delayed calls are cancelled by name when the pad is shown or hidden. The rest builds the pad
 * and keeps teleporters from aiming at it.
 */
#include "app/lobby/pin_pad/PinInput.h"

#include <array>

#include "app/lobby/login/LoginManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/MessageFactory.h"
#include "platform/base/Settings.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Shapes.h"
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

constexpr float kResultSeconds = 2, kMessageSeconds = 10, kMessageGap = 0.1f, kStartCheckSeconds = 0.5f;
constexpr float kKeySize = 0.078f, kKeySpacing = 0.105f;
// A selected key grows by a fifth.
constexpr float kDefaultScale = 1, kSelectedScale = 1.2f, kSelectSeconds = 0.25f, kColorSeconds = 0.15f;
// Used both for the text fields and for the hyphens of a code, so the two stay in step.
constexpr size_t kGroupLength = 3;
constexpr Color kLineColor = theme::kBrightTeal;

// Codes are shown as text and sent with `SetInviteCode`; the other modes draw a path over the keys
// and send with `SetCredentials`.
bool IsCode(PinModeEnum mode) {
    return mode == PinModeEnum::Invite || mode == PinModeEnum::Pair;
}

/// The figures from `from` on, at most a group of them.
std::string Group(const std::vector<std::string>& figures, size_t from) {
    std::string text;
    // Stops at the end of the input: of seven figures, a group from 6 holds just the seventh, and
    // a group from beyond the end is empty.
    for (size_t i = from; i < std::min(figures.size(), from + kGroupLength); ++i) text += figures[i];
    return text;
}

}  // namespace

// The key.

void PinUiItem::OnCreate() {
    if (Ref<interaction::ButtonBase> button = GetNode().GetInChildren<interaction::ButtonBase>()) {
        // Drops whatever handlers the button had, so that a press reports this key's value once.
        button->OnPressCallback.Clear();
        button->OnPressCallback.Add(this, [this] {
            if (OnSelected) OnSelected(_value);
        });
    }
    _renderer = GetNode().GetInChildren<Renderer>();
}

void PinUiItem::SetValue(std::string value) {
    _value = std::move(value);
    // Either label may be missing.
    for (const Ref<TextRenderer>& label : {textLabel, textLabelB}) {
        if (label) label->text = _value;
    }
}

void PinUiItem::Select() {
    scene::TweenScale(GetNode(), Vec3(kSelectedScale), kSelectSeconds).SetEase(scene::Ease::OutBounce);
    if (textLabel) scene::Tween(textLabel, &TextRenderer::color, selectedColor, kColorSeconds);
}

// Undoes `Select`. The tweens of the node are stopped first, as a growth still running would
// overwrite the scale set here. The size jumps back, while the colour fades.
void PinUiItem::Deslect() {
    scene::KillTweens(GetNode());
    GetNode().SetLocalScale(Vec3(kDefaultScale));
    if (textLabel) scene::Tween(textLabel, &TextRenderer::color, defaultColor, kColorSeconds);
}

// What every keypad does.

void PinInputAbstract::OnCreate() {
    LoginState::Current().OnLogout.Add(this, &PinInputAbstract::ShowUI);
}

void PinInputAbstract::OnDestroy() {
    LoginState& login = LoginState::Current();
    login.OnLogout.RemoveAll(this);
    login.OnAuthFail.RemoveAll(this);
    login.OnInviteFail.RemoveAll(this);
}

// Takes one figure, if the pad is visible. With `SingleClick` a figure equal to the last one is
// ignored, so 1, 1, 2 gives 12. `onAccepted` runs only for a figure that still fits the required
// length, which is how a surplus key gets no line and no highlight.
void PinInputAbstract::AddFigure(const std::string& figure, Action<> onAccepted) {
    if (!isVisible) return;
    if (SingleClick && !_userPut.empty() && _userPut.back() == figure) return;
    _userPut.push_back(figure);
    if (ValidateInput() && onAccepted) onAccepted();
}

// The number of figures that the current input needs. It can also change the mode: input that
// begins with `TestPinPrefix` switches to `Override`, where the prefix counts on top of the PIN. A
// PIN length of 4 and a prefix of 2 need 6 figures.
size_t PinInputAbstract::_requiredCount() {
    const model::AppConfig& config = model::AppConfig::Instance();
    const std::string& prefix = config.TestPinPrefix;
    std::string joined;
    for (const std::string& figure : _userPut) joined += figure;
    // Every text starts with an empty prefix, so without the first test an unset prefix would turn
    // all input into `Override`.
    if (!prefix.empty() && joined.starts_with(prefix)) {
        pinMode = PinModeEnum::Override;
        return size_t(config.pinLength) + prefix.size();
    }
    switch (pinMode) {
        case PinModeEnum::Pin: return size_t(config.pinLength);
        case PinModeEnum::Invite: return size_t(config.invitePinLength);
        case PinModeEnum::Pair: return size_t(config.pairPinLength);
        case PinModeEnum::Override: return size_t(config.pinLength) + prefix.size();
    }
    // Reached only by a value that is none of the cases above.
    throw std::out_of_range(fmt::format("No PIN mode {}", int(pinMode)));
}

// True means that the last figure was accepted, not that the PIN is right. Too many figures give
// false, too few give true and wait for more, and exactly the required number sends the
// credentials.
bool PinInputAbstract::ValidateInput() {
    const size_t required = _requiredCount();
    if (_userPut.size() > required) {
        OnValidateInput(false);
        return false;
    }
    if (_userPut.size() < required) {
        OnValidateInput(true);
        return true;
    }
    // An empty figure would count towards the length but add nothing to the password.
    if (std::ranges::any_of(_userPut, &std::string::empty)) return false;
    model::CredentialObject credentials;
    for (const std::string& figure : _userPut) credentials.password += figure;
    _placeStatusBox();
    LoginState& login = LoginState::Current();
    if (IsCode(pinMode)) {
        // ddd-ddd-ddd
        for (size_t place : {kGroupLength, 2 * kGroupLength + 1}) {
            // The second place, 7, allows for the hyphen already put in at 3: 123456789 becomes
            // 123-456789, then 123-456-789. The test skips a place beyond the end, where `insert`
            // would throw: 1234 becomes 123-4 and stays so.
            if (place <= credentials.password.size()) credentials.password.insert(place, "-");
        }
        // Removed before it is added, so that a repeated attempt does not report one failure
        // twice. It is added before the code is sent, so a failure raised during that call is
        // caught too.
        login.OnInviteFail.RemoveAll(this);
        login.OnInviteFail.Add(this, &PinInputAbstract::_onInviteFail);
        LoginManager::Instance()->SetInviteCode(credentials, this);
    } else {
        // The same order as for a code: one handler at most, and in place before the PIN is sent.
        login.OnAuthFail.RemoveAll(this);
        login.OnAuthFail.Add(this, &PinInputAbstract::_onAuthFailed);
        LoginManager::Instance()->SetCredentials(credentials, this);
    }
    if (OnSetCredentials) OnSetCredentials(credentials);
    // Listeners hear of the last figure too, so that a text field can show it.
    OnValidateInput(true);
    return true;
}

// Success ends the wait for a failure. After a failure nothing is done here, as the failure
// handlers remove themselves.
void PinInputAbstract::ShowValidationResult(bool success) {
    if (!success) return;
    LoginState::Current().OnAuthFail.RemoveAll(this);
    LoginState::Current().OnInviteFail.RemoveAll(this);
}

void PinInputAbstract::BuildUI() {
    isVisible = true;
    ClearInput();
}

void PinInputAbstract::ShowUI() {
    isVisible = true;
    ClearInput();
}

void PinInputAbstract::HideUI() {
    isVisible = false;
    ClearInput();
}

void PinInputAbstract::ClearInput() {
    _userPut.clear();
}

void PinInputAbstract::_placeStatusBox() {
    const Node& pad = GetNode();
    // Moves the box against the pad's forward direction, by 0.1, which is the side that the keys
    // and lines are seen from. Done before each attempt and each message, because the pad may have
    // moved.
    MessageQueue::Current().SetTransform(pad.Position() - pad.Forward() * kMessageGap, ToEuler(pad.Rotation()));
}

void PinInputAbstract::_onAuthFailed(const std::string& errorMessage) {
    // Listens for one failure only; the next complete input subscribes again.
    LoginState::Current().OnAuthFail.RemoveAll(this);
    _placeStatusBox();
    std::string text =
        "Invalid pin entered.\nPlease check for your user pin in the manage backend or you might need to pair your "
        "device.";
    // This general answer tells the user nothing more, so only other errors are added below the
    // text.
    if (errorMessage != "Login Failed: Unable to handle request.") text += "\n\n" + errorMessage;
    MessageQueue::Current().QueueMessage(MessageFactory::CreateMessage("Login Failed", text, kMessageSeconds));
}

void PinInputAbstract::_onInviteFail(const std::string& errorMessage) {
    // A delayed `ShowUI` from `ShowValidationResult` would otherwise bring the pad back behind the
    // open message.
    CancelCalls("ShowUI");
    HideUI();
    LoginState::Current().OnInviteFail.RemoveAll(this);
    _placeStatusBox();
    const char* text =
        errorMessage == "LEGAL_DENIED"
            ? "You have to accept the legals to follow the invitation"
            : "Unable to accept invitation.\nContact workspace administrator if the invitation code is still valid.";
    // The pad stays hidden while the message is open, and closing it in either way shows the pad
    // again.
    MessageQueue::Current().QueueMessage(
        MessageFactory::CreateMessage("Invitation Error", text, kMessageSeconds, {this, [this](bool) { ShowUI(); }}));
}

// The pad of the lobby.

void PinInput::OnStart() {
    for (const Ref<Node>& part : {TrialButton, textPinInput, buttonPin, buttonInvite, buttonClear}) {
        if (part) part->SetActive(false);
    }
    // Switches the parts of the default mode back on. They stay unseen, since the pad above them
    // is hidden below.
    _setPinMode(defaultPinMode);
    if (deviceStatus) deviceStatus->SetActive(false);
    // Nothing to press until the login manager knows whether someone is logged in.
    _pad().SetActive(isVisible = false);
    // Repeats itself every half second until the login state is ready.
    CallAfter("_startCheck", kStartCheckSeconds, {this, &PinInput::_startCheck});
}

void PinInput::OnDestroy() {
    PinInputAbstract::OnDestroy();
    for (const Ref<Node>& button : {buttonInvite, buttonPin, buttonClear}) {
        // Takes back the handlers that `AddPinPad` gave these buttons, so they do not call a pad
        // that is gone.
        if (button) button->Get<interaction::ButtonBase>()->OnReleaseCallback.RemoveAll(this);
    }
}

void PinInput::_startCheck() {
    const LoginState& login = LoginState::Current();
    if (!login.IsReady) return CallAfter("_startCheck", kStartCheckSeconds, {this, &PinInput::_startCheck});
    // Hiding also marks the pad as held, so it stays away until `ShowUI`.
    if (login.IsLoggedIn()) return HideUI();
    _setPinMode(defaultPinMode);
    // Hidden meanwhile, as while the microphone is not allowed: whoever hid it shows it again.
    if (!_isHeld) BuildUI();
}

void PinInput::OnUpdate() {
    // A hidden pad takes no figures from the keyboard either.
    if (!isVisible) return;
    const xr::Input& input = xr::Input::Current();
    for (int digit = 1; digit <= 9; ++digit) {
        for (xr::Key zero : {xr::Key::Digit0, xr::Key::Keypad0}) {
            // In both rows the key codes follow on from zero, so `Digit0` plus 3 is the key 3.
            // Zero itself is not read. Without a callback these figures draw no line and highlight
            // no key.
            if (input.WasPressed(xr::Key(int(zero) + digit))) AddFigure(std::to_string(digit));
        }
    }
    if (input.WasPressed(xr::Key::Escape)) {
        // Entered figure by figure through `AddFigure`, so the rules on length and repeated
        // figures apply here as well.
        for (char figure : Setting("quickEntryPin")) AddFigure(std::string(1, figure));
    }
}

void PinInput::BuildUI() {
    PinInputAbstract::BuildUI();
    // Someone who is logged in needs no keys, so none are made.
    if (LoginState::IsLoggedIn()) return;
    _pad().SetActive(true);
    // `HideUI` switches off parts that belong to the mode, and setting the same mode again
    // restores them.
    _setPinMode(pinMode);
    Node& keys = *_pad().Find("Keys");
    // The keys are made once and kept; later calls only show them.
    if (!isInitialized) {
        const int count = int(AllowedOptions.size());
        for (int i = 0; i < count; ++i) {
            const std::string& label = AllowedOptions[size_t(i)];
            Node& node = scene::Instantiate(PinItemPrefab, {.parent = keys});
            node.name = label;
            // Row and column come from dividing by `Columns`. With nine labels in three columns,
            // centred, the first key is at (-1, 1) and the last at (1, -1); with `TopLeft` they
            // are at (0, 0) and (2, -2). Multiplied by a spacing of 0.105, the centred first key
            // lands at (-0.105, 0.105).
            const Vec2 cell = _align == Alignment::TopLeft ? Vec2(float(i % Columns), -float(i / Columns))
                                                           : Vec2(float(i % Columns) - float(Columns - 1) / 2,
                                                                  float(count / Columns - 1) / 2 - float(i / Columns));
            node.SetLocalPosition(Vec3(cell, 0) * Spacing);
            PinUiItem& key = *node.Get<PinUiItem>();
            key.SetValue(label);
            // The key is held as a `Ref`, which can be tested before use in case the key has been
            // destroyed.
            key.OnSelected = {this, [this, item = Ref(&key)](const std::string& value) {
                                  AddFigure(value, {this, [this, item] {
                                                        if (!item) return;
                                                        if (connectPins) {
                                                            // Drawn before the position is moved on, so that the
                                                            // line runs from the previous key to this one.
                                                            _connectPins(*item);
                                                            _linePrevPosition = item->GetNode().Position();
                                                        }
                                                        if (selectPins) item->Select();
                                                    }});
                              }};
        }
        isInitialized = true;
    }
    _showExtras(true);
}

// Makes the pad usable again, building it on the first call. Delayed calls of both names are
// dropped, since a late `ClearInput` would wipe figures entered after this.
void PinInput::ShowUI() {
    _isHeld = false;
    CancelCalls("ShowUI");
    CancelCalls("ClearInput");
    if (!isInitialized) {
        Log::Info("ShowUi create");
        return BuildUI();
    }
    Log::Info("ShowUi show");
    PinInputAbstract::ShowUI();
    _pad().SetActive(true);
    _setPinMode(pinMode);
    EnableInput();
    _showExtras(true);
}

// Hides the pad and holds it hidden, so that `_startCheck` does not bring it back. Pending delayed
// calls are cancelled as well, among them `Success`, which would otherwise still raise
// `OnSuccess`.
void PinInput::HideUI() {
    _isHeld = true;
    CancelCalls("ShowUI");
    CancelCalls("ClearInput");
    CancelCalls("Success");
    PinInputAbstract::HideUI();
    _pad().SetActive(false);
    // Has to come after the clearing, because `ClearInput` ends by enabling the colliders.
    DisableInput();
    _showExtras(false);
    for (const Ref<Node>& part : {canvasInvite, buttonClear, buttonInvite, textPinInput}) {
        if (part) part->SetActive(false);
    }
}

void PinInput::_showExtras(bool shown) {
    for (const Ref<Node>& part : {TrialButton, debugPanelButton, deviceStatus, teleportBlocker}) {
        if (part) part->SetActive(shown);
    }
}

void PinInput::ClearInput() {
    PinInputAbstract::ClearInput();
    // The zero vector stands for no previous key, so the next key starts a new path.
    _linePrevPosition = Vec3();
    // Walks a copy of the list, because destroying a line may change the children of the node.
    for (const Ref<Node>& line : std::vector(_pad().Find("Lines")->Children())) line->Destroy();
    for (const Ref<TextRenderer>& group : {pinInput1, pinInput2, pinInput3}) {
        if (group) group->text.clear();
    }
    EnableInput();
}

// Only the colliders are switched off. The keys and the drawn path stay in sight while a result is
// shown.
void PinInput::DisableInput() {
    for (const Ref<physics::Collider>& collider : _pad().GetAllInChildren<physics::Collider>(scene::Search::All))
        collider->SetEnabled(false);
}

void PinInput::EnableInput() {
    for (const Ref<physics::Collider>& collider : _pad().GetAllInChildren<physics::Collider>(scene::Search::All)) {
        collider->SetEnabled(true);
        // Keys return to their normal look along with their colliders; a collider that belongs to
        // no key is just enabled.
        if (Ref<PinUiItem> key = collider->GetNode().GetInParents<PinUiItem>()) key->Deslect();
    }
}

// Shows the result on the drawn path, green or red, for two seconds. The figures are dropped at
// once but the lines stay, since `PinInput::ClearInput` would destroy them before they could be
// coloured.
void PinInput::ShowValidationResult(bool success) {
    PinInputAbstract::ShowValidationResult(success);
    _userPut.clear();
    DisableInput();
    const Color color = success ? Color(0, 1, 0) : Color(1, 0, 0);
    for (const auto& line : _pad().Find("Lines")->GetAllInChildren<LineRenderer>()) {
        // Keeps the transparency that `_connectPins` gave each line.
        line->startColor = line->endColor = color.WithAlpha(line->startColor.a);
    }
    if (success) return CallAfter("Success", kResultSeconds, {this, &PinInput::Success});
    // After a failure the path is cleared and the pad shown again, ready for another try.
    CallAfter("ClearInput", kResultSeconds, {this, &PinInput::ClearInput});
    CallAfter("ShowUI", kResultSeconds, {this, &PinInput::ShowUI});
}

void PinInput::Success() {
    Log::Info("----- Success");
    OnSuccess();
    HideUI();
}

void PinInput::_connectPins(PinUiItem& key) {
    // The first key of a path has nothing to be joined to.
    if (_linePrevPosition == Vec3()) return;
    Node& node = scene::Instantiate(PinLinePrefab, {.parent = _pad().Find("Lines")});
    node.name = "Line";
    LineRenderer& line = *node.Get<LineRenderer>();
    // The points are world positions of keys, so they must not be read relative to the line's own
    // node.
    line.useWorldSpace = true;
    line.points = {_linePrevPosition, key.GetNode().Position()};
    // Each further line is fainter. The figure is already in `_userPut`, so the second key divides
    // by 1, the third by 2 and the fourth by 3; the lower bound of 1 keeps the divisor from being
    // zero.
    const float alpha = line.startColor.a / float(std::max<size_t>(_userPut.size() - 1, 1));
    line.startColor = line.endColor = line.startColor.WithAlpha(alpha);
}

// Spreads the input over the three fields: seven figures show as 123, 456 and 7. The later fields
// are written only once they have figures, and `ClearInput` empties them.
void PinInput::_updateInputField(bool) {
    const size_t count = _userPut.size();
    if (pinInput1) pinInput1->text = Group(_userPut, 0);
    if (count > kGroupLength && pinInput2) pinInput2->text = Group(_userPut, kGroupLength);
    if (count > 2 * kGroupLength && pinInput3) pinInput3->text = Group(_userPut, 2 * kGroupLength);
}

void PinInput::ToggleInviteMode() {
    // Any mode other than `Pin` leads back to `Pin`, so `Pair` and `Override` do too.
    if (pinMode != PinModeEnum::Pin) {
        _setPinMode(PinModeEnum::Pin);
        room::PlaySystemSound(model::SystemSoundsEnum::EnterPinCode);
    } else {
        _setPinMode(PinModeEnum::Invite);
        room::PlaySystemSound(model::SystemSoundsEnum::EnterPairingCode);
    }
}

// Switches the pad between a path over the keys and a typed code, and drops the input, since the
// required length depends on the mode.
void PinInput::_setPinMode(PinModeEnum mode) {
    connectPins = selectPins = SingleClick = true;
    pinMode = mode;
    ClearInput();
    // Removed first, so that setting a code mode twice does not leave two handlers, and a PIN mode
    // leaves none.
    OnValidateInput.RemoveAll(this);
    const bool isCode = IsCode(mode);
    if (isCode) {
        // A code may hold the same figure twice in a row, so repeats count here and no path is
        // drawn.
        connectPins = selectPins = SingleClick = false;
        OnValidateInput.Add(this, &PinInput::_updateInputField);
    }
    // These parts and those of the next loop are opposites: of the two mode buttons, which lie in
    // the same spot, just one is shown.
    for (const Ref<Node>& part : {canvasInvite, buttonClear, buttonPin}) {
        if (part) part->SetActive(isCode);
    }
    for (const Ref<Node>& part : {textPinInput, buttonInvite}) {
        if (part) part->SetActive(!isCode);
    }
}

// While enabled, the nodes with colliders under this one are invalid targets for the teleporters
// found at this moment.
void TeleportBlocker::OnEnable() {
    for (const auto& teleporter : scene::FindAll<toolkit::Teleporter>(scene::Search::All)) {
        auto& nodes = teleporter->invalidTargets.nodes;
        for (const auto& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All)) {
            // Nodes already listed are skipped, so enabling again adds no duplicates.
            if (std::ranges::count(nodes, Ref(&collider->GetNode())) == 0) nodes.emplace_back(&collider->GetNode());
        }
    }
}

void TeleportBlocker::OnDisable() {
    for (const auto& teleporter : scene::FindAll<toolkit::Teleporter>(scene::Search::All)) {
        // Finds the entries by their place under this node, as no list of what was added is kept,
        // and clears out references to destroyed nodes on the way.
        std::erase_if(teleporter->invalidTargets.nodes,
                      [&](const Ref<Node>& node) { return !node || node->IsWithin(GetNode()); });
    }
}

// Builds the whole pad and wires it. The child names "Lines" and "Keys" are looked up by
// `PinInput`, and "Label" by the key prefab, so they cannot be renamed here alone.
PinInput& AddPinPad(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("PinPad", position);
    Node& pad = root.AddChild("Pad");
    theme::AddCard(pad, "Card", {0.42f, 0.6f});
    Node& prompt = pad.AddChild("Prompt", {0, 0.215f, 0});
    theme::AddLabel(prompt, "Text", "Enter your PIN", {0, 0.03f, 0},
                    {.size = theme::kTitleSize, .weight = FontWeight::Medium});
    // Lies in the same place as the prompt, and `_setPinMode` shows one or the other.
    Node& code = pad.AddChild("Code", {0, 0.215f, 0});
    theme::AddLabel(code, "Text", "Enter your code", {0, 0.03f, 0},
                    {.size = theme::kTitleSize, .weight = FontWeight::Medium});
    std::array<Ref<TextRenderer>, 3> groups;
    for (int i = 0; i < 3; ++i) {
        // The centres are at -0.115, 0 and 0.115, so wells that are 0.1 wide leave 0.015 between
        // them.
        theme::AddShape(code, fmt::format("Well{}", i + 1), shapes::RoundedRect({0.1f, 0.04f}, 0.01f),
                        theme::Flat(theme::kWell), {0.115f * float(i - 1), -0.03f, theme::kLift});
        groups[size_t(i)] = theme::AddLabel(code, fmt::format("Group{}", i + 1), "", {0.115f * float(i - 1), -0.03f, 0},
                                            {.size = 0.026f, .weight = FontWeight::Medium});
    }
    Node& status = pad.AddChild("Status", {0, -0.285f, 0});
    TextRenderer& statusText =
        theme::AddLabel(status, "Text", "", {}, {.size = theme::kCaptionSize, .color = theme::kAmber});
    status.SetActive(false);
    constexpr Vec3 kGrid{0, -0.02f, 0};
    // Slightly in front of the keys, so that the path is drawn over them.
    pad.AddChild("Lines", kGrid - kForward * 2.f * theme::kLift);
    pad.AddChild("Keys", kGrid);

    // Unlike the permission dialog, this needs no initializer: `OnCreate` only subscribes to the
    // logout. The parts below must be set before `OnStart`, which uses them.
    PinInput& input = root.Add<PinInput>();
    input.Spacing = kKeySpacing;
    // Runs once for each key that `BuildUI` creates. The default colour is read from the finished
    // label, so `Deslect` returns to the look that the button came with.
    input.PinItemPrefab = {"PinItem", [](Node& node) {
                               interaction::AddButton(node, "Button", {.size = Vec2(kKeySize), .round = true});
                               PinUiItem& key = node.Add<PinUiItem>();
                               key.textLabel = node.FindDeep("Label")->Get<TextRenderer>();
                               key.defaultColor = key.textLabel->color;
                               key.selectedColor = theme::kBrightTeal;
                           }};
    input.PinLinePrefab = {"PinLine", [](Node& node) {
                               LineRenderer& line = node.Add<LineRenderer>();
                               line.startColor = line.endColor = kLineColor;
                           }};
    input.textPinInput = prompt;
    input.canvasInvite = code;
    input.pinInput1 = groups[0];
    input.pinInput2 = groups[1];
    input.pinInput3 = groups[2];
    input.statusField = statusText;

    const theme::ButtonLook modeLook{.size = {0.19f, 0.046f}, .color = theme::kTeal, .round = true};
    interaction::Button& invite = interaction::AddButton(
        pad, "Mode", {.label = "I have a code", .size = modeLook.size, .color = modeLook.color, .round = true},
        {-0.065f, -0.24f, 0});
    interaction::Button& usePin = interaction::AddButton(
        pad, "Pin", {.label = "Use a PIN", .size = modeLook.size, .color = modeLook.color, .round = true},
        {-0.065f, -0.24f, 0});
    interaction::Button& clear = interaction::AddButton(
        pad, "Clear", {.label = "Clear", .size = {0.11f, 0.046f}, .round = true}, {0.105f, -0.24f, 0});
    // Both mode buttons call the same toggle, as only the one for the other mode is visible.
    invite.OnReleaseCallback.Add(&input, &PinInput::ToggleInviteMode);
    usePin.OnReleaseCallback.Add(&input, &PinInput::ToggleInviteMode);
    clear.OnReleaseCallback.Add(&input, &PinInput::ClearInput);
    // `OnDestroy` reaches the buttons through these nodes to remove the handlers added above.
    input.buttonInvite = invite.GetNode();
    input.buttonPin = usePin.GetNode();
    input.buttonClear = clear.GetNode();
    return input;
}

}  // namespace atrium::lobby
