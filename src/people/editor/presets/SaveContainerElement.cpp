/*
 * Checks the form and passes the look on to JsonHandler for export. A press on save needs a name
 * and a gender; if the name already has a preset folder, the error panel opens and the export
 * waits for OnSaveButtonClickedPanel.
 */
#include "people/editor/presets/SaveContainerElement.h"

#include <filesystem>

#include "people/editor/look/JsonHandler.h"
#include "people/editor/look/PathNames.h"

namespace atrium::editor {

void SaveContainerElement::Init() {
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->inputField = inputField;
}

void SaveContainerElement::OnEnable() {
    if (saveButton) saveButton->OnClick.Add(this, &SaveContainerElement::OnSaveButtonClicked);
}

void SaveContainerElement::OnDisable() {
    if (saveButton) saveButton->OnClick.Remove(this, &SaveContainerElement::OnSaveButtonClicked);
}

void SaveContainerElement::ChangeGender(const std::string& gender) {
    currentGender = gender;
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->currentSelectedGender = gender;
}

void SaveContainerElement::FillFields(const std::string& name, const std::string& gender) {
    // The field and the toggles are filled without notice, so their listeners do not take it for
    // the user's input.
    if (inputField) inputField->SetText(name, canvas::Notify::No);
    ChangeGender(gender);
    // Any other gender is still stored, but the toggles stay as they were.
    if (gender != "m" && gender != "f" && gender != "d") return;
    for (auto [toggle, value] : {std::pair{toggleM, "m"}, {toggleF, "f"}, {toggleD, "d"}}) {
        if (toggle) toggle->SetOn(gender == value, canvas::Notify::No);
    }
}

void SaveContainerElement::OnSaveButtonClicked() {
    if (genderErrorText) genderErrorText->SetActive(false);
    if (nameErrorText) nameErrorText->SetActive(false);
    const std::string name = inputField ? inputField->GetText() : "";
    // Both checks run before the return, so a form missing both shows both errors at once.
    if (name.empty() && nameErrorText) nameErrorText->SetActive(true);
    if (currentGender.empty() && genderErrorText) genderErrorText->SetActive(true);
    if (name.empty() || currentGender.empty()) return;
    const Ref<JsonHandler> json = JsonHandler::Instance();
    // Only a name that is one folder of the presets can be asked about; any other saves under no folder.
    std::error_code error;
    // The name is tested before it joins the path, so "a/b" never reaches the disk check. With the
    // error code, a failed check does not throw and counts as no folder.
    if (json && IsSinglePathComponent(name) &&
        std::filesystem::is_directory(std::filesystem::path(json->avatarPrefabsPath) / name, error)) {
        ToggleErrorPanel(true);
        return;
    }
    _save();
}

void SaveContainerElement::OnSaveButtonClickedPanel() {
    ToggleErrorPanel(false);
    _save();
}

void SaveContainerElement::ToggleErrorPanel(bool show) {
    // Only the scale changes, so the panel's node stays active while hidden.
    if (errorPanel) errorPanel->SetLocalScale(Vec3(show ? 1.f : 0.f));
}

void SaveContainerElement::_save() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!json) return;
    // The name is read anew, so after the panel's question the export uses what the field holds
    // then.
    Run(json->ExportCurrentToJson(inputField ? inputField->GetText() : ""));
}

void SaveContainerElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(currentGender);
}

}  // namespace atrium::editor
