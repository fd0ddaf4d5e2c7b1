#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "foundation/model/content/CubeShelf.h"
#include "platform/scene/Template.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::graphics {
class Renderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
}
namespace atrium::toolkit {
struct Interaction;
}

// The cube shelf: labelled cubes in groups, from the workspace's templates, that people take off the shelf.
namespace atrium::room_tools {

class Tool_BloxSpawner;

/// One cube: a room object that the master makes, with its label and colours in its data.
class BloxItem : public room::RoomBehaviour {
public:
    /// Entries of its data.
    enum Data { kGroup, kIndex, kLabel, kCubeColor, kLabelColor, kSpawnerView, kToolId, kEntityId, kDataSize };

    Ref<graphics::Renderer> geoRenderer;
    model::CubeGroup::Entity bloxItemData;
    int groupIndex = 0;

    Vec3 Size() const;
    /// Reads its data: called by its shelf, a few cubes a frame.
    void Init();
    Ref<Tool_BloxSpawner> Spawner() const { return _spawner; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(geoRenderer, groupIndex); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _setLabelText(const std::string& text, Color color);
    void _grabbed(const toolkit::Interaction&);
    void _released(const toolkit::Interaction&);
    void _updateBloxTextRendering();

    std::vector<Ref<graphics::TextRenderer>> _labels;
    int _defaultLayer = 0, ignoreLayer = 0;
    Ref<Tool_BloxSpawner> _spawner;
    bool _initialised = false;
};

/// A group's title above its first column, on both faces.
class BloxGroupLabel : public room::RoomBehaviour {
public:
    enum Data { kFlip, kLabel, kColor, kSpawnerView, kDataSize };

    Ref<graphics::TextRenderer> _labelFront, _labelBack;
    Ref<BloxItem> itemToAlignat;

    void Init(const model::CubeGroup& group);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_labelFront, _labelBack); }

private:
    void OnStart() override;
    void OnDestroy() override;

    std::optional<model::CubeGroup> _cubeGroup;
    Ref<Tool_BloxSpawner> _spawner;
};

/// Fills the colours that a template leaves empty: a group's from its shelf, a cube's from its group.
struct BloxHelper {
    static void SetDefaults(model::CubeShelf& shelf);
    static std::optional<model::CubeShelf> LoadData(std::string_view json);
};

/// The shelf. The master fetches the templates, builds a group a frame and lays the cubes out in columns; everybody
/// sees the title; the room's save keeps the template and where each cube was left.
class Tool_BloxSpawner : public room::RoomBehaviour, public room::IToolConfig {
public:
    enum class LayoutDirectionEnum { X, Y };
    /// Cubes set up in a frame.
    static constexpr int kSetUpsPerFrame = 5;
    /// The index that loads by id.
    static constexpr int kById = 999;
    static constexpr size_t kConfigSize = 10;

    scene::Template shelfItemPrefab, groupLabelPrefab;
    bool flipGroupLabel = false;
    model::CubeShelf currentBloxSet;
    Ref<graphics::TextRenderer> shelfLabel;
    LayoutDirectionEnum layoutDirection = LayoutDirectionEnum::Y;
    float spacing = 0.05f, startSpacing = 0, groupSpacing = 0.3f;
    int maxCount = 5;
    Ref<interaction::Button> buttonBrowseAll, buttonBrowseUser, buttonBrowseClear;
    /// Where the first cube stands, the frame of the layout: the tool's own node when empty.
    Ref<scene::Node> shelfOrigin;

    void Previous();
    void Next();
    void Clear();
    void RegisterObject(scene::Node& object);
    void UnregisterObject(const scene::Node& object);
    void Dispose();

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;

    int CurrentIndex() const { return _currentBloxIndex; }
    bool IsLoading() const { return _isLoading; }
    const std::vector<Ref<BloxItem>>& Items() const { return _items; }
    const std::vector<Ref<BloxGroupLabel>>& GroupLabels() const { return _groupLabels; }
    /// The layout's place of each cube, in the tool's frame.
    const std::vector<Vec3>& DefaultGridPositions() const { return _defaultGridPositions; }
    /// Whether a saved position is only a place on the shelf.
    bool IsDefaultPosition(Vec3 position) const;
    /// The size of a cube, as its template draws it: the layout's step.
    Vec3 ItemSize() const { return _itemSize; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { Dispose(); }
    void OnPlayerEnteredRoom(relay::Player& player) override;

    Task<> _startTool();
    void _loadBloxConfig(int index, std::string id, relay::MessageInfo info);
    void _clearBlox(relay::MessageInfo info);
    void _clear();
    void HandleResponse(const model::BloxTemplatesResponse& response);
    /// Asks the joined workspace for all its shelves, and hands what comes to `HandleResponse`.
    Task<> _requestTemplates();
    Task<> _responseRoutine(model::CubeShelf shelf);
    Task<> _buildShelf();
    void _addDefaultGridPositions();
    void _applySavedLayout();
    void _dropSavedLayout();
    void _updateBrowseButtons();
    Task<> _disableLater(Ref<interaction::Button> button);
    bool _fromMaster(const relay::MessageInfo& info) const;
    scene::Node& _origin() const { return shelfOrigin ? *shelfOrigin : GetNode(); }

    std::optional<std::vector<model::CubeShelf>> _templatesList;
    int _currentBloxIndex = -1;
    std::string _currentBloxId = "null";
    bool _isLoading = false;
    std::optional<std::vector<Ref<scene::Node>>> _objects;
    std::vector<Ref<BloxItem>> _items;
    std::vector<Ref<BloxGroupLabel>> _groupLabels;
    int _numItems = 0, _numGroups = 0;
    Vec3 _itemSize{0};
    std::vector<Vec3> _defaultGridPositions;
    std::vector<Quat> _defaultGridRotations;
    float _minPositionX = 0, _maxPositionX = 0, _minPositionY = 0, _maxPositionY = 0;
    std::deque<Ref<BloxItem>> _initQueue;
    // The saved layout that waits for the next build.
    std::optional<std::vector<int>> _instanceIds;
    std::vector<Vec3> _startPositions, _startRotations, _startScales;
    std::vector<int64_t> _bloxIds;
    Task<> _responseRoutineTask, _request;
};

inline constexpr const char* kBloxToolTemplate = "TOOL_Blox";
inline constexpr const char* kBloxItemTemplate = "TOOL_BloxItem";
inline constexpr const char* kBloxGroupLabelTemplate = "TOOL_BloxGroupLabel";
void RegisterCubeShelf();

}  // namespace atrium::room_tools
