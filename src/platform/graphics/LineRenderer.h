#pragma once

#include "platform/base/Curve.h"
#include "platform/graphics/Renderer.h"

namespace atrium::graphics {

/// A strip through points that turns its face to the camera.
class LineRenderer : public Renderer {
public:
    LineRenderer() { castsShadows = false; }

    std::vector<Vec3> points;
    bool useWorldSpace = true;
    bool loop = false;
    /// In world metres, whatever the node's scale.
    float startWidth = 0.01f;
    float endWidth = 0.01f;
    /// With keys, it replaces the two widths, from 0 to 1 along the line.
    Curve widthCurve;
    float widthMultiplier = 1;
    Color startColor = kWhite;
    Color endColor = kWhite;
    /// Above 0, the ends are round.
    int capVertices = 0;
    /// Repeats the texture once a metre, rather than stretching it over the line.
    bool tileTexture = false;

    void SetWidth(float width) { startWidth = endWidth = width; }
    /// Drops the points without which the line stays within `tolerance` of itself.
    void Simplify(float tolerance);
    /// The strip as seen from `eye` (a place in the world), in the space of its points.
    void BakeMesh(Mesh& result, Vec3 eye) const;

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void ListFields(Fields& fields) override;

private:
    const Mesh* MeshToDraw(Vec3 eye) override;
    bool DrawsInWorldSpace() const override { return true; }
    const Material* DefaultMaterial() const override;
    void _build(Mesh& result, Vec3 eye) const;
    Vec3 _worldPoint(size_t index) const;
    float _widthAt(float fraction) const;

    Mesh _strip;
};

}  // namespace atrium::graphics
