/*
 * Turns storage paths into files under one root folder and refuses those that lead out of it.
 * Lookups, writes, listings and records all resolve their path through `Locate`; `LocatePublic`
 * adds the checks for files that anyone may fetch. `ScaledPicture` starts from a public file and
 * keeps what it makes in the separate cache folder, so a later request for the same size only
 * finds the file. The object itself never changes after construction: all state is on disk.
 */
#include "server/backend/Storage.h"

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "server/backend/Refusal.h"
#include "server/backend/Site.h"

namespace atrium::server {
namespace {

namespace fs = std::filesystem;

constexpr std::pair<std::string_view, const char*> kMimeTypes[] = {
    {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},     {".png", "image/png"},
    {".astc", "image/astc"},       {".mp4", "video/mp4"},       {".webm", "video/webm"},
    {".avi", "video/x-msvideo"},   {".wav", "audio/wav"},       {".ogg", "audio/ogg"},
    {".txt", "text/plain"},        {".manifest", "text/plain"}, {".html", "text/html"},
    {".json", "application/json"}, {".zip", "application/zip"}, {".glb", "model/gltf-binary"},
    {".gltf", "model/gltf+json"},
};

bool IsHidden(const Path& name) {
    return name.string().starts_with('.');
}

}  // namespace

Path Storage::Locate(std::string_view path) const {
    std::optional<Path> file = SafeJoin(_root, path);
    if (!file) throw Refusal(400, "The path is not allowed.");
    return *file;
}

// Each part of the path below the root is tested, not just the last:
// "/Workspaces/studio/Config/a.json" is refused for its folder. The path is taken relative to the
// root first, so a dot folder above the root does not count. Private and missing files get the
// same refusal.
Path Storage::LocatePublic(std::string_view path) const {
    Path file = Locate(path);
    auto isPrivate = [](const Path& name) { return IsHidden(name) || EqualsIgnoringCase(name.string(), "config"); };
    if (!Has(path) || std::ranges::any_of(file.lexically_relative(_root), isPrivate)) throw Refusal::NotFound();
    return file;
}

// With the error code a missing file gives false instead of an exception. A path that leads
// outside still throws, from `Locate`.
bool Storage::Has(std::string_view path) const {
    std::error_code missing;
    return fs::is_regular_file(Locate(path), missing);
}

void Storage::Write(std::string_view path, ByteView bytes) const {
    // Apps tell versions apart by whole seconds, so each one must be younger than the last by at least that.
    Path file = Locate(path);
    std::error_code isNew;
    // Must be read before the write, which replaces it. An error here means that there was no
    // earlier version to be younger than.
    auto before = fs::last_write_time(file, isNew);
    WriteFile(file, bytes, _durability);
    // A file written at 100.2 and again at 100.6 is stamped 101.2, so its whole second goes from
    // 100 to 101. A third write at 100.9 gets 102.2.
    if (!isNew) fs::last_write_time(file, std::max(fs::last_write_time(file), before + std::chrono::seconds(1)));
}

std::vector<std::string> Storage::Files(std::string_view folder) const {
    return _list(folder, false);
}
std::vector<std::string> Storage::Folders(std::string_view folder) const {
    return _list(folder, true);
}

// A folder that cannot be opened gives an empty list. Entries are sorted because directory
// iteration has no fixed order. Only the entry's own name is tested for a leading dot, so a hidden
// folder can still be listed when it is asked for by name.
std::vector<std::string> Storage::_list(std::string_view folder, bool folders) const {
    std::vector<std::string> paths;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(Locate(folder), missing)) {
        if (entry.is_directory() == folders && !IsHidden(entry.path().filename())) {
            paths.push_back("/" + entry.path().lexically_relative(_root).string());
        }
    }
    std::ranges::sort(paths);
    return paths;
}

Value Storage::ReadJson(std::string_view path) const {
    std::optional<std::string> text = ReadTextFile(Locate(path));
    try {
        // A missing file gives null without a log entry; only text that does not parse is logged.
        return text ? ParseJson(*text) : Value();
    } catch (const ValueError& error) {
        Log::Error("{} is faulty: {}", path, error.what());
        return {};
    }
}

Value Storage::FileItem(std::string_view path) const {
    if (!Has(path)) return {};
    return Value::Map{{"path", path}, {"url", path}, {"lastModified", ModifiedSeconds(Locate(path))}};
}

// The file must exist, since `fs::file_size` throws otherwise. `FileItem` is the one that answers
// null for a missing file.
Value Storage::FileRecord(std::string_view path) const {
    Path file = Locate(path);
    std::string name = file.filename();
    return Value::Map{{"uid", UidOf(path)},
                      {"type", "file"},
                      {"originalName", name},
                      {"name", name},
                      {"path", path},
                      {"fullpath", path},
                      {"fullPath", path},
                      {"mime", MimeType(file)},
                      {"filesize", int64_t(fs::file_size(file))},
                      {"lastModified", ModifiedSeconds(file)},
                      {"uri", path},
                      {"extension", Trim(file.extension().string(), ".")}};
}

Path Storage::ScaledPicture(std::string_view path, int width, bool astc) const {
    Path original = LocatePublic(path);
    // At its own width and in its own format there is nothing to make, so the cache is not
    // touched.
    if (width == 0 && !astc && MimeType(original).starts_with("image/")) return original;

    // All sizes of a picture share a folder, which is emptied when the picture changes.
    Path folder = _cache / UidOf(original.string());
    // Write time and size together name the version, so a changed original misses the cache and is
    // scaled anew.
    std::string version =
        fmt::format("{}-{}", fs::last_write_time(original).time_since_epoch().count(), fs::file_size(original));
    std::string extension = astc ? ".astc" : MimeType(original) == "image/jpeg" ? ".jpg" : ".png";
    Path scaled = folder / version / (std::to_string(width) + extension);
    if (fs::exists(scaled)) return scaled;
    std::error_code ignored;
    // Reached only when this size is missing. Folders of other versions go, while other sizes of
    // the present version stay. On the first request the folder is not there and the loop runs
    // zero times.
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().filename() != version) fs::remove_all(entry, ignored);
    }

    try {
        auto image = graphics::Image::Decode(ReadFile(original).value_or(Bytes()));
        // Pictures are never enlarged. At width 640 a 4000 by 3000 picture becomes 640 by 480; a
        // 4000 by 1 picture would get height 0, which is raised to 1.
        if (width > 0 && width < image.width)
            image = image.Resized(width, std::max(1, image.height * width / image.width));
        WriteFile(scaled, astc ? image.EncodeAstc() : extension == ".jpg" ? image.EncodeJpeg(90) : image.EncodePng());
    } catch (const graphics::ImageError&) {
        throw Refusal(415, "The file is no picture.");
    }
    return scaled;
}

std::string MimeType(const Path& file) {
    for (auto [extension, type] : kMimeTypes) {
        if (EqualsIgnoringCase(file.extension().string(), extension)) return type;
    }
    // Reached for an unlisted extension and for a file without one.
    return "application/octet-stream";
}

std::string UidOf(std::string_view path) {
    // Of the length that apps know a stored file's id by.
    return ToHex(Sha256(AsBytes(path))).substr(0, 35);
}

}  // namespace atrium::server
