#pragma once

namespace atrium::model {

/// The login's keys in the settings store. Each is followed there by "_" and the branch's name, so that every branch
/// keeps its own login.
struct PreferenceKeys {
    static constexpr const char* TokenPrefKeyName = "APIV2Token";
    /// An integer: Unix seconds.
    static constexpr const char* TokenExpireDate = "APIV2TokenExpireDate";
    static constexpr const char* LoggedInUserUuid = "LoggedInUserUuid";
    static constexpr const char* LoggedInUserNick = "LoggedInUserNick";
};

}  // namespace atrium::model
