#pragma once

#include "people/avatar_api/styles/StyleObjects.h"

namespace atrium::avatar_api {

using ProductPtr = std::shared_ptr<model::ShopProduct>;

/// The back end's product list, held for the app's life. Products that come without their item or variant are
/// completed from the built-in style lists when they are handed out, and stay so.
class VirtualGoods {
public:
    /// Loads the list once; concurrent callers wait for the first.
    static Task<> Init();
    static void Dispose();
    static bool Initializing();
    /// Also after a load that found nothing.
    static bool IsInitialized();

    static ProductPtr GetProductById(const std::string& productUid);
    static ProductPtr GetProductByVirtualGoodId(const std::string& virtualGoodId);
    /// A missing or empty id matches nothing. Not completed.
    static ProductPtr GetProductByPackageVariantId(const std::string& packageUid, const std::string& variantUid);
    /// In the order of the ids; none before loading.
    static std::optional<std::vector<ProductPtr>> GetProductsByIdList(const std::vector<std::string>& productUids,
                                                                      const std::string& category);
    static std::optional<std::vector<ProductPtr>> GetProductsByIdList(
        const std::vector<model::UserListEntry>* productItems);
    static std::optional<std::vector<ProductPtr>> GetProductsByCategory(const std::string* category);

    static StylePtr ParseProductVariant(const model::VirtualGood& virtualGood);
    static PackagePtr ParseProductPackage(const model::VirtualGood& virtualGood);
    static StylePtr GetFinalProductVariant(const model::VirtualGood& virtualGood);
};

}  // namespace atrium::avatar_api
