/*
 * Builds small tools with menus on a test stage and checks how the menus open, close and lock, and
 * how their buttons show their states. `AddTool` gives a closed menu behind a remote link, and
 * `AddOpenMenu` one that is already open, if wanted with a lock on its buttons. Time passes only
 * when a test steps or runs the stage, so a check right after a call sees what that call did by
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Register.h"
#include "platform/physics/Colliders.h"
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

    /// A menu of two buttons, open and arrived.
    MenuView& AddOpenMenu(bool lockOnOpen = false) {
        Node& tool = scene::Build("Tool", [&](Node& root) {
            MenuView& menu = AddMenu(root, "Menu", kUp, 0.1f);
            AddMenuButton(menu, "A", {.color = kWhite});
            AddMenuButton(menu, "B", {});
            if (lockOnOpen) {
                // Comes after the buttons are added, since it collects them from `itemObjects`.
                menu.GetNode().Add<MenuButtonDisableDelay>([&](MenuButtonDisableDelay& lock) {
                    lock.disableOnMenuShow = true;
                    for (const auto& entry : menu.itemObjects)
                        lock.menuButtons.push_back(entry.menuViewItem.As<MenuButton>());
                });
            }
        });
        stage.Step(2);
        MenuView& menu = *tool.GetInChildren<MenuView>();
        menu.ShowMenuLocalFixed();
        // Long enough for the menu to arrive and for a lock to end, so that the tests start with
        // buttons that can be pressed.
        stage.Run(1s);
        return menu;
    }

    static MenuButton& Item(MenuView& menu, int index) {
        return *menu.itemObjects[index].menuViewItem.As<MenuButton>();
    }
    static bool Pressable(const MenuViewItem& item) { return item.GetNode().Get<physics::BoxCollider>()->IsEnabled(); }
    static Color ColorOf(const MenuViewItem& item) {
        return item.backdropRenderer->GetPropertyBlock().GetColor(graphics::kMainColor);
    }

    Stage stage;
};

TEST_F(Menus, AGroupStartsANewRowAndOnlyOneMenuIsOpenForSixSeconds) {
    MenuView &first = AddTool(), &second = AddTool();
    // C is the only item of its group, so its row has it at x = 0, with `groupSpace` on top of the
    // usual drop.
    EXPECT_TRUE(Near(first.itemObjects[2].menuViewItem->Position(), Vec3(0, -0.112f - first.groupSpace, 0)));
    first.ShowMenuLocalFixed();
    second.ShowMenuLocalFixed();
    // No step in between: opening the second menu hides the first at once.
    EXPECT_TRUE(first.Hidden());
    // 5.8 and then 6.2 seconds fall on either side of the limit of six.
    stage.Run(5.8s);
    EXPECT_TRUE(second.Visible());
    stage.Run(0.4s);
    EXPECT_TRUE(second.Hidden());
}

TEST_F(Menus, ARemoteMenuStandsWhereAskedReturnsAndGoesWithItsTool) {
    // Held as a `Ref` because the last check asks whether the menu is gone, which a plain
    // reference could not tell.
    const Ref<MenuView> menu = AddTool();
    Node &node = menu->GetNode(), &tool = node.Root();
    const Vec3 wanted{3, 1, 2};
    // Asked twice, to show that a second call neither closes the menu nor applies the link's
    // factor again, which would make the scale 4.
    for (int i = 0; i < 2; ++i) tool.Get<IMenu>()->ToggleMenu(true, wanted, {{}, Euler(80, 30, 0)});
    EXPECT_LT(Distance(node.PointToWorld(menu->MenuCenter()), wanted), 1e-4f);
    // The pitch of 80 that was passed in is held to 60.
    EXPECT_NEAR(ToEuler(node.Rotation()).x, 60, 0.01f);
    EXPECT_NEAR(node.LossyScale().x, 2, 1e-4f);

    menu->HideMenu();
    EXPECT_TRUE(node.Parent() == &tool && node.LocalPosition() == kUp && node.LocalScale() == Vec3(1));
    menu->ShowMenu(true, wanted, {});
    tool.Destroy();
    stage.Step(3);
    EXPECT_FALSE(menu);
}

TEST_F(Menus, AStateShowsItsColourAndReachUnlessTheItemIsDisabledWhichStillRecordsIt) {
    using State = MenuViewItem::StateEnum;
    MenuButton& item = Item(AddOpenMenu(), 0);
    // Five different greys, so the colour read back tells which entry was used. The red of an
    // error is not among them.
    item.colorBlock = {Color::Rgb(0x101010), Color::Rgb(0x202020), Color::Rgb(0x303030), Color::Rgb(0x404040),
                       Color::Rgb(0x505050)};
    const struct {
        State state;
        Color color;
        bool pressable;
    } cases[] = {{State::Hover, Color::Rgb(0x202020), true},
                 {State::Pressed, Color::Rgb(0x303030), true},
                 {State::Selected, Color::Rgb(0x404040), true},
                 {State::Deactivated, Color::Rgb(0x505050), false},
                 {State::Normal, Color::Rgb(0x101010), true},
                 {State::DeactivatedButActive, Color::Rgb(0x505050), false},
                 {State::Error, kRed, false}};
    // The order matters: Normal comes after Deactivated and so shows that the collider is switched
    // on again, and Error comes last because the blink checked below starts from it.
    for (const auto& each : cases) {
        item.SetState(each.state);
        EXPECT_EQ(ColorOf(item), each.color) << int(each.state);
        EXPECT_EQ(Pressable(item), each.pressable) << int(each.state);
    }
    stage.Run(4s);
    EXPECT_EQ(ColorOf(item), Color::Rgb(0x101010)) << "the error's blink ends in the normal colour";

    item.SetDisabled(true);
    // A disabled item records each state, but keeps the fifth colour and its collider off.
    for (State state : {State::Normal, State::Hover, State::Pressed, State::Selected, State::Error}) {
        item.SetState(state);
        EXPECT_EQ(item.CurrentState(), state);
        EXPECT_EQ(ColorOf(item), Color::Rgb(0x505050));
        EXPECT_FALSE(Pressable(item));
    }
    EXPECT_THROW(item.SetState(State(9)), std::invalid_argument);
    EXPECT_THROW(item.SetColor(State(-1)), std::invalid_argument);
}

TEST_F(Menus, AnItemDisabledAndEnabledAgainCanBePressedAgain) {
    MenuButton& item = Item(AddOpenMenu(), 0);
    item.Disable();
    EXPECT_FALSE(Pressable(item));
    item.Enable();
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_TRUE(Pressable(item));
}

TEST_F(Menus, ButtonsLockedAsTheirMenuOpensComeBackAsTheyWereAndADeactivatedOneStaysSo) {
    using State = MenuViewItem::StateEnum;
    MenuView& menu = AddOpenMenu(true);
    MenuButton &a = Item(menu, 0), &b = Item(menu, 1);
    menu.HideMenu();
    stage.Run(1s);
    // Set while the menu is hidden, so these are the states that the lock finds on opening and has
    // to give back.
    a.SetStateSelected();
    b.SetStateDeactivated();

    menu.ShowMenuLocalFixed();
    // The lock ends between 0.45 and 0.55 seconds after opening, and the two runs stop on either
    // side of that.
    stage.Run(0.45s);
    EXPECT_EQ(a.CurrentState(), State::Deactivated);
    EXPECT_FALSE(Pressable(a)) << "not even once it has arrived";
    // Off during the lock, so that the end of the showing does not switch the collider on early.
    EXPECT_FALSE(a.toggleColliderOnShowComplete);
    stage.Run(0.1s);
    EXPECT_EQ(a.CurrentState(), State::Selected);
    EXPECT_TRUE(Pressable(a));
    EXPECT_EQ(b.CurrentState(), State::Deactivated);
    EXPECT_FALSE(Pressable(b));
}

TEST_F(Menus, ADisposedMenuLetsGoOfItsEntriesAndItems) {
    MenuView& menu = AddOpenMenu();
    const Ref<MenuButton> item = Item(menu, 0);
    const Ref<Node> container = menu.m_ItemContainer;
    EXPECT_EQ(item->ItemObject()->name, "A");
    menu.Dispose();
    EXPECT_TRUE(menu.itemObjects.empty());
    // Right after `Dispose` the item may still exist, but then without its entry. One step later
    // both it and the container are gone.
    EXPECT_FALSE(item && item->ItemObject());
    stage.Step();
    EXPECT_FALSE(item || container);
    // The menu itself outlives `Dispose`, and showing or hiding it without items must not fail.
    menu.ShowMenuLocalFixed();
    menu.HideMenu();
}

}  // namespace
}  // namespace atrium::widgets
