/*
 * Signs the editor in to the avatar back end, either with a typed account or with the token kept
 * from an earlier run, and loads the editor on success. `_restore` runs at start and `_login` on a
 * button press; both keep their task in `_running` and meet in `_succeeded`, which stores or
 * clears the remember key. That key decides what happens to the token when the canvas is destroyed
 * or the program quits. The other components handle keyboard use of the form, the choice of back
 * end, the pose of a configuration canvas and a labelled button.
 */
#include "people/editor/ui/LogInCanvas.h"

#include "foundation/core/device/DeviceInfo.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "platform/base/Preferences.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/xr/Input.h"

namespace atrium::editor {

using avatar_api::AvatarApiFacade;

Ref<LogInCanvas>& LogInCanvas::Instance() {
    return Slot<Ref<LogInCanvas>>();
}

void LogInCanvas::OnCreate() {
    // The first instance takes the slot and a later one leaves it alone. `OnDestroy` empties it
    // only for the instance that holds it.
    if (!Instance()) Instance() = this;
    core::DeviceInfo::SetSystemDisplayFrequency(float(AppHandler::kTargetFrameRate));
    if (loginCanvasObj) loginCanvasObj->SetActive(true);
    if (errorMessageText) errorMessageText->text.clear();
}

void LogInCanvas::OnDestroy() {
    _forgetUnremembered();
    if (Instance() == this) Instance() = {};
}

void LogInCanvas::OnQuit() {
    _forgetUnremembered();
}

void LogInCanvas::_forgetUnremembered() const {
    Preferences& store = Preferences::Current();
    // Only the presence of the key counts, not its value, so forgetting a login means removing the
    // key; storing false would still keep the token.
    if (!store.Has(kRememberKey)) store.Remove(AvatarApiFacade::TokenSettingKey());
}

void LogInCanvas::OnEnable() {
    if (loginButton) loginButton->OnClick.Add(this, &LogInCanvas::LoginButtonClick);
    if (pwVisibleToggle) pwVisibleToggle->OnValueChanged.Add(this, &LogInCanvas::OnToggleValueChanged);
}

void LogInCanvas::OnDisable() {
    if (loginButton) loginButton->OnClick.Remove(this, &LogInCanvas::LoginButtonClick);
    if (pwVisibleToggle) pwVisibleToggle->OnValueChanged.Remove(this, &LogInCanvas::OnToggleValueChanged);
}

void LogInCanvas::OnStart() {
    _running = _restore();
}

Task<> LogInCanvas::_restore() {
    Preferences& store = Preferences::Current();
    const std::optional<std::string> token = AvatarApiFacade::StoredToken();
    // Both parts are needed: a key without a token has nothing to check, and a token without the
    // key was not meant to be reused.
    if (!store.Has(kRememberKey) || !token || token->empty()) co_return;
    _loggingIn = true;
    if (!AvatarApiFacade::IsInitialized()) AvatarApiFacade::Init();
    AvatarApiFacade::SetToken(*token);
    bool accepted = false;
    try {
        accepted = co_await AvatarApiFacade::ValidateToken();
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("The remembered login could not be checked: {}", failure.what());
    }
    // `accepted` stays false when the check throws, so a failed check and a refused token leave
    // the same way: the key goes, and on quit the token follows.
    _loggingIn = false;
    if (!accepted) {
        store.Remove(kRememberKey);
        co_return;
    }
    // The toggle must be on before `_succeeded` reads it, or the key that led here would be
    // removed again.
    if (rememberToggle) rememberToggle->SetOn(true, canvas::Notify::No);
    _succeeded();
}

void LogInCanvas::LoginButtonClick() {
    // A press while a login runs starts another; the editor's scene still comes once.
    _running = _login(userNameInputField ? userNameInputField->GetText() : "",
                      passWordInputField ? passWordInputField->GetText() : "");
}

// Both strings are taken by value, because the coroutine outlives the call that started it and
// must own them across the wait.
Task<> LogInCanvas::_login(std::string user, std::string password) {
    _loggingIn = true;
    if (errorMessageText) errorMessageText->text.clear();
    if (!AvatarApiFacade::IsInitialized()) AvatarApiFacade::Init();
    std::string answer;
    try {
        answer = co_await AvatarApiFacade::Login(std::move(user), std::move(password));
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception&) {
        answer = "Login failed";
    }
    _loggingIn = false;
    // An empty answer means success. Other text is shown under the fixed first line, so an
    // exception ends up as "E-Mail or passcode wrong!" followed by "Login failed".
    if (answer.empty()) {
        _succeeded();
        co_return;
    }
    if (errorMessageText) {
        errorMessageText->color = errorColor;
        errorMessageText->text = "E-Mail or passcode wrong!\n" + answer;
    }
}

void LogInCanvas::_succeeded() {
    if (errorMessageText) {
        errorMessageText->color = successColor;
        errorMessageText->text = "SUCCESS!";
    }
    Preferences& store = Preferences::Current();
    if (rememberToggle && rememberToggle->IsOn()) {
        store.Set(kRememberKey, true);
        ToggleLoginCanvas(false);
    } else {
        store.Remove(kRememberKey);
    }
    if (sceneLoader) sceneLoader->LoadEditor();
}

void LogInCanvas::ToggleLoginCanvas(bool show) {
    if (loginCanvasObj) loginCanvasObj->SetActive(show);
}

void LogInCanvas::OnToggleValueChanged(bool on) {
    if (pwVisibleSprite) pwVisibleSprite->SetActive(on);
    if (pwInvisibleSprite) pwInvisibleSprite->SetActive(!on);
    if (!passWordInputField) return;
    passWordInputField->kind = on ? canvas::InputKind::Password : canvas::InputKind::Any;
    passWordInputField->SetText(passWordInputField->GetText(), canvas::Notify::No);
}

void LogInCanvas::ListFields(Fields& fields) {
    ATRIUM_FIELDS(errorColor, successColor, sceneLoader);
}

void LogInCanvasKeyActions::OnUpdate() {
    const xr::Input& input = xr::Input::Current();
    if (input.WasPressed(xr::Key::Tab) && !fields.empty()) {
        // With three fields the third Tab leaves the cursor at 3, and the fourth wraps it to 0.
        // The test comes before the access, so a list that has become shorter is covered too. An
        // empty entry uses up one Tab without selecting anything.
        if (_cursor >= fields.size()) _cursor = 0;
        if (fields[_cursor]) fields[_cursor]->Select();
        ++_cursor;
    }
    if (input.WasPressed(xr::Key::Return) && enterButton) enterButton->OnClick();
}

void LogInCanvasKeyActions::ListFields(Fields&) {}

void LoginDropDown::OnEnable() {
    if (dropdown) dropdown->OnValueChanged.Add(this, &LoginDropDown::OnDropdownValueChanged);
}

void LoginDropDown::OnDisable() {
    if (dropdown) dropdown->OnValueChanged.Remove(this, &LoginDropDown::OnDropdownValueChanged);
}

void LoginDropDown::OnStart() {
    // The value comes from the configuration, so the change handler is kept out of it and does not
    // write the same branch back.
    if (dropdown) dropdown->SetValue(int(model::AppConfig::DevelopmentBranch()), canvas::Notify::No);
}

void LoginDropDown::OnDropdownValueChanged(int index) {
    // The option's index is used as the enum value, so the options must stand in the enum's order.
    // An index of -1, or one above `Localhost`, leaves the branch as it is.
    if (index < 0 || index > int(model::DevelopmentBranchEnum::Localhost)) return;
    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum(index));
}

void LoginDropDown::ListFields(Fields&) {}

void ConfigCanvas::OnStart() {
    GetNode().SetLocalPosition({-0.755f, 1, -4.9f});
    GetNode().SetLocalRotation(Euler(0, -159.441f, 0));
    // At this scale 500 canvas units measure one unit of the parent.
    GetNode().SetLocalScale(Vec3(0.002f));
    GetNode().SetActive(false);
}

void ButtonElement::Init(const std::string& label) {
    if (nameText) nameText->text = label;
}

void ButtonElement::ListFields(Fields&) {}

}  // namespace atrium::editor
