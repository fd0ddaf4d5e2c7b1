#pragma once

#include <optional>

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "foundation/model/media/MediaEnums.h"
#include "platform/base/Cancellation.h"
#include "platform/scene/Template.h"
#include "tools/media/list/MediaListEvents.h"
#include "tools/room_tools/furniture/ToolBin.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::model {
struct MediaNode;
struct ThreeDGroup;
}  // namespace atrium::model

namespace atrium::content {

class CoverFlowElementHighlighter;
class CoverFlowListElement;
class CoverFlowSync;
class IMediaDisplay;

/// What an element stands for, and spawns when it is grabbed.
struct SpawnableItemObject {
    /// The element stands for a whole group, and spawns a list of it.
    bool listing = false;
    model::MediaType type = model::MediaType::Symbol;
    std::string filter;
    std::shared_ptr<model::MediaNode> sourceNode;
    /// The asset inside a bundle; "CoverFlowList" for a group element.
    std::string prefab, title, description;
};

/// The list's configuration, as spawns carry it and saves keep it.
struct CoverFlowConfig {
    /// Absent for a group list.
    std::optional<model::MediaType> type;
    /// The catalogue's source flags; absent for all.
    std::optional<int> source;
    std::string filter;
    std::vector<std::string> groups;
    int displayId = -1;
    bool isGrabbable = false, hasCover = true, isVertical = false;
};

/// A booklet of 3D content from the workspace's catalogue: every group of one type, or the contents of some groups.
/// Its owner scrolls it and loads the previews; the others see where it is and "Touch to load..." on what they have
/// not loaded.
class CoverFlowList : public core::FlowListViewAbstract, public room::IToolConfig, public room_tools::IDiscardable {
public:
    static constexpr const char* kTemplate = "CoverFlowList";
    static constexpr size_t kTypeIndex = 0, kSourceIndex = 1, kFilterIndex = 2, kGroupsIndex = 3, kDisplayIndex = 4,
                            kGrabbableIndex = 5, kCoverIndex = 6, kVerticalIndex = 7, kConfigSize = 9;
    static constexpr const char* kHaircutTitle = "Hair cuts";
    static constexpr const char* kHaircutCoverFront = "Lists/Media/Covers/booklet_haircu-long_front.png";
    static constexpr const char* kHaircutCoverBack = "Lists/Media/Covers/booklet_haircu-long_back.png";
    static constexpr float kTypedDelay = 0.5f, kGroupDelay = 2.5f, kDisplayDelay = 0.2f;

    std::vector<std::string> groupIds;
    float blockSizeX = 0.12f, blockSizeY = 0.32f;
    Ref<scene::Node> loadingText;
    /// The book's title, shown on its cover.
    Ref<scene::Node> titleLabel;
    /// The one highlighter of its elements, made when the list starts.
    scene::Template primitiveHighlighterPrefab;
    /// The handle by which a grabbable list is carried.
    scene::Template grabHandlePrefab;

    static Value::Array GetDataObject(const CoverFlowConfig& config);
    /// From the configuration entry of a spawn's data.
    static CoverFlowConfig GetData(const Value::Array& instantiationData);
    /// What a group list shows of a scene group: one node with the group's cover.
    static std::shared_ptr<model::MediaNode> SceneNode(const model::ThreeDGroup& group);
    /// Asks the master for a list.
    static void Spawn(const CoverFlowConfig& config, Pose pose, bool autoGrab, bool isLeft, int targetId = -1);

    void ParseInstantiationData(const Value::Array& instantiationData) override { SetConfig(instantiationData); }
    /// Takes the whole spawn data.
    void SetConfig(const Value::Array& instantiationData) override;
    Value GetConfig() const override;

    const CoverFlowConfig& Config() const { return _config; }
    const std::string& Title() const { return _title; }
    /// The book's covers, where the list names its own.
    const std::string& CoverFront() const { return _coverFront; }
    const std::string& CoverBack() const { return _coverBack; }
    const std::vector<SpawnableItemObject>& Items() const { return _spawnableItems; }
    const std::vector<Ref<CoverFlowListElement>>& ElementList() const { return _elementList; }
    Ref<CoverFlowSync> Sync() const { return _coverFlowSync; }
    bool IsConfigured() const { return _isConfigured; }
    Ref<CoverFlowElementHighlighter> Highlighter() const { return _elementHighlighter; }
    Ref<IMediaDisplay> MediaDisplay() const { return _mediaDisplay; }
    Ref<scene::Node> GrabHandle() const { return _grabHandle; }
    /// Its elements go to the display rather than into the room; an empty display does nothing.
    void AttachMediaDisplay(Ref<IMediaDisplay> display);
    /// Lists are thrown away wherever they are.
    bool LiesWhereItWasMade() const override { return false; }

    void StartControl() override;

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _initCoverFlowElements() override;
    void _setInteractable(bool interactable) override;
    void _activateElement(scene::Node& element, int index) override;
    void _deactivateElement(scene::Node& element, int index) override;

private:
    Task<> _setType(model::MediaType type, int source);
    Task<> _loadGroups();
    Task<> _addItems(std::shared_ptr<model::MediaNode> node);
    void _showItems();
    void _onOwnerChanged(bool isOwner);
    void _makeHighlighter();
    void _titleGoods();
    void _loadAvatarAssetData();
    Task<> _attachDisplay(int id);
    void _onShareNodeEvent(media::MediaListEventType type, std::shared_ptr<model::MediaNode> node);

    CoverFlowConfig _config;
    std::string _title, _description, _coverFront, _coverBack, _typeText, _sourceText;
    int _coverStamp = 0;
    std::vector<SpawnableItemObject> _spawnableItems;
    std::vector<Ref<CoverFlowListElement>> _elementList;
    Ref<CoverFlowSync> _coverFlowSync;
    bool _isConfigured = false;
    Ref<CoverFlowElementHighlighter> _elementHighlighter;
    Ref<IMediaDisplay> _mediaDisplay;
    Ref<scene::Node> _grabHandle;
};

}  // namespace atrium::content
