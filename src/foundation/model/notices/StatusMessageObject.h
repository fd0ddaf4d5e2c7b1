#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/Action.h"
#include "platform/base/Math.h"

namespace atrium::model {

/// A message for the user, from the app itself or from the back end's status list.
struct StatusMessageObject {
    static constexpr int kError = 0, kWarning = 1, kInfo = 2, kRelease = 3, kConsent = 4;

    int type = kError;
    /// Seconds until it closes by itself; 0 or less leaves that to the box.
    float closeTime = 0;
    bool singleTime = false;
    std::vector<int> versions;
    std::string title, message;
    /// Where the box goes, in the world and in Euler angles; zero leaves it as it is.
    Vec3 position, rotation;
    void ListFields(Fields& fields);

    /// Called once, with true when the message was accepted.
    Action<bool> onCloseResult;

    /// By type, title and message alone.
    bool operator==(const StatusMessageObject& other) const;
    std::string ToString() const;
};

}  // namespace atrium::model
