/*
 * Builds the looks that templates are put together from: materials, then nodes with meshes, text
 * and whole buttons on top of them. The material functions go through one cache, so equal calls
 * share an object. The `Add` functions create a child node, hang a renderer on it and return that
 * renderer for later changes. A button combines them: a slab as cap, with label and icon as
 * children of the cap, laid out last because that step reads the sizes set before.
 */
#include "platform/graphics/theme/Theme.h"

#include <algorithm>
#include <map>

#include "platform/graphics/ShapeCache.h"

namespace atrium::graphics::theme {
namespace {

constexpr float kBlockBevel = 0.012f;
constexpr float kBoardWidth = 0.18f;

struct Materials {
    std::map<std::pair<std::string_view, std::array<float, 4>>, std::shared_ptr<Material>> byKind;
};

// Finds or creates the material for a kind and colour. The shader and the values are not in the
// key and count only at creation, so a kind must always be used with the same ones. The key keeps
// a view of `kind`, not a copy: pass literals. A change to the result shows on whatever shares it.
std::shared_ptr<Material> Shared(std::string_view kind, Color color, std::string_view shaderName,
                                 std::initializer_list<std::pair<std::string_view, float>> values = {}) {
    auto& material = Slot<Materials>().byKind[{kind, {color.r, color.g, color.b, color.a}}];
    if (!material) {
        material = Material::Create(shaderName, color);
        material->name = std::string(kind) + " " + color.ToHexRgba();
        for (auto [property, value] : values) material->SetFloat(property, value);
    }
    return material;
}

Vec3 Lifted(Vec3 position) {
    return position - kForward * kLift;
}

/// An icon and a label stand side by side, centred together.
void ArrangeFace(const ButtonParts& parts, const ButtonLook& look) {
    TextRenderer &icon = *parts.icon, &label = *parts.label;
    float margin = std::min(look.size.x, look.size.y) * 0.22f;
    label.style.box = {look.size.x - 2 * margin, look.size.y};
    label.style.overflow = Overflow::Shrink;
    if (look.icon.empty() || look.label.empty()) return;

    // For a button 0.1 by 0.036 the label size is 0.0144, the icon 0.018 and its share 0.0234,
    // which includes a gap of 0.0054. A label 0.04 wide then moves to 0.0117 and the icon to
    // -0.0227, so the pair spans -0.0317 to 0.0317.
    icon.style.size = label.style.size * 1.25f;
    float taken = icon.style.size * 1.3f;
    label.style.box.x -= taken;
    // A label that is too long shrinks to its box, so it takes up no more than the box's width.
    float width = std::min(label.PreferredWidth(), label.style.box.x);
    Vec3 middle = label.GetNode().LocalPosition();
    label.GetNode().SetLocalPosition(middle + kRight * (taken / 2));
    icon.GetNode().SetLocalPosition(middle + kRight * ((icon.style.size - taken - width) / 2));
}

}  // namespace

std::shared_ptr<Material> Matte(Color color) {
    return Shared("Matte", color, shader::kLit, {{"_Smoothness", 0.25f}});
}

std::shared_ptr<Material> Glossy(Color color) {
    return Shared("Glossy", color, shader::kLit, {{"_Smoothness", 0.72f}});
}

std::shared_ptr<Material> Metal(Color color) {
    return Shared("Metal", color, shader::kLit, {{"_Smoothness", 0.62f}, {"_Metallic", 1}});
}

std::shared_ptr<Material> Fabric(Color color) {
    return Shared("Fabric", color, "Theme/Fabric", {{"_Smoothness", 0.05f}});
}

std::shared_ptr<Material> Wood(Color color) {
    return Shared("Wood", color, "Theme/Wood", {{"_Smoothness", 0.4f}});
}

// A kind of its own, though the shader is that of `Wood`: under the same kind, boards and plain
// wood of one colour would share a material.
std::shared_ptr<Material> Floorboards(Color color) {
    return Shared("Floorboards", color, "Theme/Wood", {{"_Smoothness", 0.4f}, {"_BoardWidth", kBoardWidth}});
}

std::shared_ptr<Material> Glass(Color color) {
    return Shared("Glass", color, shader::kLitTransparent, {{"_Smoothness", 0.92f}});
}

std::shared_ptr<Material> Panel(Color color) {
    auto material = Shared("Panel", color, "Theme/Panel");
    // Alpha is part of the cache key, so this leaves the opaque panel of the same colour as it is.
    if (color.a < 1) material->SetTransparent(true);
    return material;
}

std::shared_ptr<Material> Flat(Color color) {
    return color.a < 1 ? Translucent(color) : Shared("Flat", color, shader::kUnlit);
}

std::shared_ptr<Material> Translucent(Color color) {
    return Shared("Translucent", color, shader::kUnlitTransparent);
}

MeshRenderer& AddShape(scene::Node& parent, std::string name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vec3 position, Quat rotation) {
    return AddMesh(parent.AddChild(std::move(name), position, rotation), std::move(mesh), std::move(material));
}

MeshRenderer& AddBlock(scene::Node& parent, std::string name, Vec3 size, std::shared_ptr<Material> material,
                       Vec3 position, Quat rotation) {
    // The bevel stays at a fifth of the thinnest side or less, so thin blocks keep flat faces:
    // 0.04 thick gives 0.008, and from 0.06 on it is 0.012.
    float bevel = std::min(kBlockBevel, std::min({size.x, size.y, size.z}) * 0.2f);
    return AddShape(parent, std::move(name), shapes::RoundedBox(size, bevel), std::move(material), position, rotation);
}

MeshRenderer& AddCard(scene::Node& parent, std::string name, Vec2 size, Vec3 position, Color color) {
    float side = std::min(size.x, size.y);
    // Small cards round by a quarter of their short side, larger ones grow more slowly: a side of
    // 0.02 gives 0.005, one of 0.3 gives 0.0185.
    float corner = std::min(side * 0.25f, 0.008f + side * 0.035f);
    float thickness = Clamp(side * 0.02f, 0.004f, 0.03f);
    // The size suffices as the key because corner and thickness follow from it. A new parameter
    // that shapes the mesh must join the key.
    auto mesh = shapes::Cached("Card", {size.x, size.y}, [&](Mesh& card) {
        card = *shapes::Slab({size, thickness}, corner, thickness * 0.35f);
        // Moves the slab back by half its thickness, which brings its front face to z 0, where
        // labels are placed.
        for (Vec3& vertex : card.positions) vertex.z += thickness / 2;
        card.MarkChanged();
    });
    MeshRenderer& card = AddShape(parent, std::move(name), std::move(mesh), Panel(color), position);
    // A see-through card must not be drawn over what is written on it.
    if (color.a < 1) card.sortingOrder = -1;
    return card;
}

MeshRenderer& AddPicture(scene::Node& parent, std::string name, Vec2 size, std::shared_ptr<Texture> texture,
                         Vec3 position, float cornerRadius) {
    auto mesh = cornerRadius > 0 ? shapes::RoundedRect(size, cornerRadius) : shapes::Quad(size);
    // Not from the shared materials: their key knows no texture, so two white pictures would show
    // the same one.
    auto material = Material::Create(shader::kUnlit, kWhite, std::move(texture));
    MeshRenderer& picture = AddShape(parent, std::move(name), std::move(mesh), std::move(material), Lifted(position));
    picture.castsShadows = false;
    return picture;
}

TextRenderer& AddLabel(scene::Node& parent, std::string name, std::string text, Vec3 position, const LabelLook& look) {
    auto& label = parent.AddChild(std::move(name), Lifted(position)).Add<TextRenderer>();
    label.text = std::move(text);
    label.color = look.color;
    label.style = {.size = look.size,
                   .weight = look.weight,
                   .align = look.align,
                   .verticalAlign = look.verticalAlign,
                   .box = look.box,
                   .overflow = Overflow::Ellipsis};
    return label;
}

TextRenderer& AddIcon(scene::Node& parent, std::string name, std::string_view icon, float size, Vec3 position,
                      Color color) {
    // An empty name gives an empty text but still a renderer, so a button's icon can be filled in
    // later.
    return AddLabel(parent, std::move(name), icon.empty() ? "" : Icon(icon), position, {.size = size, .color = color});
}

ButtonParts AddButton(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position) {
    float side = std::min(look.size.x, look.size.y);
    auto mesh = shapes::Slab({look.size, look.depth}, side * (look.round ? 0.5f : 0.24f),
                             std::min(look.depth * 0.4f, side * 0.045f));
    ButtonParts parts{parent.AddChild(std::move(name), position)};
    // The cap's centre is half the depth before the root, which puts its back at the root's z.
    // Label and icon are its children and move with it when it is pressed.
    parts.cap = AddShape(*parts.root, "Cap", std::move(mesh), Panel(look.color), kForward * (-look.depth / 2));
    parts.cap->castsShadows = false;

    scene::Node& cap = parts.cap->GetNode();
    Vec3 face = kForward * (-look.depth / 2);
    Color ink = TextOn(look.color);
    parts.label =
        AddLabel(cap, "Label", look.label, face, {.size = side * 0.4f, .color = ink, .weight = FontWeight::Medium});
    parts.icon = AddIcon(cap, "Icon", look.icon, side * 0.58f, face, ink);
    ArrangeFace(parts, look);
    return parts;
}

Color Hovered(Color color) {
    // The target takes the colour's own alpha, so only the tint changes and a see-through control
    // stays as see-through; the next two do likewise.
    return Lerp(color, kWhite.WithAlpha(color.a), 0.18f);
}

Color Pressed(Color color) {
    return Lerp(color, kBlack.WithAlpha(color.a), 0.25f);
}

Color Disabled(Color color) {
    return Lerp(color, Color::Rgb(0x282F36, color.a), 0.75f);
}

Color TextOn(Color background) {
    // Weighs the linear channels into a luminance, as the eye is most sensitive to green. `kAmber`
    // comes to about 0.48 and gets dark ink; `kTeal`, at about 0.16, gets light text.
    return Dot(background.ToLinear().ToVector(), {0.2126f, 0.7152f, 0.0722f}) > 0.3f ? kInk : kText;
}

}  // namespace atrium::graphics::theme
