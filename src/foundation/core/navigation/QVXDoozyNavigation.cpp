/*
 * Keeps one current page visible along with its ancestors, and updates modals and menus around it.
 * Moves by page name, by step or back through the history end in `NavigateToPage`, which records
 * the old visit and calls `_show`; the start calls `_show` directly. Parameters set beforehand are
 * used up by the next page shown. Registration order matters: it decides the first page and the
 * order of stepping.
 */
#include "foundation/core/navigation/QVXDoozyNavigation.h"

#include <algorithm>

#include "foundation/core/signals/Signals.h"
#include "platform/base/Files.h"
#include "platform/canvas/Canvas.h"

namespace atrium::core {

void QVXDoozyNavigation::OnStart() {
    for (const auto& page : GetNode().GetAllInChildren<Page>(scene::Search::All)) RegisterPage(*page);
    for (const auto& menu : GetNode().GetAllInChildren<Menu>(scene::Search::All)) RegisterMenu(*menu);
    for (const auto& modal : GetNode().GetAllInChildren<Modal>(scene::Search::All)) {
        RegisterModal(*modal);
        modal->Hide(true);
    }
    if (!_pages.empty()) _show(*_pages.front());
}

void QVXDoozyNavigation::RegisterMenu(Menu& menu) {
    _menus.push_back(menu);
    // If several menus call themselves main, the last one registered wins.
    if (menu.isMainMenu) _mainMenu = menu;
}

void QVXDoozyNavigation::RegisterModal(Modal& modal) {
    _modals.push_back(modal);
    if (Ref<canvas::Canvas> canvas = modal.GetNode().Get<canvas::Canvas>()) canvas->overrideSorting = overrideSorting;
}

void QVXDoozyNavigation::NavigateByTextLinkID(const std::string& textlinkID) {
    Log::Info("NavigateByTextLinkID {}", textlinkID);
    if (!textlinkID.starts_with("http://") && !textlinkID.starts_with("https://")) {
        NavigateToPageByName(textlinkID);
    } else if (auto* opener = FindPort<IUrlOpener>()) {
        opener->Open(textlinkID);
    }
}

void QVXDoozyNavigation::NavigateToPageByName(std::string_view name) {
    // Matches the node's name, not `pageName`; the first match wins, and an unknown name does
    // nothing.
    auto found =
        std::ranges::find_if(_pages, [&](const Ref<Page>& page) { return page && page->GetNode().name == name; });
    if (found != _pages.end()) NavigateToPage(**found);
}

void QVXDoozyNavigation::NavigateToPage(Page& page) {
    // The exchange stands first so that each call clears the flag, even when a later test fails.
    // The visit is stored before `_show` overwrites `_current`; showing the same page again adds
    // none.
    if (!std::exchange(_ignoreHistory, false) && _current.page && _current.page != &page &&
        !_current.page->ignoreHistoryStack) {
        _history.push_back(_current);
    }
    _show(page);
}

void QVXDoozyNavigation::Back() {
    if (_history.empty() || disableBack) return;
    // After A with "a=1" and then B, this takes A's visit off the history, queues "a=1" again and
    // sets the flag, so B is not recorded and the history ends empty.
    QVXDoozyNavigationObject visit = std::move(_history.back());
    _history.pop_back();
    _nextPageParameters = visit.Parameters();
    if (!visit.page) return;
    _ignoreHistory = true;
    NavigateToPage(*visit.page);
}

void QVXDoozyNavigation::_step(int by, bool loop) {
    if (!_current.page) return;
    std::vector<Ref<Page>> siblings = _pages;
    std::erase_if(siblings,
                  [&](const Ref<Page>& page) { return !page || page->ParentPage() != _current.page->ParentPage(); });
    int count = int(siblings.size());
    int index = int(std::ranges::find(siblings, _current.page) - siblings.begin()) + by;
    // Adding `count` keeps the remainder from going negative: with three siblings, stepping back
    // from 0 gives (-1 + 3) % 3 = 2. Without `loop`, -1 fails the range test and nothing happens.
    if (loop && count > 0) index = (index + count) % count;
    if (index >= 0 && index < count) NavigateToPage(*siblings[index]);
}

void QVXDoozyNavigation::_show(Page& page) {
    Signals::Dispatch(kNavigationStart);
    _current.page = page;
    _current.SetParameters(std::exchange(_nextPageParameters, {}));
    // Set before the page is shown, so that `OnPageShow` listeners can read the visit.
    page.navObject = _current;

    for (const Ref<Modal>& modal : _modals) {
        if (modal && modal->hideOnNavigation) modal->Hide();
    }
    for (const Ref<Page>& other : _pages) {
        // Ancestors must stay: hiding one would hide this page with it and clear its `navObject`.
        if (other && !page.GetNode().IsWithin(other->GetNode())) other->Hide();
    }
    _updateMenus(page);
    for (Ref<Page> each = page; each; each = each->ParentPage()) each->Show();
}

void QVXDoozyNavigation::_updateMenus(const Page& page) {
    auto setHidden = [](Menu& menu, bool hidden) { hidden ? menu.Hide() : menu.Show(); };
    auto menuOf = [&](const Ref<Page>& owner) {
        auto found = std::ranges::find_if(_menus, [&](const Ref<Menu>& menu) {
            return menu && !menu->isMainMenu && menu->GetNode().GetInParents<Page>(scene::Search::All) == owner;
        });
        return found == _menus.end() ? nullptr : found->Get();
    };

    for (const Ref<Menu>& menu : _menus) {
        if (menu && menu->isMainMenu) setHidden(*menu, page.hideMainMenu);
    }
    if (Menu* own = menuOf(_current.page)) own->Show();
    // Only the nearest ancestor with a menu is touched; menus further up keep their state.
    for (Ref<Page> ancestor = page.ParentPage(); ancestor; ancestor = ancestor->ParentPage()) {
        if (Menu* menu = menuOf(ancestor)) return setHidden(*menu, page.hideParentMenu);
    }
}

void QVXDoozyNavigation::ShowModal(std::string_view name) {
    if (Ref<Modal> modal = _findModal(name)) modal->Show();
}

void QVXDoozyNavigation::HideModal(std::string_view name) {
    if (Ref<Modal> modal = _findModal(name)) modal->Hide();
}

void QVXDoozyNavigation::ToggleModal(std::string_view name) {
    if (Ref<Modal> modal = _findModal(name)) modal->IsHidden() ? modal->Show() : modal->Hide();
}

Ref<QVXDoozyNavigationModal> QVXDoozyNavigation::_findModal(std::string_view name) const {
    auto found =
        std::ranges::find_if(_modals, [&](const Ref<Modal>& modal) { return modal && modal->modalName == name; });
    return found == _modals.end() ? nullptr : *found;
}

}  // namespace atrium::core
