#pragma once

#include <vector>

#include "platform/physics/Colliders.h"
#include "platform/scene/Template.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::graphics {
class Renderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
}

// A row of boards to draw on and snap notes to, one shown at a time and the same for everybody.
namespace atrium::room_tools {

/// Holds one board of the row: its collider, and what shows and hides with it.
class CanvasItem : public scene::Component, public room::ICanvasItem {
public:
    static constexpr Vec2 kDefaultSize{1.82f, 1.25f};

    bool IsVisible() const override { return _isVisible; }
    Event<>& OnCanvasItemShow() override { return _shown; }
    Event<>& OnCanvasItemHide() override { return _hidden; }

    virtual void Dispose() {}
    virtual scene::Node& GetParentObject() { return GetNode(); }
    /// Builds the board under it and sizes its collider to the board.
    void Init(const scene::Template& canvasTemplate);
    virtual void Show();
    virtual void Hide();
    /// Around a slide of the row.
    virtual void StartUpdate() { _updating = true; }
    virtual void StopUpdate() { _updating = false; }
    bool IsUpdating() const { return _updating; }
    /// Shrinks with its distance from the tool's centre, and hides beyond 0.99 m.
    virtual void CalculateScale();
    Vec2 Size();
    Ref<physics::BoxCollider> Collider() const { return _collider; }

    /// The node that slides the row.
    Ref<scene::Node> container;

private:
    void OnStart() override;
    void _rebuildTexts();
    void _hideChildren(bool hidden);

    bool _isVisible = false;
    bool _updating = false;
    Event<> _shown, _hidden;
    Vec2 _size{0, 0};
    float _width = 0, _height = 0;
    Ref<physics::BoxCollider> _collider;
    std::vector<Ref<graphics::Renderer>> renderers;
    std::vector<Ref<graphics::TextRenderer>> textMeshes;
};

/// The tool: previous and next slide the row for everybody in a second, a newcomer gets the master's choice, and the
/// room's save keeps it.
class ToolCanvas : public room::RoomBehaviour, public room::IToolConfig {
public:
    static constexpr const char* kTemplatePrefix = "SUBTOOL_canvas_";
    static constexpr float kSlideSeconds = 1;
    static constexpr float kReportSeconds = 30;

    float spacing = 0.3f;
    scene::Template canvasItemPrefab;
    std::vector<scene::Template> canvasPrefabs;
    Ref<scene::Node> canvasContainer;
    int currentSelectedCanvas = 0;
    Ref<interaction::Button> buttonNext, buttonPrev;

    void Select(int position);
    void Next();
    void Previous();
    const std::vector<Ref<CanvasItem>>& Items() const { return _canvasItems; }
    bool IsSliding() const { return _sliding; }

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override { return Value::Array{currentSelectedCanvas}; }
    void Dispose() { _canvasItems.clear(); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { Dispose(); }
    void OnPlayerEnteredRoom(relay::Player& player) override;

    void _selectCanvas(int position, relay::MessageInfo info);
    void _activate(bool instant);
    Task<> _slide(float from, float to);
    Task<> _waitForRestore();
    Task<> _renameItems();
    void _reparentLines();
    void _report();
    void _updateButtons();

    std::vector<Ref<CanvasItem>> _canvasItems;
    bool _sliding = false;
    /// Bumped by each slide, so that an older one stops.
    int _slides = 0;
};

inline constexpr const char* kCanvasToolTemplate = "TOOL_Canvas";
inline constexpr const char* kCanvasItemTemplate = "TOOL_Canvas_Item";
/// The canvas tool with its boards, for a slot.
void BuildCanvasTool(scene::Node& root);
/// Its stand, row and buttons, on a root that has a view and a tool identity.
void BuildCanvasParts(scene::Node& root);
/// One that a scene places, with a view and tool id of its own.
scene::Node& AddCanvasTool(scene::Node& parent, int viewId, int toolId, Vec3 position, float yaw);
void RegisterCanvas();

}  // namespace atrium::room_tools
