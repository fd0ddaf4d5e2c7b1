#include <gtest/gtest.h>

#include "platform/graphics/Register.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/RemoteMenuLink.h"

namespace atrium::widgets {
namespace {

using namespace test;
using scene::Node;

class Menus : public testing::Test {
protected:
    Menus() {
        graphics::Register();
        RegisterMenus();
    }

    /// Two items in one group and a third in another, behind a link that doubles the menu.
    MenuView& AddTool() {
        Node& tool = scene::Build("Tool", [](Node& root) {
            root.Add<RemoteMenuLink>().remoteScaleFactor = 2;
            MenuView& menu = AddMenu(root, "Menu", kUp, 0.1f);
            AddMenuButton(menu, "A", {});
            AddMenuButton(menu, "B", {});
            AddMenuButton(menu, "C", {.group = MenuViewItemGroup::GroupB});
        });
        stage.Step(2);
        return *tool.GetInChildren<MenuView>();
    }

    Stage stage;
};

TEST_F(Menus, AGroupStartsANewRowAndOnlyOneMenuIsOpenForSixSeconds) {
    MenuView &first = AddTool(), &second = AddTool();
    EXPECT_TRUE(Near(first.itemObjects[2].menuViewItem->Position(), Vec3(0, -0.112f - first.groupSpace, 0)));
    first.ShowMenuLocalFixed();
    second.ShowMenuLocalFixed();
    EXPECT_TRUE(first.Hidden());
    stage.Run(5.8s);
    EXPECT_TRUE(second.Visible());
    stage.Run(0.4s);
    EXPECT_TRUE(second.Hidden());
}

TEST_F(Menus, ARemoteMenuStandsWhereAskedReturnsAndGoesWithItsTool) {
    const Ref<MenuView> menu = AddTool();
    Node &node = menu->GetNode(), &tool = node.Root();
    const Vec3 wanted{3, 1, 2};
    for (int i = 0; i < 2; ++i) tool.Get<IMenu>()->ToggleMenu(true, wanted, {{}, Euler(80, 30, 0)});
    EXPECT_LT(Distance(node.PointToWorld(menu->MenuCenter()), wanted), 1e-4f);
    EXPECT_NEAR(ToEuler(node.Rotation()).x, 60, 0.01f);
    EXPECT_NEAR(node.LossyScale().x, 2, 1e-4f);

    menu->HideMenu();
    EXPECT_TRUE(node.Parent() == &tool && node.LocalPosition() == kUp && node.LocalScale() == Vec3(1));
    menu->ShowMenu(true, wanted, {});
    tool.Destroy();
    stage.Step(3);
    EXPECT_FALSE(menu);
}

}  // namespace
}  // namespace atrium::widgets
