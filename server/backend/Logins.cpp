/*
 * Keeps the logins table and slows down guessing. `Issue` derives a key from the token and an id
 * from the key, then stores both with a seal over the user's secrets. `Find` accepts an id if its
 * row has not expired, its user still exists and the seal computed afresh is the same. Misses are
 * held in memory, so a restart forgets them. The free functions share the site's passphrase as
 * their key.
 */
#include "server/backend/Logins.h"

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/relay/Login.h"
#include "server/backend/Refusal.h"

namespace atrium::server {
namespace {

constexpr int64_t kTokenSeconds = 30 * 24 * 3600;
constexpr double kMissMemorySeconds = 300;
constexpr int kMissesPerDevice = 5, kMissesPerAddress = 20;
constexpr uint8_t kZeroIv[16] = {};

/// Ties a token to its user's secrets, without giving them away.
std::string Seal(const Site& site, const Site::User& user, const std::string& tokenId) {
    // The line breaks keep the fields apart: PIN "12" with password "34" and PIN "123" with
    // password "4" give different seals.
    return Fingerprint(site, tokenId + '\n' + user.pin + '\n' + user.password);
}

}  // namespace

Logins::Grant Logins::Issue(const Site& site, const Site::User& user, std::string token) {
    if (token.empty()) token = ToHex(SecureRandomBytes(32));
    int64_t now = _clock.UtcNow().UnixSeconds();
    Bytes key = relay::LoginKey(token);
    std::string id = relay::TokenId(key);
    // The counterpart of the test in `Find`: a login whose expiry equals the current second is
    // dead in both.
    _database.Run("DELETE FROM logins WHERE expires <= ?", {now});
    // REPLACE acts on the id, so a token that is issued again overwrites its row and gets another
    // 30 days.
    _database.Run("REPLACE INTO logins VALUES (?, ?, ?, ?, ?)",
                  {id, ToHex(key), user.id, Seal(site, user, id), now + kTokenSeconds});
    return {token, now, now + kTokenSeconds};
}

std::optional<Logins::Login> Logins::Find(const Site& site, const std::string& tokenId) {
    auto rows = _database.Run("SELECT user, seal, key FROM logins WHERE id = ? AND expires > ?",
                              {tokenId, _clock.UtcNow().UnixSeconds()});
    const Site::User* user = rows.empty() ? nullptr : site.FindUser(rows[0][0].AsText());
    if (!user || rows[0][1].AsText() != Seal(site, *user, tokenId)) return {};
    // `user` points into `site`, so the caller must keep that Site alive for as long as it uses
    // the login.
    return Login{user, FromHex(rows[0][2].AsText()).value()};
}

void Logins::Throttled(const std::string& device, const std::string& address, const std::function<void()>& guess) {
    double now = _clock.Seconds();
    while (!_misses.empty() && _misses.front().time < now - kMissMemorySeconds) _misses.pop_front();
    // A hash has a fixed length, so a long device name takes no extra room in the list.
    std::string deviceHash = ToHex(Sha256(AsBytes(device)));
    // After five misses from a device within 300 seconds, its sixth attempt ends here and `guess`
    // is not run. This refusal is thrown outside the try block, so it does not count as a miss and
    // waiting is enough.
    if (std::ranges::count(_misses, deviceHash, &Miss::device) >= kMissesPerDevice ||
        std::ranges::count(_misses, address, &Miss::address) >= kMissesPerAddress) {
        throw Refusal(429, "Too many wrong attempts. Please wait a few minutes.");
    }
    try {
        guess();
    } catch (const Refusal&) {
        // Any Refusal from the guess counts, whatever its status; other errors, such as a failing
        // database, pass through uncounted. A right guess does not wipe earlier misses.
        _misses.push_back({now, deviceHash, address});
        throw;
    }
}

std::string Encipher(const Site& site, std::string_view text) {
    return ToBase64(AesEncrypt(AesMode::Cbc, Sha256(AsBytes(site.passphrase)), kZeroIv, AsBytes(text)));
}

std::optional<std::string> Decipher(const Site& site, std::string_view base64) {
    // Text that is not Base64 goes on as empty cipher text instead of throwing here.
    auto plain =
        AesDecrypt(AesMode::Cbc, Sha256(AsBytes(site.passphrase)), kZeroIv, FromBase64(base64).value_or(Bytes()));
    return plain ? std::optional(std::string(AsText(*plain))) : std::nullopt;
}

std::string Fingerprint(const Site& site, std::string_view secret) {
    // The same secret gives the same text, so it can serve as a lookup key. A new passphrase
    // changes it, and records filed under the old fingerprints are no longer found.
    return ToHex(HmacSha256(AsBytes(site.passphrase), AsBytes(secret)));
}

}  // namespace atrium::server
