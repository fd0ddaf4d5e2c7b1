/*
 * Turns key presses into text and command callbacks, and keeps the shift, caps lock and
 * special-group state that decides what the keys say. A press runs from KeyboardKey through
 * OnKeyPressed, which handles command codes first and looks up a label for the rest. The group
 * keys are also bound directly to their buttons by _bind, since shift needs the release as well as
 * the press. Changes of group or layout go to the layout controller, whose OnLayoutChanged comes
 * back to _refreshLabels.
 */
#include "tools/drawing/keyboard/KeyboardController.h"

#include "platform/base/Text.h"
#include "tools/drawing/keyboard/KeyboardKey.h"
#include "tools/drawing/keyboard/KeyboardLayoutController.h"
#include "tools/drawing/keyboard/VrKeyboardTarget.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::drawing {

void KeyboardController::OnCreate() {
    _layoutController = GetNode().GetInChildren<KeyboardLayoutController>(scene::Search::All);
    // The first keyboard created becomes the current one; a later one leaves it in place, and
    // OnDestroy clears the entry only if it is its own.
    if (!IRoomKeyboard::Current()) IRoomKeyboard::Current() = this;
}

void KeyboardController::OnDestroy() {
    if (IRoomKeyboard::Current().Get() == this) IRoomKeyboard::Current() = {};
}

void KeyboardController::OnStart() {
    for (const Ref<KeyboardKey>& key : GetNode().GetAllInChildren<KeyboardKey>(scene::Search::All)) {
        key->code = key->GetNode().name;
        // When two keys share a node name, the first found is kept. The second is neither
        // subscribed nor relabelled here.
        if (_keyDict.try_emplace(key->code, key).second) key->OnKeyPressed.Add(this, &KeyboardController::OnKeyPressed);
    }
    if (_layoutController) {
        // Subscribed before SetGroup, whose event then fills in the first labels. Hide comes last,
        // so that keys activated by their labels end up unpressable.
        _layoutController->OnLayoutChanged.Add(this, &KeyboardController::_refreshLabels);
        _layoutController->SetGroup(0);
    }
    Hide();
}

Ref<KeyboardKey> KeyboardController::KeyNamed(const std::string& name) const {
    const auto found = _keyDict.find(name);
    return found == _keyDict.end() ? Ref<KeyboardKey>() : found->second;
}

// Bindings of the keys that change groups.

void KeyboardController::OnEnable() {
    _bind(true);
}

void KeyboardController::OnDisable() {
    _bind(false);
}

void KeyboardController::_bind(bool on) {
    // Enabling twice must not add the callbacks twice, because a doubled shift toggle would cancel
    // itself out.
    if (on == _bound) return;
    _bound = on;
    auto buttonOf = [](const Ref<KeyboardKey>& key) -> interaction::ButtonBase* {
        if (!key) return nullptr;
        // The key may not have been enabled yet, so its button is looked up here.
        key->FindParts();
        return key->button.Get();
    };
    for (const Ref<KeyboardKey>& key : shiftButtons) {
        if (interaction::ButtonBase* button = buttonOf(key)) {
            if (on) {
                button->OnPressCallback.Add(this, &KeyboardController::_toggleShift);
                // Press and release both toggle, which makes shift act while held. With caps lock
                // on, the press goes from group 1 to 0 and the release back to 1, so held shift
                // gives the normal labels.
                button->OnReleaseCallback.Add(this, &KeyboardController::_toggleShift);
            } else {
                button->OnPressCallback.Remove(this, &KeyboardController::_toggleShift);
                button->OnReleaseCallback.Remove(this, &KeyboardController::_toggleShift);
            }
        }
    }
    for (const Ref<KeyboardKey>& key : specialCharacterButtons) {
        if (interaction::ButtonBase* button = buttonOf(key)) {
            if (on) {
                button->OnPressCallback.Add(this, &KeyboardController::_toggleSpecial);
            } else {
                button->OnPressCallback.Remove(this, &KeyboardController::_toggleSpecial);
            }
        }
    }
    if (interaction::ButtonBase* button = buttonOf(capslockButton)) {
        if (on) {
            button->OnPressCallback.Add(this, &KeyboardController::_toggleCapslock);
            button->OnReleaseCallback.Add(this, &KeyboardController::_toggleCapslockButtonState);
        } else {
            button->OnPressCallback.Remove(this, &KeyboardController::_toggleCapslock);
            button->OnReleaseCallback.Remove(this, &KeyboardController::_toggleCapslockButtonState);
        }
    }
}

bool KeyboardController::_layoutHeld() const {
    return layoutButton && layoutButton->IsPressed;
}

void KeyboardController::_toggleShift() {
    _isShiftSet = !_isShiftSet;
    // While a special group is active SetGroup ignores this, but _isShiftSet has still changed and
    // decides which group _toggleSpecial returns to.
    if (_layoutController) _layoutController->SetGroup(_isShiftSet ? 1 : 0);
}

void KeyboardController::_toggleCapslock() {
    if (_layoutHeld()) return;
    _isCapslockSet = !_isCapslockSet;
    _toggleShift();
}

void KeyboardController::_toggleCapslockButtonState() {
    if (_layoutHeld() || !_isCapslockSet || !capslockButton) return;
    // It stays lit while caps lock is on; the button sets its state after this callback, so the light waits a frame.
    CallAfter("capslockLit", 0, {this, [this] {
                                     // Tested again because caps lock may have been switched off
                                     // before the delayed call runs.
                                     if (_isCapslockSet && capslockButton && capslockButton->button)
                                         capslockButton->button->SetState(interaction::ButtonState::Selected);
                                 }});
}

void KeyboardController::_toggleSpecial() {
    if (_layoutHeld() || !_layoutController) return;
    _layoutController->ToggleGroup(_isShiftSet);
}

void KeyboardController::_refreshLabels() {
    if (!_layoutController) return;
    for (const auto& [name, key] : _keyDict) {
        // An empty label also makes an ordinary key unpressable, so keys missing from the active
        // group drop out here.
        if (key) key->SetLabel(_layoutController->GetKeyLabel(name));
    }
}

// Presses.

void KeyboardController::OnKeyPressed(const std::string& code) {
    // A held layout key blocks the others; its own code must pass, because IsPressed is already
    // set when this runs.
    if (_layoutHeld() && code != "ControlLeft") return;
    if (code == "ControlLeft") return _switchLayout();
    // The codes from here on are taken before the label lookup, or a key such as Enter would type
    // its caption as text.
    if (code == "Backspace") {
        Log::Info("Backspace");
        return DeletePressed();
    }
    if (code == "Enter") {
        Log::Info("Enter");
        KeyPressedCallback("\n");
        return EnterPressed();
    }
    if (code == "Tab") return TabPressed();
    if (code == "Input") return InputPressedCallback();
    if (code == "GoBack") return GoBackPressedCallback();
    if (code == "ClearUrl") return ClearUrlPressedCallback();
    if (code == "Close") return ClosePressed();
    if (code == "Fn") return Log::Info("Special Keys");
    if (code == "ShiftLeft" || code == "ShiftRight") return Log::Info("Shift");
    if (code == "AltRight") return Log::Info("Delete");
    for (const char* logged :
         {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "AltLeft", "CapsLock", "ControlRight"}) {
        if (code == logged) return Log::Info("{}", code);
    }
    // Space arrives here too, and in the built-in layouts its label is a single blank. A key
    // without a label reports an empty text and no character.
    const std::string label = _layoutController ? _layoutController->GetKeyLabel(code) : std::string();
    KeyPressedCallback(label);
    if (!label.empty()) KeyPressedCharCallback(Substring(label, 0, 1));
}

void KeyboardController::_switchLayout() {
    int held = 0;
    // The layout key counts itself, as it is marked pressed before the event: alone it gives 1,
    // with a letter held 2, and the switch is refused.
    for (const auto& [name, key] : _keyDict) held += key && key->IsPressed;
    if (held > 1) return Log::Error("only one key");
    if (!_layoutController) return;
    const std::string code = _layoutController->ToggleLanguageLayout();
    // Set after the switch, whose refresh of the labels would otherwise overwrite the language
    // code.
    if (spaceButton) spaceButton->SetLabel(code);
    Log::Info("Layout {}", code);
}

// Showing and hiding.

void KeyboardController::Show(Vec3 position, Vec3 eulerAngles) {
    GetNode().SetPosition(position);
    GetNode().SetRotation(Euler(eulerAngles));
    for (const auto& [name, key] : _keyDict) {
        if (key) key->Show();
    }
    isVisible = true;
}

void KeyboardController::Hide() {
    GetNode().SetPosition(kParked);
    GetNode().SetRotation({});
    for (const auto& [name, key] : _keyDict) {
        // Hiding a key also clears its IsPressed, so a key held at that moment does not block
        // later input through _layoutHeld or _switchLayout.
        if (key) key->Hide();
    }
    isVisible = false;
}

media::ITextPage& KeyboardController::TextPage() {
    // The target is added to the keyboard's node on first use and found there afterwards.
    return GetNode().GetOrAdd<VrKeyboardTarget>();
}

void KeyboardController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shiftButtons, specialCharacterButtons, capslockButton, tabButton, layoutButton, backspaceButton,
                  deleteButton, spaceButton, inputButton, goBackButton, clearUrlButton, closeButton);
}

}  // namespace atrium::drawing
