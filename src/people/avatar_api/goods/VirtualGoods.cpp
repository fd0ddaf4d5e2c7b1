/*
 * Holds the shop's product list and answers lookups by product, virtual good, package or variant,
 * and category. Init reads the list once, and later calls reuse it until Dispose. Most lookups
 * pass their result through Completed, which attaches the package and style that AssetHandler
 * knows for the ids. The products are shared objects, so what is attached once is seen by all who
 * hold them. Before loading, single lookups give null and list lookups give no value, as distinct
 * from an empty list.
 */
#include "people/avatar_api/goods/VirtualGoods.h"

#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/base/Wait.h"

namespace atrium::avatar_api {
namespace {

constexpr double kPollSeconds = 0.05;

struct Catalogue {
    std::optional<std::vector<ProductPtr>> products;
    bool initializing = false;
};

Catalogue& State() {
    return Slot<Catalogue>();
}

// Fetches a part when it is absent, or when it has no uid although the good names one. A part that
// has a uid is left alone.
void UpdateProductData(model::VirtualGood* good) {
    if (!good) return;
    if (!good->package || (good->package->uid.empty() && !good->packageUid.empty()))
        good->package = AssetHandler::FindModelPackage(good->packageUid);
    if (!good->variant || (good->variant->uid.empty() && !good->variantUid.empty()))
        good->variant = AssetHandler::FindStyle(good->variantUid);
}

ProductPtr Completed(ProductPtr product) {
    if (!product) return nullptr;
    model::VirtualGood* good = product->virtualGood.get();
    UpdateProductData(good);
    // Covers a package that has a uid but no file, which UpdateProductData keeps. It is swapped
    // for the one AssetHandler finds, and stays if none is found.
    if (good && !(good->package && !good->package->file.empty())) {
        if (PackagePtr local = AssetHandler::FindModelPackage(good->packageUid)) good->package = local;
    }
    return product;
}

// Null entries are skipped, and with duplicates the earliest in list order wins. The product is
// returned as it stands, without being completed.
template <class Test>
ProductPtr FirstProduct(Test test) {
    if (!State().products) return nullptr;
    for (const ProductPtr& product : *State().products) {
        if (product && test(*product)) return product;
    }
    return nullptr;
}

}  // namespace

bool VirtualGoods::Initializing() {
    return State().initializing;
}

bool VirtualGoods::IsInitialized() {
    return State().products.has_value();
}

void VirtualGoods::Dispose() {
    State().products.reset();
    State().initializing = false;
}

Task<> VirtualGoods::Init() {
    while (!AvatarApiFacade::IsInitialized()) co_await Seconds(kPollSeconds);
    while (State().initializing) co_await Seconds(kPollSeconds);
    // Unlike Inventory::Init, this keeps a list that is already loaded, so only Dispose leads to a
    // new read.
    if (State().products) co_return;
    // However the read ends, also when the one who asked stops waiting for it, the next one may try again.
    State().initializing = true;
    struct Ends {
        ~Ends() { State().initializing = false; }
    } ends;
    auto products = co_await AvatarApiFacade::GetProductListAll();
    if (!products || products->empty()) {
        Log::Error("Received empty product list");
        // A failed or empty read still counts as loaded: IsInitialized() becomes true, lookups
        // find nothing, and Init does not ask again before Dispose.
        products.emplace();
    }
    State().products = std::move(products);
}

// Parts are attached at the lookup, not in Init, so a package or style that AssetHandler could not
// find earlier is tried again here.
ProductPtr VirtualGoods::GetProductById(const std::string& productUid) {
    return Completed(FirstProduct([&](const model::ShopProduct& product) { return product.uid == productUid; }));
}

ProductPtr VirtualGoods::GetProductByVirtualGoodId(const std::string& virtualGoodId) {
    return Completed(
        FirstProduct([&](const model::ShopProduct& product) { return product.virtualGoodUid == virtualGoodId; }));
}

ProductPtr VirtualGoods::GetProductByPackageVariantId(const std::string& packageUid, const std::string& variantUid) {
    return FirstProduct([&](const model::ShopProduct& product) {
        const auto& good = product.virtualGood;
        // One matching id is enough, so an earlier product that shares only the variant wins over
        // a later one that shares the package. Empty ids are excluded, or they would match goods
        // that have none.
        return good && ((!packageUid.empty() && good->packageUid == packageUid) ||
                        (!variantUid.empty() && good->variantUid == variantUid));
    });
}

// The result follows the order of the ids, repeats included, and leaves out those without a match:
// three ids with one unknown give two products. An empty category accepts any, but a product
// without a virtual good is left out even then.
std::optional<std::vector<ProductPtr>> VirtualGoods::GetProductsByIdList(const std::vector<std::string>& productUids,
                                                                         const std::string& category) {
    if (!State().products) return std::nullopt;
    std::vector<ProductPtr> found;
    for (const std::string& uid : productUids) {
        ProductPtr product = FirstProduct([&](const model::ShopProduct& each) {
            return each.uid == uid && each.virtualGood &&
                   (category.empty() || ToLower(each.virtualGood->category) == ToLower(category));
        });
        if (product) found.push_back(Completed(product));
    }
    return found;
}

std::optional<std::vector<ProductPtr>> VirtualGoods::GetProductsByIdList(
    const std::vector<model::UserListEntry>* productItems) {
    // Inventory::GetItems returns null before loading, so its result must be checked before it is
    // passed here.
    if (!productItems) throw std::invalid_argument("productItems");
    std::vector<std::string> uids;
    for (const model::UserListEntry& entry : *productItems) uids.push_back(entry.uid);
    return GetProductsByIdList(uids, "");
}

std::optional<std::vector<ProductPtr>> VirtualGoods::GetProductsByCategory(const std::string* category) {
    if (!category) throw std::invalid_argument("category");
    if (!State().products) return std::nullopt;
    std::vector<ProductPtr> found;
    for (const ProductPtr& product : *State().products) {
        // Case is ignored, so "haircut" finds "Haircut". An empty category is no wildcard here,
        // unlike in GetProductsByIdList.
        if (product && product->virtualGood && ToLower(product->virtualGood->category) == ToLower(*category))
            found.push_back(Completed(product));
    }
    return found;
}

// Returns the style without storing it in the good, which stays unchanged.
StylePtr VirtualGoods::ParseProductVariant(const model::VirtualGood& good) {
    if (good.variant && !good.variant->uid.empty()) return good.variant;
    if (good.variantUid.empty()) return nullptr;
    return AssetHandler::FindStyle(good.variantUid);
}

PackagePtr VirtualGoods::ParseProductPackage(const model::VirtualGood& good) {
    if (good.package && !good.package->file.empty()) return good.package;
    PackagePtr package = AssetHandler::FindModelPackage(good.packageUid);
    if (!package || package->uid.empty()) return nullptr;
    // The default style is written into the package AssetHandler returned, so whoever shares that
    // object sees it too.
    if (!package->defaultVariant) package->defaultVariant = AssetHandler::FindStyle(package->defaultVariantUid);
    return package;
}

StylePtr VirtualGoods::GetFinalProductVariant(const model::VirtualGood& good) {
    // An attached package is used even without a file; ParseProductPackage is asked only when
    // there is none.
    const PackagePtr package = good.package ? good.package : ParseProductPackage(good);
    const StylePtr over = good.variant ? good.variant : ParseProductVariant(good);
    StylePtr result = Merge(package ? package->defaultVariant.get() : nullptr, over.get());
    // The good's category text decides the style's category when it names an enumerator, ignoring
    // case. With any other text the merged category stays.
    if (result && !good.category.empty()) {
        ForEachEnumerator<model::StyleObjectCategory>([&](model::StyleObjectCategory each, std::string_view name) {
            if (ToLower(name) == ToLower(good.category)) result->category = each;
        });
    }
    return result;
}

}  // namespace atrium::avatar_api
