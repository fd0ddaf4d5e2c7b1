/*
 * Turns the list of a folder's bundles into a bundle file and back, and works out the order of a
 * bundle's dependencies. Pack stores the list as manifest data under kDataKey; Unpack looks under
 * the same key and refuses a file that has nothing there or an entry whose hash fails IsHash.
 */
#include "platform/bundles/Directory.h"

#include <algorithm>
#include <set>

#include "platform/base/Crypto.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/Packer.h"

namespace atrium::bundles {

std::vector<std::string> Directory::AllDependencies(const std::string& name) const {
    struct Visit {
        std::string name;
        bool isExpanded = false;
    };
    std::vector<std::string> ordered;
    std::set<std::string> seen;
    // A name goes back on the stack as expanded, beneath its dependencies, so it is listed after
    // them. If a needs b and c, and b needs c, the result is c, b. The set drops repeats and also
    // ends cycles.
    for (std::vector<Visit> stack{{name}}; !stack.empty();) {
        Visit visit = std::move(stack.back());
        stack.pop_back();
        if (visit.isExpanded) {
            if (visit.name != name) ordered.push_back(visit.name);
        } else if (seen.insert(visit.name).second) {
            stack.push_back({visit.name, true});
            auto entry = std::ranges::find(bundles, visit.name, &Entry::name);
            // A dependency without an entry is still listed, as its expanded visit is already on
            // the stack.
            if (entry == bundles.end()) continue;
            for (size_t i = entry->dependencies.size(); i-- > 0;) stack.push_back({entry->dependencies[i]});
        }
    }
    return ordered;
}

Bytes Directory::Pack() const {
    Packer packer(kDataKey);
    packer.AddData(kDataKey, ToValue(*this));
    return packer.Write();
}

Directory Directory::Unpack(ByteView file) try {
    Value data = Bundle::Decode(file).manifest.data[kDataKey];
    if (data.IsNull()) throw FormatError("The file lists no bundles");
    auto directory = FromValue<Directory>(data);
    if (!std::ranges::all_of(directory.bundles, IsHash, &Entry::hash))
        throw FormatError("A bundle's hash is malformed");
    return directory;
} catch (const ValueError& error) {
    throw FormatError(error.what());
}

std::string HashOf(ByteView bundleFile) {
    return ToHex(Md5(bundleFile));
}

bool IsHash(std::string_view text) {
    return text.size() == 32 && FromHex(text);
}

std::string WriteTextManifest(const Directory::Entry& entry) {
    std::string text = "AssetFileHash:\n  Kind: MD5\n  Hash: " + entry.hash + "\nDependencies:\n";
    for (const std::string& dependency : entry.dependencies) text += "- " + dependency + "\n";
    return text;
}

}  // namespace atrium::bundles
