/*
 * Shows and hides views by switching their nodes on and off, and parses the parameters of a page
 * visit.
 */
#include "foundation/core/navigation/QVXDoozyNavigationPage.h"

#include "platform/base/Text.h"

namespace atrium::core {

void QVXDoozyNavigationObject::SetParameters(std::string parameters) {
    _parameters = std::move(parameters);
    _values.clear();
    for (const std::string& part : Split(_parameters, "&")) {
        // Splits at the first '=', leaves out a part without one, and lets a repeated key keep its
        // last value: "a=1&b=x=y&c&a=2" gives a = 2 and b = "x=y".
        if (size_t sign = part.find('='); sign != std::string::npos)
            _values[part.substr(0, sign)] = part.substr(sign + 1);
    }
}

std::string QVXDoozyNavigationObject::GetParameterValue(std::string_view key) const {
    const std::string* value = _values.Find(key);
    return value ? *value : "NULL";
}

void QVXDoozyNavigationView::Show(bool instantAction) {
    // A view that is already shown raises no second event.
    if (!IsHidden()) return;
    GetNode().SetActive(true);
    _onShown(instantAction);
}

void QVXDoozyNavigationView::Hide(bool instantAction) {
    if (IsHidden()) return;
    GetNode().SetActive(false);
    _onHidden();
}

void QVXDoozyNavigationPage::Hide(bool instantAction) {
    navObject.reset();
    for (const auto& page : GetNode().GetAllInChildren<QVXDoozyNavigationPage>(scene::Search::All)) {
        // Takes direct children only; each hides its own in turn.
        if (page->ParentPage() == this) page->Hide(instantAction);
    }
    QVXDoozyNavigationView::Hide(instantAction);
}

Ref<QVXDoozyNavigationPage> QVXDoozyNavigationPage::ParentPage() const {
    // Starts one node up, so that a page is not found as its own parent.
    Ref<scene::Node> parent = GetNode().Parent();
    return parent ? parent->GetInParents<QVXDoozyNavigationPage>(scene::Search::All) : nullptr;
}

}  // namespace atrium::core
