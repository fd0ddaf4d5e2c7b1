#pragma once

#include "platform/base/Bytes.h"
#include "platform/base/DateTime.h"
#include "platform/base/Task.h"

namespace atrium::core {

/// Asks the SNTP server of the setting "ntpHost" ("host" or "host:port").
struct NtpService {
    /// UTC; the device's own when the exchange fails or takes longer than the limit.
    static Task<DateTime> FetchNetworkTimeAsync(int receiveTimeoutMilliseconds);
    /// The transmit time of an answer; nothing when it is short or has none.
    static std::optional<DateTime> ParseAnswer(ByteView answer);
};

}  // namespace atrium::core
