#pragma once

#include "platform/graphics/theme/Theme.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::widgets {

// Menus in the theme's look. They face -z.
//
//     MenuView& menu = AddMenu(root, "Menu", {0, 0.2f, 0});
//     AddMenuButton(menu, "Remove", {.icon = "delete", .caption = "Remove"}, {&tool, &Tool::Remove});

struct MenuItemLook {
    std::string icon;
    /// In place of `icon` while it is selected.
    std::string activeIcon;
    std::string caption;
    Color color = graphics::theme::kCard;
    MenuViewItemGroup group = MenuViewItemGroup::GroupA;
};

/// Centred on the position, with square items of that size in metres.
MenuView& AddMenu(scene::Node& parent, std::string name, Vec3 position = {}, float itemSize = 0.06f,
                  int itemsPerLine = 3);
/// These come before the menu's first frame.
MenuButton& AddMenuButton(MenuView& menu, std::string name, const MenuItemLook& look, Action<> onPress = {});
MenuButtonToggle& AddMenuToggle(MenuView& menu, std::string name, const MenuItemLook& look, Action<> onPress = {});
MenuButtonSwatch& AddMenuSwatch(MenuView& menu, std::string name, Color color, Action<> onPress = {});

/// An icon of the theme's font, for a menu item.
std::shared_ptr<graphics::Texture> MenuIcon(const std::string& name);

void RegisterMenus();

}  // namespace atrium::widgets
