#pragma once

#include "platform/net/Http.h"
#include "server/backend/Logins.h"
#include "server/backend/Refusal.h"
#include "server/backend/Rights.h"
#include "server/backend/Storage.h"
#include "server/relay/Admission.h"

namespace atrium::server {

/// An answer: the "data" of the usual envelope, or a body or a file of its own.
struct Reply {
    Reply() = default;
    Reply(const Value& data);
    Reply(Value::Map data) : Reply(Value(std::move(data))) {}
    Reply(Value::Array data) : Reply(Value(std::move(data))) {}
    static Reply Plain(std::string body, std::string contentType);
    static Reply File(Path file);
    static Reply Refused(const Refusal& refusal);

    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    Path file;
    /// Of a file: the part that is sent, when a range was asked for (206); -1 sends the whole.
    int64_t offset = 0, length = -1;
    /// More lines of the answer's head, such as "Content-Range".
    net::Headers headers;
};

/// One request, and all that its handler may use. What is wrong with it throws a `Refusal` or a `ValueError`.
struct Call {
    /// A ":name" of the route, or else a key of the query; decoded. Empty when there is none.
    std::string Parameter(std::string_view name) const;
    /// The body as JSON.
    Value Json() const;
    /// A text in the JSON body; empty when there is none.
    std::string Text(std::string_view key) const;
    /// The JPEG or PNG file in a form's field.
    net::FormPart UploadedPicture(std::string_view field) const;

    /// A workspace that the caller may enter. Without a login, only a public one is.
    const Site::Workspace& Workspace(std::string_view id) const;
    const Site::Workspace& Workspace() const { return Workspace(Parameter("workspace")); }
    Rights GetRights() const { return {site, database}; }

    const net::Request& request;
    const std::string& address;
    const Site& site;
    const Storage& storage;
    const IClock& clock;
    Database& database;
    Logins& logins;
    const std::vector<RoomReport>& rooms;
    OrderedMap<std::string, std::string> parameters;
    /// Null, and empty, without a login.
    const Site::User* user = nullptr;
    std::string token;
    /// Where apps reach this server.
    std::string baseUrl;
};

struct Route {
    /// What a request must show. A token that it shows without need is checked all the same.
    enum class Needs { Nothing, AppToken, AppTokenAndLogin, Login };

    std::string method;
    /// Segments are literal, ":name", or at the end ":name?" (optional) and "*name" (all the rest).
    std::string pattern;
    Needs needs;
    Reply (*handle)(Call&);
    /// The handler uses only the site and the storage, and so runs beside other requests.
    bool isConcurrent = false;
};

using Routes = std::vector<Route>;

// Each is in routes/. The first route that matches is taken.
Routes AccountRoutes();
Routes SystemRoutes();
Routes ListingRoutes();
Routes WorkspaceRoutes();
Routes MediaRoutes();
Routes CatalogueRoutes();
Routes PageRoutes();
Routes StorageRoutes();
Routes AvatarRoutes();
Routes TranslationRoutes();

}  // namespace atrium::server
