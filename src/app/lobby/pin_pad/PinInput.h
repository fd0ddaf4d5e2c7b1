#pragma once

#include "app/lobby/login/IAuthenticationInput.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

enum class PinModeEnum { Pin, Invite, Pair, Override };

/// The keypad that the user logs in with, by hand or on the keyboard. It is hidden while someone is logged in.
class PinInput : public scene::Component, public IAuthenticationInput {
public:
    PinModeEnum pinMode = PinModeEnum::Pin;
    bool isVisible = false;
    /// Shown with the pad: the way in without an account, the connection panel's button, the device's status, and
    /// what keeps a teleport from landing behind the pad.
    Ref<scene::Node> trialButton, debugPanelButton, deviceStatus, teleportBlocker;

    /// True when the figure was taken. A PIN never has the same figure twice in a row, so that a finger may slide.
    bool AddFigure(char figure);
    void PressKey(scene::Node& key);
    void ToggleInviteMode();
    void ClearInput();
    void ShowUI();
    void HideUI();
    void ShowValidationResult(bool success) override;

private:
    void OnStart() override { _start(); }
    void OnUpdate() override;

    Task<> _start();
    scene::Node& _part(std::string_view name) const { return *GetNode().Find("Pad")->Find(name); }
    bool _takesCode() const { return pinMode == PinModeEnum::Invite || pinMode == PinModeEnum::Pair; }
    size_t _requiredLength() const;
    void _setPinMode(PinModeEnum mode);
    void _submit();
    void _showFigures();
    void _onAuthFailed(const std::string& errorMessage);
    void _onInviteFail(const std::string& errorMessage);
    void _showExtras(bool shown);

    std::string _userPut;
    std::optional<Vec3> _linePrevPosition;
    /// From the last figure until the pad is cleared.
    bool _isBusy = false;
};

/// Keeps teleports from landing on its colliders while it is enabled.
class TeleportBlocker : public scene::Component {
    void OnEnable() override;
    void OnDisable() override;
};

/// "PinPad", centred on the position. Its keys are "Pad/Keys/1" to "9".
PinInput& AddPinPad(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
