#pragma once

#include "people/editor/wardrobe/IVirtualGoodSpawner.h"
#include "platform/scene/Component.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::editor {
class AvatarEditorZone;
class VirtualGoodManager;
}  // namespace atrium::editor
namespace atrium::interaction {
class ButtonBase;
}

namespace atrium::content {

class CoverFlowListMediaElement;

/// The goods of one category of the avatar store or the wardrobe, as a list beside the store's display: the manager
/// hands it the products, it asks for the list and adopts it.
class AvatarAssetLoader : public scene::Component, public editor::IVirtualGoodSpawner, public room::IToolSpawnedTarget {
public:
    static constexpr float kRegisterDelay = 0.1f;

    std::vector<std::string> negativeFilterTags;
    std::vector<model::ProductListItem> customProductList;
    editor::ProductSource source = editor::ProductSource::Store;
    model::StyleObjectCategory category = model::StyleObjectCategory::Haircut;
    std::vector<std::string> tags;
    editor::FilterTypeEnum tagFilterMode = editor::FilterTypeEnum::And;
    Ref<editor::AvatarEditorZone> editorZone;

    editor::ProductSource Source() const override { return source; }
    void SetSource(editor::ProductSource value) override { source = value; }
    const std::vector<model::ProductListItem>& CustomProductList() const override { return customProductList; }
    void SetCustomProductList(std::vector<model::ProductListItem> list) override {
        customProductList = std::move(list);
    }
    model::StyleObjectCategory Category() const override { return category; }
    void SetCategory(model::StyleObjectCategory value) override { category = value; }
    const std::vector<std::string>& Tags() const override { return tags; }
    void SetTags(std::vector<std::string> value) override { tags = std::move(value); }
    const std::vector<std::string>& NegativeFilterTags() const override { return negativeFilterTags; }
    void SetNegativeFilterTags(std::vector<std::string> value) override { negativeFilterTags = std::move(value); }
    editor::FilterTypeEnum TagFilterMode() const override { return tagFilterMode; }
    void SetTagFilterMode(editor::FilterTypeEnum mode) override { tagFilterMode = mode; }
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
