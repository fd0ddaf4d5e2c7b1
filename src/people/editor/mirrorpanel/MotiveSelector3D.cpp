/*
 * Fills a row of buttons with the motives that are not local and prints the pressed one on the
 * cloth material. The motive signal opens the row through ActivateButtons, which hands each button
 * its motive; a press goes back through ButtonPressed to _apply, which waits for the texture.
 * StyleObjectHandler's currentMotive records what is on the shirt, and both _apply and ClearMotive
 * leave a local motive there untouched.
 */
#include "people/editor/mirrorpanel/MotiveSelector3D.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/session/LoginState.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::editor {

namespace {
constexpr std::string_view kMotiveMap = "_MapMotive";

// False also when there is no handler or no motive on the shirt, so an empty shirt can be printed.
bool OnShirtIsLocal() {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    return styles && styles->currentMotive && styles->currentMotive->isLocal;
}
}  // namespace

// Runs again each time the row opens, so a button may change its motive. The renderer is looked up
// before _showPicture starts, since that gives up without one.
void MotiveButton3D::Init(const TextureObject& motive, Ref<MotiveSelector3D> motiveManager) {
    _currentMotive = motive;
    _motiveManager = std::move(motiveManager);
    _toggleRenderer = GetNode().GetInChildren<graphics::Renderer>(scene::Search::All);
    _picture = _showPicture(motive);
}

// Takes the motive by value, so the task keeps its own copy while it waits for the texture. If
// none arrives, the button keeps its earlier look.
Task<> MotiveButton3D::_showPicture(TextureObject motive) {
    std::shared_ptr<graphics::Texture> picture = co_await motive.GetTexture();
    if (!picture || !_toggleRenderer) co_return;
    _matBlock = {};
    // Set under both names, so the picture shows on a material that reads either one.
    _matBlock.SetTexture("_BaseMap", picture);
    _matBlock.SetTexture("_MainTex", picture);
    _toggleRenderer->SetPropertyBlock(_matBlock);
}

void MotiveButton3D::OnEnable() {
    if (!_button) _button = Get<interaction::Button>();
    if (_button) {
        // Removing before adding keeps a single subscription, so one press prints once.
        _button->OnClick.Remove(this, &MotiveButton3D::_onClick);
        _button->OnClick.Add(this, &MotiveButton3D::_onClick);
    }
}

void MotiveButton3D::OnDisable() {
    if (_button) _button->OnClick.Remove(this, &MotiveButton3D::_onClick);
}

void MotiveButton3D::_onClick() {
    if (_motiveManager) _motiveManager->ButtonPressed(_currentMotive);
}

void MotiveSelector3D::OnCreate() {
    DeactivateAll();
    if (deleteButton) deleteButton->OnPressCallback.Add(this, &MotiveSelector3D::ClearMotive);
}

void MotiveSelector3D::OnEnable() {
    core::Signals::Add(signal::kMotiveToggle, {this, &MotiveSelector3D::_onToggle});
}

void MotiveSelector3D::OnDisable() {
    core::Signals::Remove(signal::kMotiveToggle, {this, &MotiveSelector3D::_onToggle});
}

void MotiveSelector3D::_onToggle(const std::string&, const std::any& payload) {
    // A payload that is no bool closes the row, just like false.
    const bool* on = std::any_cast<bool>(&payload);
    if (on && *on)
        ActivateButtons();
    else
        DeactivateAll();
}

void MotiveSelector3D::DeactivateAll() {
    for (const Ref<MotiveButton3D>& button : buttonList) {
        if (button) button->GetNode().SetActive(false);
    }
    if (deleteButton) deleteButton->GetNode().SetActive(false);
}

void MotiveSelector3D::ActivateButtons() {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    // Leaves the row as it stands: a missing login, handler or motive neither opens nor hides
    // anything.
    if (!session::LoginState::IsLoggedIn() || !styles || styles->MotiveList.empty()) return;
    if (deleteButton) deleteButton->GetNode().SetActive(true);
    // Counts buttons, not motives, so local motives leave no gap. With four buttons and three
    // motives of which the second is local, the first goes to button 0, the third to button 1, and
    // buttons 2 and 3 are hidden below.
    size_t next = 0;
    for (const TextureObject& motive : styles->MotiveList) {
        if (next >= buttonList.size()) break;
        if (motive.isLocal) continue;
        const Ref<MotiveButton3D>& button = buttonList[next++];
        if (!button) continue;
        button->GetNode().SetActive(true);
        button->Init(motive, this);
    }
    // Hides buttons still showing from an earlier, longer list.
    for (; next < buttonList.size(); ++next) {
        if (buttonList[next]) buttonList[next]->GetNode().SetActive(false);
    }
}

void MotiveSelector3D::ButtonPressed(const TextureObject& motive) {
    _applying = _apply(motive);
}

Task<> MotiveSelector3D::_apply(TextureObject motive) {
    std::shared_ptr<graphics::Texture> picture = co_await motive.GetTexture();
    // Fetched and checked after the wait, so a local motive put on the shirt while the texture was
    // loading is not overprinted.
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (!picture || !shaders || !shaders->clothMaterial || !styles || OnShirtIsLocal()) co_return;
    shaders->clothMaterial->SetTexture(kMotiveMap, std::move(picture));
    // Recorded only once the texture is on the material, since ClearMotive relies on this to know
    // there is something to take off.
    styles->currentMotive = motive;
}

void MotiveSelector3D::ClearMotive() {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!styles || !styles->currentMotive || styles->currentMotive->isLocal) return;
    // Without a material the record is still cleared, so the next motive starts from an empty
    // shirt.
    if (shaders && shaders->clothMaterial) shaders->clothMaterial->SetTexture(kMotiveMap, nullptr);
    styles->currentMotive.reset();
}

}  // namespace atrium::editor
