#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"

namespace atrium::server {

struct RelayLogin {
    std::string userId;
    /// `relay::LoginKey` of the bearer token.
    Bytes key;
};

enum class Access { Refused, Member, Host };

/// A running room. Rooms of one name but different app versions are different rooms.
struct RoomReport {
    struct Occupant {
        std::string userId;
        bool isHost = false;
        bool isMaster = false;
    };

    std::string name;
    std::string appVersion;
    /// The active players; none while an empty room lives out its time.
    std::vector<Occupant> occupants;
};

/// What the relay asks of the back end, and tells it. It is called on the relay's thread.
class IAdmission {
public:
    virtual ~IAdmission() = default;

    /// The valid login whose `relay::TokenId` this is.
    virtual std::optional<RelayLogin> FindLogin(const std::string& tokenId) = 0;
    /// Asked at every join, and for every line of the lobby's list.
    virtual Access Admit(const std::string& tokenId, const std::string& roomName) = 0;
    /// All rooms that run now; called when one starts or ends, and when its occupants or its master change.
    virtual void OnRoomsChanged(const std::vector<RoomReport>& rooms) = 0;
};

}  // namespace atrium::server
