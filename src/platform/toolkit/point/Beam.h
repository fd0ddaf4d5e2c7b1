#pragma once

#include "platform/physics/Queries.h"
#include "platform/toolkit/point/Pointer.h"

namespace atrium::graphics {
class Renderer;
}

namespace atrium::graphics {
class Material;
}

namespace atrium::toolkit {

/// Finds and shows what a `Pointer` points at: a tracer from the hand, and a cursor where it ends.
/// Its parts are made when it is enabled, and destroyed when it is disabled. The plain kinds are in "Beams.h".
class Beam : public scene::Component {
public:
    enum class Visibility { WhenActive, Always, Never };

    scene::LayerMask ignoredLayers = scene::MaskOf(scene::layer::kIgnoreRaycast) | scene::MaskOf(scene::layer::kPlayer);
    physics::Triggers triggers = physics::Triggers::Include;
    Color validColor = Color::Rgb(0x2EC4B6);
    Color invalidColor = Color::Rgb(0xE5604D);
    Visibility tracerVisibility = Visibility::WhenActive;
    Visibility cursorVisibility = Visibility::WhenActive;
    /// Fills the cursor's node, whose up is the surface's normal. Without it the cursor is a ring.
    std::function<void(Node& cursor)> buildCursor;
    /// The tracer's look; a copy of it is tinted. Without it the tracer is plain.
    std::shared_ptr<graphics::Material> tracerMaterial;

    /// Without a collider when there is no destination.
    const physics::Hit& DestinationHit() const { return _destination; }
    /// As judged by the last `Refresh`.
    bool IsValid() const { return _isValid; }
    Ref<Node> Cursor() const { return _cursor; }
    physics::Filter RayFilter() const { return {~ignoredLayers, triggers}; }
    /// The first hit of the ray through `RayFilter`. A trigger volume, such as a voice zone or a wormhole's area, is
    /// a place to stand in rather than a wall or a floor: the ray goes through it, unless it is a spot to teleport to.
    std::optional<physics::Hit> Cast(const Ray& ray, float length) const;

    // For its pointer.
    void Attach(Pointer& pointer) { _pointer = pointer; }
    void Toggle(bool pointerIsActive);
    /// Traces, judges and tints, while the pointer is active or something of the beam shows.
    void Refresh();

    void ListFields(Fields& fields) override;

protected:
    /// Finds the destination, draws the tracer and places the cursor.
    virtual void Trace() = 0;
    /// It may replace `_destination`.
    virtual bool ValidDestination();
    virtual void CreateTracer();
    virtual void DestroyParts();
    virtual void ShowTracer(bool pointerIsActive);
    virtual void ApplyColor(Color color);
    /// Shows it on the destination, or hides it when there is none.
    virtual void PlaceCursor();

    /// The pointer's origin, or without a pointer the beam's own node.
    Node& Origin() const;
    /// Tells the pointer when the collider changes, and then takes the hit as the destination.
    void SetDestination(const physics::Hit& hit);
    void ClearDestination() { SetDestination({}); }
    /// Draws the plain tracer through world points.
    void DrawTracer(std::span<const Vec3> points, float width);

    void OnEnable() override;
    void OnDisable() override;

    Ref<Pointer> _pointer;
    physics::Hit _destination;
    /// Children of its node.
    Ref<Node> _tracer;
    Ref<Node> _cursor;
    Ref<Node> _marksOf;
    std::vector<Ref<graphics::Renderer>> _cursorMarks;

private:
    bool _shows(Visibility visibility) const;

    bool _isValid = false;
};

}  // namespace atrium::toolkit
