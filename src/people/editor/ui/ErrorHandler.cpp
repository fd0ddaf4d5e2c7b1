/*
 * Shows and hides the editor's alert panel and offers one shared instance to callers. InvokeError
 * fills the panel and opens it, and CloseError, also bound to the OK button while the component is
 * enabled, hides it.
 */
#include "people/editor/ui/ErrorHandler.h"

namespace atrium::editor {

Ref<ErrorHandler>& ErrorHandler::Instance() {
    return Slot<Ref<ErrorHandler>>();
}

std::string_view ErrorHandler::Title(AlertCategory category) {
    switch (category) {
        case AlertCategory::Error: return "Error";
        case AlertCategory::Info: return "Info";
        case AlertCategory::SystemError: return "System Error";
        case AlertCategory::Warning: return "Warning";
    }
    return {};
}

void ErrorHandler::OnCreate() {
    // The first handler keeps the slot; a later one doesn't replace it.
    if (!Instance()) Instance() = this;
    CloseError();
}

void ErrorHandler::OnDestroy() {
    // Only the registered handler empties the slot, so destroying a second one leaves the first
    // reachable.
    if (Instance() == this) Instance() = {};
}

void ErrorHandler::OnEnable() {
    if (okButton) okButton->OnClick.Add(this, &ErrorHandler::CloseError);
}

void ErrorHandler::OnDisable() {
    if (okButton) okButton->OnClick.Remove(this, &ErrorHandler::CloseError);
}

void ErrorHandler::InvokeError(const std::string& text, AlertCategory category) {
    if (alertPanelBg) alertPanelBg->SetActive(true);
    if (alertPanel) alertPanel->SetActive(true);
    if (alertText) alertText->text = text;
    const std::string_view title = Title(category);
    // A category outside the table still shows its text, but keeps the previous title and icon.
    // Leaving here also keeps the index below within the array.
    if (title.empty()) return;
    if (alertTitle) alertTitle->text = std::string(title);
    // Must follow the enum's order: SystemError is 2 and picks the third icon.
    const std::string* icons[] = {&errorIcon, &infoIcon, &systemErrorIcon, &warningIcon};
    if (alertImage) alertImage->text = *icons[size_t(category)];
}

void ErrorHandler::CloseError() {
    if (alertPanel) alertPanel->SetActive(false);
    if (alertPanelBg) alertPanelBg->SetActive(false);
}

bool ErrorHandler::IsShown() const {
    return alertPanel && alertPanel->IsActiveSelf();
}

void ErrorHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(errorIcon, infoIcon, systemErrorIcon, warningIcon);
}

}  // namespace atrium::editor
