#pragma once

#include "platform/scene/Component.h"

namespace atrium::view {

/// Keeps `target` at its size in the world while `source` is scaled evenly.
class TransformCounterScale : public scene::Component {
public:
    /// By default the parent, and this node.
    Ref<scene::Node> source, target;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(source, target); }

private:
    void OnCreate() override;
    void OnUpdate() override;

    Vec3 _sourceOriginalScale, _targetOriginalScale, _sourceCachedScale;
};

/// Keeps its size, axis by axis, while the `TransformCounterScaleRoot` above it is scaled.
class TransformCounterScaleElement : public scene::Component {
public:
    void Init(Vec3 originalRootScale);
    void SetScale(Vec3 rootScale);

private:
    Vec3 _orgScale{1}, _orgRootScale{1};
};

class TransformCounterScaleRoot : public scene::Component {
public:
    bool useLocalScale = false;

    void AddElement(TransformCounterScaleElement& element);
    void RemoveElement(const TransformCounterScaleElement& element) { std::erase(_elements, &element); }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(useLocalScale); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    Vec3 _scale() const;

    std::vector<Ref<TransformCounterScaleElement>> _elements;
    Vec3 _orgScale, _lastScale;
};

}  // namespace atrium::view
