/*
 * Looks up where the device's public address lies with one HTTP request and keeps the result in
 * `_data`. FetchDataAsync hands back the kept result while it is good; otherwise Locate sends the
 * request and decodes the JSON, and Parse copies the answer over `_data`. A std::runtime_error on
 * that way is not passed on but becomes a failed status with its text as the message.
 */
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

Task<IpApiServiceDataObject> Locate() {
    std::string service = Setting("geolocationUrl");
    if (service.empty()) throw std::runtime_error("No geolocation service is set");
    // The setting is joined to kQuery as it stands, and kQuery brings the leading slash of the
    // path.
    net::Response response =
        co_await net::Send({.url = service + kQuery, .timeoutSeconds = kGeolocationTimeoutSeconds});
    if (!response.IsSuccess()) throw std::runtime_error(response.Error());

    auto data = FromJson<IpApiServiceDataObject>(response.body, Dialect::Plain);
    // A lookup that the service refused has no zone: the device's clock is better than an offset of 0.
    if (data.status == kStatusFail) throw std::runtime_error(data.message);
    co_return data;
}

}  // namespace

IpApiServiceDataObject& IpApiServiceDataObject::Parse(IpApiServiceData& data) {
    data.Status = status;
    data.Message = message;
    data.Continent = continent;
    data.ContinentCode = continentCode;
    data.Country = country;
    data.CountryCode = countryCode;
    data.Region = region;
    data.RegionName = regionName;
    data.City = city;
    data.District = district;
    data.Zip = zip;
    data.Lat = lat;
    data.Lon = lon;
    data.Timezone = timezone;
    data.Offset = offset;
    data.Currency = currency;
    data.Isp = isp;
    data.Org = org;
    data.AsName = asname;
    data.Mobile = mobile;
    data.Proxy = proxy;
    data.Hosting = hosting;
    data.Ip = data.Query = query;
    return *this;
}

Task<IpApiServiceData> IpApiService::FetchDataAsync(bool clear) {
    if (_data.Success && !clear) co_return _data;
    try {
        IpApiServiceDataObject answer = co_await Locate();
        // The answer is copied only once Locate has returned, so a throw leaves the location
        // fields of the last good fetch whole.
        answer.Parse(_data);
        _data.Success = true;
    } catch (const std::runtime_error& error) {
        // This also makes the next call ask again, even without `clear`.
        _data.Success = false;
        _data.Status = kStatusFail;
        _data.Message = error.what();
    }
    co_return _data;
}

}  // namespace atrium::core
