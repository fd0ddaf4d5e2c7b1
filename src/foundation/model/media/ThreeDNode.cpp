/*
 * Answers where a 3D item is fetched from, how big it is, which stamp it has and where its cached
 * copy lies. The getters first look up the platform's build with `FindBuild` and fall back to the
 * values of the node itself. Cache names join a stamp and a hash of the full path, so a changed
 * stamp leads to a new file. The field lists of the item and its parts follow at the end.
 */
#include "foundation/model/media/ThreeDNode.h"

#include "foundation/model/TextOrNull.h"
#include "foundation/model/media/UrlObject.h"
#include "platform/base/App.h"
#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {
namespace {

// `exists` implies that `entry` is set, so callers may dereference it after testing `exists`.
// `entry` can also be set while `exists` is false. It points into the node and must not outlive
// it.
struct Build {
    bool exists = false;
    const Platform* entry = nullptr;
};

Build FindBuild(const ThreeDNode& node, std::string_view platform) {
    const auto build = [&](bool flag, const std::optional<Platform>& entry) {
        // A build exists only if the node is a bundle, the platform's flag is set and the entry is
        // present; `entry` is handed out even when the flags say no.
        return Build{node.isBundle && flag && entry, entry ? &*entry : nullptr};
    };
    if (platform == "StandaloneWindows64") return build(node.hasWindows, node.windows64);
    if (platform == "Android") return build(node.hasAndroid, node.android);
    if (platform == "iOS") return build(node.hasIOS, node.iOS);
    if (platform == "StandaloneOSX") return build(node.hasMacOS, node.macOS);
    if (platform == "VisionOS") return build(node.hasVisionOS, node.visionOS);
    // An unknown platform name yields no build and no entry, so every getter falls back to the
    // node. The names are matched with their exact case.
    return {};
}

// Stamp 7 gives "fileCache/7_" and the hash, below the data folder. Only the path is built; the
// folder is not created here.
Path FileCachePath(int stamp, std::string_view fullPath) {
    return App::Current().DataFolder() / "fileCache" / fmt::format("{}_{}", stamp, Utils::GetFilePathHash(fullPath));
}

bool Exists(const Path& file) {
    // Taking an error code keeps a failing lookup from throwing; it then counts as not there. A
    // folder of that name doesn't count either.
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

/// A key that is worked out from the whole record when written, and skipped when read.
template <auto kCompute>
constexpr Codec kComputed{
    [](const void* texture, const Coding&) { return Value(kCompute(*static_cast<const TextureInfo*>(texture))); },
    [](void*, const Value&, const Coding&) {},
    [](void*, const void*) {},
    [](void*, Links&) {},
};

}  // namespace

void TextureInfo::ListFields(Fields& fields) {
    fields.Add("uid", &uid, kTextOrNull);
    fields.Add("name", &name, kTextOrNull);
    ATRIUM_FIELDS(fileSize, lastModified);
    fields.Add("path", &path, kTextOrNull);
    fields.Add("fullPath", &fullPath, kTextOrNull);
    // Passes the whole record instead of a member, which is why the codec's other functions must
    // leave the pointer alone.
    fields.Add("cacheFile", this, kComputed<[](const TextureInfo& texture) { return texture.CacheFile().string(); }>);
    // Looks at the disk on each write, so the value holds for that moment only.
    fields.Add("hasCacheFile", this, kComputed<[](const TextureInfo& texture) { return texture.HasCacheFile(); }>);
}

Path TextureInfo::CacheFile() const {
    return FileCachePath(lastModified, fullPath);
}

bool TextureInfo::HasCacheFile() const {
    return Exists(CacheFile());
}

std::string ThreeDNode::GetUrl(std::string_view platform) const {
    const Build build = FindBuild(*this, platform);
    // An entry without `path` is passed over even if it has a `fullPath`; the node's own address
    // is used then, the full one first.
    if (!build.exists || build.entry->path.empty()) return FullFilePath.empty() ? FilePath : FullFilePath;
    if (!build.entry->fullPath.empty()) return build.entry->fullPath;
    // Any source other than the two named counts as a workspace. With source "team" and path "a/b"
    // the result is "/Teams/a/b".
    const char* root = source == "globalResources" ? "/GlobalResources/Tools"
                       : source == "team"          ? "/Teams"
                                                   : "/Workspaces";
    return fmt::format("{}/{}", root, build.entry->path);
}

int64_t ThreeDNode::GetFileSize(std::string_view platform) const {
    const Build build = FindBuild(*this, platform);
    return build.exists ? build.entry->fileSize : FileSize;
}

int ThreeDNode::GetLastModified(std::string_view platform) const {
    const Build build = FindBuild(*this, platform);
    // Needs just the entry, unlike the size and the address. If the entry's stamp is 50, the
    // node's is 40 and the platform's flag is off, this gives 50 while `GetFileSize` gives the
    // node's size.
    return build.entry ? build.entry->lastModified : LastModified;
}

Path ThreeDNode::CacheFile() const {
    // The stamp is that of the default platform's entry if there is one, but the hash is always
    // taken from the node's `FullFilePath`.
    return FileCachePath(GetLastModified(), FullFilePath);
}

bool ThreeDNode::HasCacheFile() const {
    return Exists(CacheFile());
}

void ThreeDNode::ListFields(Fields& fields) {
    // Both bases have a `ListFields`, so each is called by its qualified name; leaving one out
    // would drop its fields.
    MediaNode::ListFields(fields);
    ATRIUM_FIELDS(autoLoad, autoLoadScene);
    fields.Add("type", &type, kTextOrNull);
    ThreeDDetails::ListFields(fields);
}

void Platform::ListFields(Fields& fields) {
    fields.Add("name", &name, kTextOrNull);
    fields.Add("path", &path, kTextOrNull);
    fields.Add("fullPath", &fullPath, kTextOrNull);
    ATRIUM_FIELDS(fileSize, lastModified);
}

void ThreeDDetails::Info::ListFields(Fields& fields) {
    fields.Add("name", &name, kTextOrNull);
    fields.Add("description", &description, kTextOrNull);
}

void ThreeDDetails::Meta::ListFields(Fields& fields) {
    ATRIUM_FIELDS(preScaleFactor, scaleFactor);
    fields.Add("upAxis", &upAxis, kTextOrNull);
    ATRIUM_FIELDS(containsScene);
}

void ThreeDDetails::ListFields(Fields& fields) {
    fields.Add("extension", &extension, kTextOrNull);
    ATRIUM_FIELDS(isBundle, hasWindows, hasAndroid, hasIOS, hasMacOS, hasVisionOS, windows64, android, iOS, macOS,
                  visionOS, info, meta, textures);
    fields.Add("source", &source, kTextOrNull);
}

}  // namespace atrium::model
