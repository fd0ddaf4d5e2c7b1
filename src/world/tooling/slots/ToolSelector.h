#pragma once

#include "foundation/model/saved/ToolConfig.h"
#include "foundation/model/saved/ToolSelectorConfig.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Template.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::tooling {

/// A slot in the room at which users choose one tool to stand, for everybody and from then on.
class ToolSelector : public scene::Component {
public:
    static constexpr int kNoTool = -1, kToolCount = int(model::ToolEnum::ViewingPlatform) + 1;

    struct Tool {
        scene::Template source;
        bool enabled = true;
        Ref<widgets::MenuViewItem> menuButton;
        /// From the selector, which stands at chest height; the rotation is in Euler angles.
        Vec3 positionOffset{0, -1.25f, 0}, rotationOffset;

        /// One object for the whole room, rather than a copy on each client.
        bool IsSyncedTool() const;
    };

    /// By `ToolEnum`.
    std::array<Tool, kToolCount> toolList;
    Ref<graphics::TextRenderer> label;
    /// Unique in the room. When empty, the node's name up to " || ".
    std::string id;
    int defaultToolIndex = kNoTool;
    /// What stands at the slot; a location may place one beforehand.
    Ref<scene::Node> ToolInstance;
    std::shared_ptr<model::ToolConfigItem> CurrentConfig = std::make_shared<model::ToolConfigItem>();

    /// Whether the workspace wants its empty slots out of sight.
    static bool HidesIfEmpty();

    /// Either may be null.
    void InitSelector(const model::ToolSelectorConfig* definition, std::shared_ptr<model::ToolConfigItem> saved);
    void SpawnTool(uint8_t senderId, bool isSyncedTool, int toolIndex, const std::string& instanceConfig = {});
    void RegisterToolInstance(scene::Node& tool, int toolIndex);
    /// Asks for the tool's removal, for everybody.
    void RemoveTool();
    /// Removes it without asking anybody.
    void ParseRemoveTool();
    /// Does nothing in tool edit mode.
    void Hide();
    /// Null outside the list.
    const Tool* GetToolByIndex(int index) const {
        return index >= 0 && index < kToolCount ? &toolList[index] : nullptr;
    }

private:
    void OnCreate() override { _registerPlacedViews(); }
    void OnStart() override { _startUp(); }
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    Task<> _startUp();
    void _configureSelector(const model::ToolSelectorConfig& definition);
    void _configureGroup();
    void _initMenu();
    void _registerPlacedViews();
    void _dropPlacedTool();
    Task<> _sendInstantiate(int toolIndex);
    void _prepareSendToolRemove();
    void _setShown(bool shown);

    Ref<widgets::MenuView> _menu;
    bool _hadTool = false;
};

/// Lets a synced tool find, on every client, the slot that it was made for.
class ToolConfigurator : public scene::Component {
public:
    /// Takes the tool away again.
    void Remove();

private:
    void OnCreate() override { _findSlot(); }
    Task<> _findSlot();

    std::string _selectorId;
};

class IFoundTool {
public:
    virtual ~IFoundTool() = default;
    virtual void SetTool(scene::Node& tool) = 0;
};

/// Tells the `IFoundTool` beside it of each new tool at a slot.
class FindToolBySpawner : public scene::Component {
public:
    std::string spawnerId;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(spawnerId); }

private:
    void OnEnable() override;
    void OnDisable() override { CancelCalls(); }
    void _updateTool();

    Ref<scene::Node> _cachedTool;
};

/// Its menu has an entry for each kind of tool that the app has.
void BuildToolSelector(scene::Node& root);
/// Makes a template a synced tool for slots: a view, an identity, and a remove button at that place.
void AddSlotToolParts(scene::Node& root, Vec3 removeButtonPosition);

}  // namespace atrium::tooling
