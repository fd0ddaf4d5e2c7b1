/*
 * Signs in with one configured account and then adds the editor's scenes, and holds the panel that
 * exports products. A press of the button or of Return reaches `LoginButtonPress`, which starts
 * `_login`; that in turn starts `_loadScenes` before it ends, so `IsBusy` has no gap between the
 * two tasks. `ExporterPanel` is independent of the login: its fields and category flow through
 * `_syncColorExport` into `_colorExport`, which the palette tool reads through a pointer. Saving
 * goes to `JsonHandler`, and photographing a category to the screenshot maker.
 */
#include "people/editor/ui/LogInCanvasVr.h"

#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/products/ItemsScreenshotMakerTwoDManager.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/Settings.h"
#include "platform/base/Wait.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/IHeadset.h"
#include "platform/xr/Input.h"

namespace atrium::editor {

using avatar_api::AvatarApiFacade;
using model::StyleObjectCategory;

namespace {

// A registered headset port is not enough: it must be running and report a name. `OnCreate` picks
// the canvas mode by this, world space with a headset and screen space without.
bool HeadsetPresent() {
    const xr::IHeadset* headset = FindPort<xr::IHeadset>();
    return headset && headset->IsRunning() && !headset->Facts().headsetName.empty();
}

}  // namespace

Ref<LogInCanvasVr>& LogInCanvasVr::Instance() {
    return Slot<Ref<LogInCanvasVr>>();
}

void LogInCanvasVr::OnCreate() {
    core::OptimizeMemory::UnloadAllUnusedAssets(false);
    if (!Instance()) Instance() = this;
    // Values already set on the component win; the settings fill only what is empty.
    if (mail.empty()) mail = Setting("editorLoginMail");
    if (password.empty()) password = Setting("editorLoginPassword");
    if (loginCanvasObj) {
        if (const Ref<canvas::Canvas> canvas = loginCanvasObj->Get<canvas::Canvas>())
            canvas->mode = HeadsetPresent() ? canvas::CanvasMode::World : canvas::CanvasMode::Screen;
        loginCanvasObj->SetActive(true);
    }
    if (errorMessageText) errorMessageText->text = "";
}

void LogInCanvasVr::OnEnable() {
    if (loginButton) loginButton->OnClick.Add(this, &LogInCanvasVr::LoginButtonClick);
}

void LogInCanvasVr::OnDisable() {
    if (loginButton) loginButton->OnClick.Remove(this, &LogInCanvasVr::LoginButtonClick);
}

void LogInCanvasVr::OnDestroy() {
    if (Instance() == this) Instance() = {};
}

void LogInCanvasVr::OnUpdate() {
    const xr::Input& input = xr::Input::Current();
    if (input.WasPressed(xr::Key::Return)) LoginButtonPress();
    // Loading alone replaces the scenes that are open, unlike the additive loads after a login.
    if (input.WasPressed(xr::Key::Escape)) scene::LoadScene("Loader", scene::LoadMode::Alone);
}

void LogInCanvasVr::LoginButtonPress() {
    // A login or the loading after it is under way: another would load the editor twice.
    if (IsBusy()) return;
    _running = _login();
}

void LogInCanvasVr::ErrorLogin(const std::string& error) {
    if (errorMessageText) errorMessageText->text = error;
}

// The message line is cleared first, so an answer from an earlier attempt does not stand beside a
// new one. A non-empty answer from the back end is shown and ends the attempt with the canvas
// still up; an exception is written to the log.
Task<> LogInCanvasVr::_login() {
    ErrorLogin("");
    try {
        if (!AvatarApiFacade::IsInitialized()) AvatarApiFacade::Init("");
        const std::string answer = co_await AvatarApiFacade::Login(mail, password);
        if (!answer.empty()) {
            ErrorLogin(answer);
            co_return;
        }
        if (loginCanvasObj) loginCanvasObj->SetActive(false);
        // The loading gets a task of its own and is not awaited here, so `_login` can finish while
        // `IsBusy` stays true through `_loading`.
        _loading = _loadScenes();
    } catch (const std::exception& error) {
        Log::Warning("The editor's login ended: {}", error.what());
    }
}

// Waits frame by frame until the rig has a left hand, and only then looks at the scenes.
Task<> LogInCanvasVr::_loadScenes() {
    while (!toolkit::Rig::Hand(toolkit::Side::Left)) co_await NextFrame();
    // The first scene stands for all of them: if it is found, a login repeated after a finished
    // load adds nothing a second time.
    if (scene::FindScene(kScenes[0])) co_return;
    std::vector<std::shared_ptr<scene::SceneLoad>> loads;
    // All loads are started before the first is awaited, so they run side by side and the task
    // lasts about as long as the slowest.
    for (const char* name : kScenes) loads.push_back(scene::LoadScene(name, scene::LoadMode::Additive));
    // Scenes still loading count as loaded: a press meanwhile waits for them.
    for (const auto& load : loads) co_await load->done;
}

void ExporterPanel::OnCreate() {
    if (exporterObj) exporterObj->SetActive(false);
    if (colorPaletteCreator) {
        colorPaletteCreator->GetNode().SetActive(false);
        // The palette tool gets the address of a member, so this panel must outlive the tool's use
        // of it, and `_colorExport` must be updated in place.
        colorPaletteCreator->Init(&_colorExport);
    }
    if (dropdownCategoryText) dropdownCategoryText->text = "";
}

// The text argument is there only to fit the fields' change event. Whichever field changed,
// everything is read again, and a missing field counts as empty text.
void ExporterPanel::_syncColorExport(const std::string&) {
    _colorExport.selectedCategory = selectedCategory;
    _colorExport.productName = productNameInputField ? productNameInputField->GetText() : "";
    _colorExport.description = productDescriptionInputField ? productDescriptionInputField->GetText() : "";
    _colorExport.tags = productTagsInputField ? productTagsInputField->GetText() : "";
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    const auto list = [&](const std::shared_ptr<model::StyleObjectList>& own, StyleObjectCategory category) {
        // A list set on the panel comes first, then the editor's own list, then null. The handler
        // is looked up on every call, so lists that arrive later are picked up at the next change.
        return own ? own : lists ? lists->GetListFromCategory(category) : nullptr;
    };
    _colorExport.styleObjectListMakeUp = list(styleObjectListMakeUp, StyleObjectCategory::MakeUp);
    _colorExport.styleObjectListNailpaint = list(styleObjectListNailpaint, StyleObjectCategory::Nailpaint);
    _colorExport.styleObjectListLipstick = list(styleObjectListLipstick, StyleObjectCategory::Lipstick);
}

void ExporterPanel::OnStart() {
    if (!dropdownCategory) return;
    std::vector<std::string> names;
    // The position in the dropdown is cast back to the enum on selection, so the names must be
    // added in enum order from 0, without gaps, up to and including `MakeUp`.
    for (int i = 0; i <= int(StyleObjectCategory::MakeUp); ++i) names.push_back(EnumName(StyleObjectCategory(i)));
    dropdownCategory->SetOptions(std::move(names));
}

void ExporterPanel::OnEnable() {
    if (dropdownCategory)
        dropdownCategory->OnValueChanged.Add(this, &ExporterPanel::_dropdownCategoryIndexValueChanged);
    if (saveProductButton) saveProductButton->OnClick.Add(this, &ExporterPanel::_onSaveProductButtonClicked);
    if (saveAllProductButton) saveAllProductButton->OnClick.Add(this, &ExporterPanel::_onSaveAllProductButtonClicked);
    for (const Ref<canvas::TextInput>& field :
         {productNameInputField, productTagsInputField, productDescriptionInputField})
        if (field) field->OnValueChanged.Add(this, &ExporterPanel::_syncColorExport);
    // Brings the palette's copy up to date with whatever changed while the panel was disabled and
    // heard no events.
    _syncColorExport();
}

void ExporterPanel::OnDisable() {
    if (dropdownCategory)
        dropdownCategory->OnValueChanged.Remove(this, &ExporterPanel::_dropdownCategoryIndexValueChanged);
    if (saveProductButton) saveProductButton->OnClick.Remove(this, &ExporterPanel::_onSaveProductButtonClicked);
    if (saveAllProductButton)
        saveAllProductButton->OnClick.Remove(this, &ExporterPanel::_onSaveAllProductButtonClicked);
    // This list must match the one in `OnEnable`; a field added to only one of them would keep its
    // handler or never get one.
    for (const Ref<canvas::TextInput>& field :
         {productNameInputField, productTagsInputField, productDescriptionInputField})
        if (field) field->OnValueChanged.Remove(this, &ExporterPanel::_syncColorExport);
}

void ExporterPanel::ToggleExporterPanel() {
    if (exporterObj) exporterObj->SetActive(!exporterObj->IsActiveSelf());
}

void ExporterPanel::_dropdownCategoryIndexValueChanged(int index) {
    // An index outside the enum is pulled to the nearest end: -1 becomes category 0, and anything
    // too large becomes `MakeUp`.
    selectedCategory = StyleObjectCategory(std::clamp(index, 0, int(StyleObjectCategory::MakeUp)));
    if (dropdownCategoryText) dropdownCategoryText->text = JsonHandler::GenerateShaderAttributeList(selectedCategory);
    // Haircut, headwear and eyewear are chosen as models, so the palette tool is hidden for them
    // and shown for every other category.
    const bool colours = selectedCategory != StyleObjectCategory::Haircut &&
                         selectedCategory != StyleObjectCategory::HeadWear &&
                         selectedCategory != StyleObjectCategory::EyeWear;
    if (colorPaletteCreator) colorPaletteCreator->GetNode().SetActive(colours);
    _syncColorExport();
}

void ExporterPanel::_onSaveProductButtonClicked() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!json) return;
    // Name and tags are read straight from the fields at the moment of the press, not from
    // `_colorExport`. A missing toggle counts as off.
    json->ExportProduct(selectedCategory, productNameInputField ? productNameInputField->GetText() : "",
                        productTagsInputField ? productTagsInputField->GetText() : "",
                        toggleAddableProduct && toggleAddableProduct->IsOn(), false);
}

void ExporterPanel::_onSaveAllProductButtonClicked() {
    // Saves no product data: it hands the selected category to the screenshot maker, and does
    // nothing while there is none.
    if (const Ref<ItemsScreenshotMakerTwoDManager> maker = ItemsScreenshotMakerTwoDManager::Instance())
        maker->DoAllScreenshots(selectedCategory);
}

}  // namespace atrium::editor
