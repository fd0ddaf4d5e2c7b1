/*
 * Keeps a UTC and a local base time together with the real time at which they held; a reading is a
 * base plus the real seconds passed since. FetchAsync replaces the bases and the offset.
 */
#include "foundation/core/time/TimeSyncService.h"

#include "foundation/core/time/NtpService.h"
#include "foundation/core/util/DateTimeUtil.h"
#include "platform/base/Time.h"

namespace atrium::core {

namespace {
constexpr int kNtpTimeoutMilliseconds = 3000;
}

TimeSyncService::TimeSyncService()
    : _startSeconds(Time::Real()), _utcBase(Time::UtcNow()), _localBase(Time::LocalNow()) {}

Task<> TimeSyncService::FetchAsync(bool clear) {
    co_await _ipApiService.FetchDataAsync(clear);
    DateTime utc = co_await NtpService::FetchNetworkTimeAsync(kNtpTimeoutMilliseconds);

    // Taken after both waits, since `utc` holds from now and not from the start of the fetch.
    _startSeconds = Time::Real();
    _utcBase = utc;
    if (HasData()) {
        _offset = Data().Offset;
        _localBase = DateTime::FromUnixSeconds(double(utc.UnixSeconds() + _offset));
    } else {
        _localBase = Time::LocalNow();
        // Without a zone the offset follows from the two bases: local 14:00 against UTC 12:00
        // gives 7200.
        _offset = TruncateToInt(_localBase - utc);
    }
}

DateTime TimeSyncService::UtcTime() const {
    return _utcBase.AddSeconds(Time::Real() - _startSeconds);
}

DateTime TimeSyncService::LocalTime() const {
    return _localBase.AddSeconds(Time::Real() - _startSeconds);
}

double TimeSyncService::UtcTotalMilliseconds() const {
    return DateTimeUtil::GetUtcTotalMillisecondsFromUtcDateTime(UtcTime());
}

}  // namespace atrium::core
