#pragma once

#include "platform/scene/Component.h"
#include "world/widgets/menu/IMenu.h"

namespace atrium::widgets {

/// Keeps menus from piling up: opening one closes the oldest.
class MenuManager : public scene::Component {
public:
    static constexpr size_t openMenuLimit = 1;

    static void RegisterMenu(IMenu& menu);
    static void UnregisterMenu(const IMenu& menu);

private:
    void OnDestroy() override { _menuList().clear(); }
    static std::vector<Ref<IMenu>>& _menuList() { return Slot<std::vector<Ref<IMenu>>>(); }
};

}  // namespace atrium::widgets
