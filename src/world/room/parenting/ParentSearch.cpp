/*
 * Translates between a node in the scene and the id, type and path by which another client can
 * find it. `ChooseParent` starts from a touched node, picks the node that will hold the child and
 * gives it an id from a tool, a view or a drawn line. `FindParent` goes the other way: it resolves
 * the id to an anchor, then walks the rest of the path below it. The kinds of id handed out by one
 * must stay ones that the other can look up.
 */
#include "world/room/parenting/ParentSearch.h"

#include <algorithm>
#include <span>

#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/scene/Scenes.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"

namespace atrium::room {

using model::VRParentObjectType;
using scene::Node;

namespace {

constexpr std::string_view kLinePrefix = "VRLine_";
/// What follows this in a name may differ between clients.
constexpr std::string_view kSuffixMark = " | ";

Ref<IParentable> ParentableFor(const Node& touched, const Ref<relay::View>& view) {
    if (Ref<IParentable> own = touched.Get<IParentable>()) return own;
    if (!view) return {};
    // Lines drawn on a view's object lie below it too, so the search passes over them and takes
    // the first other parentable.
    for (const Ref<IParentable>& each : view->GetNode().GetAllInChildren<IParentable>()) {
        if (!each->IsDrawnLine()) return each;
    }
    return {};
}

Ref<Node> FindLine(const ParentOrder& order) {
    // Indexing adds an empty function when no lookup was entered for lines; the check below
    // catches that.
    const auto& lookUp = ParentLookups::Current().byType[VRParentObjectType::Line];
    if (!lookUp) return {};
    if (Ref<Node> line = lookUp(order.parentId)) return line;

    const size_t prefix = order.parentPath.find(kLinePrefix);
    if (prefix == std::string::npos) return {};
    // In "/Board/VRLine_12/Mesh" the text after the prefix is "12/Mesh", and its first part gives
    // the id 12.
    const std::optional<int> id = ParseInt(Split(order.parentPath.substr(prefix + kLinePrefix.size()), "/").front());
    return id ? lookUp(*id) : nullptr;
}

Ref<Node> FindChild(const Node& parent, const std::string& name) {
    if (Ref<Node> exact = parent.Find(name)) return exact;
    const std::string stem = Trim(name.substr(0, name.find(kSuffixMark)));
    for (const Ref<Node>& child : parent.Children()) {
        // With the mark, "Note | 3" finds "Note" or "Note | 7", but not "Notebook".
        if (child->name == stem || child->name.starts_with(stem + std::string(kSuffixMark))) return child;
    }
    return {};
}

/// The node at the rest of the path below `anchor`, or else the anchor itself.
Node& Descend(Node& anchor, const std::vector<std::string>& parts) {
    const auto named = std::ranges::find(parts, anchor.name);
    // For Room/Board/Page and the anchor Board, the walk starts at Page. If the anchor's name is
    // not in the path, the first part is taken to stand for it.
    const auto rest = named == parts.end() ? parts.begin() + 1 : named + 1;
    Ref<Node> node = anchor;
    for (const std::string& part : std::span(rest, parts.end())) {
        node = FindChild(*node, part);
        if (!node) return anchor;
    }
    return *node;
}

}  // namespace

ParentChoice ChooseParent(Node& touched) {
    const Ref<ToolInstance> tool = touched.GetInParents<ToolInstance>();
    const Ref<relay::View> view = touched.GetInParents<relay::View>();
    const Ref<IParentable> parentable = ParentableFor(touched, view);
    if (!parentable && !tool && !view) return {};

    Node& node = parentable ? parentable->GetParentObject() : touched;
    if (parentable) {
        Log::Info("Parent Interface present. Old parent to be: {}, new parent to be {}", touched.name, node.name);
    } else if (App::Current().Options().isDebugBuild) {
        Log::Info("No Parent Interface Found, parenting via photonView");
    }
    // The tool's id goes before the view's, matching the order in which `FindParent` tries them.
    const int id = tool ? tool->toolInstanceId : view ? view->Id() : VRParentContainer::kNoParent;

    const Ref<VRParentContainer> container = node.Get<VRParentContainer>();
    const bool mayBeLine = id == VRParentContainer::kNoParent || (parentable && parentable->IsDrawnLine());
    if (mayBeLine && container && container->myChildType == VRParentObjectType::Line) {
        return {node, container->ChildId(), VRParentObjectType::Line};
    }
    return {node, id};
}

Ref<Node> FindParent(const ParentOrder& order) {
    const bool isLine = order.parentType == VRParentObjectType::Line;
    Ref<Node> anchor = isLine ? FindLine(order) : ToolRegistry::FindToolInstance(order.parentId);
    if (Ref<relay::View> view = anchor || isLine ? nullptr : relay::View::Find(order.parentId)) {
        // View ids are used again, so the id alone may name something unrelated.
        if (!VRParentContainer::ContainsRelevantToolName(order.parentPath, view->GetNode().name)) return {};
        anchor = view->GetNode();
    }
    const std::string path = order.parentPath.substr(order.parentPath.starts_with('/') ? 1 : 0);
    if (path.empty()) return anchor;
    // Without an anchor the path is looked up from the scene instead.
    return anchor ? Ref<Node>(Descend(*anchor, Split(path, "/"))) : scene::FindNode(path);
}

}  // namespace atrium::room
