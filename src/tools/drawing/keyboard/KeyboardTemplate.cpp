/*
 * Builds the keyboard's node tree from one table of key codes and widths, and registers its
 * component types and template. BuildKeyboard fills the layout controller, lays out the tray, the
 * address line and the rows of keys, then hands the keys over for their meshes and links those
 * with a role to the keyboard controller. The links are found by node name, so they and the table
 * must agree on the codes. In the frame of the keys the origin is the far left corner, x runs to
 * the right and z falls towards the user.
 */
#include "tools/drawing/keyboard/KeyboardTemplate.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/keyboard/KeyboardKey.h"
#include "tools/drawing/keyboard/KeyboardLayoutController.h"
#include "tools/drawing/keyboard/KeyboardLayouts.h"
#include "tools/drawing/keyboard/VrKeyboardTarget.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;
using scene::Node;

namespace {

// Free space between neighbouring caps, half of it on each side, since a cap is centred in its
// cell.
constexpr float kGap = 0.004f;
/// The far left corner of the keys, below (x) and before (y) the keyboard's origin.
constexpr Vec2 kReach{0.40f, 0.42f};
constexpr float kCapHeight = 0.01f;

// Takes the gap off once per cap, not once per pitch: a cap of 1 is 0.030 m wide and a cap of 2 is
// 0.064 m, as wide as two single caps with the gap between them.
std::shared_ptr<graphics::Mesh> Cap(float keys, float depth = 1) {
    const Vec3 size{keys * kKeyPitch - kGap, kCapHeight, depth * kKeyPitch - kGap};
    return shapes::RoundedBox(size, 0.003f);
}

struct KeyPlace {
    // Also the name of the key's node, by which it is looked up, so a code should stand only once
    // in the table.
    const char* code;
    float width = 1;
};

/// From the far row to the near one; each row starts at the left edge.
const std::vector<std::vector<KeyPlace>>& Rows() {
    // The first four rows each add up to 15 pitches, the second for example as 1.5 + 12 + 1.5; the
    // last adds up to 14 and ends one pitch earlier. A width changed in a full row must be made up
    // for in the same row.
    static const std::vector<std::vector<KeyPlace>> rows = {
        {{"Backquote"},
         {"Digit1"},
         {"Digit2"},
         {"Digit3"},
         {"Digit4"},
         {"Digit5"},
         {"Digit6"},
         {"Digit7"},
         {"Digit8"},
         {"Digit9"},
         {"Digit0"},
         {"Minus"},
         {"Equal"},
         {"Backspace", 2}},
        {{"Tab", 1.5f},
         {"KeyQ"},
         {"KeyW"},
         {"KeyE"},
         {"KeyR"},
         {"KeyT"},
         {"KeyY"},
         {"KeyU"},
         {"KeyI"},
         {"KeyO"},
         {"KeyP"},
         {"BracketLeft"},
         {"BracketRight"},
         {"Backslash", 1.5f}},
        {{"CapsLock", 1.75f},
         {"KeyA"},
         {"KeyS"},
         {"KeyD"},
         {"KeyF"},
         {"KeyG"},
         {"KeyH"},
         {"KeyJ"},
         {"KeyK"},
         {"KeyL"},
         {"Semicolon"},
         {"Quote"},
         {"Enter", 2.25f}},
        {{"ShiftLeft", 1.25f},
         {"IntlBackslash"},
         {"KeyZ"},
         {"KeyX"},
         {"KeyC"},
         {"KeyV"},
         {"KeyB"},
         {"KeyN"},
         {"KeyM"},
         {"Comma"},
         {"Period"},
         {"Slash"},
         {"ShiftRight", 2.75f}},
        {{"Fn"}, {"ControlLeft"}, {"Space", 6}, {"GoBack", 2}, {"Input", 2}, {"ClearUrl"}, {"Close"}},
    };
    return rows;
}

// In key pitches. The tray and the address field take their width from it, so a longer row would
// run into the tray's margin of 0.015 m.
constexpr float kRowWidth = 15;

// Decides the key's colour, its label size and its special flag; a code not listed, such as
// "Backquote", counts as a character key.
bool IsSpecial(std::string_view code) {
    for (const char* special : {"Fn", "ControlLeft", "ShiftLeft", "ShiftRight", "CapsLock", "Enter", "Backspace", "Tab",
                                "Space", "GoBack", "Input", "ClearUrl", "Close"}) {
        if (code == special) return true;
    }
    return false;
}

// The position is the centre of the key's cell. The key's node holds the collider and the button,
// while the cap below it carries the look, the label and the movement of a press.
KeyboardKey& AddKey(Node& keys, const KeyPlace& place, Vec3 position) {
    const bool service = IsSpecial(place.code);
    Node& node = keys.AddChild(place.code, position);
    auto& key = node.Add<KeyboardKey>();
    key.isSpecialKey = service;
    key.code = place.code;
    // The cap is the first child: the layout controller's meshes go there.
    Node& cap = node.AddChild("Cap");
    const Color color = service ? theme::kControl : Color::Rgb(0x48545F);
    auto& shown = theme::AddShape(cap, "Look", Cap(place.width), theme::Matte(color));
    shown.castsShadows = false;
    // Labels lie on the caps, reading along x with their top away from the user.
    auto& label = theme::AddLabel(cap, "Label", "", {0, kCapHeight / 2 + theme::kLift, 0},
                                  {.size = service ? theme::kCaptionSize : theme::kBodySize});
    label.GetNode().SetLocalRotation(Euler(90, 0, 0));
    key.renderer = shown;
    key.label = label;
    // The box spans the full pitch without the gap, so neighbouring keys meet with no dead strip
    // between them.
    auto& collider = physics::AddBoxCollider(node, {place.width * kKeyPitch, 0.02f, kKeyPitch});
    collider.SetTrigger();
    key.collider = collider;
    auto& button = node.Add<interaction::Button>();
    key.button = button;
    node.Add<interaction::ButtonPointerTrigger>();
    // The lambda holds the colour and the shape by reference, so it has to run before AddKey
    // returns.
    cap.Add<interaction::ButtonColorAppearance>([&](interaction::ButtonColorAppearance& appearance) {
        appearance.multiply = false;
        appearance.renderers = {shown};
        appearance.colors = {color, theme::Hovered(color), theme::Pressed(color), theme::kTeal, theme::Disabled(color)};
    });
    cap.Add<interaction::ButtonTransformAppearance>([&](interaction::ButtonTransformAppearance& appearance) {
        appearance.move = true;
        // A cap's top is 0.005 m above the key's origin and the tray's top 0.002 m below it, so a
        // pressed cap still stands 0.002 m proud of the tray.
        appearance.transformBlock.PressedTransform = {.Position = -kUp * 0.005f, .EaseType = scene::Ease::OutExpo};
    });
    return key;
}

}  // namespace

// The widths repeat those in Rows() for the same keys, so a change there is needed here too. The
// gap comes off after the halving, which leaves the arrows 0.013 m deep.
void MakeKeyMeshes(KeyboardLayoutController& layouts) {
    layouts.meshDefault = Cap(1);
    layouts.meshSpace = Cap(6);
    layouts.meshShiftLeft = Cap(1.25f);
    layouts.meshShiftRight = Cap(2.75f);
    layouts.meshMeta = Cap(1.25f);
    layouts.meshTab = Cap(1.5f);
    layouts.meshEnter = Cap(2.25f);
    layouts.meshArrowUp = Cap(1, 0.5f);
    layouts.meshArrowDown = Cap(1, 0.5f);
    layouts.meshCapsLock = Cap(1.75f);
    layouts.meshBackquote = Cap(1);
    layouts.meshBackspace = Cap(2);
    layouts.meshEscape = Cap(1);
}

void BuildKeyboard(Node& root) {
    auto& layouts = root.Add<KeyboardLayoutController>();
    layouts.availableLayouts = BuiltInLayouts();
    MakeKeyMeshes(layouts);
    root.Add<VrKeyboardTarget>();

    // The placing turns the keyboard to look along the user's left, and tilts it about that axis with the gaze, the
    // head as the pivot. The keys face up in the user's own frame, below the eyes and before them, so that they
    // lie flat when the user looks down and stand like a lectern when the user looks ahead.
    Node& keys = root.AddChild("Keys", {kReach.y, -kReach.x, 0}, Euler(0, 90, 0));
    // One row more than the table has, for the address line: the tray becomes 6 * 0.034 + 0.03 =
    // 0.234 m deep, with a margin of 0.015 m at either end.
    const float rows = float(Rows().size()) + 1;
    const Vec2 tray{kRowWidth * kKeyPitch + 0.03f, rows * kKeyPitch + 0.03f};
    // From the far left corner the keys reach to the right and towards the user.
    const Vec3 middle{tray.x / 2, -0.008f, -tray.y / 2};
    theme::AddShape(keys, "Tray", shapes::RoundedBox({tray.x, 0.012f, tray.y}, 0.008f), theme::Matte(theme::kCard),
                    middle);

    // The address line runs above the keys.
    Node& line = keys.AddChild("AddressBar", {tray.x / 2, 0, -0.015f - kKeyPitch / 2});
    // With a thickness of 0.004 m about height 0, the field rests exactly on the tray's top at
    // -0.002 m.
    theme::AddShape(line, "Field", shapes::RoundedBox({kRowWidth * kKeyPitch, 0.004f, kKeyPitch - kGap}, 0.003f),
                    theme::Matte(theme::kWell));
    auto& address =
        theme::AddLabel(line, "AddressLine", "", {0, 0.002f + theme::kLift, 0},
                        {.size = theme::kBodySize, .box = {kRowWidth * kKeyPitch - 0.02f, kKeyPitch * 0.8f}});
    address.GetNode().SetLocalRotation(Euler(90, 0, 0));
    root.Get<VrKeyboardTarget>()->addressLine = address;

    auto& controller = root.Add<KeyboardController>();
    std::vector<Ref<KeyboardKey>> all;
    for (size_t row = 0; row < Rows().size(); ++row) {
        float x = 0.015f;
        // The 1.5 skips the address line and goes on to the middle of the row: row 0 lies at
        // -0.066 and row 4 at -0.202.
        const float z = -0.015f - kKeyPitch * (float(row) + 1.5f);
        for (const KeyPlace& place : Rows()[row]) {
            // Here x is the cell's left edge. Tab, 1.5 wide, is centred at 0.015 + 0.0255 =
            // 0.0405; KeyQ then starts at 0.066 and is centred at 0.083.
            KeyboardKey& key = AddKey(keys, place, {x + place.width * kKeyPitch / 2, 0, z});
            all.emplace_back(key);
            x += place.width * kKeyPitch;
        }
    }
    layouts.AssignKeyMeshes(all);
    // The result of Find is followed at once, so each code asked for below must stand in Rows().
    auto named = [&](const char* code) { return Ref<KeyboardKey>(keys.Find(code)->Get<KeyboardKey>()); };
    controller.shiftButtons = {named("ShiftLeft"), named("ShiftRight")};
    controller.specialCharacterButtons = {named("Fn")};
    controller.capslockButton = named("CapsLock");
    controller.tabButton = named("Tab");
    controller.layoutButton = named("ControlLeft");
    // One key fills both roles.
    controller.backspaceButton = controller.deleteButton = named("Backspace");
    controller.spaceButton = named("Space");
    controller.inputButton = named("Input");
    controller.goBackButton = named("GoBack");
    controller.clearUrlButton = named("ClearUrl");
    controller.closeButton = named("Close");
}

void RegisterKeyboard() {
    scene::RegisterComponent<KeyboardKey>("KeyboardKey");
    scene::RegisterComponent<KeyboardController>("KeyboardController");
    scene::RegisterComponent<KeyboardLayoutController>("KeyboardLayoutController");
    scene::RegisterComponent<KeyBoardSpawner>("KeyBoardSpawner");
    scene::RegisterComponent<VrKeyboardTarget>("VrKeyboardTarget");
    scene::RegisterTemplate(kKeyboardTemplate, BuildKeyboard);
}

}  // namespace atrium::drawing
