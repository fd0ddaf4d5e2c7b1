#pragma once

#include "platform/base/Files.h"
#include "platform/base/Xml.h"

namespace atrium::core {

/// Edits the manifest of an Android project. Elements are chosen by the XPath `parentPath`/`tag`; attributes are
/// written in the Android namespace.
class ManifestUtil {
public:
    struct Attribute {
        std::string name, value;
    };

    /// Loads the manifest below the project's folder. Throws when it is missing or malformed.
    explicit ManifestUtil(const Path& projectFolder);

    void LoadManifest();
    void SaveManifest() const;
    void DebugPrint() const;

    /// On the first such element, if there is one.
    void UpdateOrCreateAttributeInTag(const std::string& parentPath, const std::string& tag,
                                      const Attribute& attribute);
    /// Sets `second` on the element that has the value of `first`, which is made if need be.
    void UpdateOrCreateNameValueElementsInTag(const std::string& parentPath, const std::string& tag,
                                              const Attribute& first, const Attribute& second);
    /// Appends an element, unless one has the value of `first`.
    void CreateNameValueElementsInTag(const std::string& parentPath, const std::string& tag, const Attribute& first,
                                      const std::vector<Attribute>& others = {});
    void RemoveNameValueElementInTag(const std::string& parentPath, const std::string& tag, const Attribute& attribute);

private:
    std::optional<XmlElement> _findByValue(const std::string& path, const std::string& value) const;

    Path _file;
    XmlDocument _document;
};

}  // namespace atrium::core
