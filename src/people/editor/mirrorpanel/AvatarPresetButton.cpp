/*
 * Runs the buttons of the saved-look lists. Init gives a button its look, registers it with the
 * container above, marks it if it is current and starts fetching its preview; clicks then start
 * tasks that load, reset or delete the look through AvatarApiHandler, JsonHandler or AppHandler.
 * Marks are kept in two places, each button's isActive and the container's activeButton, and
 * ToggleOffButtons brings the buttons in line with the container. Events from AvatarApiHandler
 * make buttons check their mark again or refresh their picture after a save.
 */
#include "people/editor/mirrorpanel/AvatarPresetButton.h"

#include "foundation/api/ApiV2.h"
#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::editor {

namespace {

std::shared_ptr<graphics::Texture> RedPlaceholder() {
    return std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, Color(1, 0, 0, 1)), false);
}

void Show(const Ref<interaction::Button>& button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

}  // namespace

void AvatarPresetButton::OnCreate() {
    _findContainer();
    if (selectionImg) selectionImg->SetActive(false);
    if (presetCategory == AvatarPresetButtonMode::Identity) Show(trashButton, false);
}

void AvatarPresetButton::OnStart() {
    Show(resetButton, false);
    Show(updateButton, false);
    // These two listeners stay until OnDestroy, so a disabled button still learns which identity
    // is current. The update listeners added in OnEnable last only while the button is enabled.
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnCurrentLoaded.Add(this, &AvatarPresetButton::_checkButtonState);
        api->OnIdentityCurrent.Add(this, &AvatarPresetButton::_onIdentityCurrent);
    }
}

void AvatarPresetButton::OnEnable() {
    // The button may have been created before it was placed under a container, so the search is
    // repeated while none is known.
    if (!_avatarPresetButtonContainer) _findContainer();
    _listenToButtons(true);
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnUpdateIdentity.Add(this, &AvatarPresetButton::_onUpdateIdentity);
        api->OnUpdateStyle.Add(this, &AvatarPresetButton::_onUpdateStyle);
    }
}

void AvatarPresetButton::OnDisable() {
    _listenToButtons(false);
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnUpdateIdentity.Remove(this, &AvatarPresetButton::_onUpdateIdentity);
        api->OnUpdateStyle.Remove(this, &AvatarPresetButton::_onUpdateStyle);
    }
}

void AvatarPresetButton::OnDestroy() {
    // Removes every entry for this button, including the repeats that several Init calls leave in
    // the list.
    if (_avatarPresetButtonContainer)
        std::erase(_avatarPresetButtonContainer->buttonList, Ref<AvatarPresetButton>(this));
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnCurrentLoaded.Remove(this, &AvatarPresetButton::_checkButtonState);
        api->OnIdentityCurrent.Remove(this, &AvatarPresetButton::_onIdentityCurrent);
    }
    // Tells a preview download that is still running not to touch the picture any more;
    // _loadPreview tests it after its wait.
    _isDestroyed = true;
}

// One table serves both directions, so whatever OnEnable wires OnDisable unwires with the same
// method.
void AvatarPresetButton::_listenToButtons(bool listen) {
    const std::pair<const Button*, void (AvatarPresetButton::*)()> wiring[] = {
        {&trashButton, &AvatarPresetButton::_onTrashButtonClick},
        {&avatarButton, &AvatarPresetButton::_onAvatarButtonClick},
        {&resetButton, &AvatarPresetButton::_onResetButtonClick}};
    for (auto [button, method] : wiring) WireRelease(*button, {this, method}, listen);
}

void AvatarPresetButton::_findContainer() {
    _avatarPresetButtonContainer = GetNode().GetInParents<AvatarPresetButtonContainer>(scene::Search::All);
}

void AvatarPresetButton::Init(const model::AvatarPreset& avatarPreset, AvatarPresetButtonMode mode) {
    if (!_avatarPresetButtonContainer) _findContainer();
    preset = avatarPreset;
    presetCategory = mode;
    if (mode == AvatarPresetButtonMode::Style) Show(resetButton, false);
    // Without a container the button keeps its look and mode but is neither listed nor marked, and
    // no preview is fetched.
    if (!_avatarPresetButtonContainer) return;
    _avatarPresetButtonContainer->buttonList.push_back(this);
    _checkButtonState();
    _preview = _loadPreview(preset);
    Show(trashButton, mode != AvatarPresetButtonMode::Identity);
}

// Does not register with the container or download anything; the first argument is not used.
void AvatarPresetButton::InitPreset(const std::string&, std::shared_ptr<graphics::Texture> valueImg,
                                    AvatarPresetButtonMode mode, const model::AvatarPreset& deserializeObject) {
    preset = deserializeObject;
    ShowPreview(std::move(valueImg));
    presetCategory = mode;
}

void AvatarPresetButton::ToggleSelectionGraphic(bool isOn) {
    if (selectionImg) selectionImg->SetActive(isOn);
    isActive = isOn;
    // Reset is offered only on the marked identity, so losing the mark hides it too.
    Show(resetButton, isOn && presetCategory == AvatarPresetButtonMode::Identity);
}

void AvatarPresetButton::ShowPreview(std::shared_ptr<graphics::Texture> texture) {
    // Stored before the quad is checked, so ShownPreview answers even when there is no quad to
    // draw on.
    _shown = texture ? std::move(texture) : RedPlaceholder();
    if (!avatarImg) return;
    avatarImg->EditPropertyBlock().SetTexture(graphics::kMainTexture, _shown);
    avatarImg->SetEnabled(true);
}

// Only ever sets the mark. Taking it from the previous button is the container's work, through
// ToggleOffButtons.
void AvatarPresetButton::_checkButtonState() {
    if (presetCategory != AvatarPresetButtonMode::Identity) return;
    const Ref<JsonHandler>& json = JsonHandler::Instance();
    if (!json) return;
    const std::string& identity = json->currentAvatarIdentityObj.uid;
    // An identity that has no uid yet is the edited look's.
    if ((!identity.empty() && identity == preset.uid) ||
        (identity.empty() && !preset.uid.empty() && preset.uid == json->currentAvatarObj.uid))
        ToggleSelectionGraphic(true);
}

// The look is taken by value because the coroutine goes on after its caller has returned, and
// preset may be replaced by another Init meanwhile.
Task<> AvatarPresetButton::_loadPreview(model::AvatarPreset look) {
    if (look.previewUrl.empty()) {
        Log::Error("Warning! Empty texture url provided");
        ShowPreview({});
        co_return;
    }
    std::shared_ptr<graphics::Texture> texture = co_await api::ApiV2::GetStorageImage(
        look.previewUrl, -1, api::ImageCompressionEnum::none, std::to_string(look.lastModified));
    if (_isDestroyed) co_return;
    ShowPreview(std::move(texture));
}

void AvatarPresetButton::_onAvatarButtonClick() {
    if (_avatarPresetButtonContainer) {
        // All marks go off before loading starts. An identity gets its mark back when an event
        // makes _checkButtonState find it current.
        _avatarPresetButtonContainer->activeButton = {};
        _avatarPresetButtonContainer->ToggleOffButtons();
    }
    _press = _loadAvatarPreset(preset, presetCategory);
}

Task<> AvatarPresetButton::_loadAvatarPreset(model::AvatarPreset look, AvatarPresetButtonMode mode) {
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    const Ref<JsonHandler> json = JsonHandler::Instance();
    switch (mode) {
        case AvatarPresetButtonMode::Preset: {
            // A local preset is converted first, and the converted look is what both the avatar
            // and, outside VR, the save panel receive.
            model::AvatarPreset converted = avatar_api::AvatarConverter::ConvertAvatar(look);
            if (const Ref<AppHandler>& app = AppHandler::Instance()) {
                app->LoadAvatarPrefab(converted);
                if (!app->isVrMode && UiHandler::Instance())
                    UiHandler::Instance()->ApplySavedDataToSavePanel(converted);
            }
            break;
        }
        case AvatarPresetButtonMode::Identity: {
            if (!api || !json) co_return;
            const std::string current = json->currentAvatarIdentityObj.uid;
            // With identity A current and B pressed, A's edits are stored before B is loaded.
            // Pressing A itself, or having no current identity, skips the store and goes straight
            // to loading.
            if (!current.empty() && current != look.uid) {
                model::AvatarPreset edited = json->GenerateAvatarObj(false, std::nullopt);
                // The edits are not to be lost: when they cannot be stored, the user stays on that identity.
                if (!co_await api->UpdateIdentityLatest(std::move(edited), current)) {
                    // The click removed all marks, so the identity the user stays on has to be
                    // marked again by its uid.
                    if (_avatarPresetButtonContainer) _avatarPresetButtonContainer->ToggleOffButtons(current);
                    co_return;
                }
            }
            co_await api->GetIdentityLatest(look.uid);
            break;
        }
        case AvatarPresetButtonMode::Style:
            // A style is addressed by two uids, that of the current identity and its own.
            if (api && json) co_await api->GetStyle(json->currentAvatarIdentityObj.uid, look.uid);
            break;
    }
}

void AvatarPresetButton::_onResetButtonClick() {
    _reset_ = _reset(preset.uid);
}

Task<> AvatarPresetButton::_reset(std::string uid) {
    if (const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance()) co_await api->GetIdentity(uid, true);
}

void AvatarPresetButton::_onUpdateIdentity() {
    // The event carries no uid, so the marked button assumes that the save was its own.
    if (isActive && presetCategory == AvatarPresetButtonMode::Identity) _refresh = _refreshPreview();
}

void AvatarPresetButton::_onUpdateStyle() {
    if (isActive && presetCategory == AvatarPresetButtonMode::Style) _refresh = _refreshPreview();
}

Task<> AvatarPresetButton::_refreshPreview() {
    // Waits so that the screenshot of the save can be ready; if there is a ScreenshotHandler but
    // no texture yet, ShowPreview falls back to the placeholder.
    co_await RealSeconds(kRefreshSeconds);
    if (const Ref<ScreenshotHandler>& screenshots = ScreenshotHandler::Instance())
        ShowPreview(screenshots->screenshotTexture);
    _checkButtonState();
}

void AvatarPresetButton::_onTrashButtonClick() {
    _delete = _deleteAvatarPreset(preset, presetCategory);
}

Task<> AvatarPresetButton::_deleteAvatarPreset(model::AvatarPreset look, AvatarPresetButtonMode mode) {
    // A uid or a name is enough to go on; only a look with neither is refused.
    if (look.uid.empty() && look.name.empty()) {
        Log::Error("Preset is null");
        co_return;
    }
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    const Ref<JsonHandler> json = JsonHandler::Instance();
    bool deleted = false;
    switch (mode) {
        case AvatarPresetButtonMode::Style:
            // Without a current identity uid there is nothing to delete the style from, so deleted
            // stays false and the button remains.
            if (api && json && !json->currentAvatarIdentityObj.uid.empty())
                deleted = co_await api->DeleteStyle(json->currentAvatarIdentityObj.uid, look.uid);
            break;
        case AvatarPresetButtonMode::Identity:
            if (api) deleted = co_await api->DeleteIdentity(look.uid);
            // The style panel is reset only after the deletion succeeded, since it lists the
            // styles of an identity.
            if (deleted && UiHandler::Instance()) UiHandler::Instance()->ResetStylePrefabPanel();
            break;
        case AvatarPresetButtonMode::Preset:
            if (json) {
                // Local presets have no reply to wait for, so the call itself counts as success.
                json->DeleteAvatarPrefab(look.uid);
                deleted = true;
            }
            break;
    }
    // A look that the back end still keeps keeps its button; the handler's alert says why.
    if (!deleted) co_return;
    // The listeners that survive a disable are removed before the node is destroyed, so these
    // events no longer reach a button on its way out.
    if (api) {
        api->OnCurrentLoaded.Remove(this, &AvatarPresetButton::_checkButtonState);
        api->OnIdentityCurrent.Remove(this, &AvatarPresetButton::_onIdentityCurrent);
    }
    GetNode().Destroy();
}

void AvatarPresetButton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(preset, trashButton, avatarButton, updateButton, resetButton, avatarImg, selectionImg, presetCategory,
                  isActive);
}

void AvatarPresetButtonContainer::ToggleOffButtons(const std::string& uid) {
    activeButton = {};
    for (const Ref<AvatarPresetButton>& button : buttonList) {
        if (button && button->preset.uid == uid) {
            activeButton = button;
            break;
        }
    }
    ToggleOffButtons();
}

void AvatarPresetButtonContainer::ToggleOffButtons() {
    for (const Ref<AvatarPresetButton>& button : buttonList) {
        // An empty activeButton equals no listed button, so every mark goes off.
        if (button) button->ToggleSelectionGraphic(button == activeButton);
    }
}

void FilterAvatarList::ToggleAllPresets(const std::string& genderMode) {
    // The search has to reach hidden buttons as well, or a button filtered out once could not come
    // back when "all" is chosen.
    for (const Ref<AvatarPresetButton>& button : GetNode().GetAllInChildren<AvatarPresetButton>(scene::Search::All)) {
        if (button.Get() == nullptr) continue;
        button->GetNode().SetActive(genderMode == "all" || button->preset.gender == genderMode);
    }
}

}  // namespace atrium::editor
