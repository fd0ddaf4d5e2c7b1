#pragma once

#include "platform/base/DateTime.h"

namespace atrium::inline base {

/// The port through which all time comes.
class IClock {
public:
    virtual ~IClock() = default;
    /// Seconds from an arbitrary start; never runs backwards.
    virtual double Seconds() const = 0;
    /// The device's idea of the date, which may be wrong.
    virtual DateTime UtcNow() const = 0;
    /// Seconds that the device's time zone is ahead of UTC.
    virtual int ZoneOffset() const { return 0; }
};

class SystemClock final : public IClock {
public:
    double Seconds() const override;
    DateTime UtcNow() const override;
    int ZoneOffset() const override;
};

/// A clock that moves only when told to.
class VirtualClock final : public IClock {
public:
    double Seconds() const override { return _seconds; }
    DateTime UtcNow() const override { return start.AddSeconds(_seconds); }
    void Advance(double seconds) { _seconds += seconds; }

    DateTime start = DateTime::FromCivil(2026, 3, 2, 9, 30);

private:
    double _seconds = 0;
};

}  // namespace atrium::inline base
