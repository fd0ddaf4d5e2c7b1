/*
 * Fills a panel with one button for each billboard set that can be chosen, and keeps the highlight
 * on the set that the billboard shows. Enabling the panel or pressing a source toggle starts a
 * rebuild, which empties the list, requests the sets and places the buttons. Pressing a button
 * hands its id to the manager found among the panel's parents, and releasing it marks the buttons
 * again. The dictionary from id to button ties the two halves together: the rebuild fills it and
 * the marking reads it.
 */
#include "foundation/model/content/BillboardSet.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/content/billboard/BillboardManager.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::content {

using model::BillboardSet;
using model::BillboardSource;

namespace {

std::string SourceLabel(BillboardSource source) {
    switch (source) {
        case BillboardSource::GlobalResources: return "Global";
        case BillboardSource::Team: return "Team";
        case BillboardSource::Workspace: return "Workspace";
    }
    return {};
}

}  // namespace

void BillboardSelection::ListFields(Fields& fields) {
    ATRIUM_FIELDS(sourceSelections, idSelectionPrefab, selectionContainer);
}

void BillboardSelection::OnCreate() {
    // The panel asks through the gateway of the login: a new one would start logged out.
    for (const Ref<interaction::Toggle>& toggle : sourceSelections) {
        if (toggle) toggle->OnPressCallback.Add(this, &BillboardSelection::Rebuild);
    }
    _billboardManager = GetNode().GetInParents<BillboardManager>();
}

void BillboardSelection::OnEnable() {
    Rebuild();
    _mark();
}

void BillboardSelection::Rebuild() {
    Run(_rebuild());
}

// The source's numeric value is the index into sourceSelections, so the toggles must be added in
// the order of the enum. A source whose toggle is missing or null counts as shown.
bool BillboardSelection::_isShown(BillboardSource source) const {
    const size_t index = size_t(source);
    return index >= sourceSelections.size() || !sourceSelections[index] || sourceSelections[index]->IsActive;
}

Task<> BillboardSelection::_rebuild() {
    // Numbers the builds, so that one overtaken during the request stops. Two quick presses may
    // start builds 4 and 5; when 4 resumes it finds _builds at 5 and places nothing.
    const int build = ++_builds;
    _clear();
    const std::vector<BillboardSet> sets = co_await RequestBillboardSets();
    if (build != _builds || !selectionContainer || !idSelectionPrefab) co_return;
    int placed = 0;
    for (const BillboardSet& set : sets) {
        if (!std::ranges::any_of(set.items, &model::BillboardItem::enabled) || !_isShown(set.source)) continue;
        // A repeated id keeps its first button.
        if (_selectionButtonDict.contains(set.id)) continue;
        // Sets that were filtered out do not advance the count, so they leave no gap: the third
        // set placed stands two steps below the container.
        const Vec3 at = selectionContainer->Position() - float(placed++) * kButtonStep * selectionContainer->Up();
        scene::Node& node = scene::Instantiate(
            idSelectionPrefab, {.parent = selectionContainer, .pose = Pose{at, selectionContainer->Rotation()}});
        if (const Ref<graphics::TextRenderer> label = node.GetInChildren<graphics::TextRenderer>())
            label->text = SourceLabel(set.source) + " / " + set.id;
        const Ref<interaction::Button> button = node.GetInChildren<interaction::Button>(scene::Search::All);
        if (!button) continue;
        // The id is copied into the callback, because the list of sets is gone by the time
        // somebody presses.
        button->OnPressCallback.Add(this, [this, id = set.id] {
            if (_billboardManager) _billboardManager->SetId(id, 0);
        });
        button->OnReleaseCallback.Add(this, &BillboardSelection::_mark);
        _selectionButtonDict[set.id] = button;
    }
    co_await NextFrame();
    // Another build may have emptied the dictionary during that frame; the marking reads it as it
    // is now.
    _mark();
}

void BillboardSelection::_mark() {
    const std::string current = _billboardManager ? _billboardManager->billboardId : std::string();
    for (const auto& [id, button] : _selectionButtonDict) {
        if (button)
            button->SetState(id == current ? interaction::ButtonState::Selected : interaction::ButtonState::Normal);
    }
    for (const Ref<interaction::Toggle>& toggle : sourceSelections) {
        if (toggle)
            toggle->SetState(toggle->IsActive ? interaction::ButtonState::Selected : interaction::ButtonState::Normal);
    }
}

void BillboardSelection::_clear() {
    if (selectionContainer) {
        for (const Ref<scene::Node>& child : selectionContainer->Children()) {
            child->SetParent({}, scene::Keep::World);
            child->Destroy();
        }
    }
    // Entries left here would make the next build take their ids for repeated ones and skip them.
    _selectionButtonDict.clear();
}

}  // namespace atrium::content
