#pragma once

#include "platform/base/Json.h"

namespace atrium::session {

/// A login that is handed over by a streaming service.
struct LoginData {
    std::string roomPin, userPin, deviceCookie, userId, userName, token, tokenData;

    bool IsValid() const {
        return (!token.empty() && !tokenData.empty()) || (!userPin.empty() && !deviceCookie.empty());
    }
    /// For logs, so without anything that would let someone in.
    std::string ToString() const { return WriteJson(Value::Map{{"userId", userId}, {"userName", userName}}); }
};

}  // namespace atrium::session
