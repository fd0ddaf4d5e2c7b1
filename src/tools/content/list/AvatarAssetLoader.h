#pragma once

#include "people/editor/wardrobe/IVirtualGoodSpawner.h"
#include "platform/scene/Component.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::editor {
class VirtualGoodManager;
}  // namespace atrium::editor
namespace atrium::interaction {
class ButtonBase;
}

namespace atrium::content {

class CoverFlowListMediaElement;

/// The goods of one category of the avatar store or the wardrobe, as a list beside the store's display: the manager
/// hands it the products, it asks for the list and adopts it.
class AvatarAssetLoader : public scene::Component,
                          public editor::VirtualGoodSpawnerBase,
                          public room::IToolSpawnedTarget {
public:
    static constexpr float kRegisterDelay = 0.1f;

    AvatarAssetLoader() : VirtualGoodSpawnerBase(editor::ProductSource::Store, model::StyleObjectCategory::Haircut) {}

    /// The list shows goods, not a rack in use.
    bool IsActive() const override { return false; }
    void Dispose() override;
    void Init(const std::vector<std::shared_ptr<model::ShopProduct>>* productList, bool preloading) override;
    void SetTool(room::ToolInstance& tool) override;

    Ref<scene::Node> SpawnedList() const { return _spawnedList; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> _register();
    void _refresh();
    void _onInventoryUpdated();

    Ref<scene::Node> _spawnedList;
    Ref<editor::VirtualGoodManager> _manager;
};

/// The try-on button of a goods tile: the store's or the wardrobe's, by where the list's goods come from.
class CoverFlowListAvatarAssetItem : public scene::Component {
public:
    Ref<scene::Node> storeButton, storeTryButton, wardrobeTryButton;

    const std::string& ProductId() const { return _productId; }
    Ref<interaction::ButtonBase> Button() const { return _button; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(storeButton, storeTryButton, wardrobeTryButton); }

private:
    void OnStart() override;
    void OnDestroy() override;
    void _tryOn();

    Ref<CoverFlowListMediaElement> _mediaElement;
    Ref<interaction::ButtonBase> _button;
    std::string _productId;
    std::shared_ptr<model::ShopProduct> _shopProduct;
};

}  // namespace atrium::content
