#pragma once

#include <array>

#include "platform/base/Color.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class LineRenderer;
class Renderer;
}  // namespace atrium::graphics

namespace atrium::drawing {

class VRDrawManager;
class VRLine;

/// The hand that holds a pen.
enum class ControlHand { NoSet, Left, Right };

/// Turns a held pen into a tool that draws lines in space, straight or free, on surfaces or in the air, and erases
/// them. The pen controller activates its node while the pen is held in 3D mode and sets `controlHand`.
/// Presses and releases are read in the physics step, each edge exactly once there, whatever the frame rate.
class VRDraw : public scene::Component {
public:
    ControlHand controlHand = ControlHand::NoSet;
    /// The pen tip: its position and its up direction drive drawing.
    Ref<scene::Node> objectToTrackMovement;
    float minDistanceBeforeNewPoint = 0.2f;
    float lineDefaultWidth = 0.01f;
    Color defaultColor = kWhite;
    Ref<graphics::Renderer> eraser;
    /// The room's line store; found in the scene when empty.
    Ref<VRDrawManager> manager;
    /// Asked for a new line and not told its id yet.
    bool isCreatingNewLine = false;
    bool StraightLine = false;
    bool Erase = false;
    /// Line colliders are switched on within this distance, plus 3, of the eraser.
    float EditingDistance = 3;
    float SurfacePaintingDistance = 0.02f;
    /// The surface ray reaches this much further while the current line lies on a surface.
    float SurfacePaintingMultiplier = 1.5f;
    float EraserThickness = 0.03f;
    /// How far above a surface points are placed.
    float SurfaceOffset = 0.0015f;
    float TriggerPressThreshold = 0.05f;
    float TriggerReleaseThreshold = 0.9f;
    float TipThickness = 0.001f;
    /// How long a creation may stay unanswered before the pen gives up on it and is free again.
    float creationTimeoutSeconds = 3;

    bool IsCreatingNewLine() const { return isCreatingNewLine; }
    /// A line is being drawn or erased.
    bool IsEditingLine() const { return _currentLineId != 0 && _currentLineId != -1 && _currentLineId != -2; }
    Color CurrentColor() const { return defaultColor; }
    float CurrentSize() const { return lineDefaultWidth; }

    void SetPaint();
    /// Finishes a line being drawn first.
    void SetErase();
    void SetStraightLine(bool doStraightLine) { StraightLine = doStraightLine; }
    /// Ignored while a line is being created; otherwise the current line is finished.
    void UpdateLineWidth(float newValue);
    /// Ignored while a line is being created; otherwise the current line is finished.
    void UpdateLineColor(Color color);
    void UpdateLineMinDistance(float newValue) { minDistanceBeforeNewPoint = newValue; }
    void SetSurfaceIndicatorColor(Color color);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

    void _eraseStep();
    void _drawStep();
    /// Whether the pen is pressed in this step, with the trigger's hysteresis.
    bool _readPress();
    void _readControllerEdges();
    void _addNewLine();
    void _updateLine(bool lastPoint);
    void _finishLine();
    Vec3 _drawingPoint() const;
    Vec3 _rayPoint() const;
    void _checkSurface();
    void _eraseNear();
    void _eraseLine(VRLine& line);
    void _forgetLine();
    void _switchFingerCollider(bool on);
    void _findFingerCollider();
    void _findManager();

    void _onLineCreated(VRLine& line);
    void _onLineFinished(VRLine& line);
    void _onLineDeleted(VRLine& line);
    void _onLineSegmentSplit(int oldId, int newId);

    scene::LayerMask _paintableLayer = scene::kAllLayers;
    std::array<Ref<physics::Collider>, 20> deleteColliders;
    bool _cachedPressState = false;
    bool _checkingForSurface = false;
    int _currentLineId = 0;
    bool _currentLineIsOnSurface = false;
    Ref<physics::Collider> _fingerCollider;
    bool _isDeletingLine = false;
    Vec3 _lastStraightPointPosition{};
    bool _newPressState = false;
    Ref<scene::Node> _parentToBe;
    int _straightLinePointCount = 0;
    std::optional<physics::Hit> _surfaceHit;
    Ref<graphics::LineRenderer> _surfaceIndicator;
    bool _surfaceIsHit = false;
    Vec3 prevPointDistance{};
    float TriggerThreshold = 0.05f;
    double _creationStartedAt = 0;

    /// The index-trigger buttons of the two controllers as the last physics step saw them, so that each press and
    /// release is seen in exactly one step.
    bool _triggerHeldBefore[2] = {false, false};
    bool _triggerHeldNow[2] = {false, false};
};

}  // namespace atrium::drawing
