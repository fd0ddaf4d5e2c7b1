#pragma once

#include "platform/base/Fields.h"
#include "platform/base/Task.h"

namespace atrium::core {

/// Where the device's public address lies. The keys are the geolocation service's.
struct IpApiServiceData {
    bool success = false;
    std::string status, message;
    std::string continent, continentCode, country, countryCode, region, regionName, city, district, zip;
    float lat = 0, lon = 0;
    std::string timezone;
    /// Seconds that the zone is ahead of UTC.
    int offset = 0;
    std::string currency, isp, org, asname;
    bool mobile = false, proxy = false, hosting = false;
    std::string ip, query;
    ATRIUM_RECORD(status, message, continent, continentCode, country, countryCode, region, regionName, city, district,
                  zip, lat, lon, timezone, offset, currency, isp, org, asname, mobile, proxy, hosting, query)
};

/// Asks the service of the setting "geolocationUrl".
class IpApiService : public Object {
public:
    /// Reuses the last good answer unless told to `clear` it. A failure shows in `success`, `status` and `message`.
    Task<IpApiServiceData> FetchDataAsync(bool clear = false);
    const IpApiServiceData& Data() const { return _data; }

private:
    IpApiServiceData _data;
};

}  // namespace atrium::core
