/*
 * Builds a scrolling list from a compact configuration that travels as an array of values. Spawn
 * packs the configuration into a request to the master; on the spawned object OnCreate hands the
 * view's data to SetConfig, which unpacks it, chooses the texts and covers and starts a delayed
 * load. The load, by type or by groups, collects _spawnableItems, and _showItems makes one element
 * for each and gives them to the flow list. Elements load their content when activated by the
 * list's owner. The highlighter and an attached display can arrive before or after the elements,
 * so each side hands itself to the other.
 */
#include "tools/content/list/CoverFlowList.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/media/ThreeDGroup.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/user/LoggedInIds.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/content/display3d/IMediaDisplay.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowElementHighlighter.h"
#include "tools/content/list/CoverFlowGrabHandle.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/BundleBase.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/ToolManager.h"
#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::content {

using model::MediaType;
using scene::Node;

namespace {

// The pause between two looks at a bundle that is still loading.
constexpr float kBundlePollSeconds = 0.05f;
/// How far a list without its book lets its elements run out to the left.
constexpr float kOpenOutLeft = -0.4f;

std::optional<int> IntAt(const Value::Array& config, size_t index) {
    if (config.size() <= index || !config[index].IsNumber()) return {};
    // The range is tested on the double, before the cast, because casting a value that does not
    // fit is undefined. 2147483648 gives no value; 2.7 gives 2.
    const double value = config[index].ToDouble();
    // Tool instance ids take the whole 32-bit range.
    return std::isfinite(value) && value >= double(INT32_MIN) && value <= double(INT32_MAX) ? std::optional(int(value))
                                                                                            : std::nullopt;
}

bool BoolAt(const Value::Array& config, size_t index, bool otherwise) {
    // Only a real boolean counts. A number 1 or a missing entry gives the fallback.
    return config.size() > index && config[index].Is(Value::Kind::Bool) ? config[index].AsBool() : otherwise;
}

/// The catalogue's word for the groups of a typed list, or empty for a type whose list stays empty.
std::string GroupType(MediaType type) {
    // An empty answer makes _setType stop without showing anything.
    switch (type) {
        case MediaType::Symbol: return "symbols";
        case MediaType::Model: return "models";
        case MediaType::Scene: return "scenes";
        default: return {};
    }
}

/// A relative cover path of a workspace's or a team's group, in the storage.
std::string CoverImagePath(const model::ThreeDGroup& group, const std::string& path) {
    // Only these two sources have a folder of their own here. A workspace cover "a.png" becomes
    // "/Workspaces/", the workspace's id and "/a.png"; any other source gives an empty path.
    const auto& ids = model::LoggedInIds::Current();
    if (group.source == "workspace") return "/Workspaces/" + ids.LoggedInWorkspaceId + "/" + path;
    if (group.source == "team") return "/Teams/" + ids.LoggedInTeamId + "/" + path;
    return {};
}

}  // namespace

// The entries have fixed places, which GetData reads by its index constants, so a change of order
// must be made in both. A missing type, source or display is written as -1 to keep the later
// entries in place.
Value::Array CoverFlowList::GetDataObject(const CoverFlowConfig& config) {
    Value::Array groups;
    for (const std::string& id : config.groups) groups.emplace_back(id);
    return {config.type ? int(*config.type) : -1,
            config.source.value_or(-1),
            config.filter,
            std::move(groups),
            config.displayId,
            config.isGrabbable,
            config.hasCover,
            config.isVertical,
            Value()};
}

// Takes the whole spawn data, in which the configuration is one nested array. A missing or wrongly
// typed entry falls back to its own default and does not spoil the others, so a shorter array can
// still be read.
CoverFlowConfig CoverFlowList::GetData(const Value::Array& data) {
    constexpr size_t kConfig = tooling::ToolManager::kConfigIndex;
    CoverFlowConfig config;
    if (data.size() <= kConfig || !data[kConfig].Is(Value::Kind::Array)) return config;
    const Value::Array& entries = data[kConfig].AsArray();
    const std::optional<int> type = IntAt(entries, kTypeIndex);
    // Any negative number means no type, while for the source only -1 means none. The number is
    // not checked against the enumeration here; _setType does that.
    if (type && *type >= 0) config.type = MediaType(*type);
    if (const std::optional<int> source = IntAt(entries, kSourceIndex); source && *source != -1) config.source = source;
    if (entries.size() > kFilterIndex && entries[kFilterIndex].Is(Value::Kind::Text))
        config.filter = entries[kFilterIndex].AsText();
    if (entries.size() > kGroupsIndex && entries[kGroupsIndex].Is(Value::Kind::Array)) {
        // Entries that are not text are skipped, so the groups can be fewer than the entries.
        for (const Value& id : entries[kGroupsIndex].AsArray())
            if (id.Is(Value::Kind::Text)) config.groups.push_back(id.AsText());
    }
    config.displayId = IntAt(entries, kDisplayIndex).value_or(-1);
    config.isGrabbable = BoolAt(entries, kGrabbableIndex, false);
    // The cover is the one flag that defaults to true: a list whose data says nothing about it
    // gets its book.
    config.hasCover = BoolAt(entries, kCoverIndex, true);
    config.isVertical = BoolAt(entries, kVerticalIndex, false);
    return config;
}

// Creates nothing itself. The list comes into being from the request, with the packed
// configuration inside, and targetId goes along as the source view's id.
void CoverFlowList::Spawn(const CoverFlowConfig& config, Pose pose, bool autoGrab, bool isLeft, int targetId) {
    model::SpawnInfo request{.tool = kTemplate,
                             .senderId = uint8_t(relay::Client::Current().Me().ActorNumber()),
                             .autoGrab = autoGrab,
                             .isLeft = isLeft,
                             .config = GetDataObject(config),
                             .sourceViewId = targetId};
    request.SetPose(pose);
    tooling::ToolManager::SpawnViaMaster(request, true);
}

void CoverFlowList::OnCreate() {
    // The base is set up first, since SetConfig below may already start loading.
    FlowListViewAbstract::OnCreate();
    _coverFlowSync = Get<CoverFlowSync>();
    if (_coverFlowSync) _coverFlowSync->onOwnerChanged.Add(this, &CoverFlowList::_onOwnerChanged);
    // Offline there is no sync to hand the configuration over.
    const Ref<relay::View> view = Get<relay::View>();
    // The sync may have delivered a configuration before this point. Applying one again would
    // start a second load, which adds its items to the same list.
    if (view && !view->SpawnData().empty() && !_isConfigured) SetConfig(view->SpawnData());
}

void CoverFlowList::OnStart() {
    if (_config.isVertical && container) {
        // Turned by -90 degrees about Z, the row's X axis points down the list's Y axis, so the
        // same layout code serves both directions.
        container->SetLocalRotation(Euler(0, 0, -90));
        container->SetLocalPosition({0, -0.05f, 0});
        if (const auto bar = GetNode().GetInChildren<widgets::FlowListUiTouchBar>(scene::Search::All)) {
            Node& node = bar->GetNode();
            node.SetLocalPosition({0, -0.05f, 0});
            node.SetLocalScale({node.LocalScale().x, 0.2f, node.LocalScale().z});
        }
    }
    // Hidden by default; _addItems shows it while it waits for a bundle.
    if (loadingText) loadingText->SetActive(false);
    if (!_config.hasCover) {
        if (const Ref<CoverFlowBook> book = GetNode().GetInChildren<CoverFlowBook>(scene::Search::All)) {
            // Without its book a list stands open.
            book->GetNode().SetActive(false);
            // CoverFlowBook::OnCreate hides these parts, and with the book inactive no opening
            // would show them again.
            for (const Ref<Node>& part : {book->pages, book->slider, book->scaler})
                if (part) part->SetActive(true);
        }
        // The elements spread to the left as they would behind an opened book, where the covers'
        // tween sets the distance.
        if (_flowList) _flowList->SetOutLeftDistance(kOpenOutLeft);
        // Nothing else takes a list without a book away: its close button removes it for everybody.
        if (const auto close = GetNode().GetInChildren<media::FlowListUiOVRCloseButton>(scene::Search::All))
            close->onClickCallback.Add(this, [this] {
                // The manager is looked up at the press, not when the callback is added, as it may
                // be gone or replaced by then.
                if (const Ref<tooling::ToolManager>& tools = tooling::ToolManager::Instance())
                    tools->Run(tools->KillPhotonObject(Get<relay::View>()));
            });
    }
    // The book starts closed and takes the texts and covers that SetConfig stored, so these have
    // to be settled before this call.
    if (_config.hasCover)
        if (const Ref<CoverFlowBook> book = GetNode().GetInChildren<CoverFlowBook>(scene::Search::All))
            book->Init(false, _title, _description, _coverFront, _coverBack, _typeText, _sourceText, _coverStamp);
    _makeHighlighter();
    // The handle reads the book's state and whether its node is active, so it is made after the
    // book was initialised or switched off above.
    if (_config.isGrabbable && grabHandlePrefab && !_grabHandle) {
        Node& handle = scene::Instantiate(grabHandlePrefab, {.parent = GetNode()});
        _grabHandle = handle;
        if (const Ref<CoverFlowGrabHandle> grab = handle.Get<CoverFlowGrabHandle>()) grab->Init(*this);
        // A snap after spawning then takes hold of the handle, which carries the list, and not of
        // the list itself.
        if (const Ref<interaction::SnapOnSpawn> snap = Get<interaction::SnapOnSpawn>()) snap->grabGameObject = handle;
    }
    // The base starts last, when the container's direction and the highlighter are in place.
    FlowListViewAbstract::OnStart();
}

void CoverFlowList::OnDestroy() {
    if (_elementHighlighter) _elementHighlighter->GetNode().Destroy();
    if (_grabHandle) _grabHandle->Destroy();
    _elementList.clear();
    _spawnableItems.clear();
    FlowListViewAbstract::OnDestroy();
}

// Called from OnStart and from AttachMediaDisplay, whichever comes first; the second call finds
// the highlighter and returns. Without a prefab the list works with no frame.
void CoverFlowList::_makeHighlighter() {
    if (_elementHighlighter || !primitiveHighlighterPrefab) return;
    Node& made = scene::Instantiate(primitiveHighlighterPrefab, {.parent = GetNode()});
    _elementHighlighter = made.Get<CoverFlowElementHighlighter>();
    if (!_elementHighlighter) return;
    _elementHighlighter->home = GetNode();
    // Releasing with no item uses the home set just before to place the frame under the list.
    _elementHighlighter->Release({});
    // Until an element is first touched.
    made.SetActive(false);
    _elementHighlighter->onMediaListNodeEvent.Add(this, &CoverFlowList::_onShareNodeEvent);
    // Elements made earlier get the highlighter here; later ones take it in
    // _initCoverFlowElements.
    for (const Ref<CoverFlowListElement>& element : _elementList)
        if (element) element->highlighter = _elementHighlighter;
}

Task<> CoverFlowList::_attachDisplay(int id) {
    // The display is looked up once, after the delay. If its tool is not in the registry by then,
    // the list stays without a display.
    co_await Seconds(kDisplayDelay);
    const Ref<Node> tool = room::ToolRegistry::FindToolInstance(id);
    const Ref<IMediaDisplay> display =
        tool ? tool->GetInChildren<IMediaDisplay>(scene::Search::All) : Ref<IMediaDisplay>();
    if (!display) {
        Log::Error("Did not find display {}", id);
        co_return;
    }
    AttachMediaDisplay(display);
}

// Can replace a display. The old one's callback is removed first, since its loads would otherwise
// still decide which item shows the remove button.
void CoverFlowList::AttachMediaDisplay(Ref<IMediaDisplay> display) {
    if (!display) return;
    // A display may be attached before OnStart has made the highlighter, which is needed for the
    // callback below.
    _makeHighlighter();
    if (_mediaDisplay) _mediaDisplay->OnMediaLoaded.RemoveAll(this);
    _mediaDisplay = display;
    if (_elementHighlighter) {
        _elementHighlighter->SetIsMediaDisplayAttached(true);
        // The callback holds the highlighter itself and tests it, so it does not depend on the
        // list being alive.
        display->OnMediaLoaded.Add(this, [highlighter = _elementHighlighter](const std::string& id) {
            if (highlighter) highlighter->SetCurrentUid(id);
        });
    }
    for (const Ref<CoverFlowListElement>& element : _elementList)
        if (element) element->isDisplay = true;
}

// Any event other than ShowOnDisplay is treated as a removal. The shown id is cleared without
// waiting for the display, which hides the remove button at once.
void CoverFlowList::_onShareNodeEvent(media::MediaListEventType type, std::shared_ptr<model::MediaNode> node) {
    if (type == media::MediaListEventType::ShowOnDisplay) {
        if (_mediaDisplay && node) _mediaDisplay->ShowMediaNode(*node);
        return;
    }
    if (_mediaDisplay && node) _mediaDisplay->Remove(*node);
    if (_elementHighlighter) _elementHighlighter->SetCurrentUid({});
}

// Works in two ways. Without a type the groups are listed by id and the first one lends its texts
// and covers; with a type the texts come from the type, the source and the filter. The texts are
// ready on return, but the items follow later, because both loads begin with a wait.
void CoverFlowList::SetConfig(const Value::Array& data) {
    _isConfigured = true;
    _config = GetData(data);
    // The ids are copied out because the loads and GetConfig read this field and not the
    // configuration.
    groupIds = _config.groups;
    // Stands in for the covers' time when a group has none, so that no old copy of a cover is shown.
    _coverStamp = Random::Current().Range(10000, 5000000);
    _description.clear();
    _coverFront.clear();
    _coverBack.clear();
    auto& catalogue = assets::ModelAssetDatabase::Current();
    if (!_config.type) {
        // With no groups the empty id is looked up as well; the code below copes with finding
        // nothing.
        const auto first = catalogue.GetGroupById(groupIds.empty() ? std::string() : groupIds.front());
        if (first) {
            _coverFront = first->images.coverFrontFullPath;
            _coverBack = first->images.coverBackFullPath;
            _typeText = first->type;
            // Zero means that the group has no time, and the random stamp stays.
            if (first->lastModified != 0) _coverStamp = first->lastModified;
        }
        if (_config.displayId != -1) {
            // For a list that feeds a display the title is left empty when the first group exists,
            // so the label below falls back to the type text.
            _title = first ? std::string() : "No content";
            if (!first) _typeText = "Scenes";
            _sourceText = "All Resources";
        } else {
            _title = first ? first->title : std::string();
            _description = first ? first->description : std::string();
            _sourceText = first ? first->source : std::string();
        }
        Run(_loadGroups());
    } else {
        _title.clear();
        // The type's name with an "s", so Model reads "Models".
        _typeText = fmt::format("{}s", EnumName(*_config.type));
        _sourceText = CoverFlowSpawnerBase::SourceLabel(_config.source.value_or(-1));
        // Runs after the general texts, because it replaces them only if the filter has two parts.
        if (*_config.type == MediaType::AvatarAsset) _titleGoods();
        Run(_setType(*_config.type, _config.source.value_or(-1)));
    }
    if (titleLabel)
        if (const auto label = titleLabel->Get<graphics::TextRenderer>())
            label->text = _title.empty() ? _typeText : _title;
    // Started last and independent of the items: it waits for its own delay, and the elements may
    // be made before or after it finishes.
    if (_config.displayId != -1) Run(_attachDisplay(_config.displayId));
}

Value CoverFlowList::GetConfig() const {
    // The configured type, source and filter go with it, so that a typed list comes back typed.
    CoverFlowConfig saved = _config;
    saved.groups = groupIds;
    // A list that stands open without a book is therefore saved as one with a book.
    saved.hasCover = true;
    // The avatar store's try-on is no tool of the room: a list of it is saved as one without a display.
    saved.displayId = -1;
    if (_mediaDisplay) {
        try {
            // A display that is no tool answers GetId with a logic error. It is caught so that
            // saving goes on with -1.
            saved.displayId = _mediaDisplay->GetId();
        } catch (const std::logic_error&) {
        }
    }
    return GetDataObject(saved);
}

// The filter has the form source:category. "Store:Haircut" first gives the source text "Store" and
// the title "Haircut", which is then replaced by the fixed haircut title and covers. A filter
// without a colon leaves the texts of SetConfig as they are.
void CoverFlowList::_titleGoods() {
    const std::vector<std::string> parts = Split(_config.filter, ":");
    if (parts.size() < 2) return;
    _title = _typeText = parts[1];
    _sourceText = parts[0];
    // Starts on a category other than Haircut, so that a name that matches no enumerator takes the
    // early return below. The comparison is exact, including upper and lower case.
    model::StyleObjectCategory category = model::StyleObjectCategory::MakeUp;
    ForEachEnumerator<model::StyleObjectCategory>([&](model::StyleObjectCategory each, std::string_view name) {
        if (name == parts[1]) category = each;
    });
    if (category != model::StyleObjectCategory::Haircut) return;
    _title = kHaircutTitle;
    _coverFront = kHaircutCoverFront;
    _coverBack = kHaircutCoverBack;
}

// Here groupIds holds product ids, not groups. A product that is unknown or has no virtual good is
// left out, and the others keep their order.
void CoverFlowList::_loadAvatarAssetData() {
    for (const std::string& id : groupIds) {
        const avatar_api::ProductPtr product = avatar_api::VirtualGoods::GetProductById(id);
        if (!product || !product->virtualGood) continue;
        const model::VirtualGood& good = *product->virtualGood;
        const std::string kind = ToLower(good.category);
        std::string folder;
        if (kind == "eyewear") folder = "Shades";
        if (kind == "cloth") folder = "Cloth";
        // Beards share the haircuts' folder. The category was put in lower case first, so "Beard"
        // matches too.
        if (kind == "haircut" || kind == "beard") folder = "Haircuts";
        if (kind == "headwear") folder = "Hats";
        // Parsed only when the good does not carry its package already.
        const auto package = good.package ? good.package : avatar_api::VirtualGoods::ParseProductPackage(good);
        const auto variant = avatar_api::VirtualGoods::GetFinalProductVariant(good);
        // The variant's own picture comes before the package's. An eyewear variant with the thumb
        // "a" gives the path "Shades/a".
        const std::string thumb = variant && !variant->thumb.empty() ? variant->thumb
                                  : package                          ? package->thumb
                                                                     : std::string();
        const std::string path = folder + "/" + thumb;
        auto node = std::make_shared<model::ImageNode>(path, model::FileLocation::Resource);
        node->FullFilePath = node->ThumbPath = path;
        // The product id travels as the node's id, and the filter as its file name, so an element
        // can find both again from the node alone.
        node->Uid = id;
        node->MediaType = MediaType::AvatarAsset;
        node->FileName = _config.filter;
        _spawnableItems.push_back({.type = MediaType::AvatarAsset, .sourceNode = node, .title = good.name});
    }
}

// Goods come from the configured ids, while the other types ask the catalogue for whole groups.
// The wait comes first in both cases, so nothing is looked up during SetConfig.
Task<> CoverFlowList::_setType(MediaType type, int source) {
    co_await Seconds(kTypedDelay);
    if (type == MediaType::AvatarAsset) {
        _loadAvatarAssetData();
        _showItems();
        co_return;
    }
    const std::string groupType = GroupType(type);
    // The type was cast from a configured number, so it may name no enumerator. This is logged,
    // while a valid type without groups, such as Image, ends silently in the next step.
    if (int(type) < 0 || int(type) > int(MediaType::AvatarAsset)) {
        Log::Error("A list's type is out of range: type {}", int(type));
        co_return;
    }
    if (groupType.empty()) co_return;
    using Source = assets::ModelAssetDatabase::Source;
    for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType(groupType, Source(source))) {
        // A group is shown by its cover alone, so one without a front cover would be an empty
        // tile.
        if (group->images.coverFront.empty() && group->images.coverFrontFullPath.empty()) continue;
        auto node = std::make_shared<model::ImageNode>(group->images.coverFrontFullPath);
        node->FullFilePath = group->images.coverFrontFullPath;
        // The full address of the small cover is preferred; otherwise the relative one is resolved
        // against the workspace's or team's folder.
        node->ThumbPath = !group->images.coverFrontSmallFullPath.empty()
                              ? group->images.coverFrontSmallFullPath
                              : CoverImagePath(*group, group->images.coverFrontSmall);
        node->Uid = group->uid;
        node->MediaType = MediaType::Image;
        // One item stands for a whole group, found again by the uid. It is marked as a listing and
        // typed Symbol whichever group type was asked for, and takes the filter along.
        _spawnableItems.push_back({.listing = true,
                                   .type = MediaType::Symbol,
                                   .filter = _config.filter,
                                   .sourceNode = node,
                                   .title = group->title,
                                   .description = group->description});
    }
    _showItems();
}

// Turns a scene group into a picture node that carries the group's uid, so the element shows the
// cover while the item stands for the scene. The uid is also what the highlighter compares with
// the id reported by a display.
std::shared_ptr<model::MediaNode> CoverFlowList::SceneNode(const model::ThreeDGroup& group) {
    const auto& images = group.images;
    auto node = std::make_shared<model::ImageNode>(
        !images.coverFrontFullPath.empty() ? images.coverFrontFullPath : CoverImagePath(group, images.coverFront));
    node->ThumbPath = !images.coverFrontSmallFullPath.empty() ? images.coverFrontSmallFullPath
                                                              : CoverImagePath(group, images.coverFrontSmall);
    // A cover that lies elsewhere on the web is fetched from its address as it stands.
    if (images.coverFrontFullPath.starts_with("http")) {
        // The test above fits both http and https. The storage path is emptied so that only the
        // full address is left to load from.
        node->FilePath.clear();
        node->FullFilePath = images.coverFrontFullPath;
        node->FileLocation = model::FileLocation::Web;
    }
    if (images.coverFrontSmallFullPath.starts_with("http")) {
        node->ThumbPath.clear();
        node->FullThumbPath = images.coverFrontSmallFullPath;
        node->FileLocation = model::FileLocation::Web;
    }
    node->Uid = group.uid;
    node->MediaType = MediaType::Scene;
    node->title = group.title;
    node->description = group.description;
    return node;
}

// The groups are worked through one after another, so the items keep the order of the ids. The
// list appears only after the last one, which means that one slow bundle holds back the whole
// list.
Task<> CoverFlowList::_loadGroups() {
    co_await Seconds(kGroupDelay);
    auto& catalogue = assets::ModelAssetDatabase::Current();
    for (const std::string& id : groupIds) {
        const auto group = catalogue.GetGroupById(id);
        if (!group) {
            // A missing group costs only its own items; the rest are still listed.
            Log::Error("Group not found: {}", id);
            continue;
        }
        if (group->type == "scenes") {
            // A scene group gives one item. An exception while its node is built is logged and
            // must not end the loop.
            try {
                _spawnableItems.push_back({.type = MediaType::Scene,
                                           .sourceNode = SceneNode(*group),
                                           .title = group->title,
                                           .description = group->description});
            } catch (const std::exception& error) {
                Log::Error("The scene group {} cannot be listed: {}", id, error.what());
            }
            continue;
        }
        for (const auto& node : catalogue.GetGroupMediaById(id)) {
            // Awaited in turn, not started side by side: items are appended as they are found, so
            // parallel loads would mix their order.
            if (node) co_await _addItems(node);
        }
    }
    _showItems();
}

// Adds no item, one or several. Plain media are listed directly; for other types the asset
// decides, and a bundle gives one item for each of its prefabs.
Task<> CoverFlowList::_addItems(std::shared_ptr<model::MediaNode> node) {
    switch (node->MediaType) {
        case MediaType::Text:
        case MediaType::Image:
        case MediaType::Audio:
        case MediaType::Video:
        case MediaType::Scene:
        case MediaType::AvatarAsset:
            _spawnableItems.push_back({.type = node->MediaType, .sourceNode = node, .title = node->title});
            co_return;
        default: break;
    }
    const Ref<assets::AssetBase> asset = co_await assets::ModelAssetDatabase::Current().GetAssetById(node->Uid);
    // Scene bundles are not listed here; scenes come in through their groups in _loadGroups.
    if (!asset || asset->IsSceneBundle) co_return;
    const auto bundle = dynamic_cast<assets::BundleBase*>(asset.Get());
    if (!bundle) {
        // An asset that is no bundle has no parts to list and counts as one item.
        _spawnableItems.push_back({.type = node->MediaType, .sourceNode = node, .title = node->title});
        co_return;
    }
    // Someone else may already be loading the same bundle, so the load is started only if needed
    // and its flags are watched instead of awaiting this call.
    if (!bundle->isLoaded && !bundle->isLoading) Run(bundle->Load());
    if (loadingText) loadingText->SetActive(true);
    // A failed bundle still lists the names that it knows.
    while (asset && !asset->isError && !(asset->isLoaded && !asset->isLoading)) co_await Seconds(kBundlePollSeconds);
    if (loadingText) loadingText->SetActive(false);
    // The asset may have gone during the wait. The bundle is a plain pointer into it, so this test
    // must come before the loop.
    if (!asset) co_return;
    for (const std::string& name : bundle->assetPrefabs) {
        const std::string lower = ToLower(name);
        // Only a name with both marks is left out: "a/I_b/P_c" is skipped, while "a/P_c" is
        // listed. The item keeps the name in its original spelling.
        if (Contains(lower, "/i_") && Contains(lower, "/p_")) continue;
        _spawnableItems.push_back({.type = node->MediaType, .sourceNode = node, .prefab = name, .title = node->title});
    }
}

void CoverFlowList::_showItems() {
    // With no items the flow list is never initialised, so an empty result leaves it untouched.
    if (_spawnableItems.empty() || !_flowList) return;
    _initCoverFlowElements();
    _flowList->Init(_elements, _sizes);
}

// Three lists grow together: entry i of _elementList, _elements and _sizes belongs to the same
// item, and the flow list relies on the last two matching.
void CoverFlowList::_initCoverFlowElements() {
    if (_spawnableItems.empty() || !_flowList) return;
    // The list's own scale goes into the size: a scale of 2 doubles the block. A vertical list
    // measures its blocks by their height.
    const float block = GetNode().LocalScale().x * (_config.isVertical ? blockSizeY : blockSizeX);
    for (size_t i = 0; i < _spawnableItems.size(); ++i) {
        if (i >= templates.size() && templates.empty()) break;
        // The first template serves for every item, and it must carry a CoverFlowListElement,
        // which is used below without a test.
        Node& node = scene::Instantiate(templates.front(), {.parent = container});
        node.SetLocalRotation({});
        auto& element = *node.Get<CoverFlowListElement>();
        element.list = this;
        element.blockSize = block;
        element.itemObjectData = _spawnableItems[i];
        // Still empty if the highlighter is not made yet; _makeHighlighter then fills it in later.
        element.highlighter = _elementHighlighter;
        element.isDisplay = bool(_mediaDisplay);
        _elementList.push_back(element);
        _elements.push_back(node);
        _sizes.push_back(Vec3(block));
    }
}

void CoverFlowList::_setInteractable(bool interactable) {
    // Elements scrolled out of view are inactive and stay untouchable even when the list is
    // switched on.
    for (const Ref<CoverFlowListElement>& element : _elementList)
        if (element) element->SetInteractable(interactable && element->GetNode().IsActiveSelf());
}

// Only the owner, or anyone offline, loads the content. Others see the touch prompt, but not over
// a preview or a message that the element already has.
void CoverFlowList::_activateElement(Node& element, int index) {
    element.SetActive(true);
    const Ref<CoverFlowListElement> item = element.Get<CoverFlowListElement>();
    if (!item) return;
    item->SetInteractable(_interactable);
    const bool owns = !relay::Client::Current().InRoom() || (_coverFlowSync && _coverFlowSync->IsOwner());
    if (owns) {
        item->Activate();
    } else if (!item->HasPreview() && item->Message().empty()) {
        item->SetMessage(CoverFlowListElement::kTouchToLoad);
    }
}

void CoverFlowList::_deactivateElement(Node& element, int index) {
    // Switched off before the node is hidden, so that a hidden element does not stay touchable.
    if (const Ref<CoverFlowListElement> item = element.Get<CoverFlowListElement>()) item->SetInteractable(false);
    element.SetActive(false);
}

// Ownership is only requested here; what depends on it follows in _onOwnerChanged.
void CoverFlowList::StartControl() {
    if (_coverFlowSync && !_coverFlowSync->IsOwner()) _coverFlowSync->RequestOwnerShip();
}

// The scroll position is the same, but its handler runs again because _activateElement treats
// owners and others differently. The argument is not needed, as ownership is asked of the sync
// there. Before there are elements nothing has to be renewed.
void CoverFlowList::_onOwnerChanged(bool isOwner) {
    if (_flowList && !_elements.empty()) _onValueChanged(_flowList->GetValue());
}

void CoverFlowList::ListFields(Fields& fields) {
    // The base's fields come first, followed by those of this class.
    FlowListViewAbstract::ListFields(fields);
    ATRIUM_FIELDS(groupIds, blockSizeX, blockSizeY, loadingText, titleLabel, primitiveHighlighterPrefab,
                  grabHandlePrefab);
}

}  // namespace atrium::content
