#pragma once

#include <deque>

#include "platform/base/Clock.h"
#include "server/backend/Database.h"
#include "server/backend/Site.h"

namespace atrium::server {

/// The bearer tokens in use. Only their hashes are stored. A token ends when it expires, and when the site file
/// drops its user or changes their PIN or password.
class Logins {
public:
    struct Grant {
        std::string token;
        int64_t issued, expires;
    };
    struct Login {
        const Site::User* user;
        Bytes key;
    };

    Logins(Database& database, const IClock& clock) : _database(database), _clock(clock) {}

    /// A new token, or a new lease for the given one.
    Grant Issue(const Site& site, const Site::User& user, std::string token = {});
    std::optional<Login> Find(const Site& site, const std::string& tokenId);

    /// Runs one guess at a PIN, code or password, which throws a `Refusal` when it is wrong.
    /// A device or an address that has guessed wrong too often is refused without a try.
    void Throttled(const std::string& device, const std::string& address, const std::function<void()>& guess);

private:
    struct Miss {
        double time;
        std::string device, address;
    };

    Database& _database;
    const IClock& _clock;
    std::deque<Miss> _misses;
};

// The cipher that app and server share, keyed by the site's passphrase.
std::string Encipher(const Site& site, std::string_view text);
std::optional<std::string> Decipher(const Site& site, std::string_view base64);

/// Stands for a secret in the database.
std::string Fingerprint(const Site& site, std::string_view secret);

}  // namespace atrium::server
