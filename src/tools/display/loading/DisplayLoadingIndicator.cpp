/*
 * Swaps a screen's surface for the loading sign and back, with no flag of its own: the node's
 * active state is what IsVisible reports.
 */
#include "tools/display/loading/DisplayLoadingIndicator.h"

namespace atrium::display {

bool DisplayLoadingIndicator::IsVisible() const {
    return GetNode().IsActive();
}

void DisplayLoadingIndicator::Show() {
    GetNode().SetActive(true);
    // Without a surface set, only the sign itself is switched.
    if (display) display->SetEnabled(false);
}

void DisplayLoadingIndicator::Hide() {
    GetNode().SetActive(false);
    if (display) display->SetEnabled(true);
}

void DisplayLoadingIndicator::ListFields(Fields& fields) {
    LoadingIndicator::ListFields(fields);
    ATRIUM_FIELDS(display);
}

void DisplayLoadingIndicator::OnDisable() {
    if (display) display->SetEnabled(true);
}

void DisplayLoadingIndicator::OnDestroy() {
    if (display) display->SetEnabled(true);
}

}  // namespace atrium::display
