#pragma once

#include <map>

#include "platform/graphics/Renderer.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::room_tools {

/// Hands out a tool: the user's own one of its kind when there may be only one each, else a new one from the master.
class ToolBoxSpawnBase : public scene::Component {
public:
    enum class ToolEnum { Pen, LaserPointer, Camera, Sticky, PartyAsset, DisplayPointer };

    /// The user's tools last brought to a hand, and every tool object by kind, shared by all spawners.
    struct Shared {
        Ref<scene::Node> SpawnedSticky, SpawnedCamera, SpawnedPen, SpawnedLaserPointer, SpawnedDisplayPointer;
        std::map<ToolEnum, std::vector<Ref<scene::Node>>> SpawnedToolsDict;
    };
    static Shared& Tools() { return Slot<Shared>(); }

    bool singleton = true;
    ToolEnum tool = ToolEnum::Pen;
    /// The name of the tool's template.
    std::string toolPrefab;
    bool autoGrab = true;

    static void RegisterTool(ToolEnum toolType, scene::Node& object);
    static void UnregisterTool(ToolEnum toolType, const scene::Node& object);
    static bool ToolLimitReached(ToolEnum toolType, int limit);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(singleton, tool, toolPrefab, autoGrab); }

protected:
    void OnCreate() override;
    void OnDestroy() override { Dispose(); }
    virtual Task<> _spawnTool(Ref<scene::Node> hand);
    virtual void Dispose();

private:
    Ref<scene::Node> _getSpawnedTool();
    Ref<scene::Node>* _sharedField();

    Ref<scene::Node> _spawnedTool;
};

/// A tool box's spawn point: it lights while a hand touches it, and hands out its tool to the hand that grabs it.
class ToolBoxSpawn : public ToolBoxSpawnBase, public interaction::ITouchable, public interaction::IGrabbable {
public:
    Ref<graphics::Renderer> highlighter;

    void OnTouchedCallback(Ref<scene::Node> sender) override { _showHighlighter(true); }
    void OnUntoucheddCallback(Ref<scene::Node> sender) override { _showHighlighter(false); }
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}
    void ListFields(Fields& fields) override {
        ToolBoxSpawnBase::ListFields(fields);
        ATRIUM_FIELDS(highlighter);
    }

protected:
    void OnStart() override;
    Task<> _spawnTool(Ref<scene::Node> hand) override;

private:
    void _showHighlighter(bool shown);

    Ref<toolkit::Interactable> _interactableObject;
};

/// Marks a tool box, for the workspace's switch of tool boxes.
class ToolBox : public scene::Component {};

/// Marks a hand-held tool with its kind, so that tool boxes can count them.
class Tool : public scene::Component {
public:
    ToolBoxSpawnBase::ToolEnum toolType = ToolBoxSpawnBase::ToolEnum::PartyAsset;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(toolType); }

private:
    void OnStart() override { ToolBoxSpawnBase::RegisterTool(toolType, GetNode()); }
    void OnDestroy() override { ToolBoxSpawnBase::UnregisterTool(toolType, GetNode()); }
};

void RegisterToolBoxes();

}  // namespace atrium::room_tools
