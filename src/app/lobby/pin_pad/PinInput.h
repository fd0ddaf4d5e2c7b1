#pragma once

#include "app/lobby/login/IAuthenticationInput.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace atrium::lobby {

/// One key of the pad. Its button's press offers its value.
class PinUiItem : public scene::Component {
public:
    Color defaultColor = kWhite, selectedColor = kWhite;
    /// Both show the value; either may be missing.
    Ref<graphics::TextRenderer> textLabel, textLabelB;
    Action<const std::string&> OnSelected;

    void SetValue(std::string value);
    const std::string& GetValue() const { return _value; }
    /// Grows a little and takes the selected colour.
    void Select();
    void Deslect();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(defaultColor, selectedColor, textLabel, textLabelB); }

private:
    void OnCreate() override;

    std::string _value;
    Ref<graphics::Renderer> _renderer;
};

/// What a keypad of codes does, whatever it looks like: it counts the figures against the length of its mode, and
/// hands a complete code to the login manager.
class PinInputAbstract : public scene::Component, public IAuthenticationInput {
public:
    enum class PinModeEnum { Pin, Invite, Pair, Override };

    scene::Template PinItemPrefab;
    /// A key for each, in the order of the grid.
    std::vector<std::string> AllowedOptions{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    /// The same figure twice in a row counts once, so that a finger may slide over a key.
    bool SingleClick = true;
    /// Kept only: the lengths come from the app's configuration.
    int FigureCount = 4;
    int Columns = 3;
    float Spacing = 0.3f;
    /// Figures count only while it is shown.
    bool isVisible = false;
    PinModeEnum defaultPinMode = PinModeEnum::Pin;
    PinModeEnum pinMode = PinModeEnum::Pin;
    /// After each check that got as far as the length: whether the figures may still make a code.
    Event<bool> OnValidateInput;

    virtual void AddFigure(const std::string& figure, Action<> onAccepted = {});
    virtual void BuildUI();
    virtual void ShowUI();
    virtual void HideUI();
    virtual void ClearInput();
    virtual void DisableInput() = 0;
    virtual void EnableInput() = 0;
    bool ValidateInput() override;
    void ShowValidationResult(bool success) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<std::string> _userPut;

private:
    size_t _requiredCount();
    void _placeStatusBox();
    void _onAuthFailed(const std::string& errorMessage);
    void _onInviteFail(const std::string& errorMessage);
};

using PinModeEnum = PinInputAbstract::PinModeEnum;

/// The keypad that the user logs in with, by hand or on the keyboard. It is hidden while someone is logged in.
class PinInput : public PinInputAbstract {
public:
    enum class Alignment { Center, TopLeft };

    /// A line from the key pressed before, and a selected look for the key pressed.
    bool connectPins = true, selectPins = true;
    /// A line; its colour is that of the lines.
    scene::Template PinLinePrefab;
    /// Shown with the pad: the way in without an account, the connection panel's button, the device's status, and
    /// what keeps a teleport from landing behind the pad.
    Ref<scene::Node> TrialButton, deviceStatus, debugPanelButton, teleportBlocker;
    /// The prompt of a PIN, and the three groups of a code.
    Ref<scene::Node> textPinInput, canvasInvite;
    Ref<graphics::TextRenderer> pinInput1, pinInput2, pinInput3;
    Ref<scene::Node> buttonInvite, buttonClear, buttonPin;
    Ref<graphics::TextRenderer> statusField;
    /// 2 s after a login that succeeded.
    Event<> OnSuccess;
    bool isInitialized = false;

    void ToggleInviteMode();
    void Success();

    void BuildUI() override;
    void ShowUI() override;
    void HideUI() override;
    void ClearInput() override;
    void DisableInput() override;
    void EnableInput() override;
    void ShowValidationResult(bool success) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _startCheck();
    void _setPinMode(PinModeEnum mode);
    void _connectPins(PinUiItem& key);
    void _updateInputField(bool valid);
    void _showExtras(bool shown);
    scene::Node& _pad() const { return *GetNode().Find("Pad"); }

    Alignment _align = Alignment::Center;
    /// Of the key pressed before; zero for none.
    Vec3 _linePrevPosition;
    /// Hidden since it was last shown.
    bool _isHeld = false;
};

/// Keeps teleports from landing on its colliders while it is enabled.
class TeleportBlocker : public scene::Component {
    void OnEnable() override;
    void OnDisable() override;
};

/// "PinPad", centred on the position. Its keys are "Pad/Keys/1" to "9".
PinInput& AddPinPad(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
