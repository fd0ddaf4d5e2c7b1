#pragma once

#include "platform/base/Fields.h"
#include "platform/base/Task.h"

namespace atrium::core {

/// Where the device's public address lies, as the rest of the app reads it.
struct IpApiServiceData {
    bool Success = false;
    std::string Status, Message;
    std::string Continent, ContinentCode, Country, CountryCode, Region, RegionName, City, District, Zip;
    float Lat = 0, Lon = 0;
    std::string Timezone;
    /// Seconds that the zone is ahead of UTC.
    int Offset = 0;
    std::string Currency, Isp, Org, AsName;
    bool Mobile = false, Proxy = false, Hosting = false;
    std::string Ip, Query;
};

/// The geolocation service's answer. The keys are the service's; those that it leaves out keep their defaults.
struct IpApiServiceDataObject {
    std::string status, message;
    std::string continent, continentCode, country, countryCode, region, regionName, city, district, zip;
    float lat = 0, lon = 0;
    std::string timezone;
    int offset = 0;
    std::string currency, isp, org, asname;
    bool mobile = false, proxy = false, hosting = false;
    std::string query;
    ATRIUM_RECORD(status, message, continent, continentCode, country, countryCode, region, regionName, city, district,
                  zip, lat, lon, timezone, offset, currency, isp, org, asname, mobile, proxy, hosting, query)

    /// Copies every field into `data`, the address into both `Query` and `Ip`; `Success` is left as it is.
    IpApiServiceDataObject& Parse(IpApiServiceData& data);
};

/// Asks the service of the setting "geolocationUrl".
class IpApiService : public Object {
public:
    /// Reuses the last good answer unless told to `clear` it. A failure shows in `Success`, `Status` and `Message`,
    /// and leaves the rest as the last fetch found it.
    Task<IpApiServiceData> FetchDataAsync(bool clear = false);
    const IpApiServiceData& Data() const { return _data; }

private:
    IpApiServiceData _data;
};

}  // namespace atrium::core
