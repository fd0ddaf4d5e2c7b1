#include <gtest/gtest.h>

#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tests/stage/LogWatch.h"
#include "tests/stage/Stage.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/keyboard/KeyboardKey.h"
#include "tools/drawing/keyboard/KeyboardLayoutController.h"
#include "tools/drawing/keyboard/KeyboardLayouts.h"
#include "tools/drawing/keyboard/KeyboardTemplate.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::drawing {
namespace {

using namespace test;
using scene::Node;

class Keyboard : public testing::Test {
protected:
    Keyboard() {
        log.Watch("");
        RegisterKeyboard();
    }

    KeyboardController& Make(std::vector<LayoutItemModel> layouts = BuiltInLayouts()) {
        Node& root = scene::Build("Keyboard", [&](Node& node) {
            BuildKeyboard(node);
            node.Get<KeyboardLayoutController>()->availableLayouts = layouts;
        });
        stage.Step();
        keyboard = root.Get<KeyboardController>();
        keyboard->KeyPressedCallback = [this](const std::string& label) { labels.push_back(label); };
        keyboard->KeyPressedCharCallback = [this](const std::string& character) { characters += character; };
        keyboard->Show({0, 1, 0}, {});
        return *keyboard;
    }
    KeyboardKey& Key(const char* code) { return *keyboard->KeyNamed(code); }
    void Down(const char* code) { Key(code).button->Press(); }
    void Up(const char* code) { Key(code).button->Release(); }
    void Tap(const char* code) {
        Down(code);
        stage.Step(6);
        Up(code);
        stage.Step(6);
    }
    int Group() { return keyboard->LayoutController()->ActiveGroup(); }
    std::string Shown(const char* code) { return Key(code).label->text; }

    Stage stage;
    LogWatch log;
    Ref<KeyboardController> keyboard;
    std::vector<std::string> labels;
    std::string characters;
};

TEST_F(Keyboard, TheSpecialKeyStepsThroughTheGroupsAndBack) {
    Make();
    ASSERT_EQ(keyboard->LayoutController()->SpecialKeyLength(), 4);
    std::vector<int> groups{Group()};
    for (int i = 0; i < 3; ++i) {
        Tap("Fn");
        groups.push_back(Group());
    }
    EXPECT_EQ(groups, (std::vector{0, 2, 3, 0}));
    EXPECT_EQ(Shown("KeyQ"), "q");

    // With caps lock on: shifted, then the special groups, back to shifted.
    Tap("CapsLock");
    EXPECT_EQ(Shown("KeyQ"), "Q");
    EXPECT_EQ(Key("CapsLock").button->State(), interaction::ButtonState::Selected);
    groups = {Group()};
    for (int i = 0; i < 3; ++i) {
        Tap("Fn");
        groups.push_back(Group());
    }
    EXPECT_EQ(groups, (std::vector{1, 2, 3, 1}));

    // Shift on a special group changes nothing; held shift over caps lock gives the normal group.
    Tap("Fn");
    Down("ShiftLeft");
    EXPECT_EQ(Group(), 2);
    Up("ShiftLeft");
    Tap("Fn");
    Tap("Fn");
    ASSERT_EQ(Group(), 1);
    Down("ShiftLeft");
    EXPECT_EQ(Group(), 0);
    Up("ShiftLeft");
    EXPECT_EQ(Group(), 1);

    // Disabled and enabled, each key still moves one group a press.
    Tap("CapsLock");
    ASSERT_EQ(Group(), 0);
    keyboard->SetEnabled(false);
    keyboard->SetEnabled(true);
    Tap("Fn");
    EXPECT_EQ(Group(), 2);
}

TEST_F(Keyboard, ALayoutOfTwoGroupsSwitchesBetweenThem) {
    const std::string json = R"({"name": "two", "keymap": {"Fn": ["Fn", "Fn"], "KeyA": ["a", "A"], "KeyQ": ["q"]}})";
    Make({{"xx", json}});
    Tap("Fn");
    EXPECT_EQ(Group(), 0);
    Down("ShiftLeft");
    EXPECT_EQ(Shown("KeyA"), "A");
    // A label missing from the group: nothing shown, and a key that is not special cannot be pressed.
    EXPECT_EQ(Shown("KeyQ"), "");
    EXPECT_FALSE(Key("KeyQ").collider->IsEnabled());
    EXPECT_FALSE(Key("KeyQ").button->IsEnabled());
    Up("ShiftLeft");
    EXPECT_TRUE(Key("KeyQ").button->IsEnabled());
    // Keys without labels here, but special, stay pressable.
    EXPECT_TRUE(Key("Close").button->IsEnabled());
}

TEST_F(Keyboard, KeysReportTheirLabelsAndTheServiceKeysTheirCallbacks) {
    Make();
    int enters = 0, deletes = 0, closes = 0;
    keyboard->EnterPressed = [&] { ++enters; };
    keyboard->DeletePressed = [&] { ++deletes; };
    keyboard->ClosePressed.Add([&] { ++closes; });
    for (const char* code : {"KeyZ", "Digit2", "Enter", "Backspace", "Space", "Close"}) Tap(code);
    // The German layout is first: z and y trade places.
    EXPECT_EQ(labels, (std::vector<std::string>{"y", "2", "\n", " "}));
    EXPECT_EQ(characters, "y2 ");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(closes, 1);

    // Umlauts are whole characters.
    Tap("Semicolon");
    EXPECT_EQ(labels.back(), "ö");
    EXPECT_EQ(characters, "y2 ö");
}

TEST_F(Keyboard, TheLayoutKeyStepsTheLayoutsAndNamesThemOnTheSpaceKey) {
    Make();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Tap("ControlLeft");
        names.push_back(Shown("Space"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"us", "gb", "de"}));
    Tap("ControlLeft");
    ASSERT_EQ(Shown("KeyZ"), "z");

    // Another key held: the layout stays.
    Down("KeyA");
    Down("ControlLeft");
    EXPECT_TRUE(log.Has("only one key"));
    Up("ControlLeft");
    Up("KeyA");
    EXPECT_EQ(Shown("KeyZ"), "z");
    // While the layout key is held, other keys do nothing.
    labels.clear();
    Down("ControlLeft");
    Tap("KeyA");
    Up("ControlLeft");
    EXPECT_TRUE(labels.empty());
}

TEST_F(Keyboard, AnUnknownOrBrokenLayoutFallsBackAndSaysSo) {
    std::vector<LayoutItemModel> layouts = BuiltInLayouts();
    layouts[0].langCode = "fr";
    Make(layouts);
    // No exact match for "de": the first layout is used, and the layout key gives the space key no name.
    EXPECT_EQ(Shown("KeyA"), "a");
    Tap("ControlLeft");
    EXPECT_EQ(Shown("Space"), "");

    std::vector<LayoutItemModel> broken = BuiltInLayouts();
    broken[0].data = R"({"keymap": {"KeyA": ["a"]}})";
    log.ExpectException("");
    Make(broken);
    EXPECT_TRUE(log.Has("needs an entry \"Fn\""));
}

TEST_F(Keyboard, HiddenItWaitsBelowTheFloorAndCannotBePressed) {
    Make();
    keyboard->Hide();
    EXPECT_EQ(keyboard->GetNode().Position(), KeyboardController::kParked);
    EXPECT_FALSE(Key("KeyA").collider->IsEnabled());
    EXPECT_FALSE(Key("KeyA").renderer->IsEnabled());
    keyboard->Show({1, 1, 1}, {0, 30, 0});
    EXPECT_TRUE(Key("KeyA").collider->IsEnabled());
    EXPECT_TRUE(keyboard->isVisible);
}

TEST_F(Keyboard, EachScreenShowsTheOneKeyboardAtItsSpotAndASecondPressThereHidesIt) {
    Make();
    keyboard->Hide();
    auto screen = [&](const char* name, Vec3 spot) -> KeyBoardSpawner& {
        Node& node = Node::Create(name);
        Node& spawner = node.AddChild("KeyBoardSpawner");
        auto& keys = spawner.Add<KeyBoardSpawner>();
        // On a stage without a headset the keyboard goes to the spot.
        keys.localSpawnPoint = spawner.AddChild("Spot", spot);
        return keys;
    };
    KeyBoardSpawner& first = screen("First", {1, 1, 1});
    KeyBoardSpawner& second = screen("Second", {-1, 1, 1});
    stage.Step();
    EXPECT_EQ(KeyBoardSpawner::KeyboardInstance().Get(), keyboard.Get()) << "the scene's keyboard, not a new one";

    first.Toggle({});
    EXPECT_TRUE(keyboard->isVisible);
    EXPECT_EQ(keyboard->GetNode().Position(), Vec3(1, 1, 1));
    first.Toggle({});
    EXPECT_FALSE(keyboard->isVisible);
    EXPECT_EQ(keyboard->GetNode().Position(), KeyboardController::kParked);

    // The second screen takes it; the first one's next press hides it wherever it is.
    first.Toggle({});
    second.Toggle({});
    EXPECT_EQ(keyboard->GetNode().Position(), Vec3(-1, 1, 1));
    first.Toggle({});
    EXPECT_FALSE(keyboard->isVisible);

    // The close key puts it away and tells the spawners.
    int closed = 0;
    second.OnKeyBoardClosed.Add([&] { ++closed; });
    second.Toggle({});
    Tap("Close");
    EXPECT_FALSE(keyboard->isVisible);
    EXPECT_FALSE(second.IsVisible());
    EXPECT_EQ(closed, 1);
}

TEST(KeyBoardSpawner, TheKeyboardTiltsWithTheGaze) {
    // The roll about the axis that runs to the user's left.
    auto roll = [](float pitchDown) {
        const Pose head{{0, 1.6f, 0}, Euler(pitchDown, 0, 0)};
        const Pose pose = KeyBoardSpawner::PoseNearHeadset(head, -0.295f, 0.144f, 0.116f);
        const Quat flat = LookRotation(-kRight, kUp);
        float degrees = 0;
        Vec3 axis;
        ToAngleAxis(pose.rotation * Inverse(flat), degrees, axis);
        return degrees;
    };
    EXPECT_NEAR(roll(45.5f), 0, 0.1f);
    EXPECT_NEAR(roll(0), 65, 0.1f);
    EXPECT_NEAR(roll(-60), 130, 0.1f);

    const Pose level = KeyBoardSpawner::PoseNearHeadset({{0, 1.6f, 0}, {}}, -0.295f, 0.144f, 0.116f);
    EXPECT_LT(Distance(level.position, {-0.295f, 1.744f, 0.116f}), 1e-5f);
}

}  // namespace
}  // namespace atrium::drawing
