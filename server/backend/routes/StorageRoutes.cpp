// Files, scaled pictures, and the older API's storage queries. Apps send no login with any of these, except for the
// developers' storage routes at the end, which stand for an early form of the storage API.

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "server/backend/Call.h"
#include "server/backend/routes/Owners.h"

namespace atrium::server {
namespace {

Reply GetPicture(Call& call) {
    std::string compression = call.Parameter("compression");
    std::optional<int> width = call.Parameter("width").empty() ? 0 : ParseInt(call.Parameter("width"));
    if (!width || (!compression.empty() && compression != "astc")) throw Refusal::Malformed();
    return Reply::File(call.storage.ScaledPicture(
        call.Parameter("path"), std::clamp(*width, 0, graphics::Image::kMaxSide), compression == "astc"));
}

/// Of the private "config" folders, apps may read this one file. "{server}" in it stands for this server's address,
/// where the demo's own connector answers.
Reply GetConnectors(const Call& call) {
    std::string path = call.Parameter("path");
    if (!path.ends_with("/config/threed-connector.json") || !call.storage.Has(path)) throw Refusal::NotFound();
    std::string text = ReadTextFile(call.storage.Locate(path)).value_or("");
    for (size_t at = text.find("{server}"); at != std::string::npos; at = text.find("{server}", at + 1))
        text.replace(at, 8, call.baseUrl);
    return Reply::Plain(text, "application/json");
}

Reply ListBundles(const Call& call) {
    Value::Array files;
    for (const std::string& path : call.storage.Files(call.Parameter("path"))) {
        if (EqualsIgnoringCase(Path(path).extension().string(), ".bundle") ||
            EqualsIgnoringCase(Path(path).extension().string(), ".assetbundle")) {
            files.push_back(call.storage.FileRecord(path));
        }
    }
    return Reply::Plain(WriteJson(Value::Map{{"action", "get/files"},
                                             {"id", call.Parameter("id")},
                                             {"filter", call.Parameter("filter")},
                                             {"files", files}}),
                        "application/json");
}

Reply QueryStorage(Call& call) {
    if (call.Parameter("action") == "get/json") return GetConnectors(call);
    if (call.Parameter("action") == "get/files") return ListBundles(call);
    throw Refusal::Malformed();
}

// The developers' storage routes. They answer a room's screenshots to someone who may enter its workspace, and only
// with a login: a token is handed out to whoever already holds one, for a room of theirs and in their own name.

/// Where the screenshots of a room's users are kept: one folder for each user.
std::string ScreenshotsOf(const Site::Workspace& workspace, const std::string& userId) {
    return OwnerOf(workspace).folder + "/users/" + userId + "/screenshots";
}

Reply GetStorageToken(Call& call) {
    call.Workspace(call.Text("id"));
    if (!call.Text("uid").empty() && call.Text("uid") != call.user->id)
        throw Refusal(403, "A token is given only in your own name.");
    Logins::Grant grant = call.logins.Issue(call.site, *call.user);
    return Value::Map{{"token", grant.token},
                      {"iss", "atrium"},
                      {"iat", grant.issued},
                      {"exp", grant.expires},
                      {"name", call.user->nick}};
}

/// Only "*" is a wildcard.
bool Matches(std::string_view name, std::string_view filter) {
    size_t star = filter.find('*');
    if (star == std::string_view::npos) return name == filter;
    if (!name.starts_with(filter.substr(0, star))) return false;
    name.remove_prefix(star);
    filter.remove_prefix(star + 1);
    for (size_t at = 0; at <= name.size(); ++at) {
        if (Matches(name.substr(at), filter)) return true;
    }
    return false;
}

Reply ListScreenshots(Call& call) {
    const Site::Workspace& workspace = call.Workspace(call.Text("id"));
    std::string filter = call.Text("filter").empty() ? "*" : call.Text("filter");
    Value::Array files;
    for (const Site::User& user : call.site.users) {
        if (!call.Text("username").empty() && user.nick != call.Text("username")) continue;
        for (const std::string& path : call.storage.Files(ScreenshotsOf(workspace, user.id))) {
            Value record = call.storage.FileRecord(path);
            if (!MimeType(path).starts_with("image/") || !Matches(record["name"].AsText(), filter)) continue;
            files.push_back(Value::Map{{"name", record["name"]},
                                       {"path", path},
                                       {"fileSize", record["filesize"]},
                                       {"mime", record["mime"]},
                                       {"lastModified", record["lastModified"]}});
        }
    }
    return Value::Map{{"username", call.Text("username")}, {"filter", filter}, {"files", files}};
}

/// A picture of the room's own folders.
Reply GetStoragePicture(Call& call) {
    const Site::Workspace& workspace = call.Workspace(call.Text("id"));
    std::string path = call.Text("path");
    if (!path.starts_with(OwnerOf(workspace).folder + "/")) throw Refusal::NotFound();
    Value width = call.Json()["width"];
    if (!width.IsNull() && !width.IsNumber()) throw Refusal::Malformed();
    int wanted = width.IsNull() ? 0 : int(std::clamp(width.ToDouble(), 0.0, double(graphics::Image::kMaxSide)));
    return Reply::File(call.storage.ScaledPicture(path, wanted, false));
}

/// Kept among the uploader's own screenshots of the room.
Reply UploadScreenshot(Call& call) {
    std::optional<Value> about;
    for (const net::FormPart& part : net::ParseMultipartBody(call.request).value_or(std::vector<net::FormPart>())) {
        if (part.name == "data") about = ParseJson(part.content);
    }
    if (!about || !(*about)["id"].Is(Value::Kind::Text)) throw Refusal::Malformed();
    const Site::Workspace& workspace = call.Workspace((*about)["id"].AsText());
    std::string path = fmt::format("{}/{}-{}.jpg", ScreenshotsOf(workspace, call.user->id),
                                   call.clock.UtcNow().Format("yyyyMMdd-HHmmss"), ToHex(SecureRandomBytes(8)));
    call.storage.Write(path, AsBytes(call.UploadedPicture("ufile").content));
    return call.storage.FileRecord(path);
}

/// A developer's JSON document, kept apart from everything that apps read, in the writer's own folder.
Reply PutDocument(Call& call) {
    if (call.Parameter("action") != "put/json") throw Refusal::Malformed();
    const Value document = call.Json();
    const std::string name = call.Parameter("name") + ".json";
    for (const std::string& part : {call.Parameter("id"), call.Parameter("path"), name}) {
        if (part.empty() || part.starts_with('.') || PercentEncode(part) != part) throw Refusal::Malformed();
    }
    const std::string path = fmt::format("{}/{}/{}", call.Parameter("id"), call.Parameter("path"), name);
    call.storage.Write(fmt::format("/Developers/{}/{}", call.user->id, path), AsBytes(WriteJson(document)));
    return Reply::Plain(WriteJson(Value::Map{{"action", "put/json"}, {"path", path}, {"error", ""}, {"message", ""}}),
                        "application/json");
}

}  // namespace

Routes StorageRoutes() {
    using enum Route::Needs;
    return {
        {"GET", "/app/storage/image", AppToken, GetPicture, true},
        {"GET", "/app/*unknown", Nothing, [](Call&) -> Reply { throw Refusal(404, "There is no such route."); }},
        {"GET", "/storage", AppToken, QueryStorage, true},
        {"POST", "/storage", Login, PutDocument},
        {"POST", "/auth/token", Login, GetStorageToken},
        {"POST", "/storage/screenshots", Login, ListScreenshots},
        {"POST", "/storage/image", Login, GetStoragePicture},
        {"POST", "/storage/upload", Login, UploadScreenshot},
        {"GET", "/*path", Nothing,
         [](Call& call) { return Reply::File(call.storage.LocatePublic(call.Parameter("path"))); }, true},
    };
}

}  // namespace atrium::server
