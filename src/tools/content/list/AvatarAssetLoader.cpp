/*
 * Shows shop products as a spawned cover-flow list and lets a tile from such a list be tried on.
 * Once enabled, the loader waits, then registers with the store's or the wardrobe's manager; zone
 * entry and inventory news ask that manager for a refresh. Init turns a product list into a
 * spawned tool, whose node is kept in `_spawnedList` so that Dispose can destroy it when the zone
 * is left. The tile works separately: it looks up its product on start, and a press hands the
 * product's package and variant to the style handler.
 */
#include "tools/content/list/AvatarAssetLoader.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "platform/base/Text.h"
#include "tools/content/display3d/IMediaDisplay.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListMediaElement.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"

namespace atrium::content {

using editor::ProductSource;

namespace {

// Gives -1 for a node that is no tool; Init relies on that value to decide whether the display
// must be handed over.
int ToolIdOf(const scene::Node& node) {
    const Ref<room::ToolInstance> tool = node.Get<room::ToolInstance>();
    return tool ? tool->toolInstanceId : -1;
}

}  // namespace

void AvatarAssetLoader::OnCreate() {
    // A zone that is already set wins; otherwise one below this node is preferred to one above it.
    if (editorZone) return;
    editorZone = GetNode().GetInChildren<editor::AvatarEditorZone>(scene::Search::All);
    if (!editorZone) editorZone = GetNode().GetInParents<editor::AvatarEditorZone>(scene::Search::All);
}

void AvatarAssetLoader::OnEnable() {
    if (editorZone) {
        editorZone->onEnter.Add(this, &AvatarAssetLoader::_refresh);
        editorZone->onExit.Add(this, &AvatarAssetLoader::Dispose);
    }
    Run(_register());
}

Task<> AvatarAssetLoader::_register() {
    // Before the first registration gets past this delay there is no manager, so entering the zone
    // refreshes nothing.
    co_await Seconds(kRegisterDelay);
    // Every source other than Store ends up with the wardrobe's manager.
    if (source == ProductSource::Store) {
        _manager = Ref<editor::VirtualGoodManager>(editor::StoreManager::Instance());
    } else {
        _manager = Ref<editor::VirtualGoodManager>(editor::WardrobeManager::Instance());
    }
    if (_manager) _manager->RegisterSpawner(Ref<editor::IVirtualGoodSpawner>(this));
    avatar_api::Inventory::OnUpdate().Add(this, &AvatarAssetLoader::_onInventoryUpdated);
}

void AvatarAssetLoader::OnDisable() {
    if (editorZone) {
        editorZone->onEnter.RemoveAll(this);
        editorZone->onExit.RemoveAll(this);
    }
    // `_manager` still holds the manager chosen at registration, so the spawner is taken off the
    // same one it was added to.
    if (_manager) _manager->UnregisterSpawner(Ref<editor::IVirtualGoodSpawner>(this));
    avatar_api::Inventory::OnUpdate().Remove(this, &AvatarAssetLoader::_onInventoryUpdated);
}

void AvatarAssetLoader::_refresh() {
    if (_manager) _manager->RefreshSpawner(Ref<editor::IVirtualGoodSpawner>(this));
}

void AvatarAssetLoader::_onInventoryUpdated() {
    // The wardrobe refreshes its own spawners on this news: a second refresh would ask for a second list before the
    // first one reached it, and that one would stay.
    if (_manager && _manager == Ref<editor::VirtualGoodManager>(editor::WardrobeManager::Instance())) return;
    _refresh();
}

// Clearing the reference makes a repeated call do nothing.
void AvatarAssetLoader::Dispose() {
    if (_spawnedList) _spawnedList->Destroy();
    _spawnedList = {};
}

void AvatarAssetLoader::Init(const std::vector<std::shared_ptr<model::ShopProduct>>* productList, bool) {
    // Without a zone, the manager's `isInside` decides instead; with one, only the zone's
    // `isActive` counts. An empty product list returns before anything is spawned, leaving the
    // present list alone.
    if (!editorZone && !(_manager && _manager->isInside())) return;
    if (editorZone && !editorZone->isActive) return;
    if (!productList || productList->empty()) return;
    CoverFlowConfig config{.type = model::MediaType::AvatarAsset,
                           .filter = fmt::format("{}:{}", EnumName(source), EnumName(category)),
                           .isGrabbable = true,
                           .hasCover = true};
    for (const auto& product : *productList)
        if (product) config.groups.push_back(product->uid);
    // If the manager's node is tool 7, the list gets 7 and finds the display itself. If that node
    // has no ToolInstance, it gets -1 and the display is attached below.
    config.displayId = _manager ? ToolIdOf(_manager->GetNode()) : -1;
    model::SpawnInfo request{.tool = CoverFlowList::kTemplate,
                             .config = CoverFlowList::GetDataObject(config),
                             .sourceViewId = ToolIdOf(GetNode())};
    request.SetPose({GetNode().Position(), GetNode().Rotation()});
    const Ref<scene::Node> made = tooling::ToolManager::SpawnViaMaster(request, true);
    // With no node returned there is nothing to attach to, and `_spawnedList` keeps its value;
    // SetTool can still fill it.
    if (!made) return;
    _spawnedList = made;
    // The store's display is no tool of a room, so the list cannot find it by its id: it is handed over.
    const Ref<IMediaDisplay> display = _manager ? _manager->GetNode().Get<IMediaDisplay>() : Ref<IMediaDisplay>();
    const Ref<CoverFlowList> list = made->Get<CoverFlowList>();
    if (display && list && config.displayId == -1) list->AttachMediaDisplay(display);
}

// Takes over a list that exists as a tool, so that a later Dispose destroys it like one spawned by
// Init.
void AvatarAssetLoader::SetTool(room::ToolInstance& tool) {
    Log::Info("The goods list {} is adopted", tool.toolInstanceId);
    _spawnedList = tool.GetNode();
}

void AvatarAssetLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(negativeFilterTags, customProductList, source, category, tags, tagFilterMode, editorZone);
}

// The goods tile.

void CoverFlowListAvatarAssetItem::OnStart() {
    _mediaElement = GetNode().GetInParents<CoverFlowListMediaElement>(scene::Search::All);
    if (!_mediaElement) _mediaElement = GetNode().Get<CoverFlowListMediaElement>();
    const auto node = _mediaElement ? _mediaElement->MediaNode() : nullptr;
    // Returning here or at the product check leaves the buttons' visibility unchanged and connects
    // no handler.
    if (!node || node->FileName.empty()) return;
    _shopProduct = avatar_api::VirtualGoods::GetProductById(node->Uid);
    if (!_shopProduct) return;
    _productId = node->Uid;
    const auto show = [](const Ref<scene::Node>& button, bool shown) {
        if (button) button->SetActive(shown);
    };
    Ref<scene::Node> chosen;
    // The file name's prefix tells which source the tile came from. With neither prefix, `chosen`
    // stays empty and no button gets the handler.
    if (node->FileName.starts_with(EnumName(ProductSource::Store))) {
        show(storeTryButton, true);
        show(storeButton, true);
        show(wardrobeTryButton, false);
        chosen = storeTryButton;
    } else if (node->FileName.starts_with(EnumName(ProductSource::Inventory))) {
        show(storeTryButton, false);
        show(storeButton, false);
        show(wardrobeTryButton, true);
        chosen = wardrobeTryButton;
    }
    _button = chosen ? chosen->Get<interaction::ButtonBase>() : Ref<interaction::ButtonBase>();
    if (_button) _button->OnPressCallback.Add(this, &CoverFlowListAvatarAssetItem::_tryOn);
}

void CoverFlowListAvatarAssetItem::_tryOn() {
    if (!_shopProduct || !_shopProduct->virtualGood) return;
    const Ref<editor::StyleObjectHandler> handler = editor::StyleObjectHandler::Instance();
    if (!handler) return;
    const model::VirtualGood& good = *_shopProduct->virtualGood;
    // Package and variant fall back independently: a good with a package but no variant keeps its
    // package, and only the variant is worked out.
    handler->ApplyStyle(good.package ? good.package : avatar_api::VirtualGoods::ParseProductPackage(good),
                        good.variant ? good.variant : avatar_api::VirtualGoods::GetFinalProductVariant(good));
}

void CoverFlowListAvatarAssetItem::OnDestroy() {
    // `_button` is the one button OnStart connected, so the hidden or unchosen ones need no
    // removal.
    if (_button) _button->OnPressCallback.RemoveAll(this);
}

}  // namespace atrium::content
