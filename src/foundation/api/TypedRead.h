#pragma once

#include <string>

#include "foundation/api/ApiModels.h"
#include "foundation/api/ApiRoutes.h"
#include "foundation/api/ApiV2.h"

// For the gateway's own source files.
namespace atrium::api {

/// Logs data that does not fit its record, and gives the error text for it.
std::string ReportUnfitData(const Route& route, const ValueError& error);

template <class T>
ApiV2::Read<T> ApiV2::_getConfig(Call call, OnDetailedError onError) {
    const auto [data, error] = co_await _getResponse(call, onError);
    if (!data) co_return Result<T>{.error = error};
    try {
        co_return Result<T>{FromValue<T>(*data)};
    } catch (const ValueError& unfit) {
        const std::string text = ReportUnfitData(call.route, unfit);
        onError({}, text, 0);
        co_return Result<T>{.error = text};
    }
}

}  // namespace atrium::api
