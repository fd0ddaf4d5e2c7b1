/*
 * Holds the manifest as an XML document in memory, edits it there and writes it back on request.
 * The constructor loads it, the edit methods select elements by path and change them in place, and
 * nothing reaches the disk until `SaveManifest`. Loading again discards edits that were not saved.
 * The update and create methods for name and value pairs both look elements up through
 * `_findByValue`, so they agree on whether one exists.
 */
#include "foundation/core/android/ManifestUtil.h"

#include "platform/base/Log.h"

namespace atrium::core {

namespace {

constexpr const char* kManifestPath = "src/main/AndroidManifest.xml";
constexpr const char* kAndroidUri = "http://schemas.android.com/apk/res/android";

// Lets callers leave out the prefix: "name" and "android:name" both give "android:name".
std::string Qualified(const std::string& name) {
    return name.starts_with("android:") ? name : "android:" + name;
}

}  // namespace

ManifestUtil::ManifestUtil(const Path& projectFolder) : _file(projectFolder / kManifestPath) {
    LoadManifest();
}

void ManifestUtil::LoadManifest() {
    std::optional<std::string> text = ReadTextFile(_file);
    if (!text) throw std::runtime_error("Cannot read " + _file.string());
    _document = XmlDocument::Parse(*text);
    // Declares the prefix on the root element, since the attributes that the edit methods write
    // carry it.
    _document.Select("/*").at(0).SetAttribute("xmlns:android", kAndroidUri);
}

void ManifestUtil::SaveManifest() const {
    WriteFile(_file, AsBytes(_document.ToString()));
}

void ManifestUtil::DebugPrint() const {
    Log::Info("{}", _document.ToString());
}

void ManifestUtil::UpdateOrCreateAttributeInTag(const std::string& parentPath, const std::string& tag,
                                                const Attribute& attribute) {
    std::vector<XmlElement> elements = _document.Select(parentPath + "/" + tag);
    if (!elements.empty()) elements[0].SetAttribute(Qualified(attribute.name), attribute.value);
}

void ManifestUtil::UpdateOrCreateNameValueElementsInTag(const std::string& parentPath, const std::string& tag,
                                                        const Attribute& first, const Attribute& second) {
    // The match is by value alone; `first.name` is written only when a new element is made.
    if (std::optional<XmlElement> element = _findByValue(parentPath + "/" + tag, first.value)) {
        element->SetAttribute(Qualified(second.name), second.value);
    } else {
        CreateNameValueElementsInTag(parentPath, tag, first, {second});
    }
}

void ManifestUtil::CreateNameValueElementsInTag(const std::string& parentPath, const std::string& tag,
                                                const Attribute& first, const std::vector<Attribute>& others) {
    if (_findByValue(parentPath + "/" + tag, first.value)) return;
    std::vector<XmlElement> parents = _document.Select(parentPath);
    // Parents are not made: a missing one throws here, before anything is changed.
    if (parents.empty()) throw std::runtime_error("The manifest has no " + parentPath);

    XmlElement element = parents[0].AppendChild(tag);
    element.SetAttribute(Qualified(first.name), first.value);
    for (const auto& [name, value] : others) element.SetAttribute(Qualified(name), value);
}

void ManifestUtil::RemoveNameValueElementInTag(const std::string& parentPath, const std::string& tag,
                                               const Attribute& attribute) {
    std::vector<XmlElement> elements = _document.Select(parentPath + "/" + tag);
    // Backwards, so that no element goes before those inside it.
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        for (const auto& [name, value] : element->Attributes()) {
            // Both names are qualified first, so a prefix on one side alone makes no difference.
            if (Qualified(name) != Qualified(attribute.name) || value != attribute.value) continue;
            element->Remove();
            // The element is gone, so its other attributes no longer matter.
            break;
        }
    }
}

// Gives the first element in which some attribute has this value, whatever the attribute's name.
std::optional<XmlElement> ManifestUtil::_findByValue(const std::string& path, const std::string& value) const {
    for (const XmlElement& element : _document.Select(path)) {
        for (const auto& attribute : element.Attributes()) {
            if (attribute.second == value) return element;
        }
    }
    return std::nullopt;
}

}  // namespace atrium::core
