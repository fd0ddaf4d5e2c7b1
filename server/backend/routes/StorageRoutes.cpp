// Files, scaled pictures, and the older API's storage queries. Apps send no login with any of these.

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "server/backend/Call.h"

namespace atrium::server {
namespace {

Reply GetPicture(Call& call) {
    std::string compression = call.Parameter("compression");
    std::optional<int> width = call.Parameter("width").empty() ? 0 : ParseInt(call.Parameter("width"));
    if (!width || (!compression.empty() && compression != "astc")) throw Refusal::Malformed();
    return Reply::File(call.storage.ScaledPicture(
        call.Parameter("path"), std::clamp(*width, 0, graphics::Image::kMaxSide), compression == "astc"));
}

/// Of the private "config" folders, apps may read this one file.
Reply GetConnectors(const Call& call) {
    std::string path = call.Parameter("path");
    if (!path.ends_with("/config/threed-connector.json") || !call.storage.Has(path)) throw Refusal::NotFound();
    return Reply::File(call.storage.Locate(path));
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

}  // namespace

Routes StorageRoutes() {
    using enum Route::Needs;
    return {
        {"GET", "/app/storage/image", AppToken, GetPicture, true},
        {"GET", "/app/*unknown", Nothing, [](Call&) -> Reply { throw Refusal(404, "There is no such route."); }},
        {"GET", "/storage", AppToken, QueryStorage, true},
        {"GET", "/*path", Nothing,
         [](Call& call) { return Reply::File(call.storage.LocatePublic(call.Parameter("path"))); }, true},
    };
}

}  // namespace atrium::server
