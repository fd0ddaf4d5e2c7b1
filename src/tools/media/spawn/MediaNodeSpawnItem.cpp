/*
 * Turns the configuration that a media item was spawned with into a picture on its display, and
 * handles its release, saving and deletion across the room. `ParseInstantiationData` passes the
 * configuration to `SetConfig`, which starts `_resolve` to find the current record, and `_show`
 * puts it or the fallback picture up. `GetConfig` writes the same array that `SetConfig` reads, so
 * the two must change together.
 */
#include "tools/media/spawn/MediaNodeSpawnItem.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/scaling/CounterScale.h"
#include "platform/base/App.h"
#include "platform/base/Cancellation.h"
#include "platform/base/Json.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/media/pictures/ITempMediaDisplay.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/spawn/MediaNodeManager.h"
#include "world/room/Connection.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/ToolManager.h"

namespace atrium::media {

using model::MediaNode;
using model::MediaType;
using tooling::ToolManager;

namespace {

// A client outside a room has nobody else to act for it, so it counts as its own master.
bool IsMasterOrOffline() {
    return !room::Connection::IsConnectedJoined() || relay::Client::Current().IsMaster();
}

/// The node of a configuration: a picture for type 1 and a video for type 3, else none. Bad JSON is logged.
std::shared_ptr<MediaNode> ReadNode(int type, const std::string& json) {
    try {
        if (type == int(MediaType::Image)) return std::make_shared<model::ImageNode>(FromJson<model::ImageNode>(json));
        if (type == int(MediaType::Video)) return std::make_shared<model::VideoNode>(FromJson<model::VideoNode>(json));
    } catch (const ValueError& error) {
        Log::Error("A media item's node cannot be read: {}", error.what());
    }
    return nullptr;
}

/// A number of the configuration within bounds; a peer may send any.
std::optional<double> NumberAt(const Value::Array& config, size_t index, double lowest, double highest) {
    if (config.size() <= index || !config[index].IsNumber()) return std::nullopt;
    const double number = config[index].ToDouble();
    // NaN fails both comparisons and is refused like any number out of bounds.
    return number >= lowest && number <= highest ? std::optional(number) : std::nullopt;
}

/// The file's bare name, which is the uid of a file in the storage.
std::string BareName(const std::string& path) {
    // Without a separator npos + 1 wraps to 0 and the whole text is kept. Only the last extension
    // goes: "a/b.c.png" gives "b.c".
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

// A failed search is logged and counts as nothing found. Cancellation is passed on instead, so
// that a replaced `_resolve` ends rather than going on to show the fallback picture.
Task<std::shared_ptr<MediaNode>> Search(std::string uid) {
    const auto workspace = session::SessionManager::Current().Workspace;
    if (!workspace) co_return nullptr;
    try {
        co_return co_await workspace->SearchMediaNode(uid);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        Log::CurrentException("The search for a media item's node");
    }
    co_return nullptr;
}

}  // namespace

void MediaNodeSpawnItem::OnCreate() {
    // Registered before the view is looked for, so an item without a view is counted too.
    MediaNodeManager::RegisterMediaNode(*this);
    _mediaDisplayInterface = Get<ITempMediaDisplay>();
    io = Get<toolkit::Interactable>();
    if (io) io->OnReleased.Add(this, &MediaNodeSpawnItem::_onReleased);
    const Ref<relay::View> view = Get<relay::View>();
    if (!view) return;
    view->Bind("_mediaNode_ReceiveUpdateTexture", this, &MediaNodeSpawnItem::_mediaNode_ReceiveUpdateTexture);
    view->Bind("_receiveDelete", this, &MediaNodeSpawnItem::_receiveDelete);
    // Comes last, because the picture that it leads to is shown through the display interface
    // found above.
    if (!view->SpawnData().empty()) ParseInstantiationData(view->SpawnData());
}

void MediaNodeSpawnItem::OnDestroy() {
    MediaNodeManager::UnregisterMediaNode(*this);
}

void MediaNodeSpawnItem::ParseInstantiationData(const Value::Array& data) {
    constexpr size_t kConfig = ToolManager::kConfigIndex, kParent = ToolManager::kParentIndex;
    if (data.size() > kConfig && data[kConfig].Is(Value::Kind::Array)) {
        SetConfig(data[kConfig].AsArray());
    } else {
        Log::Error("A media item came without its configuration");
    }
    // One client alone restores the parent: the master, or the user when offline. Data that ends
    // before the parent leaves the item where it is.
    if (!IsMasterOrOffline() || data.size() <= kParent || !data[kParent].Is(Value::Kind::Text)) return;
    try {
        model::ParentInfo parent = FromJson<model::ParentInfo>(data[kParent].AsText());
        if (parent.parentId != room::VRParentContainer::kNoParent && !parent.parentName.empty())
            _parent(std::move(parent));
    } catch (const ValueError& error) {
        Log::Error("A media item's parent cannot be read: {}", error.what());
    }
}

// The array holds the type, the node's JSON, the scale and the uid, in this order. The JSON is
// read only when there is no uid, and an entry that is absent or of the wrong kind falls back
// without stopping the rest.
void MediaNodeSpawnItem::SetConfig(const Value::Array& config) {
    // The bounds keep the conversion to int defined: 70000 is above 65536 and becomes 0, for which
    // `ReadNode` gives no node.
    typeIndex = int(NumberAt(config, 0, 0, 1 << 16).value_or(0));
    // The scale is tested again as a float, since a tiny double such as 1e-60 passes the bounds
    // but rounds to 0. A refused scale leaves the node's own in place.
    if (const std::optional<double> scale = NumberAt(config, 2, 0, std::numeric_limits<float>::max());
        scale && float(*scale) > 0)
        GetNode().SetLocalScale(Vec3(float(*scale)));
    mediaNodeUid = config.size() > 3 && config[3].Is(Value::Kind::Text) ? config[3].AsText() : "";
    std::shared_ptr<MediaNode> fromJson;
    if (mediaNodeUid.empty()) {
        mediaNodeString = config.size() > 1 && config[1].Is(Value::Kind::Text) ? config[1].AsText() : "";
        if (!mediaNodeString.empty()) fromJson = ReadNode(typeIndex, mediaNodeString);
    }
    // An earlier search that is still running must not put its picture over the newer one.
    _resolving.Cancel();
    _resolving = _resolve(std::move(fromJson));
}

// A node with a uid is fetched again, one without is looked up by its file name, and with no node
// at all the configured uid is searched for.
Task<> MediaNodeSpawnItem::_resolve(std::shared_ptr<MediaNode> node) {
    if (node && !node->Uid.empty()) {
        // The record may have changed since the node was sent: the current one is fetched.
        mediaNodeUid = node->Uid;
        node = nullptr;
    } else if (node) {
        const std::string id = BareName(node->FilePath);
        // A record that is found replaces the sent node only if it has a uid; otherwise the sent
        // node is shown as it came.
        if (std::shared_ptr<MediaNode> found = co_await Search(id); found && !found->Uid.empty()) {
            node = std::move(found);
            mediaNodeUid = id;
        } else if (found) {
            Log::Error("A media search found a node without uid: {}", WriteJson(ToValue(*found), JsonLayout::Indented));
        }
    }
    // Serves both the uid from the configuration and the one just taken from the node. With
    // neither, the node stays null and the fallback picture appears.
    if (!node && !mediaNodeUid.empty()) node = co_await Search(mediaNodeUid);
    co_await _show(std::move(node));
}

Task<> MediaNodeSpawnItem::_show(std::shared_ptr<MediaNode> node) {
    co_await EndOfFrame();
    _mediaNode = node;
    if (node && _mediaDisplayInterface) {
        _mediaDisplayInterface->ShowMediaNode(std::move(node), {this, &MediaNodeSpawnItem::_onTextureLoaded}, false,
                                              true);
        co_return;
    }
    if (App::Current().Options().isDebugBuild) Log::Info("Did not find mediaNode: {}", mediaNodeUid);
    // Reached without a node as well as without a display interface; the fallback needs the
    // concrete display and is skipped if that or the picture is absent.
    if (const auto display = Get<TempMediaDisplay>(); display && notFoundTexture) display->SetTexture(notFoundTexture);
}

void MediaNodeSpawnItem::_onTextureLoaded(Vec3 quadScale) {
    if (!menuContainer) return;
    scene::Node& holder = menuContainer->GetNode();
    // The quad is centred on the item, so half its size leads to the corner: a scale of 0.4 by 0.3
    // puts the menu at x = -0.2, y = 0.15.
    holder.SetLocalPosition({-quadScale.x / 2, quadScale.y / 2, holder.LocalPosition().z});
}

void MediaNodeSpawnItem::_onReleased() {
    if (const Ref<relay::View> view = Get<relay::View>())
        view->Call(relay::Target::All, "_mediaNode_ReceiveUpdateTexture");
}

void MediaNodeSpawnItem::_mediaNode_ReceiveUpdateTexture() {
    for (const Ref<ITempMediaDisplay>& display : GetNode().GetAllInChildren<ITempMediaDisplay>(scene::Search::All))
        display->UpdateTexture();
}

// The JSON is left null when a uid is known, as `SetConfig` would ignore it. The scale includes
// that of the parents: 0.5 under a parent of 2 is written as 1. One axis is enough, because
// `SetConfig` applies the number to all three.
Value MediaNodeSpawnItem::GetConfig() const {
    return Value::Array{typeIndex, mediaNodeUid.empty() ? Value(mediaNodeString) : Value(), GetNode().LossyScale().x,
                        mediaNodeUid};
}

// A networked item is removed by the master on request; an item without a network view is
// destroyed right here.
void MediaNodeSpawnItem::Delete() {
    const Ref<relay::View> view = Get<relay::View>();
    if (view && view->IsNetworked()) return view->Call(relay::Target::Master, "_receiveDelete");
    GetNode().Destroy();
}

void MediaNodeSpawnItem::_receiveDelete() {
    // Checked again on arrival, so a client that is not the master at that moment does nothing.
    if (!relay::Client::Current().IsMaster()) return;
    const Ref<ToolManager> manager = ToolManager::Instance();
    if (manager) manager->KillPhotonObject(Get<relay::View>());
}

Task<> MediaNodeSpawnItem::_parent(model::ParentInfo parent) {
    const Ref<room::VRParentContainer> container = Get<room::VRParentContainer>();
    if (container) co_await container->AttachAsSaved(std::move(parent), model::VRParentObjectType::Default);
}

void MediaNodeSpawnItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(menuContainer, notFoundTexture, typeIndex, mediaNodeString, mediaNodeUid);
}

}  // namespace atrium::media
