#pragma once

#include <map>

#include "platform/scene/Component.h"
#include "tools/media/webdisplay/RoomKeyboard.h"

namespace atrium::drawing {

class KeyboardKey;
class KeyboardLayoutController;

/// The in-world keyboard: its keys, shift and caps lock, the special-character groups and the layouts. It knows
/// nothing of pages; what a key means is reported through the callbacks, which the web views' binding sets.
/// Hidden, it waits below the floor with its keys neither drawn nor pressable.
class KeyboardController : public scene::Component, public media::IRoomKeyboard {
public:
    static constexpr Vec3 kParked{0, -20, 0};

    std::vector<Ref<KeyboardKey>> shiftButtons, specialCharacterButtons;
    Ref<KeyboardKey> capslockButton, tabButton, layoutButton, backspaceButton, deleteButton, spaceButton, inputButton,
        goBackButton, clearUrlButton, closeButton;
    /// The label of each ordinary key, and "\n" for Enter.
    Action<const std::string&> KeyPressedCallback;
    bool isVisible = false;

    void Show(Vec3 position, Vec3 eulerAngles);
    void Hide() override;
    media::ITextPage& TextPage() override;

    void OnKeyPressed(const std::string& code);
    Ref<KeyboardLayoutController> LayoutController() const { return _layoutController; }
    /// The key of that name; empty when there is none.
    Ref<KeyboardKey> KeyNamed(const std::string& name) const;
    bool IsShiftSet() const { return _isShiftSet; }
    bool IsCapslockSet() const { return _isCapslockSet; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _bind(bool on);
    bool _layoutHeld() const;
    void _refreshLabels();
    void _switchLayout();
    void _toggleShift();
    void _toggleCapslock();
    void _toggleCapslockButtonState();
    void _toggleSpecial();

    std::map<std::string, Ref<KeyboardKey>> _keyDict;
    Ref<KeyboardLayoutController> _layoutController;
    bool _isShiftSet = false;
    bool _isCapslockSet = false;
    bool _bound = false;
};

}  // namespace atrium::drawing
