/*
 * Gives the slots and members below a group ids that are unique to it, and applies the session's
 * switches to the group's own objects. Enabling the group or changing its prefix or suffix runs
 * the whole pass again, first ids, then switches. The icon classes at the end are independent of
 * this and replace the icons of menu items.
 */
#include "world/tooling/slots/ToolGroup.h"

#include "foundation/session/SessionManager.h"
#include "world/tooling/session/Switches.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tooling {

void ToolGroup::SetPrefix(std::string prefix) {
    idPrefix = std::move(prefix);
    _updateTools();
}

void ToolGroup::SetSuffix(std::string suffix) {
    idSuffix = std::move(suffix);
    _updateTools();
}

void ToolGroup::_updateTools() {
    // With prefix "Hall" and suffix "B", an empty id on node "Slot1" becomes "Hall_Slot1_B".
    // Running it again changes nothing, since both ends are checked first, and an empty prefix or
    // suffix adds nothing. A new prefix goes in front of the old one: "West" makes it
    // "West_Hall_Slot1_B".
    const auto qualify = [this](std::string& id, const scene::Node& node) {
        if (id.empty()) id = node.name;
        if (!id.starts_with(idPrefix)) id = idPrefix + "_" + id;
        if (!id.ends_with(idSuffix)) id += "_" + idSuffix;
    };
    for (const Ref<scene::Node>& node : GetNode().Tree()) {
        if (const auto selector = node->Get<ToolSelector>()) qualify(selector->id, *node);
        if (const auto member = node->Get<IGroupMember>()) qualify(member->GroupedId(), *node);
    }
    _applySwitches();
}

void ToolGroup::_applySwitches() {
    using Config = model::SessionConfig;
    const session::SessionManager& session = session::SessionManager::Current();
    GroupTools& own = groupTools;
    // Pairs each switch of the group with the session's counterpart; ToolBoxes follows
    // ToolSpawner, the one pair whose names differ.
    const std::pair<model::Tool*, model::Tool Config::*> switches[] = {{&own.AddButtons, &Config::AddButtons},
                                                                       {&own.WeatherStation, &Config::WeatherStation},
                                                                       {&own.MusicStation, &Config::MusicStation},
                                                                       {&own.WoolKnot, &Config::WoolKnot},
                                                                       {&own.GarbageBins, &Config::GarbageBins},
                                                                       {&own.Ladders, &Config::Ladders},
                                                                       {&own.Chairs, &Config::Chairs},
                                                                       {&own.WorkspacePoster, &Config::WorkspacePoster},
                                                                       {&own.ToolBoxes, &Config::ToolSpawner}};
    for (const auto& [tool, role] : switches) {
        // Without a session configuration the group's own Enabled values stand, and are applied
        // all the same.
        if (session.SessionConfig) tool->Enabled = (*session.SessionConfig.*role).Enabled;
        InitSwitch(*tool);
    }
    for (const auto& glass : own.disableGlassObjects) {
        // Until quality settings exist, the renderers stay as they were authored.
        if (glass && session.QualitySettings) glass->SetEnabled(session.QualitySettings->glassSurfaces);
    }
}

// Each icon is replaced only if its alternative is set, and nothing happens without a MenuViewItem
// on the same node.
void AlternativeStateIcons::Swap() {
    const auto item = Get<widgets::MenuViewItem>();
    if (item && alternativeIconDefault) item->iconDefault = alternativeIconDefault;
    if (item && alternativeIconActive) item->iconActive = alternativeIconActive;
}

void AlternativeStateIconManager::SwapIcons() {
    for (const Ref<AlternativeStateIcons>& each : icons) {
        if (each) each->Swap();
    }
}

}  // namespace atrium::tooling
