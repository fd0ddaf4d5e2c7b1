#pragma once

#include "foundation/core/navigation/QVXDoozyNavigationPage.h"

namespace atrium::core {

/// The root of a menu application: it shows one of the pages below it at a time, with that page's ancestors, and
/// remembers the way there. It starts on the first page, with its modals hidden.
class QVXDoozyNavigation : public scene::Component {
public:
    using Page = QVXDoozyNavigationPage;
    using Menu = QVXDoozyNavigationMenu;
    using Modal = QVXDoozyNavigationModal;

    /// The signal at the start of each navigation.
    static constexpr std::string_view kNavigationStart = "QVXDoozyNavigation/OnNavigation/Start";

    bool disableBack = false;

    // What stands below it at its start is registered then.
    void RegisterPage(Page& page) { _pages.push_back(page); }
    void RegisterMenu(Menu& menu) { _menus.push_back(menu); }
    void RegisterModal(Modal& modal) { _modals.push_back(modal); }

    Ref<Page> CurrentPage() const { return _current.page; }
    void SetNextPageParameters(std::string parameters) { _nextPageParameters = std::move(parameters); }
    void NavigateToPage(Page& page);
    void NavigateToPageByName(std::string_view name);
    /// An id that begins with "http://" or "https://" opens in the browser; any other names a page.
    void NavigateByTextLinkID(const std::string& textlinkID);
    /// Among the pages with the same parent.
    void Next(bool loop = false) { _step(1, loop); }
    void Previous(bool loop = false) { _step(-1, loop); }
    void Back();
    void ClearHistory() { _history.clear(); }

    void ShowModal(std::string_view name);
    void HideModal(std::string_view name);
    void ToggleModal(std::string_view name);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(disableBack); }

private:
    void OnStart() override;

    void _show(Page& page);
    void _updateMenus(const Page& page);
    void _step(int by, bool loop);
    Ref<Modal> _findModal(std::string_view name) const;

    std::vector<Ref<Page>> _pages;
    std::vector<Ref<Menu>> _menus;
    std::vector<Ref<Modal>> _modals;
    QVXDoozyNavigationObject _current;
    std::vector<QVXDoozyNavigationObject> _history;
    std::string _nextPageParameters;
};

}  // namespace atrium::core
