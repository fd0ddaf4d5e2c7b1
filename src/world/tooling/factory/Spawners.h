#pragma once

#include "world/tooling/ToolKinds.h"
#include "world/tooling/slots/ToolGroup.h"

namespace atrium::tooling {

/// A placeholder in a location: once that has loaded, the `ToolFactory` makes the tool where it stands.
class ToolSpawnerBase : public scene::Component {
public:
    /// Optional: where the tool's lighting is read.
    Ref<scene::Node> probePivot;

    virtual FixedTool Kind() const = 0;
    Pose GetPose() const { return GetNode().WorldPose(); }
    /// Adapts a tool that was made on this client. An override calls this class's too.
    virtual void ConfigureTool(scene::Node& tool);
    void ConfigureTools(const std::vector<Ref<scene::Node>>& tools);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(probePivot); }

private:
    void OnStart() override { _register(); }
    void OnDestroy() override;
    Task<> _register();

    Ref<scene::Node> _spawnedToolInstance;
};

template <FixedTool kKind>
class ToolSpawner : public ToolSpawnerBase {
public:
    FixedTool Kind() const override { return kKind; }
};

using ToolBoxSpawner = ToolSpawner<FixedTool::toolBox>;
using BinSpawner = ToolSpawner<FixedTool::bin>;
using BuildVersionSpawner = ToolSpawner<FixedTool::buildInfo>;
using CameraPanelSpawner = ToolSpawner<FixedTool::cameraPanel>;
using ChairSpawner = ToolSpawner<FixedTool::chair>;
using GameBasketballSpawner = ToolSpawner<FixedTool::gameBasketball>;
using LadderSpawner = ToolSpawner<FixedTool::ladder>;
using LoungeChairSpawner = ToolSpawner<FixedTool::loungeChair>;
using MediaMenuSpawner = ToolSpawner<FixedTool::mediaMenu>;
using SpawnLocationSpawner = ToolSpawner<FixedTool::startSpawn>;
using WeatherStationSpawner = ToolSpawner<FixedTool::weatherStation>;
using WoolKnotSpawner = ToolSpawner<FixedTool::woolknot>;

class ToolSelectorSpawner : public ToolSpawner<FixedTool::toolSelector>, public IGroupMember {
public:
    struct Choice {
        model::ToolEnum toolType = model::ToolEnum::None;
        bool isActive = false;
        ATRIUM_RECORD(toolType, isActive)
    };

    /// When empty, the node's name.
    std::string id;
    Vec3 selectorOffset;
    /// Lays `toolList` over the workspace's definition of the slot.
    bool overrideToolConfig = false;
    /// Every kind but the whiteboard and the poster, all off.
    std::vector<Choice> toolList = DefaultChoices();
    /// The tool that the slot gets until a user chooses another; none by default.
    model::ToolEnum defaultTool = model::ToolEnum::None;

    std::string& GroupedId() override { return id; }
    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(probePivot, id, selectorOffset, overrideToolConfig, toolList, defaultTool);
    }
    static std::vector<Choice> DefaultChoices();

private:
    void OnCreate() override;
    void _overrideDefinition() const;
};

class MusicStationSpawner : public ToolSpawner<FixedTool::musicStation> {
public:
    void ConfigureTool(scene::Node& tool) override;
};

class MusicStationDoubleSpawner : public MusicStationSpawner {
public:
    FixedTool Kind() const override { return FixedTool::musicStationDouble; }
};

class MusicSpeakerSpawner : public ToolSpawner<FixedTool::musicSpeaker> {
public:
    /// Handed to the speaker's directional source.
    bool isDirectional = false;
    float behindDistance = 0, forwardDistance = 4.8f;
    bool isVisible = true;

    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(probePivot, isDirectional, behindDistance, forwardDistance, isVisible);
    }
};

class BrandingLogoSpawner : public ToolSpawner<FixedTool::brandingLogo> {
public:
    bool useScale = true;

    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(probePivot, useScale); }
};

class TeleportDestinationSpawner : public ToolSpawner<FixedTool::teleportDestination> {
public:
    /// Each is the spawner's own node when empty.
    Ref<scene::Node> teleportDestination, teleportCollider, teleportVisual;
    bool adjustToSeated = false;

    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(teleportDestination, teleportCollider, teleportVisual, adjustToSeated);
    }
};

class WorkspacePosterSpawner : public ToolSpawner<FixedTool::workspacePoster> {
public:
    Vec2 size{1.35f, 1};

    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(size); }
};

class BillboardSpawner : public ToolSpawner<FixedTool::billboard> {
public:
    /// All are for the billboard's own `Configure`.
    Vec2 size{0.6f, 0.85f};
    std::string id;
    bool enableSeatedAdjustment = false, enableShadow = true;
    /// The room's id of its view, which makes each client's copy one object; 0 for a billboard of its own.
    int viewId = 0;

    void ConfigureTool(scene::Node& tool) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(size, id, enableSeatedAdjustment, enableShadow, viewId); }
};

/// Has the master make a row of the archive's drawers, once.
class ArchiveSpawner : public scene::Component {
public:
    static constexpr const char* kDrawerTemplate = "TOOL_Archiv";

    Ref<scene::Node> probePivot;
    int drawerCount = 21;
    bool negativeDirection = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(probePivot, drawerCount, negativeDirection); }

private:
    void OnEnable() override { Run(_spawnRow()); }
    Task<> _spawnRow();

    bool _hasRow = false;
};

void RegisterSpawners();

}  // namespace atrium::tooling
