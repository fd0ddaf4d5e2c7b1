/*
 * Connects a note's menu to the voice input manager, so that its text can be dictated or typed.
 * Button handlers only ask the manager to start or stop; the On... callbacks then change the
 * recording flag, the menu item and the key button's handler. Text arrives separately, through the
 * text page's change callback, and is passed to the note. While recording, the menu's close times
 * are replaced, and a timer stops the recording if nobody does.
 */
#include "tools/drawing/notes/StickyNoteSpeechInput.h"

#include "foundation/session/SessionManager.h"
#include "people/voice/input/InputManager.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::drawing {

using widgets::MenuViewItemAbstract;

namespace {

constexpr Color kTypingGreen{0, 1, 0, 1}, kIdleWhite{1, 1, 1, 1};
constexpr float kButtonLockSeconds = 0.5f;
// The key shared by CallAfter and CancelCalls; both must use the same one, or the recording timer
// could not be cancelled.
constexpr const char* kStopRecording = "StopRecording";

void Debug(std::string_view line) {
    if (session::SessionManager::IsDebug()) Log::Info("{}{}", StickyNoteSpeechInput::kLogPrefix, line);
}

}  // namespace

// Finds the parts by type and node name, with Search::All for the children. Where several nodes
// share a name, the last one found is kept; a part that is not found stays empty.
void StickyNoteSpeechInput::OnCreate() {
    _inputManager = voice::InputManager::Instance();
    _menuView = GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
    if (!buttonRecordingAbstract && buttonRecording)
        buttonRecordingAbstract = buttonRecording->GetNode().Get<MenuViewItemAbstract>();
    for (const Ref<graphics::TextRenderer>& text :
         GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All)) {
        if (text->GetNode().name == "Sticky Text Back") _textField = text;
    }
    for (const Ref<canvas::Button>& button : GetNode().GetAllInChildren<canvas::Button>(scene::Search::All)) {
        const std::string& name = button->GetNode().name;
        for (auto [wanted, slot] : {std::pair{"Start", &_buttonStart},
                                    {"Stop", &_buttonStop},
                                    {"Clear", &_buttonClear},
                                    {"Delete", &_buttonDelete},
                                    {"Undo", &_buttonUndo},
                                    {"Redo", &_buttonRedo},
                                    {"Key", &_buttonKeyEdit}}) {
            if (name == wanted) *slot = button;
        }
    }
    if (buttonRecording) buttonRecording->OnClick.Add(this, &StickyNoteSpeechInput::_toggleRecording);
}

void StickyNoteSpeechInput::OnEnable() {
    // A page that is already set is kept; one is made only when there is none.
    if (!textPage) textPage = std::make_shared<voice::TextPage>();
    textPage->PageChangedCallback.Add(this, &StickyNoteSpeechInput::TextPageChanged);
}

void StickyNoteSpeechInput::OnDisable() {
    // Removes only this object's handlers, while OnDestroy clears the callback for every listener.
    if (textPage) textPage->PageChangedCallback.RemoveAll(this);
}

void StickyNoteSpeechInput::OnDestroy() {
    if (textPage) textPage->PageChangedCallback.Clear();
}

Ref<voice::InputManager> StickyNoteSpeechInput::_manager() {
    // Looked up again as long as it is empty, since the manager may not have existed at OnCreate.
    // Callers still have to handle an empty result.
    if (!_inputManager) _inputManager = voice::InputManager::Instance();
    return _inputManager;
}

void StickyNoteSpeechInput::TextPageChanged(const std::string& newText) {
    if (const Ref<ToolSticky> note = Get<ToolSticky>()) note->TextUpdate(newText);
}

// The direction follows _recording, which changes only when a recording is reported started or
// stopped, not when it is requested. The short lock keeps a quick second press from sending the
// same request again before that report.
void StickyNoteSpeechInput::_toggleRecording() {
    if (_isButtonLocked) return;
    _isButtonLocked = true;
    if (_recording) {
        StopRecording();
    } else {
        if (buttonRecordingAbstract) buttonRecordingAbstract->Disable();
        StartRecording();
    }
    CallAfter("_unlockButton", kButtonLockSeconds, {this, &StickyNoteSpeechInput::_unlockButton});
}

// The page is cleared before the request, so a new recording does not continue the previous text.
void StickyNoteSpeechInput::StartRecording() {
    if (textPage) textPage->ClearPage();
    if (buttonRecordingAbstract) buttonRecordingAbstract->Disable();
    if (const Ref<voice::InputManager> manager = _manager()) manager->StartSpeechText(this);
}

void StickyNoteSpeechInput::StopRecording() {
    // Makes a late or repeated stop harmless, whether it comes from the button or the timer.
    if (!_recording) return;
    if (buttonRecordingAbstract) buttonRecordingAbstract->Disable();
    if (const Ref<voice::InputManager> manager = _manager()) manager->StopSpeechText(this);
}

void StickyNoteSpeechInput::OnRecordingStarted() {
    if (_menuView) {
        // Saved only if nothing is saved yet. With an autoCloseTime of 10, a second start before a
        // stop would otherwise save kRecordingCloseTime over the 10, and the menu would never get
        // its own value back.
        if (!_oldAutoCloseTime) {
            _oldAutoCloseTime = _menuView->autoCloseTime;
            _oldInteractionCloseTime = _menuView->noInteractionCloseTime;
        }
        _menuView->noInteractionCloseTime = _menuView->autoCloseTime = kRecordingCloseTime;
    }
    // A repeated start restarts the full time limit; without this the earlier timer would cut the
    // new recording short.
    CancelCalls(kStopRecording);
    CallAfter(kStopRecording, kMaxRecordingSeconds, {this, &StickyNoteSpeechInput::StopRecording});
    Debug("Recording Started");
    _recording = true;
    if (buttonRecordingAbstract) {
        // Undoes the Disable made when the start was requested, so the item can be pressed to
        // stop.
        buttonRecordingAbstract->Enable();
        buttonRecordingAbstract->SetState(MenuViewItemAbstract::StateEnum::Selected);
    }
}

void StickyNoteSpeechInput::OnRecordingStopped() {
    // Otherwise the timer of this recording could still fire and end a later one.
    CancelCalls(kStopRecording);
    if (buttonRecordingAbstract) buttonRecordingAbstract->Enable();
    Debug("Recording Stopped");
    // Cleared before OnStopped, so whatever runs there already sees the recording as over.
    _recording = false;
    if (buttonRecording && buttonRecordingAbstract)
        buttonRecordingAbstract->SetState(MenuViewItemAbstract::StateEnum::Normal);
    OnStopped();
    // A start that was refused stops too, without close times to give back.
    if (_menuView && _oldAutoCloseTime && _oldInteractionCloseTime) {
        _menuView->autoCloseTime = *_oldAutoCloseTime;
        _menuView->noInteractionCloseTime = *_oldInteractionCloseTime;
        _menuView->UpdateLastInteractionTime();
    }
    // Emptied so that the next start saves the menu's current times afresh, and a second stop
    // restores nothing.
    _oldAutoCloseTime.reset();
    _oldInteractionCloseTime.reset();
}

void StickyNoteSpeechInput::OnError(const std::string& message) {
    Log::Error("{}OnError: {}", kLogPrefix, message);
    if (!buttonRecordingAbstract) return;
    // The item was disabled for the start or the stop that failed: it must take the next press.
    buttonRecordingAbstract->Enable();
    buttonRecordingAbstract->SetState(MenuViewItemAbstract::StateEnum::Error);
}

void StickyNoteSpeechInput::StartTyping() {
    if (const Ref<voice::InputManager> manager = _manager()) manager->StartTyping(this);
}

void StickyNoteSpeechInput::StopTyping() {
    if (const Ref<voice::InputManager> manager = _manager()) manager->StopTyping(this);
}

// Swaps the key button's click from starting to stopping once typing has really begun;
// OnTypingStopped swaps it back. Removing one handler before adding the other keeps a single click
// from asking for both.
void StickyNoteSpeechInput::OnTypingStarted() {
    if (_buttonEditImage) _buttonEditImage->color = kTypingGreen;
    if (_buttonKeyEdit) {
        _buttonKeyEdit->OnClick.Remove(this, &StickyNoteSpeechInput::StartTyping);
        _buttonKeyEdit->OnClick.Add(this, &StickyNoteSpeechInput::StopTyping);
    }
}

void StickyNoteSpeechInput::OnTypingStopped() {
    if (_buttonEditImage) _buttonEditImage->color = kIdleWhite;
    if (_buttonKeyEdit) {
        _buttonKeyEdit->OnClick.Remove(this, &StickyNoteSpeechInput::StopTyping);
        _buttonKeyEdit->OnClick.Add(this, &StickyNoteSpeechInput::StartTyping);
    }
}

void StickyNoteSpeechInput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(buttonRecording, buttonStartRecording, buttonStopRecording, buttonRecordingAbstract,
                  _buttonStartImage, _buttonEditImage);
}

}  // namespace atrium::drawing
