#pragma once

#include "foundation/core/time/IpApiService.h"
#include "platform/base/DateTime.h"

namespace atrium::core {

/// A clock that does not trust the device's settings: UTC from a time server, the zone from the public address.
/// It reads the device's clock until a fetch is through, and wherever one of the two services fails.
class TimeSyncService : public Object {
public:
    TimeSyncService();

    /// Never fails. `clear` asks for the location again.
    Task<> FetchAsync(bool clear = false);

    DateTime UtcTime() const;
    DateTime LocalTime() const;
    /// Since 1970.
    double UtcTotalMilliseconds() const;

    const IpApiServiceData& Data() const { return _ipApiService.Data(); }
    bool HasData() const { return Data().Success; }
    /// Seconds that the local time is ahead of UTC.
    int Offset() const { return _offset; }

private:
    IpApiService _ipApiService;
    /// The real time at which the two bases held.
    double _startSeconds;
    DateTime _utcBase, _localBase;
    int _offset = 0;
};

}  // namespace atrium::core
