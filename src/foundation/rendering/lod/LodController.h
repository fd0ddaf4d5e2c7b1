#pragma once

#include "platform/graphics/LodGroup.h"
#include "platform/scene/Component.h"

namespace atrium::rendering {

/// A part that follows the level of the nearest `LodController` above it.
class ILodTarget {
public:
    virtual ~ILodTarget() = default;
    virtual void SetLod(bool isVisible, int lodIndex) = 0;
};

class ILodInfo {
public:
    virtual ~ILodInfo() = default;
    virtual int LodDistance() const = 0;
    virtual bool IsVisible() const = 0;

    /// Whenever the level is applied: visible, and the distance band.
    Event<bool, int> OnUpdated;
};

/// Turns what a `CullingManager` reports into a level of detail. Subclasses register it, and set `initialized`.
class LodController : public scene::Component, public ILodInfo {
public:
    static constexpr int kCoarsestLevel = 100;

    std::vector<Ref<ILodTarget>> lodTargets;
    bool isVisible = true;
    float radius = 1;
    /// Until then, `SetLod` only records.
    bool initialized = false;
    int lodDistance = 0;
    int lodIndex = 0;
    /// The finest level allowed.
    int lodSkipLevel = 0;
    Ref<graphics::LodGroup> lodGroup;

    int LodDistance() const override { return lodDistance; }
    bool IsVisible() const override { return isVisible; }
    virtual void RegisterBodyPart(Ref<ILodTarget> target);
    virtual void UnregisterBodyPart(Ref<ILodTarget> target);
    virtual void SetLod(bool visible, int distance);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(radius, lodGroup); }

protected:
    /// Applies the level. Telling the targets is up to subclasses.
    virtual void _parseLod();
};

}  // namespace atrium::rendering
