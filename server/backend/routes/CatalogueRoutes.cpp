// The 3D catalogue. A group is a folder, "<owner>/threed/<type>/<group>", and each model or bundle in it is an item.
// "group.json" and "<file>.json" add to their records; "cover.jpg" is the cover; "<file>.textures/" holds textures.

#include <algorithm>

#include "platform/base/Fields.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "server/backend/routes/Owners.h"

namespace atrium::server {
namespace {

// Builds the 3D catalogue on every request by walking storage folders, with no index of its own.
// The handlers pass a type down to GroupsOf, which turns each folder of an owner into a group and
// has Item describe each file in it. App requests take their owners from a workspace through
// Groups, while ConnectorGroups makes up a single owner and enters at GroupsOf directly. The two
// lists here decide which types exist and which files count as items, so a type or format missing
// from them stays out of the answers.
constexpr std::string_view kGroupTypes[] = {"symbols",        "models",    "scenes", "locations",
                                            "locationaddons", "paintings", "snaps"};
constexpr std::string_view kItemExtensions[] = {".glb", ".gltf", ".fbx", ".obj",   ".stl",
                                                ".ply", ".3mf",  ".zip", ".bundle"};

/// How a build of a bundle, or a texture of a model, is described.
Value Attachment(const Value& file) {
    return Value::Map{{"uid", file["uid"]},           {"name", file["name"]},
                      {"path", file["path"]},         {"fullPath", file["fullPath"]},
                      {"fileSize", file["filesize"]}, {"lastModified", file["lastModified"]}};
}

// Starts from the storage's file record, lays the computed fields over it and applies the item's
// own JSON file last, so that a hand-written value can refine both.
Value Item(const Call& call, const Owner& owner, const std::string& path) {
    Value file = call.storage.FileRecord(path);
    Value::Array textures;
    // The side files keep the full file name: for "chair.glb" the textures are in
    // "chair.glb.textures", the thumbnail is "chair.glb.jpg" and the extra fields are in
    // "chair.glb.json".
    for (const std::string& texture : call.storage.Files(path + ".textures"))
        textures.push_back(Attachment(call.storage.FileRecord(texture)));
    Value::Map extra{{"type", "ThreeDNode"},
                     {"source", owner.source},
                     {"textures", textures},
                     {"info", Value::Map{{"name", Path(path).stem().string()}}},
                     {"meta", Value::Map{{"preScaleFactor", 1.0}, {"scaleFactor", 1.0}}}};
    if (path.ends_with(".bundle")) {
        extra["isBundle"] = true;
        extra["hasAndroid"] = true;
        // The bundle file itself serves as the Android build, so its attachment repeats the uid
        // and path of the item.
        extra["android"] = Attachment(file);
    }
    if (call.storage.Has(path + ".jpg")) extra["thumbUri"] = path + ".jpg";
    return Overlaid(Overlaid(file, extra), call.storage.ReadJson(path + ".json"));
}

Value::Array GroupsOf(const Call& call, const Owner& owner, std::string_view type) {
    Value::Array groups;
    // The type goes into the path unchecked here; callers must pass one of kGroupTypes.
    for (const std::string& folder : call.storage.Folders(fmt::format("{}/threed/{}", owner.folder, type))) {
        Value::Array items;
        for (const std::string& path : call.storage.Files(folder)) {
            // Comparing in lower case lets "Chair.GLB" through. The same test keeps "group.json",
            // "cover.jpg" and the items' ".json" and ".jpg" side files from being listed as items.
            if (std::ranges::count(kItemExtensions, ToLower(Path(path).extension().string())) > 0)
                items.push_back(Item(call, owner, path));
        }
        Value cover = call.storage.FileItem(folder + "/cover.jpg")["path"];
        // A folder without items still becomes a group, with "numItems" 0. The count is taken from
        // the files found, before "group.json" is applied.
        Value::Map group{{"uid", UidOf(folder)},
                         {"type", type},
                         {"title", Path(folder).filename().string()},
                         {"active", true},
                         {"source", owner.source},
                         {"numItems", int(items.size())},
                         {"lastModified", ModifiedSeconds(call.storage.Locate(folder))},
                         {"images", Value::Map{{"coverFrontFullPath", cover}, {"coverFrontSmallFullPath", cover}}},
                         {"items", items}};
        groups.push_back(Overlaid(group, call.storage.ReadJson(folder + "/group.json")));
    }
    return groups;
}

Value::Array Groups(const Call& call, std::string_view type) {
    Value::Array groups;
    // The workspace is named by the request's "id", so every handler that ends up here needs that
    // field. Groups keep the order in which OwnersFor gives the owners.
    for (const Owner& owner : OwnersFor(call, &call.Workspace(call.Text("id"))))
        std::ranges::move(GroupsOf(call, owner, type), std::back_inserter(groups));
    return groups;
}

Reply GetGroups(Call& call) {
    std::string type = call.Parameter("type");
    // The type becomes a folder name in GroupsOf, so it must match a known one exactly: "models"
    // passes, "Models" is refused.
    if (std::ranges::count(kGroupTypes, type) == 0) throw Refusal::Malformed();
    return Value::Map{{"which", type}, {"groups", Groups(call, type)}};
}

/// Stands in for a partner's 3D service, which a workspace's connector file names: the groups in "Connectors/NAME",
/// of every type, or with "scenes=true" only the scenes. Its items are downloaded from this server's storage.
Reply ConnectorGroups(Call& call) {
    const std::string name = call.Parameter("name");
    // The name becomes part of a storage path. Without this check "../x" would lead out of
    // "Connectors"; the price is that a name with a dot, such as "v1.2", is not found either.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) throw Refusal::NotFound();
    const Owner owner{"globalResources", name, "Connectors/" + name};
    Value::Array groups;
    for (std::string_view type : kGroupTypes) {
        // Only the exact text "true" narrows the answer to scenes; "scenes=1" still gives every
        // type.
        if (call.Parameter("scenes") != "true" || type == "scenes")
            std::ranges::move(GroupsOf(call, owner, type), std::back_inserter(groups));
    }
    return Reply::Plain(WriteJson(groups), "application/json");
}

// Goes through all groups of all types to find a few items, so its cost grows with the catalogue
// and not with the request. The answer follows catalogue order, a uid asked for twice adds
// nothing, and unknown uids are dropped silently.
Reply GetItems(Call& call) {
    auto wanted = FromValue<std::vector<std::string>>(call.Json()["items"]);
    Value::Array items;
    for (std::string_view type : kGroupTypes) {
        for (const Value& group : Groups(call, type)) {
            std::ranges::copy_if(group["items"].AsArray(), std::back_inserter(items), [&](const Value& item) {
                return std::ranges::count(wanted, item["uid"].AsText()) > 0;
            });
        }
    }
    return Value::Map{{"items", items}};
}

}  // namespace

// The connector route needs neither token nor login, so its handler must not rely on call.user or
// on a workspace.
Routes CatalogueRoutes() {
    using enum Route::Needs;
    return {
        {"POST", "/app/threed/groups/:type", AppTokenAndLogin, GetGroups},
        {"POST", "/app/threed/items", AppTokenAndLogin, GetItems},
        {"GET", "/app/threed/dependencies/directories", AppToken,
         [](Call& call) -> Reply { return ToValue(call.site.system.dependencyDirectories); }},
        {"GET", "/connectors/:name", Nothing, ConnectorGroups, true},
    };
}

}  // namespace atrium::server
