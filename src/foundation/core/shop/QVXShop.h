#pragma once

#include <memory>
#include <string>

#include "platform/base/Action.h"

namespace atrium::core {

struct QVXShopProduct {
    std::string id = "123", name = "MyProduct";
};

struct QVXShopRequestError {
    std::string id = "123", message = "Something went wrong";
};

/// The back end of a shop.
class IQVXShopAPI {
public:
    virtual ~IQVXShopAPI() = default;
    virtual void Init(Action<> success, Action<> error) = 0;
    virtual void GetProductByID(const std::string& id, Action<const QVXShopProduct&> success,
                                Action<const QVXShopRequestError&> error) = 0;
};

/// Answers at once with fixed values, and asks no server.
class QVXMagentoShopAPI final : public IQVXShopAPI {
public:
    void Init(Action<> success, Action<>) override { success(); }
    void GetProductByID(const std::string&, Action<const QVXShopProduct&> success,
                        Action<const QVXShopRequestError&>) override {
        success({});
    }
};

/// Looks products up, and reports each result as a signal.
struct QVXShop {
    static constexpr std::string_view INIT_SUCCESS = "qvx/shop/init/success", INIT_ERROR = "qvx/shop/init/error";
    /// With a `QVXShopProduct`, and with a `QVXShopRequestError`.
    static constexpr std::string_view GET_PRODUCT_SUCCESS = "qvx/shop/get/product",
                                      GET_PRODUCT_ERROR = "qvx/shop/get/product/error";

    static void ConnectAPI(std::shared_ptr<IQVXShopAPI> api);
    static void Init();
    static void GetProductByID(const std::string& id);
};

}  // namespace atrium::core
