#pragma once

#include "platform/canvas/Canvas.h"

namespace atrium::canvas {

/// Lays out, paints and searches an app's canvases. It works on whole trees, from their outermost canvas.
class Director : public Object {
public:
    Director();
    static Director& Current() { return Slot<Director>(); }

    void Add(Canvas& canvas);
    void RequestLayout(Canvas& root);
    void LayOutAll();
    std::optional<CanvasHit> Raycast(CanvasMode mode, const Ray& ray, float maxDistance, scene::LayerMask layers);

private:
    std::vector<Ref<Canvas>> _activeRoots();
    void _layOutRequested();
    void _layOut(Canvas& root);
    void _prepareForPicture();
    bool _mayHit(Canvas& root, const Ray& ray, float maxDistance);

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<Canvas>> _requested;
};

/// The outermost canvas at or above a node.
Ref<Canvas> RootCanvas(const scene::Node& node);

}  // namespace atrium::canvas
