#pragma once

#include "foundation/core/navigation/QVXDoozyNavigationPage.h"

namespace atrium::core {

/// Settings of a navigation; it has none yet.
struct QVXDoozyNavigationConfig {
    void ListFields(Fields&) {}
};

/// The root of a menu application: it shows one of the pages below it at a time, with that page's ancestors, and
/// remembers the way there. It starts on the first page, with its modals hidden.
class QVXDoozyNavigation : public scene::Component {
public:
    using Page = QVXDoozyNavigationPage;
    using Menu = QVXDoozyNavigationMenu;
    using Modal = QVXDoozyNavigationModal;

    /// The signal at the start of each navigation.
    static constexpr std::string_view kNavigationStart = "QVXDoozyNavigation/OnNavigation/Start";

    QVXDoozyNavigationConfig config;
    /// Given to the canvas of each modal that registers.
    bool overrideSorting = false;
    /// The margins of the screen's safe area.
    float saveAreaTop = 30, saveAreaBottom = 20;
    Vec3 customStartAnchoredPosition;
    bool disableBack = false;
    bool useSaveArea = false, deviceIsIphoneX = false;

    // What stands below it at its start is registered then.
    void RegisterPage(Page& page) { _pages.push_back(page); }
    /// The main menu is the one that says so.
    void RegisterMenu(Menu& menu);
    void RegisterModal(Modal& modal);
    Ref<Menu> MainMenu() const { return _mainMenu; }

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

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(config, overrideSorting, saveAreaTop, saveAreaBottom, customStartAnchoredPosition, disableBack);
    }

private:
    void OnStart() override;

    void _show(Page& page);
    void _updateMenus(const Page& page);
    void _step(int by, bool loop);
    Ref<Modal> _findModal(std::string_view name) const;

    std::vector<Ref<Page>> _pages;
    std::vector<Ref<Menu>> _menus;
    std::vector<Ref<Modal>> _modals;
    Ref<Menu> _mainMenu;
    /// Set by `Back`, so that the page it returns to adds no visit.
    bool _ignoreHistory = false;
    QVXDoozyNavigationObject _current;
    std::vector<QVXDoozyNavigationObject> _history;
    std::string _nextPageParameters;
};

}  // namespace atrium::core
