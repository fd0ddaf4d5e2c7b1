/*
 * Answers requests by trying the routes in order, filling a `Call` for the first that fits and
 * running its handler. A request goes from `Handle` to `_route`, through `_checkTokens` to the
 * handler, and a reply that names a file then passes through `ServeRange`. What is thrown on the
 * way becomes a reply in `Handle`. The relay asks through `FindLogin` and `Admit`, which share the
 * site, the logins and the room list with the requests under one mutex.
 */
#include "server/backend/Backend.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Crypto.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/relay/Login.h"

namespace atrium::server {
namespace {

using Parameters = OrderedMap<std::string, std::string>;

std::optional<Parameters> Match(std::string_view pattern, const std::vector<std::string>& segments) {
    Parameters parameters;
    auto segment = segments.begin();
    for (const std::string& wanted : Split(pattern.substr(1), "/")) {
        if (wanted.starts_with('*')) {
            parameters[wanted.substr(1)] = Join({segment, segments.end()}, "/");
            return parameters;
        }
        if (segment == segments.end()) return wanted.ends_with('?') ? std::optional(parameters) : std::nullopt;
        if (wanted.starts_with(':')) {
            parameters[Trim(wanted, ":?")] = *segment;
        } else if (wanted != *segment) {
            return {};
        }
        ++segment;
    }
    return segment == segments.end() ? std::optional(parameters) : std::nullopt;
}

// Splits before decoding, so that an encoded slash stays inside its segment: `/a%2Fb` is the one
// segment `a/b`. Empty segments are dropped, which makes `//a/` the same as `/a`.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> segments = Split(path, "/");
    std::erase(segments, "");
    for (std::string& segment : segments) segment = PercentDecode(segment);
    return segments;
}

// Decodes after splitting, so that an encoded `&` or `=` can stand in a value. Only the first `=`
// divides: `a=b=c` gives `a` the value `b=c`. A key without `=` is dropped.
void AddQuery(Parameters& parameters, std::string_view query) {
    for (const std::string& pair : Split(query, "&")) {
        size_t equals = pair.find('=');
        if (equals != std::string::npos)
            parameters.Append(PercentDecode(pair.substr(0, equals)), PercentDecode(pair.substr(equals + 1)));
    }
}

/// A "bytes=first-last" number; none for anything but digits, or too many of them.
std::optional<int64_t> ParseOffset(std::string_view digits) {
    // Any number of 18 digits fits into an `int64_t`, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

/// Narrows a file's answer to the one range that the request asks for. Several ranges at once, or a unit other than
/// bytes, get the whole file; a range that is malformed or lies outside the file is refused.
Reply ServeRange(const net::Request& request, Reply reply) {
    std::string range = Trim(request.headers.Get("Range"));
    if (range.empty() || reply.status != 200) return reply;
    size_t equals = range.find('=');
    if (equals == std::string::npos || !EqualsIgnoringCase(Trim(range.substr(0, equals)), "bytes")) return reply;
    std::string spec = Trim(range.substr(equals + 1));
    if (spec.find(',') != std::string::npos) return reply;

    std::error_code missing;
    auto size = int64_t(std::filesystem::file_size(reply.file, missing));
    if (missing) return reply;  // told by whoever sends it
    size_t dash = spec.find('-');
    std::optional<int64_t> first, last;
    if (dash != std::string::npos) {
        first = ParseOffset(Trim(spec.substr(0, dash)));
        last = ParseOffset(Trim(spec.substr(dash + 1)));
    }
    // Of 1000 bytes, `-300` becomes 700 to 999, and `-5000` starts at 0. In the other branch
    // `900-` becomes 900 to 999.
    if (dash != std::string::npos && !first && last && *last > 0) {
        // The last so many bytes.
        first = std::max<int64_t>(0, size - *last);
        last = size - 1;
    } else if (first && dash + 1 == spec.size()) {
        last = size - 1;
    }
    // An empty file also ends here when asked for `-300`, since its last byte would be -1, before
    // the first.
    if (!first || !last || *last < *first || *first >= size) {
        Reply refused = Reply::Refused({416, "The range lies outside the file."});
        refused.headers.Set("Content-Range", fmt::format("bytes */{}", size));
        return refused;
    }
    // An end beyond the file is cut, not refused: `900-5000` of 1000 bytes sends 900 to 999. Both
    // ends count, so the length is 100.
    last = std::min(*last, size - 1);
    reply.status = 206;
    reply.offset = *first;
    reply.length = *last - *first + 1;
    reply.headers.Set("Content-Range", fmt::format("bytes {}-{}/{}", *first, *last, size));
    return reply;
}

}  // namespace

// Members are made in the order of their declaration: `_options` first, since the others read it
// once `options` is moved away, and `_database` before `_logins`, which is given it.
Backend::Backend(BackendOptions options)
    : _options(std::move(options)),
      _storage(_options.dataFolder / "storage", _options.dataFolder / "cache", _options.durability),
      _site(_options.siteFile, _options.checkSite),
      _database(_options.dataFolder / "atrium.sqlite", _options.durability),
      _logins(_database, *_options.clock) {
    // The order of the groups matters: a wide pattern in an early group hides a narrower one in a
    // later group.
    for (auto group : {AccountRoutes, SystemRoutes, ListingRoutes, WorkspaceRoutes, MediaRoutes, CatalogueRoutes,
                       AvatarRoutes, PageRoutes, StorageRoutes, TranslationRoutes}) {
        std::ranges::move(group(), std::back_inserter(_routes));
    }
}

void Backend::SetBaseUrl(std::string url) {
    std::lock_guard lock(_mutex);
    _baseUrl = std::move(url);
}

// `ServeRange` reads the file's size only after `_route` has returned and released the mutex.
Reply Backend::Handle(const net::Request& request, const std::string& address) {
    try {
        Reply reply = _route(request, address);
        return reply.file.empty() ? reply : ServeRange(request, std::move(reply));
    } catch (const Refusal& refusal) {
        return Reply::Refused(refusal);
    } catch (const ValueError&) {
        return Reply::Refused(Refusal::Malformed());
    } catch (const std::exception& error) {
        Log::Error("A request failed: {}", error.what());
        return Reply::Refused({500, "The server could not do that."});
    }
}

Reply Backend::_route(const net::Request& request, const std::string& address) {
    std::optional<net::Url> url = net::Url::Parse(request.url);
    if (!url) throw Refusal::Malformed();
    if (request.body.size() > kMaxBodyBytes) throw Refusal(413, "The request is too large.");

    std::vector<std::string> segments = Segments(url->path);
    for (const Route& route : _routes) {
        if (route.method != (request.method == "HEAD" ? "GET" : request.method)) continue;
        std::optional<Parameters> parameters = Match(route.pattern, segments);
        if (!parameters) continue;
        AddQuery(*parameters, url->query);

        std::unique_lock lock(_mutex);
        // Keeps this site alive until the handler is done, even when the lock is released early;
        // `call` holds only a reference to it.
        std::shared_ptr<const Site> site = _site.Current();
        Call call{
            request, address, *site, _storage, *_options.clock, _database, _logins, _rooms, std::move(*parameters)};
        call.baseUrl = _baseUrl;
        _checkTokens(call, route.needs);
        // From here on the handler must keep off the database, the logins and the rooms, which
        // other threads may change. The tokens are checked before this because that needs the
        // logins.
        if (route.isConcurrent) lock.unlock();
        return route.handle(call);
    }
    throw Refusal(404, "There is no such route.");
}

// Runs while `_route` holds `_mutex`, and so must not lock it again.
void Backend::_checkTokens(Call& call, Route::Needs needs) {
    using enum Route::Needs;
    const net::Headers& headers = call.request.headers;
    if (needs == AppToken || needs == AppTokenAndLogin || headers.Has("AppAuthorization")) {
        // Not 401: that would make the app forget a login which may be perfectly good.
        if (!SecretsEqual(AsBytes(headers.Get("AppAuthorization")), AsBytes(call.site.appToken)))
            throw Refusal(403, "This app is not known to the server.");
    }

    std::string authorization = headers.Get("Authorization");
    call.token = authorization.starts_with("Bearer ") ? Trim(authorization.substr(7)) : "";
    // A scheme other than `Bearer` counts as no token. A token that was sent is looked up even
    // where none is needed, so an unknown one is refused there too.
    if (call.token.empty() && (needs == Nothing || needs == AppToken)) return;
    std::optional<Logins::Login> login = _logins.Find(call.site, relay::TokenId(relay::LoginKey(call.token)));
    if (!login) throw Refusal::NotLoggedIn();
    call.user = login->user;
}

std::shared_ptr<const Site> Backend::CurrentSite() {
    std::lock_guard lock(_mutex);
    return _site.Current();
}

std::optional<RelayLogin> Backend::FindLogin(const std::string& tokenId) {
    std::lock_guard lock(_mutex);
    std::shared_ptr<const Site> site = _site.Current();
    std::optional<Logins::Login> login = _logins.Find(*site, tokenId);
    return login ? std::optional(RelayLogin{login->user->id, login->key}) : std::nullopt;
}

// The room's name is looked up as a workspace's id. Hosts need accepted terms too, but may open
// the room. With `waitForHost` true, a member is refused until `OnRoomsChanged` has reported a
// room of that name.
Access Backend::Admit(const std::string& tokenId, const std::string& roomName) {
    std::lock_guard lock(_mutex);
    std::shared_ptr<const Site> site = _site.Current();
    std::optional<Logins::Login> login = _logins.Find(*site, tokenId);
    const Site::Workspace* workspace = site->FindWorkspace(roomName);
    if (!login || !workspace) return Access::Refused;

    Rights rights(*site, _database);
    std::optional<Standing> standing = rights.StandingOf(*login->user, *workspace);
    if (!standing || !rights.HasAcceptedTerms(*login->user, *workspace)) return Access::Refused;
    if (standing->CanHost()) return Access::Host;
    // A meeting that a host has opened goes on without them, also for someone whose link drops.
    bool isRunning = std::ranges::count(_rooms, roomName, &RoomReport::name) > 0;
    return isRunning || site->ConfigOf(*workspace)["waitForHost"] != Value(true) ? Access::Member : Access::Refused;
}

// Replaces the list whole, so a room left out of it no longer counts as running in `Admit`.
void Backend::OnRoomsChanged(const std::vector<RoomReport>& rooms) {
    std::lock_guard lock(_mutex);
    _rooms = rooms;
}

}  // namespace atrium::server
