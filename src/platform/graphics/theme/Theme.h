#pragma once

#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"

// How everything looks: the palette, the type sizes, and the parts that templates are put together from.
// Each `Add` makes a named child of `parent`. Flat parts face -z, so what lies on them has a negative z.
namespace atrium::graphics::theme {

// Rooms.
inline constexpr Color kWall = Color::Rgb(0xF3EEE6), kWood = Color::Rgb(0xDDC09A), kDarkWood = Color::Rgb(0x94704E);
inline constexpr Color kStone = Color::Rgb(0xCFCAC2), kSteel = Color::Rgb(0xB9BEC4), kCharcoal = Color::Rgb(0x30363C);
inline constexpr Color kLinen = Color::Rgb(0xD9D1C3), kLeaf = Color::Rgb(0x4F8A5B), kClay = Color::Rgb(0xC47F5E);
// Accents. The bright teal is for marks and text on dark cards.
inline constexpr Color kTeal = Color::Rgb(0x0F7B7B), kBrightTeal = Color::Rgb(0x45CFC4), kAmber = Color::Rgb(0xF2A93B);
inline constexpr Color kDanger = Color::Rgb(0xD9534A), kSuccess = Color::Rgb(0x4DB37E);
// Panels: a card, a control on it, and a well sunk into it.
inline constexpr Color kCard = Color::Rgb(0x1D242B), kControl = Color::Rgb(0x36424D), kWell = Color::Rgb(0x12171C);
// Text: on cards, and (ink) on paper and walls.
inline constexpr Color kText = Color::Rgb(0xF5F3EE), kMutedText = Color::Rgb(0xA3AFB8), kInk = Color::Rgb(0x20272D);
inline constexpr Color kPaper = Color::Rgb(0xFCFBF7);

// Type sizes in metres, for arm's length; and for reading from 4 m.
inline constexpr float kCaptionSize = 0.011f, kBodySize = 0.015f, kHeadingSize = 0.021f, kTitleSize = 0.032f;
inline constexpr float kFarBodySize = 0.08f, kFarTitleSize = 0.16f;

/// How far a label or a picture stands off its card, so that the two don't flicker.
inline constexpr float kLift = 0.001f;

// Materials, shared within the app: recolour one object with `Renderer::SetColor` or `OwnMaterial`.
std::shared_ptr<Material> Matte(Color color);
std::shared_ptr<Material> Glossy(Color color);
std::shared_ptr<Material> Metal(Color color = kSteel);
std::shared_ptr<Material> Fabric(Color color);
/// With a grain, which needs no texture coordinates; and the same laid as floorboards.
std::shared_ptr<Material> Wood(Color color = kWood);
std::shared_ptr<Material> Floorboards(Color color = kWood);
std::shared_ptr<Material> Glass(Color color = Color::Rgb(0xCFE8EA, 0.2f));
/// The same colour in any light, with shaded edges: for cards and buttons.
std::shared_ptr<Material> Panel(Color color = kCard);
/// Unlit; transparent when the colour is.
std::shared_ptr<Material> Flat(Color color);
/// Unlit and always blended, for what fades or has a picture with alpha.
std::shared_ptr<Material> Translucent(Color color);

MeshRenderer& AddShape(scene::Node& parent, std::string name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vec3 position = {}, Quat rotation = {});
/// A box with softened edges.
MeshRenderer& AddBlock(scene::Node& parent, std::string name, Vec3 size, std::shared_ptr<Material> material,
                       Vec3 position = {}, Quat rotation = {});
/// A rounded card whose face lies at the position's z, with its thickness behind.
MeshRenderer& AddCard(scene::Node& parent, std::string name, Vec2 size, Vec3 position = {}, Color color = kCard);
/// An unlit picture with a material of its own. It stands `kLift` before the position, as labels and icons do.
MeshRenderer& AddPicture(scene::Node& parent, std::string name, Vec2 size, std::shared_ptr<Texture> texture = {},
                         Vec3 position = {}, float cornerRadius = 0);

struct LabelLook {
    float size = kBodySize;
    Color color = kText;
    /// Without a box, the position is the text's left end, middle or right end. A box is centred on it.
    Align align = Align::Center;
    FontWeight weight = FontWeight::Regular;
    /// Text wraps at its width, and ends in an ellipsis at its height; 0 sets no limit.
    Vec2 box;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
};
TextRenderer& AddLabel(scene::Node& parent, std::string name, std::string text, Vec3 position = {},
                       const LabelLook& look = {});
/// Change it later with `text = Icon("name")`.
TextRenderer& AddIcon(scene::Node& parent, std::string name, std::string_view icon, float size, Vec3 position = {},
                      Color color = kText);

struct ButtonLook {
    std::string label;
    /// Left of the label, or alone.
    std::string icon;
    Vec2 size{0.1f, 0.036f};
    Color color = kControl;
    /// A disc or a pill, rather than a rounded rectangle.
    bool round = false;
    float depth = 0.008f;
};
/// A button without behaviour: "<name>/Cap" with "Label" and "Icon" on it. Its back is at the position's z.
struct ButtonParts {
    Ref<scene::Node> root;
    /// Move this node along +z to press it.
    Ref<MeshRenderer> cap;
    /// Both are always there, and may be without text.
    Ref<TextRenderer> label;
    Ref<TextRenderer> icon;
};
ButtonParts AddButton(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position = {});

// A control's colour in its other states, and the text colour that reads on a background.
Color Hovered(Color color);
Color Pressed(Color color);
Color Disabled(Color color);
Color TextOn(Color background);

}  // namespace atrium::graphics::theme
