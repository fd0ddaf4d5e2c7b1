#pragma once

#include <map>

#include "platform/graphics/Renderer.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/menu/IMenu.h"

namespace atrium::room_tools {

/// Hands out a tool: the user's own one of its kind when there may be only one each, else a new one from the master.
class ToolBoxSpawnBase : public scene::Component {
public:
    using ToolEnum = tooling::HandToolKind;

    /// The user's tools last brought to a hand, and every tool object by kind, shared by all spawners. A tool's entry
    /// goes with the tool; all of it goes when the room is left.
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
    /// Forgets every tool, as leaving the room does.
    static void ResetTools() { Tools() = {}; }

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

/// A menu entry that hands out its tool: at its own spawn position when it has one, else to the hand that pressed it.
class MenuToolSpawn : public ToolBoxSpawnBase, public physics::ITriggerListener {
public:
    Ref<scene::Node> spawnPosition;
    bool autoCloseMenu = true;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override {
        ToolBoxSpawnBase::ListFields(fields);
        ATRIUM_FIELDS(spawnPosition, autoCloseMenu);
    }

protected:
    void OnStart() override;
    void Dispose() override;

private:
    void _onPressed();

    Ref<interaction::ButtonBase> _button;
    Ref<scene::Node> _hand;
    Ref<widgets::IMenu> _menu;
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
