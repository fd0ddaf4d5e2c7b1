/*
 * Searches the loaded style lists for variants and packages, and turns the ids of a worn accessory
 * into one variant to apply. ParseAccessory picks a variant with FindStyle and a package with
 * FindModelPackage, then lays the variant over the package's default with Merge. Both searches
 * walk the same lists, which sit in a slot and are filled on first use.
 */
#include "people/avatar_api/styles/AssetHandler.h"

#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar_api {
namespace {

struct Lists {
    bool loaded = false;
    std::vector<std::shared_ptr<model::StyleObjectList>> all;
};

}  // namespace

const std::vector<std::shared_ptr<model::StyleObjectList>>& AssetHandler::StyleObjectLists() {
    Lists& lists = Slot<Lists>();
    if (!lists.loaded) {
        lists.all = scene::LoadResources<model::StyleObjectList>("");
        lists.loaded = true;
    }
    return lists.all;
}

StylePtr AssetHandler::FindStyle(const std::string& uid, const std::string& filename, const std::string& name) {
    if (uid.empty() && filename.empty() && name.empty()) return nullptr;
    for (const auto& list : StyleObjectLists()) {
        if (list->defaultVariant && list->defaultVariant->uid == uid) return list->defaultVariant;
        for (const StylePtr& style : list->objectList) {
            if (!style) continue;
            // One pass tests the three keys on each style, so an earlier style that matches by
            // texture or name wins over a later one with the right id.
            if ((!uid.empty() && style->uid == uid) ||
                (!filename.empty() && !style->textureName.empty() && Contains(style->textureName, filename)) ||
                (!name.empty() && style->name == name))
                return style;
        }
    }
    return nullptr;
}

PackagePtr AssetHandler::FindModelPackage(const std::string& uid, const std::string& filename,
                                          const std::string& name) {
    for (const auto& list : StyleObjectLists()) {
        for (const PackagePtr& package : list->packageList) {
            if (!package) continue;
            if ((!uid.empty() && package->uid == uid) || (!filename.empty() && Contains(package->file, filename)) ||
                (!name.empty() && package->name == name))
                return package;
        }
    }
    return nullptr;
}

std::string AssetHandler::FindModelPathByUid(const std::string& uid) {
    const PackagePtr package = FindModelPackage(uid);
    return package ? package->file : "";
}

StylePtr AssetHandler::ParseAccessory(const model::Accessory& accessory) {
    const auto& [n, modelName, styleUid, packageUid, virtualGood] = accessory;
    StylePtr style;
    if (!styleUid.empty()) {
        // The id is passed as the texture name too, so a value that is part of a style's
        // textureName also resolves.
        style = FindStyle(styleUid, styleUid);
    } else if (!n.empty()) {
        style = FindStyle(n, n);
    } else if (!packageUid.empty()) {
        style = FindStyle(packageUid, packageUid);
    }
    if (packageUid.empty() && n.empty() && modelName.empty()) return style;

    PackagePtr package = FindModelPackage(packageUid);
    // Each attempt runs only if the one before found no package: by package id, then n as the id
    // with modelName as the file, then n as both.
    if (!package) package = FindModelPackage(n, modelName);
    if (!package) package = FindModelPackage(n, n);
    if (!package) return style;

    StylePtr result = Merge(package->defaultVariant.get(), style.get());
    if (!result) return nullptr;
    // Merge returned a fresh copy, so the writes from here on leave the lists' objects alone.
    result->modelPath = package->file;
    // Wearing the default, or naming no style, yields the package's id; for another style the
    // merged id stays.
    if (styleUid.empty() || styleUid == package->defaultVariantUid ||
        (package->defaultVariant && styleUid == package->defaultVariant->uid))
        result->uid = package->uid;
    if (package->isAddable) result->isAddable = true;
    return result;
}

std::string AssetHandler::ConvertUidToPath(const std::map<std::string, std::string>& map, const std::string& uid) {
    // The map is keyed by path, so an id takes a scan; if two paths share it, the first in key
    // order wins.
    for (const auto& [path, each] : map) {
        if (each == uid) return path;
    }
    return "";
}

std::string AssetHandler::ConvertPathToUid(const std::map<std::string, std::string>& map, const std::string& path) {
    const auto found = map.find(path);
    return found == map.end() ? "" : found->second;
}

}  // namespace atrium::avatar_api
