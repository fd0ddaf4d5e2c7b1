#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics

// Painting into textures on surfaces: a generator makes hit points where a tip meets a surface, and hands each to the
// receivers on its node and below; a paint sphere is such a receiver, and paints into the paintable textures there.
// The picture depends only on the hits, so the same hits replayed give the same picture.
namespace atrium::toolkit {

/// Takes hit points.
class IHitPoint {
public:
    virtual ~IHitPoint() = default;
    virtual void HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) = 0;
};

/// Takes hit lines: two ends of one stroke between hits.
class IHitLine {
public:
    virtual ~IHitLine() = default;
    virtual void HandleHitLine(bool preview, int priority, float pressure, int seed, Vec3 from, Vec3 to,
                               Quat rotation) = 0;
};

/// The receivers of a node and of its active children, in the order found, into `points` and `lines`.
void FindHitReceivers(scene::Node& node, std::vector<Ref<IHitPoint>>& points, std::vector<Ref<IHitLine>>& lines);

/// A picture on the x-y plane of its node, `size` metres with its middle at the origin, that paint spheres paint
/// into. Each copy makes its own texture, filled with `background`, and shows it on `renderer`'s materials.
class PaintableTexture : public scene::Component {
public:
    Vec2 size{1, 1};
    int pixelsPerMetre = 400;
    Color background = kWhite;
    /// The renderer whose main texture it becomes.
    Ref<graphics::Renderer> renderer;
    /// Paint further than this from the plane misses it.
    float reach = 0.01f;

    /// Made when first asked for.
    const std::shared_ptr<graphics::Texture>& Texture();
    /// Paints a round spot: `radius` in metres about a point of the plane, in its node's frame.
    void PaintSpot(Vec2 local, float radius, Color color, float opacity);
    /// Back to the background.
    void Clear();
    /// The number of spots painted since it was made or cleared.
    int Spots() const { return _spots; }
    /// The paintable textures of the current app that are active.
    static std::vector<Ref<PaintableTexture>>& All();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<graphics::Texture> _texture;
    int _spots = 0;
};

/// Paints a spot at each hit point into the paintable textures it reaches: `radius` times its node's x scale,
/// its opacity times the pressure.
class PaintSphere : public scene::Component, public IHitPoint {
public:
    Color color = Color::Rgb(0x20272D);
    float radius = 0.004f;
    float opacity = 1;
    /// Preview points are not painted.
    bool skipPreview = true;

    void HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) override;

    void ListFields(Fields& fields) override;
};

/// Joins the points of one stroke: a point further than `fillSpacing` from the one before brings the points
/// between. A pause in contact breaks the stroke.
class ConnectablePoints : public scene::Component {
public:
    float fillSpacing = 0.002f;
    /// A hit older than this is not joined to the next, unless it came in the frame before: however slowly the frames
    /// come, a stroke in unbroken contact stays one line.
    float holdSeconds = 0.1f;

    /// Forgets the last point, so that the next one starts anew.
    void BreakHits() { _last.reset(); }
    bool IsConnected() const { return _last.has_value(); }

    void ListFields(Fields& fields) override;

protected:
    /// Hands the points that join the last one to this one, and this one, to `emit`.
    template <class F>
    void SubmitPoint(Vec3 position, F&& emit);
    void OnUpdate() override;

private:
    std::optional<Vec3> _last;
    float _age = 0;
    int _frames = 0;
};

/// Casts a ray along its node's forward every frame; a hit within `distance` becomes a hit point for every receiver
/// on the node and below, with the pressure rising from 0 at `distance` to 1 at the node.
class HitNearby : public ConnectablePoints {
public:
    float distance = 0.012f;
    scene::LayerMask layers = scene::kAllLayers;
    int priority = 0;
    bool preview = false;

    /// Looks again for receivers, after they changed.
    void FindReceivers();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { BreakHits(); }
    void OnUpdate() override;

    std::vector<Ref<IHitPoint>> _points;
    std::vector<Ref<IHitLine>> _lines;
};

template <class F>
void ConnectablePoints::SubmitPoint(Vec3 position, F&& emit) {
    if (_last && fillSpacing > 0) {
        const Vec3 from = *_last;
        const float length = Distance(from, position);
        const int steps = std::min(int(length / fillSpacing), 64);
        for (int i = 1; i < steps; ++i) emit(Lerp(from, position, float(i) / float(steps)));
    }
    emit(position);
    _last = position;
    _age = 0;
    _frames = 0;
}

void RegisterPaint();

}  // namespace atrium::toolkit
