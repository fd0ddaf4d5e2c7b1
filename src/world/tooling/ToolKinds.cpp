/*
 * Keeps the tables that lead from a kind of tool to the template that builds it. Adding a kind
 * registers its builder under a name and stores the template found by that name; later lookups
 * return an empty result for an unknown kind. Hand tools are kept sorted as they are added, and
 * whether a template is networked is found out by building it once.
 */
#include "world/tooling/ToolKinds.h"

#include <algorithm>

#include "platform/relay/View.h"
#include "world/interaction/grab/SnapOnSpawn.h"

namespace atrium::tooling {

void ToolKinds::AddFixed(FixedTool kind, const std::string& name, scene::Builder build, Configure configure) {
    scene::RegisterTemplate(name, std::move(build));
    _fixed[kind] = {scene::FindTemplate(name), std::move(configure)};
}

void ToolKinds::AddChoosable(model::ToolEnum kind, const std::string& name, scene::Builder build) {
    scene::RegisterTemplate(name, std::move(build));
    _choosable[kind] = scene::FindTemplate(name);
}

void ToolKinds::AddHandTool(HandTool entry, scene::Builder build) {
    // Copied out because entry is moved into the list at the end, while the builder below runs
    // later.
    const std::optional<HandToolKind> kind = entry.kind;
    scene::RegisterTemplate(entry.name, [build = std::move(build), kind](scene::Node& root) {
        build(root);
        // A box's tool goes to the hand that asked for it.
        if (!root.Get<interaction::SnapOnSpawn>()) root.Add<interaction::SnapOnSpawn>();
        // Looked up when a tool is built, not when it is added, so the marker may be set after the
        // hand tools are registered.
        const auto& mark = Current().markHandTool;
        if (kind && mark) mark(root, *kind);
    });
    // Adding a name again replaces its earlier entry, which may also change its place.
    std::erase_if(_hand, [&](const HandTool& each) { return each.name == entry.name; });
    // Finds the first entry that sorts after the new one. With order 50 for all, "Camera" goes
    // before "Pen"; an entry equal in both order and label goes after those already there.
    const auto before = std::ranges::find_if(_hand, [&](const HandTool& each) {
        return std::tie(entry.order, entry.label) < std::tie(each.order, each.label);
    });
    _hand.insert(before, std::move(entry));
}

ToolKinds::Fixed ToolKinds::Find(FixedTool kind) const {
    const auto found = _fixed.find(kind);
    return found == _fixed.end() ? Fixed() : found->second;
}

scene::Template ToolKinds::Find(model::ToolEnum kind) const {
    const auto found = _choosable.find(kind);
    return found == _choosable.end() ? scene::Template() : found->second;
}

bool ToolKinds::IsSaved(std::string_view name) const {
    return std::ranges::find(_saved, name, &Saved::name) != _saved.end();
}

bool ToolKinds::IsNetworked(const scene::Template& source) {
    if (!source) return false;
    // The answer is stored by name, so the cost of building a probe is paid at the first question
    // only.
    const auto [entry, isNew] = _networked.try_emplace(source.name, false);
    if (isNew) {
        // A template is only a builder, so the way to know is to build one that never wakes.
        scene::Node& probe = scene::Instantiate(source, {.prepare = [](scene::Node& root) { root.SetActive(false); }});
        entry->second = bool(probe.Get<relay::View>());
        probe.DestroyNow();
    }
    return entry->second;
}

}  // namespace atrium::tooling
