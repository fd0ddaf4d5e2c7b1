#pragma once

#include <memory>
#include <string>
#include <vector>

namespace atrium::inline base {

/// A handle on an element of a document, good until that element is removed or the document goes.
class XmlElement {
public:
    std::vector<std::pair<std::string, std::string>> Attributes() const;
    void SetAttribute(const std::string& name, const std::string& value) const;
    XmlElement AppendChild(const std::string& name) const;
    void Remove() const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : _node(node) {}

    void* _node;
};

/// An XML tree to edit. Copies share it.
class XmlDocument {
public:
    XmlDocument();
    /// Throws `ValueError`.
    static XmlDocument Parse(std::string_view text);

    /// The elements at an XPath, in document order.
    std::vector<XmlElement> Select(const std::string& path) const;
    std::string ToString() const;

private:
    struct Tree;
    std::shared_ptr<Tree> _tree;
};

}  // namespace atrium::inline base
