#pragma once

#include "platform/base/Files.h"
#include "platform/base/Value.h"

namespace atrium::server {

/// The folder of files that apps download. Files are named by storage paths, "/Workspaces/studio/tile.jpg";
/// one that leads outside the folder is refused. Safe on any thread.
class Storage {
public:
    Storage(Path root, Path cache, Durability durability)
        : _root(std::move(root)), _cache(std::move(cache)), _durability(durability) {}

    Path Locate(std::string_view path) const;
    /// The same for a file that anyone may fetch, which those in a "config" folder are not.
    /// Throws `Refusal::NotFound` when there is none.
    Path LocatePublic(std::string_view path) const;
    bool Has(std::string_view path) const;
    void Write(std::string_view path, ByteView bytes) const;

    /// The storage paths in a folder, by name.
    std::vector<std::string> Files(std::string_view folder) const;
    std::vector<std::string> Folders(std::string_view folder) const;

    /// Null when the file is missing, and when it is faulty, which is logged.
    Value ReadJson(std::string_view path) const;
    /// {"path", "url", "lastModified"}, or null when there is no such file.
    Value FileItem(std::string_view path) const;
    /// The record by which apps know a file.
    Value FileRecord(std::string_view path) const;

    /// The file of a stored picture at no more than a width (0 is its own), made at the first request.
    Path ScaledPicture(std::string_view path, int width, bool astc) const;

private:
    std::vector<std::string> _list(std::string_view folder, bool folders) const;

    Path _root, _cache;
    Durability _durability;
};

/// By the extension.
std::string MimeType(const Path& file);

/// A file's or folder's id, which follows from its storage path.
std::string UidOf(std::string_view path);

}  // namespace atrium::server
