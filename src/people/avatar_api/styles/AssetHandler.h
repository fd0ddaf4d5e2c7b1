#pragma once

#include <map>

#include "people/avatar_api/styles/StyleObjects.h"

namespace atrium::avatar_api {

/// Finds items in all the style lists that ship with the app, and resolves what a look wears. What it returns is
/// the lists' own objects.
class AssetHandler {
public:
    /// By id (also a list's default), by texture set, or by exact name; nothing for three empty arguments.
    static StylePtr FindStyle(const std::string& uid, const std::string& filename = {}, const std::string& name = {});
    static PackagePtr FindModelPackage(const std::string& uid, const std::string& filename = {},
                                       const std::string& name = {});
    /// The package's file, or "".
    static std::string FindModelPathByUid(const std::string& uid);
    /// The variant to apply for a worn item: its own over its item's default, with the item's model.
    static StylePtr ParseAccessory(const model::Accessory& accessory);

    static std::string ConvertUidToPath(const std::map<std::string, std::string>& map, const std::string& uid);
    static std::string ConvertPathToUid(const std::map<std::string, std::string>& map, const std::string& path);

    /// All lists, loaded at the first lookup.
    static const std::vector<std::shared_ptr<model::StyleObjectList>>& StyleObjectLists();
};

}  // namespace atrium::avatar_api
