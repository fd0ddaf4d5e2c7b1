/*
 * Builds menus in code: `AddMenu` makes the node, its box and an empty `MenuView`, and the
 * functions for items all go through `AddItem`, which makes a tile and enters it in the menu's
 * `itemObjects`. The view lays those out when it starts, so the items have to be added before
 * that. Icons are drawn from a font's distance field into textures of their own and kept by name
 * in a shared `MenuArt`, which also holds the tiles' two materials. `RegisterMenus` makes the
 * shader and the components known by name.
 */
#include "world/widgets/menu/MenuBuilder.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/text/Fonts.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuManager.h"
#include "world/widgets/menu/RemoteMenuLink.h"

namespace atrium::widgets {

using namespace graphics;
using scene::Node;

namespace {

constexpr const char* kShader = "MenuItem";
constexpr float kDepth = 0.12f, kSpaceShare = 0.12f;
/// An icon's picture is this many ems wide, which leaves room for its distance field.
constexpr float kIconEms = 1.4f;

/// The icon is a distance field; "_IconPlace" holds its middle and width on a tile of size 1.
constexpr const char* kSurface = R"(
void Shade(inout Surface s) {
    vec2 at = (vLocalPosition.xy - _IconPlace.xy) / (_IconPlace.z * _IconScale) + 0.5;
    float field = texture(_MainTex, at).r;
    float edge = max(fwidth(field), 1e-3);
    float icon = smoothstep(0.5 - edge, 0.5 + edge, field) * step(max(abs(at.x - 0.5), abs(at.y - 0.5)), 0.49);
    float ring = _Highlight_Alpha * step(0.5 * _IconScale, max(abs(vLocalPosition.x), abs(vLocalPosition.y)));
    vec3 ink = dot(_Color.rgb, vec3(0.21, 0.72, 0.07)) > 0.35 ? vec3(0.015) : vec3(0.9);
    float facing = max(-normalize(vLocalNormal).z, 0.0);
    s.albedo = mix(_Color.rgb * mix(0.6, 1.0, facing), ink, max(icon, ring) * facing * _Color.a * _Color.a);
    s.alpha = 1.0;
})";

struct MenuArt {
    std::map<std::string, std::shared_ptr<Texture>> icons;
    // A captioned tile's icon is smaller and higher: with its middle at 0.11 and a width of 0.66
    // it spans y from -0.22 to 0.44, above the label at -0.29. The plain one spans -0.425 to
    // 0.425.
    std::shared_ptr<Material> plain = Make({0, 0, 0.85f, 0}), captioned = Make({0, 0.11f, 0.66f, 0});

    static std::shared_ptr<Material> Make(Vec4 iconPlace) {
        // Black reads as 0 in the distance field, so a tile without an icon shows none.
        auto material = Material::Create(kShader, kWhite, Texture::Black());
        material->SetVector("_IconPlace", iconPlace);
        return material;
    }
};

// Copies one glyph out of the shared atlas into the middle of a square texture. The icon's text
// must hold at least one code point, since its first one chooses the font.
std::shared_ptr<Texture> DrawIcon(const std::string& name) {
    const std::u32string character = ToCodePoints(Icon(name));
    const uint16_t font = fonts::FontFor(character.front(), FontWeight::Regular, false);
    const fonts::AtlasGlyph glyph = fonts::Rasterize(font, fonts::Shape(font, character).glyphs.front().id);
    const int width = int(glyph.texels.width), height = int(glyph.texels.height);
    // Texels per em times the icon's ems: a glyph 48 texels wide that covers 1.2 ems has 40 texels
    // per em, which gives a side of 56. Taking the glyph's own width and height into the maximum
    // keeps the copy below inside the texture.
    const int side = std::max({width, height, int(kIconEms * glyph.texels.width / glyph.area.width)});

    auto icon = std::make_shared<Texture>(TextureLayout{side, side, PixelFormat::Red});
    icon->wrap = Wrap::Clamp;
    icon->filter = Filter::Bilinear;
    const Texture& atlas = *fonts::Atlas();
    for (int y = 0; y < height; ++y) {
        const ByteView row =
            atlas.Pixels().subspan((int(glyph.texels.y) + y) * atlas.Width() + int(glyph.texels.x), width);
        // The offsets count a texel as one byte, in the atlas as in the icon. A glyph 48 wide in a
        // side of 56 starts at column 4.
        std::ranges::copy(row, icon->EditPixels().begin() + (y + (side - height) / 2) * side + (side - width) / 2);
    }
    return icon;
}

// The tile is built at size 1, and all measures here are shares of it; the menu scales the node to
// its item size during layout.
template <class Item>
Item& AddItem(MenuView& menu, std::string name, const MenuItemLook& look, Action<> onPress) {
    Node& node = menu.m_ItemContainer->AddChild(name);
    auto& item = node.Add<Item>();
    const MenuArt& art = Slot<MenuArt>();
    item.backdropRenderer =
        AddMesh(node, shapes::Slab({1, 1, kDepth}, 0.22f, 0.04f), look.caption.empty() ? art.plain : art.captioned);
    item.backdropRenderer->castsShadows = false;
    item.colorBlock = {look.color, theme::Hovered(look.color), theme::kTeal, theme::kAmber,
                       theme::kControl.WithAlpha(0.45f)};
    if (!look.icon.empty()) item.iconDefault = MenuIcon(look.icon);
    if (!look.activeIcon.empty()) item.iconActive = MenuIcon(look.activeIcon);
    if (!look.caption.empty()) {
        // The slab's front is at z = -0.06, so the label floats 0.01 before it, on the side that
        // faces the user.
        theme::AddLabel(node, "Label", look.caption, {0, -0.29f, -kDepth / 2 - 0.01f},
                        {.size = 0.14f, .weight = FontWeight::Medium});
    }

    // Three times as deep as the slab, so a finger meets the trigger at z = -0.18, before it
    // reaches the visible face at -0.06.
    physics::AddBoxCollider(node, {1, 1, 3 * kDepth}).SetTrigger();
    auto& button = node.Add<interaction::Button>();
    // A press counts as use and so puts off the menu's closing by itself.
    button.OnPressCallback.Add(&menu, &MenuView::UpdateLastInteractionTime);
    // Only a plain button shows the press as a state of its own. The release undoes it just when
    // the state is still `Pressed`, so a state that something else set in the meantime survives.
    if constexpr (std::is_same_v<Item, MenuButton>) {
        button.OnPressCallback.Add(&item, &Item::SetStatePressed);
        button.OnReleaseCallback.Add(&item, [&item] {
            if (item.CurrentState() == Item::StateEnum::Pressed) item.SetStateNormal();
        });
    }
    if (onPress) button.OnPressCallback.Add(std::move(onPress));
    // `name` is moved from here, so it must not be read after this line.
    menu.itemObjects.push_back({.name = std::move(name), .group = look.group, .menuViewItem = item});
    return item;
}

}  // namespace

std::shared_ptr<Texture> MenuIcon(const std::string& name) {
    // A name asked for the first time gets an empty entry, which is filled at once; later calls
    // share that texture.
    std::shared_ptr<Texture>& icon = Slot<MenuArt>().icons[name];
    if (!icon) icon = DrawIcon(name);
    return icon;
}

MenuView& AddMenu(Node& parent, std::string name, Vec3 position, float itemSize, int itemsPerLine) {
    Node& node = parent.AddChild(std::move(name), position);
    const float reach = itemSize * float(itemsPerLine + 1);
    // Added before the view, whose `OnCreate` takes a box that it finds and otherwise adds one of
    // a default size. With the default arguments the box is 0.06 * 4 = 0.24 m wide and high, and
    // 0.12 m deep.
    physics::AddBoxCollider(node, {reach, reach, 2 * itemSize});
    return node.Add<MenuView>([&](MenuView& menu) {
        menu.m_ItemContainer = node.AddChild("Items");
        menu.maxItemsPerLine = itemsPerLine;
        menu.alignment = MenuViewAlignment::Center;
        menu.itemSize = Vec3(itemSize);
        menu.itemSpace = Vec2(itemSize * kSpaceShare);
        menu.groupSpace = itemSize * 2 * kSpaceShare;
        // The tiles face -z, so the menu's +z has to point the way the player looks for the player
        // to see their fronts.
        menu.invertOrientation = true;
    });
}

MenuButton& AddMenuButton(MenuView& menu, std::string name, const MenuItemLook& look, Action<> onPress) {
    return AddItem<MenuButton>(menu, std::move(name), look, std::move(onPress));
}

MenuButtonToggle& AddMenuToggle(MenuView& menu, std::string name, const MenuItemLook& look, Action<> onPress) {
    return AddItem<MenuButtonToggle>(menu, std::move(name), look, std::move(onPress));
}

MenuButtonSwatch& AddMenuSwatch(MenuView& menu, std::string name, Color color, Action<> onPress) {
    auto& swatch = AddItem<MenuButtonSwatch>(menu, std::move(name), {}, std::move(onPress));
    swatch.SetSwatchColor(color);
    return swatch;
}

void RegisterMenus() {
    // The property names are also spelled out in the surface's text, and `_IconPlace` in `MenuArt`
    // too; a renaming has to reach them all.
    RegisterShader({.name = kShader,
                    .isLit = false,
                    .properties = {{"_IconScale", 1.f}, {"_Highlight_Alpha", 0.f}, {"_IconPlace", Vec4(0, 0, 1, 0)}},
                    .surface = kSurface});
    using scene::RegisterComponent;
    RegisterComponent<MenuManager>("MenuManager");
    RegisterComponent<MenuView>("MenuView");
    RegisterComponent<MenuViewItem>("MenuViewItem");
    RegisterComponent<MenuButton>("MenuButton");
    RegisterComponent<MenuButtonToggle>("MenuButtonToggle");
    RegisterComponent<MenuButtonSwatch>("MenuButtonSwatch");
    RegisterComponent<MenuButtonDisableDelay>("MenuButtonDisableDelay");
    RegisterComponent<RemoteMenuLink>("RemoteMenuLink");
}

}  // namespace atrium::widgets
