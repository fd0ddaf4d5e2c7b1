#pragma once

#include <string>
#include <vector>

#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Ref.h"

namespace atrium::editor {

class AvatarEditorZone;

/// Which products feed a rack, and so which manager it belongs to.
enum class ProductSource { Store, Inventory, ManualList };
ATRIUM_ENUM_NAMES(ProductSource, Store, Inventory, ManualList)
/// How a rack's tags filter: a product carries all of them, or at least one.
enum class FilterTypeEnum { And, Or };
ATRIUM_ENUM_NAMES(FilterTypeEnum, And, Or)

/// A place that lays out goods for the wardrobe or the store: the racks of the editor's zones, and the goods books of
/// a room. Its manager hands it the products to show.
class IVirtualGoodSpawner {
public:
    virtual ~IVirtualGoodSpawner() = default;

    virtual ProductSource Source() const = 0;
    virtual void SetSource(ProductSource source) = 0;
    /// Only the items' uids count.
    virtual const std::vector<model::ProductListItem>& CustomProductList() const = 0;
    virtual void SetCustomProductList(std::vector<model::ProductListItem> list) = 0;
    virtual model::StyleObjectCategory Category() const = 0;
    virtual void SetCategory(model::StyleObjectCategory category) = 0;
    /// Tags a product must carry.
    virtual const std::vector<std::string>& Tags() const = 0;
    virtual void SetTags(std::vector<std::string> tags) = 0;
    /// Tags a product must not carry.
    virtual const std::vector<std::string>& NegativeFilterTags() const = 0;
    virtual void SetNegativeFilterTags(std::vector<std::string> tags) = 0;
    virtual FilterTypeEnum TagFilterMode() const = 0;
    virtual void SetTagFilterMode(FilterTypeEnum mode) = 0;
    /// The rack is in use now.
    virtual bool IsActive() const = 0;
    /// Empties the rack.
    virtual void Dispose() = 0;
    /// Fills the rack with these products; with `preloading` the goods are made but kept hidden. A missing list is
    /// logged and shows nothing.
    virtual void Init(const std::vector<std::shared_ptr<model::ShopProduct>>* productList, bool preloading) = 0;
};

/// What every place of goods is set up with, kept as fields that the scenes fill and the manager reads.
class VirtualGoodSpawnerBase : public IVirtualGoodSpawner {
public:
    ProductSource source;
    model::StyleObjectCategory category;
    std::vector<std::string> tags, negativeFilterTags;
    FilterTypeEnum tagFilterMode = FilterTypeEnum::And;
    std::vector<model::ProductListItem> customProductList;
    /// The zone whose entry and exit fill and empty the place; without one, its manager's zone.
    Ref<AvatarEditorZone> editorZone;

    VirtualGoodSpawnerBase(ProductSource source, model::StyleObjectCategory category)
        : source(source), category(category) {}

    ProductSource Source() const override { return source; }
    void SetSource(ProductSource value) override { source = value; }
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
    FilterTypeEnum TagFilterMode() const override { return tagFilterMode; }
    void SetTagFilterMode(FilterTypeEnum mode) override { tagFilterMode = mode; }
};

}  // namespace atrium::editor
