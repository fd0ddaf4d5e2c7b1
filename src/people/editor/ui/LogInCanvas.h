#pragma once

#include "foundation/model/config/AppConfig.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class SceneLoader;

/// The stand-alone editor's login: e-mail and password of the avatar back end; a success loads the editor.
class LogInCanvas : public scene::Component {
public:
    static Ref<LogInCanvas>& Instance();

    Ref<scene::Node> loginCanvasObj;
    Ref<canvas::TextInput> userNameInputField, passWordInputField;
    Ref<canvas::Text> errorMessageText;
    Ref<canvas::Toggle> rememberToggle, pwVisibleToggle;
    Ref<scene::Node> pwVisibleSprite, pwInvisibleSprite;
    Color errorColor{0.85f, 0.25f, 0.2f, 1}, successColor{0.2f, 0.7f, 0.45f, 1};
    Ref<canvas::Button> loginButton;
    /// Loads the editor after a login.
    Ref<SceneLoader> sceneLoader;

    /// The settings key that records a remembered login.
    static constexpr std::string_view kRememberKey = "AvatarEditorRememberLogin";

    void LoginButtonClick();
    void ToggleLoginCanvas(bool show);
    void OnToggleValueChanged(bool on);
    bool IsLoggingIn() const { return _loggingIn; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnQuit() override;
    Task<> _login(std::string user, std::string password);
    Task<> _restore();
    void _succeeded();
    /// Without remember-me, the token ends with the editor.
    void _forgetUnremembered() const;

    Task<> _running;
    bool _loggingIn = false;
};

/// Tab walks the login's controls, Return presses its button.
class LogInCanvasKeyActions : public scene::Component {
public:
    Ref<canvas::Button> enterButton;
    std::vector<Ref<canvas::Control>> fields;

    void ListFields(Fields& fields) override;

private:
    void OnUpdate() override;
    size_t _cursor = 0;
};

/// Picks the back end (the development branch) before a login.
class LoginDropDown : public scene::Component {
public:
    Ref<canvas::Dropdown> dropdown;

    void OnDropdownValueChanged(int index);

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
};

/// Places a configuration canvas in the VR editor's scene, hidden until something shows it.
class ConfigCanvas : public scene::Component {
private:
    void OnStart() override;
};

/// A button whose label is set by `Init`.
class ButtonElement : public scene::Component {
public:
    Ref<canvas::Text> nameText;
    Ref<canvas::Button> button;

    void Init(const std::string& label);

    void ListFields(Fields& fields) override;
};

}  // namespace atrium::editor
