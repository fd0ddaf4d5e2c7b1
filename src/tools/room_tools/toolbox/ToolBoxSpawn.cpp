#include "tools/room_tools/toolbox/ToolBoxSpawn.h"

#include <algorithm>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/drawing/notes/StickyManager.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/Connection.h"
#include "world/tooling/ToolManager.h"

namespace atrium::room_tools {

using scene::Node;

namespace {

/// Party assets that a room may hold when the quality settings name no limit.
constexpr int kDefaultPartyAssetLimit = 100;
constexpr float kHandOverSeconds = 0.1f;

/// A tool is the user's when its first view is this client's, or local.
bool IsOwn(const Node& tool) {
    const auto view = tool.GetInChildren<relay::View>(scene::Search::All);
    return view && (view->Id() == 0 || view->IsMine());
}

}  // namespace

void ToolBoxSpawnBase::RegisterTool(ToolEnum toolType, Node& object) {
    std::vector<Ref<Node>>& listed = Tools().SpawnedToolsDict[toolType];
    if (std::ranges::find(listed, Ref(&object)) == listed.end()) listed.push_back(object);
}

void ToolBoxSpawnBase::UnregisterTool(ToolEnum toolType, const Node& object) {
    auto found = Tools().SpawnedToolsDict.find(toolType);
    if (found != Tools().SpawnedToolsDict.end()) std::erase(found->second, Ref(&object));
}

bool ToolBoxSpawnBase::ToolLimitReached(ToolEnum toolType, int limit) {
    auto found = Tools().SpawnedToolsDict.find(toolType);
    if (found == Tools().SpawnedToolsDict.end()) return false;
    std::erase_if(found->second, [](const Ref<Node>& tool) { return !tool; });
    return int(found->second.size()) >= limit;
}

void ToolBoxSpawnBase::OnCreate() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (config) GetNode().SetActive(config->ToolSpawner.Enabled);
    room::Connection::Current().OnLeave.Add(this, &ToolBoxSpawnBase::ResetTools);
}

// What it found is its own; the tools that others share live on, and so do their entries.
void ToolBoxSpawnBase::Dispose() {
    _spawnedTool = {};
}

Ref<Node>* ToolBoxSpawnBase::_sharedField() {
    Shared& shared = Tools();
    switch (tool) {
        case ToolEnum::Pen: return &shared.SpawnedPen;
        case ToolEnum::LaserPointer: return &shared.SpawnedLaserPointer;
        case ToolEnum::Camera: return &shared.SpawnedCamera;
        case ToolEnum::Sticky: return &shared.SpawnedSticky;
        case ToolEnum::DisplayPointer: return &shared.SpawnedDisplayPointer;
        case ToolEnum::PartyAsset: return nullptr;
    }
    return nullptr;
}

Ref<Node> ToolBoxSpawnBase::_getSpawnedTool() {
    if (!singleton || tool == ToolEnum::PartyAsset) return {};
    // Each kind's tool marks itself; the first of them that is the user's is the one.
    for (const Ref<Node>& each : Tools().SpawnedToolsDict[tool]) {
        if (!each || !each->IsActive() || !IsOwn(*each)) continue;
        if (tool == ToolEnum::Camera) Tools().SpawnedCamera = each;
        return each;
    }
    return {};
}

Task<> ToolBoxSpawnBase::_spawnTool(Ref<Node> hand) {
    _spawnedTool = _getSpawnedTool();
    const bool isLeft = interaction::ControllerManager::IsLeftHand(hand);
    const Ref<toolkit::Grabber> grabber =
        toolkit::Rig::OnHand<toolkit::Grabber>(isLeft ? xr::Side::Left : xr::Side::Right);
    if (!_spawnedTool) {
        const auto& quality = session::SessionManager::Current().QualitySettings;
        const int limit = quality ? quality->specialAssetLimit : kDefaultPartyAssetLimit;
        // However many tools of its own kind there are, it is the party assets that are counted; and the room's
        // notes, whoever made them.
        if (ToolLimitReached(ToolEnum::PartyAsset, limit) ||
            (tool == ToolEnum::Sticky && drawing::StickyManager::IsLimitReached())) {
            room::PlaySystemSound(model::SystemSoundsEnum::LimitReached);
            co_return;
        }
        relay::Client& client = relay::Client::Current();
        model::SpawnInfo request{.tool = toolPrefab,
                                 .senderId = uint8_t(client.InRoom() ? client.Me().ActorNumber() : 0),
                                 .autoGrab = autoGrab,
                                 .isLeft = isLeft,
                                 .sourceViewId = -1};
        request.SetPose(hand->WorldPose());
        tooling::ToolManager::SpawnViaMaster(request, true);
        co_return;
    }
    if (grabber) _spawnedTool->SetWorldPose(grabber->GetNode().WorldPose());
    const Ref<toolkit::Interactable> thing = _spawnedTool->Get<toolkit::Interactable>();
    // A block of notes comes to the hand as its handle for that hand holds it, turned a quarter about its up.
    if (tool == ToolEnum::Sticky && thing) {
        const toolkit::Hold& hold = thing->GetHold();
        if (const Ref<Node>& handle = isLeft ? hold.leftHandle : hold.rightHandle) {
            _spawnedTool->SetRotation(handle->Rotation());
        }
        _spawnedTool->SetRotation(_spawnedTool->Rotation() * Euler(0, 90, 0));
    }
    co_await Seconds(kHandOverSeconds);
    if (thing && grabber && _spawnedTool) {
        thing->isGrabbable = true;
        grabber->AttemptGrab(*_spawnedTool);
    }
    if (Ref<Node>* field = _sharedField(); field && singleton) *field = _spawnedTool;
    _spawnedTool = {};
}

void ToolBoxSpawn::OnStart() {
    _interactableObject = GetNode().GetInParents<toolkit::Interactable>();
    _showHighlighter(false);
}

void ToolBoxSpawn::OnGrabbedCallback(Ref<Node> sender) {
    _showHighlighter(false);
    // A hand that holds something, whose load has touched the box, takes nothing out of it.
    const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(
        interaction::ControllerManager::IsLeftHand(sender) ? xr::Side::Left : xr::Side::Right);
    if (sender && !(grabber && grabber->Grabbed())) Run(_spawnTool(sender));
}

Task<> ToolBoxSpawn::_spawnTool(Ref<Node> hand) {
    // The hand that carries the box takes nothing out of it.
    if (_interactableObject && _interactableObject->IsGrabbed() && hand && _interactableObject->IsGrabbedBy(*hand)) {
        co_return;
    }
    co_await ToolBoxSpawnBase::_spawnTool(hand);
}

void MenuToolSpawn::OnStart() {
    _button = Get<interaction::ButtonBase>();
    if (_button) _button->OnReleaseCallback.Add(this, &MenuToolSpawn::_onPressed);
    _menu = GetNode().GetInParents<widgets::IMenu>();
    if (!_menu) autoCloseMenu = false;
}

void MenuToolSpawn::Dispose() {
    ToolBoxSpawnBase::Dispose();
    if (_button) _button->OnReleaseCallback.Remove(this, &MenuToolSpawn::_onPressed);
}

void MenuToolSpawn::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == "VRController") _hand = other.GetNode();
}

void MenuToolSpawn::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag == "VRController") _hand = {};
}

void MenuToolSpawn::_onPressed() {
    if (autoCloseMenu && _menu) _menu->HideMenu();
    const Ref<Node> target = spawnPosition ? spawnPosition : _hand;
    if (target) Run(_spawnTool(target));
}

void ToolBoxSpawn::_showHighlighter(bool shown) {
    if (highlighter) highlighter->SetEnabled(shown);
}

}  // namespace atrium::room_tools
