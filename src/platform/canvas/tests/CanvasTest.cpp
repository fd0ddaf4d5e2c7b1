/*
 * Works a small canvas in a test stage with a simulated pointer and keys, then checks where parts
 * lie, which events they raise and what colours a camera sees. Each test gets a fresh `Panel`.
 * Pointing goes through `Point`, which aims a ray from the origin, while keys and text go to the
 * current `CanvasInput`. Tests of layouts call `stage.Step` after a change and before they
 * measure.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Build.h"
#include "platform/canvas/Pointer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"

namespace atrium::canvas {
namespace {

using namespace test;
using graphics::InputEvent;
using graphics::Key;
using scene::Node;

/// A panel of 400 by 400 units, a metre before an eye at the origin.
struct Panel : testing::Test {
    static Vec3 MiddleOf(const scene::Component& part) { return part.Require<RectTransform>()->WorldCenter(); }
    // Normalized, a place in the world becomes the direction to it from the origin, so {3, 1, 1}
    // aims far to the right of a panel at z = 1.
    void Point(Vec3 at, bool pressed, Vec2 scroll = {}) { pointer.Point({{}, Normalized(at)}, pressed, scroll); }
    // Steps first, so that the middle is read where layouts have put the part. The pointer then
    // hovers, presses and releases at that one spot; the leading release makes the press a new
    // one.
    void Click(const scene::Component& part) {
        stage.Step();
        Vec3 at = MiddleOf(part);
        for (bool pressed : {false, true, false}) Point(at, pressed);
    }
    /// From the panel's upper left corner, with y downwards.
    Rect AreaOf(const scene::Component& part) {
        // Local y runs upwards from the panel's middle, 200 from each edge. A part of 20 by 20
        // with its middle at (90, 0) starts at x = 200 + 90 - 10 = 280 and y = 200 - 0 - 10 = 190.
        Vec2 size = part.Require<RectTransform>()->Size(), middle = glm::round(root.PointToLocal(MiddleOf(part)));
        return {200 + middle.x - size.x / 2, 200 - middle.y - size.y / 2, size.x, size.y};
    }
    static void Press(Key key) { CanvasInput::Current().Handle({.kind = InputEvent::Kind::KeyDown, .key = key}); }
    static void Type(std::string text) {
        CanvasInput::Current().Handle({.kind = InputEvent::Kind::Text, .text = text});
    }

    Stage stage;
    Canvas& canvas = AddCanvas(Node::Create("World"), "Panel", {400, 400}, {0, 0, 1});
    Node& root = canvas.GetNode();
    Pointer pointer;
};

TEST_F(Panel, AnchorsFollowTheParentAndSurviveMovesAndCopies) {
    auto& frame = AddRect(root, "Frame", Place::TopLeft(10, 20, {200, 100}));
    auto& badge = AddRect(frame.GetNode(), "Badge", Place::Pinned({1, 0}, {-10, 10}, {20, 20}));
    frame.SetSize({300, 200});
    // The frame's lower right corner is now at (310, 220), so x = 310 - 10 - 20 and y = 220 - 10 -
    // 20.
    EXPECT_EQ(AreaOf(badge), (Rect{280, 190, 20, 20}));

    badge.GetNode().SetLocalPosition(badge.GetNode().LocalPosition() + Vec3(-30, 0, 0));
    frame.SetSize({200, 200});
    // The move adds -30 to the offset of -10: with the frame's right edge at 210, x = 210 - 40 -
    // 20.
    EXPECT_EQ(AreaOf(badge), (Rect{150, 190, 20, 20}));
    Node& copy = scene::Instantiate(frame.GetNode(), {.parent = root});
    EXPECT_EQ(AreaOf(*copy.Find("Badge")->Get<RectTransform>()), AreaOf(badge));
}

TEST_F(Panel, LayoutsNestAndFollowChanges) {
    auto& column = AddColumn(root, "Column", Place::Fill(20), 10);
    Text& text = AddText(column.GetNode(), "Text", "One line");
    Node& row = AddRow(column.GetNode(), "Row", {}, 10).GetNode();
    auto &fixed = AddButton(row, "Fixed", "A"), &flexible = AddButton(row, "Flexible", "B");
    flexible.GetNode().Add<LayoutElement>().flexible = 1;
    auto& grid = AddGrid(column.GetNode(), "Grid", {100, 50}, {}, 10);
    for (int i = 0; i < 4; ++i) AddRect(grid.GetNode(), "Cell");
    stage.Step();

    float line = text.GetRect().Size().y;
    // The column is 360 wide. The fixed button takes 160 and the gap 10, which leaves 190 for the
    // flexible one.
    EXPECT_EQ(AreaOf(flexible).x, 190);
    EXPECT_EQ(AreaOf(flexible).Size(), Vec2(190, 36));
    EXPECT_NEAR(AreaOf(flexible).y, 30 + line, 1);
    // Three cells of 100 with gaps of 10 fit into 360, while four would need 430, so there are two
    // rows: 50 + 10 + 50.
    EXPECT_EQ(AreaOf(grid).height, 110);

    text.SetText("Three<br>short<br>lines");
    fixed.GetNode().SetActive(false);
    stage.Step();
    EXPECT_EQ(AreaOf(flexible).width, 360);
    EXPECT_NEAR(AreaOf(flexible).y, 30 + 3 * line, 2);
}

TEST_F(Panel, ButtonNeedsPressAndReleaseOnItselfWhileNothingCoversOrLocksIt) {
    auto& group = root.Add<CanvasGroup>();
    auto& button = AddButton(root, "Button", "Go");
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    Click(button);
    EXPECT_EQ(clicks, 1);

    // The press lands on the button but the release does not, so this is no click.
    Point(MiddleOf(button), true);
    Point({0, 0.1f, 1}, false);
    EXPECT_FALSE(Raycast({{0, 0, 2}, -kForward})) << "from behind";
    // Each flag alone must be enough to stop a click; it is set back so that the next one is
    // tested by itself.
    for (bool* flag : {&group.interactable, &group.blocksRaycasts, &button.interactable, &canvas.receivesRays}) {
        *flag = false;
        Click(button);
        *flag = true;
    }
    AddCard(AddCanvas(Node::Create("Nearer"), "Cover", {100, 100}, {0, 0, 0.5f}).GetNode());
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Panel, ControlsRaiseTheirEventsOnlyForChanges) {
    Node& column = AddColumn(root, "Column").GetNode();
    auto& group = column.Add<ToggleGroup>();
    auto &a = AddToggle(column, "A", "A", kRowPlace, group), &b = AddToggle(column, "B", "B", kRowPlace, group);
    auto& slider = AddSlider(column, "Slider", kRowPlace, 0, 10);
    auto& dropdown = AddDropdown(column, "Dropdown", {"Red", "Green", "Blue"});
    auto& covered = AddToggle(column, "Covered", "Under the list");
    std::string events;
    a.OnValueChanged.Add([&](bool on) { events += on ? "A" : "a"; });
    b.OnValueChanged.Add([&](bool on) { events += on ? "B" : "b"; });
    slider.OnValueChanged.Add([&](float value) { events += fmt::format("({})", value); });
    dropdown.OnValueChanged.Add([&](int index) { events += fmt::format("[{}]", index); });

    // The second click on `a` switches it off again, so the group may be left with none on.
    // Setting `a` silently afterwards also switches `b` off, without a "b" among the events.
    for (Toggle* toggle : {&a, &a, &b}) Click(*toggle);
    a.SetOn(true, Notify::No);
    slider.wholeNumbers = true;
    Point(MiddleOf(slider), true);
    Point({3, 1, 1}, true);
    Point({3, 1, 1}, false);
    // Held to the upper end, 99 becomes 10, which the drag has already reached, so no event
    // follows. In the same way index 7 becomes 2 below.
    slider.SetValue(99);
    dropdown.SetValue(2);
    dropdown.SetValue(7);
    Click(dropdown);
    // The open list lies over this toggle, so the click picks "Red" and the toggle stays off.
    Click(covered);
    EXPECT_EQ(events, "AaB(5)(10)[2][0]");
    EXPECT_FALSE(b.IsOn() || covered.IsOn() || dropdown.IsOpen());
    EXPECT_EQ(dropdown.caption->text, "Red");

    Click(dropdown);
    Click(b);
    EXPECT_FALSE(b.IsOn() || dropdown.IsOpen()) << "a click beside the list only closes it";
}

TEST_F(Panel, ScrollViewTakesDragsFromItsButtonsAndHidesWhatIsOutside) {
    auto& view = AddScrollView(root, "List", Place::Sized({200, 100}), 0);
    std::vector<Ref<Button>> rows;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(AddButton(view.content->GetNode(), "Row", "Row", Place::Sized({0, 30})));
        rows.back()->OnClick.Add([&] { ++clicks; });
    }
    // Ten rows of 30 make 300 units in a view of 100. Row 5 spans 150 to 180, so it is cut off and
    // must not take the click.
    Click(*rows[5]);
    // Starts on a row's button, but the movement turns it into a drag of the list, and the release
    // clicks nothing.
    Point({0, 0, 1}, true);
    Point({0, 0.04f, 1}, true);
    Point({0, 0.04f, 1}, false);
    EXPECT_EQ(clicks, 0);
    Point({0, 0, 1}, false, {0, -2});
    EXPECT_NEAR(view.NormalizedPosition().y, 0.4f, 1e-3f);
    Click(*rows[5]);
    EXPECT_EQ(clicks, 1);

    // The two rows left are 60 high and fit into the view, so the content must return to its
    // start.
    for (int i = 2; i < 10; ++i) rows[i]->GetNode().Destroy();
    stage.Step(2);
    EXPECT_EQ(view.content->AnchoredPosition(), Vec2());
}

TEST_F(Panel, TextInputOnAScreenIsWorkedByMouseAndKeys) {
    graphics::Screen::Current().height = 1440;
    Node& screen = AddScreenCanvas(Node::Create("Screen"), "Form").GetNode();
    auto& input = AddTextInput(screen, "Input", "Password", Place::TopLeft(10, 10, {200, 40}), InputKind::Password);
    std::string submitted;
    input.OnSubmit.Add([&](const std::string& text) { submitted = text; });
    input.characterLimit = 5;
    // Nothing is selected yet, so this text must not reach the field.
    Type("lost");
    for (auto kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
        // At a scale of 1 the field would end at x = 210, short of this point; the hit shows that
        // the canvas grows with the screen's height.
        EXPECT_TRUE(CanvasInput::Current().Handle({.kind = kind, .position = {400, 1350}}));
    }
    // The limit counts characters, not bytes, and leaves "grüße". Left and Backspace remove the
    // "ß", Backspace at the start does nothing, and Delete removes the "g": "rüe".
    Type("grüßen");
    for (Key key : {Key::Left, Key::Backspace, Key::Home, Key::Backspace, Key::Delete}) Press(key);
    Type("<");
    EXPECT_EQ(input.display->text, "••••");
    Press(Key::Return);
    EXPECT_EQ(submitted, "<rüe");
    EXPECT_FALSE(input.IsSelected());

    input.kind = InputKind::Decimal;
    input.SetText("");
    // The letter, the second point and the minus that is not in front are dropped one by one; the
    // rest still goes in.
    input.Type("-1a.5.-");
    EXPECT_EQ(input.GetText(), "-1.5");
}

TEST_F(Panel, IsDrawnInTreeOrderWithMasksFillsAndGroups) {
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 0.2f;
    camera.background = kBlack;
    AddImage(root, "Back", Place::Fill(), kBlue);
    Node& window = AddRect(root, "Window", Place::Fill(0, 0, 0, 100)).GetNode();
    window.Add<Mask>();
    // The window leaves out the lowest 100 units, so its middle is 50 above the panel's; the
    // offset of -50 puts the pie back on the panel's middle.
    Image& pie = AddImage(window, "Pie", Place::At({0, -50}, {400, 400}), kRed);
    pie.fillMethod = FillMethod::Radial;
    pie.fillAmount = 0.75f;

    graphics::Image picture = graphics::Screenshot(camera, 40, 40);
    // The picture shows 400 units in 40 pixels, 10 to a pixel, with y upwards. Pixel (30, 5) is 50
    // units up, within the 100 that the mask cuts away.
    EXPECT_EQ(picture.At(30, 30), kRed);
    EXPECT_EQ(picture.At(10, 15), kRed);
    EXPECT_EQ(picture.At(10, 30), kBlue) << "the last quarter";
    EXPECT_EQ(picture.At(30, 5), kBlue) << "masked";

    window.Add<CanvasGroup>().alpha = 0.5f;
    Color faded = graphics::Screenshot(camera, 40, 40).At(30, 30);
    // Half of the red over the blue behind it leaves both channels about equal.
    EXPECT_NEAR(faded.r, faded.b, 0.02f);
    canvas.SetEnabled(false);
    EXPECT_EQ(graphics::Screenshot(camera, 40, 40).At(30, 30), kBlack);
}

}  // namespace
}  // namespace atrium::canvas
