/*
 * Fetches the cube shelves, has the master spawn the chosen one's cubes and labels for the room,
 * and saves and restores where the cubes were left. A load request goes to the master, which
 * clears the old shelf and passes the load on; all clients then run _requestTemplates,
 * HandleResponse and _responseRoutine, but the master alone enters _buildShelf. Spawned objects
 * report themselves through RegisterObject, and OnUpdate sets the cubes up from a queue.
 * _isLoading blocks browsing until a load has ended. A saved layout waits in members from
 * SetConfig until _buildShelf applies it.
 */
#include "tools/room_tools/cubes/ToolBloxSpawner.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/core/json/JsonConverters.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "world/interaction/buttons/Button.h"
#include "world/room/Connection.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/ToolManager.h"

namespace atrium::room_tools {

namespace {

constexpr const char* kLoadBloxConfig = "_loadBloxConfig";
constexpr const char* kClearBlox = "_clearBlox";
// Marks in _currentBloxId that the shelf is chosen by index. It can also travel to a newcomer as
// the id, and means the same there.
constexpr const char* kNull = "null";
/// The tool's own array in a slot tool's data.
constexpr size_t kConfigElement = 2;
// These places must match the order in which GetConfig writes its array.
constexpr size_t kIdsElement = 5, kPositionsElement = 6, kRotationsElement = 7, kScalesElement = 8, kBloxIdsElement = 9;
constexpr float kSettleSeconds = 0.8f;
constexpr double kStartSeconds = 2;
/// Templates beyond this place are looked up by title too.
constexpr int kLastById = 990;
constexpr core::Vector3Converter kVectors{3};

// Ignores case. The sizes are compared first, so std::equal cannot run past the end of b, and the
// casts are needed because tolower is undefined for negative values.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Alpha counts too, so opaque black, with a sum of 1, is a real colour, while all four channels at
// zero mean that none was given.
bool IsEmpty(Color color) {
    return color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < 1e-10f;
}

/// A saved array: JSON text, as the tool writes it, or an array as it is.
Value::Array ReadArray(const Value& saved) {
    if (saved.Is(Value::Kind::Text)) return ParseJson(saved.AsText()).AsArray();
    return saved.AsArray();
}

std::vector<Vec3> ReadVectors(const Value& saved) {
    std::vector<Vec3> vectors;
    for (const Value& each : ReadArray(saved)) vectors.push_back(core::Vector3Converter::ReadJson(each));
    return vectors;
}

/// The size of the renderer bounds of a cube that the template builds, measured on a copy that never starts.
Vec3 MeasureCube(const scene::Template& cube) {
    if (!cube) return Vec3(0);
    scene::Node& parked = scene::Node::Create("Measure");
    parked.SetActive(false);
    Vec3 size(0);
    const scene::Node& copy = scene::Instantiate(cube, {.parent = parked});
    if (const Ref<BloxItem> item = copy.Get<BloxItem>()) size = item->Size();
    parked.DestroyNow();
    return size;
}

std::string WriteVectors(const std::vector<Vec3>& vectors) {
    Value::Array written;
    for (const Vec3& each : vectors) written.push_back(kVectors.WriteJson(each));
    return WriteJson(Value(std::move(written)));
}

}  // namespace

// Works from the outside in: a group takes the shelf's colour before its cubes look at the group,
// so a red shelf reaches a cube even when neither level below names a colour. Running it again
// changes nothing.
void BloxHelper::SetDefaults(model::CubeShelf& shelf) {
    for (model::CubeGroup& group : shelf.CubeGroups) {
        if (IsEmpty(group.MainCubeColor)) group.MainCubeColor = shelf.MainCubeColor;
        if (IsEmpty(group.MainTextColor)) group.MainTextColor = shelf.MainTextColor;
        for (model::CubeGroup::Entity& cube : group.CubeEntities) {
            if (IsEmpty(cube.MainCubeColor)) cube.MainCubeColor = group.MainCubeColor;
            if (IsEmpty(cube.MainTextColor)) cube.MainTextColor = group.MainTextColor;
        }
    }
}

std::optional<model::CubeShelf> BloxHelper::LoadData(std::string_view json) {
    try {
        auto shelf = FromJson<model::CubeShelf>(json);
        SetDefaults(shelf);
        return shelf;
    } catch (const ValueError& error) {
        Log::Warning("A cube shelf could not be read: {}", error.what());
        return std::nullopt;
    }
}

void Tool_BloxSpawner::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shelfItemPrefab, groupLabelPrefab, flipGroupLabel, shelfLabel, layoutDirection, spacing, startSpacing,
                  groupSpacing, maxCount, buttonBrowseAll, buttonBrowseUser, buttonBrowseClear);
}

void Tool_BloxSpawner::OnCreate() {
    if (const Ref<relay::View> view = GetView()) {
        view->Bind(kLoadBloxConfig, this, &Tool_BloxSpawner::_loadBloxConfig);
        view->Bind(kClearBlox, this, &Tool_BloxSpawner::_clearBlox);
    }
}

void Tool_BloxSpawner::OnStart() {
    _startTool();
}

Task<> Tool_BloxSpawner::_startTool() {
    co_await Until([] { return relay::Client::Current().InRoom(); });
    if (buttonBrowseAll) buttonBrowseAll->OnClick.Add(this, &Tool_BloxSpawner::Previous);
    if (buttonBrowseUser) buttonBrowseUser->OnClick.Add(this, &Tool_BloxSpawner::Next);
    if (buttonBrowseClear) buttonBrowseClear->OnClick.Add(this, &Tool_BloxSpawner::Clear);
    _updateBrowseButtons();
    co_await Seconds(kStartSeconds);
    // Asked after the wait, so a client that has become master in the meantime does the loading.
    if (!relay::Client::Current().IsMaster()) co_return;
    Log::Info("Init blox because of masterClient");
    const Ref<relay::View> view = GetView();
    if (view) ParseInstantiationData(view->SpawnData());
}

void Tool_BloxSpawner::ParseInstantiationData(const Value::Array& instantiationData) {
    if (instantiationData.size() > kConfigElement && instantiationData[kConfigElement].Is(Value::Kind::Array))
        return SetConfig(instantiationData[kConfigElement].AsArray());
    if (core::IsDebug()) Log::Info("Load default blox");
    SetConfig({});
}

void Tool_BloxSpawner::SetConfig(const Value::Array& config) {
    std::string id;
    // The lists read below stay in members while the shelf is fetched and spawned. Old ones must
    // go first, or a config without a layout would inherit them.
    _dropSavedLayout();
    try {
        if (!config.empty() && config[0].Is(Value::Kind::Text)) id = config[0].AsText();
        if (config.size() > kIdsElement && !config[kIdsElement].IsNull()) {
            std::vector<int> ids;
            for (const Value& each : ReadArray(config[kIdsElement])) {
                int saved = each.ToInt32();
                // A later copy of an id would take another cube's identity.
                if (saved != -1 && saved != 0 && std::ranges::count(ids, saved) > 0) {
                    if (core::IsDebug()) Log::Warning("Replaced duplicate block id {}", saved);
                    // The entry is kept as -1 rather than left out, because the lists share one
                    // index per cube: 7, 0, 7 becomes 7, 0, -1. The values -1 and 0 mean no id and
                    // may repeat.
                    saved = -1;
                }
                ids.push_back(saved);
            }
            _instanceIds = std::move(ids);
        }
        if (config.size() > kPositionsElement && !config[kPositionsElement].IsNull())
            _startPositions = ReadVectors(config[kPositionsElement]);
        if (config.size() > kRotationsElement && !config[kRotationsElement].IsNull())
            _startRotations = ReadVectors(config[kRotationsElement]);
        if (config.size() > kScalesElement && !config[kScalesElement].IsNull())
            _startScales = ReadVectors(config[kScalesElement]);
        if (config.size() > kBloxIdsElement && !config[kBloxIdsElement].IsNull()) {
            for (const Value& each : ReadArray(config[kBloxIdsElement])) _bloxIds.push_back(each.ToInt64());
        }
    } catch (const ValueError& error) {
        // A damaged layout is not applied; the template still loads.
        Log::Warning("The cube shelf's saved layout could not be read: {}", error.what());
        // Some lists may already be filled when another fails, and they only make sense together.
        _dropSavedLayout();
    }
    const Ref<relay::View> view = GetView();
    if (!view) return;
    if (id.empty()) {
        // Without an id the first shelf is asked for by its index.
        view->Call(relay::Target::Master, kLoadBloxConfig, 0, std::string());
    } else {
        view->Call(relay::Target::Master, kLoadBloxConfig, kById, id);
    }
}

bool Tool_BloxSpawner::_fromMaster(const relay::MessageInfo& info) const {
    relay::Client& client = relay::Client::Current();
    // The master takes requests from anybody; the others take orders from the master alone.
    return client.IsMaster() || (info.sender && info.sender->IsMaster());
}

void Tool_BloxSpawner::_loadBloxConfig(int index, std::string id, relay::MessageInfo info) {
    if (!_fromMaster(info)) return Log::Warning("Ignored a cube shelf's load from a client that is not the master");
    // An index of -1 means that no shelf is shown, so there is nothing to load.
    if (index == -1) return;
    // Set before the clearing, because _clear would otherwise update the browse buttons in the
    // middle of a load.
    _isLoading = true;
    relay::Client& client = relay::Client::Current();
    if (client.IsMaster()) {
        // The clearing has to go out before the load: _clear resets the index and the id, which
        // would undo what the load sets.
        GetView()->Call(relay::Target::All, kClearBlox);
        client.Flush();
        GetView()->Call(relay::Target::Others, kLoadBloxConfig, index, id);
    }
    _currentBloxIndex = index;
    _currentBloxId = id.empty() ? kNull : id;
    _request = _requestTemplates();
}

Task<> Tool_BloxSpawner::_requestTemplates() {
    const std::shared_ptr<session::Workspace> workspace = session::SessionManager::Current().Workspace;
    std::optional<model::BloxTemplatesResponse> answer;
    try {
        if (workspace) answer = co_await workspace->GetBloxAllData();
    } catch (const api::RequestFailure& failure) {
        // No answer is no shelves: the buttons must work again all the same.
        Log::Error("The cube shelves could not be fetched: {}", failure.what());
    }
    HandleResponse(answer.value_or(model::BloxTemplatesResponse()));
}

void Tool_BloxSpawner::HandleResponse(const model::BloxTemplatesResponse& response) {
    // A routine still running for an earlier answer is stopped, so that two do not build shelves
    // side by side.
    _responseRoutineTask.Cancel();
    const auto finish = [this] {
        // Whatever came, the buttons work again.
        _isLoading = false;
        _updateBrowseButtons();
    };
    if (!response.templates) {
        Log::Error("Received null blox templates");
        return finish();
    }
    if (response.templates->empty()) return finish();
    _templatesList = response.templates;
    const std::vector<model::CubeShelf>& list = *_templatesList;
    int chosen = -1;
    // An id is compared with the uids of active shelves first. The title is tried next, which also
    // finds shelves without a uid, as GetConfig saves those by title.
    if (_currentBloxId != kNull) {
        for (int i = 0; i < int(list.size()) && chosen < 0; ++i) {
            if (list[i].active && SameText(list[i].uid, _currentBloxId)) chosen = i;
        }
        // A match at place 990 stands; one at 991 is dropped and the search starts over by title.
        if (chosen < 0 || chosen > kLastById) {
            chosen = -1;
            for (int i = 0; i < int(list.size()) && chosen < 0; ++i) {
                if (list[i].active && SameText(list[i].Title, _currentBloxId)) chosen = i;
            }
        }
    } else {
        chosen = _currentBloxIndex;
    }
    if (chosen < 0 || chosen >= int(list.size())) {
        Log::Error("Saved blox not found");
        // The saved layout belongs to the shelf that was not found and must not be applied to the
        // first one, which is shown instead.
        _dropSavedLayout();
        chosen = 0;
    }
    _currentBloxIndex = chosen;
    _responseRoutineTask = _responseRoutine(list[chosen]);
    // From here on the index alone tells which shelf is shown, and OnPlayerEnteredRoom passes it
    // on with this marker.
    _currentBloxId = kNull;
}

// Takes the shelf by value, as a later answer may replace _templatesList while this routine is
// waiting.
Task<> Tool_BloxSpawner::_responseRoutine(model::CubeShelf shelf) {
    const bool master = relay::Client::Current().IsMaster();
    // The master spawns nothing until the old objects are gone. They leave the list through
    // UnregisterObject when destroyed, and references that have become null are removed here. An
    // unset or empty list does not hold it up.
    while (master && _objects && !_objects->empty()) {
        co_await NextFrame();
        std::erase_if(*_objects, [](const Ref<scene::Node>& each) { return !each; });
    }
    currentBloxSet = std::move(shelf);
    BloxHelper::SetDefaults(currentBloxSet);
    // The other clients receive the cubes as objects spawned for the room and set just the title
    // here.
    if (master) co_await _buildShelf();
    if (shelfLabel) shelfLabel->text = currentBloxSet.Title;
    co_await Seconds(kSettleSeconds);
    _isLoading = false;
    _updateBrowseButtons();
}

Task<> Tool_BloxSpawner::_buildShelf() {
    _items.clear();
    _groupLabels.clear();
    _defaultGridPositions.clear();
    _defaultGridRotations.clear();
    // Measured before anything is placed, because the grid's steps and the labels' height depend
    // on it.
    _itemSize = MeasureCube(shelfItemPrefab);
    const Ref<relay::View> view = GetView();
    if (!view) co_return;
    relay::Views& views = relay::Views::Current();
    const Quat turn = _origin().Rotation();
    int running = 0;
    for (size_t g = 0; g < currentBloxSet.CubeGroups.size(); ++g) {
        const model::CubeGroup& group = currentBloxSet.CubeGroups[g];
        const Color tint = group.MainCubeColor;
        const Value::Array labelData{flipGroupLabel, group.TitleDE, Value::Array{tint.r, tint.g, tint.b}, view->Id()};
        Ref<BloxGroupLabel> label;
        if (const Ref<scene::Node> node = views.SpawnForRoom(groupLabelPrefab.name, _origin().WorldPose(), labelData)) {
            label = node->Get<BloxGroupLabel>();
            if (label) {
                label->Init(group);
                _groupLabels.push_back(label);
            }
        }
        // The running number goes on through the groups and past cubes that fail to spawn: groups
        // of 3 and 2 cubes give 0 to 4. It is the place at which a saved tool id is looked up.
        for (size_t c = 0; c < group.CubeEntities.size(); ++c, ++running) {
            const model::CubeGroup::Entity& cube = group.CubeEntities[c];
            int toolId = 0;
            // A saved -1 becomes 0, which BloxItem::Init takes as no id.
            if (_instanceIds && running < int(_instanceIds->size())) toolId = std::max((*_instanceIds)[running], 0);
            const Color body = cube.MainCubeColor, text = cube.MainTextColor;
            // BloxItem reads these values by position, so the order here and its element numbers
            // have to change together.
            const Value::Array data{int(g),
                                    int(c),
                                    cube.TitleDE,
                                    Value::Array{body.r, body.g, body.b},
                                    Value::Array{text.r, text.g, text.b},
                                    view->Id(),
                                    toolId,
                                    cube.id};
            const Ref<scene::Node> node = views.SpawnForRoom(shelfItemPrefab.name, {Vec3(0), turn}, data);
            if (!node) continue;
            const Ref<BloxItem> item = node->Get<BloxItem>();
            if (!item) continue;
            // Set directly as well as sent in the data: Init runs later from the queue, but the
            // grid needs the group and the saved layout needs the id before that.
            item->groupIndex = int(g);
            item->bloxItemData = cube;
            _items.push_back(item);
            if (c == 0 && label) label->itemToAlignat = item;
        }
        co_await NextFrame();
    }
    // Cubes may have been destroyed during the waits. They have to go before the grid is laid out,
    // since that reads each item unchecked and gives it a position at the same index.
    std::erase_if(_items, [](const Ref<BloxItem>& each) { return !each; });
    _numGroups = int(currentBloxSet.CubeGroups.size());
    _numItems = int(_items.size());
    _addDefaultGridPositions();
    const auto place = [&] {
        for (size_t i = 0; i < _items.size(); ++i) {
            if (_items[i]) _items[i]->GetNode().SetWorldPose({_origin().PointToWorld(_defaultGridPositions[i]), turn});
        }
    };
    place();
    for (const Ref<BloxGroupLabel>& label : _groupLabels) {
        if (!label || !label->itemToAlignat) continue;
        const scene::Node& first = label->itemToAlignat->GetNode();
        // Stands one grid step above the group's first cube: 0.12 for a cube of 0.1 and a spacing
        // of 0.02. The cubes must be placed first, as the label takes its pose from one.
        label->GetNode().SetWorldPose({first.Position() + first.Up() * (_itemSize.y + spacing), first.Rotation()});
    }
    place();
    _applySavedLayout();
    // Used once: the next shelf that somebody browses to starts on its own grid.
    _dropSavedLayout();
}

void Tool_BloxSpawner::_addDefaultGridPositions() {
    // Here i counts places in the grid, not cubes, as places can be left empty between groups.
    // maxCount is a divisor and must not be 0.
    int i = -1, previousGroup = 0;
    float extra = startSpacing;
    for (const Ref<BloxItem>& item : _items) {
        ++i;
        if (item->groupIndex != previousGroup) {
            // A new group starts a new column. With a maxCount of 5 and a first group of 3, the
            // next cube would get place 3 and moves on to 5, which is column 1, row 0. After a
            // full group of 5 nothing is skipped.
            if (i % maxCount != 0) i += maxCount - i % maxCount;
            extra += groupSpacing;
            previousGroup = item->groupIndex;
        }
        const int column = i / maxCount, row = i % maxCount;
        Vec3 position{0, 0, item->GetNode().Position().z};
        // With Y a column runs downwards and the next one stands to its right; otherwise a run
        // goes along x and the next one lies above it.
        if (layoutDirection == LayoutDirectionEnum::Y) {
            position.x = float(column) * (_itemSize.x + spacing) + extra;
            position.y = -float(row) * (_itemSize.y + spacing);
        } else {
            position.x = float(row) * (_itemSize.x + spacing);
            position.y = float(column) * (_itemSize.y + spacing) - extra;
        }
        _defaultGridPositions.push_back(position);
        _defaultGridRotations.push_back(item->GetNode().Rotation());
        _minPositionX = std::min(_minPositionX, position.x);
        _maxPositionX = std::max(_maxPositionX, position.x);
        _minPositionY = std::min(_minPositionY, position.y);
        _maxPositionY = std::max(_maxPositionY, position.y);
    }
}

bool Tool_BloxSpawner::IsDefaultPosition(Vec3 position) const {
    // A position at zero counts as not saved, so the cube keeps its place on the grid.
    if (glm::length(position) < 1e-5f) return true;
    const scene::Node& shelf = _origin();
    const Vec3 origin = shelf.Position(), forward = shelf.Forward();
    // A cube more than a millimetre in front of or behind the shelf's plane has been moved. On the
    // plane, the height decides: with an upright shelf at 1.75, a size of 0.1 and a spacing of
    // 0.02, the rows are at 1.75, 1.63 and so on, so 1.635 is still default and 1.69 is not. The
    // sideways position is not compared.
    if (std::abs(glm::dot(position - origin, forward)) > 0.001f) return false;
    for (int row = 0; row < maxCount; ++row) {
        const float height = origin.y - (_itemSize.x + spacing) * float(row) * shelf.Up().y;
        if (std::abs(height - position.y) < 0.01f) return true;
    }
    return false;
}

void Tool_BloxSpawner::_applySavedLayout() {
    for (size_t i = 0; i < _items.size(); ++i) {
        const Ref<BloxItem>& item = _items[i];
        if (!item) continue;
        int entry = int(i);
        // Saved blox ids find a cube's entry even when the template's order has changed. A cube
        // that is not among them stays on the grid, and of several matches the first is used.
        // Without saved ids the cube's index is its entry.
        if (!_bloxIds.empty()) {
            const auto matches = std::ranges::count(_bloxIds, item->bloxItemData.id);
            if (matches == 0) continue;
            if (matches > 1) Log::Error("Multiple blox IDs found: {}", item->bloxItemData.id);
            entry = int(std::ranges::find(_bloxIds, item->bloxItemData.id) - _bloxIds.begin());
        }
        if (entry < int(_startPositions.size()) && !IsDefaultPosition(_startPositions[entry])) {
            scene::Node& node = item->GetNode();
            // The lists may be shorter than the positions, so a missing rotation or scale leaves
            // the cube's own.
            const Vec3 euler = entry < int(_startRotations.size()) ? _startRotations[entry] : ToEuler(node.Rotation());
            node.SetWorldPose({_startPositions[entry], Euler(euler)});
            if (entry < int(_startScales.size())) node.SetLocalScale(_startScales[entry]);
        }
        const Ref<room::ToolInstance> identity = item->Get<room::ToolInstance>();
        if (_instanceIds && identity && entry < int(_instanceIds->size())) {
            const int saved = (*_instanceIds)[entry];
            // An id that a registered tool already has is not given out again. Register comes
            // after the assignment, so that the cube is registered under the saved id.
            const bool taken = bool(room::ToolRegistry::FindToolInstance(saved));
            if (saved != -1 && saved != 0 && !taken) {
                identity->toolInstanceId = saved;
                identity->Register();
            }
        }
    }
}

void Tool_BloxSpawner::_dropSavedLayout() {
    _instanceIds.reset();
    _startPositions.clear();
    _startRotations.clear();
    _startScales.clear();
    _bloxIds.clear();
}

Value Tool_BloxSpawner::GetConfig() const {
    if (!_objects) return {};
    std::vector<int> ids;
    std::vector<Vec3> positions, rotations, scales;
    std::vector<int64_t> bloxIds;
    // Goes through the registered objects rather than _items, which the master alone fills. Labels
    // are skipped, and each cube adds one entry to all five lists, which keeps their indexes in
    // step.
    for (const Ref<scene::Node>& object : *_objects) {
        if (!object) continue;
        const Ref<BloxItem> item = object->Get<BloxItem>();
        if (!item) continue;
        const Ref<room::ToolInstance> identity = item->Get<room::ToolInstance>();
        ids.push_back(identity ? identity->toolInstanceId : 0);
        positions.push_back(object->Position());
        rotations.push_back(ToEuler(object->Rotation()));
        scales.push_back(object->LocalScale());
        bloxIds.push_back(item->bloxItemData.id != 0 ? item->bloxItemData.id : -1);
    }
    // HandleResponse looks this text up again, as a uid or as a title.
    const std::string shown = currentBloxSet.uid.empty() ? currentBloxSet.Title : currentBloxSet.uid;
    return Value::Array{shown,
                        "",
                        "",
                        "",
                        "",
                        WriteJson(ToValue(ids)),
                        WriteVectors(positions),
                        WriteVectors(rotations),
                        WriteVectors(scales),
                        WriteJson(ToValue(bloxIds))};
}

void Tool_BloxSpawner::_clearBlox(relay::MessageInfo info) {
    if (!_fromMaster(info)) return Log::Warning("Ignored a cube shelf's clearing from a client that is not the master");
    _clear();
}

void Tool_BloxSpawner::_clear() {
    relay::Client& client = relay::Client::Current();
    // The master destroys the objects for the room and tells the others, who just forget their
    // lists. The Clear button sends its request to the master alone, so the others depend on this
    // call.
    if (client.IsMaster()) {
        if (_objects) {
            for (const Ref<scene::Node>& object : *_objects) {
                if (!object) continue;
                if (const Ref<relay::View> view = object->Get<relay::View>()) relay::Views::Current().Destroy(*view);
            }
        }
        if (client.CurrentRoom() && client.CurrentRoom()->Players().size() > 1 && GetView())
            GetView()->Call(relay::Target::Others, kClearBlox);
    }
    if (shelfLabel) shelfLabel->text.clear();
    _objects.reset();
    _items.clear();
    _groupLabels.clear();
    _defaultGridPositions.clear();
    _defaultGridRotations.clear();
    _initQueue.clear();
    _currentBloxId = kNull;
    // With -1 a newcomer is sent no shelf, Previous does nothing, and Next goes to the first
    // shelf, index 0.
    _currentBloxIndex = -1;
    if (!_isLoading) _updateBrowseButtons();
}

void Tool_BloxSpawner::Clear() {
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::Master, kClearBlox);
}

void Tool_BloxSpawner::Previous() {
    if (_isLoading || _currentBloxIndex <= 0) return;
    // Blocks further presses until the load has ended. The index moves here at once, and the
    // master's load then sets it for everybody.
    _isLoading = true;
    --_currentBloxIndex;
    if (buttonBrowseUser) buttonBrowseUser->SetState(interaction::ButtonState::Disabled);
    _disableLater(buttonBrowseAll);
    GetView()->Call(relay::Target::Master, kLoadBloxConfig, _currentBloxIndex, std::string());
}

void Tool_BloxSpawner::Next() {
    // Until a list has arrived the count is 0, and the check below stops even at index -1.
    const int count = _templatesList ? int(_templatesList->size()) : 0;
    if (_isLoading || _currentBloxIndex >= count - 1) return;
    _isLoading = true;
    ++_currentBloxIndex;
    if (buttonBrowseAll) buttonBrowseAll->SetState(interaction::ButtonState::Disabled);
    _disableLater(buttonBrowseUser);
    GetView()->Call(relay::Target::Master, kLoadBloxConfig, _currentBloxIndex, std::string());
}

Task<> Tool_BloxSpawner::_disableLater(Ref<interaction::Button> button) {
    // The pressed one a frame later, when its press has ended.
    co_await NextFrame();
    // If the load has ended within that frame, the button has been updated already and must not be
    // switched off again.
    if (button && _isLoading) button->SetState(interaction::ButtonState::Disabled);
}

void Tool_BloxSpawner::_updateBrowseButtons() {
    if (!buttonBrowseAll || !buttonBrowseUser) return;
    // An unknown list gives -1, which keeps Next disabled. With three shelves Previous is off at
    // index 0 and Next at index 2.
    const int count = _templatesList ? int(_templatesList->size()) : -1;
    using interaction::ButtonState;
    buttonBrowseAll->SetState(_currentBloxIndex < 1 ? ButtonState::Disabled : ButtonState::Normal);
    buttonBrowseUser->SetState(_currentBloxIndex >= count - 1 ? ButtonState::Disabled : ButtonState::Normal);
}

void Tool_BloxSpawner::OnPlayerEnteredRoom(relay::Player& player) {
    // The newcomer runs the load for the title and its list of shelves; the cubes themselves were
    // spawned for the room.
    if (!relay::Client::Current().IsMaster() || _currentBloxIndex == -1 || !GetView()) return;
    if (core::IsDebug()) Log::Info("Send blox index:{} - id:{}", _currentBloxIndex, _currentBloxId);
    GetView()->Call(player, kLoadBloxConfig, _currentBloxIndex, _currentBloxId);
}

void Tool_BloxSpawner::RegisterObject(scene::Node& object) {
    // The list is unset until the first object arrives, and GetConfig returns an empty value as
    // long as it is.
    if (!_objects) _objects.emplace();
    if (std::ranges::find(*_objects, Ref(&object)) != _objects->end()) return;
    _objects->push_back(object);
    if (const Ref<BloxItem> item = object.Get<BloxItem>()) _initQueue.push_back(item);
}

void Tool_BloxSpawner::UnregisterObject(const scene::Node& object) {
    if (_objects) std::erase(*_objects, Ref(&object));
}

void Tool_BloxSpawner::OnUpdate() {
    // A limited number of cubes per frame spreads the set-up of a large shelf. One destroyed while
    // queued is skipped but uses up a turn.
    for (int i = 0; i < kSetUpsPerFrame && !_initQueue.empty(); ++i) {
        const Ref<BloxItem> item = _initQueue.front();
        _initQueue.pop_front();
        if (item) item->Init();
    }
}

void Tool_BloxSpawner::Dispose() {
    // Comes before the reset, as _clear needs the list to know what to destroy.
    if (relay::Client::Current().IsMaster() && _objects && !_objects->empty()) _clear();
    _objects.reset();
    _items.clear();
    _groupLabels.clear();
    _initQueue.clear();
}

}  // namespace atrium::room_tools
