#pragma once

#include <mutex>

#include "server/backend/Call.h"

namespace atrium::server {

struct BackendOptions {
    Path siteFile;
    /// Holds the database, the "storage" folder and a cache.
    Path dataFolder;
    std::shared_ptr<const IClock> clock = std::make_shared<SystemClock>();
    Durability durability = Durability::OnDisk;
    SiteFile::Check checkSite;
};

/// Everything that apps ask over HTTP, without sockets of its own: `HttpServer` runs it on real ones, and the tests'
/// network in memory. It also tells the relay who may enter. Safe on any thread.
class Backend final : public IAdmission {
public:
    static constexpr size_t kMaxBodyBytes = 32 << 20;

    /// Throws when the site file is faulty or the database cannot be opened.
    explicit Backend(BackendOptions options);

    /// Never throws. `address` is where the request came from.
    Reply Handle(const net::Request& request, const std::string& address);
    std::shared_ptr<const Site> CurrentSite();
    /// Where apps reach it, once it is known: "http://atrium.example.org:8080".
    void SetBaseUrl(std::string url);

    std::optional<RelayLogin> FindLogin(const std::string& tokenId) override;
    Access Admit(const std::string& tokenId, const std::string& roomName) override;
    void OnRoomsChanged(const std::vector<RoomReport>& rooms) override;

private:
    Reply _route(const net::Request& request, const std::string& address);
    void _checkTokens(Call& call, Route::Needs needs);

    BackendOptions _options;
    Routes _routes;
    Storage _storage;
    std::mutex _mutex;  // guards all below
    SiteFile _site;
    Database _database;
    Logins _logins;
    std::vector<RoomReport> _rooms;
    std::string _baseUrl;
};

}  // namespace atrium::server
