#pragma once

#include <string>

namespace atrium::model {

/// The signal whose payload is a `NotificationObject`.
inline constexpr const char* NOTIFICATION_MESSAGE = "NOTIFICATION_MESSAGE";

/// A short notice, such as "You are muted now".
struct NotificationObject {
    /// In seconds.
    float Lifetime = 0;
    std::string Message;
};

}  // namespace atrium::model
