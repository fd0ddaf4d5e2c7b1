/*
 * Keeps the open menus in order of opening; at the limit, registering another hides the one at the
 * front first.
 */
#include "world/widgets/menu/MenuManager.h"

namespace atrium::widgets {

void MenuManager::RegisterMenu(IMenu& menu) {
    std::erase_if(_menuList(), [](const Ref<IMenu>& each) { return !each; });
    // `MenuView::HideItems` unregisters its menu itself, so nothing is erased here.
    if (_menuList().size() >= openMenuLimit) _menuList().front()->HideMenu();
    _menuList().push_back(menu);
}

void MenuManager::UnregisterMenu(const IMenu& menu) {
    std::erase(_menuList(), &menu);
}

}  // namespace atrium::widgets
