/*
 * Keeps an XML tree in a pugixml document and edits it through small handles. Parse fills the
 * shared tree, Select hands out elements as bare node pointers, and the element methods turn that
 * pointer back into a pugi node before they work. An element does not keep the tree alive.
 */
#include "platform/base/Xml.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/base/Value.h"

namespace atrium::inline base {

namespace {

pugi::xml_node NodeOf(void* handle) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> XmlElement::Attributes() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (pugi::xml_attribute attribute : NodeOf(_node).attributes())
        all.emplace_back(attribute.name(), attribute.value());
    return all;
}

void XmlElement::SetAttribute(const std::string& name, const std::string& value) const {
    // An unknown name gives an empty attribute, so setting a name twice replaces its value and
    // adds no duplicate.
    pugi::xml_attribute attribute = NodeOf(_node).attribute(name.c_str());
    if (!attribute) attribute = NodeOf(_node).append_attribute(name.c_str());
    attribute.set_value(value.c_str());
}

XmlElement XmlElement::AppendChild(const std::string& name) const {
    return XmlElement(NodeOf(_node).append_child(name.c_str()).internal_object());
}

void XmlElement::Remove() const {
    NodeOf(_node).parent().remove_child(NodeOf(_node));
}

struct XmlDocument::Tree : pugi::xml_document {};

XmlDocument::XmlDocument() : _tree(std::make_shared<Tree>()) {}

XmlDocument XmlDocument::Parse(std::string_view text) {
    XmlDocument document;
    // `parse_full` also keeps comments, processing instructions, the declaration and the doctype,
    // which ToString would otherwise lose.
    pugi::xml_parse_result result = document._tree->load_buffer(text.data(), text.size(), pugi::parse_full);
    if (!result) throw ValueError(std::string("Malformed XML: ") + result.description());
    return document;
}

std::vector<XmlElement> XmlDocument::Select(const std::string& path) const {
    pugi::xpath_node_set matches = _tree->select_nodes(path.c_str());
    matches.sort();
    std::vector<XmlElement> elements;
    for (const pugi::xpath_node& match : matches) {
        // A path such as `//@id` matches attributes, for which `node()` is empty, so they are left
        // out.
        if (match.node()) elements.push_back(XmlElement(match.node().internal_object()));
    }
    return elements;
}

std::string XmlDocument::ToString() const {
    std::ostringstream text;
    _tree->save(text, "    ");
    return text.str();
}

}  // namespace atrium::inline base
