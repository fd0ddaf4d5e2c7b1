#pragma once

#include "platform/base/Fields.h"

namespace atrium::bundles {

/// What a folder of bundles holds. It is the data "AssetBundleManifest" of a bundle without trees.
struct Directory {
    static constexpr const char* kDataKey = "AssetBundleManifest";

    struct Entry {
        std::string name;
        /// 32 hexadecimal digits, which change with the file.
        std::string hash;
        /// The direct ones.
        std::vector<std::string> dependencies;
        ATRIUM_RECORD(name, hash, dependencies)
    };

    std::vector<Entry> bundles;
    ATRIUM_RECORD(bundles)

    /// Direct and indirect ones, each once and after its own.
    std::vector<std::string> AllDependencies(const std::string& name) const;
    /// The file that holds it.
    Bytes Pack() const;
    /// Throws `FormatError`.
    static Directory Unpack(ByteView file);
};

std::string HashOf(ByteView bundleFile);
bool IsHash(std::string_view text);
/// The ".manifest" file that describes one bundle that stands alone.
std::string WriteTextManifest(const Directory::Entry& entry);

}  // namespace atrium::bundles
