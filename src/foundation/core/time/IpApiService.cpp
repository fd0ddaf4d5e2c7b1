#include "foundation/core/time/IpApiService.h"

#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/net/Http.h"

namespace atrium::core {

namespace {

constexpr const char* kStatusFail = "fail";
/// The number is a mask of the fields that we want.
constexpr const char* kQuery = "/json/?fields=66840575";
constexpr double kGeolocationTimeoutSeconds = 10;

Task<IpApiServiceData> Locate() {
    std::string service = Setting("geolocationUrl");
    if (service.empty()) throw std::runtime_error("No geolocation service is set");
    net::Response response =
        co_await net::Send({.url = service + kQuery, .timeoutSeconds = kGeolocationTimeoutSeconds});
    if (!response.IsSuccess()) throw std::runtime_error(response.Error());

    auto data = FromJson<IpApiServiceData>(response.body, Dialect::Plain);
    if (data.status == kStatusFail) throw std::runtime_error(data.message);
    data.ip = data.query;
    data.success = true;
    co_return data;
}

}  // namespace

Task<IpApiServiceData> IpApiService::FetchDataAsync(bool clear) {
    if (_data.success && !clear) co_return _data;
    try {
        _data = co_await Locate();
    } catch (const std::runtime_error& error) {
        _data.success = false;
        _data.status = kStatusFail;
        _data.message = error.what();
    }
    co_return _data;
}

}  // namespace atrium::core
