#pragma once

#include "server/backend/Call.h"

// Where the files of a workspace, a team and the whole site are kept.
namespace atrium::server {

struct Owner {
    /// "workspace", "team" or "globalResources".
    std::string source;
    std::string id;
    std::string folder;
};

Owner OwnerOf(const Site::Workspace& workspace);
Owner OwnerOf(const Site::Team& team);
/// All whose files a workspace may use, the nearest first. Without a workspace, only the site.
std::vector<Owner> OwnersFor(const Call& call, const Site::Workspace* workspace);

/// The file items of an owner's pictures, by their names without extension: {"tile": ..., "poster": ...}.
Value PicturesOf(const Call& call, const Owner& owner, std::initializer_list<const char*> names);

}  // namespace atrium::server
