/*
 * Passes shop requests to whichever back end was connected and turns its callbacks into signals.
 * ConnectAPI has to come first: without a back end, a request ends in a log warning and sends no
 * signal, not even an error.
 */
#include "foundation/core/shop/QVXShop.h"

#include "foundation/core/signals/Signals.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::core {

namespace {

// Returns null after the warning, so callers have to check.
IQVXShopAPI* ConnectedApi() {
    auto* api = FindPort<IQVXShopAPI>();
    if (!api) Log::Warning("No API 'IQVXShopAPI' connected.");
    return api;
}

}  // namespace

void QVXShop::ConnectAPI(std::shared_ptr<IQVXShopAPI> api) {
    Provide(std::move(api));
}

void QVXShop::Init() {
    IQVXShopAPI* api = ConnectedApi();
    if (!api) return;
    api->Init(
        [] {
            Log::Info("API.Init SUCCESS");
            Signals::Dispatch(INIT_SUCCESS);
        },
        [] {
            Log::Info("API.Init ERROR");
            Signals::Dispatch(INIT_ERROR);
        });
}

void QVXShop::GetProductByID(const std::string& id) {
    IQVXShopAPI* api = ConnectedApi();
    if (!api) return;
    // The callbacks copy the id, since a back end may answer after this call has returned and the
    // caller's string is gone.
    api->GetProductByID(
        id,
        [id](const QVXShopProduct& product) {
            Log::Info("API.GetProductByID {} SUCCESS", id);
            Signals::Dispatch(GET_PRODUCT_SUCCESS, product);
        },
        [id](const QVXShopRequestError& error) {
            Log::Warning("API.GetProductByID {} ERROR", id);
            Signals::Dispatch(GET_PRODUCT_ERROR, error);
        });
}

}  // namespace atrium::core
