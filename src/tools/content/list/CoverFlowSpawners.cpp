/*
 * Spawns lists of the catalogue from toggles, archive drawers, other tools and booklets. The
 * toggles and the generic spawner work out a pose with SpawnPose and hand it to the virtual
 * SpawnCoverFlow, while a booklet builds its own request for the tool manager. Spawners that adopt
 * their list get it back through SetTool and keep it in CurrentCoverFlow, which they use to remove
 * it later. Touches are held back by a lock that is freed a moment after the hand leaves.
 */
#include "tools/content/list/CoverFlowSpawners.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"

namespace atrium::content {

using model::MediaType;
using scene::Node;

namespace {

constexpr const char* kNoContent = "No content";

// The path serves both as the node's name for the file and as its full path, and the stamp travels
// with it as LastModified.
std::shared_ptr<model::MediaNode> CoverNode(const std::string& path, int lastModified) {
    auto node = std::make_shared<model::ImageNode>(path, model::FileLocation::Remote);
    node->FullFilePath = path;
    node->LastModified = lastModified;
    return node;
}

std::string TypeBlockText(const std::string& label, const std::string& type) {
    return "<size=50%>" + label + "</size>\n" + type;
}

// Prefers the id of the tool on the same node; 0 and -1 count as no id there. Then the relay
// view's id is used, and -1 is the answer when there is no view either.
int ToolOrViewId(const scene::Component& component) {
    if (const Ref<room::ToolInstance> tool = component.GetNode().Get<room::ToolInstance>()) {
        if (tool->toolInstanceId != 0 && tool->toolInstanceId != -1) return tool->toolInstanceId;
    }
    const Ref<relay::View> view = relay::View::Of(component);
    return view ? view->Id() : -1;
}

}  // namespace

// The base.

std::string CoverFlowSpawnerBase::SourceLabel(int source) {
    // The whole set of flags has to match, not a part of it: 16 | 32 is 48 and has a label, while
    // 16 alone gives an empty one.
    switch (source) {
        case 2: return "ZARN Resources";
        case 16 | 32: return "Team Resources";
        case 64 | 4: return "Workspace";
        case -1: return "All Resources";
        default: return {};
    }
}

std::string CoverFlowSpawnerBase::SourceLabel(const std::string& source) {
    if (source == "globalResources") return "ZARN Resources";
    if (source == "template" || source == "team") return "Team Resources";
    if (source == "workspace" || source == "sampleContent") return "Workspace";
    // An unknown source is shown as it is written.
    return source;
}

// Adds the offsets along the node's own axes, then turns by rotationOffset within the node's
// rotation. With the default offsets a list sits 0.3 below the node and 0.1 behind it.
Pose CoverFlowSpawnerBase::SpawnPose(const Node& from) const {
    const Vec3 position =
        from.Position() + from.Forward() * forwardOffset + from.Up() * verticalOffset + from.Right() * horizontalOffset;
    return {position, from.Rotation() * Euler(rotationOffset.x, rotationOffset.y, rotationOffset.z)};
}

// The toggle's touch and the generic spawner end here. The archive's override looks at its drawer
// first and then calls this one with its own target id.
void CoverFlowSpawnerBase::SpawnCoverFlow(Vec3 position, Quat rotation, int targetId) {
    CoverFlowList::Spawn({.type = type, .source = source, .isGrabbable = isGrabbable, .hasCover = isVertical},
                         {position, rotation}, false, false, targetId);
}

Ref<CoverFlowList> CoverFlowSpawnerBase::SpawnCoverFlowLocal(Vec3 position, Quat rotation) {
    Node& list = scene::Instantiate(scene::FindTemplate(CoverFlowList::kTemplate), {.pose = Pose{position, rotation}});
    return list.Get<CoverFlowList>();
}

void CoverFlowSpawnerBase::RemoveList(const Ref<Node>& list) {
    // The view may sit on a parent of the list. A list that is empty or has no view is left alone.
    const Ref<relay::View> view = list ? list->GetInParents<relay::View>() : Ref<relay::View>();
    const Ref<tooling::ToolManager> manager = tooling::ToolManager::Instance();
    if (view && manager) manager->KillPhotonObject(view);
}

void CoverFlowSpawnerBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, source, horizontalOffset, verticalOffset, forwardOffset, rotationOffset, isGrabbable,
                  isVertical, hasCover);
}

// The shelf's toggle.

void CoverFlowSpawnerToggle::OnStart() {
    const std::string label = SourceLabel(source);
    for (const Ref<graphics::TextRenderer>& block : typeBlocks)
        if (block) block->text = TypeBlockText(label, fmt::format("{}s", EnumName(type)));
    // The catalogue knows its types by lower-case plurals, so the type Symbol is looked up as
    // "symbols".
    const auto groups = assets::ModelAssetDatabase::Current().GetGroupsByType(
        ToLower(std::string(EnumName(type))) + "s", assets::ModelAssetDatabase::Source(source));
    if (!groups.empty()) {
        if (display) display->Init(CoverNode(groups.front()->images.coverFrontFullPath, groups.front()->created));
        return;
    }
    // Goes as far as the shorter of the two sets of text blocks.
    for (size_t i = 0; i < descriptionBlocks.size() && i < typeBlocks.size(); ++i)
        if (descriptionBlocks[i]) descriptionBlocks[i]->text = kNoContent;
    // The flag makes the touch callbacks return early, whatever happens to the collider and the
    // touch component below.
    _disabled = true;
    SetEnabled(false);
    if (const Ref<physics::Collider> collider = GetNode().Get<physics::Collider>()) collider->SetEnabled(false);
    if (const Ref<interaction::ColliderTouchableObject> touch = GetNode().Get<interaction::ColliderTouchableObject>())
        touch->SetEnabled(false);
}

// The lock is taken before the list is asked for, so one touch asks once. It stays until the
// delayed call planned by the end of the touch.
void CoverFlowSpawnerToggle::OnTouchedCallback(Ref<Node> sender) {
    if (_disabled || _isSpawning) return;
    _isSpawning = true;
    const Pose pose = SpawnPose(GetNode());
    SpawnCoverFlow(pose.position, pose.rotation, -1);
    CancelCalls("Unlock");
    if (highlight) highlight->SetActive(true);
}

void CoverFlowSpawnerToggle::OnUntoucheddCallback(Ref<Node> sender) {
    if (_disabled) return;
    // Planning anew means the half second counts from the last time a hand left, not from the
    // first.
    CancelCalls("Unlock");
    if (highlight) highlight->SetActive(false);
    CallAfter("Unlock", kUnlockSeconds, [this] { _isSpawning = false; });
}

void CoverFlowSpawnerToggle::ListFields(Fields& fields) {
    CoverFlowSpawnerBase::ListFields(fields);
    ATRIUM_FIELDS(display, descriptionBlocks, typeBlocks, highlight);
}

// The archive's toggle.

void ArchiveCoverFlowSpawner::OnCreate() {
    _archive = GetNode().GetInParents<room_tools::ToolArchiveDrawer>(scene::Search::All);
    // A toggle outside a drawer keeps _archive empty, and the methods below check for that.
    if (!_archive) return;
    const auto& config = session::SessionManager::Current().SessionConfig;
    // A missing session config counts as one with an archive; only a config that turns it off
    // hides the toggle. Scenes are hidden in either case.
    if ((config && !config->Archive) || type == MediaType::Scene) {
        GetNode().SetActive(false);
        _archive->drawerAssets.clear();
        return;
    }
    // Added only if it isn't there yet, so the drawer doesn't hold the same toggle twice.
    if (std::ranges::find(_archive->drawerAssets, Ref<Node>(GetNode())) == _archive->drawerAssets.end())
        _archive->drawerAssets.push_back(GetNode());
}

void ArchiveCoverFlowSpawner::OnEnable() {
    if (_archive) _archive->onCloseCallback = {this, &ArchiveCoverFlowSpawner::_onDrawerClosed};
}

void ArchiveCoverFlowSpawner::OnDisable() {
    // Taken back so that the drawer doesn't call a toggle that is switched off.
    if (_archive) _archive->onCloseCallback = {};
}

void ArchiveCoverFlowSpawner::SetMediaType(int mediaType) {
    // The number is kept as it was given, for GetMediaType, beside the converted type that picks
    // the list.
    _givenType = mediaType;
    type = MediaType(mediaType);
    for (const Ref<graphics::TextRenderer>& block : typeBlocks)
        if (block) block->text = TypeBlockText(SourceLabel(source), fmt::format("{}s", EnumName(type)));
}

void ArchiveCoverFlowSpawner::_onDrawerClosed() {
    // Each client may see the drawer close, but only the master asks for the removal, so the room
    // gets one request.
    if (relay::Client::Current().IsMaster() && CurrentCoverFlow) RemoveList(CurrentCoverFlow);
}

bool ArchiveCoverFlowSpawner::_drawerIsOpen() const {
    // A drawer on its way counts as closed, in either direction.
    return _archive && _archive->IsOpen() && !_archive->IsOpening() && !_archive->IsClosing();
}

void ArchiveCoverFlowSpawner::SpawnCoverFlow(Vec3 position, Quat rotation, int) {
    if (!_drawerIsOpen()) return;
    // A second touch closes the list.
    if (CurrentCoverFlow) return RemoveList(CurrentCoverFlow);
    const int targetId = ToolOrViewId(*this);
    const Node& self = GetNode();
    // The pose already holds forwardOffset once; taking it away twice mirrors the list to the
    // node's other side. With -0.1 and the camera in front, the place moves from 0.1 behind the
    // node to 0.1 before it. Without a main camera it stays where it was.
    if (const Ref<graphics::Camera> camera = graphics::Camera::Main()) {
        if (glm::dot(camera->GetNode().Position() - self.Position(), self.Forward()) >= 0)
            position -= self.Forward() * (2 * forwardOffset);
    }
    CoverFlowSpawnerBase::SpawnCoverFlow(position, rotation, targetId);
}

void ArchiveCoverFlowSpawner::SetTool(room::ToolInstance& tool) {
    // The list before it goes first, so that the drawer is left with one.
    if (CurrentCoverFlow) RemoveList(CurrentCoverFlow);
    Run(_adopt(tool.GetNode()));
}

Task<> ArchiveCoverFlowSpawner::_adopt(Ref<Node> list) {
    co_await Seconds(kAdoptSeconds);
    // The list may have been removed during the wait.
    if (!list) co_return;
    CurrentCoverFlow = list;
    // Asked only now, because the drawer may have closed or begun to move during the wait; a list
    // that finds it so is removed instead of attached.
    if (_drawerIsOpen()) {
        list->SetParent(GetNode(), scene::Keep::World);
    } else {
        RemoveList(list);
    }
}

// The generic spawner.

Node& GenericCoverFlowSpawner::_activeAnchor() {
    // With remoteOnlyAnchor set, an anchor that hangs under a parent is passed over and the
    // spawner's own node is used.
    if (remoteOnlyAnchor) return anchor && !anchor->Parent() ? *anchor : GetNode();
    return anchor ? *anchor : GetNode();
}

void GenericCoverFlowSpawner::Spawn() {
    // Removing the current list first makes a repeated call replace the list, not add a second.
    Hide();
    const Pose pose = SpawnPose(_activeAnchor());
    SpawnCoverFlow(pose.position, pose.rotation, ToolOrViewId(*this));
}

void GenericCoverFlowSpawner::Hide() {
    if (CurrentCoverFlow) RemoveList(CurrentCoverFlow);
}

void GenericCoverFlowSpawner::SetTool(room::ToolInstance& tool) {
    if (CurrentCoverFlow) RemoveList(CurrentCoverFlow);
    CurrentCoverFlow = tool.GetNode();
    // Keeping the world pose leaves the list where it was spawned, while it follows its new parent
    // from now on.
    CurrentCoverFlow->SetParent(spawnTarget ? *spawnTarget : _activeAnchor(), scene::Keep::World);
}

void GenericCoverFlowSpawner::ListFields(Fields& fields) {
    CoverFlowSpawnerBase::ListFields(fields);
    ATRIUM_FIELDS(spawnTarget, anchor, remoteOnlyAnchor);
}

// The booklet.

void CoverFlowSpawner::Init(MediaType type, std::vector<std::string> contentGroups) {
    _contentGroups = std::move(contentGroups);
    // Only symbols and models get a cover. The other listed types pass without one, and anything
    // else throws, with the groups already stored.
    switch (type) {
        case MediaType::Symbol:
        case MediaType::Model: _showCover(); break;
        case MediaType::Text:
        case MediaType::Image:
        case MediaType::Audio:
        case MediaType::Video:
        case MediaType::Scene: break;
        default: throw std::out_of_range("type");
    }
    // Stays empty when the type has no cover or the group isn't found; the display is then not
    // touched.
    if (_previewNode && display) display->Init(_previewNode);
}

void CoverFlowSpawner::_showCover() {
    // Only the first content group gives the cover; without any, the lookup runs with an empty id.
    const auto group = assets::ModelAssetDatabase::Current().GetGroupById(
        _contentGroups.empty() ? std::string() : _contentGroups.front());
    if (!group) return;
    // A group without a date gets a random stamp, so its node still carries one that isn't zero.
    const int stamp = group->lastModified != 0 ? group->lastModified : Random::Current().Range(10000, 5000000);
    _previewNode = CoverNode(group->images.coverFrontFullPath, stamp);
    if (textBlock) {
        textBlock->text = "<line-height=40>" + group->title + "<line-height=25><size=60%><br><br>" + group->description;
        // The text holds its markup even when title and description are both empty, so the texts
        // themselves are asked, not the block.
        textBlock->SetEnabled(!group->title.empty() || !group->description.empty());
    }
    std::string kind = group->type;
    // The cast matters: std::toupper is undefined for negative values other than EOF, which a
    // plain char can hold. "symbols" becomes "Symbols".
    if (!kind.empty()) kind[0] = char(std::toupper(static_cast<unsigned char>(kind[0])));
    if (typeBlock)
        typeBlock->text =
            TypeBlockText(group->source.empty() ? "" : CoverFlowSpawnerBase::SourceLabel(group->source), kind);
}

void CoverFlowSpawner::OnTouchedCallback(Ref<Node>) {
    // A hand that comes back before the half second is over keeps the lock, if a grab has taken
    // it.
    CancelCalls("Unlock");
}

void CoverFlowSpawner::OnUntoucheddCallback(Ref<Node>) {
    CancelCalls("Unlock");
    CallAfter("Unlock", CoverFlowSpawnerToggle::kUnlockSeconds, [this] { _isSpawning = false; });
}

void CoverFlowSpawner::OnGrabbedCallback(Ref<Node> sender) {
    // The grab takes the lock and only the delayed call after a touch ends frees it, so one grab
    // brings one list.
    if (_isSpawning || !sender) return;
    _isSpawning = true;
    const Node& self = GetNode();
    // Carries who grabbed and with which hand, so that the list can go straight into it, and
    // limits the list to this booklet's groups.
    model::SpawnInfo request{
        .tool = CoverFlowList::kTemplate,
        .senderId = uint8_t(relay::Client::Current().Me().ActorNumber()),
        .autoGrab = true,
        .isLeft = interaction::ControllerManager::IsLeftHand(sender),
        .config = CoverFlowList::GetDataObject({.groups = _contentGroups, .isGrabbable = true, .hasCover = true})};
    request.SetPose({self.Position() + self.Forward() * 0.1f, self.Rotation()});
    // The room makes a room object only for its master.
    tooling::ToolManager::ParseSpawnData(request);
}

void CoverFlowSpawner::ListFields(Fields& fields) {
    ATRIUM_FIELDS(display, textBlock, typeBlock);
}

// The symbol wall.

void SymbolCoverFlowSpawner::OnStart() {
    // One client lays out the wall; otherwise each one in the room would add its own booklets.
    if (!relay::Client::Current().IsMaster() || !coverFlowSpawnerPrefab) return;
    const Node& self = GetNode();
    int i = 0;
    for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType("symbols")) {
        // The first booklet stands at the wall's own place and each next one 0.4 higher, so the
        // third is 0.8 up.
        Node& booklet =
            scene::Instantiate(coverFlowSpawnerPrefab,
                               {.pose = Pose{self.Position() + self.Up() * (kStep * float(i++)), self.Rotation()}});
        if (const Ref<CoverFlowSpawner> spawner = booklet.Get<CoverFlowSpawner>())
            spawner->Init(MediaType::Symbol, {group->uid});
    }
}

}  // namespace atrium::content
