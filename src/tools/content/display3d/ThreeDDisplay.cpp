/*
 * Keeps one catalogue entry standing at the display and brings the clients of a room to the same
 * entry. Requests to show or remove something go out as calls through the view, and each client
 * changes its display when the call arrives. A single coroutine does the changing: it clears what
 * stands there, fetches the asset and starts the spawn, which callbacks finish later.
 * _pendingSceneUid holds the id that is wanted and _loadedThreeDScene the id recorded as shown,
 * while _generation tells late callbacks that the display has since been cleared. A client that
 * joins later asks the master for the current id.
 */
#include "tools/content/display3d/ThreeDDisplay.h"

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioListener.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/LodGroup.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Scene.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/BundleScene.h"
#include "world/room/tools/ToolInstance.h"
#include "world/widgets/status/StatusBox.h"

namespace atrium::content {

using relay::Client;
using scene::Node;

namespace {

// OnCreate binds the handlers under these names and the senders call them by the same names, so
// both ends have to agree on them.
constexpr const char* kParseConfig = "_threeDDisplayParseConfig";
constexpr const char* kRemove = "_threeDDisplayRemove";
constexpr const char* kQueryUpdate = "_threeDDisplayQueryUpdate";
// A config is an array whose entry 1 is the shown id, entry 0 being left empty. In the spawn data
// the config is itself entry 2, so the id is found at data[2][1].
constexpr size_t kSceneIndex = 1, kConfigSize = 2, kSelectorConfigIndex = 2;

bool StatusBoxExists() {
    return bool(scene::FindFirst<widgets::StatusBox>());
}

}  // namespace

void ThreeDDisplay::ListFields(Fields& fields) {
    ATRIUM_FIELDS(spawnAreaIndicator);
}

void ThreeDDisplay::OnCreate() {
    // One message serves the display for its whole life: _onError fills in its text and place, and
    // _withdrawMessage cancels this same object.
    messageObject = session::MessageFactory::CreateMessage(model::StatusMessageObject::kError, "Failed to load scene",
                                                           "", kMessageSeconds);
    if (const Ref<relay::View> view = GetView()) {
        view->Bind(kParseConfig, this, &ThreeDDisplay::_threeDDisplayParseConfig);
        view->Bind(kRemove, this, &ThreeDDisplay::_threeDDisplayRemove);
        view->Bind(kQueryUpdate, this, &ThreeDDisplay::_threeDDisplayQueryUpdate);
    }
}

void ThreeDDisplay::OnStart() {
    _showIndicator(true);
    const Ref<relay::View> view = GetView();
    const Client& client = Client::Current();
    // Outside a room, or as its master, there is nobody else to ask, so the spawn data decides.
    // Other clients query the master, whose display may have changed since the spawn.
    if (!client.InRoom() || client.IsMaster()) {
        if (view && !view->SpawnData().empty()) ParseInstantiationData(view->SpawnData());
        return;
    }
    Run(_queryUpdate());
}

Task<> ThreeDDisplay::_queryUpdate() {
    co_await Seconds(kQueryDelay);
    if (const Ref<relay::View> view = GetView())
        view->Call(relay::Target::Master, kQueryUpdate, Client::Current().Me().ActorNumber());
}

void ThreeDDisplay::_threeDDisplayQueryUpdate(int player) {
    // The call is ignored by a client that is not the master when it arrives. An empty display
    // sends no answer, and the one who asked keeps the indicator that OnStart switched on.
    if (!Client::Current().IsMaster() || _loadedThreeDScene.empty()) return;
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Actor{player}, kParseConfig, _loadedThreeDScene);
}

// What lists and saves ask of it.

IMediaDisplay& ThreeDDisplay::ShowMediaNode(const model::MediaNode& node, OnPlaced) {
    if (_isLoading || node.Uid.empty()) return *this;
    // Nothing changes here yet: this client too waits for the call to reach
    // _threeDDisplayParseConfig.
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::AllViaServer, kParseConfig, node.Uid);
    return *this;
}

IMediaDisplay& ThreeDDisplay::ShowMediaContainer(const model::MediaContainer& container, OnPlaced onPlaced) {
    for (const auto& node : container.MediaNodes) {
        if (node) ShowMediaNode(*node, onPlaced);
    }
    return *this;
}

IMediaDisplay& ThreeDDisplay::Remove(const model::MediaNode&) {
    if (_isLoading) return *this;
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::AllViaServer, kRemove);
    return *this;
}

int ThreeDDisplay::GetId() const {
    const Ref<room::ToolInstance> tool = GetNode().GetInParents<room::ToolInstance>();
    // The result is -1 for a display that stands below no tool instance.
    return tool ? tool->toolInstanceId : -1;
}

void ThreeDDisplay::SetTool(room::ToolInstance& tool) {
    tool.GetNode().SetParent(GetNode(), scene::Keep::World);
}

void ThreeDDisplay::ParseInstantiationData(const Value::Array& data) {
    if (data.size() <= kSelectorConfigIndex || !data[kSelectorConfigIndex].Is(Value::Kind::Array)) return;
    Run(_setConfigLater(data[kSelectorConfigIndex].AsArray()));
}

// The config is taken by value because the coroutine goes on after its caller has returned, when a
// reference could point to nothing.
Task<> ThreeDDisplay::_setConfigLater(Value::Array config) {
    co_await Seconds(kConfigDelay);
    SetConfig(config);
}

void ThreeDDisplay::SetConfig(const Value::Array& config) {
    // Each client restores from its own spawn data; newcomers ask the master.
    if (config.size() < kConfigSize || !config[kSceneIndex].Is(Value::Kind::Text)) return;
    if (const std::string& uid = config[kSceneIndex].AsText(); !uid.empty()) _threeDDisplayParseConfig(uid);
}

Value ThreeDDisplay::GetConfig() const {
    // Mirrors what SetConfig reads. An empty display saves a null at entry 1, which SetConfig
    // turns away because it is not text.
    return Value::Array{Value(), _loadedThreeDScene.empty() ? Value() : Value(_loadedThreeDScene)};
}

// Changing what it shows.

void ThreeDDisplay::_threeDDisplayParseConfig(std::string uid) {
    // Stored before the flag is tested, since a running change compares this id after its waits.
    // If B arrives while A is being fetched, A is dropped at the next comparison and the loop goes
    // on with B.
    _pendingSceneUid = std::move(uid);
    // The change under way takes the newest id up.
    if (_isSceneChangePending) return;
    _isSceneChangePending = true;
    Run(_changeScene());
}

Task<> ThreeDDisplay::_changeScene() {
    // Lowers the flag however the coroutine ends, by an exception as well. If it stayed raised,
    // later ids would be stored but no change would start for them.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_isSceneChangePending};
    auto& catalogue = assets::ModelAssetDatabase::Current();
    // An id that is already shown ends the loop at once, so choosing it again does not reload it.
    while (_pendingSceneUid != _loadedThreeDScene && !_pendingSceneUid.empty()) {
        const std::string target = _pendingSceneUid;
        co_await _clearSpawnedAssets();
        // Going back to the loop's test takes up the newer id, and the work for the old one ends
        // here.
        if (_pendingSceneUid != target) continue;
        const Ref<assets::AssetBase> asset = co_await catalogue.GetAssetById(target);
        if (_pendingSceneUid != target) continue;

        // An asset of which nothing can be shown is not recorded as shown, so choosing it again tries again.
        _failedSpawn.clear();
        // _spawnAsset returns true once a spawn has started, yet its callback may already have
        // failed by then. _failedSpawn, emptied just before, reveals that case.
        const bool shown = asset && _spawnAsset(target, *asset) && _failedSpawn != target;
        // A group is recorded as shown straight away, while its members are still being fetched,
        // and even if its own id has no asset. The members' ids are copied because _spawnGroup
        // outlives this block.
        if (const auto group = catalogue.GetGroupById(target)) {
            std::vector<std::string> members;
            for (const auto& item : group->items) members.push_back(item.uid);
            Run(_spawnGroup(std::move(members)));
            _loadedThreeDScene = target;
        } else if (shown) {
            _loadedThreeDScene = target;
        }
        // Raised after a failure too, with an empty id, so that a list can take its mark away.
        OnMediaLoaded(_loadedThreeDScene);
        break;
    }
}

Task<> ThreeDDisplay::_clearSpawnedAssets() {
    _loadedThreeDScene.clear();
    // The id, the generation and both dictionaries are reset before the first wait. A spawn that
    // starts while old scenes are unloading thus fills fresh dictionaries, and a copy requested in
    // generation 3 finds 4 on arrival and is discarded.
    ++_generation;
    const auto spawned = std::exchange(_spawnedDict, {});
    const auto scenes = std::exchange(_loadedScenesDict, {});
    for (const auto& [uid, copy] : spawned) {
        if (copy) copy->Destroy();
    }
    auto& catalogue = assets::ModelAssetDatabase::Current();
    for (const auto& [uid, loaded] : scenes) {
        const Ref<assets::AssetBase> asset = co_await catalogue.GetAssetById(uid);
        if (const auto bundle = dynamic_cast<assets::BundleScene*>(asset.Get()))
            co_await bundle->UnloadSceneAsync(loaded);
    }
    _withdrawMessage();
    _showIndicator(true);
}

// True means that the asset stands here already or that its spawn has begun, not that it has
// finished. _isLoading is raised first and lowered by whichever outcome follows; until then
// ShowMediaNode and Remove ignore requests made on this client.
bool ThreeDDisplay::_spawnAsset(const std::string& uid, assets::AssetBase& asset) {
    _isLoading = true;
    if (asset.isError) {
        _onError("Can't load asset");
        return false;
    }
    // Removing first leaves a single handler when the same asset is spawned again before its last
    // spawn has ended.
    asset.OnError.RemoveAll(this);
    asset.OnError.Add(this, &ThreeDDisplay::_onError);
    // The callbacks capture this reference, which keeps the asset alive until they have run.
    const Ref<assets::AssetBase> held(&asset);
    const int generation = _generation;
    if (!asset.IsSceneBundle) {
        if (const auto found = _spawnedDict.find(uid); found != _spawnedDict.end()) {
            // A copy that still exists is used as it is. An entry whose copy has been destroyed is
            // erased, and the asset is spawned anew.
            if (found->second) {
                _isLoading = false;
                return true;
            }
            _spawnedDict.erase(found);
        }
        Node& node = GetNode();
        asset.Instantiate("", {.parent = node, .position = node.Position(), .rotation = node.Rotation()},
                          {this, [this, uid, held, generation](Ref<Node> copy) {
                               if (generation == _generation) return _onInstantiated(copy, uid, held);
                               // What was asked for before the display was cleared is not shown after it.
                               if (copy) copy->Destroy();
                           }});
        return true;
    }
    const auto bundle = dynamic_cast<assets::BundleScene*>(&asset);
    // A scene that is already loaded counts as shown, whereas an asset flagged as a scene bundle
    // without being a BundleScene counts as a failure.
    if (!bundle || _loadedScenesDict.contains(uid)) {
        _isLoading = false;
        return bundle != nullptr;
    }
    Run(bundle->LoadSceneAsync(scene::LoadMode::Additive,
                               {this, [this, uid, held, generation](scene::Scene& loaded) {
                                    // A scene that finishes after a clearing stands in no
                                    // dictionary, so no later clearing would find it; it is
                                    // unloaded on the spot.
                                    if (generation == _generation) return _onSceneLoaded(loaded, uid, held);
                                    if (const auto bundle = dynamic_cast<assets::BundleScene*>(held.Get()))
                                        Run(bundle->UnloadSceneAsync(Ref<scene::Scene>(&loaded)));
                                }}));
    return true;
}

Task<> ThreeDDisplay::_spawnGroup(std::vector<std::string> members) {
    auto& catalogue = assets::ModelAssetDatabase::Current();
    // A member that the catalogue cannot supply is skipped, and the others are still placed.
    for (const std::string& uid : members) {
        const Ref<assets::AssetBase> asset = co_await catalogue.GetAssetById(uid);
        if (asset) _spawnAsset(uid, *asset);
    }
}

void ThreeDDisplay::_onInstantiated(Ref<Node> copy, std::string uid, Ref<assets::AssetBase> asset) {
    if (asset) asset->OnError.RemoveAll(this);
    _isLoading = false;
    if (!copy) {
        _showIndicator(true);
        // Serves a failure that comes before _changeScene has recorded the id. If the id is
        // already recorded, the lines below withdraw it and tell the lists. A failed member of a
        // group has a different id from the group's, so the group stays recorded.
        _failedSpawn = uid;
        // Nothing of it stands here, so it is not reported as shown, and choosing it again tries again.
        if (_loadedThreeDScene != uid) return;
        _loadedThreeDScene.clear();
        return OnMediaLoaded(_loadedThreeDScene);
    }
    if (GetNode().GetInChildren<physics::Collider>(scene::Search::All)) {
        for (const auto& collider : GetNode().GetAllInChildren<physics::MeshCollider>(scene::Search::All))
            collider->SetEnabled(true);
    }
    _spawnedDict[uid] = copy;
    _showIndicator(false);
    if (const Ref<scene::Animator> animator = copy->GetInChildren<scene::Animator>(scene::Search::All))
        animator->SetEnabled(true);
    _setLod(*copy);
}

void ThreeDDisplay::_onSceneLoaded(scene::Scene& loaded, std::string uid, Ref<assets::AssetBase> asset) {
    if (asset) asset->OnError.RemoveAll(this);
    _loadedScenesDict[uid] = Ref<scene::Scene>(&loaded);
    _isLoading = false;
    const Node& node = GetNode();
    // Added component by component: the scene is shifted and its angles added, not turned about the display.
    const Vec3 position = node.Position(), angles = ToEuler(node.Rotation());
    for (const Ref<Node>& root : loaded.Roots()) {
        if (!root) continue;
        // A root at (1, 0, 2) under a display at (5, 0, 0) turned by 90 degrees goes to (6, 0, 2):
        // the display's turn changes the root's own angles but not its place.
        root->SetPosition(root->Position() + position);
        root->SetRotation(Euler(ToEuler(root->Rotation()) + angles));
        // The scene's own lights, cameras and listeners would compete with those of the room, so
        // they are switched off.
        for (const auto& light : root->GetAllInChildren<graphics::Light>(scene::Search::All)) light->SetEnabled(false);
        for (const auto& camera : root->GetAllInChildren<graphics::Camera>(scene::Search::All))
            camera->SetEnabled(false);
        for (const auto& listener : root->GetAllInChildren<audio::AudioListener>(scene::Search::All))
            listener->SetEnabled(false);
        _setLod(*root);
    }
    _showIndicator(false);
}

void ThreeDDisplay::_setLod(Node& root) {
    // An object that brings its own levels of detail keeps them, and one without children is left
    // as it is. Others get a single level holding all their renderers, so they are hidden once
    // they look smaller than kLodScreenHeight.
    if (root.Children().empty() || root.GetInChildren<graphics::LodGroup>(scene::Search::All)) return;
    auto renderers = root.GetAllInChildren<graphics::Renderer>(scene::Search::All);
    auto& group = root.Add<graphics::LodGroup>();
    graphics::LodGroup::Level level;
    level.screenHeight = kLodScreenHeight;
    for (const auto& renderer : renderers) level.renderers.push_back(renderer);
    group.levels = {std::move(level)};
    // Comes after the level is assigned, because the bounds are those of its renderers.
    group.RecalculateBounds();
}

void ThreeDDisplay::_onError(const std::string& message) {
    _isLoading = false;
    // The error carries no id, so it is charged to the one that is wanted; _changeScene compares
    // this with its target.
    _failedSpawn = _pendingSceneUid;
    _loadedThreeDScene.clear();
    _showIndicator(true);
    OnError(message);
    // Listeners of OnError have been told by now; without a status box in the scene there is
    // nothing to show a message on.
    if (!StatusBoxExists()) return;
    // The same message object may still be queued from an earlier error, so it is withdrawn before
    // its text and place change.
    _withdrawMessage();
    messageObject->message = message;
    const Node& node = GetNode();
    messageObject->position = node.Position() + kMessageLift * node.Up();
    Vec3 facing = node.Position();
    if (const Ref<graphics::Camera> camera = graphics::Camera::Main()) facing -= camera->GetNode().Position();
    // Flattened so that the message stands upright, facing along the line from the camera to the
    // display. With the camera at (0, 1.6, 2) and the display at (0, 0, 5) the direction is (0, 0,
    // 3). A camera straight above leaves a length near zero, which cannot be normalized, so the
    // rotation is then zero.
    facing.y = 0;
    messageObject->rotation = Dot(facing, facing) > 1e-8f ? ToEuler(LookRotation(Normalized(facing))) : Vec3{};
    session::MessageQueue::Current().QueueMessage(messageObject);
}

void ThreeDDisplay::_withdrawMessage() {
    if (StatusBoxExists()) session::MessageQueue::Current().CancelMessage(messageObject, true);
}

void ThreeDDisplay::_threeDDisplayRemove() {
    // Clearing also empties _loadedThreeDScene, so the id that was just removed can be chosen
    // again.
    Run(_clearSpawnedAssets());
}

void ThreeDDisplay::_showIndicator(bool shown) {
    if (spawnAreaIndicator) spawnAreaIndicator->SetActive(shown);
}

}  // namespace atrium::content
