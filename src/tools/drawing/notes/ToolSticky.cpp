/*
 * Keeps one sticky note alike for everybody in the room: its text, colour, icon and deletion. A
 * change goes out as a call to all clients by way of the server, and the handler that receives it
 * alters the note, on the sender too; without a networked view the handler is called directly.
 * OnCreate finds the parts, wires buttons and menu, binds the calls and then applies the saved
 * config. A client that is not the master waits for the master's state and takes it once. Changes
 * of the surface go through _setSurface to both faces.
 */
#include "tools/drawing/notes/ToolSticky.h"

#include <utility>

#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/drawing/notes/StickyManager.h"
#include "tools/drawing/notes/StickyNoteSpeechInput.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/pictures/ITempMediaDisplay.h"
#include "world/interaction/buttons/Button.h"
#include "world/room/Connection.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::drawing {

using core::URPUtil;
using graphics::Texture;
using relay::Target;
using voice::dictation::TextResult;

namespace {

constexpr Color kRecordingRed{1, 0, 0, 1}, kErrorOrange{1, 0.7f, 0, 1};
constexpr float kButtonLockSeconds = 0.5f, kStopAfterSentenceSeconds = 1;
constexpr float kTextRenderingDelay = 0.2f, kRestoredRenderingMin = 0.5f, kRestoredRenderingMax = 2;
constexpr float kBlinkSeconds = 0.3f;
constexpr int kBlinks = 10;
constexpr const char* kStopRecording = "StopRecording";
constexpr const char* kTextRendering = "_updateStickyTextRendering";
/// Whether the detail albedo holds a picture that covers the face, rather than the paper's grain.
constexpr const char* kPictureShown = "_DetailPicture";

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

void Debug(std::string_view line) {
    if (IsDebugBuild()) Log::Info("{}", line);
}

/// A stored number comes back as any kind of number; anything else is none.
std::optional<double> NumberAt(const Value::Array& data, size_t index) {
    if (data.size() <= index || !data[index].IsNumber()) return std::nullopt;
    const double number = data[index].ToDouble();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// The range is tested before the cast, because casting a double that int cannot hold is undefined.
// A fraction is cut off: 2.0 and 2.9 both give 2. Missing, non-numeric or infinite entries give
// none, and the caller picks the default.
std::optional<int> IntAt(const Value::Array& data, size_t index) {
    const std::optional<double> number = NumberAt(data, index);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::string TextAt(const Value::Array& data, size_t index) {
    return data.size() > index && data[index].Is(Value::Kind::Text) ? data[index].AsText() : std::string();
}

TextResult MakeText(std::string id, std::string language, std::string text) {
    TextResult result;
    result.Id = std::move(id);
    result.Language = std::move(language);
    result.Text = std::move(text);
    return result;
}

Value TextOrNone(const std::string& text) {
    return text.empty() ? Value() : Value(text);
}

}  // namespace

void IconButton::Select() {
    if (iconButton) iconButton->SetStateSelected();
}

void IconButton::Deselect() {
    if (iconButton) iconButton->SetStateNormal();
}

ToolSticky::~ToolSticky() = default;

// True for a client that may apply saved state and speak for the note: the master, or anyone who
// is not in a room.
bool ToolSticky::_isMasterOrOffline() {
    return !room::Connection::IsConnectedJoined() || relay::Client::Current().IsMaster();
}

// Creation.

void ToolSticky::OnCreate() {
    StickyManager::RegisterSticky(*this);
    _findParts();
    if (stickyRenderer) {
        if (const auto material = stickyRenderer->SharedMaterial()) {
            // Remembered before _setIcon or a picture replaces it; ResetMaterialAlbedo puts it
            // back.
            _originalAlbedoTexture = material->GetTexture("_DetailAlbedoMap");
            material->SetKeyword("_DETAIL_MULX2", true);
        }
    }
    // Must exist before _wireButtons, which calls _setColor(0): without the batcher _setSurface
    // writes to this block without a test.
    if (!URPUtil::IsSrpBatcherEnabled()) _materialPropertyBlock = std::make_unique<graphics::PropertyBlock>();
    if (textField_Language) textField_Language->SetEnabled(false);
    _wireButtons();
    _wireMenu();
    _showSpeechLanguage();

    if (const Ref<relay::View> view = GetView()) {
        // The handlers are bound before the spawn data is read, because a master that restores a
        // text sends _publishNewText from within ParseInstantiationData and receives that call
        // itself.
        view->Bind("_setColor", this, &ToolSticky::_setColor);
        view->Bind("_setIcon", this, &ToolSticky::_setIcon);
        // An edit, from whoever made it: everybody takes the edits in the server's order. The master's state of the
        // note comes by `_stateAnswered`.
        view->Bind("_publishNewText", this,
                   [this](const std::string& id, const std::string& language, const std::string& text) {
                       // An edit may arrive before the master's answer. The mark tells
                       // _stateAnswered to leave the text alone and take icon and colour only.
                       if (_awaitsMaster) _newerTextThanTheMasters = true;
                       _publishNewText(id, language, text);
                   });
        view->Bind("_stateAsked", this, &ToolSticky::_stateAsked);
        view->Bind("_stateAnswered", this, &ToolSticky::_stateAnswered);
        view->Bind(kTextRendering, this, &ToolSticky::_updateStickyTextRendering);
        view->Bind("DeleteSticky", this, &ToolSticky::_deleteSticky);
        ParseInstantiationData(view->SpawnData());
        // The master's state of a note that comes with the room never arrives when the master goes before it
        // answered this client's entry: the next master is asked then.
        _awaitsMaster = room::Connection::IsConnectedJoined() && !relay::Client::Current().IsMaster();
    } else {
        ParseInstantiationData({});
    }
    _applyTextCulling();
}

void ToolSticky::_findParts() {
    _collider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    for (const Ref<graphics::MeshRenderer>& renderer :
         GetNode().GetAllInChildren<graphics::MeshRenderer>(scene::Search::All))
        _renderers.push_back(renderer);
    _texts = GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All);
    _parentContainer = Get<room::VRParentContainer>();
    _coverflowSpawner = GetNode().GetInChildren<media::CoverflowSpawner>(scene::Search::All);
    _menuView = GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
    _interactable = Get<toolkit::Interactable>();
    _stickyNoteSpeechInput = Get<StickyNoteSpeechInput>();
    if (!buttonRecording) buttonRecording = GetNode().GetInChildren<interaction::Button>(scene::Search::All);
}

// The colour and icon buttons carry their index into the calls, so a button's place in its list is
// the value that is sent and saved. Their earlier listeners are cleared first, as are the delete
// button's, so that a press does one thing.
void ToolSticky::_wireButtons() {
    // Without a dictation of its own, the record button drives the note's own speech path.
    if ((!_stickyNoteSpeechInput || !_stickyNoteSpeechInput->IsEnabled()) && buttonRecording)
        buttonRecording->OnClick.Add(this, &ToolSticky::_onRecordPressed);
    if (buttonBrowserScreenshotsAll) {
        buttonBrowserScreenshotsAll->OnClick.Add(
            this, [this] { _toggleMediaList(media::CoverflowSpawnerType::AllScreenShots, {}); });
    }
    if (buttonBrowserImagesAll) {
        buttonBrowserImagesAll->OnClick.Add(
            this, [this] { _toggleMediaList(media::CoverflowSpawnerType::GenericStorageImages, "images"); });
    }
    if (!_menuInitialized) {
        for (size_t i = 0; i < colorButtons.size(); ++i) {
            colorButtons[i].Init();
            if (const Ref<interaction::Button>& button = colorButtons[i].button) {
                button->OnClick.Clear();
                button->OnClick.Add(this, [this, i] { _chooseColor(int(i)); });
            }
        }
        for (size_t i = 0; i < iconButtons.size(); ++i) {
            iconButtons[i].Init();
            if (const Ref<interaction::Button>& button = iconButtons[i].button) {
                button->OnClick.Clear();
                button->OnClick.Add(this, [this, i] { _chooseIcon(int(i)); });
            }
        }
        _menuInitialized = true;
        // The first swatch is the default. A saved colour arrives later, through SetConfig, and
        // replaces it; during a session restore both wait in _deferred and are applied in this
        // same order.
        _setColor(0);
    }
    if (deleteButton) {
        deleteButton->OnClick.Clear();
        deleteButton->OnClick.Add(this, &ToolSticky::DeleteSticky);
    }
    if (menuButton && _menuView) menuButton->OnClick.Add(_menuView.Get(), [menu = _menuView] { menu->ToggleItems(); });
    if (_interactable) {
        _interactable->OnGrabbed.Add(this, &ToolSticky::_sendTextRendering);
        _interactable->OnReleased.Add(this, &ToolSticky::_sendTextRendering);
    }
}

void ToolSticky::_wireMenu() {
    if (!_menuView) return;
    _menuView->OnOpenCallback.Add(this, &ToolSticky::_onMenuOpened);
    _menuView->OnCloseCallback.Add(this, &ToolSticky::_onMenuClosed);
    if (editPanel) editPanel->SetActive(!_menuView->Hidden() && _menuView->showItemsOnStart);
}

void ToolSticky::_onMenuOpened() {
    if (textField_Language) textField_Language->SetEnabled(true);
    if (editPanel) editPanel->SetActive(true);
}

void ToolSticky::_onMenuClosed() {
    if (_stickyNoteSpeechInput && _stickyNoteSpeechInput->IsRecording()) _stickyNoteSpeechInput->StopRecording();
    if (textField_Language) textField_Language->SetEnabled(false);
    if (editPanel) editPanel->SetActive(false);
}

// Shows the part before the hyphen in capitals: "en-US" becomes EN. A code without a hyphen, such
// as "en", splits into one part and leaves the label as it was.
void ToolSticky::_showSpeechLanguage() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (!config || config->SpeechLanguage.empty() || !textField_Language) return;
    const std::vector<std::string> parts = Split(config->SpeechLanguage, "-");
    if (parts.size() > 1) textField_Language->text = ToUpper(parts.front());
}

void ToolSticky::_applyTextCulling() {
    // Each face's text is read from its own side only: from behind, the other face's text shows instead.
    for (const Ref<graphics::TextRenderer>& text : _texts) {
        if (!text->SharedMaterial()) text->SetMaterial(std::make_shared<graphics::Material>(graphics::shader::kText));
        text->OwnMaterial().SetCull(graphics::Cull::Back);
    }
}

void ToolSticky::OnDestroy() {
    Debug("Destroy sticky");
    StickyManager::UnregisterSticky(*this);
}

// Buttons.

void ToolSticky::_onRecordPressed() {
    // Swallows a double press: for 0.5 s after a press the button is locked, so one at 0.2 s
    // neither stops nor restarts the recording.
    if (_isButtonLocked) return;
    Debug("Record");
    _isButtonLocked = true;
    _recording ? StopRecording() : StartRecording();
    CallAfter("_unlockButton", kButtonLockSeconds, {this, &ToolSticky::_unlockButton});
}

// Works as a toggle per type: pressing Images while the images are open hides them, while pressing
// Screenshots shows that list instead. _currentCoverflowType keeps its value after hiding, so
// whether a list is attached has to be asked too.
void ToolSticky::_toggleMediaList(int type, const std::string& path) {
    if (!_coverflowSpawner) return;
    if (_coverflowSpawner->IsMediaListAttached() && _currentCoverflowType == type) {
        _coverflowSpawner->HideMediaList();
        return;
    }
    _coverflowSpawner->ShowMediaList(type, GetNode().GetInParents<media::ITempMediaDisplay>(scene::Search::All), path);
    _currentCoverflowType = type;
}

// In a room the choice is applied by the call that comes back from the server, on the sender as
// well. Two users who press at the same moment thus end with the same colour.
void ToolSticky::_chooseColor(int index) {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return _setColor(index);
    view->Call(Target::AllViaServer, "_setColor", index);
}

void ToolSticky::_chooseIcon(int index) {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return _setIcon(index);
    view->Call(Target::AllViaServer, "_setIcon", index);
}

// Carries no text: each client lays out what it has. The order among clients does not matter for
// that, so the call uses Target::All, not AllViaServer.
void ToolSticky::_sendTextRendering() {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return _updateStickyTextRendering();
    view->Call(Target::All, kTextRendering);
}

// Colour and icon.

bool ToolSticky::_afterRestore(void (ToolSticky::*apply)(int), int index) {
    // Answers whether the caller may go on now. While a session is still spawning its objects the
    // call is queued instead and false comes back; _setColor and _setIcon then return without
    // touching the note.
    session::RestoreState& restore = session::RestoreState::Current();
    if (!tooling::SessionStore::Instance() || restore.isSpawningFinished) return true;
    if (_deferred.empty()) {
        restore.OnSessionRestored.Add(this, [this] {
            std::vector<std::pair<void (ToolSticky::*)(int), int>> waiting;
            // The queue is emptied before the calls run, because they pass through _afterRestore
            // again and could add to the list being walked.
            std::swap(waiting, _deferred);
            for (const auto& [call, index] : waiting) (this->*call)(index);
        });
    }
    _deferred.emplace_back(apply, index);
    return false;
}

// An index without a swatch, such as -1, or 4 with four swatches, changes nothing. activeColor
// follows only when the colour is applied, so a queued choice does not show in it yet.
void ToolSticky::_setColor(int index) {
    if (!_afterRestore(&ToolSticky::_setColor, index)) return;
    if (index < 0 || size_t(index) >= colorButtons.size()) return;
    for (widgets::ColorSwatchButton& button : colorButtons) {
        if (button.swatchButton) button.Deselect();
    }
    if (colorButtons[size_t(index)].swatchButton) colorButtons[size_t(index)].Select();
    activeColor = index;
    _setSurface("_BaseColor", colorButtons[size_t(index)].color);
}

// Choosing the active icon again removes it. With icon 2 active, 2 leads to -1 and a black mask,
// while 1 replaces it; -1, the saved value for none, takes the same way out.
void ToolSticky::_setIcon(int index) {
    if (!_afterRestore(&ToolSticky::_setIcon, index)) return;
    for (IconButton& button : iconButtons) button.Deselect();
    const bool chosen = index != activeIcon && index >= 0 && size_t(index) < iconButtons.size();
    if (chosen) {
        iconButtons[size_t(index)].Select();
        activeIcon = index;
    } else {
        activeIcon = -1;
    }
    const std::shared_ptr<Texture> icon = chosen ? iconButtons[size_t(index)].iconDefault : nullptr;
    _setSurface("_DetailMask", icon ? icon : Texture::Black());
    _setSurface("_DetailAlbedoMap", icon ? icon : URPUtil::IsSrpBatcherEnabled() ? Texture::Black() : Texture::Grey());
}

// The surface's material.

void ToolSticky::_setSurface(std::string_view property, graphics::PropertyValue value) {
    // Writes a value to both faces and skips a missing one. With the batcher it goes into each
    // renderer's own material; without it, into each renderer's property block, and
    // _materialPropertyBlock keeps a copy.
    for (const Ref<graphics::MeshRenderer>& renderer : {stickyRenderer, stickyRendererLow}) {
        if (!renderer) continue;
        if (URPUtil::IsSrpBatcherEnabled()) {
            renderer->OwnMaterial().Set(property, value);
        } else {
            _materialPropertyBlock->Set(property, value);
            renderer->EditPropertyBlock().Set(property, value);
        }
    }
}

void ToolSticky::SetMaterialAlbedo(std::shared_ptr<Texture> texture) {
    _setSurface("_DetailAlbedoMap", std::move(texture));
    _setSurface(kPictureShown, 1.f);
}

void ToolSticky::ResetMaterialAlbedo() {
    _setSurface("_DetailAlbedoMap", _originalAlbedoTexture);
    _setSurface(kPictureShown, 0.f);
}

void ToolSticky::AdjustAspectRatio(float ratioX, float ratioY, float offsetX, float offsetY) {
    _setSurface("_MainTex_ST", Vec4(ratioX, ratioY, offsetX, offsetY));
}

// Text.

void ToolSticky::TextUpdate(const std::string& text) {
    // A note without data gets a fresh record here, so a text can be sent before any dictation
    // result has come. In a room the fields on the note change when _publishNewText comes back, on
    // the sender as on the others.
    if (!_currentData) _currentData.emplace();
    _currentData->Text = text;
    Debug("Sticky: set text: " + text);
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked())
        return _publishNewText(_currentData->Id, _currentData->Language, _currentData->Text);
    view->CallSealed(Target::AllViaServer, "_publishNewText", _currentData->Id, _currentData->Language,
                     _currentData->Text);
}

// Sends the result to everybody, whereas UpdateText shows a preview on this client alone. With
// stopRecordAfterSentence the stop follows 1 s later.
void ToolSticky::SetText(const TextResult& textNode) {
    Debug(textNode.Text);
    _currentData = textNode;
    TextUpdate(textNode.Text);
    if (stopRecordAfterSentence && _recording)
        CallAfter(kStopRecording, kStopAfterSentenceSeconds, {this, &ToolSticky::StopRecording});
}

void ToolSticky::UpdateText(const TextResult& textNode) {
    _currentData = textNode;
    _showText(textNode.Text);
    Debug("Sticky: preview text: " + textNode.Text);
}

void ToolSticky::_publishNewText(const std::string& id, const std::string& language, const std::string& text) {
    Debug("Sticky: Receive new text: " + text);
    _currentData = MakeText(id, language, text);
    _showText(text);
    _scheduleTextRendering(kTextRenderingDelay);
}

void ToolSticky::_showText(const std::string& text) {
    for (const Ref<graphics::TextRenderer>& field : {textField_A, textField_B}) {
        if (field) field->text = text;
    }
}

// Cancelling first leaves one pending layout however fast the edits come: edits at 0 and 0.1 s
// lead to a single one at 0.3 s.
void ToolSticky::_scheduleTextRendering(float seconds) {
    CancelCalls(kTextRendering);
    CallAfter(kTextRendering, seconds, {this, &ToolSticky::_updateStickyTextRendering});
}

// An empty field is switched off and a filled one on. This is what first shows a text, since
// BuildStickyNote makes the fields switched off.
void ToolSticky::_updateStickyTextRendering() {
    for (const Ref<graphics::TextRenderer>& field : {textField_A, textField_B}) {
        if (!field) continue;
        field->SetEnabled(!field->text.empty());
        (void)field->Layout();
    }
}

// The note's own speech path.

void ToolSticky::StartRecording() {
    if (!_inputManager) _inputManager = voice::dictation::InputManager::Instance();
    if (_inputManager && _inputManager->StartSpeechText(*this)) {
        _recording = true;
        Debug("----- Sticky start recording");
    } else {
        Debug("----- Sticky start recording failed");
    }
}

// Cancels the delayed stop of SetText first, which could otherwise hit a recording started in the
// meantime. With a dictation component the stop is passed to it, and the note's own manager is not
// asked.
void ToolSticky::StopRecording() {
    CancelCalls(kStopRecording);
    if (_isDeleting) return;
    if (_stickyNoteSpeechInput) return _stickyNoteSpeechInput->StopRecording();
    if (!_inputManager) _inputManager = voice::dictation::InputManager::Instance();
    if (_inputManager) _inputManager->StopSpeechText(*this);
}

void ToolSticky::OnRecordingStarted() {
    if (!buttonRecording) return;
    if (const auto renderer = buttonRecording->GetNode().Get<graphics::Renderer>()) {
        renderer->EditPropertyBlock().SetTexture(graphics::kMainTexture, buttonStartRecording);
        renderer->SetColor(kRecordingRed);
    }
}

// Has two uses. Normally it resets the button and the flag; during a deletion it is the
// dictation's OnStopped listener and carries out the removal that _deleteSticky put off.
void ToolSticky::OnRecordingStopped() {
    if (_isDeleting) {
        Log::Info("Recording stopped. Now delete sticky");
        Run(_removeForAll());
        return;
    }
    if (buttonRecording) {
        if (const auto renderer = buttonRecording->GetNode().Get<graphics::Renderer>()) {
            renderer->EditPropertyBlock().SetTexture(graphics::kMainTexture, buttonStartRecording);
            renderer->SetColor(kWhite);
        }
    }
    _recording = false;
}

void ToolSticky::OnError(const std::string& message) {
    Log::Info("----- Sticky error");
    Run(_blinkError());
    StopRecording();
}

// Ten blinks of 0.3 s, about 3 s in all, each fading from the present colour to orange and then
// jumping to white.
Task<> ToolSticky::_blinkError() {
    // The number marks this run. A further error raises _blinks, and the older run ends at its
    // next comparison, so two runs do not fight over the colour.
    const int blink = ++_blinks;
    const Ref<graphics::Renderer> renderer =
        buttonRecording ? buttonRecording->GetNode().Get<graphics::Renderer>() : Ref<graphics::Renderer>();
    if (!renderer) co_return;
    renderer->EditPropertyBlock().SetTexture(graphics::kMainTexture, buttonStopRecording);
    for (int i = 0; i < kBlinks; ++i) {
        const double start = Time::Now();
        const Color from = renderer->GetColor();
        while (Time::Now() - start < kBlinkSeconds) {
            if (blink != _blinks) co_return;
            renderer->SetColor(Lerp(from, kErrorOrange, float((Time::Now() - start) / kBlinkSeconds)));
            co_await NextFrame();
        }
        renderer->SetColor(kWhite);
    }
    renderer->SetColor(kWhite);
}

// Deleting.

void ToolSticky::DeleteSticky() {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return _deleteSticky();
    view->Call(Target::AllViaServer, "DeleteSticky");
}

// A dictation in progress is ended first, and OnRecordingStopped then starts the removal. Further
// requests in the meantime return at _isDeleting.
void ToolSticky::_deleteSticky() {
    Debug("Start Deleting");
    if (_isDeleting) return;
    if (_stickyNoteSpeechInput && _stickyNoteSpeechInput->IsRecording()) {
        Debug("Delay deleting until recording is stopped");
        _stickyNoteSpeechInput->OnStopped.Add(this, &ToolSticky::OnRecordingStopped);
        StopRecording();
        // Set after the stop, because StopRecording returns at once while this is set and the
        // dictation would go on.
        _isDeleting = true;
        return;
    }
    Run(_removeForAll());
}

// Runs on the clients that got the call, yet the master alone has the view taken out of the room.
// The owner or the master also drops the buffered calls, so that late joiners do not receive calls
// for a note that is gone. Without a network the node is simply destroyed.
Task<> ToolSticky::_removeForAll() {
    if (_isRemoving) co_return;
    _isRemoving = true;
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) {
        GetNode().Destroy();
        co_return;
    }
    relay::Client& client = relay::Client::Current();
    if (view->AmOwner() || client.IsMaster()) view->RemoveBufferedCalls();
    if (!client.IsMaster()) co_return;
    const Ref<tooling::ToolManager> manager = tooling::ToolManager::Instance();
    // The removal is the manager's: it goes on should this note's routines stop while the views change hands.
    if (manager) manager->KillPhotonObject(view);
}

// Room news.

void ToolSticky::OnPlayerEnteredRoom(relay::Player& player) {
    if (relay::Client::Current().IsMaster()) _bringUpToDate(player);
}

void ToolSticky::_bringUpToDate(relay::Player& player) {
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return;
    if (IsDebugBuild()) {
        Log::Info("Sticky: Update sticky values for new client icon:{}  color:{}   text:{}", activeIcon, activeColor,
                  _currentData ? _currentData->Text : "no data");
    }
    // The state as this client knows it, which the newcomer takes only while this is still the master, and only
    // once: a master that stood still as the newcomer came tells it late, after the next master's state and the
    // edits since.
    view->CallSealed(
        player, "_stateAnswered", activeIcon, activeColor, _currentData ? _currentData->Id : std::string("0"),
        _currentData ? _currentData->Language : std::string("De"), _currentData ? _currentData->Text : std::string());
}

bool ToolSticky::_isFromMaster(const relay::MessageInfo& info) {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    return room && info.senderActor == room->MasterActor();
}

void ToolSticky::OnMasterClientSwitched(relay::Player& master) {
    // The old master may have gone before it told this client how the note stands.
    const Ref<relay::View> view = GetView();
    if (!_awaitsMaster || !view || !view->IsNetworked()) return;
    // As the new master this client has nobody left to ask: its own state is now the one that
    // others get.
    if (relay::Client::Current().IsMaster()) {
        _awaitsMaster = false;
        return;
    }
    view->Call(Target::Master, "_stateAsked");
}

void ToolSticky::_stateAsked(const relay::MessageInfo& info) {
    // The role may have moved on while the question was under way; the asker asks again when it
    // learns of the next master.
    if (!relay::Client::Current().IsMaster() || !info.sender) return;
    const Ref<relay::View> view = GetView();
    if (!view || !view->IsNetworked()) return;
    view->CallSealed(
        *info.sender, "_stateAnswered", activeIcon, activeColor, _currentData ? _currentData->Id : std::string("0"),
        _currentData ? _currentData->Language : std::string("De"), _currentData ? _currentData->Text : std::string());
}

// Accepted from the present master and only while awaited, so a late or repeated answer cannot
// undo later changes.
void ToolSticky::_stateAnswered(int icon, int color, const std::string& id, const std::string& language,
                                const std::string& text, const relay::MessageInfo& info) {
    if (!_isFromMaster(info) || !_awaitsMaster) return;
    _awaitsMaster = false;
    const bool newer = _newerTextThanTheMasters;
    // _setIcon would take an equal icon as a second choice and remove it: with 2 on both sides the
    // note would end with -1. _setColor has no such toggle and needs no test.
    if (icon != activeIcon) _setIcon(icon);
    _setColor(color);
    if (!newer) _publishNewText(id, language, text);
}

// An owner who leaves must not leave the note without one: the master takes the view over first
// and then gives it to the room. Notes owned by others stay as they are.
void ToolSticky::OnPlayerLeftRoom(relay::Player& player) {
    if (!relay::Client::Current().IsMaster()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->OwnerActor() != player.ActorNumber()) return;
    Debug("Transfer sticky owner to root");
    view->RequestOwnership();
    view->TransferOwnership(relay::kRoomActor);
}

// Showing and hiding, for the parenting.

void ToolSticky::Disable() {
    if (!_isEnabled) return;
    if (_menuView) _menuView->GetNode().SetActive(false);
    if (_collider) _collider->SetEnabled(false);
    for (const Ref<graphics::Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(false);
    }
    _isEnabled = false;
}

void ToolSticky::Enable() {
    if (_isEnabled) return;
    if (_menuView) _menuView->GetNode().SetActive(true);
    if (_collider) _collider->SetEnabled(true);
    for (const Ref<graphics::Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(true);
    }
    _isEnabled = true;
}

// Configuration.

void ToolSticky::ParseInstantiationData(const Value::Array& data) {
    if (data.empty()) return _updateStickyTextRendering();
    constexpr size_t kConfig = tooling::ToolManager::kConfigIndex, kParent = tooling::ToolManager::kParentIndex;
    SetConfig(data.size() > kConfig && data[kConfig].Is(Value::Kind::Array) ? data[kConfig].AsArray() : Value::Array());
    // What follows concerns the parent, which is attached by the master or outside a room; other
    // clients stop here with the config applied.
    if (room::Connection::IsConnectedJoined() && !relay::Client::Current().IsMaster()) return;
    if (data.size() < kConfigSize || !data[kParent].Is(Value::Kind::Text)) return;
    try {
        model::ParentInfo parent = FromJson<model::ParentInfo>(data[kParent].AsText());
        if (parent.parentId != room::VRParentContainer::kNoParent && !parent.parentName.empty())
            Run(_parent(std::move(parent)));
    } catch (const ValueError& error) {
        Log::Error("A sticky note's parent cannot be read: {}", error.what());
    }
}

// Takes the parent by value, since the coroutine may go on after the caller's local variable is
// gone.
Task<> ToolSticky::_parent(model::ParentInfo parent) {
    if (_parentContainer)
        co_await _parentContainer->AttachAsSaved(std::move(parent), model::VRParentObjectType::Sticky);
}

// Reads the places that GetConfig writes: 0 scale, 1 icon, 2 colour, 3 id, 4 language, 5 text. The
// two must change together, and sessions already saved keep the old order.
void ToolSticky::SetConfig(const Value::Array& configData) {
    if (configData.empty()) return;
    // A scale that is missing, zero, negative or a million and more is ignored, and the note keeps
    // the size it has; zero would make it vanish.
    if (const std::optional<double> scale = NumberAt(configData, 0); scale && *scale > 0 && *scale < 1e6)
        GetNode().SetLocalScale(Vec3(float(*scale)));
    const int icon = IntAt(configData, 1).value_or(-1), color = IntAt(configData, 2).value_or(0);
    const std::string text = TextAt(configData, 5);
    if (_isMasterOrOffline()) {
        _setIcon(icon);
        _setColor(color);
    }
    if (!text.empty()) {
        // Only the master speaks for the room: another client that builds the note shows the saved text until the
        // master's current one arrives, and would otherwise overwrite it for everybody.
        if (_isMasterOrOffline()) {
            TextUpdate(text);
        } else if (!_currentData) {
            _currentData = MakeText(TextAt(configData, 3), TextAt(configData, 4), text);
            _showText(text);
        }
    }
    _scheduleTextRendering(Random::Current().Range(kRestoredRenderingMin, kRestoredRenderingMax));
}

// The scale is a single number, taken from x, so it describes a note that is scaled evenly. Empty
// texts are written as none, which TextAt reads back as empty, and the last place is none in each
// case.
Value ToolSticky::GetConfig() const {
    return Value::Array{GetNode().LossyScale().x,
                        activeIcon,
                        activeColor,
                        _currentData ? TextOrNone(_currentData->Id) : Value(),
                        _currentData ? TextOrNone(_currentData->Language) : Value(),
                        _currentData ? TextOrNone(_currentData->Text) : Value(),
                        Value()};
}

void ToolSticky::ListFields(Fields& fields) {
    ATRIUM_FIELDS(textField_A, textField_B, textField_Language, buttonRecording, deleteButton, buttonStartRecording,
                  buttonStopRecording, menuTransform, menuButton, stickyRenderer, stickyRendererLow, colorButtons,
                  iconButtons, buttonBrowserScreenshotsAll, buttonBrowserImagesAll, editPanel, stopRecordAfterSentence,
                  activeColor, activeIcon);
}

}  // namespace atrium::drawing
