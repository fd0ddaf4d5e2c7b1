/*
 * Works out which folders hold the files of a workspace, its team and the site, and finds pictures
 * in them. OwnersFor chains the OwnerOf overloads into a list, and PicturesOf searches the folder
 * of one such owner.
 */
#include "server/backend/routes/Owners.h"

namespace atrium::server {

Owner OwnerOf(const Site::Workspace& workspace) {
    return {"workspace", workspace.id, "/Workspaces/" + workspace.id};
}
Owner OwnerOf(const Site::Team& team) {
    return {"team", team.id, "/Teams/" + team.id};
}

std::vector<Owner> OwnersFor(const Call& call, const Site::Workspace* workspace) {
    std::vector<Owner> owners;
    if (workspace) {
        owners.push_back(OwnerOf(*workspace));
        if (const Site::Team* team = call.site.TeamOf(*workspace)) owners.push_back(OwnerOf(*team));
    }
    // Added outside the condition, so the list has at least this entry.
    owners.push_back({"globalResources", "", "/GlobalResources/Tools"});
    return owners;
}

Value PicturesOf(const Call& call, const Owner& owner, std::initializer_list<const char*> names) {
    Value::Map pictures;
    for (const char* name : names) {
        // A workspace or team without a picture of its own shows the site's.
        for (const std::string& folder : {owner.folder, std::string("/GlobalResources/Images")}) {
            for (const char* extension : {".jpg", ".png"}) {
                // The first item that is not null stays, which makes the order own .jpg, own .png,
                // site .jpg, site .png.
                if (pictures[name].IsNull()) pictures[name] = call.storage.FileItem(folder + "/" + name + extension);
            }
        }
    }
    return pictures;
}

}  // namespace atrium::server
