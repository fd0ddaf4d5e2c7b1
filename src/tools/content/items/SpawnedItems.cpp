#include "tools/content/items/SpawnedItems.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/content/items/SpawnedItem.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

constexpr Color kSwatches[] = {theme::kTeal, theme::kAmber, theme::kDanger,
                               theme::kLeaf, theme::kPaper, theme::kCharcoal};
constexpr float kButtonSize = 0.05f, kGap = 0.008f;

/// A grey rounded block, shown where a model cannot be loaded.
scene::Template Fallback() {
    return {"SpawnedItemFallback", [](Node& root) {
                theme::AddShape(root, "Block", shapes::RoundedBox(Vec3(0.2f), 0.02f), theme::Matte(theme::kMutedText));
            }};
}

template <class Item>
void BuildItem(Node& root) {
    root.Add<room::ToolInstance>().toolType = room::ToolInstance::ToolTypeEnum::BloxItem;
    root.Add<room::VRParentContainer>();
    // Its model's name gives it its preset and its snap axis once it is loaded.
    objects::AddModelPhysicsAndSnapping(root);

    // Below the model, facing the user who took it: the colours, then scale and delete.
    Node& menu = root.AddChild("Menu", {0, -0.15f, -0.15f});
    std::vector<widgets::ColorSwatchButton> swatches;
    const float width = float(std::size(kSwatches) + 2) * (kButtonSize + kGap);
    float x = -width / 2 + kButtonSize / 2;
    for (const Color color : kSwatches) {
        widgets::ColorSwatchButton swatch;
        swatch.color = color;
        swatch.button = interaction::AddButton(menu, fmt::format("Swatch{}", swatches.size()),
                                               {.size = Vec2(kButtonSize), .color = color, .round = true}, {x, 0, 0});
        swatches.push_back(swatch);
        x += kButtonSize + kGap;
    }
    auto& scale = interaction::AddButton(menu, "Scale", {.icon = "arrow-expand", .size = Vec2(kButtonSize)}, {x, 0, 0});
    // Above the button, one entry for each of the item's scales, in their order.
    widgets::MenuView& sizes = widgets::AddMenu(scale.GetNode(), "Sizes", {0, kButtonSize + kGap, 0}, kButtonSize, 4);
    for (const auto& [name, icon, caption] :
         {std::tuple("Double", "magnify-plus", "2\u00d7"), std::tuple("Whole", "numeric-1-box", "1\u00d7"),
          std::tuple("Half", "magnify-minus", "\u00bd\u00d7"),
          std::tuple("Quarter", "fullscreen-exit", "\u00bc\u00d7")})
        widgets::AddMenuToggle(sizes, name, {.icon = icon, .caption = caption});
    x += kButtonSize + kGap;
    auto& remove = interaction::AddButton(
        menu, "Delete", {.icon = "delete", .size = Vec2(kButtonSize), .color = theme::kDanger}, {x, 0, 0});
    // As the physics menu, it neither pushes nor weighs, and a finger on it does not take the model.
    auto& thing = *root.Get<toolkit::Interactable>();
    for (const Ref<physics::Collider>& collider : menu.GetAllInChildren<physics::Collider>(scene::Search::All)) {
        collider->SetTrigger();
        thing.ignoredColliders.push_back(collider);
    }

    root.Add<Item>([&](Item& added) {
        added.fallbackPrefab = Fallback();
        added.colorButtons = std::move(swatches);
        added.scaleButton = scale;
        added.deleteButton = remove;
        added.menu = menu;
        added.physicsMenu = root.Find("MenuPivot/Menu");
    });
}

}  // namespace

void RegisterSpawnedItems() {
    tooling::ToolKinds::Current().AddSaved<ModelSpawnedItem>(ModelSpawnedItem::kTemplate, BuildItem<ModelSpawnedItem>);
    tooling::ToolKinds::Current().AddSaved<SymbolSpawnedItem>(SymbolSpawnedItem::kTemplate,
                                                              BuildItem<SymbolSpawnedItem>);
}

}  // namespace atrium::content
